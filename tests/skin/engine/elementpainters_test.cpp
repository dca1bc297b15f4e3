// The element painters on a master bitmap whose pixels tell their positions: border widths
// shrunk in small rectangles, tiled sides cut at their ends, frames chosen by state and never left
// of the element, partial borders, the mask mixes read straight from their formulas, glyphs cut at
// the bitmap's edge, and guard pixels around every destination.
#include "skin/engine/elementpainters.h"

#include <gtest/gtest.h>

#include "painter_fixture.h"
#include "skin/engine/pixelblit.h"

namespace {

// Frames of 20 x 6 side by side at the top of a 100 x 40 master bitmap, no mask.
struct ElementPainters : ::testing::Test {
  TTestSkin Skin;
  // Each pixel encodes its own position through PositionPixel, so a destination pixel tells which
  // master pixel it came from.
  ElementPainters() { Skin.MasterBitmap = PositionBitmap(100, 40); }
};

TEST(PixelBlit, StretchTakesSourceColumnIByWidthRatio) {
  TPixelBuffer src = PositionBitmap(3, 2), dst(7, 4);
  // Nearest-neighbour: destination column x reads source column x * 3 / 7; for example x = 5 gives
  // 15 / 7 = 2. Rows use y * 2 / 4.
  StretchPixels(dst.View(), 0, 0, 7, 4, src.View(), 0, 0, 3, 2);
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 7; ++x) EXPECT_EQ(dst.Pixel(x, y), PositionPixel(x * 3 / 7, y * 2 / 4));
}

TEST_F(ElementPainters, BordersWiderThanTheRectangleShrinkHalfFromEachSide) {
  // Three 20 x 6 frames with left and right borders of 10, painted into a 15-wide rectangle. The
  // borders cannot both fit, so the left gets 8 columns (0..7) and the right 7 columns taken from
  // the frame's end (13..19).
  std::int32_t e = AddElement(Skin, TRect{0, 0, 60, 6}, 3, 0, 20, 6, TRect{10, 0, 10, 0});
  TGuardedBitmap dst(15, 6, 0);
  PaintBorderedMask(dst.View(), TRect{0, 0, 15, 6}, EmptyCacheView, Skin.ma[e], 0, false, &Skin);
  for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(dst.At(x, 0), PositionPixel(x, 0)) << x;
  for (std::int32_t x = 8; x < 15; ++x) EXPECT_EQ(dst.At(x, 0), PositionPixel(13 + (x - 8), 0)) << x;
  EXPECT_TRUE(dst.GuardsIntact());
}

TEST_F(ElementPainters, ASideTiledBeyondItsTileGetsWholeTilesThenTheTilesStart) {
  // Borders of 2 leave a 10-pixel middle; the top side of a 29-wide rectangle is 25 pixels.
  std::int32_t e = AddElement(Skin, TRect{0, 0, 14, 6}, 1, 0, 14, 6, TRect{2, 2, 2, 2});
  TGuardedBitmap dst(29, 6, 0);
  PaintBorderedMask(dst.View(), TRect{0, 0, 29, 6}, EmptyCacheView, Skin.ma[e], 0, false, &Skin);
  // The top side runs x 2..26 and repeats the frame's 10 middle columns starting at 2. For
  // example, x = 26 gives 2 + 24 % 10 = 6.
  for (std::int32_t x = 2; x < 27; ++x)
    EXPECT_EQ(dst.At(x, 0), PositionPixel(2 + (x - 2) % 10, 0)) << x;
  // The right corner comes from the frame's last column, 13.
  EXPECT_EQ(dst.At(28, 0), PositionPixel(13, 0));
  EXPECT_TRUE(dst.GuardsIntact());
}

