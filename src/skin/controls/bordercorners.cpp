// Key-colour corners of a border element replaced by the parent's background.
#include "skin/controls/bordercorners.h"

namespace {

constexpr std::uint32_t CornerKeyPixel = 0x00FF00FF;

// Returns false for an empty view, so callers need no separate emptiness test. The 64-bit
// coordinates let offsets added to 32-bit values be range-checked before any narrowing cast.
bool InsideView(const TPixelView& view, std::int64_t x, std::int64_t y) {
  return !view.Empty() && x >= 0 && y >= 0 && x < view.Width && y < view.Height;
}

// Walks one size.cx x size.cy corner, reading the element at from + (x, y) and writing the cache
// at to + (x, y). Places that fall outside either bitmap are skipped rather than clamped.
void PaintOneCorner(const TPixelView& cache, const TacBorderCornerSource& source,
                    const TPixelView& parent, TPoint parentOffset,
                    std::optional<std::uint32_t> fillPixel, TPoint from, TPoint to,
                    TSize size) {
  for (std::int32_t y = 0; y < size.cy; ++y) {
    for (std::int32_t x = 0; x < size.cx; ++x) {
      const std::int64_t sx = std::int64_t{from.X} + x, sy = std::int64_t{from.Y} + y;
      const std::int64_t cx = std::int64_t{to.X} + x, cy = std::int64_t{to.Y} + y;
      if (!InsideView(source.Element, sx, sy) || !InsideView(cache, cx, cy)) continue;
      const auto ex = static_cast<std::int32_t>(sx), ey = static_cast<std::int32_t>(sy);
      // Only the colour bytes are matched against the key, so the element pixel's alpha byte never
      // affects the test.
      if ((source.Element.Pixel(ex, ey) & 0x00FFFFFF) != CornerKeyPixel) continue;
      std::uint32_t& pixel = cache.Pixel(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy));
      // A parent bitmap takes precedence over fillPixel. When the parent exists but this place
      // lies outside it, the cache pixel is left as it is instead of falling back to fillPixel.
      if (!parent.Empty()) {
        const std::int64_t px = parentOffset.X + cx, py = parentOffset.Y + cy;
        if (!InsideView(parent, px, py)) continue;
        const std::uint32_t under =
            parent.Pixel(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
        pixel = (pixel & 0xFF000000u) | (under & 0x00FFFFFFu);
      } else if (fillPixel) {
        pixel = *fillPixel;
      }
    }
  }
}

}  // namespace

void PaintKeyedBorderCorners(const TPixelView& cache, TSize window,
                             const TacBorderCornerSource& source, const TPixelView& parent,
                             TPoint parentOffset, std::optional<std::uint32_t> fillPixel) {
  // With nothing to read or nothing to write, the four corner walks are skipped entirely.
  if (cache.Empty() || source.Element.Empty()) return;
  const TRect& f = source.Frame;
  const std::int32_t w = window.cx, h = window.cy;
  auto corner = [&](TPoint from, TPoint to, TSize size) {
    PaintOneCorner(cache, source, parent, parentOffset, fillPixel, from, to, size);
  };
  // The corners run top-left, bottom-left, bottom-right, top-right. For example, in a 100 x 30
  // window with WR = WB = 4, the bottom-right pass maps the frame's last 4 x 4 pixels onto cache
  // (96, 26) to (99, 29).
  corner({f.Left, f.Top}, {0, 0}, {source.WL, source.WT});
  corner({f.Left, f.Bottom - source.WB}, {0, h - source.WB}, {source.WL, source.WB});
  corner({f.Right - source.WR, f.Bottom - source.WB}, {w - source.WR, h - source.WB},
         {source.WR, source.WB});
  corner({f.Right - source.WR, f.Top}, {w - source.WR, 0}, {source.WR, source.WT});
}
