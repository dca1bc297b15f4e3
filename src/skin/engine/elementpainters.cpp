// Painting a skin's image elements: nine parts, masked part copies, stretched parts and glyphs.
#include "skin/engine/elementpainters.h"

#include <algorithm>
#include <climits>

#include "skin/engine/pixelblit.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/resample.h"

namespace {

using u32 = std::uint32_t;
using i64 = std::int64_t;


// Channel 0 is the lowest byte; Red reads channel 2 and Alpha reads the top byte.
u32 Channel(u32 p, int c) { return (p >> (8 * c)) & 0xFFu; }
u32 Red(u32 p) { return Channel(p, 2); }
u32 Alpha(u32 p) { return p >> 24; }

// Each colour channel d * k + s * (256 - k), k the mask's channel: a white mask keeps d.
u32 MixByChannelMask(u32 d, u32 s, u32 m) {
  // For example, d 200, s 100 and k 128 give (25600 + 12800) >> 8 = 150. A k of 0 gives s exactly,
  // and the alpha byte of the result is 0.
  u32 out = 0;
  for (int c = 0; c < 3; ++c) {
    u32 k = Channel(m, c);
    out |= ((Channel(d, c) * k + Channel(s, c) * (256 - k)) >> 8) << (8 * c);
  }
  return out;
}

// Each colour channel (d * dw + s * sw) >> 8.
u32 MixWeighted(u32 d, u32 s, u32 dw, u32 sw) {
  u32 out = 0;
  // The alpha byte comes out 0; callers add their own.
  for (int c = 0; c < 3; ++c) out |= ((Channel(d, c) * dw + Channel(s, c) * sw) >> 8) << (8 * c);
  return out;
}

// The alpha a grey-mask copy leaves: a transparent pixel takes the coverage, an opaque one stays.
u32 RaisedAlpha(u32 a, u32 m) {
  // m is the mask's coverage, with 255 meaning none shows. An alpha of 0 with m 50 becomes 205,
  // and a partial alpha only rises: 100 with m 50 also gives 205.
  if (a == 0) return 255 - m;
  if (a == 255) return 255;
  return std::max(a, 255 - m);
}

// These are the ways a masked pixel gets its alpha: forced opaque, weighted by the destination's
// alpha, or scaled by an opacity.
enum class TMaskMix { Opaque, Alpha, Opacity };

// One destination pixel of a stretched masked part, with M the red channel of the mask pixel.
u32 MixStretched(TMaskMix mix, u32 d, u32 s, u32 m, std::int32_t opacity) {
  const u32 M = Red(m);
  switch (mix) {
    case TMaskMix::Opaque:
      return MixByChannelMask(d, s, m) | 0xFF000000u;
    case TMaskMix::Alpha: {
      // In both blended modes, M 0 takes the source as opaque and M 255 leaves the pixel
      // untouched.
      if (M == 0) return s | 0xFF000000u;
      if (M == 255) return d;
      // The destination's weight never exceeds its own alpha: alpha 100 with M 200 gives weights
      // 100 and 155 and keeps alpha 100.
      const u32 mm = std::min(M, Alpha(d));
      return MixWeighted(d, s, mm, 255 - mm) | std::max(Alpha(d), 255 - M) << 24;
    }
    case TMaskMix::Opacity: {
      if (M == 0) return s | 0xFF000000u;
      if (M == 255) return d;
      // The source's share is (255 - M) scaled by opacity, so M 55 and opacity 128 give 200 * 128
      // >> 8 = 100.
      const u32 v = (255 - M) * static_cast<u32>(std::clamp(opacity, 0, 255)) >> 8;
      return MixWeighted(d, s, 255 - v, v) | RaisedAlpha(Alpha(d), M) << 24;
    }
  }
  return d;
}

bool InsideView(const TPixelView& v, i64 x, i64 y) {
  return x >= 0 && y >= 0 && x < v.Width && y < v.Height;
}

// The part of Src at (x, y, w, h) in a bitmap at least 2 x 2: a one-pixel-wide part is doubled
// into a second column, a one-pixel-high one into a second row, so that the filters can work.
TPixelBuffer PaddedPart(const TPixelView& src, std::int32_t x, std::int32_t y, std::int32_t w,
                        std::int32_t h) {
  // For example, a 1 x 3 part gives a 2 x 3 buffer whose two columns both read column x.
  TPixelBuffer out(std::max(w, 2), std::max(h, 2));
  for (std::int32_t j = 0; j < out.Height(); ++j)
    for (std::int32_t i = 0; i < out.Width(); ++i)
      out.Pixel(i, j) = src.Pixel(x + std::min(i, w - 1), y + std::min(j, h - 1));
  return out;
}

TPixelBuffer ResizedPart(const TPixelView& src, std::int32_t x, std::int32_t y, std::int32_t w,
                         std::int32_t h, std::int32_t dw, std::int32_t dh, bool filtered,
                         Byte filter) {
  TPixelBuffer out(dw, dh);
  // Filtered scaling works on the padded copy; unfiltered scaling reads Src directly, with no
  // padding.
  if (filtered) {
    TPixelBuffer part = PaddedPart(src, x, y, w, h);
    StretchBitmapFiltered(part.View(), out, dw, dh, filter);
  } else {
    StretchPixels(out.View(), 0, 0, dw, dh, src, x, y, w, h);
  }
  return out;
}

void StretchMaskPartCore(std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
                         std::int32_t dstH, std::int32_t srcX, std::int32_t srcY,
                         std::int32_t srcW, std::int32_t srcH, const TPixelView& dst,
                         const TPixelView& src, std::int32_t maskOffset, bool smooth,
                         TMaskMix mix, std::int32_t opacity) {
  // Nothing is drawn into a bitmap under 2 x 2 or at a negative destination corner.
  if (dst.Empty() || src.Empty() || dstX < 0 || dstY < 0 || dstW <= 0 || dstH <= 0 ||
      dst.Width < 2 || dst.Height < 2)
    return;
  // An offset of 0 means there is no mask, so the part is stretched as it is.
  if (maskOffset == 0) {
    StretchPixels(dst, dstX, dstY, dstW, dstH, src, srcX, srcY, srcW, srcH);
    return;
  }
  // Neither the part nor its mask may be read outside the source.
  const i64 maskY = i64{srcY} + maskOffset;
  // The mask sits maskOffset rows below the part, so a part at row 10 with offset 40 reads its
  // mask from row 50.
  if (srcW <= 0 || srcH <= 0 || srcX < 0 || srcY < 0 || i64{srcX} + srcW > src.Width ||
      i64{srcY} + srcH > src.Height || maskY < 0 || maskY + srcH > src.Height)
    return;
  const std::int32_t my = static_cast<std::int32_t>(maskY);
  // Columns and rows are cut at the destination's right and bottom edges; the left and top were
  // already checked to be non-negative.
  const std::int32_t cols = std::min(dstW, dst.Width - dstX);
  const std::int32_t rows = std::min(dstH, dst.Height - dstY);
  // A smoothed 1 x 1 source is one colour and one mask value over the whole area, so it needs no
  // resampling.
  if (smooth && srcW == 1 && srcH == 1) {
    const u32 s = src.Pixel(srcX, srcY), m = src.Pixel(srcX, my);
    // In opaque mode, a mask with red 0 just fills the area with the source colour at full alpha.
    if (mix == TMaskMix::Opaque && Red(m) == 0) {
      FillRectArgb(dst, TRect{dstX, dstY, dstX + dstW, dstY + dstH}, ColorToArgbOrder(s) & 0xFFFFFF, 255);
      return;
    }
    // Red 255 leaves the destination as it is.
    if (Red(m) == 255) return;
    // The single mask value weighs every channel alike.
    const u32 grey = Red(m) * 0x010101u;
    for (std::int32_t j = 0; j < rows; ++j) {
      u32* d = dst.Row(dstY + j) + dstX;
      // Opaque mode keeps each destination alpha here, while the other modes go through
      // MixStretched.
      for (std::int32_t i = 0; i < cols; ++i)
        d[i] = mix == TMaskMix::Opaque ? (MixByChannelMask(d[i], s, grey) | (d[i] & 0xFF000000u))
                                       : MixStretched(mix, d[i], s, m, opacity);
    }
    return;
  }
  // Filtering is used when smoothing, or when the part shrinks along only one axis, for example 40
  // x 10 onto 20 x 10. A destination one pixel wide or high is never filtered.
  const bool filtered = dstW > 1 && dstH > 1 &&
                        (smooth || (srcW > dstW && srcH == dstH) || (srcH > dstH && srcW == dstW));
  // The image always uses the Mitchell filter; the mask uses it only in opaque mode and Hermite
  // otherwise.
  const Byte maskFilter = mix == TMaskMix::Opaque ? ResampleMitchell : ResampleHermite;
  TPixelBuffer image = ResizedPart(src, srcX, srcY, srcW, srcH, dstW, dstH, filtered, ResampleMitchell);
  // The mask is resized to the same size as the image, so each destination pixel has one image
  // value and one mask value.
  TPixelBuffer mask = ResizedPart(src, srcX, my, srcW, srcH, dstW, dstH, filtered, maskFilter);
  // Both buffers are dstW x dstH, but only the part inside the destination is written.
  for (std::int32_t j = 0; j < rows; ++j) {
    u32* d = dst.Row(dstY + j) + dstX;
    for (std::int32_t i = 0; i < cols; ++i)
      d[i] = MixStretched(mix, d[i], image.Pixel(i, j), mask.Pixel(i, j), opacity);
  }
}

void CopyThroughGreyMaskCore(const TRect& dstRect, const TRect& srcRect, const TPixelView& dst,
                             const TPixelView& src, const TCacheView& ci, const TsMaskData& mask,
                             std::int32_t opacity, bool withOpacity) {
  TPixelPair a;
  if (!ClipPixelPair(dstRect, srcRect, dst, src, a)) return;
  // The mask lies half the mask rectangle's height below the image, so an R from 0 to 40 puts it
  // 20 rows down. It is then pulled up so that a.Rows rows fit in Src, and it never goes above row
  // 0.
  i64 maskTop = std::min<i64>(i64{a.SrcY} + (i64{mask.R.Bottom} - mask.R.Top) / 2, src.Height - a.Rows);
  maskTop = std::max<i64>(maskTop, 0);
  const bool overCache = ci.Ready && !ci.Bmp.Empty();
  const u32 op = static_cast<u32>(std::clamp(opacity, 0, 255));
  for (std::int32_t i = 0; i < a.Rows; ++i) {
    u32* d = dst.Row(a.DstY + i) + a.DstX;
    const u32* s = src.Row(a.SrcY + i) + a.SrcX;
    const u32* m = src.Row(static_cast<std::int32_t>(maskTop) + i) + a.SrcX;
    for (std::int32_t j = 0; j < a.Cols; ++j) {
      // A key pixel is a hole. With no ready cache, the destination keeps its colour but becomes
      // transparent; with one, it takes the cache's pixel at its place, and stays unchanged
      // outside the cache.
      if (s[j] == KeyPixel) {
        if (!overCache) {
          d[j] &= 0x00FFFFFFu;
          continue;
        }
        const i64 cx = i64{ci.X} + a.DstX + j, cy = i64{ci.Y} + a.DstY + i;
        if (InsideView(ci.Bmp, cx, cy))
          d[j] = ci.Bmp.Pixel(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy));
        continue;
      }
      const u32 M = Red(m[j]);
      // With opacity, the source's share is op * (255 - M) >> 8, so op 128 and M 55 give 100.
      // Without opacity, the destination weighs M and the source 255 - M.
      const u32 rgb = withOpacity ? MixWeighted(d[j], s[j], 255 - (op * (255 - M) >> 8), op * (255 - M) >> 8)
                                  : MixWeighted(d[j], s[j], M, 255 - M);
      d[j] = rgb | RaisedAlpha(Alpha(d[j]), M) << 24;
    }
  }
}

