// Nine-grid copies, texture layouts by draw mode and the transparent corner runs of borders.
#include "skin/engine/texturelayout.h"

#include <algorithm>

#include "skin/engine/elementpainters.h"
#include "skin/engine/pixelblit.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/pixelops.h"

namespace {

using i64 = std::int64_t;

// Handed back in R when a mode has filled the whole area, leaving nothing for the caller to paint.
const TRect NoArea{-1, -1, -1, -1};

// Src's tile (sx, sy, tw, th) repeated over D from its top-left corner, cut at D's edges.
void TileBlit(const TPixelView& dst, const TRect& d, const TPixelView& src, std::int32_t sx,
              std::int32_t sy, std::int32_t tw, std::int32_t th) {
  // ForEachTile also gets the destination's width and height, so tiles are cut there as well as at
  // D's edges.
  ForEachTile(d, tw, th, dst.Width, dst.Height,
              [&](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
                CopyPixels(dst, x, y, w, h, src, sx, sy);
              });
}

void StretchInto(const TPixelView& dst, const TRect& d, const TPixelView& src, std::int32_t sx,
                 std::int32_t sy, std::int32_t sw, std::int32_t sh) {
  // The whole of D receives the sw by sh source area, scaled to fit.
  StretchPixels(dst, d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top, src, sx, sy, sw, sh);
}

// An edge of the nine-grid: tiled by the source's middle length or stretched over D.
void NineGridEdge(const TPixelView& dst, const TRect& d, const TPixelView& src, std::int32_t sx,
                  std::int32_t sy, std::int32_t sw, std::int32_t sh, std::int32_t mode) {
  // Mode 1 stretches; every other value tiles.
  if (mode == 1)
    StretchInto(dst, d, src, sx, sy, sw, sh);
  else
    TileBlit(dst, d, src, sx, sy, sw, sh);
}

}  // namespace

// s is the source frame and m its four margin widths. limit caps how much of each margin is drawn,
// modes chooses tiling or stretching per edge, and the two flags control the centre.
void CopyNineGrid(const TPixelView& dst, const TPixelView& src, const TRect& d, const TRect& s,
                  const TRect& m, const TRect& limit, const TRect& modes, bool stretchCenter,
                  bool drawCenter) {
  if (dst.Empty() || src.Empty()) return;
  // Each drawn margin is the smaller of the margin and its limit. With m.Left 10 and limit.Left 4,
  // dL is 4.
  const std::int32_t dL = std::min(m.Left, limit.Left), dT = std::min(m.Top, limit.Top);
  const std::int32_t dR = std::min(m.Right, limit.Right), dB = std::min(m.Bottom, limit.Bottom);
  // Corners: the rows the limit cuts off are copied only as wide as the limited side.
  CopyPixels(dst, d.Left, d.Top, m.Left, dT, src, s.Left, s.Top);
  // Worked: with m.Left 10, m.Top 12, limit.Left 4 and limit.Top 5, the top-left corner's first 5
  // rows are copied 10 wide and its remaining 7 rows only 4 wide.
  if (dT != m.Top) CopyPixels(dst, d.Left, d.Top + dT, dL, m.Top - dT, src, s.Left, s.Top + dT);
  CopyPixels(dst, d.Left, d.Bottom - dB, m.Left, dB, src, s.Left, s.Bottom - dB);
  if (dB != m.Bottom)
    CopyPixels(dst, d.Left, d.Bottom - m.Bottom, dL, m.Bottom - dB, src, s.Left, s.Bottom - m.Bottom);
  CopyPixels(dst, d.Right - m.Right, d.Top, m.Right, dT, src, s.Right - m.Right, s.Top);
  if (dT != m.Top)
    CopyPixels(dst, d.Right - dR, d.Top + dT, dR, m.Top - dT, src, s.Right - dR, s.Top + dT);
  CopyPixels(dst, d.Right - m.Right, d.Bottom - dB, m.Right, dB, src, s.Right - m.Right, s.Bottom - dB);
  if (dB != m.Bottom)
    CopyPixels(dst, d.Right - dR, d.Bottom - m.Bottom, dR, m.Bottom - dB, src, s.Right - dR,
               s.Bottom - m.Bottom);
  // cw and ch are the source's middle width and height, 0 when the margins use it all. A zero
  // middle skips the edges that would repeat it.
  const std::int32_t cw = std::max(0, s.Right - s.Left - m.Right - m.Left);
  const std::int32_t ch = std::max(0, s.Bottom - s.Top - m.Bottom - m.Top);
  if (ch != 0) {
    // The side edges run between the full top and bottom margins and are only dL and dR wide,
    // matching the narrowed corner rows above.
    NineGridEdge(dst, TRect{d.Left, d.Top + m.Top, d.Left + dL, d.Bottom - m.Bottom}, src, s.Left,
                 s.Top + m.Top, dL, ch, modes.Left);
    NineGridEdge(dst, TRect{d.Right - dR, d.Top + m.Top, d.Right, d.Bottom - m.Bottom}, src,
                 s.Right - dR, s.Top + m.Top, dR, ch, modes.Right);
  }
  if (cw != 0) {
    NineGridEdge(dst, TRect{d.Left + m.Left, d.Top, d.Right - m.Right, d.Top + dT}, src,
                 s.Left + m.Left, s.Top, cw, dT, modes.Top);
    NineGridEdge(dst, TRect{d.Left + m.Left, d.Bottom - dB, d.Right - m.Right, d.Bottom}, src,
                 s.Left + m.Left, s.Bottom - dB, cw, dB, modes.Bottom);
  }
  // The centre is bounded by the full margins, not the limited ones.
  if (!drawCenter) return;
  const TRect centre{d.Left + m.Left, d.Top + m.Top, d.Right - m.Right, d.Bottom - m.Bottom};
  // Tiling needs a middle of nonzero size both ways; a tile of no size would never advance.
  if (stretchCenter)
    StretchInto(dst, centre, src, s.Left + m.Left, s.Top + m.Top, cw, ch);
  else if (cw != 0 && ch != 0)
    TileBlit(dst, centre, src, s.Left + m.Left, s.Top + m.Top, cw, ch);
}

