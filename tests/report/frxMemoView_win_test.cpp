// Memo views with the system's fonts: the measures of a monospaced 10 pt text, splitting, drawing
// with ruled lines, and a line cut by the memo's edge at several zooms.
#include "report/frxMemoView.h"

#include <gtest/gtest.h>

#include <vector>

#include "report/frxPrinterCanvas_win.h"
#include "text_layout_fixture.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

struct TMemo {
  TfrxReport Report{nullptr};
  TfrxMemoView* Memo = new TfrxMemoView(&Report);
  TMemo(const String& text, Extended width, Extended height = 100) {
    Memo->Font()->SetName(u"Courier New");
    Memo->Font()->SetSize(10);
    Memo->SetBounds(0, 0, width, height);
    Memo->SetText(text);
  }
};

TEST(MemoViewWin, MeasuresOfAMonospacedText) {
  struct TCase {
    Extended Width;
    Extended Height;
  } cases[] = {{1000, 17}, {100, 63}, {60, 140}};
  for (const TCase& c : cases) EXPECT_EQ(TMemo(kFox, c.Width).Memo->CalcHeight(), c.Height);
  EXPECT_EQ(TMemo(kFox, 100).Memo->CalcWidth(), 348);

  TMemo grown(kFox, 100);
  grown.Memo->SetLeft(400);
  grown.Memo->SetAutoWidth(true);
  grown.Memo->SetHAlign(haRight);
  grown.Memo->WrapText(true);
  EXPECT_NEAR(grown.Memo->Width(), 348, 0.5);
  EXPECT_NEAR(grown.Memo->Left() + grown.Memo->Width(), 500, 1e-9);
}

TEST(MemoViewWin, SplittingAt100By40) {
  TMemo memo(kFox, 100, 40);
  memo.Memo->InitPart();
  EXPECT_NEAR(memo.Memo->DrawPart(), 9.44, 1e-9);
  EXPECT_EQ(memo.Memo->Text(), u"The quick brown fox\r\n");
  EXPECT_EQ(memo.Memo->PartMemo(), u"jumps over the lazy dog\r\n");
  EXPECT_TRUE(memo.Memo->LastParaBreak());
}

// Rows of the bitmap that hold a pixel of `color`.
int RowsWith(TBitmap& bitmap, TColor color) {
  int rows = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Canvas()->Pixels(x, y) == color) {
        ++rows;
        break;
      }
  return rows;
}

TEST(MemoViewWin, UnderlinesRuleEveryLineUnlessRotated) {
  for (int rotation : {0, 90}) {
    TMemo memo(u"a", 100, 62);
    memo.Memo->SetUnderlines(true);
    memo.Memo->Frame()->SetColor(clRed);
    memo.Memo->SetRotation(rotation);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(120, 80);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect(Rect(0, 0, 120, 80));
    memo.Memo->Draw(bitmap.Canvas(), 1, 1, 0, 0);
    // A line height (15.28) apart from one below the top, above the bottom at 62: rows 15, 31,
    // 46 and 61.
    EXPECT_EQ(RowsWith(bitmap, clRed), rotation == 0 ? 4 : 0) << rotation;
  }
}

// The runs of rows with ink that a memo drawn at `zoom` leaves on a white sheet, in report pixels:
// each run from the top of its first row to the bottom of its last.
std::vector<std::pair<Extended, Extended>> InkRunsAtZoom(TfrxMemoView& memo, Extended zoom) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  const int width = static_cast<int>(300 * zoom), height = static_cast<int>(200 * zoom);
  bitmap.SetSize(width, height);
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
  memo.Draw(bitmap.Canvas(), zoom, zoom, 0, 0);
  std::vector<std::pair<Extended, Extended>> runs;
  bool previous = false;
  for (int y = 0; y < height; ++y) {
    bool ink = false;
    for (int x = 0; x < width && !ink; ++x) ink = bitmap.Canvas()->Pixels(x, y) != clWhite;
    if (ink && !previous) runs.push_back({y / zoom, 0});
    if (ink) runs.back().second = (y + 1) / zoom;
    previous = ink;
  }
  return runs;
}

// A date cell of a list: the time wraps to a second line whose top only is inside the memo. The
// whole-page zoom, 100 % and 200 % show the same lines, each cut at the same place (the memo
// widened by its frame, as in the PDF file), wherever the row puts the memo.
TEST(MemoViewWin, ALineTheMemoCutsShowsTheSameRowsAtEveryZoom) {
  for (Extended top : {2.45, 28.4, 54.35, 80.3}) {
    TMemo memo(u"12/15/2026 10:00:00 PM", 100, 18.9);
    memo.Memo->SetTop(top);
    const auto atOne = InkRunsAtZoom(*memo.Memo, 1);
    ASSERT_EQ(atOne.size(), 2u) << top << ": the second line shows at 100 %";
    EXPECT_NEAR(atOne[1].second, top + 18.9 + 1, 1) << top;
    for (Extended zoom : {0.67, 2.0}) {
      const auto runs = InkRunsAtZoom(*memo.Memo, zoom);
      ASSERT_EQ(runs.size(), atOne.size()) << top << " at " << zoom;
      // A pixel of either device apart.
      const Extended tolerance = 1 + 1 / zoom;
      for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_NEAR(runs[i].first, atOne[i].first, tolerance) << top << " at " << zoom;
        EXPECT_NEAR(runs[i].second, atOne[i].second, tolerance) << top << " at " << zoom;
      }
    }
  }
}

