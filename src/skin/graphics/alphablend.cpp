// Alpha copy and blend routines on 32-bit pixel views. Every routine clips against the bitmaps it
// reads and writes, the parent background included.
#include "skin/graphics/alphablend.h"

#include <algorithm>

#include "skin/graphics/colormath.h"

namespace {

using u32 = std::uint32_t;
using i64 = std::int64_t;

struct TArea {  // a clipped copy: Cols x Rows pixels from (SrcX, SrcY) to (DstX, DstY)
  std::int32_t DstX, DstY, SrcX, SrcY, Cols, Rows;
};

// Moves a negative start of one side right together with the other side.
void ShiftNegativeStart(i64& dstStart, i64& srcStart, i64& count) {
  // One call leaves both starts non-negative. Example: dst -3, src 4, count 10 gives dst 0, src 7,
  // count 7; dst -2, src -5 takes the else branch and gives dst 3, src 0, count 5.
  if (dstStart < srcStart && dstStart < 0) {
    srcStart -= dstStart;
    count += dstStart;
    dstStart = 0;
  } else if (srcStart < 0) {
    dstStart -= srcStart;
    count += srcStart;
    srcStart = 0;
  }
}

// Counts are the least room among both rectangles and both bitmaps, worked in 64 bits so extreme
// coordinates cannot overflow. Example: dstRect (-4,0,10,5), srcRect (0,0,10,5), bitmaps 100 wide:
// cols 10, then the shift gives dx 0, sx 4, cols 6.
bool ClipOverlap(const TRect& dstRect, const TRect& srcRect, const TPixelView& dst,
                 const TPixelView& src, TArea& area) {
  i64 dx = dstRect.Left, dy = dstRect.Top, sx = srcRect.Left, sy = srcRect.Top;
  i64 rows = std::min({i64{srcRect.Bottom} - sy, i64{dstRect.Bottom} - dy, dst.Height - dy,
                       src.Height - sy});
  i64 cols = std::min({i64{srcRect.Right} - sx, i64{dstRect.Right} - dx, dst.Width - dx,
                       src.Width - sx});
  if (rows <= 0 || cols <= 0) return false;
  ShiftNegativeStart(dx, sx, cols);
  ShiftNegativeStart(dy, sy, rows);
  // Checked again because trimming a negative start can use up all the columns or rows.
  if (rows <= 0 || cols <= 0) return false;
  area = {static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy),
          static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy),
          static_cast<std::int32_t>(cols), static_cast<std::int32_t>(rows)};
  return true;
}

// Point clipping: the source rectangle becomes inclusive, clamped to both bitmaps.
bool ClipToPoint(TRect r, TPoint p, const TPixelView& dst, const TPixelView& src, TArea& area) {
  // A negative destination point moves the source start right, and a negative source start moves
  // the point right. Example: r (0,0,9,9) at p (-3,2) becomes left 3, x 0, giving 7 columns.
  i64 left = r.Left, top = r.Top, right = r.Right, bottom = r.Bottom, x = p.X, y = p.Y;
  if (x < 0) left -= x, x = 0;
  if (y < 0) top -= y, y = 0;
  if (left < 0) x -= left, left = 0;
  if (top < 0) y -= top, top = 0;
  if (right <= left || bottom <= top || x >= dst.Width || y >= dst.Height || left >= src.Width ||
      top >= src.Height)
    return false;
  // Right and Bottom are taken as inclusive last indices, so r (0,0,9,9) copies 10x10.
  right = std::min<i64>(right, src.Width - 1);
  bottom = std::min<i64>(bottom, src.Height - 1);
  // Keeps the last column inside dst. Example: dst 50 wide, x 45, left 0, right 9: right becomes
  // 4, giving 5 columns.
  if (right - left + x >= dst.Width) right = dst.Width - x + left - 1;
  if (bottom - top + y >= dst.Height) bottom = dst.Height - y + top - 1;
  area = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
          static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
          static_cast<std::int32_t>(right - left + 1), static_cast<std::int32_t>(bottom - top + 1)};
  return true;
}

