// Per-pixel routines: alpha fix-ups, fills and tints, byte swaps and text coverage.
#include "skin/graphics/pixelops.h"

#include <gtest/gtest.h>

#include "skin/graphics/bitmap_fixture.h"
#include "skin/graphics/composition.h"

namespace {

// Each case's composition setting lasts only as long as the scope: the constructor forces it and
// the destructor hands std::nullopt back, so the loop below can switch it per iteration.
class CompositionScope {
 public:
  explicit CompositionScope(bool on) { SetCompositionEnabledForTesting(on); }
  ~CompositionScope() { SetCompositionEnabledForTesting(std::nullopt); }
};

// Rectangles for a 4 x 3 bitmap that reach past its edges: negative corners, right and bottom past
// the size, and one exactly the bitmap's size, which would overrun by a pixel if its edges were
// taken as inclusive without clamping.
const TRect Crossing[] = {{-2, -2, 2, 2}, {1, 1, 9, 9}, {-5, 1, 3, 2}, {0, 0, 4, 3}};

}  // namespace

// Channels come out as c * alpha >> 8: 0x80 at alpha 0xFF gives 0x7F, and 0xFF at alpha 0x80 gives
// 0x7F. Opaque white ends at 0xF4 without composition and 0xFE with it, while 0xF5 reaches 0xF4 by
// the formula alone; alpha 0 zeroes the whole pixel.
TEST(PixelOps, PremultiplyCapsNearWhiteWithoutComposition) {
  struct {
    bool Composition;
    std::uint32_t In, Out;
  } cases[] = {
      {false, 0xFFFFFFFF, 0xFFF4F4F4}, {false, 0xFF808080, 0xFF7F7F7F}, {true, 0xFFFFFFFF, 0xFFFEFEFE},
      {false, 0x00FFFFFF, 0},          {false, 0x80FF4020, 0x807F2010}, {false, 0xFFF5F5F0, 0xFFF4F4EF},
  };
  for (const auto& c : cases) {
    CompositionScope scope(c.Composition);
    TGuardedBitmap bmp(1, 1);
    bmp.At(0, 0) = c.In;
    PremultiplyBitmap(bmp.View());
    EXPECT_EQ(bmp.At(0, 0), c.Out) << std::hex << c.In;
  }
}

TEST(PixelOps, RectangleRoutinesStayInsideTheBitmap) {
  for (const TRect& r : Crossing) {
    // Seeding from the rectangle gives each case its own repeatable contents, e.g. 18 for (-2, -2,
    // 2, 2) and 91 for (1, 1, 9, 9).
    std::mt19937 rng(r.Left + 10 * r.Right);
    TGuardedBitmap bmp(4, 3);
    bmp.FillRandom(rng);
    FillRectArgb(bmp.View(), r, clRed, 128);
    MixColorIntoRectPercent(bmp.View(), r, clWhite, 50, 9);
    SetAlphaInRect(bmp.View(), r, 7, clNone);
    PremultiplyAlphaInRect(bmp.View(), r);
    BlendColorIntoRect(bmp.View(), r, 100, clBlue);
    // The guard check comes after all five calls, so each of them must have stayed inside the
    // bitmap for every one of these rectangles.
    EXPECT_TRUE(bmp.GuardsIntact());
  }
}

TEST(PixelOps, FillsAndTints) {
  TGuardedBitmap bmp(3, 2);
  FillRectArgb(bmp.View(), {0, 0, 3, 2}, clRed, 128);
  // The alpha argument 128 becomes the top byte 0x80, and clRed lands as 0xFF0000 in ARGB order.
  EXPECT_EQ(bmp.At(2, 1), 0x80FF0000u);
  bmp.Fill(0xFF0A0A0A);
  MixColorIntoRectPercent(bmp.View(), {0, 0, 3, 2}, clWhite, 50, 200);
  // The last argument, 200, becomes the alpha 0xC8.
  EXPECT_EQ(bmp.At(0, 0), 0xC8848484u);  // 10 - 50 * (10 - 255) / 100 = 132

  // Inclusive once clamped: (0, 0, 1, 1) covers two columns and two rows.
  bmp.Fill(0xFF000000);
  BlendColorIntoRect(bmp.View(), {0, 0, 1, 1}, 0, clWhite);
  // Pixel (1, 1) is inside the clamped rectangle and column 2 is not; the blend over black yields
  // 0xFE per channel, not 0xFF.
  EXPECT_EQ(bmp.At(1, 1), 0xFFFEFEFEu);
  EXPECT_EQ(bmp.At(2, 1), 0xFF000000u);
}

