// Up-down halves and their states; a track bar's channel, ticks and thumb drawing, with the
// single tick that once divided by zero.
#include <gtest/gtest.h>

#include "skin/controls/rangecontrols.h"

namespace {

// For a 17x23 vertical up-down, 23 has no middle, so the top half runs through row 11 and the
// bottom half starts at row 11. Both rects hold that row. A 31-wide horizontal one shares column
// 15 the same way.
TEST(UpDownLayout, OddSizesShareTheMiddleRowOrColumn) {
  auto [up, down] = UpDownButtonRects({17, 23}, true, 0);
  EXPECT_EQ(up, (TRect{0, 0, 17, 12}));
  EXPECT_EQ(down, (TRect{0, 11, 17, 23}));
  auto [left, right] = UpDownButtonRects({31, 16}, false, 0);
  EXPECT_EQ(left, (TRect{0, 0, 16, 16}));
  EXPECT_EQ(right, (TRect{15, 0, 31, 16}));
}

// As the cases show, the half under the cursor gets 1 when not pressed and 2 when pressed, and the
// other half gets 0. Column 15 of the horizontal one counts as the first half, like the middle
// row.
TEST(UpDownLayout, EachHalfTakesItsStateFromTheCursor) {
  const struct {
    TPoint cursor;
    bool vertical, pressed;
    std::int32_t first, second;
  } cases[] = {
      {{5, 11}, true, false, 1, 0},  // the middle row counts as the first half
      {{5, 12}, true, true, 0, 2},
      {{5, 23}, true, true, 0, 0},  // outside
      {{15, 3}, false, true, 2, 0},
      {{16, 3}, false, false, 0, 1},
  };
  for (const auto& c : cases) {
    const TPoint size = c.vertical ? TPoint{17, 23} : TPoint{31, 16};
    const auto [a, b] = UpDownButtonStates(size, c.vertical, c.cursor, c.pressed);
    EXPECT_EQ(a, c.first) << c.cursor.X << "," << c.cursor.Y;
    EXPECT_EQ(b, c.second) << c.cursor.X << "," << c.cursor.Y;
  }
  // (17 - 7) / 2 = 5 across, and 11 + (12 - 4) / 2 = 15 down.
  EXPECT_EQ(CentredInRect({0, 11, 17, 23}, {7, 4}), (TPoint{5, 15}));
}

// Eleven ticks leave ten gaps over 208 - 11 = 197 pixels, so the step is 19.7. The first tick
// stands half a thumb (5) in from the channel's left, and the last stands at 5 + 197.
TEST(TrackBarLayout, TicksSpreadOverTheChannelLessTheThumb) {
  const TRect channel{8, 20, 216, 24};  // 208 long
  const TRect thumb{8, 10, 19, 33};  // 11 wide, 23 high
  const TacTickLayout ticks = TrackBarTicks(channel, thumb, 11, false);
  EXPECT_DOUBLE_EQ(ticks.Step, 19.7);
  ASSERT_EQ(ticks.Positions.size(), 11u);
  EXPECT_EQ(ticks.Positions.front(), 8 + 5);
  EXPECT_EQ(ticks.Positions.back(), 8 + 202);

  // Clear of the thumb on each side the style asks for: d = (23 - 4) / 2 + 2 = 11.
  const std::vector<std::int32_t> one{13};
  // With marks 0, the tick starts d below the channel's bottom: 24 + 11 = 35. With marks 2, a tick
  // above also ends d above the top: 20 - 11 - 4 = 5. With marks 1 on a vertical bar, the tick
  // sits left of the channel at 20 - 11 - 4 = 5.
  EXPECT_EQ(TrackBarTickPoints(channel, thumb, false, 0, 4, one),
            (std::vector<TPoint>{{13, 35}}));
  EXPECT_EQ(TrackBarTickPoints(channel, thumb, false, 2, 4, one),
            (std::vector<TPoint>{{13, 5}, {13, 35}}));
  const TRect vChannel{20, 8, 24, 216}, vThumb{10, 8, 33, 19};
  EXPECT_EQ(TrackBarTickPoints(vChannel, vThumb, true, 1, 4, one),
            (std::vector<TPoint>{{5, 13}}));
}

// With one tick there is no gap to spread, and it still stands half a thumb in: 8 + 5.
TEST(TrackBarLayout, OneTickStandsAtTheStartAndNoneGivesNone) {
  const TRect channel{8, 20, 216, 24}, thumb{8, 10, 19, 33};
  const TacTickLayout one = TrackBarTicks(channel, thumb, 1, false);
  EXPECT_EQ(one.Positions, (std::vector<std::int32_t>{13}));
  EXPECT_TRUE(TrackBarTicks(channel, thumb, 0, false).Positions.empty());
}

// The top style alone gives one side of marks, and adding the both style gives two.
TEST(TrackBarLayout, StyleChannelAndPlainTicks) {
  EXPECT_EQ(TrackBarTickMarks(0), 0);
  EXPECT_EQ(TrackBarTickMarks(TrackBarTopStyle), 1);
  EXPECT_EQ(TrackBarTickMarks(TrackBarTopStyle | TrackBarBothStyle), 2);
  // A vertical channel reported across the track is turned upright; one reported upright stays.
  EXPECT_EQ(TrackBarChannelRect({8, 20, 216, 24}, true), (TRect{20, 8, 24, 216}));
  EXPECT_EQ(TrackBarChannelRect({20, 8, 24, 216}, true), (TRect{20, 8, 24, 216}));
  EXPECT_EQ(TrackBarChannelRect({8, 20, 216, 24}, false), (TRect{8, 20, 216, 24}));
  // Both channels are narrowed about their middle: 18..26 becomes 20..24.
  EXPECT_EQ(SliderChannelRect({8, 18, 216, 26}, false, {10, 5}), (TRect{8, 20, 216, 24}));
  EXPECT_EQ(SliderChannelRect({18, 8, 26, 216}, true, {5, 10}), (TRect{20, 8, 24, 216}));
  // A true flag gives a tick 2 wide reaching 4 down from the point. A false flag gives one 4
  // across and 2 high.
  EXPECT_EQ(PlainTickRect({13, 35}, true, 4), (TRect{13, 35, 15, 39}));
  EXPECT_EQ(PlainTickRect({5, 13}, false, 4), (TRect{5, 13, 9, 15}));
}

// Against an element 11x21, a horizontal thumb 20 high is resampled, while 21 and 23 are drawn
// directly. One mark mirrors the thumb, and two marks draw it directly.
TEST(TrackBarLayout, TheThumbIsDrawnDirectlyOrMirroredForTopTicks) {
  const struct {
    TRect thumb;
    bool vertical;
    std::int32_t marks;
    TacThumbDrawing drawing;
  } cases[] = {
      {{8, 10, 19, 33}, false, 0, TacThumbDrawing::Direct},
      {{8, 10, 19, 33}, false, 2, TacThumbDrawing::Direct},
      {{8, 10, 19, 33}, false, 1, TacThumbDrawing::ResampledMirrored},
      {{8, 10, 19, 30}, false, 0, TacThumbDrawing::Resampled},
      {{8, 10, 19, 31}, false, 0, TacThumbDrawing::Direct},  // the element's own size
      {{10, 8, 33, 19}, true, 0, TacThumbDrawing::Direct},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TrackBarThumbDrawing(c.thumb, c.vertical, c.marks, {11, 21}), c.drawing)
        << c.thumb.Bottom << "/" << c.marks;
}

}  // namespace