// Colour bytes blended by weight w toward s; alpha taken from `alpha`.
u32 BlendColor(u32 d, u32 s, u32 w, u32 alpha) {
  return (alpha << 24) | (BlendByte(ByteOf(d, 2), ByteOf(s, 2), w) << 16) |
         (BlendByte(ByteOf(d, 1), ByteOf(s, 1), w) << 8) | BlendByte(ByteOf(d, 0), ByteOf(s, 0), w);
}

// Every byte blended, alpha included, each with the weight of the matching byte of `weights`.
u32 BlendBytes(u32 d, u32 s, u32 weights, int count) {
  u32 result = d;
  for (int i = 0; i < count; ++i) {
    u32 b = BlendByte(ByteOf(d, i), ByteOf(s, i), ByteOf(weights, i));
    result = (result & ~(0xFFu << (8 * i))) | (b << (8 * i));
  }
  return result;
}

// Copies the byte into all four positions: 0x40 gives 0x40404040. w above 255 would carry into the
// next byte.
u32 Weights(u32 w) { return w * 0x01010101u; }

bool InCache(const TCacheView& cache, i64 cx, i64 cy) {
  // An empty cache never holds a point.
  return !cache.Bmp.Empty() && cx >= 0 && cy >= 0 && cx < cache.Bmp.Width &&
         cy < cache.Bmp.Height;
}

struct TTint {
  bool Active = false;
  u32 Red = 0, Green = 0, Blue = 0;

  // clNone leaves the tint inactive. Example: red 100, green 50, blue 0 gets lift 155 and becomes
  // 255, 205, 155.
  explicit TTint(TColor color) {
    if (color == clNone) return;
    Active = true;
    Red = ByteOf(color, 0), Green = ByteOf(color, 1), Blue = ByteOf(color, 2);
    u32 lift = 255 - std::max({Red, Green, Blue});  // the strongest channel becomes 255
    Red += lift, Green += lift, Blue += lift;
  }
  u32 Apply(u32 pixel) const {
    // Grey level weighted a quarter byte 2, half byte 1, a quarter byte 0; white gives 63+127+63 =
    // 253, so channel products stay under 256 before the shift. The alpha byte is kept.
    u32 g = (ByteOf(pixel, 2) >> 2) + (ByteOf(pixel, 1) >> 1) + (ByteOf(pixel, 0) >> 2);
    return (pixel & 0xFF000000u) | (((g * Red) >> 8) << 16) | (((g * Green) >> 8) << 8) |
           ((g * Blue) >> 8);
  }
};

// The key pixel or an alpha of 16 or less counts as transparent.
bool IsTransparentForAlphaBlend(u32 pixel) { return pixel == KeyPixel || (pixel >> 24) <= 16; }

}  // namespace

// Ready is set true and the fill colour is left as the type's default.
TCacheView CacheViewFor(const TPixelView& bmp, std::int32_t x, std::int32_t y) {
  TCacheView info;
  info.Bmp = bmp;
  info.X = x;
  info.Y = y;
  info.Ready = true;
  return info;
}

