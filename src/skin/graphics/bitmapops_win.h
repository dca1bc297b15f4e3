// The class-library side of the skin drawing routines: bitmaps turned, resampled, blurred and
// drawn on device contexts, arrows turned by any angle, glyph strips of any pixel format, and
// bevel and dotted frames.
#pragma once

#include <cstdint>
#include <memory>

#include "base/graphtypes.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/win32.h"

// Bmp's size as a new 32-bit bitmap; no pixels copied.
std::unique_ptr<TBitmap> NewBitmap32Like(const TBitmap& bmp);

void StretchBitmapFiltered(TBitmap& src, TBitmap& dst, std::int32_t newWidth, std::int32_t newHeight,
                           Byte filter);
// Turned clockwise by 90, 180 or 270; nil unless Bmp is a 32-bit bitmap. With freeSource Bmp is
// freed, also when the result is nil.
std::unique_ptr<TBitmap> RotateBitmapQuarterTurn(std::unique_ptr<TBitmap>& bmp, std::uint16_t angle,
                                                 bool freeSource);
// Bmp drawn turned by angle degrees about center through a parallelogram blit; its corners land
// so that an angle of 0 shows it a quarter turn clockwise.
void RotateBitmapOntoDC(HDC dc, TBitmap& bmp, TPoint center, std::int32_t angle);
void BlurGrayMask(TBitmap& bmp, double radius);

// The smooth arrow, the whole bitmap then turned clockwise by angle about its middle.
void DrawSmoothArrow(TBitmap& bmp, TColor color, TColor fillColor, const TRect& r, Byte direction,
                     std::int32_t lineWidth, std::int32_t angle, std::int32_t size);
void DrawGlyphFromStrip(TBitmap& glyph, TBitmap& dst, const TRect& r, std::int32_t numGlyphs,
                        bool enabled, std::int32_t state, std::int32_t blend, Byte down,
                        bool reflected);

// Count nested one-pixel frames, top-left in one colour and bottom-right in another; R ends
// shrunk by Count on every side and Count at 0.
void DrawBevelFrames(HDC dc, TRect& r, TColor topLeftColor, TColor bottomRightColor,
                     std::int32_t& count);
// Alternating pixels on R's edges; clNone leaves its pixels out.
void DrawDottedFrame(TCanvas& canvas, const TRect& r, TColor oddColor, TColor evenColor);
