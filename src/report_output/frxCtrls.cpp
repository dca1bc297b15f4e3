// Colour mixing, drop-down height and scroll positions of the flat controls.
#include "report_output/frxCtrls.h"

#include <algorithm>

#include "base/colors.h"

std::uint16_t MinWord(std::uint16_t a, std::uint16_t b) { return a < b ? a : b; }

TColor MixColors(TColor c1, TColor c2, int weight) {
  c1 = ColorToRGB(c1);
  c2 = ColorToRGB(c2);
  // Weights below 100 are percentages and weights from 100 on are per mille. For example, weight
  // 30 gives d = 100, so c1 counts 30% and c2 counts 70%.
  const int d = weight < 100 ? 100 : 1000;
  TColor result = 0;
  // Shifts 0, 8 and 16 take the three 8-bit channels in turn, and the result's top byte stays 0.
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((c1 >> shift) & 0xFF);
    const int b = static_cast<int>((c2 >> shift) & 0xFF);
    // Adding d / 2 before the division rounds to the nearest value. For channels a = 200 and b =
    // 100 at weight 30, (100 * 70 + 200 * 30 + 50) / 100 = 130.
    const int mixed = (b * (d - weight) + a * weight + d / 2) / d;
    result |= static_cast<TColor>(mixed & 0xFF) << shift;
  }
  return result;
}

int DropDownHeight(int itemHeight, int dropDownCount, int itemCount) {
  // Both counts are narrowed to 16 bits before the smaller is taken. With item height 16,
  // drop-down count 8 and 3 items, the height is 16 * 3 + 2 = 50.
  if (dropDownCount > 0 && itemCount > 0)
    return itemHeight * MinWord(static_cast<std::uint16_t>(dropDownCount),
                                static_cast<std::uint16_t>(itemCount)) + 2;
  return itemHeight + 2;
}

// When Page exceeds Range, the upper bound is negative and max makes it 0. With Range 1000 and
// Page 300, a value of 900 becomes 700.
int TfrxScrollAxis::Clamp(int value) const { return std::max(0, std::min(value, Range - Page)); }

std::optional<int> TfrxScrollAxis::Target(TfrxScrollCode code, int trackPosition, int smallChange,
                                          int largeChange) const {
  switch (code) {
    case TfrxScrollCode::LineUp: return Position - smallChange;
    case TfrxScrollCode::LineDown: return Position + smallChange;
    case TfrxScrollCode::PageUp: return Position - largeChange;
    case TfrxScrollCode::PageDown: return Position + largeChange;
    case TfrxScrollCode::ThumbPosition:
    case TfrxScrollCode::ThumbTrack: return trackPosition;
    case TfrxScrollCode::Top: return 0;
    // Bottom asks for the full Range; SetHorzPosition and SetVertPosition clamp it down to Range -
    // Page.
    case TfrxScrollCode::Bottom: return Range;
    // EndScroll, and any code outside the enum, gives no target, so Scroll leaves the position and
    // the message result unchanged.
    case TfrxScrollCode::EndScroll: break;
  }
  return std::nullopt;
}
