// PDF files exported under the system's shaper and fonts through the report engine's export
// loop, kept (when the build asks, VELMORA_PDF_CHECK_DIR) with what a reader must find in them
// for pdf_export_check.py, which reads them with qpdf, poppler and fontTools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/codepages.h"
#include "report/frxMemoView.h"
#include "report/frxShapes.h"
#include "report/frxUtils.h"
#include "report/preview_pages_fixture.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxOutputStartup.h"
#include "report_output/pdf_export_support.h"
#include "ui/bitmap.h"

namespace {

// The folder the files go to, as this process names it; empty when nobody reads them.
std::string CheckDir() {
  const char* dir = std::getenv("VELMORA_PDF_CHECK_DIR");
  if (dir == nullptr) return {};
  std::string path = dir;
  // The build's folders are Unix paths; Wine reaches them through drive Z:.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  return path;
}


// A prepared report of `pages` pages from a band holding `fill`'s views, exported through the
// store's loop into `name`.pdf with `expect` written beside it; for each of `previewZooms`, the
// first page as the preview draws it at that zoom too, into `name`@<percent>.bmp, named in the
// manifest with its zoom.
void ExportForTools(const std::string& name, int pages,
                    const std::function<void(TStoreFixture&)>& fill,
                    const std::function<void(TfrxPDFExport&)>& options, std::string expect,
                    const std::vector<double>& previewZooms = {}) {
  std::string dir = CheckDir();
  if (dir.empty()) GTEST_SKIP() << "VELMORA_PDF_CHECK_DIR is not set";
  std::filesystem::create_directories(dir);
  StartReportOutput();
  TStoreFixture store;
  store.Band->SetHeight(1000);
  store.Page->LeftMargin = store.Page->RightMargin = store.Page->TopMargin = store.Page->BottomMargin = 10;
  for (TfrxMemoView* memo : store.Memos) memo->Font()->SetName(u"Arial");
  fill(store);
  store.Build(pages);
  std::unique_ptr<TfrxPDFExport> filter(static_cast<TfrxPDFExport*>(
      TfrxCustomExportFilter::CreateNoRegister(TfrxPDFExport::StaticClass()).release()));
  filter->ShowDialog = false;
  filter->ShowProgress = false;
  filter->SetPreparedPages(&store.Pages);
  filter->SetFileName(AnsiToString(dir + "/" + name + ".pdf", cpUtf8));
  if (options) options(*filter);
  // The export loop reports errors in a box; the test shows them instead.
  String errors;
  bool exported;
  {
    TErrorBoxOverride errorBoxes([&](const String& text) { errors += text; });
    exported = store.Pages.Export(filter.get());
  }
  ASSERT_TRUE(exported) << StringToUtf8(errors);
  for (double zoom : previewZooms) {
    TBitmap page;
    page.SetPixelFormat(pf24bit);
    // A4 at 96 pixels an inch (as pdftoppm -r 96 renders the file's page), times the zoom.
    const int width = static_cast<int>(794 * zoom), height = static_cast<int>(1123 * zoom);
    page.SetSize(width, height);
    page.Canvas()->Brush()->SetColor(clWhite);
    page.Canvas()->FillRect(TRect{0, 0, width, height});
    store.Pages.DrawPage(0, page.Canvas(), zoom, zoom, 0, 0);
    const std::string bmp = name + "@" + std::to_string(std::lround(zoom * 100)) + ".bmp";
    page.SaveToFile(AnsiToString(dir + "/" + bmp, cpUtf8));
    expect += "preview " + bmp + " " + std::to_string(zoom) + "\n";
  }
  std::ofstream(dir + "/" + name + ".txt", std::ios::binary) << expect;
}

TfrxMemoView* AddMemo(TStoreFixture& s, Extended left, Extended top, Extended width, Extended height,
                      const String& text) {
  auto* memo = new TfrxMemoView(s.Band);
  memo->CreateUniqueName();
  memo->SetBounds(left, top, width, height);
  memo->SetText(text);
  memo->Font()->SetName(u"Arial");
  memo->Font()->SetSize(10);
  memo->Font()->SetColor(0);
  return memo;
}

}  // namespace

