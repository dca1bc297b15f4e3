// A picture in the layout of a device-independent bitmap (1, 4, 8, 24 or 32 bits per pixel, rows
// padded to four bytes, a colour table for the indexed formats), stored top-down. Decoders fill
// it; the GDI picture classes copy it into a DIB section of the same format, or have it laid over
// one so that the rows are decoded into the section itself.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graphtypes.h"
#include "base/pixelview.h"
#include "base/ustring.h"
#include "base/colormanager.h"

class TDibImage {
 public:
  TDibImage() = default;
  // Zero-filled; bitsPerPixel is 1, 4, 8, 24 or 32.
  TDibImage(std::int32_t width, std::int32_t height, int bitsPerPixel, TPalette palette = {});
  // A picture of that size whose rows are then added one by one (AddRow): its memory is not
  // cleared first, so each page is touched only as its rows come. CompleteRows ends the filling.
  static TDibImage WithRowsToCome(std::int32_t width, std::int32_t height, int bitsPerPixel,
                                  TPalette palette = {});
  // The same over memory the caller owns and keeps alive (a DIB section): a top-down picture
  // starting at `bits`, or a bottom-up one whose last row starts there.
  static TDibImage WithRowsToComeAt(Byte* bits, bool bottomUp, std::int32_t width,
                                    std::int32_t height, int bitsPerPixel, TPalette palette = {});
  // Bytes per row of that format: the width's bits rounded up to four bytes.
  static std::ptrdiff_t StrideFor(std::int32_t width, int bitsPerPixel);

  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  int BitsPerPixel() const { return FBitsPerPixel; }
  bool Empty() const { return FRow0 == nullptr && FBits.empty(); }
  // From one row to the next: negative for a picture laid over a bottom-up section.
  std::ptrdiff_t Stride() const { return FStride; }
  Byte* Row(std::int32_t y) { return Row0() + y * FStride; }
  const Byte* Row(std::int32_t y) const { return Row0() + y * FStride; }
  const TPalette& Palette() const { return FPalette; }
  // The next row of a picture made WithRowsToCome, to be written whole (its padding is
  // cleared); nullptr when all are there.
  Byte* AddRow();
  // The rows not added yet, filled with a colour as Fill does: the picture is then whole.
  void CompleteRows(TColor color);
  void SetPalette(TPalette palette) { FPalette = std::move(palette); }
  // The pixels of a 32-bit picture in memory of its own, row after row, handed over whole: the
  // picture is empty after. Empty for other pictures, which keep their pixels.
  TPixels TakePixels();

  // The value of pixel (x, y) as stored: a palette index, or 0xAARRGGBB for 24 and 32 bits.
  std::uint32_t PixelValue(std::int32_t x, std::int32_t y) const;
  // The colour of a palette index (0x00RRGGBB); black for an index past the colour table.
  std::uint32_t PaletteColor(std::uint32_t index) const;
  // Fills every pixel with a colour, as a solid brush does: the nearest palette entry for the
  // indexed formats, alpha 0 for 32 bits.
  void Fill(TColor color);

 private:
  struct TRowsToCome {};
  TDibImage(TRowsToCome, std::int32_t width, std::int32_t height, int bitsPerPixel,
            TPalette palette);
  Byte* Row0() { return FRow0 != nullptr ? FRow0 : reinterpret_cast<Byte*>(FBits.data()); }
  const Byte* Row0() const {
    return FRow0 != nullptr ? FRow0 : reinterpret_cast<const Byte*>(FBits.data());
  }
  std::size_t RowLength() const { return static_cast<std::size_t>(FStride < 0 ? -FStride : FStride); }
  void FillRows(TColor color, std::int32_t first);

  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  int FBitsPerPixel = 0;
  std::ptrdiff_t FStride = 0;
  std::int32_t FRowsAdded = 0;
  Byte* FRow0 = nullptr;  // memory of the caller's; FBits otherwise
  TPixels FBits;  // rows are whole words, so a 32-bit picture's memory is a bitmap's
  TPalette FPalette;
};
