// The skinned form's whole window image, rendered into its skin data's cache bitmap when that is
// dirty: the frame, the title and header sections, the caption icon, the caption text, the size
// grip, the caption buttons and the form's own OnPaint. Everything on screen is copied from it.
#include <algorithm>

#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skinmanager.h"
#include "base/colors.h"
#include "skin/graphics/alphadraw_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/system_win.h"
#include "skin/graphics/textdraw_win.h"
#include "skin/windows/captionlayout.h"
#include "skin/windows/borderpaint_win.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/titlebar_win.h"
#include "ui/application.h"
#include "ui/gdi_handles.h"

// The geometry of one rendering of the window image.
struct TacImageFrame {
  // Frame inputs that all the other values are derived from.
  TacFrameInputs In;
  TsSkinManager* Manager = nullptr;
  TBitmap* Cache = nullptr;
  // Cache width, the caption width with the shadow margins included.
  std::int32_t W = 0;
  // Cache height: the form height, or border plus caption plus 2 for a minimized form that is not
  // the main form, plus the extended border's extra rows and shadows.
  std::int32_t H = 0;
  std::int32_t CapH = 0;
  // Border width that, with CapH and the top shadow, gives TitleBottom.
  std::int32_t PBW = 0;
  // First row below the title: with PBW 4, CapH 23 and a top shadow of 8 it is 35.
  std::int32_t TitleBottom = 0;
  // Form section state, 1 when active, clamped to the states the section has.
  std::int32_t State = 0;
  TRect Shadow;
  // The cache less its shadow margins.
  TRect FormRect;
  // True when an extended border draws in mode 1; the title and caption text then go on top of the
  // border.
  bool DrawEx = false;
};

namespace {

// SetWindowPos flags that make the system measure the frame again without moving anything.
constexpr UINT ReinitFrameFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED |
                                  SWP_NOCOPYBITS | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
// Single line, vertically centered, & not taken as a prefix, and an ellipsis when the text does
// not fit.
constexpr UINT CaptionTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

// Clamps a state to the section's last one: state 1 of a one-state section gives 0.
std::int32_t SectionState(const TsSkinManager& manager, std::int32_t skinIndex,
                          std::int32_t state) {
  return std::min(state, manager.gd[static_cast<std::size_t>(skinIndex)].States - 1);
}

}  // namespace

// Copies face, height, bold (weight FW_BOLD or more) and italic from the system caption font, then
// sets the given charset. If the font cannot be made or read, the font is left unchanged.
void TakeCaptionFont(TFont& font, BYTE charset) {
  TFontHandle caption(CreateCaptionFont());
  LOGFONTW lf{};
  if (caption.Get() == nullptr || ::GetObjectW(caption.Get(), sizeof(lf), &lf) == 0) return;
  font.SetName(String(reinterpret_cast<const Char*>(lf.lfFaceName)));
  font.SetHeight(lf.lfHeight);
  TFontStyles style;
  if (lf.lfWeight >= FW_BOLD) style.Include(fsBold);
  if (lf.lfItalic != 0) style.Include(fsItalic);
  font.SetStyle(style);
  font.SetCharset(charset);
}

// Draws an icon into a 32-bit cache and makes the pixels it changed opaque; pixels the icon left
// alone keep their alpha. Nothing happens for an empty rectangle or a null icon.
void DrawIconOpaque(TBitmap& cache, const TRect& r, HICON icon) {
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  if (w <= 0 || h <= 0 || icon == nullptr) return;
  // Snapshot of the target area taken before drawing, compared pixel by pixel afterwards.
  auto before = NewDibBitmap32(w, h);
  ::BitBlt(before->Canvas()->Handle(), 0, 0, w, h, cache.Canvas()->Handle(), r.Left, r.Top,
           SRCCOPY);
  ::DrawIconEx(cache.Canvas()->Handle(), r.Left, r.Top, icon, w, h, 0, nullptr, DI_NORMAL);
  ::GdiFlush();
  // The system draws icons without touching the alpha byte.
  const TPixelView saved = PixelViewOf(*before);
  const TPixelView now = PixelViewOf(cache);
  // The loops stop at the cache edge when the rectangle runs past it.
  for (std::int32_t y = 0; y < h && r.Top + y < now.Height; ++y)
    for (std::int32_t x = 0; x < w && r.Left + x < now.Width; ++x) {
      std::uint32_t& p = now.Pixel(r.Left + x, r.Top + y);
      if (p != saved.Pixel(x, y)) p |= 0xFF000000u;
    }
}

