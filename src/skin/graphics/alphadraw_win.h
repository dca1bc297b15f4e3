// Drawing 32-bit bitmaps on canvases by their alpha channel, stretched, with an optional
// reflection; and tinting a bitmap through a soft-edged rounded rectangle.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

// Bmp stretched into R of the canvas, composited over what the canvas holds there by Bmp's alpha
// when it is 32-bit (colour and alpha stretched alike, so that edges keep their colour), drawn
// plainly otherwise. With Reflection, R's height div 2 rows below R are painted too: a fading
// mirror image for a picture drawn at its own size, the canvas's own pixels otherwise.
void DrawBitmapAlphaStretched(TCanvas& canvas, TBitmap& bmp, const TRect& r, bool reflection);

// Blends Color into R of Bmp through a rounded rectangle of corner size Radius whose outer
// EdgeWidth pixels fade out; Percent is how much of the bitmap stays in the middle (100 leaves it
// as it is, within one step of each colour byte).
void PaintSoftRoundRect(TBitmap& bmp, const TRect& r, std::int32_t percent, TColor color,
                        std::int32_t edgeWidth, std::int32_t radius);
