// Alpha copy and blend: thousands of seeded cases against a direct per-pixel reading of the
// formulas, guard pixels around every bitmap, and the hand-checked cases.
#include "skin/graphics/alphablend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "bitmap_fixture.h"

namespace {

using u32 = std::uint32_t;

// Reads byte i of a pixel, with 0 as the lowest byte; in these pixels bytes 0 to 2 are the colour
// bytes and byte 3 is alpha.
int B(u32 v, int i) { return static_cast<int>((v >> (8 * i)) & 0xFF); }
// Replaces byte i and keeps only the low eight bits of b, so callers can pass a result without
// clamping it.
u32 SetB(u32 v, int i, int b) { return (v & ~(0xFFu << (8 * i))) | (static_cast<u32>(b & 0xFF) << (8 * i)); }
// Moves d toward s by w/256. The sum equals d*(256-w) + s*w, so it stays non-negative for w from 0
// to 256. With d = 0, s = 255 and w = 255 it gives 254, which is why opaque white over black comes
// out as 0xFE.
int Blend(int d, int s, int w) { return ((s - d) * w + d * 256) >> 8; }

// The overlap clipping as the routines describe it.
bool OverlapArea(TRect dr, TRect sr, int dw, int dh, int sw, int sh, int& dx, int& dy, int& sx,
                 int& sy, int& cols, int& rows) {
  // Both counts are taken before any negative start is corrected. A negative dr.Top or dr.Left
  // therefore widens the room left in the destination, and the shift below trims the count again.
  rows = std::min({sr.Bottom - sr.Top, dr.Bottom - dr.Top, dh - dr.Top, sh - sr.Top});
  cols = std::min({sr.Right - sr.Left, dr.Right - dr.Left, dw - dr.Left, sw - sr.Left});
  if (rows <= 0 || cols <= 0) return false;
  // Only one side is corrected per axis. The destination is corrected when it starts further below
  // zero than the source, and the source is corrected otherwise when it is negative. Example:
  // dr.Left = -5 and sr.Left = 0 with 8 columns give source column 5, destination column 0 and 3
  // columns.
  auto shift = [](int& d, int& s, int& n) {
    if (d < s && d < 0) {
      s += -d, n -= -d, d = 0;
    } else if (s < 0) {
      d += -s, n -= -s, s = 0;
    }
  };
  shift(dr.Left, sr.Left, cols);
  shift(dr.Top, sr.Top, rows);
  // Returns false when the shift has used up every row or column.
  dx = dr.Left, dy = dr.Top, sx = sr.Left, sy = sr.Top;
  return rows > 0 && cols > 0;
}

// Each seed gives one fixed random case, so a failure is repeated exactly by the seed that
// ASSERT_EQ prints.
struct TCase {
  std::mt19937 Rng;
  explicit TCase(unsigned seed) : Rng(seed) {}
  // Both bounds are inclusive, as with std::uniform_int_distribution.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng); }
  // Half of the rectangles lie inside the bitmap, the others anywhere around it.
  TRect Rect(int w, int h) {
    // An inside rectangle is never empty. Its right edge lies in l+1..w and its bottom edge in
    // t+1..h.
    if (Int(0, 1) == 0) {
      int l = Int(0, w - 1), t = Int(0, h - 1);
      return {l, t, Int(l + 1, w), Int(t + 1, h)};
    }
    int l = Int(-4, w + 2), t = Int(-4, h + 2);
    // The width and height can be zero or negative here, so empty and inverted rectangles are
    // tested too.
    return {l, t, l + Int(-2, w + 4), t + Int(-2, h + 4)};
  }
};

// A per-pixel model of BlendBitmapByAlpha. It writes into a copy of the destination, and the
// routine's output is compared with that copy.
void RefBlendByAlpha(TGuardedBitmap& dst, const TGuardedBitmap& src, TRect dr, TRect sr,
                     const TGuardedBitmap* cache, int cacheX, int cacheY, bool ready,
                     bool useCache, TColor tintColor, int transparency, bool reflection) {
  int dx, dy, sx, sy, cols, rows;
  if (!OverlapArea(dr, sr, dst.Width(), dst.Height(), src.Width(), src.Height(), dx, dy, sx, sy,
                   cols, rows))
    return;
  // TColor keeps red in its lowest byte, while in a pixel red is byte 2 and blue is byte 0.
  bool tinted = tintColor != clNone;
  int tint[3] = {B(tintColor, 0), B(tintColor, 1), B(tintColor, 2)};  // red, green, blue
  // The lift raises every channel by the same amount, so the strongest channel reaches 255. For
  // 0x000080 this gives (255, 127, 127).
  int lift = 255 - std::max({tint[0], tint[1], tint[2]});
  for (int& t : tint) t += lift;
  auto drawn = [&](u32 s) {
    if (!tinted) return s;
    // The grey is red/4 + green/2 + blue/4, each rounded down, so white gives 63 + 127 + 63 = 253
    // rather than 255.
    int g = (B(s, 2) >> 2) + (B(s, 1) >> 1) + (B(s, 0) >> 2);
    return SetB(SetB(SetB(s, 2, g * tint[0] >> 8), 1, g * tint[1] >> 8), 0, g * tint[2] >> 8);
  };
  // A pixel counts as transparent when it is exactly the fuchsia key with alpha 0, or when its
  // alpha is 16 or less. This test is applied only when the cache is ready.
  auto transparent = [](u32 s) { return s == 0x00FF00FF || B(s, 3) <= 16; };
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      u32 s = src.At(sx + j, sy + i);
      u32& d = dst.At(dx + j, dy + i);
      if (ready && transparent(s)) {
        // When the cache is ready but not in use, a transparent pixel leaves the destination as it
        // was.
        if (!useCache) continue;
        // With no cache both sizes are 0, so every cache coordinate falls into the continue or
        // break branch and the null cache is never read.
        int cw = cache ? cache->Width() : 0, ch = cache ? cache->Height() : 0;
        int cx = cacheX + dx + j, cy = cacheY + dy + i;
        // A row that is out of range, or a column left of the cache, skips only this pixel. A
        // column past the cache's right edge, or a row above it, ends the whole row, because break
        // leaves the inner loop.
        if (cy >= ch || cx < 0) continue;
        if (cx >= cw || cy < 0) break;
        // Takes the cache's colour bytes and keeps the destination's alpha.
        d = (d & 0xFF000000u) | (cache->At(cx, cy) & 0x00FFFFFFu);
        continue;
      }
      int sa = B(s, 3), da = B(d, 3);
      // Transparency is a percentage that scales the source alpha. Alpha 200 at 50 gives weight
      // 100, and Blend(0, 255, 100) = 99 = 0x63.
      int w = transparency == 0 ? sa : (100 - transparency) * sa / 100;
      u32 c = drawn(s);
      for (int k = 0; k < 3; ++k) d = SetB(d, k, Blend(B(d, k), B(c, k), w));
      // Alpha changes in only two modes. An untinted draw at transparency 0 takes the larger of
      // the two alphas. A tinted draw at transparency 0 without a ready cache adds the source's
      // share of what is left: 0 + 255*255 >> 8 = 254. In every other mode the destination keeps
      // its alpha.
      if (!tinted && transparency == 0)
        d = SetB(d, 3, std::max(da, sa));
      else if (tinted && transparency == 0 && !ready)
        d = SetB(d, 3, da + ((255 - da) * sa >> 8));
    }
  if (!reflection) return;
  // The reflection starts from the first rows below the drawn area in both bitmaps.
  int bottomD = dy + rows, bottomS = sy + rows;
  // The rows-1 bound means the lowest source row read, bottomS - rh - 1, is never above sy. For 20
  // rows in a 40-row destination, rh = min(9, 19, 19) = 9.
  int rh = std::min({src.Height() / 2 - 1, dst.Height() - bottomD - 1, rows - 1});
  int fade = 255;
  // The fade drops by 255 / src.Height() for each row, using integer division.
  for (int i = 1; i <= rh; ++i, fade -= 255 / src.Height())
    for (int j = 0; j < cols; ++j) {
      // Source rows are read upward from the second-to-last picture row, while destination rows go
      // downward from the second row below the picture. Row bottomD itself is never written.
      u32 s = src.At(sx + j, bottomS - i - 1);
      if (transparent(s)) continue;
      // The weight falls linearly to zero at i = rh, so the last reflected row is left unchanged.
      int w = B(s, 3) * (rh - i) / rh;
      // A tinted reflection uses a quarter of the weight. An untinted one is scaled by fade/512.
      w = tinted ? w >> 2 : (w * fade) >> 9;
      if (transparency > 0) w = w * (100 - transparency) / 100;
      u32& d = dst.At(dx + j, bottomD + i);
      u32 c = drawn(s);
      for (int k = 0; k < 3; ++k) d = SetB(d, k, Blend(B(d, k), B(c, k), w));
    }
}

}  // namespace