// True when there is no cache, or its size no longer matches the caption width and form height.
bool TsSkinProvider::CacheSizeChanged() {
  const TBitmap* cache = FCommonData != nullptr ? FCommonData->FCacheBmp.get() : nullptr;
  return cache == nullptr || cache->Width() != CaptionWidth() || cache->Height() != Form->Height();
}

// Renders the whole window image into the cache when it is dirty. It returns false only when the
// parent's background query reports type 3. Every other early exit returns true with nothing
// painted.
bool TsSkinProvider::PaintAll() {
  if (Form == nullptr || FCommonData == nullptr || !Form->HandleAllocated()) return true;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (Form->ControlState().Contains(csCreating) ||
      (FFormState & (FS_BLENDMOVING | FS_ANIMCLOSING)) != 0 || manager == nullptr ||
      !manager->IsValidSkinIndex(FCommonData->SkinIndex))
    return true;
  // A pending reinit runs once: metrics are read again, the line count and both dirty flags are
  // reset, and the frame is measured again without moving the window.
  if (DoReinit) {
    DoReinit = false;
    UpdateSystemMetrics();
    FLinesCount = -1;
    MenuChanged = true;
    FCommonData->BGChanged = true;
    ::SetWindowPos(Form->Handle(), nullptr, 0, 0, 0, 0, ReinitFrameFlags);
  }
  TacImageFrame f;
  f.In = FrameInputs();
  f.Manager = manager;
  f.Shadow = FrameShadowSize(f.In);
  f.W = FrameCaptionWidth(f.In);
  f.CapH = FrameCaptionHeight(f.In, true);
  f.PBW = PlainBorderWidth(f.In, false);
  f.H = f.In.Iconic && !f.In.IsMainForm ? f.PBW + f.CapH + 2 : Form->Height();
  // Example: a form height of 400 with extra caption 10, extra border 5, and shadows of 8 and 12
  // gives 435 rows.
  if (BorderForm != nullptr)
    f.H += ExtraCaptionHeight(f.In) + ExtraBorderWidth(f.In) + f.Shadow.Top + f.Shadow.Bottom;
  f.FormRect = {f.Shadow.Left, f.Shadow.Top, f.W - f.Shadow.Right, f.H - f.Shadow.Bottom};
  f.TitleBottom = f.PBW + f.CapH + f.Shadow.Top;
  f.State = SectionState(*manager, FCommonData->SkinIndex, FormActive ? 1 : 0);
  f.DrawEx = BorderForm != nullptr && manager->CommonSkinData.ExDrawMode == 1;
  // The cache is made once and resized on every call, so its size follows the form.
  if (FCommonData->FCacheBmp == nullptr) FCommonData->FCacheBmp = NewDibBitmap32(f.W, f.H);
  f.Cache = FCommonData->FCacheBmp.get();
  f.Cache->SetPixelFormat(pf32bit);
  f.Cache->SetSize(f.W, f.H);
  // A maximized child being shown is still changing the menu bar (its icon and buttons go in):
  // the line is painted once the bar has settled.
  if (MenuChanged && Form->FormStyle() == fsMDIForm)
    if (TCustomForm* child = Form->ActiveMDIChild();
        child != nullptr && child->HandleAllocated() && ::IsZoomed(child->Handle()) &&
        child->FormState().Contains(fsShowing))
      return true;

  // With a clean cache nothing is rendered, and only FUpdating is settled below.
  if (FCommonData->BGChanged) {
    CalcItems();
    TCacheInfo parent = EmptyCacheInfo;
    // A parented form is drawn over its parent's background, taken at the form's position. When
    // the query reports type 3, FUpdating stays set and false is returned with nothing rendered.
    if (Form->Parent() != nullptr) {
      TacBackgroundQuery query;
      query.OffsetX = Form->Left();
      query.OffsetY = Form->Top();
      QueryControlBackground(query, Form->Parent(), false);
      if (query.BgType == 3) {
        FCommonData->FUpdating = true;
        return false;
      }
      BackgroundToCacheInfo(query, parent);
    }
    // Forms with a frame, and parented forms without extended drawing, get the full control skin.
    // All others get the section fill and the four corner masks.
    if (FormHasFrame(f.In) || (Form->Parent() != nullptr && !f.DrawEx)) {
      RenderControlSkin(*FCommonData, parent, f.State, f.FormRect, {Form->Left(), Form->Top()},
                        f.Cache, true);
    } else {
      const TPixelView pixels = PixelViewOf(*f.Cache);
      RenderSectionFill(FCommonData->SkinIndex, CacheViewOf(parent), f.State, f.FormRect, {0, 0},
                        pixels, manager, -1, -1, clFuchsia);
      const TsGeneralData& g = manager->gd[static_cast<std::size_t>(FCommonData->SkinIndex)];
      const TCacheView self = CacheViewFor(pixels, 0, 0);
      const auto corner = [&](std::int32_t index, bool right, bool bottom) {
        if (!manager->IsValidImgIndex(index)) return;
        const TsMaskData& m = manager->ma[static_cast<std::size_t>(index)];
        const TPoint size = GetMaskSize(m);
        // Right corners align their right edge with FormRect.Right; bottom ones align their bottom
        // edge with FormRect.Bottom.
        const TPoint p{right ? f.FormRect.Right - size.X : (bottom ? 0 : f.FormRect.Left),
                       bottom ? f.FormRect.Bottom - size.Y : f.FormRect.Top};
        PaintMaskGlyph(pixels, p, f.State, 1, m, self, manager);
      };
      corner(g.ImgTL, false, false);
      corner(g.ImgTR, true, false);
      corner(g.ImgBL, false, true);
      corner(g.ImgBR, true, true);
    }
    // Later steps draw over earlier ones in the cache, so the menu line, MDI area and caption text
    // go over the title.
    if (!f.DrawEx) PaintTitleArea(f);
    // The menu line starts at TitleBottom, between the side shadows.
    PaintMenuLine({f.W, f.Shadow.Left, f.Shadow.Top, f.Shadow.Right, f.TitleBottom, f.State});
    PaintMDIArea(f.W, f.H, f.TitleBottom, f.Shadow);
    if (!f.DrawEx) PaintCaptionText(f);
    if (BorderForm != nullptr) {
      TacExBorderPaint p;
      p.Active = FormActive;
      p.DrawEx = f.DrawEx;
      p.CaptionHeight = f.CapH;
      p.TitleHeight = FrameCaptionHeight(f.In, true);
      p.BorderWidth = BorderWidth(true);
      p.Shadow = f.Shadow;
      p.TitleBorderIndex = manager->IsValidSkinIndex(FTitleSkinIndex)
                               ? manager->GetMaskIndex(FTitleSkinIndex, u"BORDERSMASK")
                               : -1;
      p.FormBorderIndex = FCommonData->BorderIndex;
      PaintExtendedBorder(*f.Cache, *manager, p);
      // A border drawing the whole frame lies under the title and its text.
      if (f.DrawEx) {
        PaintTitleArea(f);
        PaintCaptionText(f);
      }
    }
    // The grip mask is painted with state 0 at the place GripPosition works out from the cache and
    // mask sizes.
    if (GripVisible()) {
      FCommonData->BGChanged = false;
      const std::int32_t grip = manager->ConstData.GripRightBottom;
      if (manager->IsValidImgIndex(grip)) {
        const TsMaskData& m = manager->ma[static_cast<std::size_t>(grip)];
        const TPoint size = GetMaskSize(m);
        const TPixelView pixels = PixelViewOf(*f.Cache);
        PaintMaskGlyph(pixels, GripPosition(f.In, TSize{f.W, f.H}, TSize{size.X, size.Y}), 0, 1, m,
                       CacheViewFor(pixels, 0, 0), manager);
      }
    }
    // The area under the caption buttons is saved before the buttons are painted over it.
    if (f.CapH != 0 && FDrawNonClientArea) {
      SaveButtonsArea(f.W, true);
      PaintCaptionButtons(f.W);
    }
    // Both dirty flags are cleared before OnPaint runs.
    MenuChanged = false;
    FCommonData->BGChanged = false;
    if (Form->OnPaint) {
      if (f.In.Iconic) {
        // The handler paints the restored form, at the next paint.
        FirstInitialized = true;
        FCommonData->BGChanged = true;
        FCommonData->FUpdating = false;
        return true;
      }
      RunFormOnPaint();
    }
    // Outer effects are painted relative to the client offset.
    FCommonData->PaintOuterEffects(Form, {OffsetX(), OffsetY()});
    FirstInitialized = true;
    FCommonData->BGChanged = false;
  }
  // Parented forms leave FUpdating as it stands; top-level ones clear it.
  if (Form->Parent() == nullptr) FCommonData->FUpdating = false;
  return true;
}