// Border widths shrunk when the rectangle is narrower than both borders: the excess is taken
// half from each side, the odd pixel from the second.
void ShrinkBorders(std::int32_t& first, std::int32_t& second, std::int32_t size) {
  // For example, borders of 10 and 10 in 15 pixels give an excess of 5, so they become 8 and 7,
  // which fill the 15 exactly; a border never goes below 0.
  const std::int32_t excess = first + second - size;
  if (excess <= 0) return;
  const std::int32_t half = excess / 2;
  first = std::max(0, first - half);
  second = std::max(0, second - half - (excess % 2));
}

// These choose which copy routines paint a masked element: plain mask, grey mask, or grey mask
// with opacity. An unmasked element uses plain copies for all three.
enum class TNineKind { Plain, Alpha, Borders };

struct TNinePainter {
  // Views and mask are held by reference, so a painter is used only while PaintNineParts's
  // arguments live.
  const TPixelView& Bmp;
  const TPixelView& Src;
  const TCacheView& Ci;
  const TsMaskData& Mask;
  TNineKind Kind;
  bool CornerCache;
  std::int32_t Opacity;

  bool Masked() const { return Mask.MaskType > 0; }

  void Corner(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t sx,
              std::int32_t sy) const {
    // Corners are copied at the source's size; the cache lies under them only when CornerCache is
    // set.
    if (w <= 0 || h <= 0) return;
    const TRect d{x, y, x + w, y + h}, s{sx, sy, sx + w, sy + h};
    const TCacheView& cache = CornerCache ? Ci : EmptyCacheView;
    // The unmasked copy takes an inclusive source rectangle, hence the - 1 on right and bottom.
    if (!Masked()) {
      CopyRectSkipKeyOverCache(Bmp, Src, x, y, TRect{sx, sy, sx + w - 1, sy + h - 1}, KeyPixel,
                               cache, CornerCache);
    } else if (Kind == TNineKind::Plain) {
      CopyRectThroughMask(d, s, Bmp, Src, cache, CornerCache, Mask.R);
    } else if (Kind == TNineKind::Alpha) {
      CopyRectThroughGreyMask(d, s, Bmp, Src, cache, Mask);
    } else {
      CopyRectThroughGreyMaskOpacity(d, s, Bmp, Src, cache, Mask, Opacity);
    }
  }