class TMemoPrinter : public TfrxCustomPrinter {
 public:
  TMemoPrinter() : TfrxCustomPrinter(u"Test", u"FILE:") { FDPI = {600, 600}; }
};

TEST(MemoViewWin, OneLineMemosPrintAt600Dpi) {
  TMemoPrinter printer;
  TBitmap sheet;
  sheet.SetPixelFormat(pf24bit);
  sheet.SetSize(700, 200);
  sheet.Canvas()->Brush()->SetColor(clWhite);
  sheet.Canvas()->FillRect(Rect(0, 0, 700, 200));
  TfrxPrinterCanvas canvas(&printer);
  canvas.SetHandle(sheet.Canvas()->Handle());
  for (int lineSpacing : {2, 0, -13}) {
    TMemo memo(u"Total", 100, 20);
    memo.Memo->SetLineSpacing(lineSpacing);
    memo.Memo->SetIsPrinting(true);
    memo.Memo->FPrintScale = 1;
    memo.Memo->Draw(&canvas, 6.25, 6.25, 0, 0);
  }
  canvas.SetHandle(nullptr);
  int inked = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 700; ++x)
      if (sheet.Canvas()->Pixels(x, y) == clBlack) {
        ++inked;
        break;
      }
  // Letters 83 pixels high, from the top gap of 6 down.
  EXPECT_GT(inked, 40);
}

// The pixels of a memo drawn at `zoom` on a white sheet.
std::vector<TColor> PixelsAtZoom(TfrxMemoView& memo, Extended zoom) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(260, 260);
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(Rect(0, 0, 260, 260));
  memo.Draw(bitmap.Canvas(), zoom, zoom, 0, 0);
  std::vector<TColor> pixels;
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 260; ++x) pixels.push_back(bitmap.Canvas()->Pixels(x, y));
  return pixels;
}

// A memo keeps its text laid out between draws. Drawn again, and drawn after any change of what
// the layout is made of, it shows exactly the pixels of a memo drawn for the first time with the
// same properties. A text with format changes in tags is laid out at each draw (drawing takes
// its change marks).
TEST(MemoViewWin, AMemoDrawnAgainShowsThePixelsOfAFreshOne) {
  using TChange = void (*)(TfrxMemoView&);
  const struct TCase {
    const char* Name;
    TChange Change;
  } cases[] = {
      {"nothing", [](TfrxMemoView&) {}},
      {"text", [](TfrxMemoView& m) { m.SetText(u"Pack my box\r\nwith five dozen liquor jugs"); }},
      {"font name", [](TfrxMemoView& m) { m.Font()->SetName(u"Arial"); }},
      {"font size", [](TfrxMemoView& m) { m.Font()->SetSize(14); }},
      {"font style", [](TfrxMemoView& m) { m.Font()->SetStyle({fsBold}); }},
      {"font colour", [](TfrxMemoView& m) { m.Font()->SetColor(clRed); }},
      {"width", [](TfrxMemoView& m) { m.SetWidth(70); }},
      {"gap", [](TfrxMemoView& m) { m.SetGapX(12); }},
      {"frame", [](TfrxMemoView& m) { m.Frame()->SetWidth(9); }},
      {"word wrap", [](TfrxMemoView& m) { m.SetWordWrap(false); }},
      {"word break", [](TfrxMemoView& m) { m.SetWordBreak(true); }},
      {"char spacing", [](TfrxMemoView& m) { m.SetCharSpacing(3); }},
      {"line spacing", [](TfrxMemoView& m) { m.SetLineSpacing(9); }},
      {"paragraph gap", [](TfrxMemoView& m) { m.SetParagraphGap(25); }},
      {"first paragraph break", [](TfrxMemoView& m) { m.SetFirstParaBreak(true); }},
      {"last paragraph break", [](TfrxMemoView& m) { m.SetLastParaBreak(true); }},
      {"rotation", [](TfrxMemoView& m) { m.SetRotation(90); }},
      {"alignment", [](TfrxMemoView& m) { m.SetHAlign(haBlock); }},
      {"tags", [](TfrxMemoView& m) {
         m.SetAllowHTMLTags(true);
         m.SetText(u"The <b>quick</b> brown <i>fox</i> jumps <font color=\"#FF0000\">over</font> it");
       }},
  };
  for (const TCase& c : cases) {
    const auto make = [](TMemo& memo) {
      memo.Memo->SetBounds(20, 20, 160, 160);
      memo.Memo->SetParagraphGap(12);
      memo.Memo->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
    };
    TMemo kept(kFox + u"\r\n" + kFox, 160);
    make(kept);
    PixelsAtZoom(*kept.Memo, 1);
    c.Change(*kept.Memo);
    TMemo fresh(kFox + u"\r\n" + kFox, 160);
    make(fresh);
    c.Change(*fresh.Memo);
    const auto first = PixelsAtZoom(*fresh.Memo, 1);
    EXPECT_TRUE(PixelsAtZoom(*kept.Memo, 1) == first) << c.Name;
    EXPECT_TRUE(PixelsAtZoom(*kept.Memo, 1) == first) << c.Name << ", drawn a third time";
    EXPECT_TRUE(PixelsAtZoom(*kept.Memo, 1.5) == PixelsAtZoom(*fresh.Memo, 1.5)) << c.Name;
  }
}

}  // namespace
