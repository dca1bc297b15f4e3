// The skinning library's small shared routines on rectangles, points and integers. Painters call
// them per element and per row, so they are plain value computations.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "base/pixelview.h"

std::int32_t ClampedRectWidth(const TRect& r, bool checkNegative);
std::int32_t ClampedRectHeight(const TRect& r, bool checkNegative);
// New zeroed 32-bit bitmaps of a rectangle's or a point's size (see NewBitmap32).
TPixelBuffer NewBitmap32ForRect(const TRect& r);
TPixelBuffer NewBitmap32OfSize(const TPoint& size);
// Size first: callers pass 0, 0 for left and top to get a rectangle of a size at the origin.
TRect MakeSizeRect(std::int32_t right, std::int32_t bottom, std::int32_t left, std::int32_t top);
TRect BitmapSizeRect(const TPixelView& bmp);
TRect PointSizeRect(const TPoint& p);
TPoint BitmapSize(const TPixelView& bmp);
TPoint RectSize(const TRect& r);
TPoint MakePoint(std::int32_t x, std::int32_t y);
TPoint MakePointXY(std::int32_t x, std::int32_t y);
// Moves all four sides by the same amount: a shift along the diagonal, not an inflation.
TRect AddToAllSides(const TRect& r, std::int32_t value);
TRect OffsetRectBy(const TRect& r, std::int32_t dx, std::int32_t dy);
// Not normalized: may come out empty or inverted.
TRect RectIntersection(const TRect& a, const TRect& b);
bool RectsOverlap(const TRect& parent, const TRect& r);
// Edges inclusive: Outer is widened by one pixel to the right and bottom.
bool IsRectInRect(const TRect& outer, const TRect& inner, bool both);

std::int32_t GreaterOf(std::int32_t a, std::int32_t b);
std::int32_t LesserOf(std::int32_t a, std::int32_t b);
// The lower bound is tested first, so it wins when the bounds are inverted.
std::int32_t ClampInt(std::int32_t value, std::int32_t min, std::int32_t max);
void SwapInts(std::int32_t& a, std::int32_t& b);
bool IsIndexInRange(std::int32_t index, std::int32_t count, std::int32_t low);
bool IsValueBetween(std::int32_t value, std::int32_t a, std::int32_t b, bool reversible);
std::int32_t ChooseInt(bool flag, std::int32_t ifTrue, std::int32_t ifFalse);
String ChooseString(bool flag, const String& ifTrue, const String& ifFalse);