void BlendBitmapByAlpha(TRect dstRect, TRect srcRect, const TPixelView& dst,
                        const TPixelView& src, const TCacheView& cacheInfo, bool useCache,
                        TColor tintColor, std::int32_t transparency, bool reflection) {
  TArea a;
  if (dst.Empty() || src.Empty() || !ClipOverlap(dstRect, srcRect, dst, src, a)) return;
  // transparency 0..100 scales each weight: at 25, weightOf(200) gives 150; at 0 weights pass
  // unchanged.
  transparency = std::clamp(transparency, 0, 100);
  const TTint tint(tintColor);
  // No tint and no transparency: the larger alpha is kept. Tint, no transparency, no ready cache:
  // alpha grows toward opaque, da 100 with sa 128 giving 100 + 77 = 177. Otherwise the destination
  // alpha stays.
  enum { AlphaMax, AlphaKeep, AlphaGrow } alphaMode =
      !tint.Active && transparency == 0                      ? AlphaMax
      : tint.Active && transparency == 0 && !cacheInfo.Ready ? AlphaGrow
                                                             : AlphaKeep;
  auto weightOf = [&](u32 w) { return transparency == 0 ? w : (100 - transparency) * w / 100; };

  for (std::int32_t i = 0; i < a.Rows; ++i) {
    u32* d = dst.Row(a.DstY + i) + a.DstX;
    const u32* s = src.Row(a.SrcY + i) + a.SrcX;
    for (std::int32_t j = 0; j < a.Cols; ++j) {
      u32 sp = s[j];
      // Only a ready cache shows through transparent pixels; without useCache the destination
      // pixel is left. The cache's colour is taken with the destination's alpha. A point below the
      // cache or left of it skips one pixel; one right of it or above ends the row.
      if (cacheInfo.Ready && IsTransparentForAlphaBlend(sp)) {
        if (!useCache) continue;
        i64 cx = i64{cacheInfo.X} + a.DstX + j, cy = i64{cacheInfo.Y} + a.DstY + i;
        if (cy >= cacheInfo.Bmp.Height || cx < 0) continue;
        if (cx >= cacheInfo.Bmp.Width || cy < 0) break;
        d[j] = (d[j] & 0xFF000000u) |
               (cacheInfo.Bmp.Pixel(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)) &
                0x00FFFFFFu);
        continue;
      }
      u32 sa = sp >> 24, da = d[j] >> 24;
      u32 color = tint.Active ? tint.Apply(sp) : sp;
      u32 alpha = alphaMode == AlphaMax ? std::max(da, sa)
                  : alphaMode == AlphaGrow ? da + (((255 - da) * sa) >> 8)
                                           : da;
      d[j] = BlendColor(d[j], color, weightOf(sa), alpha);
    }
  }

  if (!reflection) return;
  // The mirror image stops at the top of the source rectangle: it never reads rows above it.
  std::int32_t dstBottom = a.DstY + a.Rows, srcBottom = a.SrcY + a.Rows;
  // The mirror depth is limited by half the source height, the room below the drawn area and the
  // rows drawn, each less one. Example: source 40 high, room 100, 30 rows gives 19.
  std::int32_t rh = std::min({src.Height / 2 - 1, dst.Height - dstBottom - 1, a.Rows - 1});
  if (rh <= 0) return;
  std::uint8_t fade = 255;
  // Integer division: a 40-high source steps 6 per row; one taller than 255 steps 0. With rh at
  // most Height/2 - 1, the total drop stays under 128, so fade never wraps.
  const std::uint8_t fadeStep = static_cast<std::uint8_t>(255 / src.Height);
  for (std::int32_t i = 1; i <= rh; ++i) {
    u32* d = dst.Row(dstBottom + i) + a.DstX;
    // The first mirrored row, dstBottom + 1, takes source row srcBottom - 2, so the last drawn row
    // is not repeated.
    const u32* s = src.Row(srcBottom - i - 1) + a.SrcX;
    for (std::int32_t j = 0; j < a.Cols; ++j) {
      u32 sp = s[j];
      if (IsTransparentForAlphaBlend(sp)) continue;
      // The weight falls linearly with depth. Example: alpha 255, rh 19, i 1 gives 241; without
      // tint (241 * 255) >> 9 = 120, with tint 241 >> 2 = 60. The destination alpha is kept.
      u32 w = (sp >> 24) * static_cast<u32>(rh - i) / static_cast<u32>(rh);
      w = tint.Active ? w >> 2 : (w * fade) >> 9;
      d[j] = BlendColor(d[j], tint.Active ? tint.Apply(sp) : sp, weightOf(w), d[j] >> 24);
    }
    fade = static_cast<std::uint8_t>(fade - fadeStep);
  }
}

