// Plain copies and nearest-neighbour stretches of 32-bit pixels.
#include "skin/engine/pixelblit.h"

#include <algorithm>
#include <vector>

namespace {

using i64 = std::int64_t;

}  // namespace

void CopyPixels(const TPixelView& dst, std::int32_t x, std::int32_t y, std::int32_t w,
                std::int32_t h, const TPixelView& src, std::int32_t sx, std::int32_t sy) {
  if (dst.Empty() || src.Empty() || w <= 0 || h <= 0) return;
  TPixelPair p;
  if (!ClipPixelPair(TRect{x, y, x + w, y + h}, TRect{sx, sy, sx + w, sy + h}, dst, src, p)) return;
  for (std::int32_t i = 0; i < p.Rows; ++i)
    std::copy_n(src.Row(p.SrcY + i) + p.SrcX, p.Cols, dst.Row(p.DstY + i) + p.DstX);
}

void StretchPixels(const TPixelView& dst, std::int32_t x, std::int32_t y, std::int32_t dw,
                   std::int32_t dh, const TPixelView& src, std::int32_t sx, std::int32_t sy,
                   std::int32_t sw, std::int32_t sh) {
  if (dst.Empty() || src.Empty() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // Source indices only grow with the destination's, so the columns (and rows) that read inside
  // the source form one run; the clip keeps the run inside the destination as well.
  const auto firstReading = [](i64 s0, i64 span, i64 count) {
    return s0 >= 0 ? 0 : std::min(count, (-s0 * count + span - 1) / span);
  };
  const auto endReading = [](i64 s0, i64 size, i64 span, i64 count) {
    return s0 >= size ? 0 : std::min(count, ((size - s0) * count + span - 1) / span);
  };
  const i64 i0 = std::max({i64{0}, -i64{x}, firstReading(sx, sw, dw)});
  const i64 i1 = std::min({i64{dw}, i64{dst.Width} - x, endReading(sx, src.Width, sw, dw)});
  const i64 j0 = std::max({i64{0}, -i64{y}, firstReading(sy, sh, dh)});
  const i64 j1 = std::min({i64{dh}, i64{dst.Height} - y, endReading(sy, src.Height, sh, dh)});
  if (i0 >= i1 || j0 >= j1) return;
  std::vector<std::int32_t> columns(static_cast<std::size_t>(i1 - i0));
  for (i64 i = i0; i < i1; ++i) columns[i - i0] = static_cast<std::int32_t>(sx + i * sw / dw);
  const std::size_t cols = columns.size();
  i64 lastRow = -1;
  std::uint32_t* lastOut = nullptr;
  for (i64 j = j0; j < j1; ++j) {
    const i64 srow = sy + j * sh / dh;
    std::uint32_t* out = dst.Row(static_cast<std::int32_t>(y + j)) + x + i0;
    // A row enlarged into several repeats the one already stretched.
    if (srow == lastRow) {
      std::copy_n(lastOut, cols, out);
    } else {
      const std::uint32_t* s = src.Row(static_cast<std::int32_t>(srow));
      for (std::size_t k = 0; k < cols; ++k) out[k] = s[columns[k]];
    }
    lastRow = srow;
    lastOut = out;
  }
}

bool ClipPixelPair(const TRect& dstRect, const TRect& srcRect, const TPixelView& dst,
                   const TPixelView& src, TPixelPair& pair) {
  if (dst.Empty() || src.Empty()) return false;
  i64 dx = dstRect.Left, dy = dstRect.Top, sx = srcRect.Left, sy = srcRect.Top;
  i64 cols = std::min<i64>(i64{dstRect.Right} - dstRect.Left, i64{srcRect.Right} - srcRect.Left);
  i64 rows = std::min<i64>(i64{dstRect.Bottom} - dstRect.Top, i64{srcRect.Bottom} - srcRect.Top);
  const i64 shiftX = std::max<i64>(0, -std::min(dx, sx));
  const i64 shiftY = std::max<i64>(0, -std::min(dy, sy));
  dx += shiftX, sx += shiftX, cols -= shiftX;
  dy += shiftY, sy += shiftY, rows -= shiftY;
  cols = std::min({cols, i64{dst.Width} - dx, i64{src.Width} - sx});
  rows = std::min({rows, i64{dst.Height} - dy, i64{src.Height} - sy});
  if (cols <= 0 || rows <= 0) return false;
  pair = {static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy),
          static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy),
          static_cast<std::int32_t>(cols), static_cast<std::int32_t>(rows)};
  return true;
}