  // A side or the centre at the source's size.
  void Piece(const TRect& d, const TRect& s) const {
    // Sides and centre never read the cache, unlike corners.
    if (!Masked()) {
      CopyPixels(Bmp, d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top, Src, s.Left, s.Top);
    } else if (Kind == TNineKind::Plain) {
      CopyRectThroughMask(d, s, Bmp, Src, EmptyCacheView, false, Mask.R);
    } else if (Kind == TNineKind::Alpha) {
      CopyRectThroughGreyMask(d, s, Bmp, Src, EmptyCacheView, Mask);
    } else {
      CopyRectThroughGreyMaskOpacity(d, s, Bmp, Src, EmptyCacheView, Mask, Opacity);
    }
  }

  void Stretched(const TRect& d, const TRect& s, bool smooth) const {
    const std::int32_t dw = d.Right - d.Left, dh = d.Bottom - d.Top;
    const std::int32_t sw = s.Right - s.Left, sh = s.Bottom - s.Top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Masked stretches pass Mask.Height as the mask offset, so the mask is read that many rows
    // under the part.
    if (!Masked()) {
      StretchPixels(Bmp, d.Left, d.Top, dw, dh, Src, s.Left, s.Top, sw, sh);
    } else if (Kind == TNineKind::Plain) {
      StretchMaskPart(d.Left, d.Top, dw, dh, s.Left, s.Top, sw, sh, Bmp, Src, Mask.Height, smooth);
    } else if (Kind == TNineKind::Alpha) {
      StretchMaskPartAlpha(d.Left, d.Top, dw, dh, s.Left, s.Top, sw, sh, Bmp, Src, Mask.Height, smooth);
    } else {
      StretchMaskPartOpacity(d.Left, d.Top, dw, dh, s.Left, s.Top, sw, sh, Bmp, Src, Mask.Height,
                             Opacity, smooth);
    }
  }