// Only the exact key pixel, not a low alpha, shows the cache, and then as opaque; a key point
// outside the cache leaves the destination. Other pixels blend by their alpha, which grows the
// destination's; alpha 0 keeps it.
void BlendBitmapByAlphaSimple(TRect dstRect, TRect srcRect, const TPixelView& dst,
                              const TPixelView& src, const TCacheView& cacheInfo, bool useCache) {
  TArea a;
  if (dst.Empty() || src.Empty() || !ClipOverlap(dstRect, srcRect, dst, src, a)) return;
  for (std::int32_t i = 0; i < a.Rows; ++i) {
    u32* d = dst.Row(a.DstY + i) + a.DstX;
    const u32* s = src.Row(a.SrcY + i) + a.SrcX;
    for (std::int32_t j = 0; j < a.Cols; ++j) {
      u32 sp = s[j];
      if (cacheInfo.Ready && sp == KeyPixel) {
        i64 cx = i64{cacheInfo.X} + a.DstX + j, cy = i64{cacheInfo.Y} + a.DstY + i;
        if (useCache && InCache(cacheInfo, cx, cy))
          d[j] = 0xFF000000u | (cacheInfo.Bmp.Pixel(static_cast<std::int32_t>(cx),
                                                     static_cast<std::int32_t>(cy)) &
                                0x00FFFFFFu);
        continue;
      }
      u32 sa = sp >> 24, da = d[j] >> 24;
      if (sa != 0) da += ((255 - da) * sa) >> 8;
      d[j] = BlendColor(d[j], sp, sa, da);
    }
  }
}

void CopyRectThroughMask(TRect dstRect, TRect srcRect, const TPixelView& dst,
                         const TPixelView& src, const TCacheView& cacheInfo, bool useCache,
                         const TRect& maskRect) {
  TArea a;
  if (dst.Empty() || src.Empty() || !ClipOverlap(dstRect, srcRect, dst, src, a)) return;
  // The mask lies in the same source below the picture, at half maskRect's height from its row.
  // Example: maskRect 60 high, SrcY 0: mask rows start at 30. The start is capped so Rows mask
  // rows fit in the source, and floored at 0.
  i64 maskTop = std::min<i64>(i64{a.SrcY} + (i64{maskRect.Bottom} - maskRect.Top) / 2,
                              src.Height - a.Rows);
  maskTop = std::max<i64>(maskTop, 0);
  const u32 fill = SwapRedBlue(cacheInfo.FillColor);
  for (std::int32_t i = 0; i < a.Rows; ++i) {
    u32* d = dst.Row(a.DstY + i) + a.DstX;
    const u32* s = src.Row(a.SrcY + i) + a.SrcX;
    const u32* m = src.Row(static_cast<std::int32_t>(maskTop) + i) + a.SrcX;
    for (std::int32_t j = 0; j < a.Cols; ++j) {
      u32 sp = s[j];
      // With useCache, key pixels take the fill colour (red and blue swapped) when no cache is
      // ready, else the cache pixel with its own alpha; a point below, above or left of the cache
      // skips the pixel, one right of it ends the row.
      if (sp == KeyPixel && useCache) {
        if (!cacheInfo.Ready) {
          d[j] = fill;
          continue;
        }
        i64 cx = i64{cacheInfo.X} + a.DstX + j, cy = i64{cacheInfo.Y} + a.DstY + i;
        if (cy < 0 || cy >= cacheInfo.Bmp.Height || cx < 0) continue;
        if (cx >= cacheInfo.Bmp.Width) break;
        d[j] = cacheInfo.Bmp.Pixel(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy));
        continue;
      }
      // A key pixel without a ready cache and without useCache is left; with a ready cache and no
      // useCache it falls through to the mask blend.
      if (sp == KeyPixel && !cacheInfo.Ready) continue;
      // A black mask byte gives the source, a white one keeps the destination.
      u32 blended = BlendBytes(sp, d[j], m[j], 3);
      // A ready cache makes the result opaque; otherwise the destination alpha is kept.
      d[j] = cacheInfo.Ready ? (blended | 0xFF000000u) : ((blended & 0x00FFFFFFu) | (d[j] & 0xFF000000u));
    }
  }
}

