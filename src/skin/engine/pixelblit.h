// Plain copies and nearest-neighbour stretches of 32-bit pixels: what the skin painters would
// ask of BitBlt and StretchBlt (SRCCOPY, COLORONCOLOR), done directly on pixel views.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/graphtypes.h"
#include "base/pixelview.h"

// Dst (x, y, w, h) takes Src from (sx, sy); only pixels inside both bitmaps are touched.
void CopyPixels(const TPixelView& dst, std::int32_t x, std::int32_t y, std::int32_t w,
                std::int32_t h, const TPixelView& src, std::int32_t sx, std::int32_t sy);
// Destination column i of a stretch from sw to dw columns takes source column i * sw / dw
// (rows alike). Pixels outside either bitmap are skipped.
void StretchPixels(const TPixelView& dst, std::int32_t x, std::int32_t y, std::int32_t dw,
                   std::int32_t dh, const TPixelView& src, std::int32_t sx, std::int32_t sy,
                   std::int32_t sw, std::int32_t sh);

// Two rectangles copied into each other at the size both offer: their smaller width and height,
// moved right and down while either starts at a negative edge, then cut to both bitmaps.
struct TPixelPair {
  std::int32_t DstX, DstY, SrcX, SrcY, Cols, Rows;
};
bool ClipPixelPair(const TRect& dstRect, const TRect& srcRect, const TPixelView& dst,
                   const TPixelView& src, TPixelPair& pair);

// Tiles of tw x th from D's top-left corner, the last column and row cut at D's edges:
// Piece(x, y, w, h) for each one that starts before limitRight and limitBottom (the bitmap's
// size). Tiles wholly left of or above the bitmap are skipped without a walk.
template <typename F>
void ForEachTile(const TRect& d, std::int32_t tw, std::int32_t th, std::int32_t limitRight,
                 std::int32_t limitBottom, F&& piece) {
  using i64 = std::int64_t;
  if (tw <= 0 || th <= 0 || d.Right <= d.Left || d.Bottom <= d.Top) return;
  const i64 right = std::min<i64>(d.Right, limitRight), bottom = std::min<i64>(d.Bottom, limitBottom);
  const i64 x0 = d.Left < 0 ? d.Left + i64{tw} * ((-i64{d.Left}) / tw) : d.Left;
  const i64 y0 = d.Top < 0 ? d.Top + i64{th} * ((-i64{d.Top}) / th) : d.Top;
  for (i64 y = y0; y < bottom; y += th)
    for (i64 x = x0; x < right; x += tw)
      piece(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
            static_cast<std::int32_t>(std::min<i64>(tw, i64{d.Right} - x)),
            static_cast<std::int32_t>(std::min<i64>(th, i64{d.Bottom} - y)));
}
