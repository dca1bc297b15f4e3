// The corpus reader and the mapping of reference samples into the expected picture.
#include "png_corpus_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <zlib.h>

// VELMORA_TEST_DATA is a build-time root; for example "valid/x.png" becomes that root plus
// "/png/valid/x.png".
std::string CorpusPath(const std::string& relative) {
  return std::string(VELMORA_TEST_DATA) + "/png/" + relative;
}

Bytes ReadCorpusFile(const std::string& relative) {
  std::ifstream in(CorpusPath(relative), std::ios::binary);
  // Failure to open throws with the relative name, so a missing corpus file fails the test that
  // asked for it.
  if (!in) throw std::runtime_error("missing corpus file " + relative);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Bytes(data.begin(), data.end());
}

std::vector<std::string> CorpusFiles(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  // extension() keeps the dot, so callers pass ".png"; names are sorted because directory order is
  // unspecified.
  for (const auto& entry : std::filesystem::directory_iterator(CorpusPath(folder)))
    if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

TReferenceDump TReferenceDump::Load(const std::string& relative) {
  Bytes bytes = ReadCorpusFile(relative);
  std::string text(bytes.begin(), bytes.end());
  // The dump is text up to and including the line that starts with "rows ", then zlib-compressed
  // row bytes; binaryAt is the first byte after that line's newline, and only the text part is
  // parsed as words.
  std::size_t rowsAt = text.find("rows ");
  std::size_t binaryAt = text.find('\n', rowsAt) + 1;
  std::istringstream in(text.substr(0, binaryAt));
  TReferenceDump d;
  std::string key;
  // Each list is a count followed by count * perEntry numbers; palette entries come as three
  // numbers each.
  auto readList = [&](std::vector<std::uint32_t>& list, int perEntry) {
    int n;
    in >> n;
    for (int i = 0; i < n * perEntry; ++i) {
      std::uint32_t v;
      in >> v;
      list.push_back(v);
    }
  };
  // Filled from the rows line: the unpacked size and the size of the compressed block after the
  // text.
  std::size_t rawSize = 0, packedSize = 0;
  while (in >> key) {
    if (key == "width") in >> d.Width;
    else if (key == "height") in >> d.Height;
    else if (key == "depth") in >> d.Depth;
    else if (key == "color") in >> d.Color;
    else if (key == "interlace") in >> d.Interlace;
    else if (key == "palette") {
      std::vector<std::uint32_t> rgb;
      readList(rgb, 3);
      // Each triple packs into 0x00RRGGBB; for example 255 128 0 gives 0xFF8000.
      for (std::size_t i = 0; i < rgb.size(); i += 3)
        d.Palette.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    } else if (key == "trns") readList(d.Trns, 1);
    else if (key == "bkgd") readList(d.Bkgd, 1);
    else if (key == "gamma") in >> d.Gamma;
    else if (key == "rows") in >> rawSize >> packedSize;
  }
  d.Rows.resize(rawSize);
  uLongf size = rawSize;
  // Decompression must succeed and fill exactly rawSize bytes; anything else throws.
  if (uncompress(d.Rows.data(), &size, bytes.data() + binaryAt, packedSize) != Z_OK || size != rawSize)
    throw std::runtime_error("bad dump " + relative);
  // All rows have the same length; for example 5 rows of 7 pixels of 8-bit RGB unpack to 105
  // bytes, 21 per row.
  d.RowBytes = rawSize / d.Height;
  // Samples per pixel, indexed by PNG colour type: grey 1, RGB 3, indexed 1, grey with alpha 2,
  // RGBA 4; types 1 and 5 do not exist.
  static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
  // Sub-byte depths give zero here, so the max makes them difference byte by byte; 16-bit RGBA
  // gives 8.
  std::size_t pixelBytes = std::max(1, channels[d.Color] * d.Depth / 8);
  for (std::uint32_t y = 0; y < d.Height; ++y) {  // the dump stores differences to the left
    Byte* row = d.Rows.data() + y * d.RowBytes;
    // Adds the byte one pixel to the left, which is already restored, so the sums accumulate along
    // the row, wrapping mod 256; the first pixel's bytes stay as stored.
    for (std::size_t i = pixelBytes; i < d.RowBytes; ++i) row[i] = static_cast<Byte>(row[i] + row[i - pixelBytes]);
  }
  return d;
}

std::uint32_t TReferenceDump::Sample(std::uint32_t x, std::uint32_t y, int channel) const {
  static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
  const Byte* row = Rows.data() + y * RowBytes;
  // index counts samples from the row start; whether it addresses bytes or bits depends on Depth
  // below.
  std::size_t index = std::size_t{x} * channels[Color] + channel;
  if (Depth == 16) return std::uint32_t{row[2 * index]} << 8 | row[2 * index + 1];
  if (Depth == 8) return row[index];
  std::size_t bit = index * Depth;
  // Sub-byte samples are packed high bits first: at Depth 2, index 5 is bit 10, so byte 1, shift 8
  // - 2 - 2 = 4, mask 3.
  return (row[bit / 8] >> (8 - Depth - bit % 8)) & ((1u << Depth) - 1);
}

TExpectedPicture ExpectedPicture(const TReferenceDump& d) {
  TExpectedPicture e;
  // Gamma holds the gAMA value times 100000; the table maps v to 255 * (v/255)^(1 / (gamma *
  // 2.2)), rounded to nearest, and a gamma of 0 is taken as 1. For example, 50000 gives exponent
  // 1/1.1.
  if (d.Gamma >= 0) {
    float main = static_cast<float>(d.Gamma / 100000.0);
    double exponent = 1.0 / (static_cast<double>(main > 0 ? main : 1.0f) * 2.2f);
    for (int i = 0; i < 256; ++i)
      e.GammaTable.push_back(static_cast<Byte>(std::nearbyint(std::pow(i / 255.0, exponent) * 255)));
  }
  auto gamma = [&](std::uint32_t v) { return e.GammaTable.empty() ? v : e.GammaTable[v]; };
  // 16-bit samples scale down with floor; for example 65535 gives 255 and 32768 gives 127.
  auto to8 = [&](std::uint32_t v) { return d.Depth == 16 ? v * 255 / 65535 : v; };
  // Depth-2 values 0..3 are multiplied by 5 (3 gives 15) to fit the widened 4-bit picture.
  auto scaled = [&](std::uint32_t v) {  // bKGD and tRNS samples: 16-bit (a * b) div c
    return d.Depth == 2 ? (v * 15 / 3) & 0xFFFF : d.Depth == 16 ? v * 255 / 65535 : v;
  };
  switch (d.Color) {
    case 0: case 4: {
      // Grey with alpha and grey of 8 or 16 bits become 8 bits per pixel, 2-bit grey is widened to
      // 4, and 1 and 4 bits stay. The palette holds 2^bpp evenly spaced greys: at 4 bits that is
      // 16 entries, step 17.
      e.BitsPerPixel = d.Color == 4 || d.Depth >= 8 ? 8 : d.Depth == 2 ? 4 : d.Depth;
      std::uint32_t n = 1u << e.BitsPerPixel, step = 255 / (n - 1);
      for (std::uint32_t i = 0; i < n; ++i) e.Palette.push_back(gamma(step * i) * 0x010101u);
      break;
    }
    case 3: {
      e.BitsPerPixel = d.Depth == 2 ? 4 : d.Depth;
      for (std::uint32_t c : d.Palette)
        e.Palette.push_back(gamma(c >> 16) << 16 | gamma((c >> 8) & 0xFF) << 8 | gamma(c & 0xFF));
      // Each 2-bit index is later multiplied by 5, so entry n must show file entry n / 5: entries
      // 0..4 take entry 0, 5..9 entry 1, 10..14 entry 2 and 15 entry 3; missing file entries
      // become 0.
      if (d.Depth == 2) {  // spread: entry n takes the file's entry n * 3 div 15
        TPalette spread;
        for (std::uint32_t n = 0; n < 16; ++n) spread.push_back(n / 5 < e.Palette.size() ? e.Palette[n / 5] : 0);
        e.Palette = spread;
      }
      break;
    }
    default:
      e.BitsPerPixel = d.Color == 6 ? 32 : 24;
  }
  for (std::uint32_t y = 0; y < d.Height; ++y)
    for (std::uint32_t x = 0; x < d.Width; ++x) {
      std::uint32_t v;
      if (d.Color == 2 || d.Color == 6) {
        // Colour channels go through gamma; alpha is only scaled to 8 bits and sits in the top
        // byte, giving 0xAARRGGBB.
        v = gamma(to8(d.Sample(x, y, 0))) << 16 | gamma(to8(d.Sample(x, y, 1))) << 8 |
            gamma(to8(d.Sample(x, y, 2)));
        if (d.Color == 6) v |= to8(d.Sample(x, y, 3)) << 24;
      } else {
        // Indexed samples stay raw indexes; grey samples keep their level, and grey with alpha
        // keeps only channel 0, its grey.
        v = d.Color == 3 ? d.Sample(x, y, 0) : to8(d.Sample(x, y, 0));
        if (d.Depth == 2) v *= 5;
      }
      e.Values.push_back(v);
    }
  if (!d.Bkgd.empty()) {
    // An indexed background is the palette index as written; grey is masked to 16 bits at depths 2
    // and 16, else to 8; RGB packs red into the low byte, the reverse of the pixel values.
    if (d.Color == 3) e.BackgroundColor = d.Bkgd[0];
    else if (d.Bkgd.size() == 1) e.BackgroundColor = scaled(d.Bkgd[0]) & (d.Depth == 2 || d.Depth == 16 ? 0xFFFF : 0xFF);
    else e.BackgroundColor = (scaled(d.Bkgd[0]) & 0xFF) | (scaled(d.Bkgd[1]) & 0xFF) << 8 | (scaled(d.Bkgd[2]) & 0xFF) << 16;
  }
  if (!d.Trns.empty()) {
    if (d.Color == 3) {
      // All 256 alphas start opaque, and the tRNS entries overwrite the first ones.
      e.Transparency.assign(256, 255);
      for (std::size_t i = 0; i < d.Trns.size(); ++i) e.Transparency[i] = static_cast<Byte>(d.Trns[i]);
    } else if (d.Color == 0) {
      // The grey level repeats into all three bytes; colour types 4 and 6 leave TransparentColor
      // at its initial value.
      e.TransparentColor = (scaled(d.Trns[0]) & 0xFF) * 0x010101u;
    } else if (d.Color == 2) {
      e.TransparentColor = (scaled(d.Trns[0]) & 0xFF) | (scaled(d.Trns[1]) & 0xFF) << 8 | (scaled(d.Trns[2]) & 0xFF) << 16;
    }
  }
  return e;
}
