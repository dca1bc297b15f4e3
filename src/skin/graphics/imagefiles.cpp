// Image files and pixels of the alpha image list, without the system's image lists.
#include "skin/graphics/imagefiles.h"

#include <algorithm>
#include <array>

#include "base/files.h"
#include "base/streams.h"
#include "base/strutils.h"

bool FileStartsWith(const String& fileName, const Byte* signature, std::int32_t count) {
  // A count of 0 matches any file holding at least one byte.
  const std::int32_t length = std::clamp<std::int32_t>(count, 0, 8);
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  // A file no longer than the signature does not hold it: something must follow.
  if (file.Size() <= length) return false;
  std::array<Byte, 8> head{};
  file.ReadBuffer(head.data(), length);
  return std::equal(head.begin(), head.begin() + length, signature);
}

bool DetectImageFileFormat(const String& fileName, TsImageFormat& format) {
  static constexpr Byte png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  static constexpr Byte iconReserved[] = {0, 0};
  static constexpr Byte bmp[] = {'B', 'M'};
  // PNG is checked first, and the two zero bytes of an icon only after it.
  if (FileStartsWith(fileName, png, 8)) {
    format = ifPNG;
    return true;
  }
  if (FileStartsWith(fileName, iconReserved, 2)) {
    // Cursors and other files begin the same way: only the name tells an icon.
    if (LowerCase(ExtractFileExt(fileName)) != u".ico") return false;
    format = ifICO;
    return true;
  }
  if (FileStartsWith(fileName, bmp, 2)) {
    format = ifBMP32;
    return true;
  }
  return false;
}

String ImageNameOf(const String& fileName) {
  String name = ExtractFileName(fileName);
  // "logo.png" gives "logo"; a name of four characters or fewer gives an empty string.
  name.resize(name.size() > 4 ? name.size() - 4 : 0);
  return name;
}

TColor ImageListColorToColor(std::uint32_t color) {
  if (color == CLR_DEFAULT_VALUE) return clDefault;
  if (color == CLR_NONE_VALUE) return clNone;
  return static_cast<TColor>(color);
}

bool HasAlpha(const TPixelView& bmp) {
  for (std::int32_t y = 0; y < bmp.Height; ++y) {
    const std::uint32_t* row = bmp.Row(y);
    for (std::int32_t x = 0; x < bmp.Width; ++x)
      if ((row[x] & 0xFF000000) != 0) return true;
  }
  return false;
}

void FillMissingAlpha(const TPixelView& bmp) {
  if (bmp.Empty() || HasAlpha(bmp)) return;
  // With no alpha anywhere the bottom-left pixel's alpha is 0, so only its colour decides the key.
  // Pixels equal to it stay fully transparent.
  const std::uint32_t key = bmp.Pixel(0, bmp.Height - 1);
  for (std::int32_t y = 0; y < bmp.Height; ++y) {
    std::uint32_t* row = bmp.Row(y);
    for (std::int32_t x = 0; x < bmp.Width; ++x)
      if (row[x] != key) row[x] |= 0xFF000000;
  }
}

bool OpaqueUnlessFuchsia(const TPixelView& bmp) {
  if (bmp.Empty() || HasAlpha(bmp)) return false;
  for (std::int32_t y = 0; y < bmp.Height; ++y) {
    std::uint32_t* row = bmp.Row(y);
    // Every alpha byte is 0 here, so the test matches fuchsia by colour alone.
    for (std::int32_t x = 0; x < bmp.Width; ++x)
      if (row[x] != 0x00FF00FF) row[x] |= 0xFF000000;
  }
  return true;
}

TGlyphPart GlyphPartOf(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t numGlyphs,
                       std::int32_t state) {
  TGlyphPart part;
  part.Glyphs = std::max(1, numGlyphs);
  // Leftover columns are never shown: 50 pixels in 3 glyphs gives 16 each.
  part.Width = imageWidth / part.Glyphs;
  // A negative state would take the part left of the image.
  part.State = std::clamp(state, 0, part.Glyphs - 1);
  // Source runs from Width * State to Width * (State + 1), so state 2 of 16-wide glyphs gives 32
  // .. 48.
  part.Source = Rect(part.Width * part.State, 0, part.Width * (part.State + 1), imageHeight);
  return part;
}
