// The panel, group-box, transparent and size-grip handlers.
#include "skin/controls/panels_win.h"

#include "skin/controls/handlercache_win.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/controls/panellayout.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/textdraw_win.h"
#include "ui/bitmap.h"
#include "ui/extctrls.h"

namespace {

// A panel with Tag 999 shows no caption.
constexpr std::int32_t PanelWithoutCaptionTag = 999;
// Repaints the frame, the erase step and all children at once; used only when a panel that was
// waiting for its parent is finally redrawn.
constexpr UINT PanelRedrawFlags =
    RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;

// A plain cast, so it relies on TPanelBevel listing its values in the same order as TacBevel.
TacBevel PanelBevelOf(TPanelBevel bevel) { return static_cast<TacBevel>(bevel); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TacPanelWnd

void TacPanelWnd::AfterCreation() {
  TControl* owner = OwnerControl();
  // Without an owner control there is no panel to read bevels from, so an unset section falls back
  // to "TRANSPARENT".
  if (owner == nullptr) {
    Panel = nullptr;
    if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"TRANSPARENT");
    TacMainWnd::AfterCreation();
    return;
  }
  // FUpdating is held true while the section is written and then put back to its earlier value, so
  // the caller's updating state is kept.
  const bool updating = SkinData->FUpdating;
  SkinData->FUpdating = true;
  Panel = dynamic_cast<TCustomPanel*>(owner);
  // Only an empty section is replaced, so a section that was already set stays.
  if (SkinData->SkinSection().empty())
    SkinData->WriteSkinSection(String(
        Panel != nullptr ? PanelSectionForBevels(PanelBevelOf(Panel->BevelOuter()),
                                                 PanelBevelOf(Panel->BevelInner()),
                                                 Panel->BorderStyle() != bsNone)
                         : StringView(u"TRANSPARENT")));
  SkinData->FUpdating = updating;
  TacMainWnd::AfterCreation();
  // After base creation, the children of a windowed owner get a skin-changed command carrying this
  // handler's manager.
  if (auto* win = dynamic_cast<TWinControl*>(owner)) {
    TMessage m{SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINCHANGED),
               reinterpret_cast<LPARAM>(HandlerSkinManager(*this)), 0};
    BroadcastToChildControls(win, m);
  }
}

bool TacPanelWnd::AcceptsControls() const {
  TControl* owner = OwnerControl();
  // Only owners that accept child controls get the container handling below; any other owner goes
  // straight to the base, plus the frame repaint.
  return owner != nullptr && owner->ControlStyle().Contains(csAcceptsControls);
}

std::int32_t TacPanelWnd::BorderWidth() const {
  RECT wr{}, cr{};
  ::GetWindowRect(CtrlHandle, &wr);
  ::GetClientRect(CtrlHandle, &cr);
  // Half the difference between window and client width, so it assumes equal left and right
  // borders. A window 104 wide with a client 100 wide gives 2.
  return ((wr.right - wr.left) - cr.right) / 2;
}

