// The MDI form's client window under a skin: its background and edge copied from the form's
// image, its skinned bars, and the form's frame kept in step with its children.
#include "skin/windows/mdiwnd_win.h"

#include "skin/engine/skincommands.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/windows/mdiform_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"

namespace {

// Sent on to the MDI form; no receiver answers it.
constexpr std::uint32_t kMDIForwardedCommand = 5;
// The client's scroll units are this many pixels.
constexpr std::int32_t kMDIScrollUnit = 8;
// The MDI client's own message to recompute its scroll bars.
constexpr UINT kMDICalcScroll = 0x003F;

// The MDI parent's provider, but only when it is a TsSkinProvider; any other provider, or none,
// gives nullptr, and every caller then does nothing.
TsSkinProvider* MDIParentSkinProvider() { return dynamic_cast<TsSkinProvider*>(MDIParentProvider); }

}  // namespace

// False while no skin data has been set on the handler, so the skinned branches below fall back to
// the default handling.
bool TacMDIWnd::Skinned() const { return MDISkinData != nullptr && MDISkinData->Skinned(); }

// False when there is no form or no active child, so the client then paints as usual.
bool TacMDIWnd::MaxChild() const {
  const TCustomForm* child = FForm != nullptr ? FForm->ActiveMDIChild() : nullptr;
  return child != nullptr && child->WindowState() == wsMaximized;
}

// Any message that reaches here gets the base handling first. The live and Destroyed checks stop
// the follow-up work when that handling has freed or torn down this handler.
void TacMDIWnd::Tail(TMessage& message) {
  TacBaseWnd::acWndProc(message);
  if (!TacHandlerBase::IsLive(this) || Destroyed) return;
  switch (message.Msg) {
    // The system sets or clears WS_VSCROLL and WS_HSCROLL as children move. Copying those style
    // bits into the skinned bars keeps the bars shown exactly when the system would show its own.
    case kMDICalcScroll:
    case WM_PARENTNOTIFY: {
      const LONG_PTR style = ::GetWindowLongPtrW(CtrlHandle, GWL_STYLE);
      sBarVert->fScrollVisible = (style & WS_VSCROLL) != 0;
      sBarHorz->fScrollVisible = (style & WS_HSCROLL) != 0;
      RefreshScrollInfo(this, true);
      break;
    }
    // The provider's menu line carries the active child's items, so the frame is repainted when
    // the window menu is refreshed.
    case WM_MDIREFRESHMENU:
      if (SkinProvider != nullptr) SkinProvider->RepaintFormFrame();
      break;
    default:
      break;
  }
}

// The skin command sits in the high word of WParam. True means the command was handled and
// acWndProc skips Tail; false, for an unknown command, sends the message on through Tail.
bool TacMDIWnd::HandleSkinCommand(TMessage& message) {
  switch (HIWORD(message.WParam)) {
    case kMDIForwardedCommand:
      SendSkinCommandToControl(FForm, kMDIForwardedCommand, 0);
      return true;
    case SKINCMD_GETBACKGROUND:
      // The form's provider fills the query record.
      if (FForm != nullptr && FForm->HandleAllocated())
        ::SendMessageW(FForm->Handle(), message.Msg, message.WParam, message.LParam);
      return true;
    // Result 1 is answered only for the thumb codes in the low word of LParam; any other scroll
    // code leaves Result as it came.
    case SKINCMD_SUSPENDREDRAW:
      // Thumb messages then bring the whole position, and the drag leaves the window's own
      // scroll information where it was.
      if (LOWORD(message.LParam) == SB_THUMBPOSITION || LOWORD(message.LParam) == SB_THUMBTRACK)
        message.Result = 1;
      return true;
    // After a suspended redraw the skinned bars are rebuilt from the window's scroll information.
    case SKINCMD_RESUMEREDRAW:
      RefreshScrollInfo(this, true);
      return true;
    default:
      return false;
  }
}

