// Key-colour corners of a border element take the parent's pixels in a control's cache: every
// key pixel of each corner area, nothing else, and no read outside a bitmap whose element
// rectangle runs past it.
#include "skin/controls/bordercorners.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t Key = 0xFFFF00FFu;  // opaque fuchsia, as masters load
constexpr std::uint32_t Edge = 0xFF404040u;
constexpr std::uint32_t Inside = 0xFF102030u;

// A 3-frame element of 8 x 8 frames with 3-pixel borders; each frame's corners are key-coloured
// in a triangle (x + y < 2 from the outer corner).
TPixelBuffer Element() {
  TPixelBuffer e(24, 8);
  for (std::int32_t y = 0; y < 8; ++y)
    for (std::int32_t x = 0; x < 24; ++x) {
      const std::int32_t fx = x % 8;
      const std::int32_t dx = std::min(fx, 7 - fx), dy = std::min(y, 7 - y);
      e.Pixel(x, y) = dx + dy < 2 ? Key : Edge;
    }
  return e;
}

TPixelBuffer Filled(std::int32_t w, std::int32_t h, std::uint32_t pixel) {
  TPixelBuffer b(w, h);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) b.Pixel(x, y) = pixel;
  return b;
}

// The parent: a pattern that differs at every pixel, with an alpha the cache must not take.
TPixelBuffer Pattern(std::int32_t w, std::int32_t h) {
  TPixelBuffer b(w, h);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      b.Pixel(x, y) = 0x7F000000u | static_cast<std::uint32_t>(x << 8 | y);
  return b;
}

bool KeyCorner(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  const std::int32_t dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
  return (dx < 3 && dy < 3) && dx + dy < 2;
}

TEST(BorderCorners, KeyPixelsTakeTheParentAtTheWindowsOffsetAndNothingElseChanges) {
  TPixelBuffer element = Element();
  TPixelBuffer cache = Filled(40, 20, Inside);
  TPixelBuffer parent = Pattern(100, 60);
  TacBorderCornerSource source{element.View(), Rect(8, 0, 16, 8), 3, 3, 3, 3};
  PaintKeyedBorderCorners(cache.View(), {40, 20}, source, parent.View(), {30, 12}, std::nullopt);
  for (std::int32_t y = 0; y < 20; ++y)
    for (std::int32_t x = 0; x < 40; ++x) {
      const std::uint32_t expected =
          KeyCorner(x, y, 40, 20) ? (0xFF000000u | static_cast<std::uint32_t>((x + 30) << 8 | (y + 12)))
                                  : Inside;
      ASSERT_EQ(cache.Pixel(x, y), expected) << x << "," << y;
    }
}

TEST(BorderCorners, WithoutAParentBitmapTheFillColourIsTakenWhole) {
  TPixelBuffer element = Element();
  TPixelBuffer cache = Filled(10, 10, Inside);
  TacBorderCornerSource source{element.View(), Rect(0, 0, 8, 8), 3, 3, 3, 3};
  PaintKeyedBorderCorners(cache.View(), {10, 10}, source, TPixelView{}, {0, 0}, 0xFF00C000u);
  EXPECT_EQ(cache.Pixel(0, 0), 0xFF00C000u);
  EXPECT_EQ(cache.Pixel(9, 9), 0xFF00C000u);
  EXPECT_EQ(cache.Pixel(2, 0), Inside);
  PaintKeyedBorderCorners(cache.View(), {10, 10}, source, TPixelView{}, {0, 0}, std::nullopt);
  EXPECT_EQ(cache.Pixel(2, 0), Inside) << "no fill colour changes nothing";
}

TEST(BorderCorners, AnElementRunningPastItsBitmapReadsNothingOutsideIt) {
  // The state's frame starts at x 16 of a 24-pixel bitmap but claims 16 pixels: its right
  // corners lie past the bitmap, and a parent smaller than the window is skipped where it ends.
  TPixelBuffer element = Element();
  TPixelBuffer cache = Filled(40, 20, Inside);
  TPixelBuffer parent = Pattern(35, 60);
  TacBorderCornerSource source{element.View(), Rect(16, -4, 32, 12), 3, 3, 3, 3};
  PaintKeyedBorderCorners(cache.View(), {40, 20}, source, parent.View(), {0, 0}, std::nullopt);
  for (std::int32_t y = 0; y < 20; ++y)
    for (std::int32_t x = 37; x < 40; ++x) EXPECT_EQ(cache.Pixel(x, y), Inside) << x << "," << y;
  // Far outside in every direction: nothing is read, nothing written.
  source.Frame = Rect(-1000000, -1000000, 2000000, 2000000);
  PaintKeyedBorderCorners(cache.View(), {40, 20}, source, parent.View(), {-5, 1000}, std::nullopt);
  source.Frame = Rect(0, 0, 8, 8);
  PaintKeyedBorderCorners(cache.View(), {400, 200}, source, parent.View(), {0, 0}, std::nullopt);
}

}  // namespace
