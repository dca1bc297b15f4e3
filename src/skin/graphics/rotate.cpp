// Quarter turns and the turned parallelogram.
#include "skin/graphics/rotate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Each source pixel is written once to its turned place. For 90 degrees (x, y) goes to (h - 1 - y,
// x), so with w = 3 and h = 2 the top-left pixel lands at (1, 0), the top-right corner of the 2 x
// 3 result.
TPixelBuffer RotateBitmapQuarterTurn(const TPixelView& bmp, std::uint16_t angle) {
  if (bmp.Empty()) return {};
  const std::int32_t w = bmp.Width, h = bmp.Height;
  bool sideways = angle == 90 || angle == 270;
  TPixelBuffer result = NewBitmap32(sideways ? h : w, sideways ? w : h);
  // An empty buffer from NewBitmap32 is returned as it is, with no pixels written.
  if (result.Empty()) return result;
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint32_t* row = bmp.Row(y);
    for (std::int32_t x = 0; x < w; ++x) {
      switch (angle) {
        case 90: result.Pixel(h - 1 - y, x) = row[x]; break;
        case 180: result.Pixel(w - 1 - x, h - 1 - y) = row[x]; break;
        case 270: result.Pixel(y, w - 1 - x) = row[x]; break;
        default: result.Pixel(x, y) = row[x]; break;
      }
    }
  }
  return result;
}

void DrawIntoParallelogram(const TPixelView& dst, const TPixelView& src,
                           const std::array<TPoint, 3>& points) {
  if (dst.Empty() || src.Empty()) return;
  // dst = P0 + u (P1 - P0) + v (P2 - P0), with (u, v) the source position over its size.
  const double ax = points[1].X - points[0].X, ay = points[1].Y - points[0].Y;
  const double bx = points[2].X - points[0].X, by = points[2].Y - points[0].Y;
  const double det = ax * by - ay * bx;
  // A zero determinant means the three points lie on one line, so nothing is drawn.
  if (det == 0) return;
  for (std::int32_t y = 0; y < dst.Height; ++y)
    for (std::int32_t x = 0; x < dst.Width; ++x) {
      // Each destination pixel centre is mapped back to (u, v) by Cramer's rule. With points (0,
      // 0), (10, 0), (0, 20) and pixel (4, 9), det = 200, u = 4.5 * 20 / 200 = 0.45 and v = 10 *
      // 9.5 / 200 = 0.475.
      const double px = x + 0.5 - points[0].X, py = y + 0.5 - points[0].Y;
      const double u = (px * by - py * bx) / det, v = (ax * py - ay * px) / det;
      // The half-open range keeps u * src.Width below src.Width, so the source index stays inside
      // the view.
      if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
      dst.Pixel(x, y) = src.Pixel(static_cast<std::int32_t>(u * src.Width),
                                  static_cast<std::int32_t>(v * src.Height));
    }
}

TSinCos DegreeSinCos(std::uint16_t degrees) {
  static const auto table = [] {
    std::array<TSinCos, 360> t{};
    for (int d = 0; d < 360; ++d) {
      double radians = d * std::numbers::pi / 180.0;
      t[static_cast<std::size_t>(d)] = {static_cast<float>(std::sin(radians)),
                                        static_cast<float>(std::cos(radians))};
    }
    return t;
  }();
  // Angles of 360 and above wrap, so 450 reads the entry for 90.
  return table[degrees % 360];
}

TPrlgram::TPrlgram(std::span<const TPoint> points) {
  // Points past the fourth are ignored; corners without a point stay at (0, 0).
  std::size_t n = std::min<std::size_t>(4, points.size());
  for (std::size_t i = 0; i < n; ++i) FPoints[i] = {double(points[i].X), double(points[i].Y)};
}

void TPrlgram::Rotate(std::uint16_t angle) {
  // The centre and each turned point pass through float, so repeated turns gather single-precision
  // rounding.
  const float mx = static_cast<float>((FPoints[0].X + FPoints[2].X) / 2);
  const float my = static_cast<float>((FPoints[0].Y + FPoints[2].Y) / 2);
  TSinCos sc = DegreeSinCos(angle);
  for (TPointD& p : FPoints) {
    double dx = p.X - mx, dy = p.Y - my;
    // With angle 90, sin = 1 and cos = 0, so an offset (1, 0) becomes (0, -1).
    float sx = static_cast<float>(dx * sc.Cos + dy * sc.Sin);
    float sy = static_cast<float>(-dx * sc.Sin + dy * sc.Cos);
    p = {double(mx + sx), double(my + sy)};
  }
}

TPoint TPrlgram::GetPoint(std::uint32_t index) const {
  if (index >= 4) return {};
  return {static_cast<std::int32_t>(std::nearbyint(FPoints[index].X)),
          static_cast<std::int32_t>(std::nearbyint(FPoints[index].Y))};
}
