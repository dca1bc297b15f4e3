// The arithmetic of the report engine's flat controls: colour mixing, the drop-down list's
// height and the scroll window's position rules. Portable; the controls themselves are in
// frxCtrls_win.h.
#pragma once

#include <cstdint>
#include <optional>

#include "base/graphtypes.h"

// The smaller of two values compared as unsigned 16-bit numbers.
std::uint16_t MinWord(std::uint16_t a, std::uint16_t b);

// A colour between c1 and c2: `weight` is c1's share in percent below 100 and in per mille from
// 100 on. System colours are resolved first.
TColor MixColors(TColor c1, TColor c2, int weight);

// The height of a drop-down list of `itemCount` items of `itemHeight`, showing at most
// `dropDownCount` of them; one item's height when there is nothing to show.
int DropDownHeight(int itemHeight, int dropDownCount, int itemCount);

// What a scroll bar's notification asks for, numbered as the system numbers them.
enum class TfrxScrollCode {
  LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4, ThumbTrack = 5,
  Top = 6, Bottom = 7, EndScroll = 8
};

// One axis of a scroll window: a range of content, a page of it on view and the position of the
// page's start.
struct TfrxScrollAxis {
  int Range = 0;
  int Page = 0;
  int Position = 0;

  // Kept within 0 .. Range - Page, and 0 when the page is larger than the range.
  int Clamp(int value) const;
  // The scroll bar's maximum: 0 while the whole range is on view.
  int ScrollBarMax() const { return Range < Page ? 0 : Range; }
  // The unclamped position a notification asks for; nothing for the end of a scroll.
  std::optional<int> Target(TfrxScrollCode code, int trackPosition, int smallChange,
                            int largeChange) const;
};
