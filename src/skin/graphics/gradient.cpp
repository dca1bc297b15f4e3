// Gradient text parsing and the band, corner and texture painters.
#include "skin/graphics/gradient.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/exceptions.h"
#include "base/numbers.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/rasterizer.h"
#include "skin/graphics/textutils.h"

namespace {

// A field that is not a number raises EConvertError from StrToInt64.
std::int64_t Field(StringView text, std::int32_t n) {
  static const TCharSet semicolon = MakeCharSet(";");
  return StrToInt64(ExtractWordByIndex(n, text, semicolon));
}

// Out-of-range percents are clamped, so 150 gives 100 and -5 gives 0.
Byte PercentOf(std::int64_t v) { return static_cast<Byte>(std::clamp<std::int64_t>(v, 0, 100)); }

Byte ChannelOf(TColor c, int index) { return static_cast<Byte>(c >> (8 * index)); }

// Right and Bottom stay exclusive. A rectangle wholly outside comes back empty or inverted, which
// the callers test.
TRect CutToBitmap(const TPixelView& bmp, TRect r) {
  r.Right = std::min(r.Right, bmp.Width);
  r.Bottom = std::min(r.Bottom, bmp.Height);
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  return r;
}

// The colours of steps 0..steps from c1 to c2, per channel: a single-precision accumulator
// advanced by a double-precision step, rounded per step, as opaque pixels.
class TColorRamp {
 public:
  // A ramp of 0 steps stays on c1. Red from 0 to 255 over 5 steps advances by 51: 0, 51, 102, 153,
  // 204, 255.
  TColorRamp(TColor c1, TColor c2, std::int32_t steps) {
    for (int i = 0; i < 3; ++i) {
      FValue[i] = ChannelOf(c1, i);
      FStep[i] = steps > 0 ? (double(ChannelOf(c2, i)) - ChannelOf(c1, i)) / steps : 0.0;
    }
  }
  // Channel 0, the low byte of TColor, goes to bits 16-23, which gives ARGB byte order with alpha
  // 255.
  std::uint32_t Pixel() const {
    auto at = [this](int i) {
      return static_cast<std::uint32_t>(std::clamp<double>(std::nearbyint(FValue[i]), 0, 255));
    };
    return 0xFF000000u | (at(0) << 16) | (at(1) << 8) | at(2);
  }
  void Advance() {
    for (int i = 0; i < 3; ++i) FValue[i] = static_cast<float>(FValue[i] + FStep[i]);
  }