// The form's canvas draws on the cache at the client offset; whatever the handler does, the
// cache's state, the canvas lock and the canvas handle are given back.
void TsSkinProvider::RunFormOnPaint() {
  // Only a control canvas can be pointed at the cache; with any other canvas the handler does not
  // run.
  auto* canvas = dynamic_cast<TControlCanvas*>(Form->Canvas());
  if (canvas == nullptr) return;
  HDC dc = FCommonData->FCacheBmp->Canvas()->Handle();
  TSaveDCGuard saved(dc);
  ::SetViewportOrgEx(dc, OffsetX(), OffsetY(), nullptr);
  // With the viewport origin at the client offset, the handler's point (0, 0) lands at (OffsetX(),
  // OffsetY()) in the cache.
  TControlCanvas::TPaintScope scope(*canvas, dc);
  Form->OnPaint(Form);
}

// Paints the title and header sections, the caption icon and the title-bar mask. Nothing is
// painted without a caption, or when the non-client area is not drawn.
void TsSkinProvider::PaintTitleArea(const TacImageFrame& f) {
  if (f.CapH == 0 || !FDrawNonClientArea) return;
  TsSkinManager& m = *f.Manager;
  const TCacheInfo self = CacheInfoFor(f.Cache, OffsetX(), OffsetY());
  const auto render = [&](std::int32_t skinIndex, std::int32_t state, const TRect& r) {
    // The offset given is the rectangle's corner relative to the cache's client offset.
    RenderSection(skinIndex, self, state, r, {r.Left - self.X, r.Top - self.Y}, f.Cache, &m);
  };
  if (m.IsValidSkinIndex(FTitleSkinIndex)) {
    // A minimized form that is not the main form is all title, so the section fills the whole form
    // rectangle.
    const bool strip = f.In.Iconic && !f.In.IsMainForm;
    render(FTitleSkinIndex, SectionState(m, FTitleSkinIndex, f.State),
           {f.FormRect.Left, f.FormRect.Top, f.FormRect.Right,
            strip ? f.FormRect.Bottom : f.TitleBottom});
  }
  // The header section reaches AdditionalHeight rows below the title and is drawn over it.
  const std::int32_t extra = FFormHeader->AdditionalHeight();
  if (extra > 0 && m.IsValidSkinIndex(FHeaderIndex))
    render(FHeaderIndex, FormActive ? 1 : 0,
           {f.FormRect.Left, f.FormRect.Top, f.FormRect.Right, f.TitleBottom + extra});
  PaintTitleIcon(f);
  const std::int32_t bar = m.GetMaskIndex(FCommonData->SkinIndex, u"TITLEBAR");
  // The title-bar mask is drawn at the right end only when there are system buttons, and is as
  // tall as border and caption together.
  if (SysButtonsCount() > 0 && m.IsValidImgIndex(bar)) {
    const TsMaskData& mask = m.ma[static_cast<std::size_t>(bar)];
    const TPixelView pixels = PixelViewOf(*f.Cache);
    PaintBorderedMask(
        pixels, {f.W - TitleBarElementWidth(f.In, GetMaskSize(mask).X), 0, f.W, f.PBW + f.CapH},
        CacheViewFor(pixels, 0, 0), mask, f.State, true, &m);
  }
}

