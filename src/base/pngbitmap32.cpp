// The 32-bit pixels of a decoded PNG picture's scan lines, and the 32-bit copy of a picture.
#include "base/pngbitmap32.h"

#include <cstring>

TPngBitmap32Rows::TPngBitmap32Rows(const TPngDecoder& png, int bitsPerPixel,
                                   const TPalette& palette, bool transparent)
    : FBitsPerPixel(bitsPerPixel), FPalette(palette), FTransparent(transparent) {
  if (bitsPerPixel == 32) return;  // an RGBA picture keeps its own alpha
  const TImageProperties& properties = png.ImageProperties();
  const bool gamma = (properties.Options & ioUseGamma) != 0;
  const bool indexedAlpha = properties.ColorScheme == csIndexed && !png.Transparency().empty();
  FKeyed = transparent && !indexedAlpha && !gamma;
  if (bitsPerPixel > 8) return;  // RGB: opaque colours

  // Up to 8 bits a pixel is a palette index or a grey level: each value has its pixel.
  const std::uint32_t levels = (1u << bitsPerPixel) - 1;
  const std::uint32_t fileMax = (1u << png.BitDepth()) - 1;
  const bool shades = gamma && png.ColorManager().PixelFormatFor(false) != 24;
  const bool grey = properties.ColorScheme != csIndexed;
  for (std::uint32_t v = 0; v <= levels; ++v) {
    const std::uint32_t color = v < palette.size() ? palette[v] : 0;
    if (indexedAlpha) {
      // A 2-bit picture stores file index n as 5n: the alpha belongs to the file's index.
      FLookup[v] = color | std::uint32_t{png.Transparency()[v * fileMax / levels]} << 24;
    } else if (shades) {
      // Grey and indexed pictures with gamma become black shades, opaque where they are dark.
      const std::uint32_t level = grey ? v * 255 / levels : v;
      const Byte shade = png.ColorManager().GammaTable()[level & 0xFF];
      FLookup[v] = std::uint32_t{static_cast<Byte>(255 - shade)} << 24;
    } else {
      FLookup[v] = color | 0xFF000000u;
    }
  }
}

void TPngBitmap32Rows::Convert(const Byte* scanLine, std::uint32_t* pixels,
                               std::int32_t width) const {
  switch (FBitsPerPixel) {
    case 1:
      for (std::int32_t x = 0; x < width; ++x)
        pixels[x] = FLookup[(scanLine[x / 8] >> (7 - x % 8)) & 1];
      break;
    case 4:
      for (std::int32_t x = 0; x < width; ++x)
        pixels[x] = FLookup[(scanLine[x / 2] >> (x % 2 ? 0 : 4)) & 15];
      break;
    case 8:
      for (std::int32_t x = 0; x < width; ++x) pixels[x] = FLookup[scanLine[x]];
      break;
    case 24:
      for (std::int32_t x = 0; x < width; ++x, scanLine += 3)
        pixels[x] = scanLine[0] | scanLine[1] << 8 | scanLine[2] << 16 | 0xFF000000u;
      break;
    default:
      std::memcpy(pixels, scanLine, static_cast<std::size_t>(width) * 4);
      break;
  }
}

bool TPngBitmap32Rows::StillHolds(const TPngDecoder& png) const {
  return *this == TPngBitmap32Rows(png, FBitsPerPixel, FPalette, FTransparent);
}

void TPngBitmap32Rows::Finish(const TPixelView& bitmap) const {
  if (!FKeyed || bitmap.Empty()) return;
  const std::uint32_t key = bitmap.Pixel(0, bitmap.Height - 1) & 0x00FFFFFFu;
  for (std::int32_t y = 0; y < bitmap.Height; ++y)
    for (std::int32_t x = 0; x < bitmap.Width; ++x) {
      std::uint32_t& p = bitmap.Pixel(x, y);
      if ((p & 0x00FFFFFFu) == key) p = key;
    }
}

TPixelBuffer AssignPngToBitmap32(const TPngDecoder& png, bool transparent) {
  const TDibImage& image = png.Image();
  if (image.Empty()) return {};
  // Every pixel is written from its row below, so the memory is not cleared first: a cleared
  // bitmap would touch each page twice.
  TPixels pixels(static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height()));
  const TPngBitmap32Rows rows(png, image.BitsPerPixel(), image.Palette(), transparent);
  for (std::int32_t y = 0; y < image.Height(); ++y)
    rows.Convert(image.Row(y), pixels.data() + static_cast<std::size_t>(y) * image.Width(),
                 image.Width());
  TPixelBuffer result(image.Width(), image.Height(), std::move(pixels));
  rows.Finish(result.View());
  return result;
}

TPixelBuffer AssignPngToBitmap32(TPngDecoder&& png, bool transparent) {
  // An RGBA picture's rows are already the bitmap's pixels, with their own alpha.
  const std::int32_t width = png.Image().Width(), height = png.Image().Height();
  TPixels pixels = png.TakeImagePixels();
  if (!pixels.empty()) return TPixelBuffer(width, height, std::move(pixels));
  return AssignPngToBitmap32(png, transparent);
}
