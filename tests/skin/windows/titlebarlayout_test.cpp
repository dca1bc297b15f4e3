// Title-bar items measured from their parts, laid out by alignment and scaled.
#include "skin/windows/titlebarlayout.h"

#include <gtest/gtest.h>

namespace {

struct TitleMeasureCase {
  const char* Name;
  TacItemMeasure In;
  TSize Content;
  TSize Outer;
};

TacItemMeasure TitleMeasure(TacBtnStyle style) {
  TacItemMeasure m;
  m.Style = style;
  return m;
}

}  // namespace

TEST(TitleBarLayout, ItemsMeasureTheirPictureCaptionAndDropdownMark) {
  // Image 20 x 18, caption 40 x 14, Spacing 4, arrow 12, ItemsMargin 3.
  const auto full = [](TacBtnStyle style) {
    TacItemMeasure m = TitleMeasure(style);
    m.ListImage = TSize{20, 18};
    m.Glyph = {48, 16};  // the list's image wins
    m.Caption = TSize{40, 14};
    m.DropdownArrow = 12;
    return m;
  };
  TacItemMeasure strip = TitleMeasure(bsButton);
  strip.Glyph = {48, 16};
  strip.NumGlyphs = 3;
  TacItemMeasure noCount = strip;
  noCount.NumGlyphs = 0;
  TacItemMeasure tab = TitleMeasure(bsTab);
  tab.Caption = TSize{30, 14};
  TacItemMeasure small = TitleMeasure(bsInfo);
  small.Caption = TSize{5, 8};
  TacItemMeasure spacer = TitleMeasure(bsSpacing);
  TacItemMeasure tabArrow = tab;
  tabArrow.DropdownArrow = 12;  // only buttons and menus show the mark
  const TitleMeasureCase cases[] = {
      {"a 48 x 16 strip of 3 glyphs", strip, {16, 16}, {22, 22}},
      {"a strip without a count is one glyph", noCount, {48, 16}, {54, 22}},
      {"button: image + spacing + caption + 1 + arrow", full(bsButton), {20 + 4 + 40 + 1 + 12, 18},
       {77 + 6, 24}},
      {"menu: 4 before the arrow, 2 x 4 more, one row more", full(bsMenu),
       {20 + 4 + 40 + 4 + 12, 19}, {80 + 6 + 8, 25}},
      {"tab: caption + 4, one row more", tab, {34, 15}, {40, 21}},
      {"tab: no drop-down mark", tabArrow, {34, 15}, {40, 21}},
      {"narrower than 16 becomes 16", small, {5, 8}, {16, 16}},
      {"an empty item", spacer, {0, 0}, {16, 16}},
  };
  for (const TitleMeasureCase& c : cases) {
    const TacItemSize s = MeasureTitleItem(c.In);
    EXPECT_EQ(s.Content, c.Content) << c.Name;
    EXPECT_EQ(s.Outer, c.Outer) << c.Name;
  }
}

TEST(TitleBarLayout, ItemsOfEachAlignmentFollowEachOtherInCollectionOrder) {
  const TRect bar{30, 2, 400, 26};
  // Right, left, right (invisible), right, centre-in-space, left, right, centre.
  const std::vector<TacBarItem> items = {
      {true, tbaRight, bsButton, 20, 16}, {true, tbaLeft, bsMenu, 40, 24},
      {false, tbaRight, bsButton, 99, 16}, {true, tbaRight, bsTab, 30, 20},
      {true, tbaCenterInSpace, bsInfo, 50, 16}, {true, tbaLeft, bsSpacing, 10, 8},
      {true, tbaRight, bsButton, 25, 16}, {true, tbaCenter, bsButton, 60, 18}};
  const TacBarLayout l = LayoutTitleBar(items, bar, 500, 14, 7);
  EXPECT_EQ(l.LeftWidth, 50);
  EXPECT_EQ(l.RightWidth, 7 + 75);
  EXPECT_EQ(l.CenterWidth, 60);
  EXPECT_EQ(l.CenterWidthS, 50);
  // The right group: left to right, the last ending RightSpacing before the bar's edge.
  EXPECT_EQ(l.Rects[0], (TRect{318, 6, 338, 22}));  // centred on the row
  EXPECT_EQ(l.Rects[3], (TRect{338, 6, 368, 26}));  // a tab stands on the bar's bottom
  EXPECT_EQ(l.Rects[6], (TRect{368, 6, 393, 22}));
  EXPECT_FALSE(l.Rects[2].has_value());
  EXPECT_EQ(l.Rects[1], (TRect{30, 2, 70, 26}));  // a menu hangs from the bar's top
  EXPECT_EQ(l.Rects[5], (TRect{70, 10, 80, 18}));
  // Centred on the whole caption; centred in what the left and right groups leave.
  EXPECT_EQ(l.Rects[7]->Left, 30 + (500 - 30 - 60) / 2);
  EXPECT_EQ(l.Rects[4]->Left, 30 + 50 + (370 - 82 - 50 - 50) / 2);
}

TEST(TitleBarLayout, ScalingMovesFontAndSpacingAndTheSizeOfFixedItemsOnly) {
  const TacItemScale v{-12, 4, 22, 18};
  const TacItemScale fixed = ScaleTitleItem(v, false, 150, 100);
  EXPECT_EQ(fixed.FontHeight, -18);
  EXPECT_EQ(fixed.Spacing, 6);
  EXPECT_EQ(fixed.Width, 33);
  EXPECT_EQ(fixed.Height, 27);
  const TacItemScale autosized = ScaleTitleItem(v, true, 125, 100);
  EXPECT_EQ(autosized.Spacing, 5);
  EXPECT_EQ(autosized.Width, 22);
  EXPECT_EQ(autosized.Height, 18);
}