void TacPanelWnd::acWndProc(TMessage& message) {
  if (!AcceptsControls()) {
    TacMainWnd::acWndProc(message);
    // WM_NCPAINT is sent right after a position change, so the border strips are repainted at the
    // new size.
    if (message.Msg == WM_WINDOWPOSCHANGING) ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
    return;
  }
  // The owner is non-null here, because AcceptsControls returned true.
  auto* owner = static_cast<TWinControl*>(OwnerControl());
  if (message.Msg == SM_SKINCMD) {
    // Commands shared by all containers are handled first. When the helper takes the message,
    // nothing else here runs.
    if (HandleContainerSkinCommand(*this, owner, message, [this](TMessage& m) { TacMainWnd::acWndProc(m); }))
      return;
    switch (HIWORD(message.WParam)) {
      case SKINCMD_PARENTUPDATED:
        // A panel whose cache failed while its parent had no background (see PrepareCache) is
        // redrawn in full once. The children are told in every case.
        if (SkinData->FUpdating) {
          SkinData->FUpdating = false;
          ::RedrawWindow(CtrlHandle, nullptr, nullptr, PanelRedrawFlags);
        }
        NotifyChildrenParentUpdated(owner);
        return;
      case SKINCMD_PREPARECACHE:
        PrepareCache();
        return;
      default:
        break;
    }
  } else if (SkinData->Skinned(false)) {
    const bool visible = ::IsWindowVisible(CtrlHandle) != FALSE;
    switch (message.Msg) {
      case WM_SETTEXT:
        if (!visible) break;
        // Redraw is off while the base stores the text, so the base's handling shows nothing. The
        // skinned cache is then rebuilt and painted.
        SetWindowRedraw(CtrlHandle, FALSE);
        TacMainWnd::acWndProc(message);
        SetWindowRedraw(CtrlHandle, TRUE);
        SkinData->BGChanged = true;
        ::SendMessageW(CtrlHandle, WM_PAINT, 0, 0);
        return;
      case WM_PAINT:
        PaintOnEraseStep(CtrlHandle);
        return;
      case WM_ERASEBKGND:
        // Erasing draws the whole panel. Result 1 reports the background as erased even while the
        // panel is hidden.
        if (visible) AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
        message.Result = 1;
        return;
      case WM_UPDATEUISTATE:
        message.Result = 1;
        return;
      case WM_WINDOWPOSCHANGING:
      case WM_WINDOWPOSCHANGED:
        // A section that shows its parent must rebuild its cache after moving, because what shows
        // through has changed.
        if (SectionShowsParent(*this)) SkinData->BGChanged = true;
        break;
      case WM_NCPAINT:
        if (visible) AC_WMNCPaint(nullptr);
        message.Result = 0;
        return;
      case WM_PARENTNOTIFY:
        TacMainWnd::acWndProc(message);
        // A newly created child is offered for skinning.
        if (LOWORD(message.WParam) == WM_CREATE) RequestControlAdoption(owner);
        return;
      case WM_PRINT: {
        auto dc = reinterpret_cast<HDC>(message.WParam);
        // WM_PRINT forces a fresh cache. The border strips go at dc's origin, then the origin
        // moves by the border width so the client painting lands inside the border; with b = 2 it
        // starts at (2,2). The old origin is restored afterwards.
        SkinData->BGChanged = true;
        SkinData->FUpdating = false;
        AC_WMNCPaint(dc);
        const std::int32_t b = BorderWidth();
        POINT old{};
        ::OffsetWindowOrgEx(dc, -b, -b, &old);
        AC_WMPaint(dc);
        ::SetWindowOrgEx(dc, old.x, old.y, nullptr);
        return;
      }
      case CM_VISIBLECHANGED:
        SkinData->BGChanged = true;
        SkinData->FUpdating = false;
        // On showing (WParam 1), the cache is built before the base runs, and the panel's children
        // are then told their parent was updated.
        if (message.WParam == 1) {
          PrepareCache();
          TacMainWnd::acWndProc(message);
          if (Panel != nullptr) NotifyChildrenParentUpdated(Panel);
        } else {
          TacMainWnd::acWndProc(message);
        }
        return;
      case CM_TEXTCHANGED:
        SkinData->BGChanged = true;
        break;
      case CM_SHOWINGCHANGED:
        if (owner->Visible()) {
          TsSkinManager* manager = HandlerSkinManager(*this);
          // When the manager optimizes for memory, a pending update is dropped before the panel
          // adopts its children and broadcasts the skin change.
          if (manager != nullptr && manager->Options()->OptimizingPriority == opMemory)
            SkinData->FUpdating = false;
          RequestControlAdoption(owner);
          BroadcastSkinChangeAndRefresh(owner, CtrlHandle, manager);
        }
        break;
      default:
        break;
    }
  }
  // Every path that does not return ends here: base handling, then a frame repaint after a
  // position change.
  TacMainWnd::acWndProc(message);
  if (message.Msg == WM_WINDOWPOSCHANGING) ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
}

