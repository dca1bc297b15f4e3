// Pixel access and filling of DIB-shaped pictures.
#include "base/dibimage.h"

#include <algorithm>
#include <cstring>

// The width is widened before multiplying. For 24 bits and width 5: 120 bits plus 31 is 151, which
// gives 4 words, or 16 bytes.
std::ptrdiff_t TDibImage::StrideFor(std::int32_t width, int bitsPerPixel) {
  return ((static_cast<std::ptrdiff_t>(width) * bitsPerPixel + 31) / 32) * 4;
}

// Sets the sizes and stride only: with no rows and no outside memory the picture is Empty until a
// factory gives it memory.
TDibImage::TDibImage(TRowsToCome, std::int32_t width, std::int32_t height, int bitsPerPixel,
                     TPalette palette)
    : FWidth(width), FHeight(height), FBitsPerPixel(bitsPerPixel),
      FStride(StrideFor(width, bitsPerPixel)), FPalette(std::move(palette)) {}

// Every word is cleared and every row counted as added, so AddRow returns nullptr for such a
// picture.
TDibImage::TDibImage(std::int32_t width, std::int32_t height, int bitsPerPixel, TPalette palette)
    : TDibImage(WithRowsToCome(width, height, bitsPerPixel, std::move(palette))) {
  std::fill(FBits.begin(), FBits.end(), 0u);
  FRowsAdded = FHeight;
}

TDibImage TDibImage::WithRowsToCome(std::int32_t width, std::int32_t height, int bitsPerPixel,
                                    TPalette palette) {
  TDibImage image(TRowsToCome{}, width, height, bitsPerPixel, std::move(palette));
  // The stride is a multiple of four, so each row is stride / 4 whole words.
  image.FBits.resize(static_cast<std::size_t>(image.FStride / 4) * static_cast<std::size_t>(height));
  return image;
}

TDibImage TDibImage::WithRowsToComeAt(Byte* bits, bool bottomUp, std::int32_t width,
                                      std::int32_t height, int bitsPerPixel, TPalette palette) {
  TDibImage image(TRowsToCome{}, width, height, bitsPerPixel, std::move(palette));
  image.FRow0 = bits;
  // Rows are reached from the last one in memory with a negative stride, so Row(0) stays the top
  // row: for height 3 and stride 16, FRow0 is bits + 32 and Row(2) is bits.
  if (bottomUp && height > 0) {
    image.FRow0 += (height - 1) * image.FStride;
    image.FStride = -image.FStride;
  }
  return image;
}

Byte* TDibImage::AddRow() {
  // A zero stride, as in a default or zero-width picture, also gives nullptr.
  if (FRowsAdded >= FHeight || FStride == 0) return nullptr;
  Byte* row = Row(FRowsAdded++);
  // The last four bytes hold the padding and any part of a byte that the pixels leave: cleared,
  // so that a row written pixel by pixel has no byte of whatever the memory held before.
  std::memset(row + RowLength() - 4, 0, 4);
  return row;
}

TPixels TDibImage::TakePixels() {
  // A picture laid over outside memory, or of another depth, returns nothing and keeps its pixels.
  if (FBitsPerPixel != 32 || FRow0 != nullptr) return {};
  TPixels pixels = std::move(FBits);
  *this = TDibImage();
  return pixels;
}

void TDibImage::CompleteRows(TColor color) {
  FillRows(color, FRowsAdded);
  FRowsAdded = FHeight;
}

std::uint32_t TDibImage::PixelValue(std::int32_t x, std::int32_t y) const {
  const Byte* row = Row(y);
  switch (FBitsPerPixel) {
    // The leftmost pixel sits in the high bit (x = 10 is bit 5 of byte 1); for 4 bits an even x is
    // the high nibble; 24-bit bytes lie blue, green, red, giving 0x00RRGGBB.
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
  if (first >= FHeight || Empty()) return;
  // The colour's low byte is red; direct pixels are written blue, green, red, with alpha 0 for 32
  // bits.
  std::uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  if (FBitsPerPixel >= 24) {
    for (std::int32_t y = first; y < FHeight; ++y) {
      Byte* p = Row(y);
      for (std::int32_t x = 0; x < FWidth; ++x, p += FBitsPerPixel / 8) {
        p[0] = static_cast<Byte>(b), p[1] = static_cast<Byte>(g), p[2] = static_cast<Byte>(r);
        if (FBitsPerPixel == 32) p[3] = 0;
      }
      if (FBitsPerPixel == 24)  // the padding, as a brush leaves it in a fresh section
        std::fill(Row(y) + 3 * FWidth, Row(y) + RowLength(), Byte{0});
    }
    return;
  }
  // The nearest entry by squared distance among those the depth can address; ties keep the lower
  // index, and with no colour table index 0 is used.
  std::uint32_t best = 0, bestDistance = ~0u;
  for (std::uint32_t i = 0; i < FPalette.size() && i < (1u << FBitsPerPixel); ++i) {
    int dr = static_cast<int>((FPalette[i] >> 16) & 0xFF) - static_cast<int>(r);
    int dg = static_cast<int>((FPalette[i] >> 8) & 0xFF) - static_cast<int>(g);
    int db = static_cast<int>(FPalette[i] & 0xFF) - static_cast<int>(b);
    std::uint32_t distance = static_cast<std::uint32_t>(dr * dr + dg * dg + db * db);
    if (distance < bestDistance) best = i, bestDistance = distance;
  }
  // The index repeated across a byte (index 5 at 4 bits is 0x55, any nonzero index at 1 bit is
  // 0xFF); the whole row, padding included, takes that byte.
  Byte pattern = static_cast<Byte>(FBitsPerPixel == 1 ? (best ? 0xFF : 0)
                                   : FBitsPerPixel == 4 ? best * 0x11
                                                        : best);
  for (std::int32_t y = first; y < FHeight; ++y) std::memset(Row(y), pattern, RowLength());
}
