// The menu-button picture's pixel steps.
#include "skin/windows/titleitempixels.h"

#include <algorithm>

namespace {

// Matched against the whole pixel, alpha byte included.
constexpr std::uint32_t TitleStoredKey = 0x00FF00FF;
// Matched against the low 24 bits only, so a key pixel with any alpha is skipped.
constexpr std::uint32_t TitleKeyColor = 0xFF00FF;

}  // namespace

// Channels are scaled by a / 256. For example, a stored alpha byte of 0x40 gives a = 191, and a
// channel of 255 becomes 255 * 191 / 256 = 190.
void PremultiplyInvertedAlpha(const TPixelView& bmp) {
  if (bmp.Empty()) return;
  for (std::int32_t y = 0; y < bmp.Height; ++y) {
    std::uint32_t* row = bmp.Row(y);
    for (std::int32_t x = 0; x < bmp.Width; ++x) {
      const std::uint32_t p = row[x];
      if (p == TitleStoredKey) continue;
      const std::uint32_t a = 255 - (p >> 24);
      const auto channel = [&](int shift) { return ((p >> shift) & 0xFF) * a / 256 << shift; };
      row[x] = a << 24 | channel(16) | channel(8) | channel(0);
    }
  }
}

// Source bounds are clipped once up front. Destination bounds are checked per row and per pixel,
// so a negative x or y drops the part that falls off.
void CopyRectSkipKey(const TPixelView& dst, const TPixelView& src, std::int32_t x, TRect s,
                     std::int32_t y) {
  if (dst.Empty() || src.Empty()) return;
  s.Left = std::max(s.Left, 0);
  s.Top = std::max(s.Top, 0);
  s.Right = std::min(s.Right, src.Width - 1);
  s.Bottom = std::min(s.Bottom, src.Height - 1);
  for (std::int32_t sy = s.Top; sy <= s.Bottom; ++sy) {
    const std::int32_t dy = y + sy - s.Top;
    if (dy < 0 || dy >= dst.Height) continue;
    const std::uint32_t* from = src.Row(sy);
    std::uint32_t* to = dst.Row(dy);
    for (std::int32_t sx = s.Left; sx <= s.Right; ++sx) {
      const std::int32_t dx = x + sx - s.Left;
      if (dx < 0 || dx >= dst.Width || (from[sx] & 0xFFFFFF) == TitleKeyColor) continue;
      to[dx] = from[sx];
    }
  }
}
