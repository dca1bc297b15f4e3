// Dot-matrix texts draw their frame in the cells around the text.
#include "report/frxDMPClass.h"

#include <gtest/gtest.h>

#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

TEST(DotMatrixDrawing, TheFrameLiesHalfACellOutside) {
  TBitmap sheet;
  sheet.SetPixelFormat(pf24bit);
  sheet.SetSize(100, 80);
  sheet.Canvas()->Brush()->SetColor(clWhite);
  sheet.Canvas()->FillRect(Rect(0, 0, 100, 80));
  TfrxDMPMemoView text(nullptr);
  text.Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  text.SetBoundsDirect(19.2L, 17, 48, 17);
  text.Draw(sheet.Canvas(), 1, 1, 0, 0);
  // Left edge at 19.2 - 4.8 = 14.4 → 14, top at 17 - 8.5 = 8.5 → 8 (halves to even).
  EXPECT_EQ(sheet.Canvas()->Pixels(14, 20), clBlack);
  EXPECT_EQ(sheet.Canvas()->Pixels(40, 8), clBlack);
  EXPECT_EQ(sheet.Canvas()->Pixels(19, 25), clWhite);
  // The view's own device rectangle is back after the frame.
  EXPECT_EQ(text.FX, 19);
  EXPECT_EQ(text.FY, 17);
}

}  // namespace
