// Tool bar layout: a native button's state, separator strip, content and two-line caption, and
// a class-library tool button's state, caption rectangle, hit test and hot tracking.
#include <gtest/gtest.h>

#include "skin/controls/toolbarlayout.h"

namespace {

TEST(NativeToolBarLayout, StateAndShiftFollowTheStateByte) {
  const struct {
    std::uint8_t tbState;
    bool onButton;
    std::int32_t state, shift;
  } cases[] = {
      {0, true, 0, 0},  // not enabled
      {2, true, 0, 0},  // pressed but not enabled
      {4 | 2, false, 2, 1},
      {4, true, 1, 0},
      {4, false, 0, 0},
  };
  for (const auto& c : cases) {
    const TacNativeButtonState s = NativeToolButtonState(c.tbState, c.onButton);
    EXPECT_EQ(s.State, c.state) << int{c.tbState} << c.onButton;
    EXPECT_EQ(s.Shift, c.shift) << int{c.tbState} << c.onButton;
  }
  EXPECT_EQ(NativeSeparatorStrip(8, 22), (TRect{3, 2, 7, 20}));
}

TEST(NativeToolBarLayout, ContentStandsCentredAndMovesWhenPressed) {
  TacNativeButtonShape b;
  b.Width = 40;
  b.Height = 36;
  b.HasText = true;
  b.Image = {16, 16};
  TacNativeButtonContent c = NativeToolButtonContent(b);
  EXPECT_EQ(c.ImagePos, (TPoint{12, 4}));
  EXPECT_EQ(c.Text, (TRect{2, 20, 38, 34}));
  EXPECT_FALSE(c.DrawArrow);

  b.Shift = 1;
  c = NativeToolButtonContent(b);
  EXPECT_EQ(c.ImagePos, (TPoint{13, 5}));
  EXPECT_EQ(c.Text, (TRect{3, 21, 39, 35}));

  b.Shift = 0;
  b.HasText = false;
  EXPECT_EQ(NativeToolButtonContent(b).ImagePos, (TPoint{12, 10}));

  // A whole drop-down button puts the skin's arrow beside the image, or at the right edge
  // without text; without an arrow element the image stays centred and no arrow is drawn.
  b.WholeDropDown = true;
  b.HasArrow = true;
  b.Arrow = {8, 4};
  c = NativeToolButtonContent(b);
  EXPECT_TRUE(c.DrawArrow);
  EXPECT_EQ(c.ArrowPos, (TPoint{31, 16}));
  EXPECT_EQ(c.ImagePos, (TPoint{8, 4}));
  b.HasText = true;
  EXPECT_EQ(NativeToolButtonContent(b).ArrowPos, (TPoint{16, 16}));
  b.HasArrow = false;
  c = NativeToolButtonContent(b);
  EXPECT_FALSE(c.DrawArrow);
  EXPECT_EQ(c.ImagePos, (TPoint{12, 4}));
}

TEST(NativeToolBarLayout, LongCaptionsWrapAfterAWordShortOnesStayWhole) {
  // Each character 6 pixels wide, the button 60 wide.
  const auto measure = [](StringView s) { return static_cast<std::int32_t>(s.size()) * 6; };
  const struct {
    const char16_t* text;
    const char16_t* line1;
    const char16_t* line2;
  } cases[] = {
      // "Open recent" is 66 wide: the break comes after the first word.
      {u"Open recent files now", u"Open", u"recent files now"},
      // Three words that fit still give the first word its own line.
      {u"Go to it", u"Go", u"to it"},
      {u"Recently opened", u"", u"Recently opened"},
      {u"Documents", u"", u"Documents"},
      // The first word alone too wide: one line.
      {u"Uncharacteristically long name", u"", u"Uncharacteristically long name"},
      {u"", u"", u""},
  };
  for (const auto& c : cases) {
    const TacCaptionLines lines = SplitToolButtonCaption(c.text, 60, measure);
    EXPECT_EQ(lines.Line1, String(c.line1)) << std::u16string_view(c.text).size();
    EXPECT_EQ(lines.Line2, String(c.line2)) << std::u16string_view(c.text).size();
  }
}

TEST(ToolButtonLayout, ListCaptionsStartAfterTheImageOnlyWhenThereIsOne) {
  TacToolButtonCaption b;
  b.List = true;
  b.HasImages = true;
  b.ImageSize = {16, 16};
  b.ContentWidth = 80;
  b.Height = 22;
  EXPECT_EQ(ToolButtonCaptionRect(b), (TRect{1, 2, 78, 20}));
  b.ButtonHasImage = true;
  EXPECT_EQ(ToolButtonCaptionRect(b), (TRect{22, 2, 78, 20}));
  b.Shift = true;
  EXPECT_EQ(ToolButtonCaptionRect(b), (TRect{23, 3, 79, 21}));
}

TEST(ToolButtonLayout, CaptionsUnderTheImageAreCentred) {
  TacToolButtonCaption b;
  b.ContentWidth = 50;
  b.Height = 40;
  b.Text = {30, 13};
  // Without images: g = (40 - 13) div 2 = 13.
  EXPECT_EQ(ToolButtonCaptionRect(b), (TRect{9, 13, 42, 27}));
  // With images: g = (40 - 16 - 13 - 3) div 2 = 4, top = 4 + 16 + 3.
  b.HasImages = true;
  b.ImageSize = {16, 16};
  EXPECT_EQ(ToolButtonCaptionRect(b), (TRect{9, 23, 42, 36}));
  // A drop-down button's content leaves out the drop-down part.
  EXPECT_EQ(ToolButtonDropDownWidth(TacToolButtonStyle::DropDown, 17), 15);
  EXPECT_EQ(ToolButtonDropDownWidth(TacToolButtonStyle::Check, 17), 0);
}

TEST(ToolButtonLayout, DrawnStateFromMarksAndCustomDrawState) {
  EXPECT_EQ(ToolButtonDrawnState(false, false, true, false), 0);
  EXPECT_EQ(ToolButtonDrawnState(true, false, true, false), 2);
  EXPECT_EQ(ToolButtonDrawnState(false, true, false, false), 2);
  EXPECT_EQ(ToolButtonDrawnState(false, false, false, true), 2);
  EXPECT_EQ(ToolButtonDrawnState(false, false, false, false), 1);  // hot only
}

TEST(ToolButtonLayout, HotTrackingSkipsDisabledButtonsAndNeverRepaintsDownOnes) {
  // Buttons: 0 enabled, 1 enabled, 2 disabled, 3 a separator, 4 Down.
  const std::vector<TacToolButtonHit> bar = {
      {{0, 0, 23, 22}, TacToolButtonStyle::Button},
      {{23, 0, 46, 22}, TacToolButtonStyle::Check},
      {{46, 0, 69, 22}, TacToolButtonStyle::DropDown},
      {{69, 0, 77, 22}, TacToolButtonStyle::Separator},
      {{77, 0, 100, 22}, TacToolButtonStyle::Button},
  };
  const auto enabled = [](std::int32_t i) { return i != 2; };
  const auto down = [](std::int32_t i) { return i == 4; };
  const auto moveTo = [&](std::int32_t hot, TPoint p) {
    return ToolBarHotMove(hot, ToolButtonIndexAt(bar, p), enabled, down);
  };

  TacHotMove m = moveTo(-1, {5, 5});
  EXPECT_EQ(m.Hot, 0);
  EXPECT_EQ(m.RepaintOld, -1);
  EXPECT_EQ(m.RepaintNew, 0);
  m = moveTo(0, {50, 5});  // onto the disabled button: 0 stays hot, nothing repainted
  EXPECT_EQ(m.Hot, 0);
  EXPECT_EQ(m.RepaintNew, -1);
  m = moveTo(0, {70, 5});  // onto the separator: cleared, 0 repainted
  EXPECT_EQ(m.Hot, -1);
  EXPECT_EQ(m.RepaintOld, 0);
  m = moveTo(-1, {80, 5});  // onto the Down button: hot, not repainted
  EXPECT_EQ(m.Hot, 4);
  EXPECT_EQ(m.RepaintNew, -1);
  m = moveTo(4, {200, 5});
  EXPECT_EQ(m.Hot, -1);
  EXPECT_EQ(m.RepaintOld, -1);
  m = moveTo(1, {30, 5});  // the same button: nothing
  EXPECT_EQ(m.Hot, 1);
  EXPECT_EQ(m.RepaintNew, -1);
}

}  // namespace
