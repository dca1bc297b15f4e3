// Where the parts of a skinned push button or speed button lie: the state drawn from the
// section, the caption, the glyph or image, the focus rectangle and a split button's arrow
// zone. Plain numbers in, plain numbers out, so the window-bound handlers and the host tests
// share them. A "shift" moves pressed content one pixel right and down.
#pragma once

#include <array>
#include <cstdint>

#include "base/graphtypes.h"

// Where a glyph stands beside the caption, in the order of the class library's layouts.
enum class TacGlyphSide : std::int32_t { Left, Right, Top, Bottom };
// Where a push button's image stands, in the order of its image alignments.
enum class TacImageSide : std::int32_t { Left, Right, Top, Bottom, Center };

// Logical button states: normal, hot, pressed, default.
constexpr std::int32_t ButtonStatePressed = 2;
constexpr std::int32_t ButtonStateDefault = 3;

// The state index drawn from a section with sectionStates states: the default state falls back
// to hot when the section has no picture of its own for it, and any state to the last one.
std::int32_t ButtonDrawnState(std::int32_t logicalState, std::int32_t sectionStates);

// The caption of a plain push button of size, centred, one pixel wider on the left and two on
// the right (the text is drawn centred in it).
TRect ButtonCaptionRect(TPoint size, TPoint text, bool shift);
// How wide the caption may wrap: nothing for an empty caption, else the room beside the glyph.
std::int32_t ButtonMaxCaptionWidth(bool emptyCaption, std::int32_t width,
                                   std::int32_t glyphWidth);
// The dotted focus frame around a caption, kept 3 pixels inside the top and bottom edges.
TRect ButtonFocusRect(const TRect& caption, std::int32_t height);

// A split button: the arrow zone at the right end and the caption moved left of it.
constexpr std::int32_t SplitArrowHalfWidth = 8;
TRect SplitButtonArrowRect(TPoint size);
TRect SplitButtonCaptionRect(TPoint size, TPoint text, bool shift);

// A bit button's glyph (Gw x Gh) beside its text block, Spacing apart when both show.
TRect BitButtonGlyphRect(TPoint size, TPoint glyph, TPoint text, std::int32_t spacing,
                         bool emptyCaption, TacGlyphSide side, bool shift);
std::int32_t BitButtonMaxCaptionWidth(bool emptyCaption, std::int32_t width,
                                      std::int32_t margin, TPoint glyph, std::int32_t spacing,
                                      TacGlyphSide side);
// A button window that only reports a bitmap: the glyph just left of the caption.
TRect BareButtonGlyphRect(const TRect& caption, TPoint glyph, std::int32_t height, bool down);

// A push button with an image of its image list.
struct TacImageButton {
  TPoint Size;
  TPoint Text;
  bool HasImage = false;
  TPoint Image;
  TacImageSide Side = TacImageSide::Left;
  TRect Margins;  // Left, Top, Right, Bottom
  bool Shift = false;
};
TRect ImageButtonCaptionRect(const TacImageButton& b);
// Empty without an image.
TRect ImageButtonGlyphRect(const TacImageButton& b);
// The image shown: the button's own state picks among normal, hot, pressed, selected (focused)
// and disabled indexes (in that order); one out of 0..count-1 shows the normal one.
std::int32_t ImageButtonImageIndex(const std::array<std::int32_t, 5>& indexes,
                                   std::int32_t count, bool disabled, std::int32_t state,
                                   bool focused);

// A speed button: glyph and caption by Layout, Margin (-1 centres) and Spacing.
struct TacSpeedButtonShape {
  TPoint Size;
  TPoint Glyph;  // 0 x 0 without a glyph
  TPoint Text;  // 0 x 0 without a caption
  std::int32_t Margin = -1;
  std::int32_t Spacing = 4;
  TacGlyphSide Side = TacGlyphSide::Left;
  bool Shift = false;
};
TRect SpeedButtonGlyphRect(const TacSpeedButtonShape& b);
TRect SpeedButtonCaptionRect(const TacSpeedButtonShape& b);
// The width of one image of a glyph strip.
std::int32_t GlyphStripImageWidth(std::int32_t stripWidth, std::int32_t numGlyphs);