 private:
  float FValue[3];
  double FStep[3];
};

// A vertical band: rows y0..y1, both included, coloured by the ramp from c1 to c2.
struct TBand {
  std::int32_t Y0;
  std::int32_t Y1;
  std::size_t Index;  // the band ends at point Index
};

std::vector<TBand> VerticalBands(const TsGradArray& data, const TRect& r, std::int32_t height,
                                 std::int32_t extra) {
  std::vector<TBand> bands;
  std::int32_t y = r.Top + extra;
  const std::size_t count = data.size() - 1;
  for (std::size_t k = 1; k <= count; ++k) {
    std::int32_t y0 = y;
    std::int32_t delta = data[k].Percent - data[k - 1].Percent;
    y = y0 + delta * (r.Bottom - r.Top + extra) / 100;
    y = k == count ? std::min(r.Bottom, height) - 1 : std::min({y, r.Bottom, height - 1});
    // A band clamped to no rows is skipped, but the next band still starts from the clamped end.
    if (y <= y0) continue;
    bands.push_back({y0, y, k});
  }
  return bands;
}

struct TSegment {
  std::int32_t X0;
  std::int32_t X1;
};

// The horizontal bands on one row; returns the columns (both ends included) of the bands drawn
// on that row. Raster bands, with a bitmap to draw them on, fill the whole height of R at once.
// keepAlpha writes colour bytes only.
std::vector<TSegment> PaintRowBands(std::uint32_t* row, const TsGradArray& data, const TRect& r,
                                    std::int32_t width, const TPixelView* raster, bool keepAlpha) {
  std::vector<TSegment> segments;
  // Ends are rounded percents of R's width: a 30 percent band across 100 pixels ends 30 columns
  // past x0.
  const double unit = (r.Right - r.Left) / 100.0;
  std::int32_t x = r.Left;
  const std::size_t count = data.size() - 1;
  for (std::size_t k = 1; k <= count; ++k) {
    std::int32_t x0 = x;
    std::int32_t delta = data[k].Percent - data[k - 1].Percent;
    x = static_cast<std::int32_t>(std::nearbyint(delta * unit + x0));
    const TColor c1 = data[k - 1].Color, c2 = data[k].Color;
    // A raster band fills every row of R itself and returns no segment, so callers never copy over
    // it.
    if (raster != nullptr &&
        ((data[k - 1].Mode | data[k].Mode) & GradientRasterBand) != 0) {
      x = k == count ? std::min(r.Right, width) : std::min({x, r.Right, width});
      // The fill starts a column early; the band's own columns keep what it gives them.
      FillLinearGradientH(*raster, {x0, r.Top, x, r.Bottom}, c1, c2, float(x0 - 1), float(r.Top),
                          float(x - x0 + 1), float(r.Bottom - r.Top));
      continue;
    }
    // Ramp bands end inclusively at width - 1 at most. The raster fill above has an exclusive
    // Right, so it is cut to width instead.
    x = k == count ? std::min(r.Right, width - 1) : std::min({x, r.Right, width - 1});
    if (x <= x0) continue;
    TColorRamp ramp(c1, c2, x - x0);
    for (std::int32_t px = x0; px <= x; ++px, ramp.Advance())
      row[px] = keepAlpha ? (row[px] & 0xFF000000u) | (ramp.Pixel() & 0x00FFFFFFu) : ramp.Pixel();
    segments.push_back({x0, x});
  }
  return segments;
}

std::uint32_t MixTexture(std::uint32_t g, std::uint32_t t, std::uint32_t weight, Byte alpha) {
  // t * w + g * (256 - w) per channel: red and blue share one multiply, each below 2^16 in its
  // own half (the weight is at most 255).
  const std::uint32_t rest = 256 - weight;
  const std::uint32_t rb = ((t & 0xFF00FFu) * weight + (g & 0xFF00FFu) * rest) >> 8 & 0xFF00FFu;
  const std::uint32_t green = ((t & 0xFF00u) * weight + (g & 0xFF00u) * rest) >> 8 & 0xFF00u;
  // Weight 0 returns g unchanged (g * 256 >> 8). The alpha byte is always Alpha, whatever the
  // inputs hold.
  return std::uint32_t{alpha} << 24 | rb | green;
}

// One triangle of kind 2: every pixel whose position lies inside it (edges included) gets the
// vertex colours weighted by its barycentric coordinates, rounded, opaque. Pixels on an edge two
// triangles share get the same colour from either, within rounding.
void FillGradientTriangle(const TPixelView& bmp, const TRect& clip, const TGradientVertex& a,
                          const TGradientVertex& b, const TGradientVertex& c) {
  // The cross product is twice the signed area. Multiplying by its sign makes the weights of
  // inside pixels non-negative whichever way the vertices turn, and 64-bit products keep large
  // coordinates from overflowing.
  const std::int64_t area = std::int64_t{b.X - a.X} * (c.Y - a.Y) - std::int64_t{c.X - a.X} * (b.Y - a.Y);
  if (area == 0) return;
  const std::int64_t sign = area > 0 ? 1 : -1, total = area * sign;
  // Only the bounding box inside Clip is scanned, with Clip's Right and Bottom exclusive.
  const std::int32_t left = std::max({clip.Left, std::min({a.X, b.X, c.X})});
  const std::int32_t right = std::min({clip.Right - 1, std::max({a.X, b.X, c.X})});
  const std::int32_t top = std::max({clip.Top, std::min({a.Y, b.Y, c.Y})});
  const std::int32_t bottom = std::min({clip.Bottom - 1, std::max({a.Y, b.Y, c.Y})});
  for (std::int32_t y = top; y <= bottom; ++y) {
    std::uint32_t* row = bmp.Row(y);
    for (std::int32_t x = left; x <= right; ++x) {
      const std::int64_t wb = sign * (std::int64_t{x - a.X} * (c.Y - a.Y) - std::int64_t{c.X - a.X} * (y - a.Y));
      const std::int64_t wc = sign * (std::int64_t{b.X - a.X} * (y - a.Y) - std::int64_t{x - a.X} * (b.Y - a.Y));
      const std::int64_t wa = total - wb - wc;
      if (wa < 0 || wb < 0 || wc < 0) continue;
      std::uint32_t pixel = 0xFF000000u;
      for (int i = 0; i < 3; ++i) {
        const std::int64_t sum = wa * ChannelOf(a.Color, i) + wb * ChannelOf(b.Color, i) +
                                 wc * ChannelOf(c.Color, i);
        // Adding half of total rounds to nearest. Channel i goes to bits 16 - 8i, and a pixel on
        // vertex a gets a's colour exactly.
        pixel |= static_cast<std::uint32_t>((sum + total / 2) / total) << (16 - 8 * i);
      }
      row[x] = pixel;
    }
  }
}

}  // namespace

