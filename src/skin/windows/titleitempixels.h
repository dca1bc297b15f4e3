// Pixel steps of the title bar's built-in menu-button look: the picture as stored (alpha kept
// inverted) made usable, and its corners copied without their key pixels.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/pixelview.h"

// Every pixel but the stored key (0x00FF00FF) gets alpha 255 - its stored byte and its colour
// premultiplied by that alpha.
void PremultiplyInvertedAlpha(const TPixelView& bmp);

// src's rectangle s (right and bottom inclusive, clipped to src) copied to dst from (x, y),
// leaving out the key colour 0xFF00FF and what falls outside dst.
void CopyRectSkipKey(const TPixelView& dst, const TPixelView& src, std::int32_t x, TRect s,
                     std::int32_t y);
