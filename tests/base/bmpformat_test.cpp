// BMP files turned into 32-bit pixels: every bit depth with its colour table or bit fields, rows
// stored either way up, and damaged files refused.
#include "base/bmpformat.h"

#include <gtest/gtest.h>

#include "base/bmp_builder.h"
#include "base/exceptions.h"

namespace {

TEST(BmpFormat, EveryBitDepthGivesItsColours) {
  struct TCase {
    const char* Name;
    TBmpBuilder File;
    std::uint32_t TopLeft, TopRight, BottomLeft;
    bool Alpha;
  };
  const TCase cases[] = {
      {"1 bit", {.Bits = 1, .Palette = {0x000000, 0xFFFFFF}, .Pixels = {0x40, 0, 0, 0, 0x80, 0, 0, 0}},
       0xFFFFFF, 0x000000, 0x000000, false},
      {"4 bits", {.Bits = 4, .Palette = {0x112233, 0x445566}, .ClrUsed = 2, .Pixels = {0x10, 0, 0, 0, 0x01, 0, 0, 0}},
       0x112233, 0x445566, 0x445566, false},
      {"8 bits, top-down", {.Height = -2, .Bits = 8, .Palette = {0xFF00FF, 0x00FF00}, .ClrUsed = 2, .Pixels = {0, 1, 0, 0, 1, 0, 0, 0}},
       0xFF00FF, 0x00FF00, 0x00FF00, false},
      {"16 bits 5-5-5", {.Bits = 16, .Pixels = {0x1F, 0, 0, 0x7C, 0xE0, 0x03, 0, 0}}, 0x00FF00, 0x000000, 0x0000FF, false},
      {"16 bits 5-6-5", {.Bits = 16, .Compression = 3, .Masks = {0xF800, 0x07E0, 0x001F}, .Pixels = {0x1F, 0, 0, 0xF8, 0xE0, 0x07, 0, 0}},
       0x00FF00, 0x000000, 0x0000FF, false},
      {"24 bits", {.Pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}}, 0x090807, 0x0C0B0A, 0x030201, false},
      {"32 bits", {.Bits = 32, .Pixels = {1, 2, 3, 0x80, 4, 5, 6, 0xFF, 7, 8, 9, 0, 10, 11, 12, 0x10}},
       0x00090807, 0x100C0B0A, 0x80030201, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    bool alpha = !c.Alpha;
    TPixelBuffer p = DecodeBmp32(c.File.Build(), alpha);
    ASSERT_EQ(p.Width(), 2);
    ASSERT_EQ(p.Height(), 2);
    EXPECT_EQ(p.Pixel(0, 0), c.TopLeft);
    EXPECT_EQ(p.Pixel(1, 0), c.TopRight);
    EXPECT_EQ(p.Pixel(0, 1), c.BottomLeft);
    EXPECT_EQ(alpha, c.Alpha);
  }
}

TEST(BmpFormat, DamagedFilesAreRefused) {
  bool alpha = false;
  Bytes good = TBmpBuilder{.Pixels = Bytes(16, 0)}.Build();
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, std::size_t{30}, good.size() - 1}) {
    EXPECT_THROW(DecodeBmp32(good.substr(0, cut), alpha), EInvalidGraphic) << cut;
  }
  Bytes huge = TBmpBuilder{.Width = 100000, .Height = 100000, .Pixels = Bytes(16, 0)}.Build();
  EXPECT_THROW(DecodeBmp32(huge, alpha), EInvalidGraphic);
}

// Sizes whose byte counts pass 32 bits, or whose 32-bit pixels would take gigabytes, stated by a
// file of a few bytes: refused before anything is allocated or written.
TEST(BmpFormat, HugeSizesInASmallFileAreRefused) {
  bool alpha = false;
  const std::vector<std::uint32_t> palette(16, 0x808080);
  const Bytes run = {2, 0x11, 0, 1};  // two pixels, end of bitmap
  const TBmpBuilder cases[] = {
      {.Width = INT32_MAX, .Height = INT32_MAX, .Bits = 32, .Pixels = Bytes(16, 0)},
      {.Width = INT32_MAX, .Height = -INT32_MAX, .Bits = 24, .Pixels = Bytes(16, 0)},
      // Four bits a pixel: a row of 512 MB, whose bit count no longer fits an int.
      {.Width = (1 << 30) - 7, .Height = 1, .Bits = 4, .Compression = 2, .Palette = palette,
       .Pixels = run},
      {.Width = 1 << 28, .Height = 2, .Bits = 8, .Compression = 1,
       .Palette = std::vector<std::uint32_t>(256, 0), .Pixels = run},
  };
  for (const TBmpBuilder& c : cases)
    EXPECT_THROW(DecodeBmp32(c.Build(), alpha), EInvalidGraphic) << c.Width << " x " << c.Height;
}

}  // namespace
