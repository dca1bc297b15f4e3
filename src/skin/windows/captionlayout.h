// Where a skinned form's caption parts lie in its window image and what a point over the window
// hits: the caption icon and the buttons laid out right to left, the box of the caption text, the
// hit codes of buttons, borders, caption, menu line and size grip, and the width of a custom
// caption icon. Plain functions of the frame inputs, so every rule is checked without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/graphtypes.h"
#include "skin/windows/framemetrics.h"

// The caption's layout. A collapsed system button keeps its left edge with no width; an
// invisible user button is not laid out (its record keeps its old rectangle).
struct TacCaptionLayout {
  std::int32_t Top0 = 0;          // the top of buttons aligned to the title's top
  std::int32_t HeaderHeight = 0;  // the rows down to the menu line
  std::int32_t VCenter = 0;       // the caption row's vertical centre
  std::int32_t RightEdge = 0;     // where the first button ends
  std::int32_t NextX = 0;         // the edge left of the last button placed
  TRect Icon;
  TRect Close, Max, Min, Help;
  TacTitleGlyph MaxGlyph = tgMax;
  TacTitleGlyph MinGlyph = tgMin;
  std::vector<std::optional<TRect>> User;
};

// previous: the system buttons' rectangles so far (a collapsed button keeps its left edge);
// userVisible: one flag per user title button; titleButtonsTop: the top of the buttons on an
// extended-border window.
TacCaptionLayout LayoutCaption(const TacFrameInputs& in, const TacCaptionLayout& previous,
                               const std::vector<bool>& userVisible, std::int32_t titleButtonsTop);

// A custom caption icon's width drawn in a header of headerHeight rows: the glyph scaled to the
// snapped icon size, or that size itself when the header leaves no rows to scale by.
std::int32_t CustomTitleGlyphWidth(std::int32_t glyphWidth, std::int32_t headerHeight,
                                   std::int32_t topMargin);

// What the caption text box needs beyond the frame inputs.
struct TacCaptionTextInputs {
  std::int32_t CacheWidth = 0;
  std::int32_t TitleBottom = 0;
  std::int32_t VCenter = 0;
  std::int32_t IconWidth = 0;  // 0 when no icon is shown
  bool HasCaptionSection = false;
  bool Centered = false;      // the caption is centred
  bool RightAligned = false;  // after the exchange for right-to-left forms
  std::int32_t TextHeight = 0;
  std::int32_t CaptionTextWidth = 0;  // 0 when the caption is not shown
  std::int32_t AddedTextWidth = 0;
  TRect Shadow;
};

// The box the caption text is drawn into, before the text is measured (step one) and after
// (vertically centred on VCenter, aligned).
TRect CaptionTextBox(const TacFrameInputs& in, const TacCaptionTextInputs& t);
TRect AlignCaptionText(TRect r, const TacCaptionTextInputs& t);

// One caption element as the hit test sees it, in the order they are tested: its rectangle, the
// code a hit answers (1 when it is disabled, so the test goes on), and its kind.
enum class TacHitKind : std::uint8_t { Button, Close, Spacer };
struct TacHitElement {
  TRect Rect;
  std::int32_t Code = 1;
  TacHitKind Kind = TacHitKind::Button;
};

struct TacHitInputs {
  TPoint P;  // window coordinates
  std::vector<TacHitElement> Elements;
  TSize FormSize;
  bool Sizeable = false;  // WS_THICKFRAME
  bool Maximized = false;
  bool HasBorderForm = false;
  std::int32_t BorderWidth = 0;       // WindowBorderWidth with the skin
  std::int32_t PlainWidthSkin = 0;    // PlainBorderWidth with the skin
  std::int32_t PlainWidthSystem = 0;  // PlainBorderWidth without it
  std::int32_t StdCaption = 0;
  std::int32_t CaptionPlain = 0;  // CaptionHeight without the skin
  std::int32_t MenuHeight = 0;
  std::int32_t MenuLines = 0;
  TRect IconRect;
  std::optional<TPoint> Grip;  // the grip's top-left when a grip can be hit there
  // Buttons on the menu line (a maximized MDI child's), tested in order.
  std::vector<TacHitElement> MenuLineButtons;
};

// The hit code of a point over the window (the system's HT values; 1000 + i a user title
// button, 2000 + i a title-bar item).
std::int32_t CaptionHitTest(const TacHitInputs& in);
