// The rasteriser's lines, rescale and gradient fills.
#include "skin/graphics/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "skin/graphics/pixelops.h"

namespace {

// A 2D point or direction in pixel coordinates, where integer coordinates are pixel centres.
struct TVec {
  double X;
  double Y;
};

double Dot(TVec a, TVec b) { return a.X * b.X + a.Y * b.Y; }

// The part of a convex polygon where dot(p, n) <= limit.
std::vector<TVec> ClipHalfPlane(const std::vector<TVec>& poly, TVec n, double limit) {
  std::vector<TVec> out;
  // An empty polygon stays empty, so a pixel clipped away by an earlier half-plane gets area 0.
  if (poly.empty()) return out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    TVec a = poly[i], b = poly[(i + 1) % poly.size()];
    double da = Dot(a, n) - limit, db = Dot(b, n) - limit;
    // Vertices inside or on the boundary are kept.
    if (da <= 0) out.push_back(a);
    // Only a strict crossing adds the intersection point, with t between 0 and 1 along a to b.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
      double t = da / (da - db);
      out.push_back({a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t});
    }
  }
  return out;
}

double PolygonArea(const std::vector<TVec>& poly) {
  double twice = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    TVec a = poly[i], b = poly[(i + 1) % poly.size()];
    twice += a.X * b.Y - b.X * a.Y;
  }
  // Shoelace formula. The absolute value makes the winding direction irrelevant, and fewer than
  // three vertices give 0.
  return std::fabs(twice) / 2;
}

Byte Channel(std::uint32_t pixel, int shift) { return static_cast<Byte>(pixel >> shift); }

// A colour interpolated channel by channel, alpha included.
std::uint32_t LerpPixel(std::uint32_t a, std::uint32_t b, double t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    double v = Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t;
    // Each channel is rounded to the nearest integer (ties to even) and clamped; for example 0 to
    // 255 at t = 0.5 gives 128.
    out |= static_cast<std::uint32_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)) << shift;
  }
  return out;
}

// The pixel rows and columns whose centres lie in [lo, hi) on one axis and inside [clipLo, clipHi).
void CentreSpan(double lo, double hi, std::int32_t clipLo, std::int32_t clipHi, std::int32_t& first,
                std::int32_t& last) {
  // Picks the integers i with lo <= i < hi. Example: lo = 1.2 and hi = 4.0 give 2..3. An empty
  // result has first > last, so the fill loops do nothing.
  first = std::max<std::int32_t>(clipLo, static_cast<std::int32_t>(std::ceil(lo)));
  last = std::min<std::int32_t>(clipHi - 1, static_cast<std::int32_t>(std::ceil(hi)) - 1);
}

TRect ClipToBitmap(const TPixelView& bmp, const TRect& clip) {
  // Only bounds the clip to the bitmap. An empty result is handled by CentreSpan.
  return {std::max(0, clip.Left), std::max(0, clip.Top), std::min(bmp.Width, clip.Right),
          std::min(bmp.Height, clip.Bottom)};
}

void FillLinearGradient(const TPixelView& bmp, const TRect& clip, TColor color1, TColor color2,
                        float x, float y, float w, float h, bool vertical) {
  // Written as !(w > 0) so that NaN sizes are rejected too.
  if (bmp.Empty() || !(w > 0) || !(h > 0)) return;
  TRect c = ClipToBitmap(bmp, clip);
  std::int32_t x0, x1, y0, y1;
  CentreSpan(x, double(x) + w, c.Left, c.Right, x0, x1);
  CentreSpan(y, double(y) + h, c.Top, c.Bottom, y0, y1);
  std::uint32_t p1 = ColorToArgbOrder(color1), p2 = ColorToArgbOrder(color2);
  for (std::int32_t py = y0; py <= y1; ++py)
    for (std::int32_t px = x0; px <= x1; ++px) {
      // The position across the band, 0 at its start: with x = 0 and w = 10, pixel 9 gets 0.9.
      double t = vertical ? (py - double(y)) / h : (px - double(x)) / w;
      t -= std::floor(t);  // the brush tiles
      // Alpha comes from each colour's top byte through ColorToArgbOrder. Zero alpha leaves the
      // pixel unchanged.
      CompositePixelOver(bmp.Pixel(px, py), LerpPixel(p1, p2, t), 255);
    }
}

}  // namespace

