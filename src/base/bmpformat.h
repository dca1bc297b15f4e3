// Device-independent bitmaps as BMP files describe them, the checked BMP reader, and a read BMP
// turned into 32-bit pixels. Damaged data raises EInvalidGraphic "Bitmap image is not valid".
// The window layer builds its bitmaps from the same format (ui/dib_format.h).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/pixelview.h"
#include "base/streams.h"

// One colour table entry, laid out as the system's RGBQUAD.
struct TRgbQuad {
  Byte rgbBlue = 0;
  Byte rgbGreen = 0;
  Byte rgbRed = 0;
  Byte rgbReserved = 0;
};

// The compression values of a BMP header.
constexpr std::uint32_t BmpRgb = 0;
constexpr std::uint32_t BmpRle8 = 1;
constexpr std::uint32_t BmpRle4 = 2;
constexpr std::uint32_t BmpBitfields = 3;
constexpr std::int64_t BmpFileHeaderSize = 14;
constexpr std::int64_t BmpInfoHeaderSize = 40;

struct TDibFormat {
  int Width = 0;
  int Height = 0;  // rows are stored bottom-up
  int BitCount = 32;
  std::uint32_t Compression = BmpRgb;  // BmpRgb, or BmpBitfields with Masks (16 and 32 bits)
  std::uint32_t Masks[3] = {0, 0, 0};  // red, green, blue
  std::vector<TRgbQuad> ColorTable;    // 1, 4 and 8 bits
  std::int32_t XPelsPerMeter = 0;
  std::int32_t YPelsPerMeter = 0;
  std::uint32_t ClrImportant = 0;

  // Bytes per row, a multiple of four.
  int Stride() const {
    return static_cast<int>(((std::int64_t{Width} * BitCount + 31) / 32) * 4);
  }
  std::size_t ImageSize() const { return static_cast<std::size_t>(Stride()) * Height; }
  bool operator==(const TDibFormat& other) const;
};

// Reads `size` bytes holding a BMP file from the stream. `allocate` is called once with the
// format found and returns memory for its ImageSize() bytes, rows bottom-up; the reader fills it.
void ReadBmp(TStream& stream, std::int64_t size, TDibFormat& format,
             const std::function<Byte*(const TDibFormat&)>& allocate);

// A whole BMP file as 32-bit pixels, top-down. Pictures of fewer bits come out with alpha 0;
// `hasAlpha` tells whether the file was a 32-bit one, whose fourth byte is kept.
TPixelBuffer DecodeBmp32(const Bytes& data, bool& hasAlpha);