TsGradArray ParseGradientData(StringView text) {
  TsGradArray data;
  if (text.size() <= 4) return data;
  static const TCharSet semicolon = MakeCharSet(";");
  // Only the low byte of the last character decides the form.
  const Byte last = static_cast<Byte>(text.back() & 0xFF);
  if (last == '0') {
    // Five-field form: each point's Percent is the running sum of the earlier points' field 5c +
    // 3, capped at 100. That field is therefore the width of the band the point starts, so widths
    // 30 and 70 give percents 0 and 30.
    std::int32_t n = WordCount(text, semicolon) / 5;
    std::int32_t sum = 0;
    for (std::int32_t c = 0; c < n; ++c) {
      TsGradPoint p;
      // Only the colour's low 24 bits are kept, with alpha forced to 255, and the raster flag is
      // cleared from every mode.
      p.Color = static_cast<TColor>(Field(text, 5 * c + 1) & 0xFFFFFF) | 0xFF000000u;
      p.Mode = static_cast<std::int32_t>(Field(text, 5 * c + 4)) & ~GradientRasterBand;
      p.Index = static_cast<std::uint16_t>(c);
      p.Percent = static_cast<Byte>(std::min(100, sum));
      sum += PercentOf(Field(text, 5 * c + 3));
      data.push_back(p);
    }
    // A corner gradient needs five points, so a shorter list repeats its last point.
    if (!data.empty() && (data[0].Mode & 3) == 2)
      while (data.size() < 5) data.push_back(data.back());
  } else {
    if (last < 64) throw ERangeError(u"Range check error");
    // Three-field form: the point count is the last character's code minus 64, so 'C' gives 3.
    // Colours are taken as written, alpha included.
    std::int32_t n = last - 64;
    for (std::int32_t b = 0; b < n; ++b) {
      TsGradPoint p;
      p.Color = static_cast<TColor>(Field(text, 3 * b + 1));
      p.Percent = PercentOf(Field(text, 3 * b + 2));
      p.Mode = static_cast<std::int32_t>(Field(text, 3 * b + 3));
      p.Index = static_cast<std::uint16_t>(b);
      data.push_back(p);
      // A raster flag on any point turns on path fill for the whole gradient through the first
      // point.
      if ((p.Mode & GradientRasterBand) != 0) data[0].Mode |= GradientPathFill;
    }
  }
  // The last point always sits at 100 percent, so the bands reach R's far edge.
  if (!data.empty()) data.back().Percent = 100;
  return data;
}

std::int32_t GradientKind(const TsGradArray& data) { return data.empty() ? 3 : data[0].Mode & 3; }

