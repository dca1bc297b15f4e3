// Colour arithmetic and the whole-bitmap operations built on it.
#include "skin/graphics/colormath.h"

#include <gtest/gtest.h>

#include "bitmap_fixture.h"
#include "skin/graphics/bitmaps32.h"

TEST(ColorMath, BrightnessAndMixing) {
  EXPECT_EQ(ChangeColorBrightness(0x12345678, 0), 0x12345678u);
  EXPECT_EQ(ChangeColorBrightness(0x7F808000, 128), 0x7FC0C000u);   // c + c/2, byte 3 kept
  EXPECT_EQ(ChangeColorBrightness(0x00FFFFFF, 128), 0x00FFFFFFu);   // capped at 255
  EXPECT_EQ(ChangeColorBrightness(0x00808080, -64), 0x00606060u);
  EXPECT_EQ(MixColorsByWeight(0xAAFFFFFF, 0x00000000, 255), 0xAAFEFEFEu);  // 255 * 255 >> 8
  EXPECT_EQ(MixColorsByWeight(0x00000000, 0xFF808080, 0), 0x007F7F7Fu);
  EXPECT_EQ(ReverseRGBOrder(0x00123456), 0x00563412u);
}

TEST(ColorMath, HueRotation) {
  EXPECT_EQ(RotatePixelHue(120, 0x00FF0000), 0x0000FF00u);   // red becomes green
  EXPECT_EQ(RotatePixelHue(120, 0x8000FF00), 0x800000FFu);   // green becomes blue, alpha kept
  EXPECT_EQ(RotatePixelHue(-120, 0x00FF0000), 0x00FF00FFu);  // a negative sector takes (V, P, Q)
  for (int degrees : {1, 90, 180, 359, -45})
    EXPECT_EQ(RotatePixelHue(degrees, 0x40777777), 0x40777777u) << degrees;  // greys stay
  EXPECT_EQ(ChangeColorHue(0, 0x00123456), 0x00123456u);
  EXPECT_EQ(ChangeColorHue(120, 0x000000FF), 0x0000FF00u);  // colour order: red to green
}

TEST(ColorMath, SaturationAndTone) {
  // L = round(0.299*200 + 0.587*100 + 0.114*50) = 124; -255 gives L * 255 >> 8 in every channel.
  EXPECT_EQ(SaturatePixel(-255, 0x11C86432), 0x117B7B7Bu);
  EXPECT_EQ(SaturatePixel(0, 0x11C86432), 0x11C86432u);
  // +64: ((319 * c - 64 * 124) clamped) >> 8 per channel.
  EXPECT_EQ(SaturatePixel(64, 0x00C86432), 0x00DA5D1Fu);
  // The weights apply to bytes 2, 1, 0 whatever the order: colour order weighs blue with 0.299.
  EXPECT_EQ(ChangeColorSaturation(0x00C86432, -255), SaturatePixel(-255, 0x00C86432));
  // Tone: red of a pixel from red of a colour-order tone, scaled by the brightest channel.
  EXPECT_EQ(ApplyColorTone(0x7F204080, 0x000000FF), 0x7F7F0000u);
  EXPECT_EQ(ApplyColorTone(0x00FFFFFF, 0x00FF8000), 0x00007FFEu);
}

TEST(ColorMath, ApplyToPixelsSkipsOnlyTheKey) {
  TGuardedBitmap bmp(3, 2);
  bmp.Fill(0x00102030);
  bmp.At(1, 0) = 0x00FF00FF;
  bmp.At(2, 1) = 0x01FF00FF;  // same colour, other alpha: not the key
  ApplyToPixels(bmp.View(), OpaquePixelProc, 0, clFuchsia);
  EXPECT_EQ(bmp.At(1, 0), 0x00FF00FFu);
  EXPECT_EQ(bmp.At(2, 1), 0xFFFF00FFu);
  EXPECT_EQ(bmp.At(0, 0), 0xFF102030u);
  ApplyToPixels(bmp.View(), BrightenPixelProc, 0, clNone);
  ApplyToPixels(bmp.View(), OpaquePixelProc, 0, clNone);
  EXPECT_EQ(bmp.At(1, 0), 0xFFFF00FFu);
  EXPECT_TRUE(bmp.GuardsIntact());
}

