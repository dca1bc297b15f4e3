// The rasteriser's exact cases: line coverage, compositing and the smooth rescale's alpha mapping.
#include "skin/graphics/rasterizer.h"

#include <gtest/gtest.h>

#include "skin/graphics/bitmap_fixture.h"

TEST(SmoothLine, HorizontalLinesCoverWholeAndHalfRows) {
  TGuardedBitmap on(20, 10);
  on.Fill(0xFFFFFFFF);
  // A line at y = 5 fills row 5 exactly, so pixel centres sit on whole coordinates. Columns 4 to
  // 15 keep clear of the line's ends.
  DrawSmoothLine(on.View(), clBlack, 2, 5, 18, 5, 1);
  for (int x = 4; x < 16; ++x) {
    EXPECT_EQ(on.At(x, 5), 0xFF000000u) << x;
    EXPECT_EQ(on.At(x, 4), 0xFFFFFFFFu) << x;
    EXPECT_EQ(on.At(x, 6), 0xFFFFFFFFu) << x;
  }
  TGuardedBitmap half(20, 10);
  half.Fill(0);
  // At y = 5.5 the width-1 line splits evenly between rows 5 and 6, hence an alpha near 128 in
  // each row.
  DrawSmoothLine(half.View(), 0x00336699, 2, 5.5f, 18, 5.5f, 1);
  for (int x = 4; x < 16; ++x)
    for (int y : {5, 6}) {
      // Over a transparent pixel: the line's own colour, alpha its coverage.
      EXPECT_EQ(half.At(x, y) & 0xFFFFFF, 0x996633u);
      EXPECT_NEAR(int(half.At(x, y) >> 24), 128, 1);
    }
  EXPECT_EQ(half.At(10, 4), 0u);
  EXPECT_EQ(half.At(10, 7), 0u);
  EXPECT_TRUE(on.GuardsIntact() && half.GuardsIntact());
}

TEST(SmoothLine, CoverageIsTheShareOfThePixelInsideTheLine) {
  // A diagonal line of width 2, against the share of each pixel square found by dense sampling.
  TGuardedBitmap bmp(12, 12);
  bmp.Fill(0);
  DrawSmoothLine(bmp.View(), clWhite, 1, 1, 11, 11, 2);
  // Counts 400 x 400 sample points over the pixel square centred on (px, py), in coordinates along
  // the line from (1, 1) and across it. A point is inside when it lies within the 10√2 length and
  // within 1 of the axis, so the line's ends are cut square.
  auto sampled = [](int px, int py) {
    const int n = 400;
    int inside = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        double x = px - 0.5 + (i + 0.5) / n, y = py - 0.5 + (j + 0.5) / n;
        double along = (x - 1 + y - 1) / std::sqrt(2.0), across = (y - x) / std::sqrt(2.0);
        inside += along >= 0 && along <= 10 * std::sqrt(2.0) && std::abs(across) <= 1;
      }
    return 255.0 * inside / (n * n);
  };
  for (auto [x, y] : {std::pair{5, 5}, {6, 5}, {7, 5}, {5, 7}, {4, 6}})
    EXPECT_NEAR(double(bmp.At(x, y) >> 24), sampled(x, y), 1.5) << x << "," << y;
}

TEST(StretchSmooth, AlphaMappingAndUniformPictures) {
  TGuardedBitmap src(4, 4), dst(7, 5);
  src.Fill(0xFF336699);
  StretchBitmapSmooth(dst.View(), src.View(), 0, 0, 4, 4);
  // A uniform opaque picture stretched from 4 x 4 to 7 x 5 must give alpha 254 everywhere and each
  // colour within 1 of the source.
  for (std::uint32_t p : dst.Pixels()) {
    EXPECT_EQ(p >> 24, 254u);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(int((p >> shift) & 0xFF), int((0x336699u >> shift) & 0xFF), 1);
  }
  // Transparent goes to 127 and back to 0; 255 to 254.
  struct {
    std::uint32_t In;
    std::uint32_t Alpha;
  } cases[] = {{0x00000000, 0}, {0x00FFFFFF, 0}, {0xFF000000, 254}, {0x80808080, 128}};
  for (const auto& c : cases) {
    TGuardedBitmap s(2, 2), d(3, 3);
    s.Fill(c.In);
    StretchBitmapSmooth(d.View(), s.View(), 0, 0, 2, 2);
    EXPECT_EQ(d.At(1, 1) >> 24, c.Alpha) << std::hex << c.In;
    EXPECT_TRUE(d.GuardsIntact());
  }
}

TEST(StretchSmooth, NothingToDrawLeavesDestinationAlone) {
  TGuardedBitmap src(4, 4), dst(3, 3);
  src.Fill(0xFF102030);
  dst.Fill(0x40506070);
  auto before = dst.Pixels();
  // Zero width, zero height and an inverted rectangle, then an empty source view, must all leave
  // the destination's pixels unchanged.
  for (TRect r : {TRect{0, 0, 0, 4}, TRect{0, 0, 4, 0}, TRect{9, 9, 2, 2}})
    StretchBitmapSmooth(dst.View(), src.View(), r.Left, r.Top, r.Right, r.Bottom);
  StretchBitmapSmooth(dst.View(), TPixelView{}, 0, 0, 4, 4);
  EXPECT_EQ(dst.Pixels(), before);
}

TEST(GradientFill, LinearFillsTileAndRespectTheClip) {
  TGuardedBitmap bmp(10, 3);
  bmp.Fill(0);
  FillLinearGradientH(bmp.View(), {0, 0, 10, 3}, 0xFF000000, 0xFFFFFFFF, 0, 0, 5, 3);
  // Centres 0..4 inside; colour t = x / 5.
  EXPECT_EQ(bmp.At(0, 1), 0xFF000000u);
  // Column 4 has t = 4 / 5, so 255 * 4 / 5 = 204. Column 5 lies outside the 5-wide gradient and
  // stays 0, though the clip covers it.
  EXPECT_EQ(bmp.At(4, 1) & 0xFF, 204u);
  EXPECT_EQ(bmp.At(5, 1), 0u);
  bmp.Fill(0);
  // The clip keeps only row 1, and the colour given as 0xFF0000FF appears as 0xFFFF0000, with red
  // and blue swapped.
  FillLinearGradientV(bmp.View(), {0, 1, 10, 2}, 0xFF0000FF, 0xFF0000FF, 0, 0, 10, 3);
  EXPECT_EQ(bmp.At(3, 0), 0u);
  EXPECT_EQ(bmp.At(3, 1), 0xFFFF0000u);
  EXPECT_EQ(bmp.At(3, 2), 0u);
  EXPECT_TRUE(bmp.GuardsIntact());
}
