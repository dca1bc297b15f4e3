// Device-independent bitmaps as CreateDIBSection takes them (the format and its reader are
// base/bmpformat's), the BMP file writer and the colour tables the class library converts to.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/bmpformat.h"
#include "base/streams.h"
#include "ui/win32.h"

static_assert(sizeof(TRgbQuad) == sizeof(RGBQUAD));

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
std::vector<TRgbQuad> MonochromeColorTable();
std::vector<TRgbQuad> Vga16ColorTable();
std::vector<TRgbQuad> HalftoneColorTable();

// Writes a BMP file: file header, 40-byte information header, masks or colour table, rows.
// `row(y)` gives row y counted from the bottom.
void WriteBmp(TStream& stream, const TDibFormat& format,
              const std::function<const Byte*(int y)>& row);
std::int64_t BmpFileSize(const TDibFormat& format);