  // Whole tiles of the source's size from D's top-left corner, the last column and row cut.
  void Tiled(const TRect& d, const TRect& s) const {
    ForEachTile(d, s.Right - s.Left, s.Bottom - s.Top, Bmp.Width, Bmp.Height,
                [&](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
                  // Each tile reads the top-left w x h of the source part, so a cut tile shows the
                  // part's start, not its end.
                  Piece(TRect{x, y, x + w, y + h}, TRect{s.Left, s.Top, s.Left + w, s.Top + h});
                });
  }

  void Part(const TRect& d, const TRect& s, bool stretch, bool smooth) const {
    if (stretch)
      Stretched(d, s, smooth);
    else
      Tiled(d, s);
  }
};

void PaintNineParts(const TPixelView& bmp, const TRect& r, const TCacheView& ci,
                    const TsMaskData& mask, std::int32_t state, TNineKind kind,
                    bool cornerCache, const TRect& widths, std::int32_t opacity,
                    TacSkinContent* skin) {
  if (skin == nullptr || bmp.Empty()) return;
  // State 0 with DrawMode bit 2 paints nothing at all.
  if (state == 0 && (mask.DrawMode & 2) != 0) return;
  const i64 width = i64{r.Right} - r.Left, height = i64{r.Bottom} - r.Top;
  // Rectangles under 2 pixels in either direction are skipped.
  if (width < 2 || height < 2) return;
  std::int32_t L = mask.WL, T = mask.WT, Rt = mask.WR, B = mask.WB;
  // Borders are shrunk to fit the rectangle before anything is placed, so opposite borders never
  // overlap.
  ShrinkBorders(L, Rt, static_cast<std::int32_t>(std::min<i64>(width, INT_MAX)));
  ShrinkBorders(T, B, static_cast<std::int32_t>(std::min<i64>(height, INT_MAX)));
  const TPixelView src = ElementSource(mask, *skin);
  if (src.Empty()) return;
  // cw and ch are the source's middle width and height; a mask whose borders exceed its own size
  // paints nothing.
  const std::int32_t cw = mask.Width - L - Rt, ch = mask.Height - T - B;
  if (cw < 0 || ch < 0) return;
  // Frames lie side by side: state 2 with Width 30 and R.Left 10 starts at x 70, and a state past
  // the last frame uses the last one.
  const std::int32_t sx = mask.R.Left + ElementFrame(mask, state) * mask.Width, sy = mask.R.Top;
  const bool masked = mask.MaskType > 0;
  // A masked element's mask lies under its image, so bottom parts are read from sy + Height - B;
  // an unmasked element's are read from R.Bottom - B.
  const std::int32_t bottomY = masked ? sy + mask.Height - B : mask.R.Bottom - B;
  // Widths only limits how thick the sides are; corners keep the full L, T, Rt and B, and
  // WholeBorders sets no limit.
  const std::int32_t Lw = std::min(L, widths.Left), Tw = std::min(T, widths.Top);
  const std::int32_t Rw = std::min(Rt, widths.Right), Bw = std::min(B, widths.Bottom);
  // DrawMode bit 1 stretches the sides and centre; otherwise they are tiled.
  const bool stretch = (mask.DrawMode & 1) != 0;
  const TNinePainter p{bmp, src, ci, mask, kind, cornerCache, opacity};
  const std::int32_t innerTop = r.Top + T, innerBottom = r.Bottom - B;
  const std::int32_t innerLeft = r.Left + L, innerRight = r.Right - Rt;
  // The right border starts at sx + Width - Rt in the source.
  const std::int32_t rightX = sx + L + cw;

  // The painting order is top-left corner, left side, top side, bottom-left corner, bottom side,
  // then the right corners, the right side and the centre.
  p.Corner(r.Left, r.Top, L, T, sx, sy);
  if (ch > 0)
    p.Part(TRect{r.Left, innerTop, r.Left + Lw, innerBottom}, TRect{sx, sy + T, sx + Lw, sy + T + ch},
           stretch, false);
  if (cw > 0)
    p.Part(TRect{innerLeft, r.Top, innerRight, r.Top + Tw}, TRect{sx + L, sy, sx + L + cw, sy + Tw},
           stretch, false);
  p.Corner(r.Left, r.Bottom - B, L, B, sx, bottomY);
  if (cw > 0)
    p.Part(TRect{innerLeft, r.Bottom - Bw, innerRight, r.Bottom},
           TRect{sx + L, bottomY + B - Bw, sx + L + cw, bottomY + B}, stretch, false);
  p.Corner(r.Right - Rt, r.Bottom - B, Rt, B, rightX, bottomY);
  p.Corner(r.Right - Rt, r.Top, Rt, T, rightX, sy);
  if (ch > 0)
    p.Part(TRect{r.Right - Rw, innerTop, r.Right, innerBottom},
           TRect{rightX + Rt - Rw, sy + T, rightX + Rt, sy + T + ch}, stretch, false);
  // DrawMode bit 4 asks for the centre, which the Borders kind leaves out for masked elements;
  // only the centre is stretched smoothly.
  const bool centre = (mask.DrawMode & 4) != 0 && !(kind == TNineKind::Borders && masked);
  if (centre && cw > 0 && ch > 0)
    p.Part(TRect{innerLeft, innerTop, innerRight, innerBottom},
           TRect{sx + L, sy + T, sx + L + cw, sy + T + ch}, stretch, true);
}

