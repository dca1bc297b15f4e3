// A skin section's state painted over what a 32-bit bitmap already holds: its background of
// colour, gradient and texture mixed in by the state's transparency, then its border element
// with the earlier content as the background of its transparent pixels.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "skin/engine/skindata.h"
#include "base/pixelview.h"

// Nothing when R is empty or not inside Bmp, without a skin, or for an invalid section.
void PaintSectionState(std::int32_t skinIndex, std::int32_t state, const TRect& r,
                       const TPixelView& bmp, TacSkinContent* skin);
// Color other than clFuchsia paints a flat opaque rectangle in place of the skin's fill.
void PaintSectionBackground(std::int32_t skinIndex, std::int32_t state, const TRect& r,
                            const TPixelView& bmp, TacSkinContent* skin, TColor color);
