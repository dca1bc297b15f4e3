// The layout rules of skinned check boxes and radio buttons.
#include "skin/controls/checklayout.h"

#include <algorithm>

namespace {

constexpr std::uint32_t CheckDtRight = 0x2;
constexpr std::uint32_t CheckDtRtlReading = 0x20000;

}  // namespace

// For a 100 by 20 control and a 13 by 13 element, the top is 3 (7 / 2 rounds down) and the left is
// 0, or 87 with left text.
TRect CheckMarkRect(TPoint size, TPoint element, bool leftText) {
  const std::int32_t top = (size.Y - element.Y) / 2;
  const std::int32_t left = leftText ? size.X - element.X : 0;
  return Bounds(left, top, element.X, element.Y);
}

// Leaves a 2 pixel gap. The result goes negative when the mark is wider than the control.
std::int32_t CheckTextMaxWidth(std::int32_t width, std::int32_t checkWidth) {
  return width - checkWidth - 2;
}

TacCheckText CheckTextLayout(TPoint size, std::int32_t checkWidth, TPoint text, bool leftText,
                             bool rtlReading, bool multiLine) {
  TacCheckText out;
  // A caption taller than the control is clamped to top 0 and bottom size.Y.
  const std::int32_t y = std::max((size.Y - text.Y) / 2, 0);
  TRect& r = out.Rect;
  r.Top = y;
  r.Bottom = size.Y - y;
  if (!leftText) {
    // This reduces to checkWidth + 4, so a 13 pixel mark puts the caption at x 17. The rectangle
    // is then raised 1 pixel, and moved 1 pixel left for multi-line text.
    r.Left = size.X - CheckTextMaxWidth(size.X, checkWidth) + 2;
    r.Right = r.Left + text.X;
    const std::int32_t dx = multiLine ? -1 : 0;
    r = {r.Left + dx, r.Top - 1, r.Right + dx, r.Bottom - 1};
  } else if (rtlReading) {
    // Right-to-left text left of the mark ends 6 pixels before it. It is right-aligned only when
    // it is a single line.
    r.Right = size.X - checkWidth - 6;
    r.Left = r.Right - text.X;
    out.ExtraFlags = CheckDtRtlReading | (multiLine ? 0 : CheckDtRight);
  } else {
    r.Left = 2;
    r.Right = text.X + 2;
  }
  return out;
}