// Paints the texture into R by mode and shrinks R to what is left for the caller, or sets it to
// NoArea when R is filled. Modes 2 and 4 take a band from the top, 6 from the bottom, and 3 and 5
// a column from the left.
void PaintTextureOnCanvas(const TPixelView& bmp, TRect& r, const TsMaskData& mask, Byte mode,
                          TacSkinContent* skin) {
  if (skin == nullptr || bmp.Empty()) return;
  const TPixelView src = ElementSource(mask, *skin);
  const std::int32_t sx = mask.R.Left, sy = mask.R.Top;
  const std::int32_t w = mask.R.Right - mask.R.Left, h = mask.R.Bottom - mask.R.Top;
  // A tile of no size would never advance.
  if (w <= 0 || h <= 0) return;
  const std::int32_t rw = r.Right - r.Left, rh = r.Bottom - r.Top;
  switch (mode) {
    case 0:
      TileBlit(bmp, r, src, sx, sy, w, h);
      r = NoArea;
      break;
    case 1:
      StretchInto(bmp, r, src, sx, sy, w, h);
      r = NoArea;
      break;
    case 2:
      // Worked: R {0,0,200,100} with a 32 by 16 texture tiles the band {0,0,200,16}, and R becomes
      // {0,16,200,100}.
      TileBlit(bmp, TRect{r.Left, r.Top, r.Right, r.Top + h}, src, sx, sy, w, h);
      r.Top += h;
      break;
    case 3:
      TileBlit(bmp, TRect{r.Left, r.Top, r.Left + w, r.Bottom}, src, sx, sy, w, h);
      r.Left += w;
      break;
    case 4:
      // The texture is stretched to R's width but keeps its own height; mode 5 below does the same
      // for R's height.
      StretchPixels(bmp, r.Left, r.Top, rw, h, src, sx, sy, w, h);
      r.Top += h;
      break;
    case 5:
      StretchPixels(bmp, r.Left, r.Top, w, rh, src, sx, sy, w, h);
      r.Left += w;
      break;
    case 6:
      TileBlit(bmp, TRect{r.Left, r.Bottom - h, r.Right, r.Bottom}, src, sx, sy, w, h);
      r.Bottom -= h;
      break;
    // Worked: R is 100 high and h is 25, so rows start at 0, 25 and 50. The row at 75, which would
    // end exactly at 100, is not drawn. Rows at or past the bitmap's height stop the loop.
    case 10: {
      // Full rows only; each row's last, narrower column still reaches R's right edge.
      for (i64 y = r.Top; y < i64{r.Bottom} - h && y < bmp.Height; y += h)
        TileBlit(bmp, TRect{r.Left, static_cast<std::int32_t>(y), r.Right, static_cast<std::int32_t>(y + h)},
                 src, sx, sy, w, h);
      r = NoArea;
      break;
    }
    case 11: {
      // Worked: R is 100 high and h is 30, so full rows go at 0, 30 and 60. Then a 10-row band at
      // 90 is stretched from the texture's top 10 rows. With h 25 the loop stops at 75 and that
      // last band is a full row.
      i64 y = r.Top;
      for (; y < i64{r.Bottom} - h && y < bmp.Height; y += h)
        StretchPixels(bmp, r.Left, static_cast<std::int32_t>(y), rw, h, src, sx, sy, w, h);
      if (y < r.Bottom)
        StretchPixels(bmp, r.Left, static_cast<std::int32_t>(y), rw,
                      static_cast<std::int32_t>(std::min<i64>(h, r.Bottom - y)), src, sx, sy, w,
                      static_cast<std::int32_t>(std::min<i64>(h, r.Bottom - y)));
      r = NoArea;
      break;
    }
    case 12: {
      // The same as mode 11, turned on its side: columns stretched to R's height, the last one cut
      // to what remains.
      i64 x = r.Left;
      for (; x < i64{r.Right} - w && x < bmp.Width; x += w)
        StretchPixels(bmp, static_cast<std::int32_t>(x), r.Top, w, rh, src, sx, sy, w, h);
      if (x < r.Right)
        StretchPixels(bmp, static_cast<std::int32_t>(x), r.Top,
                      static_cast<std::int32_t>(std::min<i64>(w, r.Right - x)), rh, src, sx, sy,
                      static_cast<std::int32_t>(std::min<i64>(w, r.Right - x)), h);
      r = NoArea;
      break;
    }
    // Worked: R {0,0,100,100} with a 30 by 30 texture puts tiles at 70, 40, 10 and -20 each way.
    // The one at -20 is cut to 10 pixels, read from 20 pixels into the texture.
    case 13: {
      // Anchored at the bottom-right corner: the tiles cut at the top and left show the lower
      // and right parts of the texture.
      for (i64 y = i64{r.Bottom} - h; y + h > r.Top; y -= h) {
        if (y >= bmp.Height) continue;
        if (y + h <= 0) break;
        for (i64 x = i64{r.Right} - w; x + w > r.Left; x -= w) {
          if (x >= bmp.Width) continue;
          if (x + w <= 0) break;
          const i64 left = std::max<i64>(x, r.Left), top = std::max<i64>(y, r.Top);
          CopyPixels(bmp, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                     static_cast<std::int32_t>(x + w - left), static_cast<std::int32_t>(y + h - top),
                     src, static_cast<std::int32_t>(sx + left - x), static_cast<std::int32_t>(sy + top - y));
        }
      }
      r = NoArea;
      break;
    }
    // Worked: R {0,0,200,100} with w 32 tiles the column {168,0,200,100}. Mode 7 leaves R
    // {0,0,168,100}; the others leave {168,0,200,100}.
    default:
      // Mode 7 hands back what lies left of the column; other modes hand back the column itself.
      TileBlit(bmp, TRect{r.Right - w, r.Top, r.Right, r.Bottom}, src, sx, sy, w, h);
      if (mode == 7)
        r.Right -= w;
      else
        r.Left = r.Right - w;
      break;
  }
}