// The file is made of every kind of object the export draws as vectors or text.
TEST(PdfExportForTools, AFixtureOfEveryKindOfObject) {
  ExportForTools("fixture", 3, [](TStoreFixture& s) {
    s.Page->SetColor(0xF0F0F0);
    s.Page->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
    auto line = [&](Extended l, Extended t, Extended w, Extended h) {
      auto* v = new TfrxLineView(s.Band);
      v->CreateUniqueName();
      v->SetBounds(l, t, w, h);
      v->ArrowStart = v->ArrowEnd = true;
      return v;
    };
    line(10, 60, 200, 0);
    line(250, 60, 0, 100)->ArrowSolid = true;
    line(300, 60, 100, 80);
    for (int k = 0; k <= skDiagonal2; ++k) {
      auto* shape = new TfrxShapeView(s.Band);
      shape->CreateUniqueName();
      shape->SetBounds(10 + k * 90, 180, 80, 50);
      shape->Shape = static_cast<TfrxShapeKind>(k);
      shape->SetColor(k % 2 ? 0x80FF80 : clNone);
    }
    for (int st = 0; st <= fsSquare; ++st) {
      TfrxMemoView* framed = AddMemo(s, 10 + (st % 4) * 170, 250 + (st / 4) * 60, 150, 40,
                                     u"Frame " + IntToStr(st));
      framed->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
      framed->Frame()->SetStyle(static_cast<TfrxFrameStyle>(st));
      framed->Frame()->SetWidth(st == fsDouble ? 3 : 1);
      framed->Frame()->SetDropShadow(st % 2 == 1);
    }
    const TfrxHAlign aligns[] = {haLeft, haRight, haCenter, haBlock};
    const char16_t* names[] = {u"Left aligned", u"Right aligned", u"Centred text", u"Justified"};
    for (int a = 0; a < 4; ++a) {
      TfrxMemoView* m = AddMemo(s, 10 + a * 170, 390, 150, 60, names[a]);
      m->SetHAlign(aligns[a]);
      m->SetCharSpacing(a == 1 ? 2 : 0);
    }
    AddMemo(s, 10, 470, 300, 80,
            u"Justified paragraph with enough words to wrap over several lines of this memo, "
            u"the last line left as it is.")
        ->SetHAlign(haBlock);
    const int rotations[] = {90, 180, 270, 45};
    for (int r = 0; r < 4; ++r)
      AddMemo(s, 350 + r * 90, 470, 80, 80, u"Rot" + IntToStr(rotations[r]))->SetRotation(rotations[r]);
    TfrxMemoView* styled = AddMemo(s, 10, 570, 300, 20, u"Underlined and struck");
    styled->Font()->SetStyle({fsUnderline, fsStrikeOut});
    TfrxMemoView* link = AddMemo(s, 10, 600, 300, 20, u"Link to the web");
    link->Hyperlink()->SetValue(u"https://example.org/\u00e9");
    TfrxMemoView* pageLink = AddMemo(s, 10, 630, 300, 20, u"Link to page 2");
    pageLink->SetURL(u"@2");
    AddMemo(s, 10, 660, 300, 20, u"N\u00B0 \u00E9t\u00E9 \u00C7a");
  }, [](TfrxPDFExport& f) { f.Compressed = false; },
  "pages 3\n"
  "text page 1 memo 0\ntext page 3 memo 3\ntext N\u00B0 \u00E9t\u00E9 \u00C7a\n"
  "text Left aligned\ntext Right aligned\ntext Rot90\ntext Frame 5\n"
  "text Underlined and struck\n"
  "uri https://example.org/%C3%A9\n"
  "font Liberation Sans no\n"
  "clips 75\n");  // 25 memos a page
}

TEST(PdfExportForTools, EmbeddedFontsArabicThroughTheLinkedFontAndEveryGlyph) {
  ExportForTools("fonts", 1, [](TStoreFixture& s) {
    AddMemo(s, 10, 60, 400, 20, u"Caf\u00E9 N\u00B0 12 bold")->Font()->SetStyle({fsBold});
    AddMemo(s, 10, 90, 400, 20, u"Caf\u00E9 regular");
    AddMemo(s, 10, 120, 400, 20, u"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 2024")
        ->SetRTLReading(true);
    AddMemo(s, 10, 150, 400, 20, u"dot \u02D9 above")->Font()->SetName(u"DejaVu Sans");
    TfrxMemoView* black = AddMemo(s, 10, 180, 400, 20, u"Black bold");
    black->Font()->SetName(u"Arial Black");
    black->Font()->SetStyle({fsBold});
    AddMemo(s, 10, 210, 400, 20, u"Black regular")->Font()->SetName(u"Arial Black");
  }, [](TfrxPDFExport& f) {
    f.EmbeddedFonts = true;
    f.Compressed = true;
  },
  "pages 1\n"
  "text Caf\u00E9 N\u00B0 12 bold\n"
  "text \u0633\u0644\u0627\u0645\n"
  "text \u0639\u0644\u064A\u0643\u0645\n"
  "text dot \u02D9 above\n"
  "font Liberation Sans,Bold yes\nfont Liberation Sans yes\nfont DejaVu Sans yes\n"
  "firstword page 30.35\n"
  "clips 10\n");
}

// Memos whose wrapped text has a line that does not fit: the file shows as much of it as the
// preview does at the whole-page zoom, at 100 % and at 200 % (pdf_export_check.py compares the
// rendered page with each preview, strip by strip).
TEST(PdfExportForTools, AWrappedLineThatDoesNotFitShowsAsInThePreview) {
  ExportForTools("unfitting", 1, [](TStoreFixture& s) {
    for (TfrxMemoView* memo : s.Memos) delete memo;
    s.Memos.clear();
    for (int k = 0; k < 4; ++k) {
      TfrxMemoView* memo = AddMemo(s, 0, 100, 90, 18 + 3 * k,
                                   u"12/15/2026 10:00:00 PM Name longer than the cell");
      memo->SetLeft(10 + k * 180);
    }
    // Each memo's strip of the page: from 10 mm of margin and 10 pixels on, 180 pixels wide.
  }, {}, "pages 1\nclips 4\nstrips 40 180 4\n", {0.67, 1, 2});
}

// The date cells of the list of checkbooks not delivered: 120 x 18.9, the top of the wrapped
// time inside the cell, one cell from each of four rows (25.95 apart, so that each sits
// differently on the pixels).
TEST(PdfExportForTools, ADateCellShowsTheTopOfItsTimeAsInThePreview) {
  ExportForTools("datecells", 1, [](TStoreFixture& s) {
    for (TfrxMemoView* memo : s.Memos) delete memo;
    s.Memos.clear();
    for (int k = 0; k < 4; ++k)
      AddMemo(s, 10 + k * 180, 2 + k * 25.95, 120, 18.9, u"12/15/2026 10:00:00 PM");
  }, {}, "pages 1\nclips 4\nstrips 40 180 4\n", {0.67, 1, 2});
}
