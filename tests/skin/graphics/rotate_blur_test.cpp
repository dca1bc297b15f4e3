// Quarter turns, the turned parallelogram and the blurs.
#include <gtest/gtest.h>

#include "skin/graphics/blur.h"
#include "skin/graphics/rotate.h"
#include "skin/graphics/bitmap_fixture.h"

TEST(QuarterTurn, PixelsLandWhereTheTurnTakesThem) {
  // 3 x 2 source with pixel values 1..6 in reading order.
  TGuardedBitmap src(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.At(x, y) = std::uint32_t(1 + y * 3 + x);
  // Each case lists the expected size and the pixels in reading order. At 90 the first output row
  // is source column 0 read bottom to top, 4 then 1. An angle that is not a quarter turn, 45, is
  // expected to give the pixels back unturned.
  struct {
    std::uint16_t Angle;
    int Width, Height;
    std::vector<std::uint32_t> Pixels;
  } cases[] = {
      {90, 2, 3, {4, 1, 5, 2, 6, 3}},
      {180, 3, 2, {6, 5, 4, 3, 2, 1}},
      {270, 2, 3, {3, 6, 2, 5, 1, 4}},
      {45, 3, 2, {1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    TPixelBuffer turned = RotateBitmapQuarterTurn(src.View(), c.Angle);
    EXPECT_EQ(turned.Width(), c.Width) << c.Angle;
    EXPECT_EQ(turned.Height(), c.Height) << c.Angle;
    EXPECT_EQ(std::vector<std::uint32_t>(turned.Pixels().begin(), turned.Pixels().end()), c.Pixels) << c.Angle;
  }
  // An empty view gives an empty buffer rather than failing.
  EXPECT_TRUE(RotateBitmapQuarterTurn(TPixelView{}, 90).Empty());
}

TEST(Parallelogram, CornersRoundHalvesToEvenAndTurnAboutTheMiddle) {
  TPoint square[] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
  TPrlgram p(square);
  p.Rotate(90);
  // Turned clockwise on screen about (2, 1): (0, 0) goes to (1, 3), (4, 2) to (3, -1).
  EXPECT_EQ(p.GetPoint(0), (TPoint{1, 3}));
  EXPECT_EQ(p.GetPoint(2), (TPoint{3, -1}));
  // Asking for index 4, past the four corners, is expected to give (0, 0).
  EXPECT_EQ(p.GetPoint(4), (TPoint{0, 0}));
  // A middle at x.5 leaves corner 1 at (2.5, 2.5), respectively (3.5, 2.5).
  TPoint low[] = {{0, 0}, {3, 3}, {5, 6}, {0, 0}};
  TPrlgram l(low);
  l.Rotate(90);
  // Rounding half to even sends both 2.5s down to 2.
  EXPECT_EQ(l.GetPoint(1), (TPoint{2, 2}));
  TPoint high[] = {{0, 0}, {4, 3}, {7, 6}, {0, 0}};
  TPrlgram h(high);
  h.Rotate(90);
  // Here 3.5 goes up to 4 while 2.5 still goes down to 2, which neither truncation nor rounding
  // half up would give.
  EXPECT_EQ(h.GetPoint(1), (TPoint{4, 2}));
}

TEST(BlurKernel, WholeNumberWeightsMakeBoxes) {
  struct {
    double Radius;
    int Size;
  } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}};
  // The radius decides the half-width Size as tabled, and every tap from -Size to Size weighs the
  // same; for example, radius 3 gives five taps of 1/5 each.
  for (const auto& c : cases) {
    TBlurKernel k = BuildBlurKernel(1, 255, c.Radius);
    EXPECT_EQ(k.Size, c.Size) << c.Radius;
    for (int d = -c.Size; d <= c.Size; ++d) EXPECT_FLOAT_EQ(k.Weight(d), 1.0f / (2 * c.Size + 1));
  }
  // Radius 0 still reports Size 1 but puts all the weight on the centre tap, so the kernel copies
  // its input.
  TBlurKernel none = BuildBlurKernel(1, 255, 0);
  EXPECT_EQ(none.Size, 1);
  EXPECT_EQ(none.Weight(0), 1.0f);
  EXPECT_EQ(none.Weight(1), 0.0f);
}

TEST(BlurMask, OneBlackPixelSpreadsIntoAFiveByFiveSquare) {
  const int n = 11;
  std::vector<Byte> store(n * n, 255);
  TPlaneView mask{n, n, n, store.data()};
  store[5 * n + 5] = 0;
  BlurGrayMask(mask, 3);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The 5 x 5 box averages 24 white pixels and the black one: 24 × 255 / 25 = 244.8, stored as
      // 245 at every pixel within two of the centre.
      bool inside = std::abs(x - 5) <= 2 && std::abs(y - 5) <= 2;
      EXPECT_EQ(store[y * n + x], inside ? 245 : 255) << x << "," << y;
    }
  std::vector<Byte> before = store;
  // Radius 0 must leave the mask byte for byte unchanged.
  BlurGrayMask(mask, 0);
  EXPECT_EQ(store, before);
}

TEST(BlurByScaling, BitmapsTooSmallToShrinkStayAsTheyAre) {
  // Bitmaps with a side of 3, or 5 x 5, are expected back unchanged; the seed depends on the size
  // so each case gets its own content.
  for (auto [w, h] : {std::pair{3, 20}, {20, 3}, {5, 5}}) {
    std::mt19937 rng(w * 100 + h);
    TGuardedBitmap bmp(w, h);
    bmp.FillRandom(rng);
    auto before = bmp.Pixels();
    BlurBitmapByScaling(bmp.View());
    EXPECT_EQ(bmp.Pixels(), before) << w << "x" << h;
    EXPECT_TRUE(bmp.GuardsIntact());
  }
  TGuardedBitmap big(16, 16);
  big.Fill(0xFF204060);
  BlurBitmapByScaling(big.View());
  EXPECT_TRUE(big.GuardsIntact());
  // A uniform colour stays that colour after blurring, within one unit in the low byte.
  EXPECT_NEAR(int(big.At(7, 7) & 0xFF), 0x60, 1);
}
