// The GDI side of the drawing tools and of text measuring, with exact figures.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/drawingtools.h"
#include "base/textmeasure.h"

namespace {

TEST(DrawingToolsWin, HandlesAreMadeOnDemandAndDroppedOnChange) {
  TPen pen;
  EXPECT_FALSE(pen.HandleAllocated());
  pen.SetWidth(3);
  LOGPEN lp{};
  ::GetObjectW(pen.Handle(), sizeof(lp), &lp);
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_TRUE(pen.HandleAllocated());
  pen.SetColor(clRed);
  EXPECT_FALSE(pen.HandleAllocated());
  ::GetObjectW(pen.Handle(), sizeof(lp), &lp);
  EXPECT_EQ(lp.lopnColor, COLORREF(0x0000FF));

  TBrush brush;
  brush.SetStyle(bsCross);
  LOGBRUSH lb{};
  ::GetObjectW(brush.Handle(), sizeof(lb), &lb);
  EXPECT_EQ(lb.lbStyle, UINT(BS_HATCHED));
  EXPECT_EQ(lb.lbHatch, ULONG_PTR(HS_CROSS));
}

TEST(DrawingToolsWin, LiberationMonoMeasuresExactly) {
  TFont font;
  font.SetName(u"Liberation Mono");
  font.SetHeight(-13);
  // Advance 1229/2048 of the em, 13 pixels: 7.8, rounded to 8; the cell is 15 high.
  EXPECT_EQ(MeasureText(font, u"Velmora 12"), (TSize{80, 15}));
}

}  // namespace
