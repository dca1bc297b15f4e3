// Painting a skin's image elements into 32-bit bitmaps: the nine-part painters that tile or
// stretch a state frame over any rectangle, the part copiers through an element's mask, the
// stretched parts, and the glyph painter that draws one frame unchanged at a point.
// The skin argument stands for the element's manager: nil paints nothing, and elements without
// a bitmap of their own lie in its master bitmap.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "skin/engine/skindata.h"
#include "skin/graphics/alphablend.h"

// The bitmap holding an element's pixels: its own, else the skin's master bitmap.
TPixelView ElementSource(const TsMaskData& mask, TacSkinContent& skin);
// The frame painted for a state: State limited to the last frame, never left of frame 0.
std::int32_t ElementFrame(const TsMaskData& mask, std::int32_t state);

void PaintBorderedMask(const TPixelView& bmp, const TRect& r, const TCacheView& ci,
                       const TsMaskData& mask, std::int32_t state, bool updateCorners,
                       TacSkinContent* skin);
void PaintBorderedMaskAlpha(const TPixelView& bmp, const TRect& r, const TCacheView& ci,
                            const TsMaskData& mask, std::int32_t state, TacSkinContent* skin);
void PaintElementBorders(const TPixelView& bmp, const TRect& r, const TCacheView& ci,
                         const TsMaskData& mask, std::int32_t state, const TRect& widths,
                         std::int32_t opacity, TacSkinContent* skin);

void PaintMaskPart(const TRect& dstRect, const TRect& srcRect, const TPixelView& dst,
                   const TCacheView& ci, const TsMaskData& mask, TacSkinContent* skin);
void CopyRectThroughGreyMask(const TRect& dstRect, const TRect& srcRect, const TPixelView& dst,
                             const TPixelView& src, const TCacheView& ci, const TsMaskData& mask);
void CopyRectThroughGreyMaskOpacity(const TRect& dstRect, const TRect& srcRect,
                                    const TPixelView& dst, const TPixelView& src,
                                    const TCacheView& ci, const TsMaskData& mask,
                                    std::int32_t opacity);

void StretchMaskPart(std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH,
                     std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH,
                     const TPixelView& dst, const TPixelView& src, std::int32_t maskOffset,
                     bool smooth);
void StretchMaskPartAlpha(std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
                          std::int32_t dstH, std::int32_t srcX, std::int32_t srcY,
                          std::int32_t srcW, std::int32_t srcH, const TPixelView& dst,
                          const TPixelView& src, std::int32_t maskOffset, bool smooth);
void StretchMaskPartOpacity(std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
                            std::int32_t dstH, std::int32_t srcX, std::int32_t srcY,
                            std::int32_t srcW, std::int32_t srcH, const TPixelView& dst,
                            const TPixelView& src, std::int32_t maskOffset,
                            std::int32_t opacity, bool smooth);

// Mode 1 is the normal look; any other mode (an inactive window's title buttons) a faded one.
void PaintMaskGlyph(const TPixelView& bmp, TPoint p, std::int32_t state, std::int32_t mode,
                    const TsMaskData& mask, const TCacheView& ci, TacSkinContent* skin);
// The frame's copy step: the area both rectangles offer, cut to both bitmaps.
void PaintMaskedGlyphFrame(const TRect& dstRect, const TRect& srcRect, const TPixelView& dst,
                           const TPixelView& src, std::int32_t mode, const TsMaskData& mask);
