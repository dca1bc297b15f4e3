// Plain copies and nearest-neighbour stretches of 32-bit pixels: what the skin painters would
// ask of BitBlt and StretchBlt (SRCCOPY, COLORONCOLOR), done directly on pixel views.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "skin/graphics/pixelview.h"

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