// Draws the caption icon into FIconRect. Without a custom glyph it uses the form's icon, then the
// application's, then the system default, drawn opaque.
void TsSkinProvider::PaintTitleIcon(const TacImageFrame& f) {
  const TRect r = FIconRect;
  const std::int32_t w = r.Right - r.Left;
  const std::int32_t h = r.Bottom - r.Top;
  if (!TitleIconShown(f.In) || w <= 0 || h <= 0) return;
  TBitmap& cache = *f.Cache;
  const TBitmap* glyph = FTitleIcon->Glyph();
  if (glyph->Empty()) {
    HICON icon = nullptr;
    if (!Form->Icon()->Empty())
      icon = Form->Icon()->Handle();
    else if (Application != nullptr && !Application->Icon()->Empty())
      icon = Application->Icon()->Handle();
    else
      icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    DrawIconOpaque(cache, r, icon);
    return;
  }
  // The glyph is copied into a 32-bit bitmap so its alpha can be set.
  auto picture = NewDibBitmap32(glyph->Width(), glyph->Height());
  ::BitBlt(picture->Canvas()->Handle(), 0, 0, glyph->Width(), glyph->Height(),
           const_cast<TBitmap*>(glyph)->Canvas()->Handle(), 0, 0, SRCCOPY);
  ::GdiFlush();
  const TPixelView src = PixelViewOf(*picture);
  for (std::int32_t y = 0; y < src.Height; ++y)
    for (std::int32_t x = 0; x < src.Width; ++x) {
      std::uint32_t& p = src.Pixel(x, y);
      // Pixels whose color bits are 0xFF00FF become fully transparent; all others become opaque.
      p = (p & 0xFFFFFFu) == 0xFF00FFu ? 0u : (p | 0xFF000000u);
    }
  const std::int32_t hh = FrameHeaderHeight(f.In);
  // Sizes set on FTitleIcon win. A zero size means one is derived from the header height and the
  // top margin.
  const std::int32_t targetW = FTitleIcon->Width() != 0
                                   ? FTitleIcon->Width()
                                   : CustomTitleGlyphWidth(src.Width, hh, f.In.BITopMargin);
  const std::int32_t targetH =
      FTitleIcon->Height() != 0 ? FTitleIcon->Height() : SnapIconSize(hh - 2 - f.In.BITopMargin);
  const TPixelView dst = PixelViewOf(cache);
  // If either side already matches its target, the glyph is blended at its own size; it is
  // stretched only when both sides differ.
  if (src.Width == targetW || src.Height == targetH) {
    BlendBitmapByAlphaSimple({r.Left, r.Top, r.Left + src.Width, r.Top + src.Height},
                             {0, 0, src.Width, src.Height}, dst, src, CacheViewFor(dst, 0, 0),
                             false);
  } else {
    DrawBitmapAlphaStretched(*cache.Canvas(), *picture,
                             {r.Left, r.Top, r.Left + targetW, r.Top + targetH}, false);
  }
}

