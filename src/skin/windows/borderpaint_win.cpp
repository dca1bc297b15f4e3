// Extended border and shadow painting.
#include "skin/windows/borderpaint_win.h"

#include <algorithm>

#include "skin/engine/controleffects.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/texturelayout.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"

namespace {

// The frame's corners, given back from the template where the border element has holes.
void RestoreFrameCorners(const TPixelView& dst, const TPixelView& t, TsSkinManager& manager,
                         const TacExBorderPaint& p) {
  const std::int32_t w = dst.Width, h = dst.Height;
  const TRect& s = p.Shadow;
  const bool titled = manager.IsValidImgIndex(p.TitleBorderIndex);
  const bool formed = manager.IsValidImgIndex(p.FormBorderIndex);
  // The top corners come from the title border element when it is valid, otherwise from the form
  // border element. For the form element, WL and WT are capped at 8.
  if (titled || formed) {
    const std::int32_t index = titled ? p.TitleBorderIndex : p.FormBorderIndex;
    const TsMaskData& m = manager.ma[static_cast<std::size_t>(index)];
    const std::int32_t wl = titled ? m.WL : std::min<std::int32_t>(m.WL, 8);
    const std::int32_t wt = titled ? m.WT : std::min<std::int32_t>(m.WT, 8);
    CopyBitmapRectAlpha(dst, t, {s.Left, s.Top, s.Left + wl, s.Top + wt}, {s.Left, s.Top}, index,
                        &manager, 13);
    // The right corner's source is measured from the template's right edge. Only the form
    // element's value is clamped at 0.
    const std::int32_t tx = titled ? t.Width - s.Right - m.WR : std::max(0, t.Width - s.Right - m.WR);
    CopyBitmapRectAlpha(dst, t, {w - s.Right - m.WR, s.Top, w - s.Right, s.Top + wt}, {tx, s.Top},
                        index, &manager, 14);
  }
  // The bottom corners come only from the form border element, with the same clamping at 0 in the
  // template.
  if (!formed) return;
  const TsMaskData& m = manager.ma[static_cast<std::size_t>(p.FormBorderIndex)];
  const std::int32_t ty = std::max(0, t.Height - s.Bottom - m.WB);
  CopyBitmapRectAlpha(dst, t, {s.Left, h - s.Bottom - m.WB, s.Left + m.WL, h - s.Bottom},
                      {s.Left, ty}, p.FormBorderIndex, &manager, 16);
  CopyBitmapRectAlpha(dst, t,
                      {w - s.Right - m.WR, h - s.Bottom - m.WB, w - s.Right, h - s.Bottom},
                      {std::max(0, t.Width - s.Right - m.WR), ty}, p.FormBorderIndex, &manager, 17);
}

}  // namespace

// Picks the active or inactive shadow template; an empty template paints nothing. The template is
// stretched over the whole cache by nine parts, and the frame corners are then restored from it.
void PaintExtendedBorder(TBitmap& cache, TsSkinManager& manager, const TacExBorderPaint& p) {
  TPixelBuffer& shadowTemplate = p.Active ? manager.ShdaTemplate : manager.ShdiTemplate;
  if (shadowTemplate.Empty()) return;
  const TPixelView dst = PixelViewOf(cache);
  const TPixelView t = shadowTemplate.View();
  const std::int32_t w = dst.Width, h = dst.Height;
  const TRect whole{0, 0, w, h};
  const TRect source{0, 0, t.Width, t.Height};
  const TRect& s = p.Shadow;
  const std::int32_t ex = manager.ConstData.ExBorder;
  if (manager.IsValidImgIndex(ex)) {
    const TsMaskData& e = manager.ma[static_cast<std::size_t>(ex)];
    // With DrawEx only the low bit of the element's DrawMode sets the side modes.
    const std::int32_t side = p.DrawEx ? (e.DrawMode & 1) : e.DrawMode;
    const TRect modes{side, side, side, side};
    if (p.DrawEx) {
      // The top source margin is capped at half the non-caption height plus the caption, and the
      // bottom one at that half. The destination margins grow by the border width and the title
      // height.
      const std::int32_t half = (h - p.CaptionHeight) / 2;
      CopyNineGrid(dst, t, whole, source,
                   {e.WL, std::min<std::int32_t>(e.WT, half + p.CaptionHeight), e.WR,
                    std::min<std::int32_t>(e.WB, half)},
                   {p.BorderWidth + s.Left, s.Top + p.TitleHeight, p.BorderWidth + s.Right,
                    p.BorderWidth + s.Bottom},
                   modes, false, false);
    } else {
      CopyNineGrid(dst, t, whole, source, {e.WL, e.WT, e.WR, e.WB}, s, modes, e.DrawMode != 0,
                   false);
    }
  } else {
    // Without an ExBorder element the template is split at its middle: a width of 21 gives margins
    // of 10, each side drawn in mode 1.
    const std::int32_t m = (t.Width - 1) / 2;
    CopyNineGrid(dst, t, whole, source, {m, m, m, m}, s, {1, 1, 1, 1}, false, false);
  }
  RestoreFrameCorners(dst, t, manager, p);
}
