// Gradient texts and the gradient painters.
#include "skin/graphics/gradient.h"

#include <gtest/gtest.h>

#include <array>

#include "base/exceptions.h"
#include "skin/graphics/bitmap_fixture.h"

namespace {

TsGradArray Points(std::initializer_list<std::pair<TColor, int>> points, std::int32_t kind = 0) {
  TsGradArray data;
  for (auto [color, percent] : points)
    data.push_back({std::uint16_t(data.size()), 0, color, Byte(percent)});
  data[0].Mode = kind;
  return data;
}

}  // namespace

TEST(GradientText, BothFormats) {
  EXPECT_TRUE(ParseGradientData(u"").empty());
  EXPECT_TRUE(ParseGradientData(u"abcd").empty());
  EXPECT_TRUE(ParseGradientData(u"1;2;@").empty());

  TsGradArray letters = ParseGradientData(u"16777215;0;0;0;100;0;B");
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(letters[0].Color, 0x00FFFFFFu);
  EXPECT_EQ(letters[0].Percent, 0);
  EXPECT_EQ(letters[1].Color, 0u);
  EXPECT_EQ(letters[1].Percent, 100);

  // Five fields per point: colour, -, step, mode, -. The first point starts at 0 whatever its
  // step, the last ends at 100, and the raster flag is dropped.
  TsGradArray five = ParseGradientData(u"255;9;30;16;9;65280;9;200;0;9;16711680;9;10;0;0");
  ASSERT_EQ(five.size(), 3u);
  EXPECT_EQ(five[0].Color, 0xFF0000FFu);
  EXPECT_EQ(five[0].Mode, 0);
  EXPECT_EQ(five[0].Percent, 0);
  EXPECT_EQ(five[1].Percent, 30);
  EXPECT_EQ(five[2].Percent, 100);

  TsGradArray corners = ParseGradientData(u"255;0;0;2;0");
  ASSERT_EQ(corners.size(), 5u);
  for (const TsGradPoint& p : corners) EXPECT_EQ(p.Color, 0xFF0000FFu);

  // A raster band in the letter format asks the first point for the path fill.
  EXPECT_EQ(ParseGradientData(u"1;0;0;2;100;16;B")[0].Mode, GradientPathFill);

  EXPECT_THROW(ParseGradientData(u"1;2;3;4;?"), ERangeError);
  EXPECT_THROW(ParseGradientData(u"x;2;3;4;0"), EConvertError);
}

TEST(GradientPaint, VerticalBandsShareTheirMiddleRow) {
  TGuardedBitmap bmp(3, 11);
  PaintGradientArray(bmp.View(), {0, 0, 3, 11},
                     Points({{clWhite, 0}, {clBlack, 50}, {clWhite, 100}}), 0);
  const int expected[] = {255, 204, 153, 102, 51, 0, 51, 102, 153, 204, 255};
  for (int y = 0; y < 11; ++y) {
    std::uint32_t v = expected[y];
    EXPECT_EQ(bmp.At(2, y), 0xFF000000u | v << 16 | v << 8 | v) << "row " << y;
  }
  EXPECT_TRUE(bmp.GuardsIntact());
}

TEST(GradientPaint, HorizontalBandsAndRectanglesCrossingTheEdges) {
  TGuardedBitmap bmp(8, 4);
  bmp.Fill(0);
  PaintGradientArray(bmp.View(), {-3, -2, 20, 9}, Points({{clRed, 0}, {clBlue, 100}}, 1), 0);
  EXPECT_TRUE(bmp.GuardsIntact());
  EXPECT_EQ(bmp.At(0, 3), 0xFFFF0000u);
  EXPECT_EQ(bmp.At(7, 0), 0xFF0000FFu);
  EXPECT_EQ(bmp.At(7, 3), 0xFF0000FFu);
}

TEST(GradientPaint, PaintsNothingWhereThereIsNothingToPaint) {
  TGuardedBitmap bmp(6, 6);
  bmp.Fill(0x11223344);
  auto before = bmp.Pixels();
  // Four corners need five points.
  PaintGradientArray(bmp.View(), {0, 0, 6, 6},
                     Points({{clRed, 0}, {clRed, 30}, {clRed, 60}, {clRed, 100}}, 2), 0);
  // Raster bands take their alpha from the colour's top byte: 0 here.
  PaintGradientArray(bmp.View(), {0, 0, 6, 6}, ParseGradientData(u"255;0;16;65280;100;16;B"), 0);
  EXPECT_EQ(bmp.Pixels(), before);
}

TEST(GradientPaint, PathFlagDrawsTheFourCornersThroughTheRasteriser) {
  TGuardedBitmap bmp(9, 9);
  bmp.Fill(0);
  TsGradArray data = Points({{0xFF0000FF, 0}, {0xFFFFFFFF, 25}, {0xFF00FF00, 50}, {0xFFFF0000, 75},
                             {0xFF000000, 100}}, 2 | GradientPathFill);
  PaintGradientArray(bmp.View(), {0, 0, 8, 8}, data, 0);
  EXPECT_EQ(bmp.At(0, 0), 0xFFFF0000u);  // top-left: red
  EXPECT_EQ(bmp.At(4, 4), 0xFFFFFFFFu);  // centre: white
  EXPECT_EQ(bmp.At(8, 8), 0u);           // past the rectangle
  EXPECT_TRUE(bmp.GuardsIntact());
}

