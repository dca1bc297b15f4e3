// Snapping a dragged form to the work area and to other forms, and forms touching edge to edge.
#include "skin/windows/formsnapping.h"

#include <gtest/gtest.h>

namespace {

const TRect SnapWorkArea{0, 0, 1000, 700};
const TRect NoSnapMargins{};

TEST(FormSnapping, AnEdgeWithinTheBufferPullsTheFormOntoIt) {
  const TRect form{100, 100, 300, 250};  // 200 x 150
  const struct {
    std::int32_t X, Y;
    TPoint Expected;
  } cases[] = {
      {7, 100, {7, 0}},          // 7 right of the left edge: moved 7 left
      {11, 100, {0, 0}},         // 11: out of reach
      {-10, 100, {-10, 0}},      // past the edge, within the buffer
      {795, 100, {-5, 0}},       // right edge at 995
      {400, 553, {0, 3}},        // bottom edge at 703
      {400, 4, {0, 4}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SnapOffsets(SnapWorkArea, form, c.X, c.Y, 10), c.Expected) << c.X << ", " << c.Y;
  // Near both sides of a narrow area the left edge wins, and the top over the bottom.
  EXPECT_EQ(SnapOffsets(TRect{0, 0, 205, 155}, form, 3, 2, 10), (TPoint{3, 2}));
}

TEST(FormSnapping, AFormEndsAdjacentToAnotherItOverlapsAcross) {
  const TRect other{500, 200, 700, 400};
  const TRect form{100, 250, 300, 350};  // 200 x 100, overlapping the other vertically
  // Dragged so that its right edge is 6 px past the other's left edge.
  TPoint d;
  SnapAgainstForm(d, other, SnapWorkArea, form, NoSnapMargins, 306, 250, 10);
  EXPECT_EQ(306 - d.X + 200, 500) << "right edge on the other's left edge";
  // Entirely above the other: its left and right strips do not count.
  TPoint none;
  SnapAgainstForm(none, other, SnapWorkArea, TRect{100, 0, 300, 100}, NoSnapMargins, 306, 0, 10);
  EXPECT_EQ(none.X, 0);
  // Margins of a border window narrow the strips: the outer edges meet.
  TPoint outer;
  SnapAgainstForm(outer, other, SnapWorkArea, form, TRect{4, 4, 4, 4}, 300, 250, 10);
  EXPECT_EQ(300 - outer.X + 200, 496);
}

TEST(FormSnapping, FormsTouchOnlyEdgeToEdge) {
  const TRect master{100, 100, 300, 300};
  EXPECT_TRUE(RectsTouch(master, TRect{300, 120, 400, 200}));   // at its right
  EXPECT_TRUE(RectsTouch(master, TRect{100, 300, 300, 400}));   // below
  EXPECT_TRUE(RectsTouch(master, TRect{0, 500, 100, 600}));     // left edges meet, far below
  EXPECT_FALSE(RectsTouch(master, TRect{299, 120, 400, 200}));  // overlapping by one pixel
  EXPECT_FALSE(RectsTouch(master, TRect{301, 120, 400, 200}));
}

}  // namespace
