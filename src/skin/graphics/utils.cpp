// Rectangle, point and integer routines of the skinning library.
#include "skin/graphics/utils.h"

#include <algorithm>
#include <utility>

// With checkNegative false an inverted rectangle gives a negative width: Left 10, Right 4 gives
// -6, or 0 when clamped.
std::int32_t ClampedRectWidth(const TRect& r, bool checkNegative) {
  std::int32_t w = r.Right - r.Left;
  return checkNegative && w < 0 ? 0 : w;
}

std::int32_t ClampedRectHeight(const TRect& r, bool checkNegative) {
  std::int32_t h = r.Bottom - r.Top;
  return checkNegative && h < 0 ? 0 : h;
}

TPixelBuffer NewBitmap32ForRect(const TRect& r) {
  // Clamping turns an inverted rectangle into a 0-wide or 0-high bitmap rather than a negative
  // size.
  return NewBitmap32(ClampedRectWidth(r, true), ClampedRectHeight(r, true));
}

// The point's coordinates are used unclamped.
TPixelBuffer NewBitmap32OfSize(const TPoint& size) { return NewBitmap32(size.X, size.Y); }

TRect MakeSizeRect(std::int32_t right, std::int32_t bottom, std::int32_t left, std::int32_t top) {
  return {left, top, right, bottom};
}

TRect BitmapSizeRect(const TPixelView& bmp) { return {0, 0, bmp.Width, bmp.Height}; }
TRect PointSizeRect(const TPoint& p) { return {0, 0, p.X, p.Y}; }
TPoint BitmapSize(const TPixelView& bmp) { return {bmp.Width, bmp.Height}; }

TPoint RectSize(const TRect& r) {
  return {ClampedRectWidth(r, true), ClampedRectHeight(r, true)};
}

TPoint MakePoint(std::int32_t x, std::int32_t y) { return {x, y}; }
TPoint MakePointXY(std::int32_t x, std::int32_t y) { return {x, y}; }

TRect AddToAllSides(const TRect& r, std::int32_t value) {
  // {0, 0, 10, 10} with value 2 gives {2, 2, 12, 12}, still 10x10.
  return {r.Left + value, r.Top + value, r.Right + value, r.Bottom + value};
}

TRect OffsetRectBy(const TRect& r, std::int32_t dx, std::int32_t dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

TRect RectIntersection(const TRect& a, const TRect& b) {
  // Disjoint {0, 0, 5, 5} and {10, 10, 20, 20} give {10, 10, 5, 5}, an inverted rectangle callers
  // must test themselves.
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

bool RectsOverlap(const TRect& parent, const TRect& r) {
  // An empty r never overlaps; the parent's emptiness is not tested.
  bool empty = r.Right <= r.Left || r.Bottom <= r.Top;
  // Edges that only touch do not count: r.Right equal to parent.Left gives false.
  return !(r.Bottom <= parent.Top || r.Right <= parent.Left || r.Left >= parent.Right ||
           r.Top >= parent.Bottom || empty);
}

bool IsRectInRect(const TRect& outer, const TRect& inner, bool both) {
  auto inside = [&](std::int32_t x, std::int32_t y) {
    return x >= outer.Left && x <= outer.Right && y >= outer.Top && y <= outer.Bottom;
  };
  bool topLeft = inside(inner.Left, inner.Top);
  bool bottomRight = inside(inner.Right, inner.Bottom);
  // Only two corners are tested, so with both false an inner rectangle that crosses outer with
  // neither corner inside still gives false.
  return both ? topLeft && bottomRight : topLeft || bottomRight;
}

std::int32_t GreaterOf(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
std::int32_t LesserOf(std::int32_t a, std::int32_t b) { return a < b ? a : b; }

// With min 10 and max 5, value 7 is below min and gives 10.
std::int32_t ClampInt(std::int32_t value, std::int32_t min, std::int32_t max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

void SwapInts(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }

bool IsIndexInRange(std::int32_t index, std::int32_t count, std::int32_t low) {
  // count is an exclusive upper bound and low an inclusive lower one.
  return low <= index && index < count;
}

bool IsValueBetween(std::int32_t value, std::int32_t a, std::int32_t b, bool reversible) {
  // With reversible set and b at most a, the bounds swap roles: value 5 lies between a 8 and b 2
  // only when reversible.
  if (reversible && b <= a) return b <= value && value <= a;
  return a <= value && value <= b;
}

std::int32_t ChooseInt(bool flag, std::int32_t ifTrue, std::int32_t ifFalse) {
  return flag ? ifTrue : ifFalse;
}

String ChooseString(bool flag, const String& ifTrue, const String& ifFalse) {
  // Both strings are built by the caller before the choice, unlike a conditional written at the
  // call site.
  return flag ? ifTrue : ifFalse;
}