void BlendBitmapRect(const TPixelView& dst, const TPixelView& src, std::uint8_t transparency,
                     TRect srcRect, TPoint dstPoint) {
  TArea a;
  if (dst.Empty() || src.Empty() || !ClipToPoint(srcRect, dstPoint, dst, src, a)) return;
  for (std::int32_t i = 0; i < a.Rows; ++i) {
    u32* d = dst.Row(a.DstY + i) + a.DstX;
    const u32* s = src.Row(a.SrcY + i) + a.SrcX;
    // The same weight for all four bytes, alpha included: by the mask rule above, transparency 0
    // gives the source and 255 keeps the destination.
    for (std::int32_t j = 0; j < a.Cols; ++j) d[j] = BlendBytes(s[j], d[j], Weights(transparency), 4);
  }
}

void BlendBitmapRectByAlpha(const TPixelView& dst, const TPixelView& src, TRect srcRect,
                            TPoint dstPoint) {
  TArea a;
  if (dst.Empty() || src.Empty() || !ClipToPoint(srcRect, dstPoint, dst, src, a)) return;
  for (std::int32_t i = 0; i < a.Rows; ++i) {
    u32* d = dst.Row(a.DstY + i) + a.DstX;
    const u32* s = src.Row(a.SrcY + i) + a.SrcX;
    // Each pixel weighted by the source's alpha on all four bytes: alpha 255 gives the source, 0
    // keeps the destination.
    for (std::int32_t j = 0; j < a.Cols; ++j) d[j] = BlendBytes(d[j], s[j], Weights(s[j] >> 24), 4);
  }
}

namespace {

// Clamps a source rectangle to the source and makes it inclusive; negative starts are cut off and
// their amounts returned (as non-negative numbers).
struct TInclusiveRect {
  i64 Left, Top, Right, Bottom, CutX, CutY;
};

TInclusiveRect ClampInclusive(const TRect& r, const TPixelView& src) {
  // Example: r (-3,5,20,8) on a source 10 wide gives CutX 3, Left 0, Right 9. Right and Bottom are
  // inclusive.
  TInclusiveRect c{r.Left, r.Top, r.Right, r.Bottom, 0, 0};
  if (c.Top < 0) c.CutY = -c.Top, c.Top = 0;
  if (c.Left < 0) c.CutX = -c.Left, c.Left = 0;
  c.Bottom = std::min<i64>(c.Bottom, src.Height - 1);
  c.Right = std::min<i64>(c.Right, src.Width - 1);
  return c;
}

}  // namespace

void BlendBitmapRectKeyed(const TPixelView& dst, std::int32_t x, std::int32_t y,
                          const TPixelView& src, TRect srcRect, std::uint8_t blend,
                          std::uint32_t key) {
  if (dst.Empty() || src.Empty()) return;
  // The cut amounts push the destination right and down, so a negative source start shifts the
  // picture instead of reading outside the source.
  TInclusiveRect c = ClampInclusive(srcRect, src);
  for (i64 i = 0; c.Top + i <= c.Bottom; ++i) {
    i64 rowY = y + i, dy = rowY + c.CutY;
    if (rowY > dst.Height - 1 || dy >= dst.Height) break;
    if (rowY < 0 || dy < 0) continue;
    u32* d = dst.Row(static_cast<std::int32_t>(dy));
    const u32* s = src.Row(static_cast<std::int32_t>(c.Top + i));
    for (i64 k = 0; c.Left + k <= c.Right; ++k) {
      i64 dx = x + c.CutX + k;
      if (dx > dst.Width - 1) break;
      if (dx < 0) continue;
      u32 sp = s[c.Left + k];
      // The key is compared with all 32 bits raw; matching pixels stay, all others mix with the
      // destination by blend.
      if (sp == key) continue;
      d[dx] = MixColorsByWeight(d[dx], sp, blend);
    }
  }
}

