// Routines the painted control handlers share.
#include "skin/controls/handlerpaint_win.h"

#include "skin/controls/mainwnd_win.h"
#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/glyphpaint.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/seam.h"
#include "skin/engine/windowroutines.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/statefade.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/utils_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/gdi_handles.h"
#include "ui/logfont.h"
#include "ui/wincontrol.h"

// The window and parent rectangles come from one engine call, so WndRect, WndPos, WndSize and
// ParentRect always agree with each other; painting that offsets into the parent's background
// reads them afterwards.
void RefreshHandlerRects(TacHandlerBase& handler) {
  SkinLayerRoutines().GetWindowAndParentRects(handler.CtrlHandle, handler.ParentWnd,
                                              handler.WndRect, handler.WndPos, handler.WndSize,
                                              handler.ParentRect);
}

// The kind picks one LOGFONT out of NONCLIENTMETRICSW; for example 3 gives the menu font, while 0,
// 5 or any unlisted value falls to the message font. The returned HFONT is a new object the caller
// must delete.
HFONT CreateNonClientFont(std::int32_t kind) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  // cbSize must be set before the query; when the query fails nullptr comes back and no font is
  // made.
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return nullptr;
  switch (kind) {
    case 1:
      return ::CreateFontIndirectW(&metrics.lfCaptionFont);
    case 2:
      return ::CreateFontIndirectW(&metrics.lfSmCaptionFont);
    case 3:
      return ::CreateFontIndirectW(&metrics.lfMenuFont);
    case 4:
      return ::CreateFontIndirectW(&metrics.lfStatusFont);
    default:
      return ::CreateFontIndirectW(&metrics.lfMessageFont);
  }
}

// The handle is only read through GetObjectW, never selected or deleted here, so its owner keeps
// it; a handle GetObjectW cannot describe leaves f untouched.
void TakeFontHandle(TFont& f, HFONT font) {
  LOGFONTW lf{};
  if (::GetObjectW(font, sizeof(lf), &lf) == 0) return;
  TakeLogFont(f, lf);
  f.SetCharset(lf.lfCharSet);
}

void AssignNonClientFont(TCanvas& canvas, std::int32_t kind) {
  const TFontHandle font(CreateNonClientFont(kind));
  // When no font was made the canvas font stays exactly as it was.
  if (!font) return;
  TakeFontHandle(*canvas.Font(), font.Get());
  canvas.RequiredState(csHandleValid | csFontValid);
}

void SelectWindowFont(TCanvas& canvas, const TacMainWnd& handler) {
  TFont& f = *canvas.Font();
  const TColor color = f.Color();  // the caller's text colour stays
  if (TControl* owner = handler.OwnerControl()) {
    // Assign brings the owner font's colour along, which is why the caller's colour is saved first
    // and written back after every branch.
    f.Assign(owner->Font());
  } else if (auto font = reinterpret_cast<HFONT>(
                 DeliverWindowMessage(handler.CtrlHandle, WM_GETFONT, 0, 0))) {
    TakeFontHandle(f, font);
    // A font made for one script draws other scripts' letters with its own set; the dialog
    // shell font maps itself.
    if (f.Charset() == ANSI_CHARSET && f.Name().find(u"MS Shell Dlg") == String::npos)
      f.SetCharset(DEFAULT_CHARSET);
  } else {
    // A window that never got a font draws in the system's message font, not the bold system
    // font a context starts with.
    AssignNonClientFont(canvas, 5);
  }
  f.SetColor(color);
  // Selected now: callers measure and draw through the context's handle.
  canvas.RequiredState(csHandleValid | csFontValid);
}

// The handler's own manager wins over the skin data's; with neither, nullptr comes back, which
// ButtonContentShifts and SectionShowsParent check before use.
TsSkinManager* HandlerSkinManager(const TacMainWnd& handler) {
  if (handler.SkinManager != nullptr) return handler.SkinManager;
  return handler.SkinData != nullptr ? handler.SkinData->ReadSkinManager() : nullptr;
}

