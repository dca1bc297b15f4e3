// The PNG pixel pipeline: colour set-up per colour type and depth, inflating the IDAT chunks row
// by row, unfiltering, Adam7 passes, and the colour manager's conversion into the scan lines.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

#include "base/pngbitmap32.h"
#include "base/pngfilters.h"
#include "base/pngdecoder.h"

namespace {

struct TPass {
  std::uint32_t FirstColumn, FirstRow, ColumnStep, RowStep;
  std::uint8_t Mask;  // bit 7 - c set when the pass fills column c of every group of eight
};

constexpr TPass Adam7[7] = {{0, 0, 8, 8, 0x80}, {4, 0, 8, 8, 0x08}, {0, 4, 4, 8, 0x88},
                            {2, 0, 4, 4, 0x22}, {0, 2, 2, 4, 0xAA}, {1, 0, 2, 2, 0x55},
                            {0, 1, 1, 2, 0xFF}};
constexpr TPass Whole[1] = {{0, 0, 1, 1, 0xFF}};

// Pixels (or rows) of a pass across `size`, the first at `first`: size > first.
std::uint64_t PassCount(std::uint32_t size, std::uint32_t first, std::uint32_t step) {
  return (std::uint64_t{size} + step - first - 1) / step;
}

const char16_t* const BadPalette = u"Cannot load image. Palette in PNG file is invalid.";

}  // namespace

int TPngDecoder::SetupColorDepth() {
  const int depth = BitDepth(), type = ColorType();
  auto allowed = [&](std::initializer_list<int> depths) {
    return std::find(depths.begin(), depths.end(), depth) != depths.end();
  };
  bool valid = (type == 0 && allowed({1, 2, 4, 8, 16})) || (type == 2 && allowed({8, 16})) ||
               (type == 3 && allowed({1, 2, 4, 8})) || (type == 4 && allowed({8, 16})) ||
               (type == 6 && allowed({8, 16}));
  if (!valid) throw EInvalidGraphic(u"Invalid color format in PNG file.");

  static constexpr TColorScheme sources[7] = {csG, csUnknown, csRGB, csIndexed, csGA, csUnknown, csRGBA};
  static constexpr TColorScheme targets[7] = {csG, csUnknown, csBGR, csIndexed, csIndexed, csUnknown, csBGRA};
  static constexpr std::uint8_t samples[7] = {1, 0, 3, 1, 1, 0, 4};
  static constexpr int channels[7] = {1, 0, 3, 1, 2, 0, 4};
  TColorManager& cm = FColorManager;
  cm.SetSourceColorScheme(sources[type]);
  cm.SetTargetColorScheme(targets[type]);
  cm.SetSourceSamplesPerPixel(samples[type]);
  cm.SetTargetSamplesPerPixel(samples[type]);
  cm.SetSourceBitsPerSample(static_cast<std::uint8_t>(depth));
  // Two-bit pictures become four-bit ones (samples times 5); 16-bit samples become 8-bit.
  std::uint8_t target = depth == 2 ? 4 : depth == 16 ? 8 : static_cast<std::uint8_t>(depth);
  cm.SetTargetBitsPerSample(type == 0 || type == 3 ? target : 8);
  if (type == 0 || type == 4) FPalette = cm.CreateGrayscalePalette(false);
  FColorSetUp = true;
  return std::max(1, depth * channels[type] / 8);  // the filters' distance to the left pixel
}

void TPngDecoder::ReadImageData() {
  if (!FColorSetUp) {
    if (ColorType() == 3) throw EInvalidGraphic(BadPalette);  // indices without colours
    FSourceBPP = SetupColorDepth();
  }
  const int depth = BitDepth();
  const std::size_t samples = depth == 16 ? FSourceBPP / 2 : FSourceBPP;
  const std::uint32_t width = FImageProperties.Width, height = FImageProperties.Height;
  auto rowSize = [&](std::uint64_t columns) { return (columns * depth + 7) / 8 * samples; };
  const bool interlaced = FHeader[12] == 1;
  std::uint64_t rawSize = 0;
  const std::span<const TPass> passes = interlaced ? std::span<const TPass>(Adam7) : Whole;
  for (const TPass& pass : passes) {
    if (width <= pass.FirstColumn || height <= pass.FirstRow) continue;
    rawSize += PassCount(height, pass.FirstRow, pass.RowStep) *
               (rowSize(PassCount(width, pass.FirstColumn, pass.ColumnStep)) + 1);
  }
  CheckImageDataSize(rawSize);

  int bitsPerPixel = FColorManager.PixelFormatFor(true);
  TPalette palette = ColorType() == 2 || ColorType() == 6 ? TPalette{} : FPalette;
  auto w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
  // Rows that the data does not reach keep the background.
  if (!interlaced && FToBitmap32) {
    ReadRowsToBitmap32(rowSize(width), bitsPerPixel, palette);
  } else if (!interlaced) {
    FImage = NewImage(w, h, bitsPerPixel, std::move(palette));
    struct TCompletion {  // also when the data fails: the picture keeps what was reached
      TDibImage& Image;
      TColor Background;
      ~TCompletion() { Image.CompleteRows(Background); }
    } completion{FImage, FBackgroundColor};
    ReadRows(rowSize(width), [&](const Byte* row) {
      FColorManager.ConvertRow(row, FImage.AddRow(), width, 0xFF);
    });
  } else {
    FImage = NewImage(w, h, bitsPerPixel, std::move(palette));
    FImage.CompleteRows(FBackgroundColor);  // the passes then write over it
    std::vector<Byte> rowA(rowSize(width) + 1), rowB(rowSize(width) + 1);
    Byte* current = rowA.data();
    Byte* previous = rowB.data();
    for (const TPass& pass : Adam7) {
      if (width <= pass.FirstColumn) continue;
      std::size_t passSize = rowSize(PassCount(width, pass.FirstColumn, pass.ColumnStep));
      std::memset(previous, 0, passSize + 1);
      bool complete = true;
      for (std::uint32_t y = pass.FirstRow; y < height && complete; y += pass.RowStep) {
        complete = ReadRow(current, passSize + 1);
        if (!complete) break;
        ApplyFilter(current[0], current + 1, previous + 1, passSize);
        FColorManager.ConvertRow(current + 1, FImage.Row(static_cast<std::int32_t>(y)), width,
                                 pass.Mask);
        std::swap(current, previous);
      }
      if (!complete) break;
    }
  }
  while (ChunkIs("IDAT")) {  // image data the rows did not need
    ReadChunkData();
    ReadChunkHeader();
  }
}