// INT_MAX on every side means the sides are limited by the mask's borders only.
constexpr TRect WholeBorders{INT_MAX, INT_MAX, INT_MAX, INT_MAX};

}  // namespace

TPixelView ElementSource(const TsMaskData& mask, TacSkinContent& skin) {
  // This gives the element's own bitmap when it has one, else the skin's master bitmap.
  return mask.Bmp ? mask.Bmp->View() : skin.MasterBitmap.View();
}

std::int32_t ElementFrame(const TsMaskData& mask, std::int32_t state) {
  // State 5 with ImageCount 3 gives frame 2; an ImageCount of 0 or a negative state gives 0.
  return std::max(0, std::min<std::int32_t>(state, mask.ImageCount - 1));
}

void PaintBorderedMask(const TPixelView& bmp, const TRect& r, const TCacheView& ci,
                       const TsMaskData& mask, std::int32_t state, bool updateCorners,
                       TacSkinContent* skin) {
  // Corners go over the cache only when updateCorners is set and the element's CornerType is above
  // 0.
  PaintNineParts(bmp, r, ci, mask, state, TNineKind::Plain, updateCorners && mask.CornerType > 0,
                 WholeBorders, 255, skin);
}

void PaintBorderedMaskAlpha(const TPixelView& bmp, const TRect& r, const TCacheView& ci,
                            const TsMaskData& mask, std::int32_t state, TacSkinContent* skin) {
  // Corners always go over the cache, with full border widths and full opacity.
  PaintNineParts(bmp, r, ci, mask, state, TNineKind::Alpha, true, WholeBorders, 255, skin);
}