// Draws the caption, then the added title text after it, each in its own font, inside the caption
// box.
void TsSkinProvider::PaintCaptionText(const TacImageFrame& f) {
  if (f.CapH == 0 || !FDrawNonClientArea) return;
  TsSkinManager& m = *f.Manager;
  TBitmap& cache = *f.Cache;
  TCanvas& canvas = *cache.Canvas();
  const bool rtl = Form->UseRightToLeftReading();
  TAlignment alignment = FCaptionAlignment;
  // Right-to-left alignment swaps left and right; centered stays centered.
  if (Form->UseRightToLeftAlignment() && alignment != taCenter)
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  TacCaptionTextInputs t;
  t.CacheWidth = f.W;
  t.TitleBottom = f.TitleBottom;
  t.VCenter = VCenter;
  t.IconWidth = TitleIconShown(f.In) ? FrameTitleIconWidth(f.In) : 0;
  t.HasCaptionSection = FCaptionSkinIndex >= 0;
  t.Centered = alignment == taCenter;
  t.RightAligned = alignment == taRightJustify;
  t.Shadow = f.Shadow;
  TRect r = CaptionTextBox(f.In, t);
  bool showCaption = FAddedTitle->ShowMainCaption();
  if (FTitleBar != nullptr) {
    // The caption takes the room between the title bar's left and right groups.
    r.Left = FTitleBar->FBarRect.Left + FTitleBar->LeftWidth() + 8;
    r.Right = FTitleBar->FBarRect.Right - FTitleBar->RightWidth() - 8;
    t.VCenter = FTitleBar->FBarVCenter;
    showCaption = FTitleBar->ShowCaption();
  }
  // Nothing is drawn when the box is empty, for instance when the title bar's two groups meet.
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;

  const String& added = FAddedTitle->Text();
  TSize addedSize;
  if (!added.empty()) {
    canvas.SetFont(FAddedTitle->Font());
    addedSize = canvas.TextExtent(added);
  }
  const String caption = Form->Caption();
  TSize captionSize = addedSize;
  if (showCaption) {
    TakeCaptionFont(*canvas.Font(), UseDefaultCharset ? DEFAULT_CHARSET
                                                      : static_cast<BYTE>(Form->Font()->Charset()));
    // A nonzero SysFontScale rescales the caption font height.
    if (m.SysFontScale > 0)
      canvas.Font()->SetHeight(m.ScaleInt(canvas.Font()->Height(), m.SysFontScale));
    captionSize = canvas.TextExtent(caption);
  }
  // One extra row is added when the manager scales but the system font is not scaled.
  t.TextHeight =
      std::max(captionSize.cy, addedSize.cy) + (m.SysFontScale == 0 && m.GetScale() > 0 ? 1 : 0);
  t.CaptionTextWidth = captionSize.cx;
  t.AddedTextWidth = addedSize.cx;
  r = AlignCaptionText(r, t);
  const UINT flags = CaptionTextFlags | (rtl ? DT_RTLREADING : 0u);
  const std::int32_t state = FormActive ? 1 : 0;
  if (showCaption) {
    TRect measured = r;
    // DT_CALCRECT only measures: measured gets the caption's extent from r's top-left corner.
    DrawTextCapped(canvas.Handle(), caption, measured, flags | DT_CALCRECT);
    std::int32_t textSection = FTitleSkinIndex;
    if (m.IsValidSkinIndex(FCaptionSkinIndex)) {
      // The caption section gets a margin of 4 pixels left and right and 2 above and below. A copy
      // of the title rows serves as the background it is rendered over.
      measured = {measured.Left - 4, measured.Top - 2, measured.Right + 4, measured.Bottom + 2};
      auto title = NewDibBitmap32(f.W, f.TitleBottom);
      ::BitBlt(title->Canvas()->Handle(), 0, 0, f.W, f.TitleBottom, canvas.Handle(), 0, 0, SRCCOPY);
      RenderSection(FCaptionSkinIndex, CacheInfoFor(title.get(), measured.Left, measured.Top),
                    SectionState(m, FCaptionSkinIndex, f.State), measured, {0, 0}, &cache, &m);
      textSection = FCaptionSkinIndex;
    }
    // A glow goes under the text when the section's state has a glow size, using FGlow1 when
    // active and FGlow2 otherwise.
    if (m.IsValidSkinIndex(textSection)) {
      const TsGenState& look = m.gd[static_cast<std::size_t>(textSection)].Props[state];
      if (look.GlowSize != 0)
        PaintTextGlow(cache, caption, r, flags, 15, look.GlowSize, look.GlowColor,
                      FormActive ? FGlow1 : FGlow2);
    }
    canvas.Brush()->SetStyle(bsClear);
    // Drawn through the handle: the caption font goes into it first.
    canvas.RequiredState(csHandleValid | csFontValid);
    // With an extended border the text goes through the section text routine; otherwise it is
    // drawn by section with the form's enabled state.
    if (BorderForm != nullptr)
      DrawSectionText(cache, caption, true, r, flags, textSection, state, &m);
    else
      DrawTextBySection(canvas, caption, Form->Enabled(), r, flags, textSection, state, &m);
    // The added text follows the caption, after its padded box when a caption section was drawn.
    r.Left = measured.Right;
  }
  if (added.empty()) return;
  // The added text gets a 4-pixel gap and 4 spare pixels, so a 30-pixel text gets a 34-pixel box.
  // It is dropped when the box is 8 pixels wide or less, or when there is no title section.
  r.Left += 4;
  r.Right = r.Left + addedSize.cx + 4;
  if (r.Right - r.Left <= 8 || FTitleSkinIndex < 0) return;
  canvas.SetFont(FAddedTitle->Font());
  const TsGenState& titleLook = m.gd[static_cast<std::size_t>(FTitleSkinIndex)].Props[state];
  TColor color = canvas.Font()->Color();
  // Default text colors take the title section's font color. A custom color on an inactive form is
  // mixed at weight 127 with the inactive title's font color.
  if (color == clWindowText || color == clNone)
    color = titleLook.FontColor.Color;
  else if (!FormActive)
    color = static_cast<TColor>(MixColorsByWeight(
        ColorToRGB(color), m.gd[static_cast<std::size_t>(FTitleSkinIndex)].Props[0].FontColor.Color,
        127));
  canvas.Font()->SetColor(color);
  canvas.RequiredState(csHandleValid | csFontValid);
  if (BorderForm != nullptr) {
    DrawSectionText(cache, added, true, r, flags, -1, state, &m);
  } else {
    canvas.Brush()->SetStyle(bsClear);
    DrawTextCapped(canvas.Handle(), added, r, flags);
  }
}