TEST(PixelOps, AlphaByKey) {
  TGuardedBitmap bmp(3, 1);
  bmp.At(0, 0) = 0x00FF00FF;
  bmp.At(1, 0) = 0x01FF00FF;
  bmp.At(2, 0) = 0x00FFFFFF;
  // Only pixels whose whole 32-bit value differs from the key get the new alpha: pixel 0 equals
  // the key and keeps alpha 0, while pixel 1 differs only in its alpha byte and gets 0x40. With
  // clNone every pixel gets it.
  SetAlphaInRect(bmp.View(), {0, 0, 3, 1}, 0x40, 0x00FF00FF);
  EXPECT_EQ(bmp.At(0, 0), 0x00FF00FFu);
  EXPECT_EQ(bmp.At(1, 0), 0x40FF00FFu);
  SetAlphaInRect(bmp.View(), {0, 0, 3, 1}, 0x20, clNone);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(bmp.At(x, 0) >> 24, 0x20u);
}

TEST(PixelOps, ClearWhiteVisitsEveryPixel) {
  TGuardedBitmap bmp(3, 2);
  bmp.Fill(0x00FFFFFF);
  bmp.At(1, 1) = 0xFFFFFFFF;
  ClearWhiteAlphaPixels(bmp.View());
  // Row-major with width 3: index 4 is (1, 1), the only opaque white, which keeps its value while
  // every transparent white becomes 0.
  EXPECT_EQ(bmp.Pixels(), (std::vector<std::uint32_t>{0, 0, 0, 0, 0xFFFFFFFF, 0}));
}

TEST(PixelOps, SwapsAndSinglePixels) {
  EXPECT_EQ(SwapBytes32(0x11223344), 0x44332211u);
  std::uint32_t values[3] = {0x01020304, 0xA0B0C0D0, 5};
  // A count of 2 swaps the first two values and leaves the third; below, a count of 0 writes
  // nothing and 3 fills all three.
  SwapBytesArray32(values, 2);
  EXPECT_EQ(values[0], 0x04030201u);
  EXPECT_EQ(values[1], 0xD0C0B0A0u);
  EXPECT_EQ(values[2], 5u);
  FillDwords(values, 0, 9);
  EXPECT_EQ(values[0], 0x04030201u);
  FillDwords(values, 3, 9);
  EXPECT_EQ(values[2], 9u);
  // The low three bytes swap order while the top byte stays.
  EXPECT_EQ(ColorToArgbOrder(0x80112233), 0x80332211u);
  TGuardedBitmap bmp(2, 2);
  PutPixel32(bmp.View(), 1, 1, 7);
  EXPECT_EQ(SetPixel32(bmp.View(), 0, 1, 8), bmp.View().Row(1));
  EXPECT_EQ(GetPixel32(bmp.View(), 1, 1), 7u);
  EXPECT_EQ(bmp.At(0, 1), 8u);
}