void CompositePixelOver(std::uint32_t& dst, std::uint32_t src, std::uint32_t coverage) {
  // Source alpha scaled by coverage, both 0..255, gives a weight from 0 to 1.
  double sa = (src >> 24) * coverage / (255.0 * 255.0);
  // Nothing shows, so dst keeps its exact value.
  if (sa <= 0) return;
  double da = (dst >> 24) / 255.0;
  // Standard "over" alpha: the source plus what shows of the destination through it.
  double outA = sa + da * (1 - sa);
  std::uint32_t out = static_cast<std::uint32_t>(std::nearbyint(outA * 255)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    // Unpremultiplied channels are weighted by their visible share and divided by the new alpha,
    // which is positive because sa is. Example: opaque source at coverage 128 over an opaque pixel
    // gives an about even mix.
    double v = (Channel(src, shift) * sa + Channel(dst, shift) * da * (1 - sa)) / outA;
    out |= static_cast<std::uint32_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)) << shift;
  }
  dst = out;
}

void DrawSmoothLine(const TPixelView& bmp, TColor color, float x1, float y1, float x2, float y2,
                    float width) {
  if (bmp.Empty() || !(width > 0)) return;
  TVec p1{x1, y1}, p2{x2, y2};
  // A zero-length line draws nothing, since no direction or end caps can be formed.
  double len = std::hypot(p2.X - p1.X, p2.Y - p1.Y);
  if (!(len > 0)) return;
  // u runs along the line from p1 to p2, and n is perpendicular to it.
  TVec u{(p2.X - p1.X) / len, (p2.Y - p1.Y) / len}, n{-u.Y, u.X};
  double half = width / 2.0;
  // The line is always opaque; partial pixels come only from coverage.
  std::uint32_t pixel = ColorToArgbOrder(color) | 0xFF000000u;
  // Padding by the half width on both axes contains the stroke at any angle.
  double minX = std::min(p1.X, p2.X) - half, maxX = std::max(p1.X, p2.X) + half;
  double minY = std::min(p1.Y, p2.Y) - half, maxY = std::max(p1.Y, p2.Y) + half;
  // Adding 0.5 picks the first pixel whose square reaches the box edge.
  std::int32_t left = std::max(0, static_cast<std::int32_t>(std::floor(minX + 0.5)));
  std::int32_t right = std::min(bmp.Width - 1, static_cast<std::int32_t>(std::ceil(maxX - 0.5)));
  std::int32_t top = std::max(0, static_cast<std::int32_t>(std::floor(minY + 0.5)));
  std::int32_t bottom = std::min(bmp.Height - 1, static_cast<std::int32_t>(std::ceil(maxY - 0.5)));
  for (std::int32_t py = top; py <= bottom; ++py)
    for (std::int32_t px = left; px <= right; ++px) {
      // The pixel's unit square around its integer centre.
      std::vector<TVec> square{{px - 0.5, py - 0.5}, {px + 0.5, py - 0.5}, {px + 0.5, py + 0.5},
                               {px - 0.5, py + 0.5}};
      // The four half-planes cut the square to a rectangle from p1 to p2, width wide, with flat
      // ends and no caps.
      square = ClipHalfPlane(square, {-u.X, -u.Y}, -Dot(p1, u));
      square = ClipHalfPlane(square, u, Dot(p2, u));
      square = ClipHalfPlane(square, n, Dot(p1, n) + half);
      square = ClipHalfPlane(square, {-n.X, -n.Y}, -Dot(p1, n) + half);
      // The area left is the covered fraction. Example: a horizontal line of width 1 on y = 0
      // covers pixel (5, 0) fully and pixel (5, 1) not at all.
      double area = std::min(1.0, PolygonArea(square));
      auto coverage = static_cast<std::uint32_t>(std::nearbyint(area * 255));
      if (coverage > 0) CompositePixelOver(bmp.Pixel(px, py), pixel, coverage);
    }
}

