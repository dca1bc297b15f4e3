// The measures of skinned pop-up items with Margin 2, Spacing 8, BorderWidth 3 and 16-pixel
// glyphs, the columns that breaks make, and the parts a caption is painted in.
#include "skin/windows/menulayout.h"

#include <gtest/gtest.h>

#include <vector>

// The expectations give the rules directly. A lone "-" is a divider. Text between a leading and a
// trailing "-" is a caption, and "--" counts as one. One dash alone at the front, or an empty
// string, stays a normal item.
TEST(MenuLayout, ItemKindsHeightsAndWidths) {
  EXPECT_EQ(MenuItemKindOf(u"-"), smDivider);
  EXPECT_EQ(MenuItemKindOf(u"-Title-"), smCaption);
  EXPECT_EQ(MenuItemKindOf(u"--"), smCaption);
  EXPECT_EQ(MenuItemKindOf(u"-Open"), smNormal);
  EXPECT_EQ(MenuItemKindOf(u""), smNormal);

  const TacMenuMetrics bordered;
  EXPECT_EQ(bordered.ItemHeight(smDivider, 13, 16), 2);
  EXPECT_EQ(bordered.ItemHeight(smCaption, 13, 16), 13 + 7);
  // A normal item is the larger of font height and glyph plus 6. Font 13 with glyph 16 gives 22,
  // and font 20 gives 26.
  EXPECT_EQ(bordered.ItemHeight(smNormal, 13, 16), 16 + 6);
  EXPECT_EQ(bordered.ItemHeight(smNormal, 20, 16), 20 + 6);

  EXPECT_EQ(bordered.ItemWidth(true, 40, 16, false), 86);
  EXPECT_EQ(bordered.ItemWidth(false, 0, 16, false), 46);
  TacMenuMetrics plain;
  plain.NoBorder = true;
  EXPECT_EQ(plain.ItemWidth(true, 40, 16, false), 80);
  TacMenuMetrics extra;
  extra.ExtraWidth = 32;
  EXPECT_EQ(extra.ItemWidth(true, 40, 16, true), 86 + 32);
  EXPECT_EQ(extra.ItemWidth(true, 40, 16, false), 86);

  // The icon line is 3 wider with a border, 26 against 23. Text starts Margin 2 past it, at 28.
  EXPECT_EQ(bordered.IconLineWidth(16), 26);
  EXPECT_EQ(plain.IconLineWidth(16), 23);
  EXPECT_EQ(bordered.TextLeft(16), 28);
}

TEST(MenuLayout, DividerLineStartsBesideAVisibleIconLine) {
  TacMenuMetrics m;
  m.ExtraWidth = 32;
  EXPECT_EQ(m.DividerLeft(false, 26), 32 + 2);
  EXPECT_EQ(m.DividerLeft(true, 26), 32 + 26 + 2);
  // When the icon line is no wider than Margin plus Spacing (2 + 8), Spacing is used in its place.
  EXPECT_EQ(m.DividerLeft(true, 10), 32 + 2 + 8);  // a line no wider than margin and spacing
}

// The third item is hidden, so its 500s count for nothing. The break on the fourth starts a second
// column. Heights are 20 + 20 = 40 and 22 × 3 = 66, and the taller one is kept. Widths are each
// column's widest item plus 12, with 4 between columns.
TEST(MenuLayout, ColumnsFromBreaksSkippingHiddenItems) {
  const std::vector<TacMenuColumnItem> items = {
      {true, false, 50, 20}, {true, false, 70, 20}, {false, false, 500, 500},
      {true, true, 30, 22},  {true, false, 10, 22}, {true, false, 10, 22}};
  EXPECT_EQ(ColumnsHeight(items), 66);
  EXPECT_EQ(ColumnsWidth(items), (70 + 12) + 4 + (30 + 12));
  EXPECT_EQ(ColumnsHeight({}), 0);
  EXPECT_EQ(ColumnsWidth({}), 0);

  const std::vector<bool> breaks = {true, false, false, true, false};
  EXPECT_FALSE(HasColumnBreakBefore(breaks, 0));  // the first item's own break does not count
  EXPECT_FALSE(HasColumnBreakBefore(breaks, 2));
  // Index 3 has its own break and index 4 follows it, so both are true. Only a break at index 0 is
  // ignored.
  EXPECT_TRUE(HasColumnBreakBefore(breaks, 3));
  EXPECT_TRUE(HasColumnBreakBefore(breaks, 4));
}

TEST(MenuLayout, CaptionPartsAndSystemMenuGlyphs) {
  struct TCase {
    String Caption, Text, Tab;
    TacCaptionAlign Align;
  } cases[] = {
      {u"Open\tCtrl+O", u"Open", u"Ctrl+O", TacCaptionAlign::Left},
      {u"a\tb\tc", u"a", u"b\tc", TacCaptionAlign::Left},
      {String(1, Char(8)) + u"Help", u"Help      ", u"", TacCaptionAlign::Right},
      {u"Plain", u"Plain", u"", TacCaptionAlign::Own},
  };
  for (const TCase& c : cases) {
    const TacCaptionParts parts = SplitMenuCaption(c.Caption);
    EXPECT_EQ(parts.Text, c.Text);
    EXPECT_EQ(parts.TabText, c.Tab);
    EXPECT_EQ(parts.Align, c.Align);
  }
  EXPECT_EQ(SysMenuGlyphChar(0xF020), u'0');
  EXPECT_EQ(SysMenuGlyphChar(0xF030), u'1');
  EXPECT_EQ(SysMenuGlyphChar(0xF060), u'r');
  EXPECT_EQ(SysMenuGlyphChar(0xF120), u'2');
  // A command not in the mapping gives 0.
  EXPECT_EQ(SysMenuGlyphChar(0xF010), 0);
}

TEST(MenuLayout, AnEmptyOrNegativeAreaIsNotCopied) {
  // The third argument is the width and the fourth the height. A zero in either one gives no copy.
  EXPECT_FALSE(AreaCopy({0, 0}, {3, 3}, 10, 0));
  EXPECT_FALSE(AreaCopy({0, 0}, {3, 3}, 10, -5));  // would be mirrored
  EXPECT_FALSE(AreaCopy({0, 0}, {3, 3}, 0, 10));
  const auto copy = AreaCopy({1, 2}, {3, 4}, 5, 6);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Dst, (TPoint{1, 2}));
  EXPECT_EQ(copy->Height, 6);
}

TEST(MenuLayout, CheckMarkSitsInTheGlyphColumn) {
  // 5 fits (16 - 10) / 2 + 2. A mark wider than the glyph clamps to 0. The right-to-left case
  // counts back from 100.
  EXPECT_EQ(CheckMarkLeft(16, 10, 2, false, 100), 5);
  EXPECT_EQ(CheckMarkLeft(16, 30, 2, false, 100), 0);
  EXPECT_EQ(CheckMarkLeft(16, 10, 2, true, 100), 100 - 3 - 10 - 2);
}