TEST(PixelOps, TextCoverageFormulas) {
  // Coverage pixels: untouched white, full ink (0), partial grey 0x404040 and a coloured fringe.
  TGuardedBitmap cover(4, 1);
  cover.At(0, 0) = 0x00FFFFFF;
  cover.At(1, 0) = 0;
  cover.At(2, 0) = 0x00404040;
  cover.At(3, 0) = 0x00FF8040;
  const TColor color = 0x00C08040;  // R 0x40, G 0x80, B 0xC0
  for (bool alphaMode : {false, true}) {
    TGuardedBitmap bmp(6, 2);
    bmp.Fill(0x80102030);
    // Placed at (-1, 1): coverage column 0 falls off the left edge, so columns 1 to 3 land at x =
    // 0, 1 and 2 of row 1, and row 0 keeps its fill.
    MixTextCoverage(bmp.View(), cover.View(), -1, 1, alphaMode, color);
    EXPECT_TRUE(bmp.GuardsIntact());
    std::uint32_t d = 0x80102030, full = bmp.At(0, 1), grey = bmp.At(1, 1), fringe = bmp.At(2, 1);
    const int col[3] = {0xC0, 0x80, 0x40};  // B, G, R
    if (alphaMode) {
      EXPECT_EQ(full >> 24, 254u);
      // Full ink in alpha mode gives alpha 254 and channels (d + c * 255) * 254 >> 16; for blue,
      // (0x30 + 0xC0 * 255) * 254 >> 16 = 189.
      EXPECT_EQ(full & 0xFF, ((d & 0xFF) + col[0] * 255u) * 254 >> 16);
      // The grey's coverage level l = 0x40 leaves alpha 255 - 0x40 = 191.
      const std::uint32_t l = 0x40, a = 255 - l;
      EXPECT_EQ(grey >> 24, a);
      EXPECT_EQ((grey >> 8) & 0xFF, std::uint32_t((((int((d >> 8) & 0xFF) - col[1]) * int(l) + col[1] * 256) * int(a)) >> 16));
    } else {
      EXPECT_EQ(full, 0xFF000000u | 0x40u << 16 | 0x80u << 8 | 0xC0u);
      // Without alpha mode each channel mixes by the coverage byte of its own channel, ((d - c) *
      // cov + c * 256) >> 8: the fringe's blue uses 0x40, giving 156, and its red uses 0xFF.
      EXPECT_EQ(fringe & 0xFF, std::uint32_t(((int(d & 0xFF) - col[0]) * 0x40 + col[0] * 256) >> 8));
      EXPECT_EQ((fringe >> 16) & 0xFF, std::uint32_t(((int((d >> 16) & 0xFF) - col[2]) * 0xFF + col[2] * 256) >> 8));
    }
    EXPECT_EQ(bmp.At(0, 0), 0x80102030u);
  }
}

TEST(PixelOps, ColourRunsEndAtTheRowEndAndAppend) {
  TGuardedBitmap bmp(4, 2);
  bmp.Fill(0x00FFFFFF);
  bmp.At(1, 0) = 0xFFFFFFFF;  // opaque white is no key pixel
  std::vector<TRect> runs{{9, 9, 9, 9}};
  // Runs are appended after what the vector already holds. Each run is a half-open rectangle one
  // row high, and it stops at the row's end even when the next row starts with key pixels.
  CollectColorRuns(runs, bmp.View(), 0x00FFFFFF);
  EXPECT_EQ(runs, (std::vector<TRect>{{9, 9, 9, 9}, {0, 0, 1, 1}, {2, 0, 4, 1}, {0, 1, 4, 2}}));
}

TEST(PixelOps, GlowMaskMixesByItsStrength) {
  std::vector<Byte> store{255, 0, 128, 255};
  // A 2 x 2 strength plane with a stride of 2. Placed at (1, 0), strength 255 lands on (1, 0), 0
  // on (2, 0) and 128 on (1, 1).
  TPlaneView mask{2, 2, 2, store.data()};
  TGuardedBitmap bmp(3, 2);
  bmp.Fill(0x40102030);
  MixGlowMask(bmp.View(), mask, 1, 0, 0x00FF8040);  // glow R 0x40, G 0x80, B 0xFF
  EXPECT_EQ(bmp.At(1, 0), 0x40102030u);              // 255: untouched
  // Strength 0 mixes fully: alpha is 0x40 + (191 * 255 >> 8) = 64 + 190 = 254, and each channel is
  // the glow's channel times 255 >> 8.
  const std::uint32_t a = 0x40 + ((255 - 0x40) * 255 >> 8);
  EXPECT_EQ(bmp.At(2, 0), a << 24 | (0x40u * 255 >> 8) << 16 | (0x80u * 255 >> 8) << 8 | (0xFFu * 255 >> 8));
  // Strength 128 weighs the glow by 127 and the old blue by 128: (255 * 127 + 0x30 * 128) >> 8 =
  // 150.
  EXPECT_EQ(bmp.At(1, 1) & 0xFF, (0xFFu * 127 + 0x30u * 128) >> 8);
  MixGlowMask(bmp.View(), mask, -1, 1, clWhite);  // half outside: only what lands inside
  EXPECT_TRUE(bmp.GuardsIntact());
}