TDibImage TPngDecoder::NewImage(std::int32_t width, std::int32_t height, int bitsPerPixel,
                                TPalette palette) {
  if (!FImageMemory) return TDibImage::WithRowsToCome(width, height, bitsPerPixel, std::move(palette));
  bool bottomUp = false;
  Byte* bits = FImageMemory(width, height, bitsPerPixel, palette, bottomUp);
  return TDibImage::WithRowsToComeAt(bits, bottomUp, width, height, bitsPerPixel, std::move(palette));
}

template <typename Take>
void TPngDecoder::ReadRows(std::size_t rowSize, Take take) {
  std::vector<Byte> rowA(rowSize + 1), rowB(rowSize + 1);
  Byte* current = rowA.data();
  Byte* previous = rowB.data();
  for (std::uint32_t y = 0; y < FImageProperties.Height; ++y) {
    if (!ReadRow(current, rowSize + 1)) break;
    ApplyFilter(current[0], current + 1, previous + 1, rowSize);
    take(static_cast<const Byte*>(current + 1));
    std::swap(current, previous);
  }
}

void TPngDecoder::ReadRowsToBitmap32(std::size_t rowSize, int bitsPerPixel,
                                   const TPalette& palette) {
  const std::uint32_t width = FImageProperties.Width;
  const std::size_t pixelCount = std::size_t{width} * FImageProperties.Height;
  auto rows32 = std::make_shared<const TPngBitmap32Rows>(*this, bitsPerPixel, palette,
                                                         FTransparentKey);
  // The bitmap grows row by row, uninitialised, each row copied in whole from one made in a
  // buffer that stays in the cache: its memory is written once, and by a block copy, which
  // costs less on fresh memory than stores pixel by pixel.
  TPixels pixels;
  pixels.reserve(pixelCount);
  std::vector<std::uint32_t> made(width, 0xFF000000u);
  auto addRow = [&] {
    pixels.resize(pixels.size() + width);
    std::memcpy(pixels.data() + pixels.size() - width, made.data(), std::size_t{width} * 4);
  };
  // RGB and RGBA rows go straight into 32-bit pixels, RGB ones over an opaque alpha that the
  // colour manager leaves as it is; the others through a scan line of the picture.
  TColorManager toPixels = FColorManager;
  toPixels.SetTargetColorScheme(csBGRA);
  toPixels.SetTargetSamplesPerPixel(4);
  TDibImage line(static_cast<std::int32_t>(width), 1, bitsPerPixel, palette);
  ReadRows(rowSize, [&](const Byte* row) {
    if (bitsPerPixel >= 24) {
      toPixels.ConvertRow(row, reinterpret_cast<Byte*>(made.data()), width, 0xFF);
    } else {
      FColorManager.ConvertRow(row, line.Row(0), width, 0xFF);
      rows32->Convert(line.Row(0), made.data(), line.Width());
    }
    addRow();
  });
  line.Fill(FBackgroundColor);  // the rows the data does not reach
  rows32->Convert(line.Row(0), made.data(), line.Width());
  while (pixels.size() < pixelCount) addRow();
  FBitmap32 = TPixelBuffer(line.Width(), static_cast<std::int32_t>(FImageProperties.Height),
                           std::move(pixels));
  rows32->Finish(FBitmap32.View());
  FBitmap32Rows = std::move(rows32);
}

bool TPngDecoder::ReadRow(Byte* buffer, std::size_t count) {
  Byte* dest = buffer;
  std::size_t left = count;
  while (left > 0) {
    while (FIDATRead == FIDATSize) {  // empty IDAT chunks are passed over
      if (!ChunkIs("IDAT")) return false;
      ReadChunkData();
      FIDATSize = FChunk.Length;
      FIDATRead = 0;
      ReadChunkHeader();
    }
    const Byte* source = FRawBuffer.data() + FIDATRead;
    Byte* out = dest;
    FDecoder->Decode(source, out, static_cast<std::uint32_t>(FIDATSize - FIDATRead),
                     static_cast<std::uint32_t>(left));
    FIDATRead = static_cast<std::size_t>(source - FRawBuffer.data());
    left -= static_cast<std::size_t>(out - dest);
    dest = out;
    int result = FDecoder->ZLibResult();
    if (result == Z_STREAM_END) {
      if (left > 0 || FIDATRead < FIDATSize)
        throw EInvalidGraphic(u"Cannot load image. Extra compressed data found in PNG file.");
      return true;
    }
    if (result != Z_OK)
      throw EInvalidGraphic(u"Cannot load image. Compression error found in PNG file.");
  }
  return true;
}

void TPngDecoder::ApplyFilter(Byte filter, Byte* row, const Byte* previous, std::size_t count) const {
  UnfilterRow(filter, row, previous, count, FSourceBPP);
}
