// Rectangle, point and integer routines of the skinning library.
#include "skin/graphics/utils.h"

#include <gtest/gtest.h>

// An inverted rectangle (Left 10, Right 4) gives a width of 4 − 10 = −6 unless clamping is asked
// for. RectSize clamps both sides to zero without being asked.
TEST(SkinUtils, RectangleWidthsClampOnlyWhenAsked) {
  TRect inverted{10, 0, 4, 0};
  EXPECT_EQ(ClampedRectWidth(inverted, false), -6);
  EXPECT_EQ(ClampedRectWidth(inverted, true), 0);
  EXPECT_EQ(ClampedRectHeight(TRect{0, 9, 0, 2}, false), -7);
  EXPECT_EQ(RectSize(inverted), (TPoint{0, 0}));
  EXPECT_EQ(RectSize(TRect{1, 2, 11, 22}), (TPoint{10, 20}));
}

TEST(SkinUtils, RectangleBuildersTakeTheirArgumentsInTheirOwnOrder) {
  // The last two arguments are Left and Top, and the size lands in Right and Bottom unchanged. So
  // (30, 20, 5, 6) gives {5, 6, 30, 20}, not a rectangle ending at 35, 26.
  EXPECT_EQ(MakeSizeRect(30, 20, 0, 0), (TRect{0, 0, 30, 20}));
  EXPECT_EQ(MakeSizeRect(30, 20, 5, 6), (TRect{5, 6, 30, 20}));
  EXPECT_EQ(PointSizeRect(TPoint{7, 8}), (TRect{0, 0, 7, 8}));
  EXPECT_EQ(AddToAllSides(TRect{1, 2, 3, 4}, 5), (TRect{6, 7, 8, 9}));
  EXPECT_EQ(OffsetRectBy(TRect{1, 2, 3, 4}, 10, -10), (TRect{11, -8, 13, -6}));
  // Disjoint rectangles are not emptied. The larger Left and Top (8, 1) and the smaller Right and
  // Bottom (5, 3) come back as the inverted {8, 1, 5, 3}.
  EXPECT_EQ(RectIntersection(TRect{0, 0, 5, 5}, TRect{8, 1, 9, 3}), (TRect{8, 1, 5, 3}));
  TPixelBuffer bmp(4, 3);
  EXPECT_EQ(BitmapSizeRect(bmp.View()), (TRect{0, 0, 4, 3}));
  EXPECT_EQ(BitmapSize(bmp.View()), (TPoint{4, 3}));
}

TEST(SkinUtils, OverlapAndContainment) {
  TRect parent{0, 0, 10, 10};
  EXPECT_TRUE(RectsOverlap(parent, TRect{9, 9, 12, 12}));
  // Right is exclusive, so a rectangle starting at x 10 only touches {0, 0, 10, 10}.
  EXPECT_FALSE(RectsOverlap(parent, TRect{10, 0, 12, 5}));
  EXPECT_FALSE(RectsOverlap(parent, TRect{2, 2, 2, 5}));  // empty
  EXPECT_TRUE(IsRectInRect(parent, TRect{10, 10, 10, 10}, true));
  EXPECT_FALSE(IsRectInRect(parent, TRect{5, 5, 11, 11}, true));
  EXPECT_TRUE(IsRectInRect(parent, TRect{5, 5, 11, 11}, false));
}

TEST(SkinUtils, IntegerChoices) {
  // With the bounds given high first (10, 1), the value 5 still comes out as 10 rather than being
  // kept.
  EXPECT_EQ(ClampInt(5, 10, 1), 10);
  EXPECT_EQ(ClampInt(50, 1, 10), 10);
  EXPECT_EQ(GreaterOf(-3, 2), 2);
  EXPECT_EQ(LesserOf(-3, 2), -3);
  EXPECT_TRUE(IsValueBetween(5, 10, 1, true));
  // With false, the same reversed bounds no longer hold 5.
  EXPECT_FALSE(IsValueBetween(5, 10, 1, false));
  EXPECT_TRUE(IsIndexInRange(0, 1, 0));
  EXPECT_FALSE(IsIndexInRange(1, 1, 0));
  std::int32_t a = 1, b = 2;
  SwapInts(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(ChooseString(false, u"x", u"y"), u"y");
  EXPECT_EQ(ChooseInt(true, 4, 5), 4);
}
