// The stand-alone scroll bar's geometry, the states the mouse gives its parts, the scroll
// values a program sets, and the redraw lock that once counted below zero.
#include <gtest/gtest.h>

#include "skin/controls/scrollcontrol.h"

namespace {

// A vertical bar 100 long, 17-pixel arrows, range 0..100, page 10.
TacScrollControl ScrollCtlFixtureVertical(std::int32_t position) {
  TacScrollControl bar;
  bar.Vertical = true;
  bar.Length = 100;
  bar.Thickness = 17;
  bar.ButtonSize = 17;
  bar.Info = {0, 100, 10, position, position};
  bar.CurrPos = position;
  bar.Props = {0, 100, position, 10};
  return bar;
}

TEST(ScrollControl, TheThumbHasItsMinimumAndMeetsTheSecondButtonAtTheEnd) {
  TacScrollControl bar = ScrollCtlFixtureVertical(0);
  // nearest(66 / 101 x 10) = 7, raised to 16.
  EXPECT_EQ(ScrollControlThumbSize(bar), 16);
  auto r = ScrollControlRects(bar);
  EXPECT_EQ(r.Btn1, (TRect{0, 0, 17, 17}));
  EXPECT_EQ(r.Btn2, (TRect{0, 83, 17, 100}));
  EXPECT_EQ(r.Slider, (TRect{0, 17, 17, 33}));
  EXPECT_EQ(r.Bar1, (TRect{0, 0, 17, 25}));
  EXPECT_EQ(r.Bar2, (TRect{0, 25, 17, 100}));

  // Position 90 = Max - PageSize: the centre rounds to 74, yet the thumb ends at 83.
  bar = ScrollCtlFixtureVertical(90);
  EXPECT_EQ(ScrollControlPositionToCoord(bar), 74);
  r = ScrollControlRects(bar);
  EXPECT_EQ(r.Slider, (TRect{0, 67, 17, 83}));
  EXPECT_TRUE(ScrollControlThumbFits(bar, r));

  // A horizontal bar has no such end rule.
  bar.Vertical = false;
  EXPECT_EQ(ScrollControlRects(bar).Slider, (TRect{66, 0, 82, 17}));
}

TEST(ScrollControl, PointsMapBackToPositionsFromMin) {
  TacScrollControl bar = ScrollCtlFixtureVertical(10);
  bar.Info.nMin = 10;
  bar.Props.Min = 10;
  // The highest the thumb centre can stand: B + S / 2.
  EXPECT_EQ(ScrollControlCoordToPosition(bar, 17 + 8), 10);
  EXPECT_EQ(ScrollControlCoordToPosition(bar, 100 - 17 - 8), 91);
  bar.Enabled = false;
  EXPECT_EQ(ScrollControlCoordToPosition(bar, 50), 0);
}

TEST(ScrollControl, ARangeThatFitsItsPageCentresTheThumb) {
  TacScrollControl bar = ScrollCtlFixtureVertical(0);
  bar.Info = {0, 9, 10, 0, 0};
  EXPECT_EQ(ScrollControlPositionToCoord(bar), 50);
  EXPECT_EQ(ScrollControlRects(bar).Slider.Top, 50 - 33);  // 66 / 10 x 10 = 66
}

TEST(ScrollControl, AShortBarSplitsItsLengthBetweenTheButtons) {
  TacScrollControl bar;
  bar.Length = 30;
  bar.Thickness = 17;
  bar.ButtonSize = 17;
  bar.Info = {0, 100, 10, 0, 0};
  const auto r = ScrollControlRects(bar);
  EXPECT_EQ(r.Btn1, (TRect{0, 0, 15, 17}));
  EXPECT_EQ(r.Btn2, (TRect{15, 0, 30, 17}));
  EXPECT_FALSE(ScrollControlThumbFits(bar, r));
}

TEST(ScrollControl, AHotOrPressedPartResetsTheOthers) {
  const struct {
    std::int32_t part, state;
    TacScrollCtlStates expected;
  } cases[] = {
      {scpBtn1, 2, {2, 0, 1, 1, 0}},
      {scpBar2, 2, {0, 0, 1, 2, 0}},
      {scpSlider, 1, {0, 0, 1, 1, 1}},
      // Going back to normal touches nothing else.
      {scpBtn2, 0, {1, 0, 2, 0, 2}},
  };
  for (const auto& c : cases) {
    TacScrollCtlStates st = {1, 2, 2, 0, 2};
    SetScrollCtlPartState(st, c.part, c.state);
    EXPECT_EQ(st, c.expected) << c.part << "/" << c.state;
  }
}

TEST(ScrollControl, PressAndReleaseTrackTheParts) {
  const TacScrollControl bar = ScrollCtlFixtureVertical(50);
  const auto r = ScrollControlRects(bar);
  TacScrollCtlMouse m;
  ScrollCtlMouseEnter(m.States);

  // Pressing the thumb keeps the offset between the point's position and Position.
  const std::int32_t y = r.Slider.Top + 3;
  ScrollCtlMouseDown(m, bar, r, {5, y}, 1);
  EXPECT_EQ(m.ScrollCode, 5);
  EXPECT_EQ(m.States, (TacScrollCtlStates{0, 0, 1, 1, 2}));
  EXPECT_EQ(m.MouseOffset, ScrollControlCoordToPosition(bar, y) - 50);
  // The mouse leaving keeps a pressed thumb and its track.
  ScrollCtlMouseLeave(m.States);
  EXPECT_EQ(m.States[scpSlider], 2);
  // Released off the thumb: normal thumb, track as the skin data reports it.
  ScrollCtlMouseUp(m, bar, r, {5, 99}, 0);
  EXPECT_EQ(m.States, (TacScrollCtlStates{0, 0, 0, 0, 0}));
  EXPECT_EQ(m.ScrollCode, 8);

  ScrollCtlMouseDown(m, bar, r, {5, 90}, 1);
  EXPECT_EQ(m.ScrollCode, 1);
  EXPECT_EQ(m.States, (TacScrollCtlStates{0, 2, 1, 1, 0}));
  ScrollCtlMouseUp(m, bar, r, {5, 90}, 1);
  EXPECT_EQ(m.States, (TacScrollCtlStates{0, 1, 1, 1, 0}));

  ScrollCtlMouseDown(m, bar, r, {5, 20}, 1);
  EXPECT_EQ(m.ScrollCode, 2);
  EXPECT_EQ(m.States, (TacScrollCtlStates{0, 0, 2, 1, 0}));

  TacScrollControl disabled = bar;
  disabled.Enabled = false;
  TacScrollCtlMouse still;
  ScrollCtlMouseDown(still, disabled, r, {5, 90}, 1);
  EXPECT_EQ(still.States, (TacScrollCtlStates{}));
}

TEST(ScrollControl, ScrollValuesAProgramSetsAreKeptInRange) {
  TacScrollValues info{0, 100, 10, 0, 0};
  // A page above the range stores range + 1; the position is pulled back to nMax - nPage + 1.
  EXPECT_TRUE(ApplyScrollControlInfo(info, 1 | 2 | 4, {0, 20, 50, 40, 0}));
  NormaliseScrollControlInfo(info);
  EXPECT_EQ(info.nPage, 21u);
  EXPECT_EQ(info.nPos, 0);

  info = {0, 100, 10, 0, 0};
  EXPECT_FALSE(ApplyScrollControlInfo(info, 4, {0, 0, 0, 95, 0}));
  NormaliseScrollControlInfo(info);
  EXPECT_EQ(info.nPos, 91);

  // A range whose max is below its min becomes 0..0.
  EXPECT_TRUE(ApplyScrollControlInfo(info, 1, {5, 2, 0, 0, 0}));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 0);
}

TEST(ScrollControl, ATallerArrowElementGrowsTheButtonInward) {
  const TRect top{0, 0, 17, 17};
  EXPECT_EQ(ScrollButtonRect(top, 1, true, {17, 21}), (TRect{0, 0, 17, 21}));
  EXPECT_EQ(ScrollButtonRect({0, 83, 17, 100}, 3, true, {17, 21}), (TRect{0, 79, 17, 100}));
  EXPECT_EQ(ScrollButtonRect({0, 0, 17, 17}, 0, true, {20, 17}), (TRect{0, 0, 20, 17}));
  EXPECT_EQ(ScrollButtonRect(top, 1, false, {17, 21}), top);
}

TEST(ScrollControl, RedrawOnWithoutOffNeverCountsBelowZero) {
  TacRedrawLock lock;
  lock.SetRedraw(true);
  EXPECT_EQ(lock.Count, 0);
  lock.SetRedraw(false);
  lock.SetRedraw(false);
  lock.SetRedraw(true);
  EXPECT_EQ(lock.Count, 1);
}

}  // namespace
