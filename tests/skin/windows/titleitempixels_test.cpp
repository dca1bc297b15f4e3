// The menu-button picture made usable from its stored form, and its corners copied around the
// key colour.
#include "skin/windows/titleitempixels.h"

#include <gtest/gtest.h>

TEST(TitleItemPixels, StoredAlphaIsInvertedAndTheColourPremultiplied) {
  TPixelBuffer b(4, 1, TPixels{0x00FF00FF, 0x00808080, 0xFF808080, 0x7F204080});
  PremultiplyInvertedAlpha(b.View());
  EXPECT_EQ(b.Pixel(0, 0), 0x00FF00FFu) << "the stored key stays as it is";
  EXPECT_EQ(b.Pixel(1, 0), 0xFF7F7F7Fu) << "stored 0: opaque, 0x80 * 255 / 256";
  EXPECT_EQ(b.Pixel(2, 0), 0x00000000u) << "stored 255: clear";
  EXPECT_EQ(b.Pixel(3, 0), 0x80102040u) << "stored 0x7F: alpha 0x80, channels halved";
}

TEST(TitleItemPixels, CopyLeavesOutTheKeyAndWhatFallsOutside) {
  // Source 3 x 2: key pixels (with any alpha) at (1, 0) and (0, 1).
  TPixelBuffer src(3, 2, TPixels{1, 0xFFFF00FF, 3, 0x00FF00FF, 5, 6});
  TPixelBuffer dst(3, 3, TPixels(9, 0xAA));
  // The rectangle reaches past the source: clipped to its last column and row.
  CopyRectSkipKey(dst.View(), src.View(), 1, TRect{0, 0, 9, 9}, 1);
  const TPixels expected{0xAA, 0xAA, 0xAA,  //
                         0xAA, 1,    0xAA,  // the key at (1, 0) left out; 3 falls outside
                         0xAA, 0xAA, 5};
  EXPECT_EQ(dst.Pixels(), expected);
  TPixelBuffer up(2, 1, TPixels(2, 0));
  CopyRectSkipKey(up.View(), src.View(), -1, TRect{1, 1, 2, 1}, 0);  // starts left of dst
  EXPECT_EQ(up.Pixels(), (TPixels{6, 0}));
}