// The offset of the client's window rectangle from the form's, at the client's size. For example,
// a client at screen (108,150) in a form at (100,100) gives (8,50). With a BorderForm, a left
// shadow of 5 and an extra border of 3 make x 16. FForm and SkinProvider must be set; both callers
// check this first.
TRect TacMDIWnd::ClientRectInImage() const {
  RECT client{}, form{};
  ::GetWindowRect(CtrlHandle, &client);
  ::GetWindowRect(FForm->Handle(), &form);
  std::int32_t x = client.left - form.left;
  std::int32_t y = client.top - form.top;
  if (SkinProvider->BorderForm != nullptr) {
    // The image then holds the extended border and its shadow around the window.
    const TRect shadow = SkinProvider->ShadowSize();
    x += shadow.Left + SkinLayerRoutines().ExtraBorderWidth(SkinProvider->BorderForm);
    y += shadow.Top + SkinLayerRoutines().ExtraCaptionHeight(SkinProvider->BorderForm);
  }
  return Bounds(x, y, client.right - client.left, client.bottom - client.top);
}

// Nothing is copied while the provider animates. The whole form image is rebuilt when it is
// missing or marked changed; if it is still missing after that, the DC is left untouched.
void TacMDIWnd::CopyClient(HDC dc, bool wholeWindow) {
  if (SkinProvider == nullptr || FForm == nullptr || SkinProvider->fAnimating) return;
  const TRect r = ClientRectInImage();
  if (MDISkinData->FCacheBmp == nullptr || MDISkinData->BGChanged) SkinProvider->PaintAll();
  if (MDISkinData->FCacheBmp == nullptr) return;
  // An erase DC starts inside the client edge.
  const std::int32_t e =
      !wholeWindow && (::GetWindowLongPtrW(CtrlHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0 ? 2 : 0;
  ::BitBlt(dc, 0, 0, r.Right - r.Left, r.Bottom - r.Top, MDISkinData->FCacheBmp->Canvas()->Handle(),
           r.Left + e, r.Top + e, SRCCOPY);
}

// Unlike CopyClient, this never rebuilds the image. It only copies the 2-pixel border strips
// around the client's place, and does nothing without a cached image.
void TacMDIWnd::CopyEdge(HDC dc) {
  if (MDISkinData->FCacheBmp == nullptr || SkinProvider == nullptr || FForm == nullptr) return;
  const TRect r = ClientRectInImage();
  CopyBorderStrips(dc, 0, 0, r.Right - r.Left, r.Bottom - r.Top,
                   MDISkinData->FCacheBmp->Canvas()->Handle(), r.Left, r.Top, 2);
}

// Only the axis named by the message is scrolled. The handler answers 0 and the message goes no
// further.
void TacMDIWnd::ScrollToThumb(TMessage& message) {
  const bool vertical = message.Msg == WM_VSCROLL;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  ::GetScrollInfo(CtrlHandle, vertical ? SB_VERT : SB_HORZ, &info);
  // The drag left the window's position where it was; the bars recorded where the thumb ended.
  const std::int32_t d =
      (info.nPos - info.nMin - (ScrollTracking.LastThumbPos - 1)) * kMDIScrollUnit;
  ::ScrollWindow(CtrlHandle, vertical ? 0 : d, vertical ? d : 0, nullptr, nullptr);
  message.Result = 0;
}

// Works on the MDI parent's provider, not on this handler's SkinProvider. Its background is marked
// changed and FLinesCount is reset to -1.
void TacMDIWnd::ArrangementChanged(bool menuChanged) {
  TsSkinProvider* provider = MDIParentSkinProvider();
  if (provider == nullptr) return;
  if (provider->FCommonData != nullptr) provider->FCommonData->BGChanged = true;
  provider->FLinesCount = -1;
  // A new window menu only sets the provider's MenuChanged flag; none of the redraws below run for
  // it.
  if (menuChanged) {
    provider->MenuChanged = true;
    return;
  }
  TCustomForm* form = provider->Form;
  if (form == nullptr) return;
  // WS_SYSMENU is stripped only when the form is an MDI form with an active child.
  if (form->FormStyle() == fsMDIForm)
    if (TCustomForm* child = form->ActiveMDIChild()) {
      // The skinned frame draws the child's system menu itself.
      const LONG style = ::GetWindowLongW(child->Handle(), GWL_STYLE);
      ::SetWindowLongW(child->Handle(), GWL_STYLE, style & ~static_cast<LONG>(WS_SYSMENU));
    }
  // The icon item, the client (erased), the form's client window with its frame and children, and
  // the system menu's items are all refreshed, in that order.
  if (provider->MDIForm != nullptr) provider->MDIForm->UpdateMDIIconItem();
  ::InvalidateRect(CtrlHandle, nullptr, TRUE);
  if (form->ClientHandle() != nullptr)
    ::RedrawWindow(form->ClientHandle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
  if (provider->SystemMenu != nullptr) provider->SystemMenu->UpdateItems(false);
}

// Skin commands are handled before the skin-data check, so they are answered even without skin
// data. Without skin data, every other message goes straight to Tail.
void TacMDIWnd::acWndProc(TMessage& message) {
  if (message.Msg == SM_SKINCMD) {
    if (!HandleSkinCommand(message)) Tail(message);
    return;
  }
  if (MDISkinData == nullptr) {
    Tail(message);
    return;
  }
  const auto dc = reinterpret_cast<HDC>(message.WParam);
  switch (message.Msg) {
    // When skinned, the system never draws this frame: Result is 1 and Tail is skipped. The edge
    // and bars are painted only without a maximized child and outside a form animation.
    case WM_NCPAINT:
      if (!Skinned()) break;
      message.Result = 1;
      if (!MaxChild() && !FormAnimationRunning) {
        HDC windowDC = ::GetWindowDC(CtrlHandle);
        CopyEdge(windowDC);
        DrawNCScrollBars(this, CtrlHandle, -1, windowDC);
        ::ReleaseDC(CtrlHandle, windowDC);
      }
      return;
    // Painting is swallowed only during a form animation; otherwise it takes the normal path.
    case WM_PAINT:
      if (!FormAnimationRunning) break;
      message.Result = 0;
      return;
    case WM_ERASEBKGND:
      if (!Skinned() || dc == nullptr) break;
      if (FormAnimationRunning) {
        message.Result = 0;
        return;
      }
      // Under a maximized child, only UpdateGraphControls runs, and it is empty, so the erase is
      // answered with nothing painted.
      if (MaxChild()) {
        UpdateGraphControls();
      } else {
        // The guard restores the DC's state once the copy is done.
        TSaveDCGuard saved(dc);
        CopyClient(dc, false);
      }
      message.Result = 1;
      return;
    case WM_PRINT:
      if (!Skinned() || dc == nullptr) break;
      message.Result = 0;
      // With a BorderForm or a maximized child, the print is answered 0 with nothing drawn.
      if ((SkinProvider != nullptr && SkinProvider->BorderForm != nullptr) || MaxChild()) return;
      {
        TSaveDCGuard saved(dc);
        CopyClient(dc, true);
        DrawNCScrollBars(this, CtrlHandle, -1, dc);
      }
      return;
    // The parent's image is marked stale before the client moves, so the next copy rebuilds it.
    // The message then goes on through Tail.
    case WM_WINDOWPOSCHANGING:
      if (MDIParentProvider != nullptr && MDIParentProvider->FCommonData != nullptr)
        MDIParentProvider->FCommonData->BGChanged = true;
      break;
    case WM_WINDOWPOSCHANGED:
      if (SkinProvider != nullptr && SkinProvider->Form != nullptr &&
          SkinProvider->Form->HandleAllocated())
        ::RedrawWindow(SkinProvider->Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
      break;
    // Handed on without Tail, so the scroll-bar refresh in Tail does not run for a style change.
    case WM_STYLECHANGED:
      PassOn(message);
      return;
    // Every scroll code other than the two thumb codes goes through Tail.
    case WM_HSCROLL:
    case WM_VSCROLL:
      // A thumb drag scrolls the client once, when it ends.
      if (LOWORD(message.WParam) == SB_THUMBTRACK) {
        message.Result = 0;
        return;
      }
      if (LOWORD(message.WParam) == SB_THUMBPOSITION) {
        ScrollToThumb(message);
        return;
      }
      break;
    // A non-zero Result is the new child's window handle.
    case WM_MDICREATE:
      PassOn(message);
      // The new child is skinned at once.
      if (message.Result != 0)
        SkinLayerRoutines().AutoSkinWindow(reinterpret_cast<HWND>(message.Result), String());
      return;
    case WM_MDITILE:
    case WM_MDICASCADE:
      PassOn(message);
      ArrangementChanged(false);
      return;
    case WM_MDISETMENU:
      PassOn(message);
      ArrangementChanged(true);
      return;
    default:
      break;
  }
  Tail(message);
}
