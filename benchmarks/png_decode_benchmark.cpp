// Decoding the larger images of the PNG test corpus with our reader and with libpng (raw
// samples, deinterlaced), from memory, and printing the time per decode and the ratio.
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "skin/graphics/pngimage.h"

namespace {

struct TMemoryReader {
  const Byte* Data;
  std::size_t Size, Position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<TMemoryReader*>(png_get_io_ptr(png));
  if (reader->Position + count > reader->Size) png_error(png, "read past end");
  std::memcpy(out, reader->Data + reader->Position, count);
  reader->Position += count;
}

std::size_t DecodeWithLibpng(const Bytes& file) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  TMemoryReader reader{file.data(), file.size(), 0};
  std::vector<Byte> image;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    std::size_t rowBytes = png_get_rowbytes(png, info), height = png_get_image_height(png, info);
    image.resize(rowBytes * height);
    for (std::size_t y = 0; y < height; ++y) rows.push_back(image.data() + y * rowBytes);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return image.size();
}

std::size_t DecodeWithOurs(const Bytes& file) {
  TBytesStream stream(file);
  TPngImage png;
  png.LoadFromStream(stream);
  return static_cast<std::size_t>(png.Image().Height() * png.Image().Stride());
}

template <typename Decode>
double MillisecondsPerDecode(const Bytes& file, Decode decode) {
  using Clock = std::chrono::steady_clock;
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {  // best of five rounds of twenty decodes
    auto start = Clock::now();
    std::size_t sink = 0;
    for (int i = 0; i < 20; ++i) sink += decode(file);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / 20;
    if (sink == 0) std::puts("nothing decoded");
    best = std::min(best, ms);
  }
  return best;
}

}  // namespace

int main() {
  std::string folder = std::string(VELMORA_TEST_DATA) + "/png/valid";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("large_", 0) == 0 && entry.path().extension() == ".png")
      files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  std::printf("%-28s %10s %10s %7s\n", "file", "ours ms", "libpng ms", "ratio");
  for (const std::string& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bytes file(data.begin(), data.end());
    double ours = MillisecondsPerDecode(file, DecodeWithOurs);
    double theirs = MillisecondsPerDecode(file, DecodeWithLibpng);
    std::printf("%-28s %10.3f %10.3f %7.2f\n", std::filesystem::path(path).filename().c_str(), ours,
                theirs, ours / theirs);
  }
  return 0;
}
