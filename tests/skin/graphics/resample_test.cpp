// The filtered resampler against a direct implementation of its formulas.
#include "skin/graphics/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "skin/graphics/bitmap_fixture.h"

namespace {

// The seven filters, written from their definitions: (radius, weight at signed distance x).
double Radius(int kind) {
  // The radii are stored as float, so kind 0's radius is the float nearest 0.51 rather than 0.51
  // itself.
  const float radii[] = {0.51f, 1, 1, 1.5f, 2, 3, 2};
  return radii[kind];
}

// Kind 0 is a box over (-0.5, 0.5], and kinds 1 to 4 are the triangle, the Hermite cubic, and the
// quadratic and cubic B-splines. Kind 6 is the Mitchell-Netravali cubic with B = C = 1/3.
double Weight(int kind, double x) {
  double r = std::abs(x);
  const double pi = std::numbers::pi;
  switch (kind) {
    case 0: return (x > -0.5 && x <= 0.5) ? 1 : 0;
    case 1: return 1 - r;
    case 2: return (2 * r - 3) * r * r + 1;
    case 3: return r < 0.5 ? 0.75 - r * r : 0.5 * std::pow(r - 1.5, 2);
    case 4: return r < 1 ? 0.5 * r * r * r - r * r + 2.0 / 3 : std::pow(2 - r, 3) / 6;
    case 5: return r == 0 ? 1 : std::sin(pi * r) * std::sin(r) / (pi * r * r);
    default:
      return r < 1 ? (7.0 / 6) * r * r * r - 2 * r * r + 8.0 / 9
                   : -(7.0 / 18) * r * r * r + 2 * r * r - (10.0 / 3) * r + 16.0 / 9;
  }
}

struct TTap {
  int Index;
  long Weight;
};

std::vector<std::vector<TTap>> Taps(int dst, int src, int kind) {
  // When shrinking, the filter is widened by 1 / scale and each weight is multiplied by scale, so
  // the weights still sum to about 65536 in 16.16 fixed point; enlarging keeps scale 1. Centres
  // are i * src / dst, without a half-pixel shift.
  double scale = src > dst ? double(dst) / src : 1.0;
  double width = Radius(kind) / scale;
  std::vector<std::vector<TTap>> taps(dst);
  for (int i = 0; i < dst; ++i) {
    double center = double(i * src) / dst;
    // Taps are gathered from the highest source index down, which fixes their order in each list.
    for (long j = long(std::ceil(center + width)); j >= long(std::floor(center - width)); --j) {
      double x = (center - j) * scale;
      if (std::abs(x) >= Radius(kind)) continue;
      double u = Weight(kind, x);
      if (u == 0) continue;
      long k = j;
      // Out-of-range indices mirror at the edges without repeating the edge pixel: with src = 4, j
      // = -1 maps to 1, j = 4 to 3 and j = 5 to 2. The clamp catches whatever one reflection still
      // leaves outside.
      if (k < 0) k = -k >= src ? 2 * src + k - 1 : -k;
      else if (k >= src) k = 2 * src - k - 1;
      k = std::clamp<long>(k, 0, src - 1);
      // E.g. the box halving in BoxWeighsTheHalfOpenInterval: weight 1 times scale 0.5 gives
      // 32768.
      taps[i].push_back({int(k), std::lround(std::nearbyint(u * scale * 65536))});
    }
  }
  return taps;
}

// Sums are 16.16 fixed point: a negative sum gives 0, anything above 0xFF0000 gives 255, and
// otherwise the integer part is kept.
Byte Clamp(long sum) { return sum < 0 ? 0 : sum > 0xFF0000 ? 255 : Byte(sum >> 16); }

// Horizontal pass into a temporary, then each column down.
std::vector<std::uint32_t> Reference(TGuardedBitmap& src, int w, int h, int kind) {
  auto across = Taps(w, src.Width(), kind), down = Taps(h, src.Height(), kind);
  std::vector<std::uint32_t> temp(std::size_t(w) * src.Height()), out(std::size_t(w) * h);
  auto apply = [](const std::vector<TTap>& taps, auto read) {
    std::uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c) {
      long sum = 0;
      for (const TTap& t : taps) sum += t.Weight * ((read(t.Index) >> (8 * c)) & 0xFF);
      pixel |= std::uint32_t(Clamp(sum)) << (8 * c);
    }
    return pixel;
  };
  // Each of the four channels, alpha included, is filtered on its own: first every source row goes
  // into a w-wide temporary, then each of its columns goes down to h rows.
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < w; ++x)
      temp[std::size_t(y) * w + x] = apply(across[x], [&](int i) { return src.At(i, y); });
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      out[std::size_t(y) * w + x] = apply(down[y], [&](int i) { return temp[std::size_t(i) * w + x]; });
  return out;
}

}  // namespace

