// The scroll-box handlers.
#include "skin/controls/scrollbox_win.h"

#include "skin/controls/handlercache_win.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/dcroutines_win.h"
#include "ui/bitmap.h"
#include "ui/wincontrol.h"

namespace {

// Border width shared by client and non-client painting.
constexpr std::int32_t ScrollBoxBorder = 2;
constexpr UINT ScrollBoxFrameChanged = 0x727;

// Called on creation and after container skin commands other than a skin change.
void RecalcScrollBoxFrame(HWND wnd) {
  ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, ScrollBoxFrameChanged);
}

}  // namespace

void TacScrollBoxWnd::AfterCreation() {
  // "PANEL_LOW" is the default section when none is set, and the frame is recalculated before the
  // base creation.
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"PANEL_LOW");
  RecalcScrollBoxFrame(CtrlHandle);
  TacMainWnd::AfterCreation();
}

void TacScrollBoxWnd::InheritedWndProc(TMessage& message) {
  TacScrollWnd::acWndProc(message);
  // After the base handling a position change also repaints the non-client area.
  if (message.Msg == WM_WINDOWPOSCHANGING) ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
}

void TacScrollBoxWnd::PrepareCache() {
  TControl* owner = OwnerControl();
  SkinData->PrepareCacheBitmap();
  TCacheInfo ci;
  SkinData->GetParentCacheInfo(ci);
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  // The owner's size and position are used when there is an owner, otherwise the window's.
  const TPoint size = owner != nullptr ? TPoint{owner->Width(), owner->Height()} : WndSize;
  cache.SetSize(size.X, size.Y);
  const TPoint at = owner != nullptr ? TPoint{owner->Left(), owner->Top()} : WndPos;
  RenderControlSkin(*SkinData, ci, 0, {0, 0, size.X, size.Y}, at, &cache, false);
  // Clearing the flag lets later paints reuse this cache until something marks it changed.
  SkinData->BGChanged = false;
}

void TacScrollBoxWnd::AC_WMPaint(HDC given) {
  auto* owner = dynamic_cast<TWinControl*>(OwnerControl());
  // Nothing is painted while the owner is being destroyed, its parent is still being created, or
  // updating is deferred.
  if (owner == nullptr || BeingDestroyed(owner)) return;
  if (owner->Parent() != nullptr && owner->Parent()->ControlState().Contains(csCreating)) return;
  if (SkinData->RefreshUpdating(false)) return;
  RefreshHandlerRects(*this);
  HDC dc = given != nullptr ? given : ::GetWindowDC(CtrlHandle);
  const int saved = ::SaveDC(dc);
  // The decision uses the previous FHalfVisible, so a paint that found the control only partly
  // visible makes the next paint rebuild the cache too.
  const bool repaint = FHalfVisible || SkinData->BGChanged;
  FHalfVisible = SkinData->RepaintIfMoved() && ClipDiffersFromControl(dc, *owner);
  if (repaint) PrepareCache();
  ShowContainerCache(*owner, *SkinData, dc, ScrollBoxBorder);
  ::RestoreDC(dc, saved);
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}

void TacScrollBoxWnd::AC_WMNCPaint(HDC given) {
  RefreshHandlerRects(*this);
  RECT wr{}, cr{};
  ::GetWindowRect(CtrlHandle, &wr);
  ::GetClientRect(CtrlHandle, &cr);
  // The non-client paint always rebuilds the cache, unlike the client paint.
  HDC dc = given != nullptr ? given : ::GetWindowDC(CtrlHandle);
  PrepareCache();
  DrawNCScrollBars(this, CtrlHandle, -1, dc);
  // The frame width is half the difference between window and client width: a 104-wide window with
  // a 100-wide client gives 2.
  const std::int32_t a = ((wr.right - wr.left) - cr.right) / 2;
  if (a > 0)
    CopyBorderStrips(dc, 0, 0, wr.right - wr.left, wr.bottom - wr.top,
                     SkinData->FCacheBmp->Canvas()->Handle(), 0, 0, a);
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}

