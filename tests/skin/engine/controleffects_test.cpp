// Finishing a control's image: colour effects that leave a colour alone when none is set, the
// disabled look greying by -229 and blending at DisabledBlendValue, and corner holes filled from
// another picture without writing past the destination.
#include "skin/engine/controleffects.h"

#include <gtest/gtest.h>

#include "painter_fixture.h"
#include "skin/graphics/bitmaps32.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/pixelops.h"

namespace {

// A default TControlSkinLook must return the colour unchanged. Saturation -100 must equal
// ChangeColorSaturation at -256, so the test fixes that scaling of the look's value.
TEST(ControlEffects, ColourEffectsChangeAColourOnlyWhenSet) {
  TControlSkinLook look;
  EXPECT_EQ(ApplyControlColorEffects(0x336699, look), 0x336699);
  look.Saturation = -100;
  EXPECT_EQ(ApplyControlColorEffects(0x336699, look), ChangeColorSaturation(0x336699, -256));
}

TEST(ControlEffects, TheDisabledLookGreysBy229AndBlendsTheParentIn) {
  // The expected image is built by hand: every pixel is 0xFF3070B0 except a key pixel at (0,0). It
  // is saturated by -229 and then blended over its whole 4 x 3 area with the cache's FillColor at
  // DisabledBlendValue.
  TPixelBuffer bmp(4, 3), expected(4, 3);
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < 4; ++x) bmp.Pixel(x, y) = expected.Pixel(x, y) = 0xFF3070B0u;
  bmp.Pixel(0, 0) = expected.Pixel(0, 0) = KeyPixel;
  ApplyToPixels(expected.View(), SaturatePixelProc, -229, clFuchsia);
  BlendColorIntoRect(expected.View(), TRect{0, 0, 4, 3}, DisabledBlendValue, 0x00FF00);
  TCacheView ci;
  ci.FillColor = 0x00FF00;
  // The 0x0000FF passed last takes no part in the expected result; the cache view's green is what
  // is blended in.
  ApplyDisabledEffects(bmp.View(), 3, ci, TPoint{}, 0x0000FF);
  EXPECT_EQ(bmp.Pixels(), expected.Pixels());

  TPixelBuffer parent = PositionBitmap(20, 20), keyed(2, 2), viaCache(2, 2);
  BlendBitmapRectKeyed(keyed.View(), 0, 0, parent.View(), TRect{5, 7, 7, 9}, DisabledBlendValue, KeyPixel);
  // The parent cache view is offset by (2, 3) and the point by (3, 4), so the parent rectangle
  // starts at (5, 7), as in the keyed blend above.
  ApplyDisabledEffects(viaCache.View(), 1, CacheViewFor(parent.View(), 2, 3), TPoint{3, 4}, 0);
  EXPECT_EQ(viaCache.Pixels(), keyed.Pixels());
}

TEST(ControlEffects, CornerHolesTakeTheSourceInsideTheDestinationOnly) {
  TPixelBuffer src = PositionBitmap(10, 10);
  TGuardedBitmap dst(4, 4, 0xFF102030u);
  // A full-alpha key pixel inside the destination.
  dst.Buffer.Pixel(2 + 1, 2 + 1) = KeyPixel | 0xFF000000u;
  // The source rectangle starts at -2 and is larger than the 4 x 4 destination, so the guards
  // check that the copy is clipped to the destination.
  CopyBitmapRectAlpha(dst.View(), src.View(), TRect{-2, -2, 9, 9}, TPoint{3, 3}, -1, nullptr, 13);
  EXPECT_EQ(dst.At(0, 0), 0x00102030u) << "alpha cleared";
  EXPECT_EQ(dst.At(1, 1), PositionPixel(6, 6));
  EXPECT_TRUE(dst.GuardsIntact());

  TTestSkin skin;
  skin.MasterBitmap = PositionBitmap(30, 10);
  // The hole sits in the element's last column and row, (29, 9) of a rectangle ending at (30, 10).
  skin.MasterBitmap.Pixel(29, 9) = 0xFFFF00FFu;  // the bottom-right corner's last pixel is a hole
  std::int32_t e = AddElement(skin, TRect{10, 0, 30, 10}, 1, 0, 20, 10, TRect{3, 3, 3, 3});
  TGuardedBitmap corner(3, 3, 0xFF102030u);
  CopyBitmapRectAlpha(corner.View(), src.View(), TRect{0, 0, 3, 3}, TPoint{0, 0}, e, &skin, 17);
  EXPECT_EQ(corner.At(2, 2), PositionPixel(2, 2));
  // This pixel is not copied, so it keeps the destination's fill.
  EXPECT_EQ(corner.At(1, 2), 0xFF102030u);
  EXPECT_TRUE(corner.GuardsIntact());
}

}  // namespace