void PaintElementBorders(const TPixelView& bmp, const TRect& r, const TCacheView& ci,
                         const TsMaskData& mask, std::int32_t state, const TRect& widths,
                         std::int32_t opacity, TacSkinContent* skin) {
  // Sides are limited by widths and blended by opacity; masked elements get no centre.
  PaintNineParts(bmp, r, ci, mask, state, TNineKind::Borders, true, widths, opacity, skin);
}

void PaintMaskPart(const TRect& dstRect, const TRect& srcRect, const TPixelView& dst,
                   const TCacheView& ci, const TsMaskData& mask, TacSkinContent* skin) {
  // This reads only the master bitmap, even when the element has its own.
  if (skin == nullptr) return;
  const TPixelView src = skin->MasterBitmap.View();
  TPixelPair a;
  if (!ClipPixelPair(dstRect, srcRect, dst, src, a)) return;
  // The mask is half the mask rectangle's height below, with rows cut to what the master still
  // holds below it.
  const i64 maskTop = i64{a.SrcY} + (i64{mask.R.Bottom} - mask.R.Top) / 2;
  const i64 rows = std::min<i64>(a.Rows, src.Height - maskTop);
  if (maskTop < 0 || rows <= 0) return;
  const bool overCache = ci.Ready && !ci.Bmp.Empty();
  for (std::int32_t i = 0; i < rows; ++i) {
    u32* d = dst.Row(a.DstY + i) + a.DstX;
    const u32* s = src.Row(a.SrcY + i) + a.SrcX;
    const u32* m = src.Row(static_cast<std::int32_t>(maskTop) + i) + a.SrcX;
    for (std::int32_t j = 0; j < a.Cols; ++j) {
      // A non-key pixel mixes channel by channel and keeps the destination's alpha.
      if (s[j] != KeyPixel) {
        d[j] = MixByChannelMask(d[j], s[j], m[j]) | (d[j] & 0xFF000000u);
        continue;
      }
      // A key pixel takes FillColor when one is set, else the cache's pixel. Once the cache column
      // passes the cache's width, the rest of that row is left as it was.
      if (ci.FillColor != clFuchsia) {
        d[j] = ColorToArgbOrder(ci.FillColor);
      } else if (overCache) {
        const i64 cx = i64{ci.X} + a.DstX + j, cy = i64{ci.Y} + a.DstY + i;
        if (cx >= ci.Bmp.Width) break;
        if (InsideView(ci.Bmp, cx, cy))
          d[j] = ci.Bmp.Pixel(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy));
      }
    }
  }
}