void TacScrollBoxWnd::acWndProc(TMessage& message) {
  TControl* owner = OwnerControl();
  auto* win = dynamic_cast<TWinControl*>(owner);
  if (message.Msg == SM_SKINCMD) {
    // The scroll family's own handling stays out of the skin's removal.
    const auto own = [this](TMessage& m) {
      if (HIWORD(m.WParam) != SKINCMD_SKINREMOVED) TacScrollWnd::acWndProc(m);
      DispatchSkinCommand(m, SkinData);
    };
    if (HandleContainerSkinCommand(*this, win, message, own)) {
      // After a handled command the frame is recalculated, except on a skin change.
      if (HIWORD(message.WParam) != SKINCMD_SKINCHANGED) RecalcScrollBoxFrame(CtrlHandle);
      return;
    }
    switch (HIWORD(message.WParam)) {
      case SKINCMD_PARENTUPDATED:
        TacScrollWnd::acWndProc(message);
        return;
      case SKINCMD_PREPARECACHE:
        // Cache preparation is left to the paint paths here.
        return;
      default:
        InheritedWndProc(message);
        return;
    }
  }
  // Owners that take no child controls, or an unskinned state, get only the inherited handling.
  if (owner == nullptr || !owner->ControlStyle().Contains(csAcceptsControls) ||
      !SkinData->Skinned(false)) {
    InheritedWndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_SIZE:
    case CM_TEXTCHANGED:
      SkinData->BGChanged = true;
      break;
    case WM_SETTEXT:
      if (::IsWindowVisible(CtrlHandle) == FALSE) break;
      // Redraw is off while the text changes; the control is then repainted from a rebuilt cache.
      // A hidden control goes straight to the inherited handling below.
      ProcessMessage(WM_SETREDRAW, 0, 0);
      InheritedWndProc(message);
      ProcessMessage(WM_SETREDRAW, 1, 0);
      SkinData->BGChanged = true;
      ::SendMessageW(CtrlHandle, WM_PAINT, 0, 0);
      return;
    case WM_PAINT:
      // The client area is painted from the WM_ERASEBKGND case below with the DC it carries.
      PaintOnEraseStep(CtrlHandle);
      return;
    case WM_ERASEBKGND:
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
      if (SectionShowsParent(*this)) SkinData->BGChanged = true;
      break;
    case WM_NCPAINT: {
      // Hidden controls and a pending style change fall through to the inherited handling; form
      // animation and deferred updating end the message unpainted.
      if (::IsWindowVisible(CtrlHandle) == FALSE || bPreventStyleChange) break;
      RefreshScrollInfo(this, false);
      if (FormAnimationRunning) return;
      RefreshHandlerRects(*this);
      if (SkinData->RefreshUpdating(false)) return;
      HDC dc = ::GetWindowDC(CtrlHandle);
      RECT clip{};
      // Drawing happens only into the print DC or when some of the window is not clipped.
      if (dc == SkinData->PrintDC || ::GetClipBox(dc, &clip) != NULLREGION) {
        if (SkinData->BGChanged) {
          // Skin parameters are set once before the first cache that needs them.
          if (!ParamsChanged) SetSkinParams();
          PrepareCache();
        }
        const int saved = ::SaveDC(dc);
        DrawNCScrollBars(this, CtrlHandle, -1, dc);
        CopyBorderStrips(dc, 0, 0, WndSize.X, WndSize.Y, SkinData->FCacheBmp->Canvas()->Handle(),
                         0, 0, ScrollBoxBorder);
        ::RestoreDC(dc, saved);
      }
      ::ReleaseDC(CtrlHandle, dc);
      return;
    }
    case WM_UPDATEUISTATE:
      message.Result = 1;
      return;
    case WM_PARENTNOTIFY:
      // Only child creation and destruction are handled here; other notifications go to the
      // inherited handling below.
      if (LOWORD(message.WParam) != WM_CREATE && LOWORD(message.WParam) != WM_DESTROY) break;
      InheritedWndProc(message);
      if (LOWORD(message.WParam) == WM_CREATE) RequestControlAdoption(owner);
      return;
    case WM_PRINT:
      // Printing paints the client and then the non-client area into the DC the message carries.
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
      AC_WMNCPaint(reinterpret_cast<HDC>(message.WParam));
      return;
    case CM_SHOWINGCHANGED:
      // Only becoming visible triggers child adoption and a skin refresh.
      if (owner->Visible()) {
        RequestControlAdoption(owner);
        BroadcastSkinChangeAndRefresh(win, CtrlHandle, HandlerSkinManager(*this));
      }
      break;
    default:
      break;
  }
  InheritedWndProc(message);
}

void TacNativePaint::AfterCreation() {
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"TRANSPARENT");
  TacScrollBoxWnd::AfterCreation();
}

void TacNativePaint::acWndProc(TMessage& message) {
  // Client painting is left entirely to the control.
  if (message.Msg == WM_PAINT || message.Msg == WM_ERASEBKGND) {
    // The control paints its own client area.
    PassOn(message);
    return;
  }
  if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_PREPARECACHE) {
    PassOn(message);
    // After the control handles the command, the cache and border corners are redrawn only when
    // the background changed.
    if (SkinData->BGChanged) {
      RefreshHandlerRects(*this);
      PrepareCache();
      PaintBorderCorners(SkinData, 0, this);
    }
    return;
  }
  TacScrollBoxWnd::acWndProc(message);
}
