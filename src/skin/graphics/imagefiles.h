// What the alpha image list decides without the system: which image format a file holds, the
// name an image takes from its file, the colours of the system's image lists, the alpha given to
// images that have none, and which part of a glyph strip a state shows.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/pixelview.h"
#include "base/typinfo.h"
#include "base/ustring.h"

// How an item's stored bytes are read.
VELMORA_ENUM(TsImageFormat, ifPNG, ifICO, ifBMP32);

// True when the file holds more than min(count, 8) bytes and begins with as many bytes of
// signature. The file is opened for reading with writing denied; an unreadable file raises.
bool FileStartsWith(const String& fileName, const Byte* signature, std::int32_t count);
// A PNG signature, an icon header's two zero bytes in a file named ".ico" (any case), or "BM".
bool DetectImageFileFormat(const String& fileName, TsImageFormat& format);
// The file name without its folder and without its last four characters.
String ImageNameOf(const String& fileName);

constexpr std::uint32_t CLR_DEFAULT_VALUE = 0xFF000000;
constexpr std::uint32_t CLR_NONE_VALUE = 0xFFFFFFFF;
// CLR_DEFAULT gives clDefault, CLR_NONE clNone, any other value stays.
TColor ImageListColorToColor(std::uint32_t color);

// An image with no alpha at all gets alpha 255 on every pixel but those of its bottom-left
// pixel's value, which stay transparent. An image that has alpha somewhere stays as it is.
void FillMissingAlpha(const TPixelView& bmp);
// Whether any pixel has a non-zero alpha byte.
bool HasAlpha(const TPixelView& bmp);
// An image whose alpha is 0 everywhere becomes opaque except its fuchsia (0x00FF00FF) pixels.
// True when it changed.
bool OpaqueUnlessFuchsia(const TPixelView& bmp);

// The glyph a state shows in an image that is a strip of numGlyphs glyphs (at least one): the
// state is kept to 0 .. glyphs - 1, a negative one counting as the first.
struct TGlyphPart {
  std::int32_t Glyphs = 1;
  std::int32_t Width = 0;  // of one glyph
  std::int32_t State = 0;
  TRect Source;  // in the image
};
TGlyphPart GlyphPartOf(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t numGlyphs,
                       std::int32_t state);
