// Control colour effects, the disabled look and corner holes filled from another picture.
#include "skin/engine/controleffects.h"

#include <algorithm>

#include "skin/engine/elementpainters.h"
#include "skin/graphics/bitmaps32.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/utils.h"

TColor ApplyControlColorEffects(TColor color, const TControlSkinLook& look) {
  std::uint32_t c = color;
  // Tone is skipped for clNone, while hue and saturation always run. Saturation is a percent
  // scaled to 256: 100 gives 256 and 50 gives 128.
  if (look.ColorTone != clNone) c = ApplyColorTone(c, ColorToArgbOrder(look.ColorTone));
  c = ChangeColorHue(look.HueOffset, c);
  c = ChangeColorSaturation(c, look.Saturation * 256 / 100);
  return static_cast<TColor>(c);
}

void ApplyDisabledEffects(const TPixelView& bmp, std::int32_t kinds, const TCacheView& ci,
                          TPoint offset, TColor fallbackColor) {
  if (bmp.Empty()) return;
  // With bit 2 set, a percent of -100 greys the image fully; any other percent is scaled to 255,
  // so -50 gives -127 with integer division.
  if (kinds & 2) {
    if (DisabledSaturationPercent == -100)
      GrayscaleBitmap(bmp);
    else
      ApplyToPixels(bmp, SaturatePixelProc, DisabledSaturationPercent * 255 / 100, clFuchsia);
  }
  if ((kinds & 1) == 0) return;
  if (ci.Ready && !ci.Bmp.Empty()) {
    // The cache is read at the image's place in it, so ci.X 10 with Offset.X 4 starts at column
    // 14.
    const std::int32_t x = ci.X + offset.X, y = ci.Y + offset.Y;
    BlendBitmapRectKeyed(bmp, 0, 0, ci.Bmp, TRect{x, y, x + bmp.Width, y + bmp.Height},
                         DisabledBlendValue, KeyPixel);
  } else {
    // clFuchsia in FillColor means there is no fill colour, so fallbackColor is blended instead.
    const TColor color = ci.FillColor != clFuchsia ? ci.FillColor : fallbackColor;
    BlendColorIntoRect(bmp, TRect{0, 0, bmp.Width, bmp.Height}, DisabledBlendValue, color);
  }
}

void CopyBitmapRectAlpha(const TPixelView& dst, const TPixelView& src, const TRect& r, TPoint p,
                         std::int32_t index, TacSkinContent* skin, std::int32_t corner) {
  if (dst.Empty() || src.Empty()) return;
  // The area stays inside Src from P and, unlike the older routine, inside Dst from R.
  std::int64_t left = r.Left, top = r.Top, sx = p.X, sy = p.Y;
  std::int64_t cols = ClampedRectWidth(r, true), rows = ClampedRectHeight(r, true);
  // Negative starts in R or P move both together: R.Left -3 with P.X 5 gives left 0, sx 8 and
  // three columns fewer.
  const std::int64_t shiftX = std::max<std::int64_t>(0, -std::min(left, sx));
  const std::int64_t shiftY = std::max<std::int64_t>(0, -std::min(top, sy));
  left += shiftX, sx += shiftX, cols -= shiftX;
  top += shiftY, sy += shiftY, rows -= shiftY;
  // The width is then cut to what both Src from sx and Dst from left still hold.
  cols = std::min({cols, std::int64_t{src.Width} - sx, std::int64_t{dst.Width} - left});
  rows = std::min({rows, std::int64_t{src.Height} - sy, std::int64_t{dst.Height} - top});
  if (cols <= 0 || rows <= 0) return;
  auto at = [](const TPixelView& v, std::int64_t x, std::int64_t y) -> std::uint32_t& {
    return v.Pixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  };
  if (index < 0) {
    for (std::int64_t j = 0; j < rows; ++j)
      for (std::int64_t i = 0; i < cols; ++i) {
        std::uint32_t& d = at(dst, left + i, top + j);
        // Every pixel of the area loses its alpha here, including those that are not replaced.
        d &= 0x00FFFFFFu;
        if (d == KeyPixel) d = at(src, sx + i, sy + j);
      }
    return;
  }
  if (skin == nullptr || !skin->IsValidImgIndex(index)) return;
  const TsMaskData& m = skin->ma[index];
  const TPixelView element = ElementSource(m, *skin);
  // Corners 14 and 17 read from the element's right border, and 16 and 17 from its bottom, so the
  // holes line up with the corner being filled.
  const std::int64_t ex = m.R.Left + ((corner == 14 || corner == 17) ? m.Width - m.WR : 0);
  const std::int64_t ey = m.R.Top + ((corner == 16 || corner == 17) ? m.Height - m.WB : 0);
  for (std::int64_t j = 0; j < rows; ++j)
    for (std::int64_t i = 0; i < cols; ++i) {
      const std::int64_t x = ex + (left - r.Left) + i, y = ey + (top - r.Top) + j;
      if (x < 0 || y < 0 || x >= element.Width || y >= element.Height) continue;
      // A hole is an element pixel that is fuchsia once its alpha is ignored; other pixels of Dst
      // keep their value and alpha.
      if ((at(element, x, y) & 0x00FFFFFFu) == 0x00FF00FFu) at(dst, left + i, top + j) = at(src, sx + i, sy + j);
    }
}
