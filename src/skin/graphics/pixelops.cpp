// Per-pixel routines over 32-bit rows.
#include "skin/graphics/pixelops.h"

#include <algorithm>
#include <cmath>

#include "skin/graphics/composition.h"
#include "skin/graphics/utils.h"

namespace {

// A pixel with alpha 0 and white colour. The routines below treat it as empty and turn it into 0.
constexpr std::uint32_t TransparentWhite = 0x00FFFFFF;

// Index 0 is the lowest byte, which is blue in an ARGB pixel. Index 3 would be alpha.
std::uint32_t ByteAt(std::uint32_t v, int index) { return (v >> (8 * index)) & 0xFF; }

// R cut to the bitmap; false when nothing is left.
bool ClipToBitmap(const TPixelView& bmp, const TRect& r, TRect& out) {
  if (bmp.Empty()) return false;
  // Example: r = {-2, 3, 50, 10} on a 40 by 8 bitmap becomes {0, 3, 40, 8}. Right and Bottom stay
  // exclusive.
  out = {std::max(0, r.Left), std::max(0, r.Top), std::min(bmp.Width, r.Right),
         std::min(bmp.Height, r.Bottom)};
  return out.Left < out.Right && out.Top < out.Bottom;
}

// The callback gets each pixel by reference and changes it in place, row by row inside the clipped
// rectangle.
template <class TProc>
void ForEachPixel(const TPixelView& bmp, const TRect& r, TProc proc) {
  TRect c;
  if (!ClipToBitmap(bmp, r, c)) return;
  for (std::int32_t y = c.Top; y < c.Bottom; ++y) {
    std::uint32_t* row = bmp.Row(y);
    for (std::int32_t x = c.Left; x < c.Right; ++x) proc(row[x]);
  }
}

}  // namespace

void ClearWhiteAlphaPixels(const TPixelView& bmp) {
  ForEachPixel(bmp, BitmapSizeRect(bmp), [](std::uint32_t& p) {
    if (p == TransparentWhite) p = 0;
  });
}

void PremultiplyAlphaInRect(const TPixelView& bmp, const TRect& r) {
  // Read once per call, so every pixel in the rectangle is treated the same way.
  const bool capWhite = !CompositionEnabled();
  ForEachPixel(bmp, r, [capWhite](std::uint32_t& p) {
    if (p == TransparentWhite) {
      p = 0;
      return;
    }
    std::uint32_t a = p >> 24;
    // Without a compositor near-white premultiplied pixels are shown as white holes.
    bool nearWhite = capWhite && ByteAt(p, 0) > 244 && ByteAt(p, 1) > 244 && ByteAt(p, 2) > 244;
    std::uint32_t out = a << 24;
    for (int i = 0; i < 3; ++i) {
      // Shifting by 8 instead of dividing by 255 makes full alpha give 254 at most; for example
      // 200 * 255 >> 8 = 199.
      std::uint32_t c = ByteAt(p, i) * a >> 8;
      if (nearWhite) c = std::min<std::uint32_t>(244, c);
      out |= c << (8 * i);
    }
    p = out;
  });
}

void PremultiplyBitmap(const TPixelView& bmp) { PremultiplyAlphaInRect(bmp, BitmapSizeRect(bmp)); }

std::uint32_t SwapBytes32(std::uint32_t value) {
  // Reverses all four bytes; for example 0x11223344 becomes 0x44332211.
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

void SwapBytesArray32(std::uint32_t* values, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) values[i] = SwapBytes32(values[i]);
}

void FillDwords(std::uint32_t* cells, std::int32_t count, std::uint32_t value) {
  // A zero or negative count writes nothing.
  if (count > 0) std::fill(cells, cells + count, value);
}

std::uint32_t GetPixel32(const TPixelView& bmp, std::int32_t x, std::int32_t y) {
  return bmp.Pixel(x, y);
}

std::uint32_t* SetPixel32(const TPixelView& bmp, std::int32_t x, std::int32_t y,
                          std::uint32_t value) {
  bmp.Pixel(x, y) = value;
  // Returns the changed row so the caller can keep writing along it without another lookup.
  return bmp.Row(y);
}

