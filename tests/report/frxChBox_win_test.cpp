// The check box's marks drawn on a 96-dpi bitmap at scale 1, checked by pixels. Wine's own
// Wingdings has the check mark but no cross glyph, so the cross is not checked here.
#include "report/frxChBox.h"

#include <gtest/gtest.h>

#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/win32.h"

namespace {

constexpr TColor kChBoxPaper = TColor(0x00F0E0D0);

struct TChBoxSheet {
  TBitmap Bitmap;
  TChBoxSheet(int width, int height) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(width, height);
    Canvas()->Brush()->SetColor(kChBoxPaper);
    Canvas()->FillRect(Rect(0, 0, width, height));
  }
  TCanvas* Canvas() { return Bitmap.Canvas(); }
  TColor At(int x, int y) { return Canvas()->Pixels(x, y); }
  int Count(TColor colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == colour;
    return n;
  }
};

// A 19 × 19 check box at (10, 10), no frame, no fill.
struct TBox {
  TfrxCheckBoxView View{nullptr};
  TBox() {
    View.SetBounds(10, 10, 19, 19);
    View.CheckColor = clRed;
    View.SetColor(clNone);
  }
};

TEST(CheckBoxDrawing, ThePlusDrawsItsBarsInsideTheBox) {
  TChBoxSheet sheet(40, 40);
  TBox box;
  box.View.CheckStyle = csPlus;
  box.View.Draw(sheet.Canvas(), 1, 1, 0, 0);
  // The bar runs from x + 3 to x + 17 (the end point itself left out, as lines are) at y + 9.
  EXPECT_NE(sheet.At(10 + 2, 19), clRed);
  EXPECT_EQ(sheet.At(10 + 3, 19), clRed);
  EXPECT_EQ(sheet.At(10 + 16, 19), clRed);
  EXPECT_NE(sheet.At(10 + 17, 19), clRed);
  EXPECT_EQ(sheet.Count(clRed, 0, 19, 40, 20), 14);
  // The upright at x + 9 from y + 3.
  EXPECT_NE(sheet.At(19, 10 + 2), clRed);
  EXPECT_EQ(sheet.At(19, 10 + 3), clRed);
  EXPECT_EQ(sheet.At(19, 10 + 16), clRed);
}

TEST(CheckBoxDrawing, LineMarksAreDrawnOnePixelWideWithoutAFrameWidth) {
  TChBoxSheet sheet(40, 40);
  TBox box;
  box.View.Frame()->SetWidth(0);
  box.View.CheckStyle = csLineCross;
  box.View.Draw(sheet.Canvas(), 1, 1, 0, 0);
  EXPECT_EQ(box.View.FFrameWidth, 0);
  EXPECT_EQ(sheet.At(10, 10), clRed);
  EXPECT_EQ(sheet.At(20, 20), clRed);
  EXPECT_NE(sheet.At(21, 20), clRed) << "one pixel wide";
  EXPECT_EQ(sheet.At(11, 28), clRed);

  TChBoxSheet minus(40, 40);
  box.View.Checked = false;
  box.View.UncheckStyle = usMinus;
  box.View.Draw(minus.Canvas(), 1, 1, 0, 0);
  EXPECT_EQ(minus.Count(clRed, 0, 0, 40, 40), 14) << "the plus's bar alone";
}

TEST(CheckBoxDrawing, TheCheckMarkIsAWingdingsGlyphInsideTheBox) {
  // Glyphs may be smoothed: a pixel counts as marked when it is far more red than the paper.
  auto marked = [](TChBoxSheet& sheet, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += GetGValue(sheet.At(x, y)) < 0x80;
    return n;
  };
  TChBoxSheet check(40, 40);
  TBox box;
  box.View.CheckStyle = csCheck;
  box.View.Draw(check.Canvas(), 1, 1, 0, 0);
  const int inside = marked(check, 10, 10, 29, 29);
  EXPECT_GT(inside, 15);
  EXPECT_EQ(marked(check, 0, 0, 40, 40), inside) << "clipped to the box";
  // Unchecked with usEmpty, the box stays empty.
  TChBoxSheet empty(40, 40);
  box.View.Checked = false;
  box.View.Draw(empty.Canvas(), 1, 1, 0, 0);
  EXPECT_EQ(marked(empty, 0, 0, 40, 40), 0);
}

}  // namespace
