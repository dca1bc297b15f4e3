// Arrows and glyph strips.
#include "skin/graphics/glyphs.h"

#include <algorithm>
#include <utility>

#include "skin/graphics/alphablend.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/rasterizer.h"
#include "skin/graphics/rotate.h"
#include "skin/graphics/utils.h"

// The box is AW wide and AH high for up and down, and turned for left and right. It is centred in
// R by halving the spare room, so the defaults 7 and 4 in an R 20 wide give x = R.Left + 6. Pixels
// are overwritten with the converted colour, with no blending.
void DrawArrowGlyph(const TPixelView& bmp, TColor color, const TRect& r, Byte direction) {
  if (bmp.Empty()) return;
  const std::int32_t aw = ArrowGlyphWidth, ah = ArrowGlyphHeight;
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  const bool vertical = direction == 1 || direction == 3;
  const std::int32_t boxW = vertical ? aw : ah, boxH = vertical ? ah : aw;
  const std::int32_t x = r.Left + (w - boxW) / 2, y = r.Top + (h - boxH) / 2;
  if (x < 0 || y < 0 || x + boxW >= bmp.Width || y + boxH >= bmp.Height) return;
  const std::uint32_t pixel = ColorToArgbOrder(color);
  auto span = [&](std::int32_t row, std::int32_t from, std::int32_t to) {
    for (std::int32_t px = from; px <= to; ++px) bmp.Pixel(px, row) = pixel;
  };
  switch (direction) {
    case 1:
      // Up: row i from the bottom runs from x + i to x + AW - 1 - i. With AW 7 and AH 4 the rows
      // are 7, 5, 3 and 1 pixels wide, and the tip sits at the top centre.
      for (std::int32_t i = 0; i < ah; ++i) span(y + ah - 1 - i, x + i, x + aw - 1 - i);
      break;
    case 3:
      for (std::int32_t i = 0; i < ah; ++i) span(y + i, x + i, x + aw - 1 - i);
      break;
    case 0:
      // Row Y stays empty; the arrow fills rows Y + 1 .. Y + AW, its last one inside the box
      // only while AW rows fit below it.
      for (std::int32_t k = 1; k <= aw && y + k < bmp.Height; ++k)
        span(y + k, k < ah ? x + ah - k : x + k - ah, x + ah - 1);
      break;
    case 2:
      // Right: rows widen by one pixel down to row AH - 1 (x .. x + 3 with the defaults) and then
      // narrow again, so the tip is at column x + AH - 1.
      for (std::int32_t k = 0; k < aw; ++k) span(y + k, x, k < ah ? x + k : x + aw - 1 - k);
      break;
    default:
      break;
  }
}