void PutPixel32(const TPixelView& bmp, std::int32_t x, std::int32_t y, std::uint32_t value) {
  bmp.Pixel(x, y) = value;
}

void BlendColorIntoRect(const TPixelView& bmp, TRect r, Byte weight, TColor color) {
  if (bmp.Empty()) return;
  r.Left = std::max(0, r.Left);
  r.Top = std::max(0, r.Top);
  // Right and Bottom are treated as inclusive. On a bitmap 10 wide, a Right of 10 is clamped to 9,
  // and the +1 below turns it back into the exclusive edge 10.
  if (r.Right >= bmp.Width) r.Right = bmp.Width - 1;
  if (r.Bottom >= bmp.Height) r.Bottom = bmp.Height - 1;
  const std::uint32_t pixel = ColorToArgbOrder(color);
  ForEachPixel(bmp, {r.Left, r.Top, r.Right + 1, r.Bottom + 1}, [&](std::uint32_t& p) {
    // Alpha is kept and only the colour channels are blended.
    std::uint32_t out = p & 0xFF000000u;
    for (int i = 0; i < 3; ++i)
      out |= ((ByteAt(p, i) * weight + ByteAt(pixel, i) * (255u - weight)) >> 8) << (8 * i);
    p = out;
  });
}

void FillRectArgb(const TPixelView& bmp, const TRect& r, TColor color, Byte alpha) {
  // The given alpha replaces whatever top byte the colour had.
  const std::uint32_t pixel = (ColorToArgbOrder(color) & 0x00FFFFFFu) | (std::uint32_t{alpha} << 24);
  ForEachPixel(bmp, r, [pixel](std::uint32_t& p) { p = pixel; });
}

void MixColorIntoRectPercent(const TPixelView& bmp, const TRect& r, TColor color,
                             std::int32_t percent, Byte alpha) {
  const std::uint32_t pixel = ColorToArgbOrder(color);
  ForEachPixel(bmp, r, [&](std::uint32_t& p) {
    std::uint32_t out = std::uint32_t{alpha} << 24;
    for (int i = 0; i < 3; ++i) {
      std::int32_t c = static_cast<std::int32_t>(ByteAt(p, i));
      // Example: channel 200, target 100, percent 50 gives 200 - 50 * 100 / 100 = 150.
      std::int32_t v = c - percent * (c - static_cast<std::int32_t>(ByteAt(pixel, i))) / 100;
      out |= (static_cast<std::uint32_t>(v) & 0xFF) << (8 * i);
    }
    p = out;
  });
}

void SetAlphaInRect(const TPixelView& bmp, const TRect& r, Byte alpha, std::uint32_t key) {
  // The key is compared with the whole 32-bit pixel, alpha included.
  const bool all = key == clNone;
  ForEachPixel(bmp, r, [&](std::uint32_t& p) {
    if (all || p != key) p = (p & 0x00FFFFFFu) | (std::uint32_t{alpha} << 24);
  });
}