TEST(GradientPaint, FourCornersAsTrianglesRunFromTheCornersToTheCentre) {
  // Corners red, green, blue and white; the centre point their mean.
  TsGradArray data = Points({{0x0000FF, 0}, {0x7F7F7F, 25}, {0x00FF00, 50}, {0xFF0000, 75},
                             {0xFFFFFF, 100}}, 2);
  TGuardedBitmap bmp(24, 14);
  bmp.Fill(0x11223344);
  const TRect r{2, 2, 22, 12};  // 20 x 10, its centre the pixel (12, 7)
  PaintGradientArray(bmp.View(), r, data, 0);
  EXPECT_TRUE(bmp.GuardsIntact());
  EXPECT_EQ(bmp.At(2, 2), 0xFFFF0000u) << "the top-left corner is its point's colour";
  EXPECT_EQ(bmp.At(12, 7), 0xFF7F7F7Fu) << "the centre is the middle point's colour";
  // Along an edge only its two corners count: the top edge runs from red to green, the left
  // edge from red to white, each reaching its far corner one pixel beyond R.
  auto channels = [](std::uint32_t p) {
    return std::array<int, 3>{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
  };
  for (int x = 2; x < 22; ++x) {
    const int t = x - 2;
    EXPECT_EQ(channels(bmp.At(x, 2)), (std::array<int, 3>{(255 * (20 - t) + 10) / 20, (255 * t + 10) / 20, 0}))
        << "top row, column " << x;
  }
  for (int y = 2; y < 12; ++y) {
    const int t = y - 2;
    EXPECT_EQ(channels(bmp.At(2, y)), (std::array<int, 3>{255, (255 * t + 5) / 10, (255 * t + 5) / 10}))
        << "left column, row " << y;
  }
  // The corners near the far edges carry mostly their own colour.
  EXPECT_GT(channels(bmp.At(21, 2))[1], 230);   // green
  EXPECT_GT(channels(bmp.At(21, 11))[2], 200);  // blue
  EXPECT_GT(channels(bmp.At(2, 11))[2], 200);   // white
  EXPECT_GT(channels(bmp.At(2, 11))[1], 200);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
      if (inside) {
        EXPECT_EQ(bmp.At(x, y) >> 24, 255u) << x << "," << y;
      } else {
        EXPECT_EQ(bmp.At(x, y), 0x11223344u) << "outside R: " << x << "," << y;
      }
    }
}

TEST(GradientPaint, FourCornersOfALargeRectangleAreExactlyTheirColours) {
  // The far corners' vertices lie one pixel beyond R; across 1000 pixels that step moves no
  // channel by half a unit, so every corner pixel is its point's colour and the centre pixel
  // the middle point's: the mean of the four.
  TsGradArray data = Points({{0x0000FF, 0}, {0x7F7F7F, 25}, {0x00FF00, 50}, {0xFF0000, 75},
                             {0xFFFFFF, 100}}, 2);
  TGuardedBitmap bmp(1000, 1000);
  PaintGradientArray(bmp.View(), {0, 0, 1000, 1000}, data, 0);
  EXPECT_EQ(bmp.At(0, 0), 0xFFFF0000u) << "top-left red";
  EXPECT_EQ(bmp.At(999, 0), 0xFF00FF00u) << "top-right green";
  EXPECT_EQ(bmp.At(999, 999), 0xFF0000FFu) << "bottom-right blue";
  EXPECT_EQ(bmp.At(0, 999), 0xFFFFFFFFu) << "bottom-left white";
  EXPECT_EQ(bmp.At(500, 500), 0xFF7F7F7Fu) << "centre";
  EXPECT_TRUE(bmp.GuardsIntact());
}

TEST(GradientTexture, WeightMixesTextureIntoGradient) {
  TGuardedBitmap texture(2, 2);
  texture.Fill(0xFF804020);
  for (int weight : {0, 255}) {
    TGuardedBitmap bmp(4, 4);
    PaintGradientWithTexture(bmp.View(), {0, 0, 4, 4}, Points({{0x102030, 0}, {0x102030, 100}}),
                             texture.View(), {}, Byte(weight), 200);
    // Gradient (R, G, B) = (0x30, 0x20, 0x10), texture (0x80, 0x40, 0x20).
    auto mix = [&](int t, int g) { return weight == 0 ? g : (t * 255 + g) >> 8; };
    std::uint32_t expected = 200u << 24 | std::uint32_t(mix(0x80, 0x30)) << 16 |
                             std::uint32_t(mix(0x40, 0x20)) << 8 | std::uint32_t(mix(0x20, 0x10));
    EXPECT_EQ(bmp.At(1, 2), expected) << weight;
    EXPECT_TRUE(bmp.GuardsIntact());
  }
}

TEST(GradientTexture, ThinTilesAtTheTextureEdgeAndShortBlocksEnd) {
  TGuardedBitmap texture(5, 5);
  texture.Fill(0xFF808080);
  for (TRect src : {TRect{4, 0, 5, 5}, TRect{0, 4, 5, 5}, TRect{3, 3, 40, 40}, TRect{-5, -5, 1, 1}}) {
    for (int kind : {0, 1}) {
      TGuardedBitmap bmp(7, 9);
      PaintGradientWithTexture(bmp.View(), {0, 0, 7, 9}, Points({{clBlack, 0}, {clWhite, 100}}, kind),
                               texture.View(), src, 128, 255);
      EXPECT_TRUE(bmp.GuardsIntact());
      // Grey gradient over a grey texture stays grey: no pixel from outside the texture.
      for (std::uint32_t p : bmp.Pixels()) {
        EXPECT_EQ(p >> 24, 255u);
        EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
        EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
      }
    }
  }
  EXPECT_TRUE(texture.GuardsIntact());
}