void CopyOpaqueSkipKey(const TPixelView& dst, const TPixelView& src, std::int32_t x,
                       std::int32_t y, TColor key) {
  if (dst.Empty() || src.Empty()) return;
  const u32 keyPixel = SwapRedBlue(key);
  // The whole source is placed at (x, y) and clipped to dst; pixels equal to the swapped key in
  // all 32 bits are left, all others copied as opaque.
  i64 top = std::max<i64>(y, 0), bottom = std::min<i64>(dst.Height - 1, i64{y} + src.Height - 1);
  i64 left = std::max<i64>(x, 0), right = std::min<i64>(dst.Width - 1, i64{x} + src.Width - 1);
  for (i64 dy = top; dy <= bottom; ++dy) {
    u32* d = dst.Row(static_cast<std::int32_t>(dy));
    const u32* s = src.Row(static_cast<std::int32_t>(dy - y));
    for (i64 dx = left; dx <= right; ++dx)
      if (s[dx - x] != keyPixel) d[dx] = s[dx - x] | 0xFF000000u;
  }
}

namespace {

// Walks the pixels of a clamped source rectangle placed at (x, y) that land inside dst.
template <typename Visit>
void ForEachPlaced(const TPixelView& dst, const TPixelView& src, std::int32_t x, std::int32_t y,
                   const TRect& srcRect, Visit visit) {
  // Unlike BlendBitmapRectKeyed, cut starts do not shift the destination. Rows outside dst are
  // skipped; a false from visit ends only the current row.
  TInclusiveRect c = ClampInclusive(srcRect, src);
  for (i64 i = 0; c.Top + i <= c.Bottom; ++i) {
    i64 dy = y + i;
    if (dy < 0 || dy >= dst.Height) continue;
    u32* d = dst.Row(static_cast<std::int32_t>(dy));
    const u32* s = src.Row(static_cast<std::int32_t>(c.Top + i));
    for (i64 k = 0; c.Left + k <= c.Right; ++k) {
      i64 dx = x + k;
      if (dx < 0 || dx >= dst.Width) continue;
      if (!visit(d[dx], s[c.Left + k], dx, dy)) break;
    }
  }
}

}  // namespace

void CopyRectSkipKey(const TPixelView& dst, const TPixelView& src, std::int32_t x,
                     std::int32_t y, TRect srcRect, TColor key) {
  if (dst.Empty() || src.Empty()) return;
  // Masking to 24 bits means only source pixels with a zero alpha byte in the key colour are
  // skipped; all others are copied with their own alpha.
  const u32 keyPixel = SwapRedBlue(key) & 0x00FFFFFFu;
  ForEachPlaced(dst, src, x, y, srcRect, [&](u32& d, u32 s, i64, i64) {
    if (s != keyPixel) d = s;
    return true;
  });
}

