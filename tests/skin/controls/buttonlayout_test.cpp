// Push-button and speed-button layout: the state a section draws, caption and focus frame of
// plain buttons, the split button's arrow zone, bit-button glyphs, push-button images and their
// state indexes, and speed-button glyph and caption by layout, margin and press.
#include "skin/controls/buttonlayout.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the logical state, the number of states the section has and the state drawn. A
// section with fewer states falls back: state 3 with four states draws 3, but with three states
// draws 1, and state 2 with two states draws 1.
TEST(ButtonLayout, TheDrawnStateFallsBackToWhatTheSectionHas) {
  const struct {
    std::int32_t logical, states, drawn;
  } cases[] = {
      {3, 4, 3}, {3, 3, 1}, {3, 1, 1}, {2, 2, 1}, {2, 3, 2}, {1, 1, 0}, {0, 4, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ButtonDrawnState(c.logical, c.states), c.drawn) << c.logical << "/" << c.states;
}

TEST(ButtonLayout, ACaptionIsCentredAndMovesOnlyWhenShifted) {
  EXPECT_EQ(ButtonCaptionRect({75, 25}, {30, 13}, false), (TRect{21, 6, 55, 19}));
  // Shifting moves the caption one pixel right and one down, from 21,6 to 22,7, while its size
  // stays 34 by 13.
  EXPECT_EQ(ButtonCaptionRect({75, 25}, {30, 13}, true), (TRect{22, 7, 56, 20}));
  // When the first argument is true there is no room for a caption at all. Otherwise the result
  // never goes below zero: a width of 10 less 16 gives 0, not a negative width.
  EXPECT_EQ(ButtonMaxCaptionWidth(true, 75, 0), 0);
  EXPECT_EQ(ButtonMaxCaptionWidth(false, 75, 0), 76);
  EXPECT_EQ(ButtonMaxCaptionWidth(false, 75, 16), 59);
  EXPECT_EQ(ButtonMaxCaptionWidth(false, 10, 16), 0);
}

TEST(ButtonLayout, TheFocusFrameStaysThreePixelsInsideTopAndBottom) {
  // A button 8 high: the caption fills it, the frame keeps top 3 and bottom 5.
  const TRect caption = ButtonCaptionRect({40, 8}, {20, 13}, false);
  // The caption fills the whole 8-pixel height, so only the frame rule fixes top 3 and bottom 5.
  const TRect focus = ButtonFocusRect(caption, 8);
  EXPECT_EQ(focus.Top, 3);
  EXPECT_EQ(focus.Bottom, 5);
  // With room to spare the frame grows two pixels left and right and one up and down around the
  // caption.
  EXPECT_EQ(ButtonFocusRect({10, 6, 50, 19}, 25), (TRect{8, 5, 52, 20}));
}

TEST(ButtonLayout, ASplitButtonKeepsItsArrowZoneAtTheRight) {
  // The arrow zone is the rightmost 22 pixels over the full height: 78 to 100 of a 100-wide
  // button.
  EXPECT_EQ(SplitButtonArrowRect({100, 24}), (TRect{78, 0, 100, 24}));
  const TRect plain = ButtonCaptionRect({100, 24}, {40, 13}, false);
  const TRect split = SplitButtonCaptionRect({100, 24}, {40, 13}, false);
  EXPECT_EQ(split.Left, plain.Left - 8);
  EXPECT_EQ(split.Right, plain.Right - 8);
  // The centre of 50 minus 8 shows the caption is centred in the part left of the arrow.
  EXPECT_EQ((split.Left + 1 + split.Right - 2) / 2, 50 - 8);  // the text's centre
}

TEST(ButtonLayout, ABitButtonsGlyphStandsByItsLayout) {
  const TPoint size{100, 40}, glyph{16, 16}, text{40, 13};
  const struct {
    TacGlyphSide side;
    bool shift;
    TRect glyph;
  } cases[] = {
      {TacGlyphSide::Left, false, {20, 12, 36, 28}},  {TacGlyphSide::Right, false, {64, 12, 80, 28}},
      {TacGlyphSide::Top, false, {43, 3, 59, 19}},    {TacGlyphSide::Bottom, false, {43, 21, 59, 37}},
      {TacGlyphSide::Left, true, {21, 13, 37, 29}},
  };
  // Layout sums glyph, spacing and text along one axis and centres the total. For Left, 16 + 4 +
  // 40 = 60 gives (100 - 60) / 2 = 20, and the glyph's top is (40 - 16) / 2 = 12. For Right, the
  // glyph sits after text and spacing: 20 + 40 + 4 = 64.
  for (const auto& c : cases)
    EXPECT_EQ(BitButtonGlyphRect(size, glyph, text, 4, false, c.side, c.shift), c.glyph)
        << static_cast<int>(c.side);
  // Without a caption the spacing is left out: the glyph is centred.
  EXPECT_EQ(BitButtonGlyphRect(size, glyph, {0, 0}, 4, true, TacGlyphSide::Left, false),
            (TRect{42, 12, 58, 28}));
  // A side glyph takes its width and the spacing plus the margin on both sides: 100 - 16 - 4 - 2 *
  // 2 = 76. A top glyph leaves only the margins: 100 - 4 = 96.
  EXPECT_EQ(BitButtonMaxCaptionWidth(false, 100, 2, glyph, 4, TacGlyphSide::Left), 76);
  EXPECT_EQ(BitButtonMaxCaptionWidth(false, 100, 2, glyph, 4, TacGlyphSide::Top), 96);
  EXPECT_EQ(BitButtonMaxCaptionWidth(true, 100, 2, glyph, 4, TacGlyphSide::Left), 0);
  // A window that only reports a bitmap: just left of the caption, down 1 while pressed.
  EXPECT_EQ(BareButtonGlyphRect({40, 6, 70, 19}, glyph, 25, true), (TRect{22, 5, 38, 21}));
  // A zero glyph size yields an empty rectangle.
  EXPECT_EQ(BareButtonGlyphRect({40, 6, 70, 19}, {0, 0}, 25, false), TRect{});
}

TEST(ButtonLayout, APushButtonsImageAndCaptionShareTheButton) {
  TacImageButton b;
  b.Size = {100, 40};
  b.Text = {30, 13};
  b.HasImage = true;
  b.Image = {16, 16};
  b.Margins = {2, 3, 4, 5};
  const struct {
    TacImageSide side;
    TRect caption, image;
  } cases[] = {
      {TacImageSide::Left, {44, 13, 77, 27}, {5, 12, 21, 28}},
      {TacImageSide::Right, {22, 13, 55, 27}, {77, 12, 93, 28}},
      {TacImageSide::Top, {34, 24, 67, 37}, {42, 6, 58, 22}},
      {TacImageSide::Bottom, {34, 1, 67, 14}, {42, 16, 58, 32}},
      {TacImageSide::Center, {34, 13, 67, 27}, {42, 12, 58, 28}},
  };
  for (const auto& c : cases) {
    b.Side = c.side;
    EXPECT_EQ(ImageButtonCaptionRect(b), c.caption) << static_cast<int>(c.side);
    EXPECT_EQ(ImageButtonGlyphRect(b), c.image) << static_cast<int>(c.side);
  }
  b.Side = TacImageSide::Left;
  b.Shift = true;
  EXPECT_EQ(ImageButtonGlyphRect(b), (TRect{6, 13, 22, 29}));
  // Without an image the caption falls back to its own rectangle.
  b.HasImage = false;
  EXPECT_EQ(ImageButtonGlyphRect(b), TRect{});
  EXPECT_EQ(ImageButtonCaptionRect(b), (TRect{35, 14, 68, 28}));
}

TEST(ButtonLayout, APushButtonShowsTheImageOfItsState) {
  // normal, hot, pressed, selected, disabled
  const std::array<std::int32_t, 5> indexes{0, -1, 2, 3, 9};
  const struct {
    bool disabled;
    std::int32_t state;
    bool focused;
    std::int32_t shown;
  } cases[] = {
      {false, 0, false, 0}, {false, 1, false, 0},  // no hot image: the normal one
      {false, 1, true, 3},  {false, 2, true, 2},  {true, 2, false, 0},  // 9 is past the list
  };
  // A hot state with a -1 index shows the normal image. Focus turns hot into the selected image 3.
  // A disabled index of 9 lies past the count of 5, so the normal image is shown.
  for (const auto& c : cases)
    EXPECT_EQ(ImageButtonImageIndex(indexes, 5, c.disabled, c.state, c.focused), c.shown)
        << c.disabled << "/" << c.state << "/" << c.focused;
}

TEST(ButtonLayout, ASpeedButtonLaysOutGlyphAndCaption) {
  TacSpeedButtonShape b;
  b.Size = {100, 30};
  b.Glyph = {16, 16};
  b.Text = {40, 15};
  b.Spacing = 4;
  b.Margin = -1;
  // A margin of -1 centres the group: 16 + 4 + 40 = 60 gives a glyph at 20 and a caption at 20 +
  // 16 + 4 = 40. Vertically the glyph sits at (30 - 16) / 2 = 7.
  EXPECT_EQ(SpeedButtonGlyphRect(b), (TRect{20, 7, 36, 23}));
  EXPECT_EQ(SpeedButtonCaptionRect(b), (TRect{40, 7, 80, 22}));
  b.Side = TacGlyphSide::Right;
  EXPECT_EQ(SpeedButtonGlyphRect(b), (TRect{64, 7, 80, 23}));
  EXPECT_EQ(SpeedButtonCaptionRect(b), (TRect{20, 7, 60, 22}));
  b.Margin = 5;
  // With a margin of 5 the glyph's far edge sits 5 pixels from the right side: 100 - 5 = 95.
  EXPECT_EQ(SpeedButtonGlyphRect(b), (TRect{79, 7, 95, 23}));
  b.Side = TacGlyphSide::Bottom;
  EXPECT_EQ(SpeedButtonGlyphRect(b), (TRect{42, 9, 58, 25}));
  // The caption ends the spacing above the bottom glyph (9 - 4 = 5), so it starts above the
  // button's top at -10.
  EXPECT_EQ(SpeedButtonCaptionRect(b), (TRect{30, -10, 70, 5}));
}

TEST(ButtonLayout, APressedTopGlyphMovesDownAndTheCaptionFollowsOnce) {
  TacSpeedButtonShape b;
  b.Size = {60, 60};
  b.Glyph = {16, 16};
  b.Text = {30, 13};
  b.Side = TacGlyphSide::Top;
  const TRect up = SpeedButtonGlyphRect(b), upCaption = SpeedButtonCaptionRect(b);
  b.Shift = true;
  const TRect down = SpeedButtonGlyphRect(b), downCaption = SpeedButtonCaptionRect(b);
  EXPECT_EQ(down.Top, up.Top + 1);
  EXPECT_EQ(upCaption.Top, up.Bottom + 4);
  EXPECT_EQ(downCaption.Top, upCaption.Top + 1);
  // The caption moves once by the shift, not again for the glyph's move.
  EXPECT_EQ(downCaption.Left, upCaption.Left + 1);
}

TEST(ButtonLayout, ASpeedButtonWithoutGlyphCentresOrMarginsItsCaption) {
  TacSpeedButtonShape b;
  b.Size = {100, 30};
  b.Text = {40, 15};
  // Without a glyph the caption is centred: (100 - 40) / 2 = 30.
  EXPECT_EQ(SpeedButtonCaptionRect(b), (TRect{30, 7, 70, 22}));
  b.Margin = 3;
  const struct {
    TacGlyphSide side;
    TRect caption;
  } cases[] = {
      {TacGlyphSide::Left, {3, 7, 43, 22}}, {TacGlyphSide::Right, {57, 7, 97, 22}},
      {TacGlyphSide::Top, {30, 3, 70, 18}}, {TacGlyphSide::Bottom, {30, 12, 70, 27}},
  };
  for (const auto& c : cases) {
    b.Side = c.side;
    // A margin measures from the named side: 100 - 3 = 97 on the right and 30 - 3 = 27 at the
    // bottom.
    EXPECT_EQ(SpeedButtonCaptionRect(b), c.caption) << static_cast<int>(c.side);
  }
  // A strip 64 wide holding four images gives each image a width of 16.
  EXPECT_EQ(GlyphStripImageWidth(64, 4), 16);
}

}  // namespace