TEST(ColorMath, GrayscaleKeepsAlphaAndTheKey) {
  TGuardedBitmap bmp(2, 1);
  bmp.At(0, 0) = 0x80C86432;
  bmp.At(1, 0) = 0x00FF00FF;
  GrayscaleBitmapExceptKey(bmp.View(), clFuchsia);
  EXPECT_EQ(bmp.At(0, 0), 0x807C7C7Cu);
  EXPECT_EQ(bmp.At(1, 0), 0x00FF00FFu);
  GrayscaleBitmap(bmp.View());
  EXPECT_EQ(bmp.At(1, 0), 0x00696969u);  // 0.299*255 + 0.114*255 = 105.3
  EXPECT_TRUE(bmp.GuardsIntact());
}

TEST(ColorMath, ChannelCopiesStayInsideBothBitmaps) {
  TGuardedBitmap big(4, 4), small(2, 3);
  big.Fill(0x11223344);
  small.Fill(0xAABBCCDD);
  CopyBitmapChannel(big.View(), small.View(), 3);
  EXPECT_EQ(big.At(1, 2), 0xAA223344u);
  EXPECT_EQ(big.At(2, 2), 0x11223344u);
  CopyBitmapChannel(small.View(), big.View(), 0);
  EXPECT_EQ(small.At(1, 2), 0xAABBCC44u);

  std::vector<Byte> plane(5 * 2, 7);
  TPlaneView view{5, 2, 5, plane.data()};
  CopyChannelWith8Bit(big.View(), view, 1, true);
  EXPECT_EQ(plane[0], 0x33);
  EXPECT_EQ(plane[4], 7);  // column 4 lies outside the 32-bit bitmap
  CopyChannelWith8Bit(small.View(), view, 2, false);
  EXPECT_EQ(small.At(0, 1), 0xAA33CC44u);
  EXPECT_EQ(small.At(0, 2), 0xAABBCC44u);  // row 2 lies outside the plane
  EXPECT_TRUE(big.GuardsIntact());
  EXPECT_TRUE(small.GuardsIntact());
}

TEST(ColorMath, BitmapFromColorAndMask) {
  TGuardedBitmap strip(3, 5);
  for (int x = 0; x < 3; ++x) {
    strip.At(x, 0) = 0x00112233;
    strip.At(x, 1) = 0x00445566;
    strip.At(x, 2) = 0x00000000;  // mask: black gives opaque
    strip.At(x, 3) = 0x00FF0000;  // mask: white (red 255) gives transparent
    strip.At(x, 4) = 0x00808080;  // never read: odd height
  }
  TPixelBuffer result = BitmapFromColorAndMask(strip.View(), TRect{0, 0, 3, 5});
  ASSERT_EQ(result.Width(), 3);
  ASSERT_EQ(result.Height(), 2);
  EXPECT_EQ(result.Pixel(2, 0), 0xFF112233u);
  EXPECT_EQ(result.Pixel(2, 1), 0x00445566u);
  EXPECT_TRUE(BitmapFromColorAndMask(strip.View(), TRect{0, 0, 3, 1}).Empty());

  // A rectangle reaching past the strip takes only the pixels that exist; the mask only where
  // its row exists too.
  TPixelBuffer partial = BitmapFromColorAndMask(strip.View(), TRect{1, 0, 5, 4});
  ASSERT_EQ(partial.Width(), 4);
  EXPECT_EQ(partial.Pixel(1, 0), 0xFF112233u);
  EXPECT_EQ(partial.Pixel(2, 0), 0u);
  EXPECT_EQ(partial.Pixel(1, 1), 0x00445566u);
  TPixelBuffer low = BitmapFromColorAndMask(strip.View(), TRect{0, 3, 3, 9});
  ASSERT_EQ(low.Height(), 3);
  EXPECT_EQ(low.Pixel(0, 0), 0x00FF0000u);  // mask row 6 is outside: colour copied as it is
  EXPECT_EQ(low.Pixel(0, 2), 0u);
  EXPECT_TRUE(strip.GuardsIntact());
}

TEST(ColorMath, NewBitmap32IsEmptyForNoPixels) {
  EXPECT_TRUE(NewBitmap32(0, 0).Empty());
  EXPECT_TRUE(NewBitmap32(-1, 5).Empty());
  TPixelBuffer bmp = NewBitmap32(2, 1);
  Byte* row0 = nullptr;
  std::ptrdiff_t step = -1;
  ASSERT_TRUE(GetRowAccess(bmp.View(), row0, step));
  EXPECT_EQ(step, 0);
  EXPECT_FALSE(GetRowAccess(NewBitmap32(0, 0).View(), row0, step));
}
