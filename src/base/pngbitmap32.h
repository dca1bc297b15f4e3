// The 32-bit form of a decoded PNG picture: its scan lines turned into blue, green, red and
// alpha pixels, the alpha taken from the PNG's transparency. The 32-bit copy of a picture and
// the reader's straight decoding into a 32-bit bitmap both go through it.
#pragma once

#include <array>
#include <cstdint>

#include "base/pngdecoder.h"

class TPngBitmap32Rows {
 public:
  // For scan lines of `bitsPerPixel` with `palette`, as the picture `png` holds them once its
  // image data is decoded. `transparent` asks for the bottom-left pixel's colour to become
  // transparent in pictures that carry no alpha of their own.
  TPngBitmap32Rows(const TPngDecoder& png, int bitsPerPixel, const TPalette& palette,
                   bool transparent);

  void Convert(const Byte* scanLine, std::uint32_t* pixels, std::int32_t width) const;
  // What needs the whole bitmap: the key colour of a transparent copy.
  void Finish(const TPixelView& bitmap) const;
  // Whether the picture's transparency and gamma, as they are now, still give these pixels:
  // chunks after the image data can change them.
  bool StillHolds(const TPngDecoder& png) const;

  bool operator==(const TPngBitmap32Rows&) const = default;

 private:
  int FBitsPerPixel;
  TPalette FPalette;
  bool FTransparent;
  bool FKeyed = false;
  std::array<std::uint32_t, 256> FLookup{};  // the pixel of each value, up to 8 bits per pixel
};
