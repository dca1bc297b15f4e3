// A PNG picture turned into a 32-bit bitmap with its transparency by our reader, beside libpng
// decoding the same file to BGRA, both from memory. Each round times several decodes of one
// then of the other (the order alternating); the figure is the mean over the rounds, since the
// best single decode hides what fresh memory and the allocator cost. The memory a first decode
// touches is measured in a process of its own (its peak resident size grows by that much). The
// path of a picture loaded from a stream (read whole, then made a bitmap) is timed beside them.
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/pngdecoder.h"

namespace {

constexpr int kRounds = 9;
constexpr int kDecodesPerRound = 8;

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

// Blue, green, red, alpha bytes, 8 bits each, opaque where the file has no alpha.
std::size_t DecodeWithLibpng(const Bytes& file) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  TMemoryReader reader{file.data(), file.size(), 0};
  std::unique_ptr<Byte[]> image;
  std::vector<png_bytep> rows;
  std::size_t size = 0;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    png_set_expand(png);  // palette to colours, grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    std::size_t rowBytes = png_get_rowbytes(png, info), height = png_get_image_height(png, info);
    size = rowBytes * height;
    image.reset(new Byte[size]);  // as a caller's bitmap: not cleared first
    for (std::size_t y = 0; y < height; ++y) rows.push_back(image.get() + y * rowBytes);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return size;
}

std::size_t DecodeWithOurs(const Bytes& file) {
  TBytesStream stream(file);
  TPngDecoder png;
  return png.LoadBitmap32(stream, false).Pixels().size() * 4;
}

// The path of a picture loaded from a PNG stream: the whole image read, then its 32-bit bitmap,
// the picture freed after as the loaders of PNG streams and files do.
std::size_t DecodeAsPicture(const Bytes& file) {
  TBytesStream stream(file);
  TPngDecoder png;
  png.LoadFromStream(stream);
  return AssignPngToBitmap32(std::move(png), false).Pixels().size() * 4;
}

using TDecode = std::size_t (*)(const Bytes&);

double MillisecondsPerDecode(const Bytes& file, TDecode decode) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  std::size_t sink = 0;
  for (int i = 0; i < kDecodesPerRound; ++i) sink += decode(file);
  if (sink == 0) std::puts("nothing decoded");
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kDecodesPerRound;
}

// How much a first decode raises the peak resident size, in a process of its own.
double TouchedMegabytes(const Bytes& file, TDecode decode) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    decode(file);
    getrusage(RUSAGE_SELF, &after);
    double megabytes = static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024;
    ssize_t written = write(pipeEnds[1], &megabytes, sizeof megabytes);
    _exit(written == sizeof megabytes ? 0 : 1);
  }
  double megabytes = -1;
  if (read(pipeEnds[0], &megabytes, sizeof megabytes) != sizeof megabytes) megabytes = -1;
  waitpid(child, nullptr, 0);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  return megabytes;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Bytes(data.begin(), data.end());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";  // a part of the names to measure
  std::string folder = std::string(VELMORA_TEST_DATA) + "/png/valid";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("large_", 0) == 0 &&
        entry.path().extension() == ".png" && entry.path().string().find(only) != std::string::npos)
      files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());

  // Memory first, while this process has decoded nothing.
  std::vector<double> touchedOurs, touchedLibpng;
  for (const std::string& path : files) {
    Bytes file = ReadFile(path);
    touchedOurs.push_back(TouchedMegabytes(file, DecodeWithOurs));
    touchedLibpng.push_back(TouchedMegabytes(file, DecodeWithLibpng));
  }

  std::printf("%-26s %9s %9s %6s %6s %6s %8s %8s %8s %10s %6s\n", "file", "ours ms", "libpng ms",
              "ratio", "min", "median", "bitmap", "ours MB", "libpng", "picture ms", "ratio");
  for (std::size_t f = 0; f < files.size(); ++f) {
    Bytes file = ReadFile(files[f]);
    double ours = 0, theirs = 0, picture = 0;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
      double a, b;
      if (round % 2 == 0) {
        a = MillisecondsPerDecode(file, DecodeWithOurs);
        b = MillisecondsPerDecode(file, DecodeWithLibpng);
      } else {
        b = MillisecondsPerDecode(file, DecodeWithLibpng);
        a = MillisecondsPerDecode(file, DecodeWithOurs);
      }
      ours += a / kRounds;
      theirs += b / kRounds;
      picture += MillisecondsPerDecode(file, DecodeAsPicture) / kRounds;
      ratios.push_back(a / b);
    }
    std::sort(ratios.begin(), ratios.end());
    double bitmap = static_cast<double>(DecodeWithLibpng(file)) / (1024 * 1024);
    std::printf("%-26s %9.3f %9.3f %6.2f %6.2f %6.2f %8.2f %8.2f %8.2f %10.3f %6.2f\n",
                std::filesystem::path(files[f]).stem().c_str(), ours, theirs, ours / theirs,
                ratios.front(), ratios[ratios.size() / 2], bitmap, touchedOurs[f],
                touchedLibpng[f], picture, picture / theirs);
  }
  std::printf("ratio: mean time per decode over %d rounds of %d, ours / libpng; min and median of "
              "the rounds' ratios; picture: the whole image read, then its 32-bit bitmap and the "
              "picture freed, as the PNG loaders take it, and its ratio to libpng.\n"
              "MB: peak resident growth of a first decode in a fresh "
              "process, beside the 32-bit bitmap's size.\n", kRounds, kDecodesPerRound);
  return 0;
}