void PaintGradientArray(const TPixelView& bmp, TRect r, const TsGradArray& data, std::int32_t extra) {
  if (bmp.Empty() || data.empty() || r.Right <= r.Left || r.Bottom <= r.Top) return;
  r = CutToBitmap(bmp, r);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const std::int32_t width = bmp.Width, height = bmp.Height;
  switch (GradientKind(data)) {
    case 0: {
      // After the cut, rowLength equals R's width.
      const std::int32_t rowLength = std::min(r.Right, width) - r.Left;
      for (const TBand& band : VerticalBands(data, r, height, extra)) {
        const TsGradPoint &p1 = data[band.Index - 1], &p2 = data[band.Index];
        // The rasteriser draws a raster band over its rows with Bottom exclusive, its origin one
        // row above the band, as in the horizontal case.
        if (((p1.Mode | p2.Mode) & GradientRasterBand) != 0) {
          FillLinearGradientV(bmp, {r.Left, band.Y0, r.Left + rowLength, band.Y1 + 1}, p1.Color,
                              p2.Color, float(r.Left), float(band.Y0 - 1), float(rowLength),
                              float(band.Y1 - band.Y0 + 1));
          continue;
        }
        TColorRamp ramp(p1.Color, p2.Color, band.Y1 - band.Y0);
        for (std::int32_t y = band.Y0; y <= band.Y1; ++y, ramp.Advance()) {
          // Rows above the bitmap, which a negative Extra can give, are skipped.
          if (y < 0 || y >= height) continue;
          std::uint32_t* row = bmp.Row(y);
          // Equal end colours are filled directly rather than taken from the ramp.
          std::fill(row + r.Left, row + r.Left + rowLength,
                    p1.Color == p2.Color ? ColorToArgbOrder(p1.Color) | 0xFF000000u : ramp.Pixel());
        }
      }
      break;
    }
    case 1: {
      std::uint32_t* top = bmp.Row(r.Top);
      // The ramp bands are painted on the top row only and then copied down every row of R; raster
      // bands already cover all rows.
      for (const TSegment& s : PaintRowBands(top, data, r, width, &bmp, false))
        for (std::int32_t y = r.Top + 1; y < r.Bottom; ++y)
          std::memcpy(bmp.Row(y) + s.X0, top + s.X0, static_cast<std::size_t>(s.X1 - s.X0 + 1) * 4);
      break;
    }
    case 2:
      // Fewer than five points leave kind 2 unpainted. Only the five-field form pads its list.
      if (data.size() < 5) break;
      if ((data[0].Mode & GradientPathFill) != 0) {
        // The corners take points 0, 2, 3 and 4, clockwise from the top-left, and point 1 is the
        // centre colour.
        FillPathGradient(bmp, r, {TPoint{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}},
                         {data[0].Color, data[2].Color, data[3].Color, data[4].Color}, float(r.Left),
                         float(r.Top), float(r.Right - r.Left), float(r.Bottom - r.Top), data[1].Color);
        break;
      }
      {
        const TGradientTriangles t = GradientTriangles(r, data);
        for (const auto& tri : t.Triangles)
          FillGradientTriangle(bmp, r, t.Vertices[tri[0]], t.Vertices[tri[1]], t.Vertices[tri[2]]);
      }
      break;
    default:
      break;
  }
}

TGradientTriangles GradientTriangles(const TRect& r, const TsGradArray& data) {
  TGradientTriangles t{};
  if (data.size() < 5) return t;
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  // Vertex 1 is the centre, rounded down. The right and bottom corners lie on R's exclusive edges,
  // and the triangle fill clips them.
  t.Vertices = {TGradientVertex{r.Left, r.Top, data[0].Color},
                {r.Left + w / 2, r.Top + h / 2, data[1].Color},
                {r.Right, r.Top, data[2].Color},
                {r.Right, r.Bottom, data[3].Color},
                {r.Left, r.Bottom, data[4].Color}};
  // The triangles are the top, right, left and bottom quarters, each sharing the centre.
  t.Triangles = {{{0, 1, 2}, {1, 2, 3}, {0, 1, 4}, {4, 1, 3}}};
  return t;
}

