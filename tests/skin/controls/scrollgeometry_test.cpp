// Skinned scroll-bar geometry on a vertical bar 100 high with 17-pixel arrows and a 16-pixel
// minimum thumb: thumb size and start, the part under each row, drag positions (never past what
// the system's bar reports), and the bars' rectangles in a window frame.
#include "skin/controls/scrollgeometry.h"

#include <gtest/gtest.h>

namespace {

// The vertical bar used by most cases: 17 wide and 100 high, so 17-pixel arrows leave a track from
// 17 to 83, 66 pixels long.
const TRect VertBar{0, 0, 17, 100};

// Builds a vertical bar over the hundred positions 0..99 with the given page, position and arrow
// length; MinThumbSize 16 is what raises small thumbs in the cases below.
TacBarGeometry Vertical(std::int32_t nPos, std::uint32_t nPage, std::int32_t arrows = 17) {
  TacBarGeometry bar;
  bar.Vertical = true;
  bar.ArrowLength = arrows;
  bar.MinThumbSize = 16;
  bar.Info.nMin = 0;
  bar.Info.nMax = 99;
  bar.Info.nPage = nPage;
  bar.Info.nPos = nPos;
  return bar;
}

// With page 10 a proportional thumb would be 66*10/100, under 7 pixels, so the 16 minimum applies;
// 50 pixels stay free and the last reachable position is 99-10+1 = 90, so position 45 starts at 17
// + 45*50/90 = 42, and positions 90 and 99 both start at 67. With page 0 the thumb is 17 and
// position 99 reaches 17 + 49 = 66.
TEST(ScrollGeometry, ThumbSizeAndStartFollowPositionPageAndArrows) {
  const struct {
    std::uint32_t nPage;
    std::int32_t nPos, arrows, size, start;
  } cases[] = {
      {10, 0, 17, 16, 17},  {10, 45, 17, 16, 42}, {10, 90, 17, 16, 67},
      {10, 99, 17, 16, 67}, {0, 99, 17, 17, 66},  {10, 0, 0, 19, 0},
  };
  for (const auto& c : cases) {
    const TacThumb thumb = GetThumbGeometry(Vertical(c.nPos, c.nPage, c.arrows), VertBar);
    EXPECT_EQ(thumb.Size, c.size) << c.nPage << "/" << c.nPos << "/" << c.arrows;
    EXPECT_EQ(thumb.Start, c.start) << c.nPage << "/" << c.nPos << "/" << c.arrows;
  }
}

TEST(ScrollGeometry, ARangeEqualToThePagePutsTheThumbAtTheTrackStart) {
  // Page 100 covers all hundred positions, so no position moves the thumb off the track start at
  // 200 + 17.
  TacBarGeometry bar = Vertical(5, 100);
  EXPECT_EQ(GetThumbGeometry(bar, Rect(0, 200, 17, 300)).Start, 217);
  bar.Info.nMax = 0;  // no range at all: minimum thumb at the start
  bar.Info.nPage = 0;
  const TacThumb thumb = GetThumbGeometry(bar, VertBar);
  EXPECT_EQ(thumb.Size, 17);
  EXPECT_EQ(thumb.Start, 17);
}

TEST(ScrollGeometry, EveryRowOfTheBarHitsItsPart) {
  // Position 45 with page 10 gives the thumb from 42 to 57, as in the size table, so rows 42..57
  // are the thumb and the track splits around it.
  const TacBarGeometry bar = Vertical(45, 10);
  for (std::int32_t y = 0; y < 100; ++y) {
    TacScrollPart expected = y < 17   ? spFirstArrow
                             : y < 42 ? spTrackBefore
                             : y < 58 ? spThumb
                             : y < 83 ? spTrackAfter
                                      : spSecondArrow;
    EXPECT_EQ(ScrollBarHitTest(bar, VertBar, {8, y}, false), expected) << y;
    // With the jump flag the track on either side reports spJump instead, while arrows and thumb
    // report the same parts.
    if (expected == spTrackBefore || expected == spTrackAfter) expected = spJump;
    EXPECT_EQ(ScrollBarHitTest(bar, VertBar, {8, y}, true), expected) << y;
  }
  // Rectangles exclude their right and bottom edges: x 17 and y 100 fall outside the bar.
  EXPECT_EQ(ScrollBarHitTest(bar, VertBar, {17, 50}, false), spNone);
  EXPECT_EQ(ScrollBarHitTest(bar, VertBar, {8, 100}, false), spNone);
}

TEST(ScrollGeometry, ABarShorterThanItsArrowsIsTwoHalfArrows) {
  // The bar is not made vertical, so the 30 x 17 rectangle is read along its 30-pixel width: two
  // 17-pixel arrows would need 34, so each gets half, 15 pixels.
  TacBarGeometry bar;
  bar.ArrowLength = 17;
  bar.Info.nMax = 99;
  bar.Info.nPage = 10;
  const TRect r{0, 0, 30, 17};
  for (std::int32_t x = 0; x < 30; ++x)
    EXPECT_EQ(ScrollBarHitTest(bar, r, {x, 5}, false), x < 15 ? spFirstArrow : spSecondArrow)
        << x;
  // 30 pixels leave no track for a thumb, while a 100-pixel length does.
  EXPECT_FALSE(ScrollThumbDrawn(bar, 30));
  EXPECT_TRUE(ScrollThumbDrawn(bar, 100));
}

TEST(ScrollGeometry, DraggingTheThumbReportsPositionsInsideTheBarsRange) {
  // Pressed at 20 on the thumb at 17: the mouse holds it 3 pixels below its top.
  const struct {
    std::uint32_t nPage;
    std::int32_t mouse, pixel, position;
  } cases[] = {
      {10, 45, 42, 45}, {10, 200, 67, 90}, {10, -50, 17, 0},
      {0, 45, 42, 51},  {0, 200, 66, 99},  // the formula reaches 100 here: clamped
  };
  for (const auto& c : cases) {
    const TacBarGeometry bar = Vertical(0, c.nPage);
    const TacThumb thumb = GetThumbGeometry(bar, VertBar);
    // The grab offset is 20 minus the thumb start. With page 10 a mouse at 45 puts the thumb top
    // at 42, 25 of the 50 free pixels, which maps to 25*90/50 = 45. With page 0 the thumb is 17
    // and 49 pixels are free, so 25 of them across 100 positions gives about 51.
    const TacThumbDrag drag = ThumbDragStep(bar, VertBar, thumb.Size, c.mouse, 20 - thumb.Start);
    EXPECT_EQ(drag.Pixel, c.pixel) << c.nPage << "/" << c.mouse;
    EXPECT_EQ(drag.Position, c.position) << c.nPage << "/" << c.mouse;
  }
}

// The highest reportable position is nMax - nPage + 1 with a page of at least 1: 99 - 10 + 1 = 90,
// while pages 0 and 1 both give 99. A page larger than the whole range leaves only nMin, and a
// 64-bit position beyond int32 is cut to nMax.
TEST(ScrollGeometry, PositionsAreClampedToWhatTheSystemsBarReports) {
  const struct {
    std::int32_t nMin, nMax;
    std::uint32_t nPage;
    std::int64_t position;
    std::int32_t clamped;
  } cases[] = {
      {0, 99, 10, 100, 90},  {0, 99, 0, 100, 99},    {0, 99, 1, 100, 99},
      {-50, 50, 0, -60, -50}, {0, 99, 500, 7, 0},     {0, 2147483647, 0, 4294967296, 2147483647},
  };
  for (const auto& c : cases) {
    TacScrollValues info;
    info.nMin = c.nMin;
    info.nMax = c.nMax;
    info.nPage = c.nPage;
    EXPECT_EQ(ClampThumbPosition(info, c.position), c.clamped) << c.nMin << ".." << c.nMax;
  }
}

TEST(ScrollGeometry, ExtremeScrollInformationNeverOverflows) {
  // Every field is at its limit, a full int32 range with the largest page, so intermediate
  // products exceed 32 bits; the checks only demand a thumb inside the track and a position not
  // below nMin.
  TacBarGeometry bar = Vertical(2147483647, 0xFFFFFFFFu);
  bar.Info.nMin = -2147483647 - 1;
  bar.Info.nMax = 2147483647;
  const TacThumb thumb = GetThumbGeometry(bar, VertBar);
  EXPECT_GE(thumb.Start, 17);
  EXPECT_LE(thumb.Start + thumb.Size, 100);
  const TacThumbDrag drag = ThumbDragStep(bar, VertBar, thumb.Size, 90, 0);
  EXPECT_GE(drag.Position, bar.Info.nMin);
}

TEST(ScrollGeometry, RangeNeedsAMaximumAboveMinimumAndPage) {
  const struct {
    std::int32_t nMin, nMax;
    std::uint32_t nPage;
    bool range;
  } cases[] = {{0, 99, 10, true}, {0, 0, 0, false}, {5, 5, 0, false},
               {0, 9, 10, false}, {-10, 0, 0, false}, {0, -1, 0, false}};
  // 0..9 holds ten positions and page 10 shows them all, so there is no range; equal or reversed
  // bounds report none either.
  for (const auto& c : cases) {
    TacScrollValues info;
    info.nMin = c.nMin;
    info.nMax = c.nMax;
    info.nPage = c.nPage;
    EXPECT_EQ(HasScrollRange(info), c.range) << c.nMin << ".." << c.nMax << "/" << c.nPage;
  }
}

TEST(ScrollGeometry, BarsAndCornerSitInsideTheFrameOnTheirSide) {
  // A 200 x 150 window with 2-pixel edges and both bars 17 thick.
  TacScrollFrame frame{2, 2, 2, 2, false, 17, 17};
  const TRect window{0, 0, 200, 150};
  // The horizontal bar runs from the left edge to 200 - 2 - 17 = 181 and from 150 - 2 - 17 = 131
  // down to 148; the vertical bar fills 181..198 above it, and the corner is the square both
  // leave.
  EXPECT_EQ(HorzScrollBarRect(frame, window), Rect(2, 131, 181, 148));
  EXPECT_EQ(VertScrollBarRect(frame, window), Rect(181, 2, 198, 131));
  EXPECT_EQ(ScrollCornerRect(frame, window), Rect(181, 131, 198, 148));
  // With the bar on the left the vertical bar takes 2..19, and the horizontal bar starts at 19
  // instead of ending at 181.
  frame.LeftScrollbar = true;
  EXPECT_EQ(HorzScrollBarRect(frame, window), Rect(19, 131, 198, 148));
  EXPECT_EQ(VertScrollBarRect(frame, window), Rect(2, 2, 19, 131));
  EXPECT_EQ(ScrollCornerRect(frame, window), Rect(2, 131, 19, 148));
}

TEST(ScrollGeometry, TheClientGivesUpRoomOnlyForBarsThatFit) {
  const TRect proposed{0, 0, 200, 150};
  TacScrollFrame frame;
  TRect client{2, 2, 198, 148};
  // The 196 x 146 client inside the 2-pixel edges gives up 17 on the right and bottom for the two
  // bars, and the frame records the edges between proposed and client rectangles.
  TacBarsVisible visible = FitScrollBars(frame, proposed, client, true, true, 17, 17);
  EXPECT_TRUE(visible.Horz && visible.Vert);
  EXPECT_EQ(client, Rect(2, 2, 181, 131));
  EXPECT_EQ(frame.cxLeftEdge, 2);
  EXPECT_EQ(frame.cyBottomEdge, 2);

  frame = TacScrollFrame{};
  frame.LeftScrollbar = true;
  client = Rect(0, 0, 200, 10);
  // A client 10 high cannot hold a 17-pixel horizontal bar, so only the vertical bar fits, on the
  // left, and the horizontal thickness stays 0.
  visible = FitScrollBars(frame, Rect(0, 0, 200, 10), client, true, true, 17, 17);
  EXPECT_FALSE(visible.Horz);
  EXPECT_TRUE(visible.Vert);
  EXPECT_EQ(client, Rect(17, 0, 200, 10));
  EXPECT_EQ(frame.HorzThickness, 0);
  EXPECT_EQ(frame.VertThickness, 17);
}

}  // namespace
