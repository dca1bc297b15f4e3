// Memo views with the system's fonts: the measures of a monospaced 10 pt text, splitting, and
// drawing with ruled lines.
#include "report/frxMemoView.h"

#include <gtest/gtest.h>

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

}  // namespace
