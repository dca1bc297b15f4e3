// PNG pictures made 32-bit bitmaps through the picture class, beside the direct decoding that
// the skin start-up uses (win build, under Wine, where every bitmap's pixels are a DIB section
// of fresh memory). Three paths, from the same bytes in memory:
//   direct:  TPngDecoder::LoadBitmap32, the rows straight into a 32-bit bitmap;
//   loader:  LoadBitmapFromPngStream, a TPNGGraphic loaded then made the bitmap and freed, as
//            the alpha image list and the skin manager load PNG data;
//   kept:    a TPNGGraphic loaded, then AssignPngToBitmap32 into a bitmap while the picture
//            stays (as a hint picture's does);
//   section: no decoding, a 32-bit DIB section of the picture's size written once and freed:
//            what any path that ends in a bitmap pays beside the direct one for fresh memory.
// Each round times several loads of each, the order turning; the figures are means over the
// rounds and the median of the rounds' ratios to the direct path.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/pngdecoder.h"
#include "base/streams.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pnggraphic_win.h"

namespace {

constexpr int kRounds = 9;
constexpr int kLoadsPerRound = 8;

using TLoad = std::function<int(const Bytes&)>;

int Direct(const Bytes& file) {
  TBytesStream stream(file);
  TPngDecoder png;
  return png.LoadBitmap32(stream, false).Width();
}

int Loader(const Bytes& file) {
  TBytesStream stream(file);
  TBitmap bitmap;
  LoadBitmapFromPngStream(bitmap, stream);
  return bitmap.Width();
}

int Kept(const Bytes& file) {
  TBytesStream stream(file);
  TPNGGraphic png;
  png.LoadFromStream(stream);
  TBitmap bitmap;
  AssignPngToBitmap32(bitmap, png);
  return bitmap.Width();
}

int Section(const Bytes& file) {
  TBytesStream stream(file);
  TPngDecoder png;
  png.ReadImageProperties(stream, 0);
  TDibFormat format;
  format.Width = static_cast<std::int32_t>(png.ImageProperties().Width);
  format.Height = static_cast<std::int32_t>(png.ImageProperties().Height);
  format.BitCount = 32;
  Byte* bits = nullptr;
  TBitmapHandle section = CreateDibSection(format, bits);
  std::fill_n(bits, format.ImageSize(), Byte{0x80});
  return format.Width;
}

double MillisecondsPerLoad(const Bytes& file, const TLoad& load) {
  const auto start = std::chrono::steady_clock::now();
  int sink = 0;
  for (int i = 0; i < kLoadsPerRound; ++i) sink += load(file);
  if (sink == 0) std::puts("nothing loaded");
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
         kLoadsPerRound;
}

Bytes ReadFile(const String& name) {
  TFileStream stream(name, fmOpenRead);
  Bytes data(static_cast<std::size_t>(stream.Size()), 0);
  stream.ReadBuffer(data.data(), stream.Size());
  return data;
}

}  // namespace

int main() {
  const char* names[] = {"large_rgba8_1024x768", "large_rgba8_400x300", "large_rgb8_1024x768",
                         "large_pal8_512x512"};
  std::printf("%-22s %10s %10s %10s %10s %7s %7s\n", "file", "direct ms", "loader ms", "kept ms",
              "section ms", "loader", "kept");
  for (const char* name : names) {
    const Bytes file = ReadFile(Utf8ToString(std::string(VELMORA_TEST_DATA "/png/valid/") + name + ".png"));
    const TLoad loads[4] = {Direct, Loader, Kept, Section};
    double means[4] = {};
    std::vector<double> loaderRatios, keptRatios;
    for (int round = 0; round < kRounds; ++round) {
      double ms[4];
      for (int k = 0; k < 4; ++k) {
        const int which = (round + k) % 4;
        ms[which] = MillisecondsPerLoad(file, loads[which]);
      }
      for (int k = 0; k < 4; ++k) means[k] += ms[k] / kRounds;
      loaderRatios.push_back(ms[1] / ms[0]);
      keptRatios.push_back(ms[2] / ms[0]);
    }
    std::sort(loaderRatios.begin(), loaderRatios.end());
    std::sort(keptRatios.begin(), keptRatios.end());
    std::printf("%-22s %10.3f %10.3f %10.3f %10.3f %7.2f %7.2f\n", name, means[0], means[1],
                means[2], means[3], loaderRatios[kRounds / 2], keptRatios[kRounds / 2]);
  }
  std::printf("ms: mean per load over %d rounds of %d; loader, kept: median of the rounds' ratios "
              "to the direct path.\n", kRounds, kLoadsPerRound);
  return 0;
}
