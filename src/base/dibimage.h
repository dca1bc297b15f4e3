// A picture in the layout of a device-independent bitmap (1, 4, 8, 24 or 32 bits per pixel, rows
// padded to four bytes, a colour table for the indexed formats), stored top-down. Decoders fill
// it; the GDI picture classes copy it into a DIB section of the same format.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "base/colormanager.h"

class TDibImage {
 public:
  TDibImage() = default;
  // Zero-filled; bitsPerPixel is 1, 4, 8, 24 or 32.
  TDibImage(std::int32_t width, std::int32_t height, int bitsPerPixel, TPalette palette = {});
  // A picture of that size whose rows are then added one by one (AddRow): room for them is
  // reserved, but their memory is touched only as they come. CompleteRows ends the filling.
  static TDibImage WithRowsToCome(std::int32_t width, std::int32_t height, int bitsPerPixel,
                                  TPalette palette = {});

  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  int BitsPerPixel() const { return FBitsPerPixel; }
  bool Empty() const { return FBits.empty(); }
  std::ptrdiff_t Stride() const { return FStride; }
  Byte* Row(std::int32_t y) { return FBits.data() + y * FStride; }
  const Byte* Row(std::int32_t y) const { return FBits.data() + y * FStride; }
  const TPalette& Palette() const { return FPalette; }
  // The next row of a picture made WithRowsToCome, zero-filled; nullptr when all are there.
  Byte* AddRow();
  // The rows not added yet, filled with a colour as Fill does: the picture is then whole.
  void CompleteRows(TColor color);
  void SetPalette(TPalette palette) { FPalette = std::move(palette); }

  // The value of pixel (x, y) as stored: a palette index, or 0xAARRGGBB for 24 and 32 bits.
  std::uint32_t PixelValue(std::int32_t x, std::int32_t y) const;
  // The colour of a palette index (0x00RRGGBB); black for an index past the colour table.
  std::uint32_t PaletteColor(std::uint32_t index) const;
  // Fills every pixel with a colour, as a solid brush does: the nearest palette entry for the
  // indexed formats, alpha 0 for 32 bits.
  void Fill(TColor color);

 private:
  TDibImage(std::int32_t width, std::int32_t height, int bitsPerPixel, TPalette palette,
            std::int32_t rows);
  void FillRows(TColor color, std::int32_t first);

  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  int FBitsPerPixel = 0;
  std::ptrdiff_t FStride = 0;
  std::vector<Byte> FBits;
  TPalette FPalette;
};
