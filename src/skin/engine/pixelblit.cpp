// Plain copies and nearest-neighbour stretches of 32-bit pixels.
#include "skin/engine/pixelblit.h"

#include <algorithm>

namespace {

using i64 = std::int64_t;

bool Inside(const TPixelView& v, i64 x, i64 y) {
  return x >= 0 && y >= 0 && x < v.Width && y < v.Height;
}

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
  const i64 i0 = std::max<i64>(0, -i64{x}), i1 = std::min<i64>(dw, i64{dst.Width} - x);
  const i64 j0 = std::max<i64>(0, -i64{y}), j1 = std::min<i64>(dh, i64{dst.Height} - y);
  for (i64 j = j0; j < j1; ++j) {
    const i64 srow = sy + j * sh / dh;
    if (srow < 0 || srow >= src.Height) continue;
    const std::uint32_t* s = src.Row(static_cast<std::int32_t>(srow));
    std::uint32_t* d = dst.Row(static_cast<std::int32_t>(y + j));
    for (i64 i = i0; i < i1; ++i) {
      const i64 scol = sx + i * sw / dw;
      if (Inside(src, scol, srow)) d[x + i] = s[scol];
    }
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