void CopyRectThroughGreyMask(const TRect& dstRect, const TRect& srcRect, const TPixelView& dst,
                             const TPixelView& src, const TCacheView& ci, const TsMaskData& mask) {
  // The mask alone sets the weights; opacity is not used.
  CopyThroughGreyMaskCore(dstRect, srcRect, dst, src, ci, mask, 255, false);
}

void CopyRectThroughGreyMaskOpacity(const TRect& dstRect, const TRect& srcRect,
                                    const TPixelView& dst, const TPixelView& src,
                                    const TCacheView& ci, const TsMaskData& mask,
                                    std::int32_t opacity) {
  CopyThroughGreyMaskCore(dstRect, srcRect, dst, src, ci, mask, opacity, true);
}

void StretchMaskPart(std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH,
                     std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH,
                     const TPixelView& dst, const TPixelView& src, std::int32_t maskOffset,
                     bool smooth) {
  // The three stretch variants differ only in how MixStretched sets alpha; only the opacity
  // variant passes its opacity.
  StretchMaskPartCore(dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH, dst, src, maskOffset, smooth,
                      TMaskMix::Opaque, 255);
}

void StretchMaskPartAlpha(std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
                          std::int32_t dstH, std::int32_t srcX, std::int32_t srcY,
                          std::int32_t srcW, std::int32_t srcH, const TPixelView& dst,
                          const TPixelView& src, std::int32_t maskOffset, bool smooth) {
  StretchMaskPartCore(dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH, dst, src, maskOffset, smooth,
                      TMaskMix::Alpha, 255);
}

void StretchMaskPartOpacity(std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
                            std::int32_t dstH, std::int32_t srcX, std::int32_t srcY,
                            std::int32_t srcW, std::int32_t srcH, const TPixelView& dst,
                            const TPixelView& src, std::int32_t maskOffset,
                            std::int32_t opacity, bool smooth) {
  StretchMaskPartCore(dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH, dst, src, maskOffset, smooth,
                      TMaskMix::Opacity, opacity);
}