// Paints through PaintMaskPart and does nothing for modes other than 0 and 10. The tile is the
// top-left Width by half-height part of mask.R.
void TileTextureIntoBitmap(const TPixelView& bmp, TRect& r, const TCacheView& ci,
                           const TsMaskData& mask, Byte mode, TacSkinContent* skin) {
  if (skin == nullptr || bmp.Empty() || (mode != 0 && mode != 10)) return;
  const std::int32_t tw = mask.Width, th = (mask.R.Bottom - mask.R.Top) / 2;
  // Elements declared without frames keep Width 0: such a tile would never advance.
  if (tw <= 0 || th <= 0) return;
  const TRect tile{mask.R.Left, mask.R.Top, mask.R.Left + tw, mask.R.Top + th};
  // A cut tile takes the same top-left w by h part of the tile.
  auto paint = [&](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    PaintMaskPart(TRect{x, y, x + w, y + h}, TRect{tile.Left, tile.Top, tile.Left + w, tile.Top + h},
                  bmp, ci, mask, skin);
  };
  if (mode == 0) {
    ForEachTile(r, tw, th, bmp.Width, bmp.Height, paint);
    r = NoArea;
    return;
  }
  // Full tiles only: a tile ending exactly at R's edge is left to the cache, as the strips are.
  const i64 cols = std::max<i64>(0, (i64{r.Right} - r.Left - 1) / tw);
  const i64 rows = std::max<i64>(0, (i64{r.Bottom} - r.Top - 1) / th);
  const i64 xEnd = r.Left + cols * tw, yEnd = r.Top + rows * th;
  if (cols > 0 && rows > 0)
    ForEachTile(TRect{r.Left, r.Top, static_cast<std::int32_t>(xEnd), static_cast<std::int32_t>(yEnd)},
                tw, th, bmp.Width, bmp.Height, paint);
  // The bottom strip spans R's full width and the right strip its full height, so both cover the
  // bottom-right corner.
  const TRect strips[] = {{r.Left, static_cast<std::int32_t>(yEnd), r.Right, r.Bottom},
                          {static_cast<std::int32_t>(xEnd), r.Top, r.Right, r.Bottom}};
  for (const TRect& s : strips) {
    if (s.Right <= s.Left || s.Bottom <= s.Top) continue;
    // A ready cache with pixels gives each strip the pixels at the same place offset by ci.X and
    // ci.Y. Otherwise the strip is filled with ci.FillColor at full opacity.
    if (ci.Ready && !ci.Bmp.Empty())
      CopyPixels(bmp, s.Left, s.Top, s.Right - s.Left, s.Bottom - s.Top, ci.Bmp, ci.X + s.Left,
                 ci.Y + s.Top);
    else
      FillRectArgb(bmp, s, ci.FillColor, 255);
  }
  r = NoArea;
}

