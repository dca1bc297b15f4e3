// Device-independent bitmaps: the layout that BMP files describe and CreateDIBSection takes,
// and the BMP file reader and writer. The reader checks every field and length before it
// trusts it: damaged data raises EInvalidGraphic "Bitmap image is not valid".
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/streams.h"
#include "ui/win32.h"

struct TDibFormat {
  int Width = 0;
  int Height = 0;  // rows are stored bottom-up
  int BitCount = 32;
  DWORD Compression = BI_RGB;  // BI_RGB, or BI_BITFIELDS with Masks (16 and 32 bits)
  DWORD Masks[3] = {0, 0, 0};  // red, green, blue
  std::vector<RGBQUAD> ColorTable;  // 1, 4 and 8 bits
  LONG XPelsPerMeter = 0;
  LONG YPelsPerMeter = 0;
  DWORD ClrImportant = 0;

  // Bytes per row, a multiple of four.
  int Stride() const { return ((Width * BitCount + 31) / 32) * 4; }
  std::size_t ImageSize() const { return static_cast<std::size_t>(Stride()) * Height; }
  bool operator==(const TDibFormat& other) const;
};

// A BITMAPINFO block for the format: header, masks or colour table.
class TBitmapInfo {
 public:
  explicit TBitmapInfo(const TDibFormat& format);
  BITMAPINFO* Get() { return reinterpret_cast<BITMAPINFO*>(FData.data()); }

 private:
  std::vector<Byte> FData;
};

// The colour tables the class library converts to: black and white; the sixteen colours of the
// standard VGA palette; the system's halftone palette.
std::vector<RGBQUAD> MonochromeColorTable();
std::vector<RGBQUAD> Vga16ColorTable();
std::vector<RGBQUAD> HalftoneColorTable();

// Reads `size` bytes holding a BMP file from the stream. `allocate` is called once with the
// format found and returns memory for its ImageSize() bytes, rows bottom-up; the reader fills it.
void ReadBmp(TStream& stream, std::int64_t size, TDibFormat& format,
             const std::function<Byte*(const TDibFormat&)>& allocate);
// Writes a BMP file: file header, 40-byte information header, masks or colour table, rows.
// `row(y)` gives row y counted from the bottom.
void WriteBmp(TStream& stream, const TDibFormat& format,
              const std::function<const Byte*(int y)>& row);
std::int64_t BmpFileSize(const TDibFormat& format);
