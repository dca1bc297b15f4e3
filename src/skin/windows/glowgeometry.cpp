// Glow window bounds.
#include "skin/windows/glowgeometry.h"

TRect GlowWindowBounds(const TRect& realRect, std::int32_t wl, std::int32_t wt, std::int32_t wr,
                       std::int32_t wb, std::int32_t margin) {
  // Example: realRect (100,100)-(300,200), all borders 10, margin 4 gives left 94, width
  // 200+20-8=212, so right 306.
  const std::int32_t left = realRect.Left + margin - wl;
  const std::int32_t top = realRect.Top + margin - wt;
  const std::int32_t width = realRect.Right - realRect.Left + wl + wr - 2 * margin;
  const std::int32_t height = realRect.Bottom - realRect.Top + wt + wb - 2 * margin;
  return {left, top, left + width, top + height};
}