TEST(AlphaBlend, BlendByAlphaMatchesTheFormulasInEveryMode) {
  for (unsigned seed = 1; seed <= 4000; ++seed) {
    TCase c(seed);
    TGuardedBitmap dst(c.Int(1, 9), c.Int(1, 12)), src(c.Int(1, 9), c.Int(1, 12)),
        cache(c.Int(1, 10), c.Int(1, 10));
    dst.FillRandom(c.Rng), src.FillRandom(c.Rng), cache.FillRandom(c.Rng);
    TRect dr = c.Rect(dst.Width(), dst.Height()), sr = c.Rect(src.Width(), src.Height());
    bool withCache = c.Int(0, 3) != 0, ready = c.Int(0, 1) == 1, useCache = c.Int(0, 1) == 1;
    // The -99 offsets are never used, because without a cache the model gets a null pointer and
    // the routine gets a default TCacheView.
    int cx = withCache ? c.Int(-5, 5) : -99, cy = withCache ? c.Int(-5, 5) : -99;
    TColor tint = c.Int(0, 1) ? clNone : static_cast<TColor>(c.Rng() & 0xFFFFFF);
    // About one case in three uses transparency 0, which is the only value where alpha can change.
    int transparency = c.Int(0, 2) == 0 ? 0 : c.Int(0, 100);
    bool reflection = c.Int(0, 1) == 1;

    // The expected bitmap starts as a copy of the destination, so pixels outside the overlap must
    // come out unchanged.
    TGuardedBitmap expected = dst;
    RefBlendByAlpha(expected, src, dr, sr, withCache ? &cache : nullptr, cx, cy, ready, useCache,
                    tint, transparency, reflection);
    TCacheView info;
    // Ready is set even without a cache. This exercises the path where transparent pixels find no
    // cache.
    if (withCache) info = CacheViewFor(cache.View(), cx, cy);
    info.Ready = ready;
    BlendBitmapByAlpha(dr, sr, dst.View(), src.View(), info, useCache, tint, transparency,
                       reflection);
    ASSERT_EQ(dst.Pixels(), expected.Pixels()) << "seed " << seed;
    // Beyond the pixel values, the guard pixels show that no routine wrote or read outside any of
    // the three bitmaps.
    ASSERT_TRUE(dst.GuardsIntact() && src.GuardsIntact() && cache.GuardsIntact()) << seed;
  }
}

