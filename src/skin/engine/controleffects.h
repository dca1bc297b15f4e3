// The colour effects and finishing touches of a control's painted image: a colour passed through
// the control's tone, hue and saturation, the disabled look over the parent's background, and the
// transparent corners of a border filled from another picture.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "skin/engine/sectionpainters.h"
#include "skin/graphics/alphablend.h"

// Color (an RGB value) through the tone, hue and saturation of the look.
TColor ApplyControlColorEffects(TColor color, const TControlSkinLook& look);

// Kinds bit value 2 greys the image, 1 blends the parent's background in: its pixels under the
// image from a ready cache (the image at Offset of it), else FillColor, else fallbackColor.
void ApplyDisabledEffects(const TPixelView& bmp, std::int32_t kinds, const TCacheView& ci,
                          TPoint offset, TColor fallbackColor);

// The key-coloured holes of Dst inside R take Src's pixels from P. Index -1: every pixel of the
// area loses its alpha, and those that are then fuchsia take the source. Otherwise the element's
// picture decides which pixels are holes; Corner (13, 14, 16, 17: top-left, top-right,
// bottom-left, bottom-right) says which corner of the element is read. The area stays inside
// both bitmaps.
void CopyBitmapRectAlpha(const TPixelView& dst, const TPixelView& src, const TRect& r, TPoint p,
                         std::int32_t index, TacSkinContent* skin, std::int32_t corner);