void StretchBitmapSmooth(const TPixelView& dst, const TPixelView& src, std::int32_t srcX,
                         std::int32_t srcY, std::int32_t srcW, std::int32_t srcH) {
  if (dst.Empty() || src.Empty() || srcW <= 0 || srcH <= 0) return;
  // Neighbours are read only where the source rectangle and the bitmap meet.
  const std::int32_t loX = std::max(0, srcX), hiX = std::min(src.Width, srcX + srcW) - 1;
  const std::int32_t loY = std::max(0, srcY), hiY = std::min(src.Height, srcY + srcH) - 1;
  if (loX > hiX || loY > hiY) return;

  // Alpha into 127..254 so that no pixel is fully transparent, then premultiplied.
  const std::int32_t w = hiX - loX + 1, h = hiY - loY + 1;
  std::vector<double> pm(static_cast<std::size_t>(w) * h * 4);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      std::uint32_t p = src.Pixel(loX + x, loY + y);
      // Integer halving maps source alpha 0 to 127 and 255 to 254, so the division at the end
      // never sees 0.
      double a = (p >> 24) / 2 + 127;
      double* out = &pm[(static_cast<std::size_t>(y) * w + x) * 4];
      // The colour is stored premultiplied by the mapped alpha so that transparent pixels do not
      // bleed their colour into neighbours.
      for (int c = 0; c < 3; ++c) out[c] = Channel(p, 8 * c) * a / 255.0;
      out[3] = a;
    }
  // Coordinates outside the readable rectangle are clamped to its edge, repeating the border
  // pixels.
  auto sample = [&](std::int32_t x, std::int32_t y) {
    return &pm[(static_cast<std::size_t>(std::clamp(y, loY, hiY) - loY) * w +
                (std::clamp(x, loX, hiX) - loX)) * 4];
  };

  const double scaleX = double(srcW) / dst.Width, scaleY = double(srcH) / dst.Height;
  for (std::int32_t y = 0; y < dst.Height; ++y) {
    // Maps destination pixel centres to source centres. Halving the size, row 0 gets fy = 0.5 and
    // mixes source rows 0 and 1 equally.
    double fy = srcY + (y + 0.5) * scaleY - 0.5;
    auto y0 = static_cast<std::int32_t>(std::floor(fy));
    double ty = fy - y0;
    std::uint32_t* row = dst.Row(y);
    for (std::int32_t x = 0; x < dst.Width; ++x) {
      double fx = srcX + (x + 0.5) * scaleX - 0.5;
      auto x0 = static_cast<std::int32_t>(std::floor(fx));
      double tx = fx - x0;
      const double *a = sample(x0, y0), *b = sample(x0 + 1, y0);
      const double *c = sample(x0, y0 + 1), *d = sample(x0 + 1, y0 + 1);
      std::int32_t v[4];
      for (int k = 0; k < 4; ++k) {
        double top = a[k] + (b[k] - a[k]) * tx, bottom = c[k] + (d[k] - c[k]) * tx;
        // Bilinear mix of the four neighbours, rounded, for each premultiplied channel and alpha.
        v[k] = static_cast<std::int32_t>(std::nearbyint(top + (bottom - top) * ty));
      }
      // Back from premultiplied colour and mapped alpha; the mapped alpha is never 0 here.
      std::int32_t alpha = v[3];
      // Undoes the mapping: 254 becomes 254 and 127 becomes 0, clamped to 0..255.
      std::uint32_t out = static_cast<std::uint32_t>(std::clamp(2 * alpha - 254, 0, 255)) << 24;
      for (int k = 0; k < 3; ++k)
        out |= static_cast<std::uint32_t>(std::min(255, v[k] * 256 / alpha)) << (8 * k);
      row[x] = out;
    }
  }
}