TEST(AlphaBlend, BlendByAlphaHandCheckedCases) {
  TGuardedBitmap dst(4, 4), src(4, 4);
  dst.Fill(0x00000000);
  src.Fill(0xFFFFFFFF);
  BlendBitmapByAlpha({0, 0, 4, 4}, {0, 0, 4, 4}, dst.View(), src.View(), EmptyCacheView, false,
                     clNone, 0, false);
  EXPECT_EQ(dst.At(2, 2), 0xFFFEFEFEu);  // opaque white over black: 254

  dst.Fill(0x40000000);
  src.Fill(0xC8FFFFFF);  // alpha 200 at 50 %: weight 100, destination alpha kept
  BlendBitmapByAlpha({0, 0, 4, 4}, {0, 0, 4, 4}, dst.View(), src.View(), EmptyCacheView, false,
                     clNone, 50, false);
  EXPECT_EQ(dst.At(0, 0), 0x40636363u);

  // Red 128 tint is lifted to (255, 127, 127): a white source pixel (grey 253) draws it.
  dst.Fill(0);
  src.Fill(0xFFFFFFFF);
  BlendBitmapByAlpha({0, 0, 4, 4}, {0, 0, 4, 4}, dst.View(), src.View(), EmptyCacheView, false,
                     0x000080, 0, false);
  EXPECT_EQ(dst.At(0, 0), 0xFEFB7C7Cu);  // alpha grows: 255 * 255 >> 8

  // A destination rectangle starting at x = -5 draws from the sixth source column onward.
  TGuardedBitmap wideDst(3, 1), wideSrc(10, 1);
  wideDst.Fill(0);
  // Each source column's blue byte holds its column index times 16, so a result shows which column
  // it came from.
  for (int x = 0; x < 10; ++x) wideSrc.At(x, 0) = 0xFF000000u | static_cast<u32>(x * 16);
  BlendBitmapByAlphaSimple({-5, 0, 5, 1}, {0, 0, 10, 1}, wideDst.View(), wideSrc.View(),
                           EmptyCacheView, false);
  // Column 5 at weight 255 gives 80*255 >> 8 = 79.
  EXPECT_EQ(wideDst.At(0, 0) & 0xFF, 5u * 16 * 255 / 256);
  EXPECT_EQ(wideDst.At(2, 0) & 0xFF, 7u * 16 * 255 / 256);
}