TEST_F(ElementPainters, TheFrameFollowsTheStateWithinTheElement) {
  struct Case {
    std::int32_t ImageCount, State, DrawMode;
    std::int32_t Frame;  // -1: nothing painted
  } cases[] = {{3, 5, 0, 2}, {3, 1, 0, 1}, {0, 1, 0, 0}, {3, -4, 0, 0}, {3, 0, 2, -1}, {3, 1, 2, 1}};
  for (const Case& c : cases) {
    std::int32_t e = AddElement(Skin, TRect{0, 0, 60, 6}, c.ImageCount, 0, 20, 6, TRect{2, 2, 2, 2},
                                c.DrawMode);
    TGuardedBitmap dst(20, 6, 7);
    PaintBorderedMask(dst.View(), TRect{0, 0, 20, 6}, EmptyCacheView, Skin.ma[e], c.State, false, &Skin);
    // A painted frame's (0,0) is master column Frame * 20.
    std::uint32_t expected = c.Frame < 0 ? 7 : PositionPixel(c.Frame * 20, 0);
    EXPECT_EQ(dst.At(0, 0), expected) << c.ImageCount << " " << c.State;
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

TEST_F(ElementPainters, MaskedBordersAsHighAsTheFrameLeaveSidesAndCentreAlone) {
  // Frames 12 x 6 with their mask (black: the picture shows) below them.
  TPixelBuffer& m = Skin.MasterBitmap;
  // The mask rows 6..11 are black, so the picture shows everywhere.
  for (std::int32_t y = 6; y < 12; ++y)
    for (std::int32_t x = 0; x < 12; ++x) m.Pixel(x, y) = 0xFF000000u;
  // Borders of 3 + 3 fill the whole 6-high frame, so the frame has no middle rows.
  std::int32_t e = AddElement(Skin, TRect{0, 0, 12, 12}, 1, 1, 12, 6, TRect{3, 3, 3, 3}, 4);
  TGuardedBitmap dst(20, 10, 0xFF000001u);
  PaintBorderedMask(dst.View(), TRect{0, 0, 20, 10}, EmptyCacheView, Skin.ma[e], 0, false, &Skin);
  EXPECT_EQ(dst.At(0, 0) & 0xFFFFFF, PositionPixel(0, 0) & 0xFFFFFF);
  // The top side tiles the frame's 6 middle columns from column 3. x = 10 is 7 past the left
  // border, so it reads 3 + 7 % 6 = 4. Alpha is masked out of the comparison.
  EXPECT_EQ(dst.At(10, 0) & 0xFFFFFF, PositionPixel(3 + 7 % 6, 0) & 0xFFFFFF);
  // Rows 3..6 lie between the top and bottom borders, and nothing is painted there: left side,
  // centre and right side keep the fill.
  for (std::int32_t y = 3; y < 7; ++y) {
    EXPECT_EQ(dst.At(0, y), 0xFF000001u) << y;
    EXPECT_EQ(dst.At(10, y), 0xFF000001u) << y;
    EXPECT_EQ(dst.At(19, y), 0xFF000001u) << y;
  }
  EXPECT_TRUE(dst.GuardsIntact());
}

TEST_F(ElementPainters, PartialBordersTakeTheirSidesFromTheFramesOuterEdge) {
  std::int32_t e = AddElement(Skin, TRect{0, 0, 16, 16}, 1, 0, 16, 16, TRect{6, 6, 6, 6});
  TGuardedBitmap dst(30, 30, 5);
  // Only 2 of the frame's 6-pixel borders are drawn on each side.
  PaintElementBorders(dst.View(), TRect{0, 0, 30, 30}, EmptyCacheView, Skin.ma[e], 0,
                      TRect{2, 2, 2, 2}, 255, &Skin);
  // The 6 x 6 corners are copied whole.
  EXPECT_EQ(dst.At(5, 5), PositionPixel(5, 5));     // corners whole
  // The left side is 2 deep and starts at frame row 6, the first row after the corner.
  EXPECT_EQ(dst.At(1, 10), PositionPixel(1, 6));    // left side, 2 deep
  EXPECT_EQ(dst.At(2, 10), 5u);
  // The right side's 2 columns come from the frame's columns 14 and 15.
  EXPECT_EQ(dst.At(28, 10), PositionPixel(14, 6));  // right side from the frame's last 2 columns
  EXPECT_EQ(dst.At(27, 10), 5u);
  EXPECT_EQ(dst.At(10, 29), PositionPixel(6, 15));  // bottom side from the frame's last row
  EXPECT_EQ(dst.At(10, 27), 5u);
  EXPECT_TRUE(dst.GuardsIntact());
}

TEST_F(ElementPainters, AnElementPartlyOutsideItsBitmapPaintsOnlyItsInside) {
  // The element's rectangle runs past the 100 x 40 master bitmap. Only the guards are checked, for
  // both the bordered paint and the glyph.
  std::int32_t e = AddElement(Skin, TRect{90, 30, 130, 50}, 2, 0, 20, 10, TRect{4, 4, 4, 4}, 4);
  TGuardedBitmap dst(40, 30, 9);
  PaintBorderedMask(dst.View(), TRect{0, 0, 40, 30}, EmptyCacheView, Skin.ma[e], 1, false, &Skin);
  PaintMaskGlyph(dst.View(), TPoint{0, 0}, 1, 1, Skin.ma[e], EmptyCacheView, &Skin);
  EXPECT_TRUE(dst.GuardsIntact());
}

TEST_F(ElementPainters, StretchingASinglePixelWithAnEmptyMaskFillsItsColourOpaque) {
  TPixelBuffer src(2, 2);
  src.Pixel(0, 0) = 0x00336699u;
  src.Pixel(0, 1) = 0xFF000000u;  // mask 0: the picture shows
  TGuardedBitmap dst(8, 8, 0);
  // One source pixel with alpha 0 and mask 0 is stretched over x 1..5 and y 1..4; (5, 4) is
  // painted and (6, 4) is not. The colour comes out with full alpha.
  StretchMaskPart(1, 1, 5, 4, 0, 0, 1, 1, dst.View(), src.View(), 1, true);
  EXPECT_EQ(dst.At(1, 1), 0xFF336699u);
  EXPECT_EQ(dst.At(5, 4), 0xFF336699u);
  EXPECT_EQ(dst.At(6, 4), 0u);
  EXPECT_EQ(dst.At(0, 0), 0u);
  EXPECT_TRUE(dst.GuardsIntact());
}

TEST_F(ElementPainters, AGlyphLeftOfTheBitmapLosesItsFirstColumns) {
  std::int32_t e = AddElement(Skin, TRect{0, 0, 30, 5}, 3, 0, 10, 5);
  TGuardedBitmap dst(12, 8, 0);
  // A glyph 10 wide drawn at x = -3 starts at its frame-1 column 13 (10 + 3). Its last column, 19,
  // lands at x = 6, so x = 7 stays empty.
  PaintMaskGlyph(dst.View(), TPoint{-3, 1}, 1, 1, Skin.ma[e], EmptyCacheView, &Skin);
  EXPECT_EQ(dst.At(0, 1), PositionPixel(13, 0));
  EXPECT_EQ(dst.At(6, 5), PositionPixel(19, 4));
  EXPECT_EQ(dst.At(7, 1), 0u);
  EXPECT_TRUE(dst.GuardsIntact());
}

// Seeded pixels: picture, mask and destination differ in every channel.
struct MixCase {
  std::uint32_t Src, Mask, Dst;
};
// The destination alphas are 0xC0..FF-range 0xFF, 0x80, 0 and 0x40, which exercise each branch of
// the alpha rule below.
const MixCase Mixes[] = {{0xFF204060u, 0xFF404040u, 0xFFC0A080u},
                         {0xFF102030u, 0xFFC8C8C8u, 0x80FFFFFFu},
                         {0xFF908070u, 0xFF000000u, 0x00000000u},
                         {0xFF908070u, 0xFF10E0F0u, 0x40102030u}};

// Channel 0 is blue, 1 green, 2 red and 3 alpha.
std::uint32_t Ch(std::uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

TEST_F(ElementPainters, EachMaskMixIsItsFormula) {
  for (const MixCase& c : Mixes) {
    TPixelBuffer src(1, 2);
    src.Pixel(0, 0) = c.Src;
    src.Pixel(0, 1) = c.Mask;
    TsMaskData mask;
    mask.R = TRect{0, 0, 1, 2};
    mask.MaskType = 1;
    // M is the mask's red channel and a the destination alpha. Alpha 0 becomes 255 - M, 255 stays,
    // and anything else takes the larger of a and 255 - M. For example, with a = 0x80 and M = 200
    // it stays 128.
    const std::uint32_t M = Ch(c.Mask, 2), a = c.Dst >> 24;
    const std::uint32_t raised = a == 0 ? 255 - M : a == 255 ? 255 : std::max(a, 255 - M);

    TPixelBuffer d(1, 1);
    d.Pixel(0, 0) = c.Dst;
    CopyRectThroughGreyMask(TRect{0, 0, 1, 1}, TRect{0, 0, 1, 1}, d.View(), src.View(), EmptyCacheView, mask);
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_EQ(Ch(d.Pixel(0, 0), ch), (Ch(c.Dst, ch) * M + Ch(c.Src, ch) * (255 - M)) >> 8);
    EXPECT_EQ(d.Pixel(0, 0) >> 24, raised);

    d.Pixel(0, 0) = c.Dst;
    CopyRectThroughGreyMaskOpacity(TRect{0, 0, 1, 1}, TRect{0, 0, 1, 1}, d.View(), src.View(),
                                   EmptyCacheView, mask, 100);
    // Opacity 100 scales the picture's weight. For M = 64, h = 100 * 191 >> 8 = 74.
    const std::uint32_t h = 100 * (255 - M) >> 8;
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_EQ(Ch(d.Pixel(0, 0), ch), (Ch(c.Dst, ch) * (255 - h) + Ch(c.Src, ch) * h) >> 8);
    EXPECT_EQ(d.Pixel(0, 0) >> 24, raised);

    for (std::int32_t mode : {1, 2}) {
      d.Pixel(0, 0) = c.Dst;
      PaintMaskedGlyphFrame(TRect{0, 0, 1, 1}, TRect{0, 0, 1, 1}, d.View(), src.View(), mode, mask);
      // A fully white mask is not checked in the glyph modes.
      if (M == 255) continue;
      for (int ch = 0; ch < 3; ++ch) {
        // Mode 1 weights by each mask channel. Mode 2 lightens the mask by 100, capped at 255.
        std::uint32_t k = mode == 1 ? Ch(c.Mask, ch) : std::min(Ch(c.Mask, ch) + 100, 255u);
        EXPECT_EQ(Ch(d.Pixel(0, 0), ch), (Ch(c.Dst, ch) * k + Ch(c.Src, ch) * (256 - k)) >> 8);
      }
      std::int32_t A = static_cast<std::int32_t>(a);
      // Alpha moves from A toward 255 by (255 - A) * (255 - M) / 256.
      EXPECT_EQ(d.Pixel(0, 0) >> 24,
                static_cast<std::uint32_t>(A + (((A - 255) * (static_cast<std::int32_t>(M) - 255)) >> 8)));
    }

    // Same size without Smooth: the stretched parts mix pixel for pixel.
    d.Pixel(0, 0) = c.Dst;
    TPixelBuffer wide(2, 2);
    wide.Pixel(0, 0) = c.Dst;
    wide.Pixel(1, 0) = c.Dst;
    TPixelBuffer src2(1, 2);
    src2.Pixel(0, 0) = c.Src;
    src2.Pixel(0, 1) = c.Mask;
    StretchMaskPartAlpha(0, 0, 1, 1, 0, 0, 1, 1, wide.View(), src2.View(), 1, false);
    std::uint32_t got = wide.Pixel(0, 0);
    // A black mask copies the picture with full alpha. Otherwise the destination weight is the
    // smaller of M and its alpha.
    if (M == 0) {
      EXPECT_EQ(got, c.Src | 0xFF000000u);
    } else {
      const std::uint32_t mm = std::min(M, a);
      for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(Ch(got, ch), (mm * Ch(c.Dst, ch) + (255 - mm) * Ch(c.Src, ch)) >> 8);
      EXPECT_EQ(got >> 24, std::max(a, 255 - M));
    }
    wide.Pixel(0, 0) = c.Dst;
    StretchMaskPartOpacity(0, 0, 1, 1, 0, 0, 1, 1, wide.View(), src2.View(), 1, 180, false);
    got = wide.Pixel(0, 0);
    if (M != 0) {
      // Opacity 180 scales the picture's weight, like h above.
      const std::uint32_t v = (255 - M) * 180 >> 8;
      for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(Ch(got, ch), (Ch(c.Dst, ch) * (255 - v) + Ch(c.Src, ch) * v) >> 8);
      EXPECT_EQ(got >> 24, raised);
    }
  }
}

TEST_F(ElementPainters, AMaskPartTakesTheCacheWhereThePictureIsFuchsia) {
  TPixelBuffer& m = Skin.MasterBitmap;
  // A fuchsia master pixel with alpha 0 marks where the cache shows through.
  m.Pixel(0, 0) = 0x00FF00FFu;
  m.Pixel(1, 0) = 0xFF204060u;
  m.Pixel(0, 1) = m.Pixel(1, 1) = 0xFF404040u;
  TsMaskData mask;
  mask.R = TRect{0, 0, 2, 2};
  mask.MaskType = 1;
  TPixelBuffer cache = PositionBitmap(10, 10);
  // The cache view's offset (3, 4) is where the fuchsia pixel reads the cache.
  TCacheView ci = CacheViewFor(cache.View(), 3, 4);
  TGuardedBitmap dst(2, 1, 0x80C0A080u);
  PaintMaskPart(TRect{0, 0, 2, 1}, TRect{0, 0, 2, 1}, dst.View(), ci, mask, &Skin);
  EXPECT_EQ(dst.At(0, 0), PositionPixel(3, 4));
  // The other pixel mixes the destination by the mask's 0x40 with the picture by 256 - 0x40 per
  // channel, and keeps the destination alpha 0x80.
  EXPECT_EQ(dst.At(1, 0), 0x80000000u | ((0xC0 * 0x40 + 0x20 * (256 - 0x40)) >> 8) << 16 |
                              ((0xA0 * 0x40 + 0x40 * (256 - 0x40)) >> 8) << 8 |
                              ((0x80 * 0x40 + 0x60 * (256 - 0x40)) >> 8));
  EXPECT_TRUE(dst.GuardsIntact());
  // Runs again with a null skin; no result is checked.
  PaintMaskPart(TRect{0, 0, 2, 1}, TRect{0, 0, 2, 1}, dst.View(), ci, mask, nullptr);
}

}  // namespace