bool TacPanelWnd::PrepareCache() {
  SkinData->PrepareCacheBitmap();
  TCacheInfo ci;
  SkinData->GetParentCacheInfo(ci);
  // The parent has no ready cache, no bitmap and only the fuchsia fill, so it has no background to
  // give yet. FUpdating is set so a later SKINCMD_PARENTUPDATED redraws the panel.
  if (!ci.Ready && ci.Bmp == nullptr && ColorToRGB(ci.FillColor) == clFuchsia) {
    SkinData->FUpdating = true;
    return false;
  }
  TControl* owner = OwnerControl();
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  // The cache covers the whole window, border included, and the skin is rendered at the owner's
  // place in its parent so the parent's background lines up.
  cache.SetSize(owner->Width(), owner->Height());
  RenderControlSkin(*SkinData, ci, 0, {0, 0, owner->Width(), owner->Height()},
                    {owner->Left(), owner->Top()}, &cache, false);
  TRect r{0, 0, owner->Width(), owner->Height()};
  // With a panel, the text goes in the client area less the border and each shown bevel; without
  // one, it uses the whole window.
  if (Panel != nullptr)
    r = PanelTextRect(Panel->ClientRect(), Panel->BorderWidth(), Panel->BevelWidth(),
                      PanelBevelOf(Panel->BevelOuter()), PanelBevelOf(Panel->BevelInner()));
  WriteText(r, *cache.Canvas());
  // Clearing BGChanged lets the next paint reuse this cache unless something marks it stale.
  SkinData->BGChanged = false;
  return true;
}

void TacPanelWnd::WriteText(TRect r, TCanvas& canvas) {
  // A panel whose Tag is 999 draws no caption at all.
  if (Panel != nullptr && Panel->Tag() == PanelWithoutCaptionTag) return;
  TControl* owner = OwnerControl();
  if (owner != nullptr) canvas.SetFont(owner->Font());
  canvas.Brush()->SetStyle(bsClear);
  // The height of "Wg" covers one line with ascender and descender, so the band is a single line
  // centred in r.
  r = CentredTextBand(r, canvas.TextHeight(u"Wg"));
  UINT flags = DT_CENTER | DT_VCENTER;
  if (Panel != nullptr)
    flags = AlignmentDrawTextFlags(Panel, static_cast<int>(Panel->Alignment())) | DT_WORDBREAK |
            DT_VCENTER;
  // A missing owner counts as enabled; a disabled owner draws its caption as disabled.
  DrawControlCaptionText(canvas, Caption, owner == nullptr || owner->Enabled(), r, flags,
                         *SkinData, 0);
}

void TacPanelWnd::AC_WMPaint(HDC given) {
  TControl* owner = OwnerControl();
  if (owner == nullptr || BeingDestroyed(owner) || SkinData->RefreshUpdating(false)) return;
  // Nothing is painted while the parent is still being created.
  if (owner->Parent() != nullptr && owner->Parent()->ControlState().Contains(csCreating)) return;
  RefreshHandlerRects(*this);
  // A DC this method fetches itself is released at the end. SaveDC and RestoreDC keep any changes
  // off a DC the caller passed in.
  HDC dc = given != nullptr ? given : ::GetWindowDC(CtrlHandle);
  const int saved = ::SaveDC(dc);
  // The decision uses the FHalfVisible from the last paint, before it is updated. A panel whose
  // clip differed from its bounds last time is rebuilt now.
  const bool repaint = FHalfVisible || SkinData->BGChanged;
  FHalfVisible =
      SkinData->RepaintIfMoved() && Panel != nullptr && ClipDiffersFromControl(dc, *Panel);
  // The cache is rebuilt only when needed. If the rebuild fails, nothing is shown.
  if (!repaint || PrepareCache()) {
    if (Panel != nullptr) {
      ShowContainerCache(*Panel, *SkinData, dc, BorderWidth());
    } else {
      ShowHandlerCache(dc, *SkinData->FCacheBmp);
    }
  }
  ::RestoreDC(dc, saved);
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}

void TacPanelWnd::AC_WMNCPaint(HDC given) {
  if (SkinData->RefreshUpdating(false)) return;
  RefreshHandlerRects(*this);
  HDC dc = given != nullptr ? given : ::GetWindowDC(CtrlHandle);
  const std::int32_t b = BorderWidth();
  // PrepareCache runs on every frame paint. Strips b pixels wide are copied from the cache's edges
  // to the same places in the window; a panel without a border copies nothing.
  if (PrepareCache()) {
    if (b > 0)
      CopyBorderStrips(dc, 0, 0, WndSize.X, WndSize.Y, SkinData->FCacheBmp->Canvas()->Handle(), 0,
                       0, b);
  } else {
    SkinData->FUpdating = true;
  }
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}

