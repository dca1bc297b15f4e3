// Where a skinned check box or radio button puts its mark and its caption. Plain numbers, so
// the handler and the host tests share them.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"

// The mark of element size, vertically centred at the left edge, or at the right edge when the
// text stands left of it.
TRect CheckMarkRect(TPoint size, TPoint element, bool leftText);
// How wide the caption may be beside a mark checkWidth wide.
std::int32_t CheckTextMaxWidth(std::int32_t width, std::int32_t checkWidth);

struct TacCheckText {
  TRect Rect;
  std::uint32_t ExtraFlags = 0;  // DrawText flags the layout adds (right-to-left reading)
};
// The caption's rectangle for a text block of size text beside a mark checkWidth wide; its top
// never goes above the control's.
TacCheckText CheckTextLayout(TPoint size, std::int32_t checkWidth, TPoint text, bool leftText,
                             bool rtlReading, bool multiLine);
