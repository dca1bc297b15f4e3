// Where a skinned combo box has its drop-down button and its text, in window coordinates.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"

struct TacComboBoxGeometry {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::uint32_t Style = 0;     // the window's style; its low two bits are the combo kind
  bool LeftScrollBar = false;  // WS_EX_LEFTSCROLLBAR: the button goes to the left
  bool DialogMode = false;     // a handler of the automatic dialog skinning
  std::int32_t ScrollSize = 0; // the skin's scroll-bar size, at least the system's
  std::int32_t Margin = 0;     // the skin's ComboBoxMargin
};

constexpr std::uint32_t ComboKindMask = 3;
constexpr std::uint32_t ComboSimple = 1;
constexpr std::uint32_t ComboDropDown = 2;
constexpr std::uint32_t ComboDropDownList = 3;

TRect ComboButtonRect(const TacComboBoxGeometry& combo);
// The button of a combo control whose list is a list-box child: the system's bar width (0 when
// it shows no button) and a margin of 2.
TRect ChildListComboButtonRect(std::int32_t width, std::int32_t height, std::int32_t systemScrollSize,
                               bool showButton, bool leftScrollBar);
// The text lies between the button and the frame, 3 pixels in from it.
TRect ComboTextRect(const TacComboBoxGeometry& combo, const TRect& button);