void CopyRectSkipKeyOverCache(const TPixelView& dst, const TPixelView& src, std::int32_t x,
                              std::int32_t y, TRect srcRect, std::uint32_t key,
                              const TCacheView& cacheInfo, bool useCache) {
  if (dst.Empty() || src.Empty()) return;
  const TPixelView& cache = cacheInfo.Bmp;
  bool overCache = useCache && cacheInfo.Ready && !cache.Empty();
  // When the cache is the destination itself its pixels already show, so key pixels stay and
  // others are copied as opaque.
  if (overCache && cache.Bits == dst.Bits) {
    ForEachPlaced(dst, src, x, y, srcRect, [&](u32& d, u32 s, i64, i64) {
      if (s != key) d = s | 0xFF000000u;
      return true;
    });
  } else if (overCache) {
    ForEachPlaced(dst, src, x, y, srcRect, [&](u32& d, u32 s, i64 dx, i64 dy) {
      if (s != key) {
        d = s;
        return true;
      }
      i64 cx = i64{cacheInfo.X} + dx, cy = i64{cacheInfo.Y} + dy;
      // A point right of the cache or above it ends the row; one below or left of it leaves the
      // destination pixel.
      if (cx >= cache.Width || cy < 0) return false;
      if (cx >= 0 && cy < cache.Height)
        d = cache.Pixel(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy));
      return true;
    });
  } else if (cacheInfo.Ready) {
    ForEachPlaced(dst, src, x, y, srcRect, [&](u32& d, u32 s, i64, i64) {
      if (s != key) d = s;
      return true;
    });
  } else {
    // With no ready cache, key pixels get the fill colour with the alpha of dst's first pixel,
    // read once.
    const u32 fill = (SwapRedBlue(cacheInfo.FillColor) & 0x00FFFFFFu) | (dst.Pixel(0, 0) & 0xFF000000u);
    ForEachPlaced(dst, src, x, y, srcRect, [&](u32& d, u32 s, i64, i64) {
      d = s != key ? s : fill;
      return true;
    });
  }
}

// Every pixel but the key is mixed with the colour by weight; red and blue are swapped to match
// the bitmap's byte order.
void BlendBitmapWithColor(const TPixelView& bmp, std::uint8_t weight, TColor color) {
  if (bmp.Empty()) return;
  const u32 c = SwapRedBlue(color);
  for (std::int32_t y = 0; y < bmp.Height; ++y) {
    u32* row = bmp.Row(y);
    for (std::int32_t x = 0; x < bmp.Width; ++x)
      if (row[x] != KeyPixel) row[x] = MixColorsByWeight(row[x], c, weight);
  }
}

void BlendColorThroughMask(const TPixelView& dst, const TPixelView& mask, TColor color) {
  if (dst.Empty() || mask.Empty()) return;
  const u32 c = SwapRedBlue(color);
  // Only the overlap of dst and mask is touched. By the mask rule above, a mask byte 0 gives the
  // colour and 255 keeps the destination in that channel; alpha stays.
  std::int32_t w = std::min(dst.Width, mask.Width), h = std::min(dst.Height, mask.Height);
  for (std::int32_t y = 0; y < h; ++y) {
    u32* d = dst.Row(y);
    const u32* m = mask.Row(y);
    for (std::int32_t x = 0; x < w; ++x)
      d[x] = (BlendBytes(c, d[x], m[x], 3) & 0x00FFFFFFu) | (d[x] & 0xFF000000u);
  }
}

void CrossFadeBitmaps(const TPixelView& dst, const TPixelView& a, const TPixelView& b,
                      const TPixelView* mask, std::uint16_t weight) {
  if (dst.Empty() || a.Empty() || b.Empty() || (mask != nullptr && mask->Empty())) return;
  std::int32_t w = std::min({dst.Width, a.Width, b.Width});
  std::int32_t h = std::min({dst.Height, a.Height, b.Height});
  if (mask != nullptr) w = std::min(w, mask->Width), h = std::min(h, mask->Height);
  // weight is capped at 256 and used for every channel unless a mask supplies per-channel weights.
  // Weight 0 gives b's channel, and larger weights move toward a; dst keeps its alpha and only the
  // overlap of all bitmaps is written.
  const u32 uniform = std::min<u32>(weight, 256);
  for (std::int32_t y = 0; y < h; ++y) {
    u32* d = dst.Row(y);
    const u32 *pa = a.Row(y), *pb = b.Row(y);
    const u32* m = mask != nullptr ? mask->Row(y) : nullptr;
    for (std::int32_t x = 0; x < w; ++x) {
      u32 result = d[x] & 0xFF000000u;
      for (int i = 0; i < 3; ++i) {
        u32 wi = m != nullptr ? ByteOf(m[x], i) : uniform;
        result |= BlendByte(ByteOf(pb[x], i), ByteOf(pa[x], i), wi) << (8 * i);
      }
      d[x] = result;
    }
  }
}