TEST(AlphaBlend, ReflectionFadesBelowThePictureAndStopsAtItsTop) {
  TGuardedBitmap dst(2, 40), src(2, 20);
  dst.Fill(0xFF000000);
  for (int y = 0; y < 20; ++y) src.At(0, y) = src.At(1, y) = 0xFFFFFFFF;
  BlendBitmapByAlpha({0, 0, 2, 20}, {0, 0, 2, 20}, dst.View(), src.View(), EmptyCacheView, false,
                     clNone, 0, true);
  // Row 20 is bottomD, which the reflection loop never writes. Rows 21 to 29 fade out, and row 29
  // gets weight 0.
  EXPECT_EQ(dst.At(0, 20), 0xFF000000u);  // row 20 untouched
  for (int y = 21; y < 29; ++y) EXPECT_GT(dst.At(0, y) & 0xFF, dst.At(0, y + 1) & 0xFF) << y;
  EXPECT_EQ(dst.At(0, 30), 0xFF000000u);

  // A three-row picture taken from the top of a tall source mirrors only its own rows: the
  // routine used to reach above the rectangle and before row 0.
  TGuardedBitmap tall(2, 40), under(2, 40);
  tall.Fill(0xFF00FF00);
  under.Fill(0xFF000000);
  BlendBitmapByAlpha({0, 0, 2, 3}, {0, 0, 2, 3}, under.View(), tall.View(), EmptyCacheView, false,
                     clNone, 0, true);
  // With three rows, rh = 2, so only destination rows 4 and 5 are reached, and row 5 gets weight
  // 0.
  EXPECT_NE(under.At(0, 4), 0xFF000000u);
  EXPECT_EQ(under.At(0, 6), 0xFF000000u);
  EXPECT_TRUE(tall.GuardsIntact());
}