void PaintSmoothArrow(const TPixelView& bmp, TColor color, TColor fillColor, const TRect& r,
                      Byte direction, std::int32_t lineWidth, std::int32_t size) {
  if (bmp.Empty()) return;
  // A size of 0 takes the default. A non-positive line width gives a one-pixel outline filled with
  // Color, one pixel smaller, so the default 5 becomes 4.
  if (size == 0) size = SmoothArrowSize;
  if (lineWidth <= 0) {
    fillColor = color;
    lineWidth = 1;
    size -= 1;
  }
  if (size <= 0) return;
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  const bool vertical = direction == 1 || direction == 3;
  // The long side loses a pixel when R's width (up, down) or height (left, right) is odd. Size 5
  // gives 10 for an even R and 9 for an odd one, so the spare room always halves exactly.
  const std::int32_t odd = vertical ? w % 2 : h % 2;
  const std::int32_t longSide = 2 * size - odd;
  const std::int32_t arrowW = vertical ? longSide : size, arrowH = vertical ? size : longSide;
  const std::int32_t left = r.Left + (w - arrowW) / 2, top = r.Top + (h - arrowH) / 2;
  if (left < 0 || top < 0 || left + arrowW > bmp.Width || top + arrowH > bmp.Height) return;

  // A chevron pointing down, on transparent white.
  const std::int32_t half = lineWidth / 2;
  TPixelBuffer chevron = NewBitmap32(longSide + 2 + half, size + 2 + half);
  if (chevron.Empty()) return;
  TPixelView view = chevron.View();
  for (std::int32_t y = 0; y < view.Height; ++y) std::fill(view.Row(y), view.Row(y) + view.Width, 0x00FFFFFFu);
  if (fillColor != clNone) {
    const std::uint32_t fill = ColorToArgbOrder(fillColor) | 0xFF000000u;
    // The fill is a triangle that narrows by one pixel at each side per row: row 1 spans 1 .. 2 *
    // size - odd, and row size + 1 is empty. Its alpha is forced to 255 so that the alpha blend
    // shows it.
    for (std::int32_t row = 1; row <= size + 1; ++row)
      for (std::int32_t x = row; x <= 2 * size - row - odd + 1; ++x) view.Pixel(x, row) = fill;
  }
  // Both strokes meet at the tip on row size + half; with odd set, the right stroke starts one
  // column further left.
  DrawSmoothLine(view, color, 1, 1, float(size + half), float(size + half), float(lineWidth));
  DrawSmoothLine(view, color, float(size + 1 - odd), float(size + half), float(2 * size - odd + half),
                 1, float(lineWidth));

  // The buffer holds a downward chevron. Up flips its rows, down uses it as it is, and left and
  // right turn it a quarter turn, which swaps its width and height to match arrowW and arrowH.
  if (direction == 1) {
    for (std::int32_t y = 0; y < view.Height / 2; ++y)
      std::swap_ranges(view.Row(y), view.Row(y) + view.Width, view.Row(view.Height - 1 - y));
  } else if (direction != 3) {
    chevron = RotateBitmapQuarterTurn(view, direction == 0 ? 90 : 270);
    view = chevron.View();
  }
  // The buffer goes one pixel plus a quarter line width up and left of the centred box, which
  // takes back its margin. A lineWidth of 4 places it at left - 2, top - 2.
  BlendBitmapRectByAlpha(bmp, view, BitmapSizeRect(view),
                         {left - lineWidth / 4 - 1, top - lineWidth / 4 - 1});
}

// Part 0 serves a single-part strip, a disabled button and state 0. State 1 gets part 1 only
// outside the standard order. State 2 gets part down + 2 when the strip has that many parts (down
// 1 needs four); otherwise it gets 0 in the standard order, else part 1. State 3 gets part 2 from
// three parts on, and any other state gets -1.
std::int32_t GlyphStripPart(std::int32_t numGlyphs, bool enabled, std::int32_t state, Byte down,
                            bool fourBitGlyph) {
  if (numGlyphs == 1) state = 0;
  const bool standard = fourBitGlyph || StandardGlyphOrder;
  if (!enabled || state == 0) return 0;
  switch (state) {
    case 1: return standard ? 0 : 1;
    case 2:
      if (numGlyphs > down + 2) return down + 2;
      return standard ? 0 : std::min(1, numGlyphs - 1);
    case 3: return numGlyphs > 2 ? 2 : 0;
    default: return -1;
  }
}

