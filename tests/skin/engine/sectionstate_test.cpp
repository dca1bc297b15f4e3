// Section states painted over existing content: rectangles past the bitmap, the full
// transparency that clears only a whole bitmap, the one-pass gradient over a texture and its
// alpha, a four-corner gradient alone and over a texture, flat states mixed over opaque and
// transparent pixels, a colour argument, and the border showing the earlier content through its
// transparent pixels.
#include "skin/engine/sectionstate.h"

#include <gtest/gtest.h>

#include "painter_fixture.h"
#include "skin/graphics/pixelops.h"

namespace {

// A three-state section of colour 0x102030 at transparency 0, with its border, corner images and
// textures turned off. Each test then sets only what it needs.
struct SectionState : ::testing::Test {
  TTestSkin Skin;
  std::int32_t Section;

  SectionState() {
    Skin.MasterBitmap = PositionBitmap(100, 40);
    Section = Skin.AddNewSection(u"STATE", -1, 0, 0x102030, 0, 3);
    TsGeneralData& g = Skin.gd[Section];
    g.BorderIndex = g.ImgTL = g.ImgTR = g.ImgBL = g.ImgBR = -1;
    for (TsGenState& s : g.Props) s.TextureIndex = -1;
  }
  // State 0's settings, the state every test here paints.
  TsGenState& Normal() { return Skin.gd[Section].Props[0]; }
};

TEST_F(SectionState, RectanglesOutsideTheBitmapPaintNothing) {
  // Rectangles past the right, bottom and left edges of the 8 x 8 bitmap, and one with no width.
  for (TRect r : {TRect{0, 0, 9, 8}, TRect{0, 0, 8, 9}, TRect{-1, 0, 4, 4}, TRect{3, 3, 3, 5}}) {
    TGuardedBitmap dst(8, 8, 7);
    PaintSectionState(Section, 0, r, dst.View(), &Skin);
    EXPECT_EQ(dst.At(2, 2), 7u);
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

TEST_F(SectionState, FullTransparencyClearsOnlyAWholeBitmap) {
  Normal().Transparency = 100;
  TGuardedBitmap dst(8, 8, 0xFF445566u);
  // R covers only part of the bitmap, so full transparency leaves every pixel as it was.
  PaintSectionState(Section, 0, TRect{1, 1, 5, 5}, dst.View(), &Skin);
  EXPECT_EQ(dst.At(2, 2), 0xFF445566u);
  PaintSectionState(Section, 0, TRect{0, 0, 8, 8}, dst.View(), &Skin);
  // When R covers the whole bitmap, pixels become 0, alpha included.
  EXPECT_EQ(dst.At(2, 2), 0u);
  EXPECT_EQ(dst.At(7, 7), 0u);
  EXPECT_TRUE(dst.GuardsIntact());
}

TEST_F(SectionState, GradientOverTextureTakesOnePassWithAlphaByTransparency) {
  std::int32_t texture = AddElement(Skin, TRect{10, 20, 14, 23}, 1, 0, 4, 3);
  TsGenState& s = Normal();
  s.ImagePercent = 40;
  s.GradientPercent = 60;
  s.TextureIndex = texture;
  // The gradient painter draws bands between points: one point alone would paint nothing.
  s.GradientArray = {TsGradPoint{0, 0, 0x0000FF, 0}, TsGradPoint{1, 0, 0x00FF00, 100}};
  // Transparency 49 keeps the painted pixel's alpha at 255; 50 makes it 0.
  for (auto [transparency, alpha] : {std::pair{49, 255u}, std::pair{50, 0u}}) {
    s.Transparency = transparency;
    TGuardedBitmap dst(8, 8, 0xFF000000u);
    PaintSectionBackground(Section, 0, TRect{1, 1, 6, 6}, dst.View(), &Skin, clFuchsia);
    EXPECT_EQ(dst.At(3, 3) >> 24, alpha) << transparency;
    // Outside R the fill stays, alpha included.
    EXPECT_EQ(dst.At(0, 0), 0xFF000000u);
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

TEST_F(SectionState, AFourCornerGradientPaintsAloneAndHalfAndHalfOverATexture) {
  // Corners red, green, blue and white from the top-left; the centre their mean.
  const TsGradArray corners{TsGradPoint{0, 2, 0x0000FF, 0}, TsGradPoint{1, 0, 0x7F7F7F, 25},
                            TsGradPoint{2, 0, 0x00FF00, 50}, TsGradPoint{3, 0, 0xFF0000, 75},
                            TsGradPoint{4, 0, 0xFFFFFF, 100}};
  TsGenState& s = Normal();
  auto paint = [&](std::int32_t image, std::int32_t gradient) {
    s.ImagePercent = image;
    s.GradientPercent = gradient;
    TGuardedBitmap dst(8, 8, 0);
    PaintSectionBackground(Section, 0, TRect{0, 0, 8, 8}, dst.View(), &Skin, clFuchsia);
    EXPECT_TRUE(dst.GuardsIntact());
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < 8; ++y)
      for (std::int32_t x = 0; x < 8; ++x) pixels.push_back(dst.At(x, y));
    return pixels;
  };
  s.GradientArray = corners;
  s.TextureIndex = AddElement(Skin, TRect{10, 20, 14, 23}, 1, 0, 4, 3);
  // The gradient alone, the texture alone, and half of each.
  const std::vector<std::uint32_t> gradient = paint(0, 100), texture = paint(100, 0), mixed = paint(50, 50);
  // The first corner is TColor 0x0000FF, red, which is 0xFFFF0000 in ARGB.
  EXPECT_EQ(gradient[0], 0xFFFF0000u) << "top-left red";
  EXPECT_EQ(gradient[4 * 8 + 4], 0xFF7F7F7Fu) << "centre grey";
  // Channels at shifts 0, 8 and 16 are blue, green and red. Each must lie within 2 of the mean of
  // the other two paints, allowing for rounding.
  for (std::size_t i = 0; i < mixed.size(); ++i)
    for (int shift : {0, 8, 16}) {
      const int g = gradient[i] >> shift & 0xFF, t = texture[i] >> shift & 0xFF, m = mixed[i] >> shift & 0xFF;
      EXPECT_NEAR(m, (g + t) / 2, 2) << "pixel " << i << " channel " << shift;
    }
}

TEST_F(SectionState, AFlatStateMixesOverOpaquePixelsAndCoversTransparentOnes) {
  Normal().Transparency = 30;
  TGuardedBitmap opaque(8, 8, 0xFF808080u), clear(8, 8, 0);
  PaintSectionState(Section, 0, TRect{1, 1, 4, 4}, opaque.View(), &Skin);
  PaintSectionState(Section, 0, TRect{1, 1, 4, 4}, clear.View(), &Skin);
  TPixelBuffer expected(1, 1);
  expected.Pixel(0, 0) = 0xFF808080u;
  // Over an opaque pixel the section colour is mixed in at 100 - 30 = 70 percent, keeping alpha
  // 255.
  MixColorIntoRectPercent(expected.View(), TRect{0, 0, 1, 1}, 0x102030, 70, 255);
  EXPECT_EQ(opaque.At(2, 2), expected.Pixel(0, 0));
  // Over a transparent pixel the colour is unmixed and alpha becomes 70 percent of 255: 178, 0xB2.
  EXPECT_EQ(clear.At(2, 2), 0xB2302010u);
  EXPECT_TRUE(opaque.GuardsIntact());
  EXPECT_TRUE(clear.GuardsIntact());
}

TEST_F(SectionState, AColourArgumentPaintsAFlatOpaqueRectangle) {
  TsGenState& s = Normal();
  s.Transparency = 60;
  s.GradientPercent = 100;
  s.GradientArray = {TsGradPoint{0, 0, 0x0000FF, 0}};
  TGuardedBitmap dst(8, 8, 0);
  // The colour argument wins over transparency 60 and the gradient: R is painted flat, opaque, in
  // 0x00FF00.
  PaintSectionBackground(Section, 0, TRect{0, 0, 4, 4}, dst.View(), &Skin, 0x00FF00);
  EXPECT_EQ(dst.At(3, 3), 0xFF00FF00u);
  // (4, 4) is just past R and keeps its zero.
  EXPECT_EQ(dst.At(4, 4), 0u);
}

TEST_F(SectionState, TheBordersTransparentPixelsShowTheEarlierContent) {
  // A masked border 6 x 6 with 2-pixel borders; its top-left pixel is fuchsia.
  for (std::int32_t y = 6; y < 12; ++y)
    for (std::int32_t x = 0; x < 6; ++x) Skin.MasterBitmap.Pixel(x, y) = 0xFF000000u;
  // The key pixel at the border's corner leaves the content below it visible.
  Skin.MasterBitmap.Pixel(0, 0) = KeyPixel;
  Skin.MasterBitmap.Pixel(1, 0) = 0xFF808080u;
  // The frame is 6 x 6 above a 6-row mask, with 2-pixel borders.
  Skin.gd[Section].BorderIndex = AddElement(Skin, TRect{0, 0, 6, 12}, 1, 1, 6, 6, TRect{2, 2, 2, 2});
  TGuardedBitmap dst(10, 10, 0xFF445566u);
  PaintSectionState(Section, 0, TRect{2, 2, 8, 8}, dst.View(), &Skin);
  EXPECT_EQ(dst.At(2, 2), 0xFF445566u);
  // 0x80 * 255 >> 8 = 127 = 0x7F in each channel.
  EXPECT_EQ(dst.At(3, 2), 0xFF7F7F7Fu);  // a black mask gives s * 255 >> 8
  // (4, 4) lies past the 2-pixel border, so it shows the section colour, 0x102030 in ARGB.
  EXPECT_EQ(dst.At(4, 4), 0xFF302010u);
  EXPECT_TRUE(dst.GuardsIntact());
}

}  // namespace
