// Whole-bitmap operations on 32-bit pixels: the per-pixel walker, grey conversion, channel copies
// and the making of a 32-bit image from a picture-and-mask strip.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "skin/graphics/colormath.h"
#include "base/pixelview.h"

// Calls proc for every pixel, row by row; with a key other than clNone, pixels equal to the key
// in pixel order are passed over.
void ApplyToPixels(const TPixelView& bmp, TPixelProc proc, std::int32_t parameter, TColor key);
void GrayscaleBitmap(const TPixelView& bmp);
// Key is a colour-order value compared whole (its top byte included) after the red/blue swap.
void GrayscaleBitmapExceptKey(const TPixelView& bmp, TColor key);
// Byte `channel` (0..3) of every pixel, over the area both bitmaps cover.
void CopyBitmapChannel(const TPixelView& dst, const TPixelView& src, int channel);
void CopyChannelWith8Bit(const TPixelView& bmp32, const TPlaneView& bmp8, int channel, bool to8Bit);
// The picture in the upper half of r and its mask in the lower half: a black mask pixel gives an
// opaque pixel, a white one a transparent pixel. Empty when r holds no pixel row pair.
TPixelBuffer BitmapFromColorAndMask(const TPixelView& strip, const TRect& r);