// ---------------------------------------------------------------------------------------------
// TacGroupBoxWnd

void TacGroupBoxWnd::AfterCreation() {
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"GROUPBOX");
  TacMainWnd::AfterCreation();
}

// The caption is measured with the cache canvas's font, so PrepareCache selects the window font
// before calling this.
TRect TacGroupBoxWnd::CaptionRect() {
  TPoint size;
  if (!Caption.empty()) {
    TRect r{};
    DrawTextCapped(SkinData->FCacheBmp->Canvas()->Handle(), Caption, r, DT_CALCRECT | DT_CENTER);
    size = {r.Right - r.Left, r.Bottom - r.Top};
  }
  return GroupBoxCaptionRect(
      WndSize.X, size, (::GetWindowLongW(CtrlHandle, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0);
}

void TacGroupBoxWnd::FillFromParentBackground(const TRect& r) {
  TacBackgroundQuery query;
  QueryWindowBackground(query, ::GetParent(CtrlHandle), false);
  TBitmap& cache = *SkinData->FCacheBmp;
  // Copies the parent's bitmap from this window's position in it, shifted by the parent's offsets.
  // When the parent has no bitmap, its colour fills the rectangle.
  if (query.Bmp != nullptr)
    ::BitBlt(cache.Canvas()->Handle(), r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top,
             query.Bmp->Canvas()->Handle(), WndPos.X + query.OffsetX + r.Left,
             WndPos.Y + query.OffsetY + r.Top, SRCCOPY);
  else
    FillRectSolid(cache.Canvas()->Handle(), r, ColorToRGB(query.Color));
}

void TacGroupBoxWnd::PrepareCache() {
  SkinData->PrepareCacheBitmap();
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(WndSize.X, WndSize.Y);
  // The font must be selected before CaptionRect measures the caption.
  SelectWindowFont(*cache.Canvas(), *this);
  const TRect caption = CaptionRect();
  // Above the caption's bottom, the parent shows through. The skin starts at half the caption
  // height, so the frame line runs through the caption's middle: a caption from 0 to 16 gives half
  // 8, and the skin is drawn from y 8 with the parent offset WndPos.Y+8.
  FillFromParentBackground({0, 0, WndSize.X, caption.Bottom});
  TacBackgroundQuery query;
  QueryWindowBackground(query, ::GetParent(CtrlHandle), false);
  TCacheInfo ci;
  BackgroundToCacheInfo(query, ci);
  const std::int32_t half = (caption.Bottom - caption.Top) / 2;
  RenderControlSkin(*SkinData, ci, 0, {0, half, WndSize.X, WndSize.Y},
                    {WndPos.X, WndPos.Y + half}, &cache, true);
  if (!Caption.empty()) WriteText(caption);
  SkinData->BGChanged = false;
}

void TacGroupBoxWnd::WriteText(TRect r) {
  // The frame line does not show behind the caption.
  FillFromParentBackground(r);
  TCanvas& canvas = *SkinData->FCacheBmp->Canvas();
  canvas.Brush()->SetStyle(bsClear);
  TsSkinManager* manager = HandlerSkinManager(*this);
  canvas.Font()->SetColor(ResolveWindowFontColor(CtrlHandle, SkinData->SkinIndex, manager, 0));
  UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if ((::GetWindowLongW(CtrlHandle, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0) flags |= DT_RTLREADING;
  DrawTextBySection(canvas, Caption, true, r, flags, -1, 0, manager);
}

void TacGroupBoxWnd::AC_WMPaint(HDC given, bool fromPrint) {
  RefreshHandlerRects(*this);
  PAINTSTRUCT ps;
  ::BeginPaint(CtrlHandle, &ps);
  if (!SkinData->RefreshUpdating(false)) {
    // When printing, the caller's DC is used and not released; otherwise a client DC is fetched
    // and released below.
    HDC dc = fromPrint ? given : ::GetDC(CtrlHandle);
    PrepareCache();
    if (DlgMode) {
      // The dialog paints the inside of the frame itself.
      TsSkinManager* manager = HandlerSkinManager(*this);
      if (manager != nullptr && manager->IsValidImgIndex(SkinData->BorderIndex)) {
        const TsMaskData& border = manager->ma[SkinData->BorderIndex];
        const TRect caption = CaptionRect();
        ::ExcludeClipRect(dc, border.WL, caption.Bottom - caption.Top, WndSize.X - border.WR,
                          WndSize.Y - border.WB);
      }
    }
    const TRect whole{0, 0, WndSize.X, WndSize.Y};
    if (auto* owner = dynamic_cast<TWinControl*>(OwnerControl())) {
      CopyControlCache(owner, *SkinData, {0, 0}, 0, 0, false, dc, whole);
      // A windowed owner also gets its non-windowed children painted over the cache.
      PaintGraphicChildren(dc, owner, true, {0, 0});
    } else {
      CopyWindowCache(CtrlHandle, *SkinData, {0, 0}, 0, 0, false, dc, whole);
    }
    if (!fromPrint) ::ReleaseDC(CtrlHandle, dc);
    NotifyChildWindowsParentUpdated(CtrlHandle);
  }
  ::EndPaint(CtrlHandle, &ps);
}

void TacGroupBoxWnd::acWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // A focus change runs the base with redraw off, then forces a full redraw from a fresh
      // cache.
      SetWindowRedraw(CtrlHandle, FALSE);
      TacMainWnd::acWndProc(message);
      SetWindowRedraw(CtrlHandle, TRUE);
      SkinData->BGChanged = true;
      ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
      return;
    case WM_SETTEXT:
      TacMainWnd::acWndProc(message);
      SkinData->BGChanged = true;
      ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
      return;
    case WM_PAINT:
      // In dialog mode the dialog paints the client area, so this handler paints in WM_NCPAINT
      // instead.
      if (DlgMode) break;
      AC_WMPaint(nullptr, false);
      message.Result = 0;
      return;
    case WM_ERASEBKGND: {
      if (DlgMode) break;
      TControl* owner = OwnerControl();
      // An ordinary erase (no paint copy, WParam different from LParam) draws nothing, because
      // WM_PAINT paints the whole box; at design time it goes to the base. Otherwise a nonzero DC
      // gets the cache, rebuilt first if stale.
      if (owner != nullptr && !owner->ControlState().Contains(csPaintCopy) &&
          message.WParam != static_cast<WPARAM>(message.LParam)) {
        if (owner->ComponentState().Contains(csDesigning)) break;
      } else if (message.WParam != 0) {
        if (SkinData->BGChanged) PrepareCache();
        ShowHandlerCache(reinterpret_cast<HDC>(message.WParam), *SkinData->FCacheBmp);
      }
      message.Result = 1;
      return;
    }
    case WM_NCPAINT:
      if (!DlgMode) break;
      AC_WMPaint(nullptr, false);
      message.Result = 1;
      return;
    case WM_PARENTNOTIFY:
      TacMainWnd::acWndProc(message);
      if (LOWORD(message.WParam) == WM_CREATE) RequestControlAdoption(OwnerControl());
      return;
    case WM_PRINT:
      SkinData->BGChanged = true;
      SkinData->FUpdating = false;
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam), true);
      return;
    case SM_SKINCMD:
      switch (HIWORD(message.WParam)) {
        case SKINCMD_SKINREMOVED:
          // When the skin is removed, the opaque style is dropped, and the command still reaches
          // the base.
          DropOpaqueStyle(OwnerControl());
          break;
        case SKINCMD_GETSKINMANAGER: {
          // A parent copying its cache leaves out only the box's frame: it needs the caption's
          // height, not a manager.
          const TRect r = CaptionRect();
          // Answers with the caption height, for example 16 for a caption from 0 to 16.
          message.Result = r.Bottom - r.Top;
          return;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
  TacMainWnd::acWndProc(message);
}

// ---------------------------------------------------------------------------------------------
// TacTransPanelWnd

void TacTransPanelWnd::AfterCreation() {
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"TRANSPARENT");
  TacMainWnd::AfterCreation();
}

void TacTransPanelWnd::AC_WMPaint(HDC given) {
  RefreshHandlerRects(*this);
  HDC dc = given != nullptr ? given : ::GetWindowDC(CtrlHandle);
  // The background is marked changed on every paint, so the cache is always rebuilt from the
  // parent's current background.
  SkinData->BGChanged = true;
  PrepareHandlerCache(SkinData, CtrlHandle, false);
  CopyWindowCache(CtrlHandle, *SkinData, {0, 0}, 0, 0, false, dc,
                  {0, 0, WndSize.X, WndSize.Y});
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}

void TacTransPanelWnd::acWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      ::BeginPaint(CtrlHandle, &ps);
      AC_WMPaint(nullptr);
      ::EndPaint(CtrlHandle, &ps);
      message.Result = 0;
      return;
    }
    case WM_ERASEBKGND:
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case WM_NCPAINT:
      // The frame is never painted and the base is not called.
      message.Result = 0;
      return;
    default:
      TacMainWnd::acWndProc(message);
  }
}

