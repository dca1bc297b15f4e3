// Tab and page control layout: sides and sections, the rectangles from the display rectangle,
// skin tab rectangles, rows (with the empty tab that once divided by zero) and paint order.
#include <gtest/gtest.h>

#include "skin/controls/tablayout.h"

namespace {

// Each case traces one style value: 0x2 alone gives the bottom side, 0x80 alone the left, and both
// together the right; 0x100 gives kind 1 and 0x108 gives kind 2.
TEST(TabLayout, StyleGivesSideAndKind) {
  EXPECT_EQ(TabSideOfStyle(0), TacTabSide::Top);
  EXPECT_EQ(TabSideOfStyle(0x2), TacTabSide::Bottom);
  EXPECT_EQ(TabSideOfStyle(0x80), TacTabSide::Left);
  EXPECT_EQ(TabSideOfStyle(0x82), TacTabSide::Right);
  EXPECT_EQ(TabStyleOfStyle(0), 0);
  EXPECT_EQ(TabStyleOfStyle(0x100), 1);
  EXPECT_EQ(TabStyleOfStyle(0x108), 2);
}

// Only the PAGECONTROL section takes the side's suffix, and the top side keeps the bare name. A
// control without tabs uses TRANSPARENT whatever its side, and any other named section, PANEL
// here, is kept as given.
TEST(TabLayout, ThePageAreaSectionFollowsTheTabSide) {
  const struct {
    const char16_t* section;
    bool hasTabs;
    TacTabSide side;
    const char16_t* expected;
  } cases[] = {
      {u"PAGECONTROL", false, TacTabSide::Bottom, u"TRANSPARENT"},
      {u"PAGECONTROL", true, TacTabSide::Top, u"PAGECONTROL"},
      {u"PAGECONTROL", true, TacTabSide::Bottom, u"PAGECONTROLBOTTOM"},
      {u"PAGECONTROL", true, TacTabSide::Left, u"PAGECONTROLLEFT"},
      {u"PAGECONTROL", true, TacTabSide::Right, u"PAGECONTROLRIGHT"},
      {u"PANEL", true, TacTabSide::Bottom, u"PANEL"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PageAreaSection(c.section, c.hasTabs, c.side), String(c.expected))
        << static_cast<int>(c.side);
}

// TabClientRect moves only the top edge down by 2, from 24 to 26. With tabs, the page starts 4
// above the client top (22) on the top side and ends 2 below its bottom (148) on the bottom side.
// On the left and right it reaches 1 past the client edge (3 and 197). The strip is always the
// rest of the 200 by 150 control.
TEST(TabLayout, PageAndStripMeetAtTheClientRectangle) {
  const TPoint size{200, 150};
  const TRect client = TabClientRect({4, 24, 196, 146});
  EXPECT_EQ(client, (TRect{4, 26, 196, 146}));
  const struct {
    TacTabSide side;
    TRect page, strip;
  } cases[] = {
      {TacTabSide::Top, {0, 22, 200, 150}, {0, 0, 200, 22}},
      {TacTabSide::Bottom, {0, 0, 200, 148}, {0, 148, 200, 150}},
      {TacTabSide::Left, {3, 0, 200, 150}, {0, 0, 3, 150}},
      {TacTabSide::Right, {0, 0, 197, 150}, {197, 0, 200, 150}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TabPageRect(size, client, true, c.side), c.page) << static_cast<int>(c.side);
    EXPECT_EQ(TabStripRect(size, client, true, c.side), c.strip) << static_cast<int>(c.side);
  }
  // Without tabs, the page and the strip are both the whole control.
  EXPECT_EQ(TabPageRect(size, client, false, TacTabSide::Top), (TRect{0, 0, 200, 150}));
  EXPECT_EQ(TabStripRect(size, client, false, TacTabSide::Top), (TRect{0, 0, 200, 150}));
}

// Traced on the top side: an inactive tab's right edge is 60 - 1 + 2 * covering, so 59 with no
// covering and 65 with 3, and its bottom reaches 4 past the item to 26. An active tab grows by 2
// at each side across the strip and by 2 at both ends along it (8, 0, 62, 24). On the left side
// the covering extends the bottom edge instead (22 to 28).
TEST(TabLayout, SkinTabRectsReachOverThePageEdgeAndOverlapByTheCovering) {
  const TRect item{10, 2, 60, 22};
  const struct {
    TacTabSide side;
    bool active;
    std::int32_t covering;
    TRect expected;
  } cases[] = {
      {TacTabSide::Top, false, 3, {10, 2, 65, 26}},
      {TacTabSide::Top, false, 0, {10, 2, 59, 26}},
      {TacTabSide::Top, true, 0, {8, 0, 62, 24}},
      {TacTabSide::Bottom, false, 0, {10, 0, 59, 22}},
      {TacTabSide::Bottom, true, 0, {8, -1, 62, 23}},
      {TacTabSide::Left, false, 0, {10, 1, 63, 22}},
      {TacTabSide::Left, true, 0, {9, 0, 63, 23}},
      {TacTabSide::Left, false, 3, {10, 1, 63, 28}},
      {TacTabSide::Right, false, 0, {8, 1, 59, 22}},
      {TacTabSide::Right, true, 0, {7, 0, 61, 24}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SkinTabRect(item, c.side, 0, c.active, c.covering), c.expected)
        << static_cast<int>(c.side) << c.active << c.covering;
  // Buttons and empty tabs stay as the control reports them.
  EXPECT_EQ(SkinTabRect(item, TacTabSide::Top, 1, false, 3), item);
  EXPECT_EQ(SkinTabRect({10, 2, 10, 22}, TacTabSide::Top, 0, false, 3), (TRect{10, 2, 10, 22}));
}

// Rows are numbered from the side away from the page. On the top side, the tab at the strip's top
// is row 1; on the bottom side it is row 2, and likewise for left against right. A zero rectangle
// is row 1 on any side.
TEST(TabLayout, RowsCountFromTheFarSideAndAnEmptyTabIsInRowOne) {
  const TRect strip{0, 0, 200, 40};
  const struct {
    TRect tab;
    TacTabSide side;
    std::int32_t row;
  } cases[] = {
      {{2, 2, 60, 20}, TacTabSide::Top, 1},
      {{2, 20, 60, 38}, TacTabSide::Top, 2},
      {{2, 0, 60, 18}, TacTabSide::Bottom, 2},
      {{2, 18, 60, 36}, TacTabSide::Bottom, 1},
      {{0, 2, 20, 60}, TacTabSide::Left, 1},
      {{20, 2, 40, 60}, TacTabSide::Left, 2},
      {{0, 2, 20, 60}, TacTabSide::Right, 2},
      {{20, 2, 40, 60}, TacTabSide::Right, 1},
      {{0, 0, 0, 0}, TacTabSide::Top, 1},
      {{0, 0, 0, 0}, TacTabSide::Right, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TabRow(c.tab, strip, 2, c.side), c.row)
        << static_cast<int>(c.side) << " " << c.tab.Left << "," << c.tab.Top;
  // With a row count of 1, a tab in the lower half is still row 1.
  EXPECT_EQ(TabRow({2, 20, 60, 38}, strip, 1, TacTabSide::Top), 1);
}

TEST(TabLayout, OuterRowsPaintFirstAndTheActiveTabIsLeftOut) {
  // Two top rows: tabs 0 and 1 nearest the page, 2 and 3 in the outer row; tab 4 not shown.
  const std::vector<TRect> tabs = {
      {2, 20, 60, 38}, {60, 20, 120, 38}, {2, 2, 60, 20}, {60, 2, 120, 20}, {0, 0, 0, 0}};
  // The outer row (2, 3) comes first, then the empty tab 4, which counts as row 1. Row 2 follows
  // without the active tab 1.
  EXPECT_EQ(InactiveTabPaintOrder(tabs, {0, 0, 200, 40}, 2, TacTabSide::Top, 1),
            (std::vector<std::int32_t>{2, 3, 4, 0}));
}

TEST(TabLayout, VerticalCaptionsUseARotatableFace) {
  // MS Sans Serif gives way to Arial, and any other face is kept.
  EXPECT_EQ(RotatedTabFontFace(u"MS Sans Serif"), StringView(u"Arial"));
  EXPECT_EQ(RotatedTabFontFace(u"Tahoma"), StringView(u"Tahoma"));
  // The escapement is in GDI's tenths of a degree: -2700 for the left side, -900 for the right,
  // and 0 for horizontal sides.
  EXPECT_EQ(TabCaptionEscapement(TacTabSide::Left), -2700);
  EXPECT_EQ(TabCaptionEscapement(TacTabSide::Right), -900);
  EXPECT_EQ(TabCaptionEscapement(TacTabSide::Bottom), 0);
}

}  // namespace
