// Drawing a full prepared page of the checkbook list (page header, column header, 29 rows of a
// line number and four fields, page footer; framed memos in Arial 10) through the store's
// DrawPage at zoom 1, beside the same texts, frames and rectangles drawn with GDI calls of its
// own, in one run (win build, under Wine). Each round draws the page 20 times; prints the times
// of seven alternating rounds of each and the ratio of the medians.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "bench_timing.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"
#include "report/frxStartup.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

constexpr int kRows = 29;
constexpr int kRounds = 7;
constexpr int kPagesPerRound = 20;
constexpr Extended kMargin = 10 * 3.77953;
const int kColumnLefts[] = {0, 50, 200, 400, 550};
const int kColumnWidths[] = {50, 150, 200, 150, 150};

struct TCell {
  Extended Left, Top, Width, Height;
  String Text;
  bool Bold;
};

class TEngineStub : public TfrxCustomEngine {
 public:
  using TfrxCustomEngine::TfrxCustomEngine;
};

// The list's page: every memo as a cell, in page pixels from the paper's corner.
struct TListPage {
  TfrxReport Report{nullptr};
  TfrxPreviewPages Pages{&Report};
  TEngineStub Engine{&Report};
  std::vector<TCell> Cells;

  TfrxMemoView* AddMemo(TfrxBand* band, int left, int width, const String& text, bool bold) {
    auto memo = new TfrxMemoView(band);
    memo->CreateUniqueName();
    memo->SetBounds(left, 0, width, band->Height());
    memo->Font()->SetName(u"Arial");
    memo->Font()->SetSize(10);
    if (bold) memo->Font()->SetStyle({fsBold});
    memo->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
    memo->SetText(text);
    return memo;
  }

  void Add(TfrxBand* band, Extended top) {
    band->SetTop(top);
    Pages.AddObject(band);
    for (TfrxComponent* obj : band->Objects()) {
      auto memo = static_cast<TfrxMemoView*>(obj);
      Cells.push_back({kMargin + memo->Left(), kMargin + top, memo->Width(), memo->Height(),
                       Trim(memo->Text()), memo->Font()->Style().Contains(fsBold)});
    }
  }

  TListPage() {
    auto page = new TfrxReportPage(&Report);
    page->CreateUniqueName();
    page->SetPaperSize(9);
    page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
    auto header = new TfrxPageHeader(page);
    header->SetHeight(137.96);
    AddMemo(header, 0, 500, u"Checkbook requests", true);
    AddMemo(header, 550, 150, u"12/12/2026", false);
    auto columns = new TfrxColumnHeader(page);
    columns->SetHeight(29.57);
    const char16_t* titles[] = {u"No", u"Account", u"Holder", u"Date", u"Books"};
    for (int c = 0; c < 5; ++c) AddMemo(columns, kColumnLefts[c], kColumnWidths[c], titles[c], true);
    auto row = new TfrxMasterData(page);
    row->SetHeight(27.86);
    std::vector<TfrxMemoView*> fields;
    for (int c = 0; c < 5; ++c) fields.push_back(AddMemo(row, kColumnLefts[c], kColumnWidths[c], u"", false));
    auto footer = new TfrxPageFooter(page);
    footer->SetHeight(49.46);
    AddMemo(footer, 550, 150, u"1 / 1", false);
    for (TfrxComponent* obj : page->AllObjects()) obj->CreateUniqueName();

    Pages.SetEngine(&Engine);
    Engine.PreviewPages = &Pages;
    Engine.FinalPass = true;
    Pages.Initialize();
    Pages.BeginPass();
    Pages.AddSourcePage(page);
    Pages.AddPage(page);
    Add(header, 0);
    Add(columns, 137.96);
    for (int r = 0; r < kRows; ++r) {
      fields[0]->SetText(IntToStr(r + 1));
      fields[1]->SetText(u"CCP 00" + IntToStr(1234500 + r * 7) + u" K");
      fields[2]->SetText(u"DUPONT Jean-Pierre " + IntToStr(r));
      fields[3]->SetText(u"25/11/2026");
      fields[4]->SetText(IntToStr(r % 5 + 1));
      Add(row, 167.53 + r * 27.86);
    }
    Add(footer, 997.47);
    Pages.Finish();
  }
};

// The same cells with GDI calls of its own: a frame of four lines and the text, clipped to the
// cell, two pixels in.
void DrawDirect(HDC dc, const std::vector<TCell>& cells, HFONT normal, HFONT bold) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  HGDIOBJ oldFont = ::SelectObject(dc, normal);
  ::SetBkMode(dc, TRANSPARENT);
  for (const TCell& cell : cells) {
    const RECT r{int(cell.Left + 0.5), int(cell.Top + 0.5), int(cell.Left + cell.Width + 0.5),
                 int(cell.Top + cell.Height + 0.5)};
    ::MoveToEx(dc, r.left, r.top, nullptr);
    ::LineTo(dc, r.right, r.top);
    ::LineTo(dc, r.right, r.bottom);
    ::LineTo(dc, r.left, r.bottom);
    ::LineTo(dc, r.left, r.top);
    ::SelectObject(dc, cell.Bold ? bold : normal);
    ::ExtTextOutW(dc, r.left + 2, r.top + 1, ETO_CLIPPED, &r,
                  reinterpret_cast<const wchar_t*>(cell.Text.c_str()),
                  static_cast<UINT>(cell.Text.size()), nullptr);
  }
  ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

}  // namespace

int main() {
  StartReportEngine();
  TListPage list;
  TBitmap sheet;
  sheet.SetPixelFormat(pf24bit);
  sheet.SetSize(794, 1123);
  TCanvas* canvas = sheet.Canvas();
  HDC dc = canvas->Handle();
  HFONT normal = ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  HFONT bold = ::CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  // Once before timing: the page is read into the cache and fonts are realised.
  list.Pages.DrawPage(0, canvas, 1, 1, 0, 0);
  std::vector<double> pageTimes, gdiTimes;
  for (int round = 0; round < kRounds; ++round) {
    pageTimes.push_back(Milliseconds([&] {
      for (int i = 0; i < kPagesPerRound; ++i) list.Pages.DrawPage(0, canvas, 1, 1, 0, 0);
      ::GdiFlush();
    }));
    gdiTimes.push_back(Milliseconds([&] {
      for (int i = 0; i < kPagesPerRound; ++i) DrawDirect(dc, list.Cells, normal, bold);
      ::GdiFlush();
    }));
    std::printf("round %d: DrawPage %.2f ms, GDI %.2f ms\n", round + 1, pageTimes.back(),
                gdiTimes.back());
  }
  const double page = Median(pageTimes), gdi = Median(gdiTimes);
  std::printf("median of %d pages: DrawPage %.2f ms, GDI %.2f ms, ratio %.2f (%zu memos a page)\n",
              kPagesPerRound, page, gdi, page / gdi, list.Cells.size());
  ::DeleteObject(normal);
  ::DeleteObject(bold);
  return 0;
}
