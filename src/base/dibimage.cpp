// Pixel access, filling and 32-bit conversion of DIB-shaped pictures.
#include "base/dibimage.h"

#include <cstring>

TDibImage::TDibImage(std::int32_t width, std::int32_t height, int bitsPerPixel, TPalette palette)
    : TDibImage(width, height, bitsPerPixel, std::move(palette), height) {}

TDibImage::TDibImage(std::int32_t width, std::int32_t height, int bitsPerPixel, TPalette palette,
                     std::int32_t rows)
    : FWidth(width), FHeight(height), FBitsPerPixel(bitsPerPixel), FPalette(std::move(palette)) {
  FStride = ((static_cast<std::ptrdiff_t>(width) * bitsPerPixel + 31) / 32) * 4;
  FBits.reserve(static_cast<std::size_t>(FStride) * static_cast<std::size_t>(height));
  FBits.resize(static_cast<std::size_t>(FStride) * static_cast<std::size_t>(rows));
}

TDibImage TDibImage::WithRowsToCome(std::int32_t width, std::int32_t height, int bitsPerPixel,
                                    TPalette palette) {
  return TDibImage(width, height, bitsPerPixel, std::move(palette), 0);
}

Byte* TDibImage::AddRow() {
  const std::size_t size = FBits.size();
  if (size == static_cast<std::size_t>(FStride) * static_cast<std::size_t>(FHeight)) return nullptr;
  FBits.resize(size + static_cast<std::size_t>(FStride));  // within the reserve: never moves
  return FBits.data() + size;
}

void TDibImage::CompleteRows(TColor color) {
  if (FStride == 0) return;
  const std::size_t stride = static_cast<std::size_t>(FStride);
  const auto first = static_cast<std::int32_t>(FBits.size() / stride);
  FBits.resize(stride * static_cast<std::size_t>(FHeight));
  FillRows(color, first);
}

std::uint32_t TDibImage::PixelValue(std::int32_t x, std::int32_t y) const {
  const Byte* row = Row(y);
  switch (FBitsPerPixel) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
    case 8: return row[x];
    case 24: return row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
    default: {
      std::uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return v;
    }
  }
}

std::uint32_t TDibImage::PaletteColor(std::uint32_t index) const {
  return index < FPalette.size() ? FPalette[index] : 0;
}

void TDibImage::Fill(TColor color) { FillRows(color, 0); }

void TDibImage::FillRows(TColor color, std::int32_t first) {
  if (first >= FHeight) return;
  std::uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  if (FBitsPerPixel >= 24) {
    for (std::int32_t y = first; y < FHeight; ++y) {
      Byte* p = Row(y);
      for (std::int32_t x = 0; x < FWidth; ++x, p += FBitsPerPixel / 8) {
        p[0] = static_cast<Byte>(b), p[1] = static_cast<Byte>(g), p[2] = static_cast<Byte>(r);
        if (FBitsPerPixel == 32) p[3] = 0;
      }
    }
    return;
  }
  std::uint32_t best = 0, bestDistance = ~0u;
  for (std::uint32_t i = 0; i < FPalette.size() && i < (1u << FBitsPerPixel); ++i) {
    int dr = static_cast<int>((FPalette[i] >> 16) & 0xFF) - static_cast<int>(r);
    int dg = static_cast<int>((FPalette[i] >> 8) & 0xFF) - static_cast<int>(g);
    int db = static_cast<int>(FPalette[i] & 0xFF) - static_cast<int>(b);
    std::uint32_t distance = static_cast<std::uint32_t>(dr * dr + dg * dg + db * db);
    if (distance < bestDistance) best = i, bestDistance = distance;
  }
  Byte pattern = static_cast<Byte>(FBitsPerPixel == 1 ? (best ? 0xFF : 0)
                                   : FBitsPerPixel == 4 ? best * 0x11
                                                        : best);
  const std::size_t rows = static_cast<std::size_t>(FHeight - first);
  std::memset(Row(first), pattern, static_cast<std::size_t>(FStride) * rows);
}
