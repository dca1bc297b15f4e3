// Layout rules of skinned tool bars: a native tool bar button's state, separator strip,
// content positions and two-line caption, and a class-library tool button's state, caption
// rectangle and the hot button the handler tracks. Plain numbers and text, so the
// window-bound handlers and the host tests share them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/graphtypes.h"
#include "base/ustring.h"

// A native button's drawn state (0 normal or disabled, 1 hot, 2 pressed) from its state byte,
// and the shift of its content (1 when pressed).
struct TacNativeButtonState {
  std::int32_t State = 0;
  std::int32_t Shift = 0;
};
TacNativeButtonState NativeToolButtonState(std::uint8_t tbState, bool cursorOnButton);

// The divider strip of a separator button w x h: 4 pixels wide about its middle.
TRect NativeSeparatorStrip(std::int32_t w, std::int32_t h);

// Where a native button's image, drop-down arrow and text go in a button w x h.
struct TacNativeButtonShape {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Shift = 0;
  bool HasText = false;
  bool WholeDropDown = false;
  bool HasArrow = false;  // the skin has a down-arrow element
  TPoint Arrow;  // its size
  TPoint Image;  // the image list's icon size, 0 x 0 without a list
};
struct TacNativeButtonContent {
  TPoint ImagePos;
  bool DrawArrow = false;
  TPoint ArrowPos;
  TRect Text;
};
TacNativeButtonContent NativeToolButtonContent(const TacNativeButtonShape& b);

// A caption split after the word at which the words before the next one grow wider than the
// button; with one or two words, or when the first word alone is too wide, Line1 stays empty
// and the caption is drawn whole on one line.
struct TacCaptionLines {
  String Line1;
  String Line2;
};
TacCaptionLines SplitToolButtonCaption(StringView text, std::int32_t width,
                                       const std::function<std::int32_t(StringView)>& measure);

// Class-library tool button styles, in their order.
enum class TacToolButtonStyle : std::int32_t {
  Button, Check, DropDown, Separator, Divider, TextButton
};
// The drop-down part's width of a button, from the system's scroll-bar width.
std::int32_t ToolButtonDropDownWidth(TacToolButtonStyle style, std::int32_t vscrollWidth);
// The drawn state: 0 for a plain button whose custom-draw state is empty or only disabled,
// 2 for a selected, checked, marked or indeterminate one, else 1.
std::int32_t ToolButtonDrawnState(bool marked, bool indeterminate, bool plainDrawState,
                                  bool selectedOrChecked);

// A class-library tool button's caption rectangle in a button contentWidth wide (the
// drop-down part left out) and height high.
struct TacToolButtonCaption {
  bool List = false;
  bool HasImages = false;  // the bar has an image list
  bool ButtonHasImage = false;  // and this button an image index
  TPoint ImageSize;
  std::int32_t ContentWidth = 0;
  std::int32_t Height = 0;
  TPoint Text;  // caption width, line height
  bool Shift = false;  // pressed, with content shifted on click
};
TRect ToolButtonCaptionRect(const TacToolButtonCaption& b);

// The button under a point: the first whose rectangle holds it, when it is a push, check or
// drop-down button; -1 otherwise.
struct TacToolButtonHit {
  TRect Rect;
  TacToolButtonStyle Style = TacToolButtonStyle::Button;
};
std::int32_t ToolButtonIndexAt(const std::vector<TacToolButtonHit>& buttons, TPoint p);

// One step of the handler's hot tracking as the mouse reaches button `index` (-1 none): the
// new hot index and the buttons to repaint (-1 none). A disabled button keeps the old one
// hot; a Down button is never repainted.
struct TacHotMove {
  std::int32_t Hot = -1;
  std::int32_t RepaintOld = -1;
  std::int32_t RepaintNew = -1;
};
TacHotMove ToolBarHotMove(std::int32_t hot, std::int32_t index,
                          const std::function<bool(std::int32_t)>& enabled,
                          const std::function<bool(std::int32_t)>& down);
