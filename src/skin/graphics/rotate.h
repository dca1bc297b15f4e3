// Turning bitmaps: quarter turns of 32-bit pixels, and the parallelogram of a rectangle turned by
// whole degrees that the rotated blit draws into.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/graphtypes.h"
#include "base/pixelview.h"

// Bmp turned clockwise by 90, 180 or 270 degrees (any other angle copies it); empty for an
// empty view.
TPixelBuffer RotateBitmapQuarterTurn(const TPixelView& bmp, std::uint16_t angle);

// Src drawn into the parallelogram whose corners receive Src's top-left, top-right and
// bottom-left corners (points 0, 1 and 2), nearest pixel, as a parallelogram blit does.
void DrawIntoParallelogram(const TPixelView& dst, const TPixelView& src,
                           const std::array<TPoint, 3>& points);

// The single-precision sine and cosine of a whole number of degrees (0..359).
struct TSinCos {
  float Sin;
  float Cos;
};
TSinCos DegreeSinCos(std::uint16_t degrees);

// Four corners, in the order top-left, top-right, bottom-right, bottom-left.
class TPrlgram {
 public:
  explicit TPrlgram(std::span<const TPoint> points);
  // Turns the corners about the middle of the diagonal from corner 0 to corner 2.
  void Rotate(std::uint16_t angle);
  // Corner index rounded to the nearest integers (halves to even); (0, 0) past the fourth.
  TPoint GetPoint(std::uint32_t index) const;

 private:
  struct TPointD {
    double X = 0;
    double Y = 0;
  };
  std::array<TPointD, 4> FPoints{};
};