TEST(AlphaBlend, PointRoutinesMatchTheFormulas) {
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    TCase c(seed);
    TGuardedBitmap dst(c.Int(1, 8), c.Int(1, 8)), src(c.Int(1, 8), c.Int(1, 8));
    dst.FillRandom(c.Rng), src.FillRandom(c.Rng);
    TRect r = c.Rect(src.Width(), src.Height());
    TPoint p{c.Int(-6, dst.Width() + 1), c.Int(-6, dst.Height() + 1)};
    int routine = c.Int(0, 1);
    // For BlendBitmapRect, t is the weight kept from the destination. All four bytes are blended
    // there, alpha included.
    std::uint8_t t = static_cast<std::uint8_t>(c.Int(0, 255));

    // Point clipping as described, then inclusive rows and columns.
    TGuardedBitmap expected = dst;
    TRect q = r;
    TPoint pt = p;
    // A negative point advances the source rectangle by the same amount. A negative source start
    // then pushes the point forward. Example: p.X = -2 and r.Left = 1 give q.Left = 3 and pt.X =
    // 0.
    if (pt.X < 0) q.Left -= pt.X, pt.X = 0;
    if (pt.Y < 0) q.Top -= pt.Y, pt.Y = 0;
    if (q.Left < 0) pt.X -= q.Left, q.Left = 0;
    if (q.Top < 0) pt.Y -= q.Top, q.Top = 0;
    if (!(q.Right <= q.Left || q.Bottom <= q.Top || pt.X >= dst.Width() || pt.Y >= dst.Height() ||
          q.Left >= src.Width() || q.Top >= src.Height())) {
      // Right and Bottom are inclusive here. They are clamped to the last source index and then to
      // the last destination index reachable from pt.
      if (q.Right >= src.Width()) q.Right = src.Width() - 1;
      if (q.Bottom >= src.Height()) q.Bottom = src.Height() - 1;
      if (q.Right - q.Left + pt.X >= dst.Width()) q.Right = dst.Width() - pt.X + q.Left - 1;
      if (q.Bottom - q.Top + pt.Y >= dst.Height()) q.Bottom = dst.Height() - pt.Y + q.Top - 1;
      for (int y = q.Top; y <= q.Bottom; ++y)
        for (int x = q.Left; x <= q.Right; ++x) {
          u32 s = src.At(x, y);
          u32& d = expected.At(pt.X + x - q.Left, pt.Y + y - q.Top);
          for (int k = 0; k < 4; ++k) {
            // Routine 0 equals Blend(s, d, t), so t = 0 copies the source exactly. Routine 1
            // weighs by the source alpha and blends the alpha byte as well.
            int v = routine == 0 ? ((B(d, k) - B(s, k)) * t + B(s, k) * 256) >> 8
                                 : Blend(B(d, k), B(s, k), B(s, 3));
            d = SetB(d, k, v);
          }
        }
    }
    if (routine == 0)
      BlendBitmapRect(dst.View(), src.View(), t, r, p);
    else
      BlendBitmapRectByAlpha(dst.View(), src.View(), r, p);
    ASSERT_EQ(dst.Pixels(), expected.Pixels()) << "seed " << seed;
    ASSERT_TRUE(dst.GuardsIntact() && src.GuardsIntact()) << seed;
  }
}

TEST(AlphaBlend, PointRoutineRectanglesAreInclusiveInsideTheSource) {
  TGuardedBitmap dst(30, 30), src(20, 20);
  src.Fill(0xFFFFFFFF);
  dst.Fill(0);
  // With t = 0 the source is copied as it is. The inclusive rectangle {0,0,10,10} therefore covers
  // pixels 0 to 10 in both directions.
  BlendBitmapRect(dst.View(), src.View(), 0, {0, 0, 10, 10}, {0, 0});
  EXPECT_EQ(dst.At(10, 10), 0xFFFFFFFFu);  // 11 x 11 pixels
  EXPECT_EQ(dst.At(11, 10), 0u);
  dst.Fill(0);
  BlendBitmapRect(dst.View(), src.View(), 0, {0, 0, 20, 20}, {0, 0});
  // Right and Bottom equal to the size are clamped to index 19, so the whole source is copied.
  EXPECT_EQ(dst.At(19, 19), 0xFFFFFFFFu);  // the size rectangle: exactly the source
  EXPECT_EQ(dst.At(20, 19), 0u);
}