// ---------------------------------------------------------------------------------------------
// TacSizerWnd

void TacSizerWnd::AfterCreation() {
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"TRANSPARENT");
  TacMainWnd::AfterCreation();
}

void TacSizerWnd::AC_WMPaint() {
  RefreshHandlerRects(*this);
  PAINTSTRUCT ps;
  ::BeginPaint(CtrlHandle, &ps);
  // A separate client DC is drawn on as well as the paint DC, and both are given back at the end.
  HDC dc = ::GetDC(CtrlHandle);
  TBitmap bmp;
  bmp.SetPixelFormat(pf32bit);
  bmp.SetSize(WndSize.X, WndSize.Y);
  TsSkinManager* manager = HandlerSkinManager(*this);
  // Without a grip image in the skin nothing is drawn, and the window keeps whatever was on
  // screen.
  if (manager != nullptr && manager->IsValidImgIndex(manager->ConstData.GripRightBottom)) {
    TacBackgroundQuery query;
    // The parent draws its background straight into bmp, offset to this window's position.
    query.OffsetX = WndPos.X;
    query.OffsetY = WndPos.Y;
    query.DrawRect = {0, 0, WndSize.X, WndSize.Y};
    query.PleaseDraw = true;
    query.DrawDC = bmp.Canvas()->Handle();
    ::SendMessageW(::GetParent(CtrlHandle), SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBACKGROUND),
                   reinterpret_cast<LPARAM>(&query));
    // A parent that draws nothing shows the skin's main colour, as under other controls.
    if (query.BgType == 0) {
      bmp.Canvas()->Brush()->SetColor(manager->GetGlobalColor());
      bmp.Canvas()->FillRect(Rect(0, 0, WndSize.X, WndSize.Y));
    }
    const TsMaskData& grip = manager->ma[manager->ConstData.GripRightBottom];
    // A 20x20 window with a 12x12 grip puts the image at (8,8). A grip larger than the window is
    // placed at 0 on that axis.
    const TPoint at = GripImagePosition(WndSize, {grip.Width, grip.Height});
    PaintGlyphOver(PixelViewOf(bmp), at, 0, grip, manager);
    ::BitBlt(dc, 0, 0, WndSize.X, WndSize.Y, bmp.Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  ::ReleaseDC(CtrlHandle, dc);
  ::EndPaint(CtrlHandle, &ps);
}

void TacSizerWnd::acWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      AC_WMPaint();
      return;
    case WM_ERASEBKGND:
    // Both messages are swallowed because WM_PAINT covers the whole window.
    case WM_NCPAINT:
      message.Result = 1;
      return;
    case WM_NCHITTEST:
      TacMainWnd::acWndProc(message);
      // When the window is enabled, the default manager's active control is cleared. Every point
      // of the window is then reported as the bottom-right sizing corner.
      if (TsSkinManager* def = TsSkinManager::DefaultManager();
          def != nullptr && ::IsWindowEnabled(CtrlHandle))
        def->SetActiveControl(nullptr);
      message.Result = HTBOTTOMRIGHT;
      return;
    default:
      TacMainWnd::acWndProc(message);
  }
}
