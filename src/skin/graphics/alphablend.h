// Combining a 32-bit source into a 32-bit destination pixel by pixel: by the source's alpha, by a
// constant weight, through a mask, skipping a key colour, or over the parent's background.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/pixelview.h"

// The parent background behind a destination: destination pixel (x, y) lies over pixel
// (X + x, Y + y) of Bmp; Ready tells whether Bmp holds a valid background.
struct TCacheView {
  TPixelView Bmp;
  std::int32_t X = -99;
  std::int32_t Y = -99;
  TColor FillColor = clFuchsia;
  TRect FillRect;
  bool Ready = false;
};

// No parent background.
inline const TCacheView EmptyCacheView{};
TCacheView CacheViewFor(const TPixelView& bmp, std::int32_t x, std::int32_t y);

// blend(d, s, w) = ((s - d) * w + d * 256) >> 8: white at weight 255 over black gives 254.
constexpr std::uint32_t BlendByte(std::uint32_t d, std::uint32_t s, std::uint32_t w) {
  return (d * (256 - w) + s * w) >> 8;
}

// The overlap routines take exclusive rectangles and draw the area both cover in both bitmaps.
void BlendBitmapByAlpha(TRect dstRect, TRect srcRect, const TPixelView& dst,
                        const TPixelView& src, const TCacheView& cacheInfo, bool useCache,
                        TColor tintColor, std::int32_t transparency, bool reflection);
void BlendBitmapByAlphaSimple(TRect dstRect, TRect srcRect, const TPixelView& dst,
                              const TPixelView& src, const TCacheView& cacheInfo, bool useCache);
// maskRect is the skin image element's rectangle: the mask is the lower half of it in src.
void CopyRectThroughMask(TRect dstRect, TRect srcRect, const TPixelView& dst,
                         const TPixelView& src, const TCacheView& cacheInfo, bool useCache,
                         const TRect& maskRect);

// The point routines take a source rectangle whose Right and Bottom become inclusive once clamped
// to the source: the size rectangle covers the whole source, a smaller one a row and column more.
void BlendBitmapRect(const TPixelView& dst, const TPixelView& src, std::uint8_t transparency,
                     TRect srcRect, TPoint dstPoint);
void BlendBitmapRectByAlpha(const TPixelView& dst, const TPixelView& src, TRect srcRect,
                            TPoint dstPoint);
void BlendBitmapRectKeyed(const TPixelView& dst, std::int32_t x, std::int32_t y,
                          const TPixelView& src, TRect srcRect, std::uint8_t blend,
                          std::uint32_t key);
void CopyOpaqueSkipKey(const TPixelView& dst, const TPixelView& src, std::int32_t x,
                       std::int32_t y, TColor key);
void CopyRectSkipKey(const TPixelView& dst, const TPixelView& src, std::int32_t x,
                     std::int32_t y, TRect srcRect, TColor key);
void CopyRectSkipKeyOverCache(const TPixelView& dst, const TPixelView& src, std::int32_t x,
                              std::int32_t y, TRect srcRect, std::uint32_t key,
                              const TCacheView& cacheInfo, bool useCache);

void BlendBitmapWithColor(const TPixelView& bmp, std::uint8_t weight, TColor color);
// Over the area both cover: a white mask keeps the pixel, a black one gives the colour.
void BlendColorThroughMask(const TPixelView& dst, const TPixelView& mask, TColor color);
// Over the area all given bitmaps cover; weight 256 gives a, 0 gives b; a mask's bytes replace
// the weight.
void CrossFadeBitmaps(const TPixelView& dst, const TPixelView& a, const TPixelView& b,
                      const TPixelView* mask, std::uint16_t weight);
