// Whole-bitmap operations on 32-bit pixels.
#include "skin/graphics/bitmaps32.h"

#include <algorithm>

#include "skin/graphics/utils.h"

void ApplyToPixels(const TPixelView& bmp, TPixelProc proc, std::int32_t parameter, TColor key) {
  if (bmp.Empty()) return;
  // With a key, pixels equal to the key are skipped. The key's red and blue are swapped first to
  // match the pixel byte order.
  bool skipKey = key != clNone;
  std::uint32_t keyPixel = SwapRedBlue(key);
  for (std::int32_t y = 0; y < bmp.Height; ++y) {
    std::uint32_t* row = bmp.Row(y);
    for (std::int32_t x = 0; x < bmp.Width; ++x)
      if (!skipKey || row[x] != keyPixel) proc(row + x, parameter);
  }
}

namespace {

void Grayscale(const TPixelView& bmp, bool skipKey, std::uint32_t keyPixel) {
  if (bmp.Empty()) return;
  for (std::int32_t y = 0; y < bmp.Height; ++y) {
    std::uint32_t* row = bmp.Row(y);
    for (std::int32_t x = 0; x < bmp.Width; ++x) {
      if (skipKey && row[x] == keyPixel) continue;
      std::uint32_t g = GrayLevel(row[x]);
      // The alpha byte is kept. Red, green and blue all take the same gray level.
      row[x] = (row[x] & 0xFF000000u) | (g << 16) | (g << 8) | g;
    }
  }
}

}  // namespace

void GrayscaleBitmap(const TPixelView& bmp) { Grayscale(bmp, false, 0); }

void GrayscaleBitmapExceptKey(const TPixelView& bmp, TColor key) {
  Grayscale(bmp, true, SwapRedBlue(key));
}

void CopyBitmapChannel(const TPixelView& dst, const TPixelView& src, int channel) {
  // Only the overlap of the two views is copied. The channel is the byte index within a pixel, and
  // a channel outside 0..3 copies nothing.
  if (dst.Empty() || src.Empty() || channel < 0 || channel > 3) return;
  std::int32_t w = std::min(dst.Width, src.Width), h = std::min(dst.Height, src.Height);
  for (std::int32_t y = 0; y < h; ++y) {
    Byte* d = reinterpret_cast<Byte*>(dst.Row(y)) + channel;
    const Byte* s = reinterpret_cast<const Byte*>(src.Row(y)) + channel;
    for (std::int32_t x = 0; x < w; ++x) d[4 * x] = s[4 * x];
  }
}

void CopyChannelWith8Bit(const TPixelView& bmp32, const TPlaneView& bmp8, int channel,
                         bool to8Bit) {
  if (bmp32.Empty() || bmp8.Empty() || channel < 0 || channel > 3) return;
  std::int32_t w = std::min(bmp32.Width, bmp8.Width), h = std::min(bmp32.Height, bmp8.Height);
  for (std::int32_t y = 0; y < h; ++y) {
    Byte* p = reinterpret_cast<Byte*>(bmp32.Row(y)) + channel;
    Byte* b = bmp8.Row(y);
    for (std::int32_t x = 0; x < w; ++x) {
      // to8Bit copies the channel into the plane; otherwise the plane's bytes go into the channel.
      // Either way only the overlap is touched.
      if (to8Bit)
        b[x] = p[4 * x];
      else
        p[4 * x] = b[x];
    }
  }
}

TPixelBuffer BitmapFromColorAndMask(const TPixelView& strip, const TRect& r) {
  // The rectangle holds the picture in its top half and the mask in its bottom half. A height of
  // 32 gives 16 rows, with the mask starting 16 rows below each picture row.
  std::int32_t w = ClampedRectWidth(r, true), h = ClampedRectHeight(r, true) / 2;
  if (w == 0 || h == 0) return {};
  TPixelBuffer result = NewBitmap32(w, h);
  if (result.Empty() || strip.Empty()) return result;
  // Only pixels whose picture and mask both lie inside the strip are taken; the rest stay clear.
  for (std::int32_t y = 0; y < h; ++y) {
    std::int32_t colorY = r.Top + y, maskY = r.Top + h + y;
    bool colorRow = colorY >= 0 && colorY < strip.Height;
    bool maskRow = maskY >= 0 && maskY < strip.Height;
    // Rows outside the strip stay clear. A picture pixel whose mask row lies outside keeps its own
    // alpha.
    if (!colorRow) continue;
    for (std::int32_t x = 0; x < w; ++x) {
      std::int32_t sx = r.Left + x;
      if (sx < 0 || sx >= strip.Width) continue;
      std::uint32_t pixel = strip.Pixel(sx, colorY);
      if (maskRow) {
        // Alpha is 255 minus the mask pixel's byte at bits 16 to 23, so a mask value of 255 there
        // gives alpha 0.
        std::uint32_t alpha = 255 - ((strip.Pixel(sx, maskY) >> 16) & 0xFF);
        pixel = (pixel & 0x00FFFFFFu) | (alpha << 24);
      }
      result.Pixel(x, y) = pixel;
    }
  }
  return result;
}