// The copy has no offset and the cache's full size, so the DC must map the control's top-left to
// (0, 0).
void ShowHandlerCache(HDC dc, TBitmap& cache) {
  ::BitBlt(dc, 0, 0, cache.Width(), cache.Height(), cache.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void ApplyDisabledFade(TBitmap& cache, const TCacheInfo& background, TPoint wndPos) {
  if (background.Bmp != nullptr) {
    // The area under the control sits at its position plus the background's offset: a control at
    // (10, 20) over a background offset (-2, -2) reads from (8, 18), at the cache's size, with
    // clFuchsia passed as the key colour.
    const TRect under = Bounds(wndPos.X + background.X, wndPos.Y + background.Y, cache.Width(),
                               cache.Height());
    BlendBitmapRectKeyed(PixelViewOf(cache), 0, 0, PixelViewOf(*background.Bmp), under,
                         DisabledBlendWeight, clFuchsia);
  } else {
    // Without a parent bitmap, the parent's plain fill colour is blended in at the same weight.
    BlendBitmapWithColor(PixelViewOf(cache), DisabledBlendWeight, background.FillColor);
  }
}

bool ButtonContentShifts(const TacMainWnd& handler, bool skinned) {
  // An unskinned button always shifts; a skinned one shifts only when a manager exists and its
  // button options ask, so a missing manager means no shift.
  if (!skinned) return true;
  TsSkinManager* manager = HandlerSkinManager(handler);
  return manager != nullptr && manager->ButtonsOptions()->ShiftContentOnClick;
}

void BroadcastSkinChangeAndRefresh(TControl* control, HWND wnd, TsSkinManager* manager) {
  // Two separate broadcasts in this order, each an SM_SKINCMD with the command in WParam and the
  // manager in LParam.
  for (std::uint32_t command : {SKINCMD_SKINCHANGED, SKINCMD_SKINREFRESH}) {
    TMessage m{SM_SKINCMD, SkinCommandWParam(command), reinterpret_cast<LPARAM>(manager), 0};
    BroadcastSkinMessage(control, wnd, m);
  }
}

bool SectionShowsParent(const TacMainWnd& handler) {
  TsSkinManager* manager = HandlerSkinManager(handler);
  // SkinData is read before any check, so it must not be null; only state 0's transparency counts,
  // and a missing manager or invalid index gives false.
  const std::int32_t index = handler.SkinData->SkinIndex;
  return manager != nullptr && manager->IsValidSkinIndex(index) &&
         manager->gd[index].Props[0].Transparency != 0;
}

// Invalidating with erase before BeginPaint makes BeginPaint send WM_ERASEBKGND, where the real
// drawing happens; the empty Begin/End pair then validates the region so WM_PAINT is not sent
// again.
void PaintOnEraseStep(HWND wnd) {
  ::InvalidateRect(wnd, nullptr, TRUE);
  PAINTSTRUCT ps;
  ::BeginPaint(wnd, &ps);
  ::EndPaint(wnd, &ps);
}

// Null is accepted and ignored; the style set is read through its getter, changed and written back
// whole.
void DropOpaqueStyle(TControl* control) {
  if (control == nullptr) return;
  TControlStyle style = control->ControlStyle();
  style.Exclude(csOpaque);
  control->SetControlStyle(style);
}

bool HandleContainerSkinCommand(TacMainWnd& handler, TControl* owner, TMessage& message,
                                const std::function<void(TMessage&)>& own) {
  // On a change or refresh the container's own handling runs before the broadcast, so it is
  // updated before its children get the command; on removal the index and opaque style are cleared
  // before own handling runs. True means handled; on false the caller goes its normal way.
  switch (HIWORD(message.WParam)) {
    case SKINCMD_SKINCHANGED:
    case SKINCMD_SKINREFRESH:
      own(message);
      BroadcastSkinMessage(owner, handler.CtrlHandle, message);
      return true;
    case SKINCMD_SKINREMOVED:
      handler.SkinData->SkinIndex = -1;
      DropOpaqueStyle(owner);
      own(message);
      return true;
    case SKINCMD_ISSKINNED:
      message.Result = 1;
      return true;
    case SKINCMD_GETAPPLICATION:
      message.Result = reinterpret_cast<LRESULT>(Application);
      return true;
    default:
      return false;
  }
}

void PaintGlyphOver(const TPixelView& bmp, TPoint at, std::int32_t state, const TsMaskData& glyph,
                    TsSkinManager* manager) {
  PaintMaskGlyph(bmp, at, state, 1, glyph, CacheViewFor(bmp, 0, 0), manager);
}

// BGChanged and FUpdating are cleared before the animation starts so the look shown now is its
// start; the target state is 1 when entering and 0 when leaving.
void StartHoverFade(TsCommonData& data, bool entering, bool showGlow) {
  data.FMouseAbove = entering;
  data.BGChanged = false;
  data.FUpdating = false;
  StartStateAnimation(&data, entering ? 1 : 0, StateFadeStep, showGlow, false, true);
}

// A clip box exactly the control's size counts as a full paint; a 100x30 control clipped to 100x12
// gives true.
bool ClipDiffersFromControl(HDC dc, const TControl& control) {
  RECT clip{};
  ::GetClipBox(dc, &clip);
  return clip.right - clip.left != control.Width() || clip.bottom - clip.top != control.Height();
}

// The cache is read from (border, border) into a rect shrunk by the border on each side: a 120x80
// panel with border 2 copies 116x76. Graphic children are drawn after the cache so they land on
// top, and children are notified last.
void ShowContainerCache(TWinControl& control, TsCommonData& data, HDC dc, std::int32_t border) {
  CopyControlCache(&control, data, {border, border}, 0, 0, false, dc,
                   {0, 0, control.Width() - 2 * border, control.Height() - 2 * border});
  PaintGraphicChildren(dc, &control, true, {0, 0});
  NotifyChildrenParentUpdated(&control);
}

// The whole window rectangle, frame included, counts as inside.
bool CursorInWindow(HWND wnd) {
  RECT wr{};
  ::GetWindowRect(wnd, &wr);
  const TPoint p = GetMousePosition();
  return ::PtInRect(&wr, POINT{p.X, p.Y}) != FALSE;
}

// A device-dependent glyph is switched to a DIB before painting. Grayed holds only in state 0 with
// a skinned control, a valid section and the discoloured-glyphs effect on; then the section's
// normal colour is the blend colour.
void DrawButtonGlyphStrip(TBitmap& glyph, std::int32_t numGlyphs, TsCommonData& data,
                          TsSkinManager* manager, const TRect& r, std::int32_t state, bool down,
                          bool enabled) {
  if (glyph.PixelFormat() == pfDevice) glyph.SetHandleType(bmDIB);
  TacGlyphPaintParams p;
  p.SrcBmp = &glyph;
  p.ImageIndex = 0;
  p.NumGlyphs = numGlyphs;
  p.DstBmp = data.FCacheBmp.get();
  p.R = r;
  p.State = state;
  p.Down = down;
  p.Enabled = enabled;
  p.SkinIndex = data.SkinIndex;
  p.Manager = manager;
  p.Grayed = state == 0 && manager != nullptr && manager->Effects()->DiscoloredGlyphs() &&
             data.Skinned(false) && manager->IsValidSkinIndex(data.SkinIndex);
  if (p.Grayed) p.BlendColor = manager->gd[data.SkinIndex].Props[0].Color;
  DrawListGlyph(p);
}