TEST(AlphaBlend, KeyedAndKeySkippingCopies) {
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    TCase c(seed);
    TGuardedBitmap dst(c.Int(1, 8), c.Int(1, 8)), src(c.Int(1, 8), c.Int(1, 8));
    dst.FillRandom(c.Rng), src.FillRandom(c.Rng);
    TRect r = c.Rect(src.Width(), src.Height());
    int x = c.Int(-6, dst.Width() + 1), y = c.Int(-6, dst.Height() + 1);
    // The blend value is the weight of the destination. At 0 the source byte is scaled by 255/256.
    std::uint8_t blend = static_cast<std::uint8_t>(c.Int(0, 255));
    TGuardedBitmap expected = dst;
    int routine = c.Int(0, 2);
    if (routine == 0) {  // BlendBitmapRectKeyed with the key fuchsia
      // Negative source starts are clamped, and the cut amount moves the destination down or
      // right. CopyRectSkipKey below does not move the destination this way.
      int top = r.Top, left = r.Left, cutY = 0, cutX = 0;
      if (top < 0) cutY = -top, top = 0;
      if (left < 0) cutX = -left, left = 0;
      int bottom = std::min(r.Bottom, src.Height() - 1), right = std::min(r.Right, src.Width() - 1);
      for (int i = 0; top + i <= bottom; ++i) {
        int ty = y + i + cutY;
        // Rows are skipped or stopped when either the unshifted or the shifted destination row is
        // out of range.
        if (y + i > dst.Height() - 1 || ty >= dst.Height()) break;
        if (y + i < 0 || ty < 0) continue;
        for (int k = 0; left + k <= right; ++k) {
          int tx = x + cutX + k;
          if (tx > dst.Width() - 1) break;
          u32 s = src.At(left + k, top + i);
          if (tx < 0 || s == 0x00FF00FF) continue;
          u32& d = expected.At(tx, ty);
          // Only the colour bytes are blended, so the destination keeps its alpha.
          for (int b = 0; b < 3; ++b) d = SetB(d, b, (B(s, b) * (255 - blend) + B(d, b) * blend) >> 8);
        }
      }
      BlendBitmapRectKeyed(dst.View(), x, y, src.View(), r, blend, 0x00FF00FF);
    } else if (routine == 1) {  // CopyOpaqueSkipKey
      for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx) {
          int tx = x + sx, ty = y + sy;
          if (tx < 0 || ty < 0 || tx >= dst.Width() || ty >= dst.Height()) continue;
          // The whole source is copied to (x, y) with alpha forced to 0xFF, and pixels equal to
          // the key are left out.
          if (src.At(sx, sy) != 0x00FF00FF) expected.At(tx, ty) = src.At(sx, sy) | 0xFF000000u;
        }
      CopyOpaqueSkipKey(dst.View(), src.View(), x, y, clFuchsia);
    } else {  // CopyRectSkipKey
      // The clamped top-left corner lands at (x, y). Unlike the keyed blend, a clamp does not move
      // the destination. Pixels are copied with their own alpha.
      int top = std::max(r.Top, 0), left = std::max(r.Left, 0);
      int bottom = std::min(r.Bottom, src.Height() - 1), right = std::min(r.Right, src.Width() - 1);
      for (int i = 0; top + i <= bottom; ++i)
        for (int k = 0; left + k <= right; ++k) {
          int tx = x + k, ty = y + i;
          if (tx < 0 || ty < 0 || tx >= dst.Width() || ty >= dst.Height()) continue;
          if (src.At(left + k, top + i) != 0x00FF00FF) expected.At(tx, ty) = src.At(left + k, top + i);
        }
      CopyRectSkipKey(dst.View(), src.View(), x, y, r, clFuchsia);
    }
    ASSERT_EQ(dst.Pixels(), expected.Pixels()) << "seed " << seed << " routine " << routine;
    ASSERT_TRUE(dst.GuardsIntact() && src.GuardsIntact()) << seed;
  }
}

TEST(AlphaBlend, KeyedCopiesHandCheckedCases) {
  TGuardedBitmap dst(6, 6), src(6, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) src.At(x, y) = static_cast<u32>(y * 16 + x);
  dst.Fill(0xFFFFFFFF);
  BlendBitmapRectKeyed(dst.View(), -3, 0, src.View(), {0, 0, 5, 5}, 0, 0x00FF00FF);
  // Column k = 3 is the first that lands at x >= 0, and source column 3 holds the value 3. Blend 0
  // gives 3*255 >> 8 = 2, and the destination alpha 0xFF is kept.
  EXPECT_EQ(dst.At(0, 0), 0xFF000002u);  // source column 3 at weight 255: 3 * 255 >> 8
  dst.Fill(0);
  CopyOpaqueSkipKey(dst.View(), src.View(), -2, -2, clFuchsia);
  // The copy starts at (-2, -2), so destination (0, 0) receives source (2, 2) = 2*16 + 2 = 0x22
  // with opaque alpha.
  EXPECT_EQ(dst.At(0, 0), 0xFF000022u);
}

