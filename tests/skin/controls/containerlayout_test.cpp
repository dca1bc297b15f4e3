// Check-box and container layout: the mark and the caption beside it, the section a panel's or
// static text's bevels choose, a panel's caption inset, a group box's caption and a size grip.
#include <gtest/gtest.h>

#include "skin/controls/checklayout.h"
#include "skin/controls/panellayout.h"

namespace {

// The mark is centred vertically, (21 - 13) / 2 = 4, giving the 4..17 band; with the last argument
// true it stands against the right edge, at 120 - 13 = 107.
TEST(CheckLayout, TheMarkStandsCentredOnTheTextsOtherSide) {
  EXPECT_EQ(CheckMarkRect({120, 21}, {13, 13}, false), (TRect{0, 4, 13, 17}));
  EXPECT_EQ(CheckMarkRect({120, 21}, {13, 13}, true), (TRect{107, 4, 120, 17}));
  // A control lower than the mark is not clamped: (10 - 13) / 2 truncates to -1, so the mark
  // reaches one pixel above the control.
  EXPECT_EQ(CheckMarkRect({120, 10}, {13, 13}, false).Top, -1);
}

TEST(CheckLayout, TheCaptionStandsBesideTheMarkAndNeverAboveTheControl) {
  const struct {
    TPoint size;
    bool leftText, rtl, multiLine;
    TRect text;
    std::uint32_t flags;
  } cases[] = {
      {{120, 21}, false, false, false, {17, 3, 57, 16}, 0},
      {{120, 21}, false, false, true, {16, 3, 56, 16}, 0},
      {{120, 21}, true, false, false, {2, 4, 42, 17}, 0},
      {{120, 21}, true, true, false, {61, 4, 101, 17}, 0x20002},
      {{120, 21}, true, true, true, {61, 4, 101, 17}, 0x20000},
      // A control 10 high with text 13 high: from 0 to 10.
      {{120, 10}, true, false, false, {2, 0, 42, 10}, 0},
  };
  for (const auto& c : cases) {
    // Every case measures a 40 by 13 caption, so each Rect is 40 wide; ExtraFlags are nonzero only
    // in the two right-to-left rows, and the single-line value differs from the multi-line one.
    const TacCheckText t = CheckTextLayout(c.size, 13, {40, 13}, c.leftText, c.rtl, c.multiLine);
    EXPECT_EQ(t.Rect, c.text) << c.leftText << c.rtl << c.multiLine << "/" << c.size.Y;
    EXPECT_EQ(t.ExtraFlags, c.flags) << c.leftText << c.rtl << c.multiLine;
  }
  // Beside a 13-wide mark in a 120-wide control the caption may be at most 105 wide, two less than
  // the 107 the mark leaves.
  EXPECT_EQ(CheckTextMaxWidth(120, 13), 105);
}

TEST(PanelLayout, BevelsChooseTheSection) {
  const struct {
    TacBevel outer, inner;
    bool single;
    const char16_t* panel;
    const char16_t* staticText;
  } cases[] = {
      {TacBevel::Lowered, TacBevel::Raised, false, u"GROUPBOX", u"GROUPBOX"},
      {TacBevel::Lowered, TacBevel::None, false, u"PANEL_LOW", u"PANEL_LOW"},
      {TacBevel::Raised, TacBevel::Lowered, false, u"GROUPBOX", u"GROUPBOX"},
      {TacBevel::Raised, TacBevel::None, false, u"PANEL", u"PANEL"},
      {TacBevel::None, TacBevel::Raised, true, u"PANEL_LOW", u"TRANSPARENT"},
      {TacBevel::None, TacBevel::None, false, u"TRANSPARENT", u"TRANSPARENT"},
      {TacBevel::Space, TacBevel::None, false, u"TRANSPARENT", u"TRANSPARENT"},
  };
  // Static text follows the panel in every row except the one with no outer bevel and single set,
  // where the panel gets PANEL_LOW and static text TRANSPARENT.
  for (const auto& c : cases) {
    EXPECT_EQ(PanelSectionForBevels(c.outer, c.inner, c.single), StringView(c.panel))
        << static_cast<int>(c.outer) << static_cast<int>(c.inner) << c.single;
    EXPECT_EQ(StaticTextSectionForBevels(true, c.outer, c.inner), StringView(c.staticText))
        << static_cast<int>(c.outer) << static_cast<int>(c.inner);
  }
  // With the first argument false, static text is TRANSPARENT even for the bevel pair that gives
  // GROUPBOX above.
  EXPECT_EQ(StaticTextSectionForBevels(false, TacBevel::Raised, TacBevel::Lowered),
            StringView(u"TRANSPARENT"));
}

TEST(PanelLayout, TheCaptionStandsInsideBorderAndBevels) {
  // The inset is 4 on every side when both bevels are set, and one less, 3, when the outer bevel
  // is None.
  EXPECT_EQ(PanelTextRect({0, 0, 100, 40}, 2, 1, TacBevel::Raised, TacBevel::Lowered),
            (TRect{4, 4, 96, 36}));
  EXPECT_EQ(PanelTextRect({0, 0, 100, 40}, 2, 1, TacBevel::None, TacBevel::Lowered),
            (TRect{3, 3, 97, 37}));
  // The 15-high band is centred in the 32-high rect: (32 - 15) / 2 = 8 below the top 4 gives 12,
  // and 12 + 15 = 27.
  EXPECT_EQ(CentredTextBand({4, 4, 96, 36}, 15), (TRect{4, 12, 96, 27}));
}

TEST(PanelLayout, AGroupBoxCaptionStaysInsideTheBox) {
  // In a 200-wide box a right-aligned 50-wide caption gets 58 pixels, ending 6 from the edge at
  // 194; at width 45 a 40-wide caption is cut at 44, and an empty caption still gets an 8 by 6
  // slot.
  EXPECT_EQ(GroupBoxCaptionRect(45, {40, 13}, false), (TRect{6, 0, 44, 15}));
  EXPECT_EQ(GroupBoxCaptionRect(200, {50, 13}, true), (TRect{136, 0, 194, 15}));
  EXPECT_EQ(GroupBoxCaptionRect(200, {0, 0}, false), (TRect{6, 0, 14, 6}));
}

TEST(PanelLayout, TheGripImageSitsInTheCornerOrAtTheOrigin) {
  // The image goes at size minus image size, 20 - 12 = 8; an image larger than the grip is put at
  // the origin, not at 20 - 25 = -5.
  EXPECT_EQ(GripImagePosition({20, 20}, {12, 12}), (TPoint{8, 8}));
  EXPECT_EQ(GripImagePosition({20, 20}, {25, 25}), (TPoint{0, 0}));
}

}  // namespace