TEST(Resample, EveryKindMatchesTheFormulasOverSeededSizes) {
  std::mt19937 rng(4111);
  std::uniform_int_distribution<int> size(2, 64);
  for (int round = 0; round < 1400; ++round) {
    const int kind = round % 7;
    // Drawn in sequence: the order in which a call's arguments are evaluated differs between
    // compilers, which would give each a different set of cases.
    const int srcHeight = size(rng);
    const int srcWidth = size(rng);
    TGuardedBitmap src(srcWidth, srcHeight);
    src.FillRandom(rng);
    // Separate declarators in one declaration are initialised in order, so w is always drawn
    // before h.
    const int w = size(rng), h = size(rng);
    TPixelBuffer dst;
    StretchBitmapFiltered(src.View(), dst, w, h, Byte(kind));
    ASSERT_EQ(dst.Width(), w);
    // The comparison is exact over 1400 rounds, 200 for each kind, with sizes from 2 to 64 in each
    // direction.
    ASSERT_EQ(std::vector<std::uint32_t>(dst.Pixels().begin(), dst.Pixels().end()), Reference(src, w, h, kind))
        << "kind " << kind << " from " << src.Width() << "x" << src.Height() << " to " << w << "x" << h;
  }
}

TEST(Resample, SameSizeCopiesAndDegenerateSizesDoNothing) {
  std::mt19937 rng(7);
  TGuardedBitmap src(5, 4);
  src.FillRandom(rng);
  TPixelBuffer dst;
  StretchBitmapFiltered(src.View(), dst, 5, 4, ResampleMitchell);
  EXPECT_EQ(std::vector<std::uint32_t>(dst.Pixels().begin(), dst.Pixels().end()), src.Pixels());
  // A size of 1 or 0 in either direction returns without touching the destination, which keeps its
  // 3 x 3 size and its marked pixel.
  for (auto [w, h] : {std::pair{1, 8}, {8, 1}, {0, 0}}) {
    TPixelBuffer untouched(3, 3);
    untouched.Pixel(1, 1) = 0x12345678;
    StretchBitmapFiltered(src.View(), untouched, w, h, ResampleMitchell);
    EXPECT_EQ(untouched.Width(), 3);
    EXPECT_EQ(untouched.Pixel(1, 1), 0x12345678u);
  }
}

TEST(Resample, BoxWeighsTheHalfOpenInterval) {
  // Halving 4 pixels: centre of destination 0 is source 0, scale 0.5, so source j sits at
  // signed distance -j/2: j = 1 gives -0.5 (weight 0), and mirrored j = -1 gives +0.5 (weight 1).
  TContributionList list = BuildContributions(2, 4, 0);
  ASSERT_EQ(list.First[1] - list.First[0], 2);
  EXPECT_EQ(list.Items[0].Index, 0);
  EXPECT_EQ(list.Items[1].Index, 1);  // j = -1 mirrored onto 1, not j = 1 itself
  EXPECT_EQ(list.Items[1].Weight, 32768);
}

TEST(Resample, WideFiltersOnTinySourcesStayInsideTheLine) {
  // Radius 3 over a 2-pixel line mirrors past the far edge; every index must still be a pixel.
  for (Byte kind = 0; kind < 7; ++kind) {
    // Enlarging from 2 to 9 keeps scale 1, so each radius stays as it is, and every tap of each
    // kind must still name pixel 0 or 1.
    TContributionList list = BuildContributions(9, 2, kind);
    for (const TContribution& c : list.Items) {
      EXPECT_GE(c.Index, 0);
      EXPECT_LT(c.Index, 2);
    }
  }
}

TEST(Resample, MitchellEdgeClampsToBlackAndWhite) {
  TGuardedBitmap src(8, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) src.At(x, y) = x < 4 ? 0xFF000000u : 0xFFFFFFFFu;
  TPixelBuffer dst;
  // Mitchell's weights turn negative between distances 1 and 2, so sums near the black-to-white
  // step can overshoot. Pure 0 and pure 255 must both appear among the 32 blue values.
  StretchBitmapFiltered(src.View(), dst, 32, 2, ResampleMitchell);
  bool sawBlack = false, sawWhite = false;
  for (int x = 0; x < 32; ++x) {
    std::uint32_t blue = dst.Pixel(x, 0) & 0xFF;
    sawBlack |= blue == 0;
    sawWhite |= blue == 255;
  }
  EXPECT_TRUE(sawBlack && sawWhite);
}
