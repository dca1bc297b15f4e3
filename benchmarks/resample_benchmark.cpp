// Resampling a 1920 x 1080 RGBA picture to 1280 x 720 with the Mitchell filter, as one whole
// process; resample_benchmark.sh runs it alternately with the same resize in Pillow.
//
//   resample_benchmark --write-input FILE   writes the picture (raw RGBA) both sides read
//   resample_benchmark FILE ROUNDS          reads it and resizes it ROUNDS times
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "skin/graphics/resample.h"

namespace {

constexpr int Width = 1920, Height = 1080;

// Smooth shapes with noise, so that the filter has edges and gradients to work on.
std::vector<Byte> MakePicture() {
  std::vector<Byte> rgba(std::size_t(Width) * Height * 4);
  std::uint32_t seed = 12345;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      Byte* p = &rgba[(std::size_t(y) * Width + x) * 4];
      p[0] = Byte((x * 255 / Width + (seed >> 28)) & 0xFF);
      p[1] = Byte(((x / 40 + y / 40) % 2) * 200 + (seed >> 29));
      p[2] = Byte((y * 255 / Height) ^ ((x * y) >> 9));
      p[3] = Byte(128 + ((x + y) % 128));
    }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-input") == 0) {
    std::vector<Byte> rgba = MakePicture();
    std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(rgba.data()),
                                                   std::streamsize(rgba.size()));
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s --write-input FILE | FILE ROUNDS\n", argv[0]);
    return 2;
  }
  std::vector<Byte> rgba(std::size_t(Width) * Height * 4);
  std::ifstream(argv[1], std::ios::binary).read(reinterpret_cast<char*>(rgba.data()),
                                                std::streamsize(rgba.size()));
  // Our pixels are stored blue, green, red, alpha.
  TPixelBuffer src(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const Byte* p = &rgba[(std::size_t(y) * Width + x) * 4];
      src.Pixel(x, y) = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
  const int rounds = std::atoi(argv[2]);
  std::uint32_t check = 0;
  for (int i = 0; i < rounds; ++i) {
    TPixelBuffer dst;
    StretchBitmapFiltered(src.View(), dst, 1280, 720, ResampleMitchell);
    check += dst.Pixel(640, 360);
  }
  std::printf("%u\n", check);
  return 0;
}