void MixTextCoverage(const TPixelView& bmp, const TPixelView& coverage, std::int32_t x,
                     std::int32_t y, bool alphaMode, TColor color) {
  if (bmp.Empty() || coverage.Empty()) return;
  // The channels are listed in the pixel's byte order, so col[i] pairs with ByteAt(d, i).
  const std::uint32_t col[3] = {ByteAt(color, 2), ByteAt(color, 1), ByteAt(color, 0)};  // B, G, R
  // Starting at -y when y is negative skips coverage rows above the bitmap. The loop stops at the
  // bitmap's bottom, and the inner loop does the same for columns.
  for (std::int32_t ty = std::max(0, -y); ty < coverage.Height && y + ty < bmp.Height; ++ty) {
    const std::uint32_t* src = coverage.Row(ty);
    std::uint32_t* dst = bmp.Row(y + ty);
    for (std::int32_t tx = std::max(0, -x); tx < coverage.Width && x + tx < bmp.Width; ++tx) {
      std::uint32_t g = src[tx];
      // Pure white coverage means no ink there, whatever its top byte, so the pixel stays as it
      // is.
      if ((g & 0x00FFFFFFu) == 0x00FFFFFFu) continue;
      std::uint32_t& d = dst[x + tx];
      std::uint32_t out;
      if (alphaMode) {
        std::uint32_t a;
        if (g != 0) {
          // Luminance of the coverage: 0 for full ink and 255 for none.
          auto l = static_cast<std::int32_t>(std::nearbyint(0.299 * ByteAt(g, 2) + 0.587 * ByteAt(g, 1) +
                                                             0.114 * ByteAt(g, 0)));
          // Ink raises the pixel's alpha but never lowers it.
          a = std::max<std::uint32_t>(d >> 24, static_cast<std::uint32_t>(255 - l));
          out = a << 24;
          for (int i = 0; i < 3; ++i) {
            std::int64_t c = ByteAt(d, i);
            // Mixes the text colour (l = 0) towards the old channel (l = 256) and multiplies the
            // result by alpha / 256. Example: l = 0, a = 255 and a text channel of 200 give 200 *
            // 256 * 255 >> 16 = 199.
            std::int64_t v = ((c - col[i]) * l + col[i] * 256) * a >> 16;
            out |= (static_cast<std::uint32_t>(v) & 0xFF) << (8 * i);
          }
        } else {
          a = std::max<std::uint32_t>(d >> 24, 254);
          out = a << 24;
          for (int i = 0; i < 3; ++i)
            out |= (((ByteAt(d, i) + col[i] * 255) * a >> 16) & 0xFF) << (8 * i);
        }
      } else {
        // Without alpha mode the pixel ends opaque, and each channel is mixed by its own coverage
        // byte: 0 gives the text colour and 255 nearly keeps the pixel.
        out = 0xFF000000u;
        for (int i = 0; i < 3; ++i) {
          std::int64_t c = ByteAt(d, i);
          std::int64_t v = ((c - col[i]) * ByteAt(g, i) + col[i] * 256) >> 8;
          out |= (static_cast<std::uint32_t>(v) & 0xFF) << (8 * i);
        }
      }
      d = out;
    }
  }
}

void MixGlowMask(const TPixelView& bmp, const TPlaneView& mask, std::int32_t x, std::int32_t y,
                 TColor glowColor) {
  if (bmp.Empty() || mask.Empty()) return;
  const std::uint32_t glow[3] = {ByteAt(glowColor, 2), ByteAt(glowColor, 1), ByteAt(glowColor, 0)};
  for (std::int32_t my = 0; my < mask.Height; ++my) {
    const std::int32_t ty = y + my;
    // Mask rows that fall outside the bitmap are skipped; columns are checked the same way below.
    if (ty < 0 || ty >= bmp.Height) continue;
    const Byte* m = mask.Row(my);
    std::uint32_t* row = bmp.Row(ty);
    for (std::int32_t mx = 0; mx < mask.Width; ++mx) {
      const std::int32_t tx = x + mx;
      if (m[mx] == 255 || tx < 0 || tx >= bmp.Width) continue;
      const std::uint32_t v = m[mx], g = 255 - v, p = row[tx], a = p >> 24;
      // Alpha moves towards 255 by g: a = 0 with g = 255 gives 254.
      std::uint32_t out = (a + ((255 - a) * g >> 8)) << 24;
      // Glow colour weighted by 255 - v plus the pixel weighted by v, then shifted right by 8.
      for (int i = 0; i < 3; ++i) out |= ((glow[i] * g + ByteAt(p, i) * v) >> 8) << (8 * i);
      row[tx] = out;
    }
  }
}

void CollectColorRuns(std::vector<TRect>& rects, const TPixelView& bmp, std::uint32_t color) {
  if (bmp.Empty()) return;
  for (std::int32_t y = 0; y < bmp.Height; ++y) {
    const std::uint32_t* row = bmp.Row(y);
    std::int32_t start = -1;
    // x runs up to Width so that a run touching the right edge is closed at x == Width.
    for (std::int32_t x = 0; x <= bmp.Width; ++x) {
      const bool key = x < bmp.Width && row[x] == color;
      if (key && start < 0) start = x;
      if (!key && start >= 0) {
        // Example: matches at x = 2..4 give {2, y, 5, y + 1}, one pixel high with an exclusive
        // Right.
        rects.push_back({start, y, x, y + 1});
        start = -1;
      }
    }
  }
}