void PaintMaskGlyph(const TPixelView& bmp, TPoint p, std::int32_t state, std::int32_t mode,
                    const TsMaskData& mask, const TCacheView& ci, TacSkinContent* skin) {
  if (skin == nullptr || bmp.Empty()) return;
  const std::int32_t srcLeft = mask.R.Left + ElementFrame(mask, state) * mask.Width;
  // Glyphs placed left of or above the bitmap skip their off-side pixels, so p.X -3 starts 3
  // columns into the frame and draws at x 0.
  const std::int32_t skipX = std::max(0, -p.X), skipY = std::max(0, -p.Y);
  const TRect srcRect{srcLeft + skipX, mask.R.Top + skipY, srcLeft + mask.Width,
                      mask.R.Top + mask.Height};
  const TRect dstRect{p.X + skipX, p.Y + skipY, p.X + mask.Width, p.Y + mask.Height};
  if (mask.Bmp) {
    // An element bitmap too small for R paints nothing.
    if (mask.Bmp->Width() < mask.R.Right || mask.Bmp->Height() < mask.R.Bottom) return;
    PaintMaskedGlyphFrame(dstRect, srcRect, bmp, mask.Bmp->View(), mode, mask);
    return;
  }
  // The master bitmap is used only when the element has at least one frame.
  if (mask.ImageCount <= 0) return;
  const TPixelView master = skin->MasterBitmap.View();
  if (mask.MaskType > 0) {
    PaintMaskedGlyphFrame(dstRect, srcRect, bmp, master, mode, mask);
    return;
  }
  // Unmasked copies take an inclusive rectangle; an empty frame stops here.
  const TRect inclusive{srcRect.Left, srcRect.Top, srcRect.Right - 1, srcRect.Bottom - 1};
  if (inclusive.Right < inclusive.Left || inclusive.Bottom < inclusive.Top) return;
  // Mode 1 copies over the cache without key pixels; any other mode blends at 127 of 255.
  if (mode == 1)
    CopyRectSkipKeyOverCache(bmp, master, dstRect.Left, dstRect.Top, inclusive, KeyPixel, ci, true);
  else
    BlendBitmapRectKeyed(bmp, dstRect.Left, dstRect.Top, master, inclusive, 127, KeyPixel);
}

void PaintMaskedGlyphFrame(const TRect& dstRect, const TRect& srcRect, const TPixelView& dst,
                           const TPixelView& src, std::int32_t mode, const TsMaskData& mask) {
  TPixelPair a;
  if (!ClipPixelPair(dstRect, srcRect, dst, src, a)) return;
  // An unmasked frame copies every pixel except clFuchsia ones.
  if (mask.MaskType <= 0) {
    CopyRectSkipKey(dst, src, a.DstX, a.DstY,
                    TRect{a.SrcX, a.SrcY, a.SrcX + a.Cols - 1, a.SrcY + a.Rows - 1}, clFuchsia);
    return;
  }
  // The mask lies a (MaskType + 1)-th of R's height below, so MaskType 1 gives half and MaskType 2
  // a third.
  const i64 maskTop = i64{a.SrcY} + (i64{mask.R.Bottom} - mask.R.Top) / (mask.MaskType + 1);
  const i64 rows = std::min<i64>(a.Rows, src.Height - maskTop);
  if (maskTop < 0 || rows <= 0) return;
  for (std::int32_t i = 0; i < rows; ++i) {
    u32* d = dst.Row(a.DstY + i) + a.DstX;
    const u32* s = src.Row(a.SrcY + i) + a.SrcX;
    const u32* m = src.Row(static_cast<std::int32_t>(maskTop) + i) + a.SrcX;
    for (std::int32_t j = 0; j < a.Cols; ++j) {
      // Key pixels and pixels whose mask red is 255 stay untouched.
      if (s[j] == KeyPixel || Red(m[j]) == 255) continue;
      u32 k = m[j];
      // Outside mode 1, each mask channel is raised by 100, capped at 255, so less of the source
      // shows: a mask of 0 gives a source weight of 156.
      if (mode != 1) {
        k = 0;
        for (int c = 0; c < 3; ++c) k |= std::min<u32>(Channel(m[j], c) + 100, 255) << (8 * c);
      }
      const i64 A = Alpha(d[j]);
      // Alpha grows by (255 - A)(255 - M) / 256: A 0 with M 0 gives 254, A 0 with M 128 gives 126,
      // and an opaque pixel stays 255.
      const i64 alpha = A + (((A - 255) * (i64{Red(m[j])} - 255)) >> 8);
      d[j] = MixByChannelMask(d[j], s[j], k) | static_cast<u32>(alpha) << 24;
    }
  }
}
