// Reading the PNG test corpus: files, the reference unpacker's sample dumps, and the samples a
// decoded picture must hold, derived from a dump by the decoder's rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ustring.h"
#include "base/colormanager.h"

std::string CorpusPath(const std::string& relative);
Bytes ReadCorpusFile(const std::string& relative);
// Names (without extension) of the files with the given extension in a corpus folder.
std::vector<std::string> CorpusFiles(const std::string& folder, const std::string& extension);

// What libpng reported for a file: header facts, chunks and raw samples (rows deinterlaced,
// packed as in the file, 16-bit samples big-endian).
struct TReferenceDump {
  std::uint32_t Width = 0, Height = 0;
  int Depth = 0, Color = 0, Interlace = 0;
  std::vector<std::uint32_t> Palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> Trns;     // alphas (indexed), grey, or red green blue
  std::vector<std::uint32_t> Bkgd;     // index, grey, or red green blue
  std::int32_t Gamma = -1;
  std::size_t RowBytes = 0;
  std::vector<Byte> Rows;

  static TReferenceDump Load(const std::string& relative);
  std::uint32_t Sample(std::uint32_t x, std::uint32_t y, int channel) const;
};

// The picture the decoder must produce: bits per pixel, colour table and every pixel's stored
// value (a palette index, or 0xAARRGGBB).
struct TExpectedPicture {
  int BitsPerPixel = 0;
  TPalette Palette;
  std::vector<std::uint32_t> Values;  // row-major
  std::uint32_t BackgroundColor = 0xFFFFFF;
  std::uint32_t TransparentColor = 0x1FFFFFFF;
  std::vector<Byte> Transparency;
  std::vector<Byte> GammaTable;  // empty without gAMA
};

TExpectedPicture ExpectedPicture(const TReferenceDump& dump);
