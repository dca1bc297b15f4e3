// Anti-aliased drawing over 32-bit pixels: lines with exact area coverage, the smooth rescale
// that keeps the alpha channel, and linear and four-corner gradient fills.
//
// Pixel (x, y) is the unit square centred on the point (x, y). A fill covers the pixels whose
// centre lies inside its rectangle (left and top edges inclusive) and inside Clip; colours are
// interpolated per channel, alpha included, at pixel centres. Everything is composited
// straight-alpha "over". Colours are TColor values whose top byte is the alpha.
#pragma once

#include <array>
#include <cstdint>

#include "base/graphtypes.h"
#include "base/pixelview.h"

// A line of the given width from (x1, y1) to (x2, y2), flat-ended, in Color made opaque.
void DrawSmoothLine(const TPixelView& bmp, TColor color, float x1, float y1, float x2, float y2,
                    float width);

// The source rectangle of Src drawn scaled onto the whole of Dst: alpha mapped into 127..254,
// a bilinear draw on premultiplied pixels (neighbours held inside the source rectangle), then
// colour and alpha mapped back. Dst is left alone when nothing can be drawn.
void StretchBitmapSmooth(const TPixelView& dst, const TPixelView& src, std::int32_t srcX,
                         std::int32_t srcY, std::int32_t srcW, std::int32_t srcH);

// The rectangle (x, y, w, h) filled from color1 at its left (top) edge to color2 at its right
// (bottom) edge, the gradient repeating past them.
void FillLinearGradientH(const TPixelView& bmp, const TRect& clip, TColor color1, TColor color2,
                         float x, float y, float w, float h);
void FillLinearGradientV(const TPixelView& bmp, const TRect& clip, TColor color1, TColor color2,
                         float x, float y, float w, float h);
// Inside the quadrilateral of the four corners: the colours of the triangles between its centre
// and each side, interpolated from the centre colour and the two corner colours.
void FillPathGradient(const TPixelView& bmp, const TRect& clip, const std::array<TPoint, 4>& corners,
                      const std::array<TColor, 4>& cornerColors, float x, float y, float w, float h,
                      TColor centerColor);

// Straight-alpha "over" of one pixel (0xAARRGGBB) whose alpha is scaled by coverage/255.
void CompositePixelOver(std::uint32_t& dst, std::uint32_t src, std::uint32_t coverage);
