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

TEST(DrawingToolsWin, FontsOfOneDescriptionShareTheirGdiFont) {
  TFont a, b;
  a.SetName(u"Liberation Sans");
  b.Assign(&a);
  const HFONT shared = a.Handle();
  EXPECT_EQ(b.Handle(), shared);
  b.SetColor(clRed);  // not part of the GDI font
  EXPECT_EQ(b.Handle(), shared);
  b.SetStyle({fsBold});
  EXPECT_NE(b.Handle(), shared);
  LOGFONTW lf{};
  ::GetObjectW(b.Handle(), sizeof(lf), &lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  ::GetObjectW(a.Handle(), sizeof(lf), &lf);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
}

TEST(DrawingToolsWin, AFontHeldIsKeptWhileManyOthersComeAndGo) {
  TFont held;
  held.SetName(u"Liberation Mono");
  held.SetHeight(-77);
  const HFONT handle = held.Handle();
  const auto owner = held.HandleOwner();
  held.SetHeight(-78);  // the font lets go; the owner still holds it
  TFont passing;
  for (int height = 1; height < 1000; ++height) {
    passing.SetHeight(-height);
    passing.Handle();
  }
  LOGFONTW lf{};
  ASSERT_EQ(::GetObjectW(handle, sizeof(lf), &lf), int(sizeof(lf)));
  EXPECT_EQ(lf.lfHeight, -77);
  held.SetHeight(-77);
  EXPECT_EQ(held.Handle(), handle);
}

TEST(DrawingToolsWin, LiberationMonoMeasuresExactly) {
  TFont font;
  font.SetName(u"Liberation Mono");
  font.SetHeight(-13);
  // Advance 1229/2048 of the em, 13 pixels: 7.8, rounded to 8; the cell is 15 high.
  EXPECT_EQ(MeasureText(font, u"Velmora 12"), (TSize{80, 15}));
}

}  // namespace