void PaintGradientWithTexture(const TPixelView& bmp, TRect r, const TsGradArray& data,
                              const TPixelView& texture, TRect srcRect, Byte textureWeight,
                              Byte alpha) {
  if (bmp.Empty() || texture.Empty() || r.Right <= r.Left || r.Bottom <= r.Top) return;
  r = CutToBitmap(bmp, r);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  if (srcRect.Right <= srcRect.Left || srcRect.Bottom <= srcRect.Top)
    srcRect = {0, 0, texture.Width, texture.Height};
  // Never read outside the texture, whatever rectangle a skin names.
  srcRect = CutToBitmap(texture, srcRect);
  std::int32_t tw = std::max(0, srcRect.Right - srcRect.Left);
  std::int32_t th = std::max(0, srcRect.Bottom - srcRect.Top);
  // The tile stops short of the texture's last row and column, so a whole 16 by 16 texture gives a
  // 15 by 15 tile.
  if (srcRect.Top + th >= texture.Height) th = texture.Height - 1 - srcRect.Top;
  if (srcRect.Left + tw >= texture.Width) tw = texture.Width - 1 - srcRect.Left;
  if (th < 0 || tw < 0 || data.empty()) return;
  // A tile one pixel wide or high at the texture's edge comes out 0 above: it is one pixel.
  tw = std::max(tw, 1);
  th = std::max(th, 1);
  // The texture column steps along with x: no division per pixel.
  auto mixRow = [&](std::int32_t y, const std::uint32_t* gradient) {
    std::uint32_t* row = bmp.Row(y);
    // The tile row and first tile column come from the absolute y and R.Left, so tiling follows
    // the bitmap's origin, not R's. The gradient row is indexed by absolute x as well.
    const std::uint32_t* tile = texture.Row(srcRect.Top + y % th) + srcRect.Left;
    for (std::int32_t x = r.Left, tx = r.Left % tw; x < r.Right; ++x) {
      row[x] = MixTexture(gradient[x], tile[tx], textureWeight, alpha);
      if (++tx == tw) tx = 0;
    }
  };

  switch (GradientKind(data)) {
    case 0:
      for (const TBand& band : VerticalBands(data, r, bmp.Height, 0)) {
        TColorRamp ramp(data[band.Index - 1].Color, data[band.Index].Color, band.Y1 - band.Y0);
        // Each step fills a full-width row with the band's colour and mixes it in; raster flags
        // are not looked at here.
        std::vector<std::uint32_t> line(static_cast<std::size_t>(bmp.Width));
        for (std::int32_t y = band.Y0; y <= band.Y1; ++y, ramp.Advance()) {
          std::fill(line.begin(), line.end(), ramp.Pixel());
          mixRow(y, line.data());
        }
      }
      break;
    case 1: {
      std::uint32_t* top = bmp.Row(r.Top);
      // The top row keeps its alpha bytes and is copied out before mixing overwrites it.
      PaintRowBands(top, data, r, bmp.Width, nullptr, true);
      std::vector<std::uint32_t> gradient(top, top + bmp.Width);
      // Rows Top .. Top + N are mixed, at most one tile height.
      const std::int32_t n = std::min(th, r.Bottom - r.Top) - 1;
      // Blocks of fewer than two rows cannot be copied down: every row gets its own mix.
      const std::int32_t mixed = n < 2 ? r.Bottom - r.Top - 1 : n;
      for (std::int32_t y = r.Top + 1; y <= r.Top + mixed; ++y) mixRow(y, gradient.data());
      mixRow(r.Top, gradient.data());
      if (n < 2) break;
      const std::size_t bytes = static_cast<std::size_t>(r.Right - r.Left) * 4;
      auto copyBlock = [&](std::int32_t to, std::int32_t rows) {
        for (std::int32_t i = rows - 1; i >= 0; --i)  // from the bottom: the blocks may overlap
          std::memmove(bmp.Row(to + i) + r.Left, bmp.Row(r.Top + i) + r.Left, bytes);
      };
      // Blocks of N rows from the top are copied down starting at row Top + N, and the last copy
      // takes all the rows that remain. An R 10 high with a 4-row tile gives N 3, copies rows 0..2
      // to 3..5, then rows 0..3 to 6..9.
      std::int32_t y = r.Top + n;
      for (; y < r.Bottom - 1 - n; y += n) copyBlock(y, n);
      copyBlock(y, r.Bottom - y);
      break;
    }
    default:
      break;
  }
}
