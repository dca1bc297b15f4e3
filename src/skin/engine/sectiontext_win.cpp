// Section-coloured text on canvases and 32-bit bitmaps.
#include "skin/engine/sectiontext_win.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "base/colors.h"
#include "skin/engine/commondata.h"
#include "skin/engine/controleffects.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/textdraw_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/gdi_handles.h"
#include "ui/wincontrol.h"

namespace {

// The contour offsets in the order Left, Top, Right, Bottom.
struct TContour {
  // Side points to the TsFontColor member that holds this side's colour; DX and DY give the
  // one-pixel shift the contour is drawn at.
  TColor TsFontColor::*Side;
  std::int32_t DX, DY;
};
// The contours are drawn in this order, so where they overlap, a later side covers an earlier one.
// The text itself is drawn over all of them.
constexpr TContour Contours[] = {{&TsFontColor::Left, -1, 0},
                                 {&TsFontColor::Top, 0, -1},
                                 {&TsFontColor::Right, 1, 0},
                                 {&TsFontColor::Bottom, 0, 1}};

TRect Moved(const TRect& r, std::int32_t dx, std::int32_t dy) {
  return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// DrawTextW may rewrite the RECT, but only this local copy is changed, so the caller's rectangle
// is never altered here.
void DrawAt(HDC dc, const wchar_t* text, int len, TRect r, UINT format) {
  RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  ::DrawTextW(dc, text, len, &rc, format);
}

// Contours in their colours, then the text; Effect passes each colour through the control's
// colour effects.
template <typename Effect>
void DrawWithContours(HDC dc, const wchar_t* text, int len, const TRect& r, UINT format,
                      const TsFontColor& colors, Effect effect, int lastLen, UINT lastFormat) {
  for (const TContour& c : Contours) {
    const TColor side = colors.*(c.Side);
    // A side colour of -1 means that side has no contour.
    if (side == TColor(-1)) continue;
    ::SetTextColor(dc, ColorToRGB(effect(side)));
    DrawAt(dc, text, len, Moved(r, c.DX, c.DY), format);
  }
  ::SetTextColor(dc, ColorToRGB(effect(colors.Color)));
  DrawAt(dc, text, lastLen, r, lastFormat);
}

// Nil becomes the default manager, which may itself be nil, so every caller still checks the
// result.
TsSkinManager* OrDefault(TsSkinManager* manager) {
  return manager != nullptr ? manager : TsSkinManager::DefaultManager();
}

// The embossed look of disabled text without a skin.
void DrawPlain(TCanvas& canvas, const wchar_t* text, int len, const TRect& r, UINT format, bool enabled) {
  HDC dc = canvas.Handle();
  // Enabled text is drawn once in the colour the DC already holds. Disabled text is drawn first in
  // the highlight colour, shifted one pixel right and down, then in the shadow colour at R. Each
  // colour is set both on the font and on the DC.
  if (enabled) {
    DrawAt(dc, text, len, r, format);
    return;
  }
  canvas.Font()->SetColor(clBtnHighlight);
  ::SetTextColor(dc, ColorToRGB(clBtnHighlight));
  DrawAt(dc, text, len, Moved(r, 1, 1), format);
  canvas.Font()->SetColor(clBtnShadow);
  ::SetTextColor(dc, ColorToRGB(clBtnShadow));
  DrawAt(dc, text, len, r, format);
}

}  // namespace

void DrawTextBySectionCore(TCanvas& canvas, const wchar_t* text, bool enabled, TRect& r,
                           UINT format, std::int32_t skinIndex, std::int32_t state,
                           TsSkinManager* manager) {
  // Nil or empty text returns before the DC is touched.
  if (text == nullptr || *text == 0) return;
  const int len = static_cast<int>(std::wcslen(text));
  manager = OrDefault(manager);
  HDC dc = canvas.Handle();
  ::SetBkMode(dc, TRANSPARENT);
  // Only this path writes the rectangle that DrawTextW produced back into R, so R changes only
  // when the format makes DrawTextW adjust it.
  if (manager == nullptr || !manager->IsValidSkinIndex(skinIndex)) {
    // In the canvas font's colour, which the caller may have set after the font was selected.
    ::SetTextColor(dc, ColorToRGB(canvas.Font()->Color()));
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    ::DrawTextW(dc, text, len, &rc, format);
    r = TRect{rc.left, rc.top, rc.right, rc.bottom};
    return;
  }
  const TsGeneralData& section = manager->gd[skinIndex];
  // Enabled text uses the clamped state's font colours with contours, and no colour effects are
  // applied.
  if (enabled) {
    DrawWithContours(dc, text, len, r, format, section.Props[std::clamp(state, 0, 2)].FontColor,
                     [](TColor c) { return c; }, len, format);
    return;
  }
  // Disabled text ignores the state. It uses the normal state's font colour mixed with that
  // state's fill colour by DisabledBlendValue, drawn once without contours.
  const TsGenState& normal = section.Props[0];
  const TColor muted = MixColorsByWeight(normal.FontColor.Color, normal.Color, DisabledBlendValue);
  canvas.Font()->SetColor(muted);
  ::SetTextColor(dc, ColorToRGB(muted));
  DrawAt(dc, text, len, r, format);
}

// The view is copied into a String so the core call receives null-terminated text.
void DrawTextBySection(TCanvas& canvas, StringView text, bool enabled, TRect& r, UINT format,
                       std::int32_t skinIndex, std::int32_t state, TsSkinManager* manager) {
  if (text.empty()) return;
  const String copy(text);
  DrawTextBySectionCore(canvas, reinterpret_cast<const wchar_t*>(copy.c_str()), enabled, r, format,
                        skinIndex, state, manager);
}

void DrawControlCaptionText(TCanvas& canvas, StringView text, bool enabled, TRect& r, UINT format,
                            TsCommonData& data, std::int32_t state) {
  if (text.empty()) return;
  TsSkinManager* m = data.ReadSkinManager();
  const String copy(text);
  const wchar_t* s = reinterpret_cast<const wchar_t*>(copy.c_str());
  const int len = static_cast<int>(copy.size());
  const TRect r2 = r;
  // The web-button section underlines its caption in every state except 0.
  if (state != 0 && m != nullptr && data.SkinIndex >= 0 && data.SkinIndex == m->ConstData.Sections[ssWebButton])
    canvas.Font()->SetStyle(canvas.Font()->Style().Include(fsUnderline));
  canvas.Brush()->SetStyle(bsClear);
  // Drawn through the handle: the canvas font and its clear brush (no text background) go in first.
  canvas.RequiredState(csHandleValid | csFontValid | csBrushValid);
  HDC dc = canvas.Handle();
  // Every path below restores the DC's saved state on return.
  TSaveDCGuard saved(dc);
  // Unskinned controls and controls with their own font are drawn in the canvas colours, with the
  // plain embossed look when disabled.
  if (!data.Skinned() || data.FCustomFont) {
    DrawPlain(canvas, s, len, r2, format, enabled);
    return;
  }
  std::int32_t section = data.SkinIndex;
  TControl* owner = data.FOwnerControl;
  const bool hasParent = owner != nullptr && owner->Parent() != nullptr;
  // For a section among the first nine of the manager's section list, a control with a parent
  // takes its font section from ResolveFontSection. A negative result makes the text use the
  // parent's font colour instead.
  if (hasParent && std::find(m->ConstData.Sections.begin(), m->ConstData.Sections.begin() + 9, section) !=
                       m->ConstData.Sections.begin() + 9)
    section = ResolveFontSection(owner, data.SkinIndex, m, state);
  if (hasParent && section < 0) {
    canvas.Font()->SetColor(owner->Parent()->Font()->Color());
    ::SetTextColor(dc, ColorToRGB(owner->Parent()->Font()->Color()));
    DrawPlain(canvas, s, len, r2, format, enabled);
    return;
  }
  // An invalid section draws the text once in whatever colour the DC already holds.
  if (!m->IsValidSkinIndex(section)) {
    DrawAt(dc, s, len, r2, format);
    return;
  }
  const TsGenState& p = m->gd[section].Props[std::min(std::max(state, 0), 2)];
  const TControlSkinLook look = ControlSkinLookOf(data);
  // Every colour below, the glow included, passes through the control's tone, hue and saturation.
  auto effect = [&](TColor c) { return ApplyControlColorEffects(c, look); };
  // The glow is painted into the control's cache bitmap, not the canvas. This happens only when a
  // cache exists and the state has a glow size, and the mask it may fill is freed when the block
  // ends.
  if (data.FCacheBmp != nullptr && p.GlowSize != 0) {
    std::unique_ptr<TBitmap> mask;
    PaintTextGlow(*data.FCacheBmp, text, r2, format, 15, p.GlowSize, effect(p.GlowColor), mask);
  }
  if (enabled) {
    // The contours use the full length and the plain format, while the text pass uses length -1
    // and adds DT_NOCLIP.
    DrawWithContours(dc, s, len, r2, format, p.FontColor, effect, -1, format | DT_NOCLIP);
    return;
  }
  // A disabled caption is drawn once in the state's font colour after the effects, with no
  // contours.
  canvas.Font()->SetColor(effect(p.FontColor.Color));
  ::SetTextColor(dc, ColorToRGB(effect(p.FontColor.Color)));
  DrawAt(dc, s, len, r2, format);
}

void DrawSectionText(TBitmap& bmp, StringView text, bool alphaMode, const TRect& r, UINT format,
                     std::int32_t skinIndex, std::int32_t state, TsSkinManager* manager) {
  // Empty text or an empty R draws nothing.
  if (text.empty() || r.Right <= r.Left || r.Bottom <= r.Top) return;
  manager = OrDefault(manager);
  // Without a valid section, the text takes the font colour of the bitmap's canvas.
  if (manager == nullptr || !manager->IsValidSkinIndex(skinIndex)) {
    DrawTextMasked32(bmp, text, alphaMode, r, format, ColorToRGB(bmp.Canvas()->Font()->Color()));
    return;
  }
  const TsFontColor& colors = manager->gd[skinIndex].Props[std::clamp(state, 0, 2)].FontColor;
  // Contours are drawn only in alpha mode. Each one is a full masked draw shifted by one pixel,
  // made before the text in its main colour.
  if (alphaMode)
    for (const TContour& c : Contours) {
      const TColor side = colors.*(c.Side);
      if (side != TColor(-1)) DrawTextMasked32(bmp, text, true, Moved(r, c.DX, c.DY), format, ColorToRGB(side));
    }
  DrawTextMasked32(bmp, text, alphaMode, r, format, ColorToRGB(colors.Color));
}

void ApplyDisabledEffects(TBitmap& bmp, std::int32_t kinds, TControl* control, const TCacheInfo& ci,
                          TPoint offset) {
  // Without a control, the fallback colour is clBtnFace. It is handed as RGB to the pixel-view
  // version together with the cache and offset.
  const TColor fallback = control != nullptr ? ControlBackgroundColor(control) : clBtnFace;
  ApplyDisabledEffects(PixelViewOf(bmp), kinds, CacheViewOf(ci), offset, ColorToRGB(fallback));
}
