// Fills and frames drawn on a 96-dpi bitmap at scale 1, checked by pixels.
#include "report/frxFill.h"

#include <gtest/gtest.h>

#include "report/frxFrame.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

constexpr TColor kFillPaper = TColor(0x00F0E0D0);

struct TFillSheet {
  TBitmap Bitmap;
  TFillSheet(int width = 60, int height = 40) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(width, height);
    Canvas()->Brush()->SetColor(kFillPaper);
    Canvas()->FillRect(Rect(0, 0, width, height));
  }
  TCanvas* Canvas() { return Bitmap.Canvas(); }
  TColor At(int x, int y) { return Canvas()->Pixels(x, y); }
  bool Untouched() {
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x)
        if (At(x, y) != kFillPaper) return false;
    return true;
  }
  // The columns (rows) with a pixel of `color` in row y (column x).
  std::pair<int, int> Span(int y, TColor color) {
    int first = -1, last = -1;
    for (int x = 0; x < Bitmap.Width(); ++x)
      if (At(x, y) == color) {
        if (first < 0) first = x;
        last = x;
      }
    return {first, last};
  }
  std::pair<int, int> ColumnSpan(int x, TColor color) {
    int first = -1, last = -1;
    for (int y = 0; y < Bitmap.Height(); ++y)
      if (At(x, y) == color) {
        if (first < 0) first = y;
        last = y;
      }
    return {first, last};
  }
};

TEST(FillDrawing, AClearBrushWithoutColourPaintsNothing) {
  TFillSheet sheet;
  TfrxBrushFill fill;
  fill.SetStyle(bsClear);
  fill.Draw(sheet.Canvas(), 5, 5, 50, 30, 1, 1);
  EXPECT_TRUE(sheet.Untouched());
  fill.SetBackColor(clRed);
  fill.SetStyle(bsSolid);
  fill.Draw(sheet.Canvas(), 5, 5, 50, 30, 1, 1);
  EXPECT_EQ(sheet.Span(10, clRed), std::make_pair(5, 49));
}

TEST(FillDrawing, GradientsRunFromTheStartToTheEndColour) {
  TFillSheet sheet(300, 40);  // one column per colour step
  TfrxGradientFill fill;
  fill.SetStartColor(clRed);
  fill.SetEndColor(clBlue);
  fill.Draw(sheet.Canvas(), 0, 0, 256, 40, 1, 1);
  EXPECT_EQ(sheet.At(0, 20), clRed);
  EXPECT_EQ(sheet.At(255, 20), clBlue);
  EXPECT_EQ(sheet.At(256, 20), kFillPaper);

  TFillSheet centred;
  fill.SetGradientStyle(gsVertCenter);
  fill.Draw(centred.Canvas(), 0, 0, 60, 10, 1, 1);
  EXPECT_EQ(centred.At(5, 0), clRed);
  EXPECT_EQ(centred.At(5, 9), clRed);
  EXPECT_EQ(centred.At(5, 4), clBlue);
  EXPECT_EQ(centred.At(5, 5), clBlue);
  TFillSheet thin;  // one row: no steps to divide
  fill.Draw(thin.Canvas(), 0, 0, 60, 1, 1, 1);
  EXPECT_EQ(thin.At(5, 0), clRed);
}

TEST(FillDrawing, GlassHasALightHalfAndAHatch) {
  TFillSheet sheet;
  TfrxGlassFill fill;
  fill.SetColor(TColor(0x404040));
  fill.Draw(sheet.Canvas(), 0, 0, 60, 40, 1, 1);
  EXPECT_EQ(sheet.At(10, 5), TColor(0xA0A0A0));
  EXPECT_EQ(sheet.At(10, 30), TColor(0x404040));

  TFillSheet hatched;
  fill.SetColor(clBlack);
  fill.SetBlend(0);
  fill.SetHatch(true);
  fill.Draw(hatched.Canvas(), 0, 0, 60, 40, 1, 1);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(hatched.At(x, y), clBlack) << x << "," << y;
}

TEST(FrameDrawing, ASideEndsShortWhereNoSideMeetsIt) {
  TFillSheet sheet;
  TfrxFrame frame;
  frame.SetTyp({ftLeft, ftTop});
  frame.SetWidth(3);
  frame.Draw(sheet.Canvas(), 10, 10, 40, 30, 1, 1);
  // The top line meets the left one at the corner and stops 1 pixel short of X1, the left line
  // 1 pixel above Y1; both close the corner they share.
  EXPECT_EQ(sheet.Span(10, clBlack), std::make_pair(9, 39));
  EXPECT_EQ(sheet.ColumnSpan(10, clBlack), std::make_pair(9, 29));

  TfrxFrame closed;
  closed.SetTyp({ftLeft, ftTop, ftRight, ftBottom});
  closed.SetWidth(3);
  TFillSheet box;
  closed.Draw(box.Canvas(), 10, 10, 40, 30, 1, 1);
  EXPECT_EQ(box.Span(10, clBlack), std::make_pair(9, 41));  // the right side's width reaches past X1
}

TEST(FrameDrawing, AFrameWithoutColourStillCastsItsShadow) {
  TFillSheet sheet;
  TfrxFrame frame;
  frame.SetTyp({ftLeft, ftTop, ftRight, ftBottom});
  frame.SetColor(clNone);
  frame.SetDropShadow(true);
  frame.SetShadowColor(clRed);
  frame.Draw(sheet.Canvas(), 10, 10, 40, 30, 1, 1);
  EXPECT_EQ(sheet.At(42, 20), clRed);   // right strip
  EXPECT_EQ(sheet.At(25, 32), clRed);   // bottom strip
  EXPECT_EQ(sheet.At(10, 20), kFillPaper);  // no left line
}

// Sides of their own colours and styles each keep their pen, drawn once and again with the pens
// kept from the first time, and the canvas's own pen draws as before after them.
TEST(FrameDrawing, EachSideKeepsItsOwnPenAndTheCanvasItsOwn) {
  TFillSheet sheet(120, 40);
  TfrxFrame frame;
  frame.SetTyp({ftLeft, ftTop, ftRight, ftBottom});
  frame.LeftLine()->SetColor(clRed);
  frame.LeftLine()->SetWidth(2);
  frame.TopLine()->SetColor(clGreen);
  frame.TopLine()->SetStyle(fsDash);
  frame.RightLine()->SetColor(clBlue);
  frame.BottomLine()->SetColor(clRed);
  frame.BottomLine()->SetWidth(2);
  TCanvas* canvas = sheet.Canvas();
  canvas->Pen()->SetColor(clYellow);
  for (int left : {10, 60}) {
    frame.Draw(canvas, left, 10, left + 40, 30, 1, 1);
    EXPECT_EQ(sheet.At(left, 20), clRed) << left;
    EXPECT_NE(sheet.Span(10, clGreen).first, -1) << left;
    EXPECT_EQ(sheet.At(left + 40, 20), clBlue) << left;
    EXPECT_EQ(sheet.At(left + 20, 30), clRed) << left;
  }
  canvas->Pen()->SetColor(clYellow);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->MoveTo(0, 36);
  canvas->LineTo(120, 36);
  EXPECT_EQ(sheet.Span(36, clYellow), std::make_pair(0, 119));
}

}  // namespace