void DrawGlyphFromStrip(const TPixelView& glyph, bool fourBitGlyph, const TPixelView& dst, TRect r,
                        std::int32_t numGlyphs, bool enabled, std::int32_t state,
                        std::int32_t blend, Byte down, bool reflected) {
  if (glyph.Empty() || dst.Empty()) return;
  numGlyphs = std::max(numGlyphs, 1);  // a strip always has at least one part
  // With a reflection the glyph moves up by an eighth of R's height, 4 pixels for a 32-high R, to
  // leave room below it.
  if (reflected) r = OffsetRectBy(r, 0, -((r.Bottom - r.Top) / 8));
  if (numGlyphs == 1) state = 0;
  if (state > 0) blend = 0;
  const std::int32_t part = GlyphStripPart(numGlyphs, enabled, state, down, fourBitGlyph);
  // Parts are equal slices of the strip's width: 64 pixels and 4 parts give 16 each, with part 2
  // at columns 32 .. 47 inclusive. A strip narrower than its part count draws nothing.
  const std::int32_t pw = glyph.Width / numGlyphs;
  if (part < 0 || pw <= 0) return;
  const TRect partRect{part * pw, 0, (part + 1) * pw - 1, glyph.Height - 1};
  // The key is the part's bottom-left pixel, with red and blue swapped back and alpha cleared.
  const TColor key = SwapRedBlue(glyph.Pixel(part * pw, glyph.Height - 1)) & 0x00FFFFFFu;
  if (enabled || blend == 0)
    CopyRectSkipKey(dst, glyph, r.Left, r.Top, partRect, key);
  else
    BlendBitmapRectKeyed(dst, r.Left, r.Top, glyph, partRect, static_cast<std::uint8_t>(blend),
                         clFuchsia);
  if (reflected) {
    r = OffsetRectBy(r, 0, r.Bottom - r.Top);
    ReflectGlyphPart(dst, glyph, {r.Left, r.Top}, partRect, key, blend);
  }
}

void ReflectGlyphPart(const TPixelView& dst, const TPixelView& src, TPoint pos, TRect srcRect,
                      TColor key, std::int32_t blend) {
  if (dst.Empty() || src.Empty()) return;
  std::int32_t offX = 0, offY = 0;
  if (srcRect.Left < 0) offX = -srcRect.Left, srcRect.Left = 0;
  if (srcRect.Top < 0) offY = -srcRect.Top, srcRect.Top = 0;
  srcRect.Right = std::min(srcRect.Right, src.Width - 1);
  srcRect.Bottom = std::min(srcRect.Bottom, src.Height - 1);
  // The reflection has N + 1 rows, where N is two thirds of the source height less one, cut to the
  // bitmap rows from Pos down. A 24-high source gives N 15.
  const std::int32_t n = std::min(2 * (src.Height / 3) - 1, dst.Height - 1 - pos.Y);
  if (n < 1) return;
  const std::int32_t step = 255 / (n + 1);
  std::int32_t fade = 255;
  const std::uint32_t keyPixel = ColorToArgbOrder(key);
  for (std::int32_t k = 0; k <= n; ++k) {
    const std::int32_t dy = pos.Y + k, sy = srcRect.Bottom - k - offY;
    if (dy < 0 || dy >= dst.Height || dy - offY < 0 || dy - offY >= dst.Height) continue;
    if (sy < 0 || sy >= src.Height) continue;  // a part shorter than its reflection
    // The weight starts near half strength, (255 * 255) >> 9 = 127 at k = 0. It falls with both
    // the ramp and Fade to 0 at k = N, and is then scaled by 100 - Blend percent.
    const std::uint32_t w =
        static_cast<std::uint32_t>((((n - k) * 255 / n) * fade >> 9) * (100 - blend) / 100) & 0xFF;
    std::uint32_t* d = dst.Row(dy);
    const std::uint32_t* s = src.Row(sy);
    for (std::int32_t i = 0; i <= srcRect.Right - srcRect.Left; ++i) {
      const std::int32_t dx = pos.X - offX + i, sx = srcRect.Left + i;
      if (dx >= dst.Width) break;
      if (dx < 0 || sx >= src.Width || s[sx] == keyPixel) continue;
      std::uint32_t out = d[dx] & 0xFF000000u;
      for (int c = 0; c < 24; c += 8) {
        std::int32_t sv = (s[sx] >> c) & 0xFF, dv = (d[dx] >> c) & 0xFF;
        out |= static_cast<std::uint32_t>((((sv - dv) * static_cast<std::int32_t>(w) + dv * 256) >> 8) & 0xFF) << c;
      }
      d[dx] = out;
    }
    fade -= step;
  }
}
