// The nearest-neighbour stretch against a plain per-pixel reference, clipping included.
#include "skin/engine/pixelblit.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "painter_fixture.h"

namespace {

// Each destination pixel asks for its source pixel and takes it when both lie inside.
void StretchReference(TPixelBuffer& dst, std::int32_t x, std::int32_t y, std::int32_t dw,
                      std::int32_t dh, TPixelBuffer& src, std::int32_t sx, std::int32_t sy,
                      std::int32_t sw, std::int32_t sh) {
  // An empty source rectangle paints nothing. A zero dw or dh leaves the loops below empty, so the
  // divisions never see a zero.
  if (sw <= 0 || sh <= 0) return;
  // 64-bit indices keep i * sw and j * sh from overflowing 32 bits.
  for (std::int64_t j = 0; j < dh; ++j)
    for (std::int64_t i = 0; i < dw; ++i) {
      // Source coordinates are floor(i * sw / dw) from the source rectangle's origin. When halving
      // 10 to 5, destination column 3 reads source column 6; when doubling 5 to 10, columns 6 and
      // 7 both read 3.
      const std::int64_t tx = x + i, ty = y + j, fx = sx + i * sw / dw, fy = sy + j * sh / dh;
      // Both ends are clipped per pixel, so a pixel whose target or source lies outside its bitmap
      // keeps its old value.
      if (tx >= 0 && ty >= 0 && tx < dst.Width() && ty < dst.Height() && fx >= 0 && fy >= 0 &&
          fx < src.Width() && fy < src.Height())
        dst.Pixel(static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty)) =
            src.Pixel(static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy));
    }
}

// Per case: destination bitmap size, destination rectangle X, Y, W, H, source bitmap size, and
// source rectangle SX, SY, SW, SH.
struct TStretchCase {
  const char* Name;
  std::int32_t DstW, DstH, X, Y, W, H, SrcW, SrcH, SX, SY, SW, SH;
};

TEST(PixelBlit, StretchMatchesThePerPixelReference) {
  const TStretchCase cases[] = {
      {"identity", 9, 7, 0, 0, 9, 7, 9, 7, 0, 0, 9, 7},
      {"halving", 5, 4, 0, 0, 5, 4, 10, 8, 0, 0, 10, 8},
      {"doubling", 10, 8, 0, 0, 10, 8, 5, 4, 0, 0, 5, 4},
      {"odd shrink inside a frame", 40, 30, 2, 1, 35, 27, 37, 29, 0, 0, 37, 29},
      {"odd growth", 31, 17, 1, 2, 29, 13, 7, 5, 0, 0, 7, 5},
      // Near one to one the rows are copied as runs of consecutive source pixels.
      {"near 1:1 shrink past the left and top edges", 40, 30, -3, -2, 45, 33, 48, 35, 0, 0, 48, 35},
      {"near 1:1 shrink of a part of the source", 30, 20, 1, 1, 28, 18, 50, 40, 5, 7, 30, 19},
      {"near 1:1 growth", 50, 40, 0, 0, 48, 38, 45, 36, 0, 0, 45, 36},
      {"one pixel to many", 6, 5, 1, 1, 4, 3, 1, 1, 0, 0, 1, 1},
      {"many to one pixel", 3, 3, 1, 1, 1, 1, 13, 11, 0, 0, 13, 11},
      {"past every destination edge", 8, 6, -3, -2, 14, 11, 9, 9, 0, 0, 9, 9},
      {"source rectangle partly outside", 12, 12, 0, 0, 12, 12, 6, 6, -3, -2, 9, 9},
      {"source rectangle wholly outside", 6, 6, 0, 0, 6, 6, 4, 4, 5, 0, 3, 3},
      {"empty destination rectangle", 6, 6, 1, 1, 0, 4, 4, 4, 0, 0, 4, 4},
      {"empty source rectangle", 6, 6, 1, 1, 4, 4, 4, 4, 0, 0, 4, 0},
  };
  for (const TStretchCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPixelBuffer src = PositionBitmap(c.SrcW, c.SrcH);
    // want starts as a copy of got so that both runs begin from identical pixels.
    TPixelBuffer got = PositionBitmap(c.DstW, c.DstH), want = got;
    for (std::int32_t y = 0; y < c.DstH; ++y)
      for (std::int32_t x = 0; x < c.DstW; ++x) got.Pixel(x, y) = want.Pixel(x, y) = 0xAB000000u;
    StretchPixels(got.View(), c.X, c.Y, c.W, c.H, src.View(), c.SX, c.SY, c.SW, c.SH);
    StretchReference(want, c.X, c.Y, c.W, c.H, src, c.SX, c.SY, c.SW, c.SH);
    // All pixels are compared, so writes outside the clipped rectangle are caught too.
    EXPECT_EQ(got.Pixels(), want.Pixels());
  }
}

// Frame bitmaps store their rows bottom-up: rows repeated by an enlargement must still land on
// their own destination rows.
TEST(PixelBlit, StretchIntoABottomUpViewKeepsRowsInPlace) {
  // The expected result, drawn into an ordinary top-down buffer.
  TPixelBuffer src = PositionBitmap(3, 2), want(6, 5);
  StretchReference(want, 0, 0, 6, 5, src, 0, 0, 3, 2);
  TPixelBuffer store(6, 5);
  const TPixelView flat = store.View();
  // A negative stride with Bits on store's last row: row y of this view is row 4 - y of store.
  const TPixelView bottomUp{6, 5, -flat.Stride, flat.Bits + 4 * flat.Stride};
  StretchPixels(bottomUp, 0, 0, 6, 5, src.View(), 0, 0, 3, 2);
  // Reading back through the same view, a row repeated by the enlargement must appear at the
  // view's row, not at a mirrored one.
  for (std::int32_t y = 0; y < 5; ++y)
    for (std::int32_t x = 0; x < 6; ++x) EXPECT_EQ(bottomUp.Pixel(x, y), want.Pixel(x, y)) << x << "," << y;
}

}  // namespace