void FillLinearGradientH(const TPixelView& bmp, const TRect& clip, TColor color1, TColor color2,
                         float x, float y, float w, float h) {
  // The colour changes along x and repeats every w pixels.
  FillLinearGradient(bmp, clip, color1, color2, x, y, w, h, false);
}

void FillLinearGradientV(const TPixelView& bmp, const TRect& clip, TColor color1, TColor color2,
                         float x, float y, float w, float h) {
  // The colour changes along y and repeats every h pixels.
  FillLinearGradient(bmp, clip, color1, color2, x, y, w, h, true);
}

void FillPathGradient(const TPixelView& bmp, const TRect& clip, const std::array<TPoint, 4>& corners,
                      const std::array<TColor, 4>& cornerColors, float x, float y, float w, float h,
                      TColor centerColor) {
  if (bmp.Empty() || !(w > 0) || !(h > 0)) return;
  // The centre is the mean of the four corners, and the pixel is split into four triangles fanned
  // around it.
  TVec centre{0, 0};
  for (const TPoint& p : corners) centre = {centre.X + p.X / 4.0, centre.Y + p.Y / 4.0};
  const std::uint32_t centrePixel = ColorToArgbOrder(centerColor);
  TRect c = ClipToBitmap(bmp, clip);
  std::int32_t x0, x1, y0, y1;
  CentreSpan(x, double(x) + w, c.Left, c.Right, x0, x1);
  CentreSpan(y, double(y) + h, c.Top, c.Bottom, y0, y1);
  for (std::int32_t py = y0; py <= y1; ++py)
    for (std::int32_t px = x0; px <= x1; ++px) {
      // The triangle centre-corner-corner holding the pixel centre, by barycentric weights.
      for (std::size_t i = 0; i < 4; ++i) {
        TVec a{double(corners[i].X), double(corners[i].Y)};
        TVec b{double(corners[(i + 1) % 4].X), double(corners[(i + 1) % 4].Y)};
        double det = (a.Y - b.Y) * (centre.X - b.X) + (b.X - a.X) * (centre.Y - b.Y);
        // A zero determinant means a flat triangle, which cannot hold the pixel.
        if (det == 0) continue;
        // Barycentric weights of the pixel for the centre (wc), corner a (wa) and corner b (wb).
        // At the centre itself wc is 1 and the centre colour results.
        double wc = ((a.Y - b.Y) * (px - b.X) + (b.X - a.X) * (py - b.Y)) / det;
        double wa = ((b.Y - centre.Y) * (px - b.X) + (centre.X - b.X) * (py - b.Y)) / det;
        double wb = 1 - wc - wa;
        constexpr double eps = -1e-9;
        // The small tolerance lets pixels on shared edges match a triangle. Pixels outside the
        // quad match none and stay unpainted.
        if (wc < eps || wa < eps || wb < eps) continue;
        std::uint32_t pa = ColorToArgbOrder(cornerColors[i]);
        std::uint32_t pb = ColorToArgbOrder(cornerColors[(i + 1) % 4]);
        std::uint32_t out = 0;
        // Alpha is interpolated too, so corner and centre alphas carry into the composite.
        for (int shift = 0; shift < 32; shift += 8) {
          double v = Channel(centrePixel, shift) * wc + Channel(pa, shift) * wa +
                     Channel(pb, shift) * wb;
          out |= static_cast<std::uint32_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)) << shift;
        }
        CompositePixelOver(bmp.Pixel(px, py), out, 255);
        // The first triangle that holds the pixel wins, so edge pixels are painted only once.
        break;
      }
    }
}