// Adds one rectangle per horizontal run of KeyPixel in the left and right corner columns of the
// top (WT) or bottom (WB) border rows. Rows are placed from y, and x is relative to an area width
// wide.
void CollectTransparentRects(std::vector<TRect>& rects, std::int32_t width,
                             const TsMaskData& mask, std::int32_t y, bool bottom,
                             TacSkinContent* skin) {
  if (skin == nullptr) return;
  const TPixelView src = ElementSource(mask, *skin);
  if (src.Empty()) return;
  const i64 height = i64{mask.R.Bottom} - mask.R.Top;
  const i64 rows = bottom ? mask.WB : mask.WT;
  // The bottom rows are read from the first of MaskType + 1 equal bands of the element's height.
  // Worked: height 60, MaskType 1 and WB 4 give bands of 30, so rows 26 to 29 below R.Top are
  // read.
  const i64 top = bottom ? mask.R.Top + height / std::max(1, mask.MaskType + 1) - mask.WB : mask.R.Top;
  // A read outside the source skips the whole border instead of clipping it.
  if (rows <= 0 || top < 0 || top + rows > src.Height) return;
  // A corner's columns relative to the element's left edge, and the shift of its runs.
  auto scan = [&](i64 first, i64 count, i64 shift) {
    const i64 left = i64{mask.R.Left} + first;
    if (count <= 0 || left < 0 || left + count > src.Width) return;
    for (i64 row = 0; row < rows; ++row) {
      const std::uint32_t* p = src.Row(static_cast<std::int32_t>(top + row));
      i64 runStart = -1;
      // c runs one past count, so a run touching the corner's last column is still closed.
      for (i64 c = 0; c <= count; ++c) {
        const bool key = c < count && p[left + c] == KeyPixel;
        if (key && runStart < 0) runStart = c;
        if (!key && runStart >= 0) {
          rects.push_back(TRect{static_cast<std::int32_t>(first + runStart + shift),
                                static_cast<std::int32_t>(y + row),
                                static_cast<std::int32_t>(first + c + shift),
                                static_cast<std::int32_t>(y + row + 1)});
          runStart = -1;
        }
      }
    }
  };
  scan(0, mask.WL, 0);
  // Worked: Width 40, WR 6 and width 100 read columns 34 to 39 and shift their runs by 60, landing
  // them at 94 to 99.
  scan(i64{mask.Width} - mask.WR, mask.WR, i64{width} - mask.Width);
}