// All three routines are run on the same destination with random rectangles. Only the guard pixels
// are checked here.
TEST(AlphaBlend, OverCacheCopiesAndMaskedCopiesStayInside) {
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    TCase c(seed);
    TGuardedBitmap dst(c.Int(1, 8), c.Int(1, 8)), src(c.Int(1, 8), c.Int(1, 12)),
        cache(c.Int(1, 8), c.Int(1, 8));
    dst.FillRandom(c.Rng), src.FillRandom(c.Rng), cache.FillRandom(c.Rng);
    TCacheView info = CacheViewFor(cache.View(), c.Int(-6, 6), c.Int(-6, 6));
    info.Ready = c.Int(0, 1) == 1;
    bool useCache = c.Int(0, 1) == 1;
    TRect r = c.Rect(src.Width(), src.Height());
    CopyRectSkipKeyOverCache(dst.View(), src.View(), c.Int(-6, 8), c.Int(-6, 8), r, 0x00FF00FF,
                             info, useCache);
    CopyRectThroughMask(c.Rect(dst.Width(), dst.Height()), r, dst.View(), src.View(), info,
                        useCache, c.Rect(src.Width(), src.Height()));
    BlendBitmapByAlphaSimple(c.Rect(dst.Width(), dst.Height()), r, dst.View(), src.View(), info,
                             useCache);
    ASSERT_TRUE(dst.GuardsIntact() && src.GuardsIntact() && cache.GuardsIntact()) << seed;
  }
}

TEST(AlphaBlend, MaskedCopyWeighsByTheMaskAndFillsKeysFromTheCache) {
  TGuardedBitmap dst(2, 1), src(2, 2), cache(4, 4);
  src.At(0, 0) = 0x00102030;
  src.At(1, 0) = 0x00FF00FF;
  src.At(0, 1) = 0x00000000;  // black mask: the source
  cache.Fill(0x11AABBCC);
  dst.Fill(0x22FFFFFF);
  TCacheView info = CacheViewFor(cache.View(), 1, 1);
  CopyRectThroughMask({0, 0, 2, 1}, {0, 0, 2, 1}, dst.View(), src.View(), info, true,
                      TRect{0, 0, 2, 2});
  // With a ready cache, the pixel copied through the black mask becomes opaque. The key pixel
  // takes the cache pixel whole, including the cache's alpha 0x11.
  EXPECT_EQ(dst.At(0, 0), 0xFF102030u);
  EXPECT_EQ(dst.At(1, 0), 0x11AABBCCu);
  dst.Fill(0x22FFFFFF);
  // Without a ready cache, the key pixel takes FillColor with its red and blue bytes swapped into
  // pixel order and alpha 0. The copied pixel keeps the destination's alpha 0x22.
  info.Ready = false;
  info.FillColor = 0x00332211;
  CopyRectThroughMask({0, 0, 2, 1}, {0, 0, 2, 1}, dst.View(), src.View(), info, true,
                      TRect{0, 0, 2, 2});
  EXPECT_EQ(dst.At(0, 0), 0x22102030u);
  EXPECT_EQ(dst.At(1, 0), 0x00112233u);
}

TEST(AlphaBlend, ColourAndCrossFadeBlendsWorkOnTheCommonArea) {
  for (unsigned seed = 1; seed <= 2000; ++seed) {
    TCase c(seed);
    TGuardedBitmap dst(c.Int(1, 6), c.Int(1, 6)), a(c.Int(1, 6), c.Int(1, 6)),
        b(c.Int(1, 6), c.Int(1, 6)), mask(c.Int(1, 6), c.Int(1, 6));
    dst.FillRandom(c.Rng), a.FillRandom(c.Rng), b.FillRandom(c.Rng), mask.FillRandom(c.Rng);
    TColor color = c.Rng() & 0xFFFFFF;
    // The weight runs from 0 to 256. At 256 CrossFadeBitmaps gives the first bitmap exactly, and
    // at 0 it gives the second.
    std::uint16_t weight = static_cast<std::uint16_t>(c.Int(0, 256));
    bool withMask = c.Int(0, 1) == 1;
    TGuardedBitmap expected = dst;
    int routine = c.Int(0, 2);
    if (routine == 0) {
      // Only the common area of the destination and the mask is touched.
      int w = std::min(dst.Width(), mask.Width()), h = std::min(dst.Height(), mask.Height());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int k = 0; k < 3; ++k) {
            // The mask byte is the weight of the bitmap, and the colour takes the rest. Colour
            // byte 2-k lines TColor up with pixel byte k.
            int cb = B(color, 2 - k), m = B(mask.At(x, y), k), d = B(expected.At(x, y), k);
            expected.At(x, y) = SetB(expected.At(x, y), k, ((d - cb) * m + cb * 256) >> 8);
          }
      BlendColorThroughMask(dst.View(), mask.View(), color);
    } else if (routine == 1) {
      int w = std::min({dst.Width(), a.Width(), b.Width()});
      int h = std::min({dst.Height(), a.Height(), b.Height()});
      // With a mask, each channel uses that channel's mask byte instead of the single weight, and
      // the area also shrinks to the mask.
      if (withMask) w = std::min(w, mask.Width()), h = std::min(h, mask.Height());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int k = 0; k < 3; ++k) {
            int wk = withMask ? B(mask.At(x, y), k) : weight;
            int av = B(a.At(x, y), k), bv = B(b.At(x, y), k);
            expected.At(x, y) = SetB(expected.At(x, y), k, ((av - bv) * wk + bv * 256) >> 8);
          }
      TPixelView maskView = mask.View();
      CrossFadeBitmaps(dst.View(), a.View(), b.View(), withMask ? &maskView : nullptr, weight);
    } else {
      // Only the low byte of the weight is used, so 256 becomes 0 and the colour fills the pixel.
      std::uint8_t w8 = static_cast<std::uint8_t>(weight & 0xFF);
      for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < dst.Width(); ++x) {
          u32& d = expected.At(x, y);
          // Pixels equal to the key are left as they are. Every other pixel keeps w8/256 of its
          // colour bytes, and its alpha is never touched.
          if (d == 0x00FF00FF) continue;
          for (int k = 0; k < 3; ++k) d = SetB(d, k, (B(d, k) * w8 + B(color, 2 - k) * (255 - w8)) >> 8);
        }
      BlendBitmapWithColor(dst.View(), w8, color);
    }
    ASSERT_EQ(dst.Pixels(), expected.Pixels()) << "seed " << seed << " routine " << routine;
    ASSERT_TRUE(dst.GuardsIntact() && a.GuardsIntact() && b.GuardsIntact() && mask.GuardsIntact());
  }
}

TEST(AlphaBlend, CrossFadeEndsAndMaskExtremes) {
  TGuardedBitmap dst(2, 2), a(2, 2), b(2, 2), white(2, 2);
  a.Fill(0x00C0C0C0);
  b.Fill(0x00303030);
  dst.Fill(0x7F000000);
  CrossFadeBitmaps(dst.View(), a.View(), b.View(), nullptr, 256);
  // Each cross-fade keeps the destination's alpha 0x7F.
  EXPECT_EQ(dst.At(1, 1), 0x7FC0C0C0u);
  CrossFadeBitmaps(dst.View(), a.View(), b.View(), nullptr, 0);
  EXPECT_EQ(dst.At(1, 1), 0x7F303030u);
  white.Fill(0x00FFFFFF);
  BlendColorThroughMask(dst.View(), white.View(), 0x000000FF);  // within one of the pixel
  // Each byte comes from Blend(colour, d, 255). Red is ((48-255)*255 + 255*256) >> 8 = 48, and
  // blue and green are 48*255 >> 8 = 47.
  EXPECT_EQ(dst.At(0, 0), 0x7F302F2Fu);
  TGuardedBitmap black(2, 2);
  black.Fill(0);
  // A black mask gives weight 0, so the pure colour replaces the colour bytes and alpha stays
  // 0x7F.
  BlendColorThroughMask(dst.View(), black.View(), 0x000000FF);
  EXPECT_EQ(dst.At(0, 0), 0x7FFF0000u);
}
