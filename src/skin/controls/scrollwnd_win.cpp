// TacScrollWnd: installing and removing the skinned bars, the frame computed without the
// system's bars, the hit test, and the message handling of the scroll family.
#include "skin/controls/scrollwnd_win.h"

#include "skin/controls/controlsstartup_win.h"
#include "skin/controls/handlercache_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/scrolldata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace {

// Private message numbers: acWndProc and HandleSkinned compare message.Msg against them, and
// HandleScrollSkinCommand uses the mouse enter and leave ones to build the message it hands to the
// common handler.
constexpr UINT CM_RECREATEWND_MESSAGE = 0xB033;
constexpr UINT CM_FOCUSCHANGED_MESSAGE = 0xB007;
constexpr UINT CM_MOUSEWHEEL_MESSAGE = 0xB043;
constexpr UINT CM_MOUSEENTER_MESSAGE = 0xB013;
constexpr UINT CM_MOUSELEAVE_MESSAGE = 0xB014;
constexpr UINT CN_NOTIFY_MESSAGE = 0xBC4E;

// The window's rectangle in screen coordinates as a TRect. r starts zeroed, so a failed
// GetWindowRect gives an empty rectangle rather than garbage.
TRect ScreenRectOf(HWND wnd) {
  RECT r{};
  ::GetWindowRect(wnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// True for the two hit codes HandleNCHitTest answers over a bar. HandleSkinned uses it to keep
// right and middle button messages on a bar from the previous procedure.
bool IsHitOnBar(WPARAM hit) { return hit == HTHSCROLL || hit == HTVSCROLL; }

}  // namespace

// Clears the cached info and sets cbSize and SIF_ALL before asking, so range, page, position and
// track position are all refreshed for this bar's nBarType. Install sets nBarType before the first
// read.
void TacScrollBar::ReadScrollInfo(HWND wnd) {
  ScrollInfo = SCROLLINFO{};
  ScrollInfo.cbSize = sizeof(SCROLLINFO);
  ScrollInfo.fMask = SIF_ALL;
  ::GetScrollInfo(wnd, nBarType, &ScrollInfo);
}

// Reflects only the last ReadScrollInfo, not the window's current state. The cached values are
// copied field by field into the type the geometry routines take.
TacScrollValues TacScrollBar::Values() const {
  TacScrollValues v;
  v.nMin = ScrollInfo.nMin;
  v.nMax = ScrollInfo.nMax;
  v.nPage = ScrollInfo.nPage;
  v.nPos = ScrollInfo.nPos;
  v.nTrackPos = ScrollInfo.nTrackPos;
  return v;
}

// Each size falls back step by step, and a negative value at any step means not set. Thickness:
// the bar's own ScrollWidth, else the manager's scroll bar size. Arrow length: own ButtonsSize,
// then the manager's ScrollsOptions ButtonsSize, then nArrowLength, then the manager's scroll bar
// size. For example, own ButtonsSize -1 and options 17 give 17. A null bar gives 0.
std::int32_t ScrollBarMetric(const TacScrollBar* bar, bool thickness) {
  if (bar == nullptr) return 0;
  const TacScrollWnd* handler = bar->sw;
  TsSkinManager* manager = handler != nullptr ? handler->SkinManager : nullptr;
  TacScrollData* own = nullptr;
  // Only skin data of type TsScrollWndData carries per-bar scroll data. The bar's type picks the
  // horizontal or the vertical one, and any type other than SB_HORZ takes the vertical.
  if (auto data = handler != nullptr ? dynamic_cast<TsScrollWndData*>(handler->SkinData) : nullptr)
    own = bar->nBarType == SB_HORZ ? data->HorzScrollData() : data->VertScrollData();
  if (thickness) {
    if (own != nullptr && own->ScrollWidth() >= 0) return own->ScrollWidth();
    return TsSkinManager::GetScrollBarSize(manager);
  }
  if (own != nullptr && own->ButtonsSize() >= 0) return own->ButtonsSize();
  if (manager != nullptr && manager->ScrollsOptions()->ButtonsSize() >= 0)
    return manager->ScrollsOptions()->ButtonsSize();
  if (bar->nArrowLength >= 0) return bar->nArrowLength;
  return TsSkinManager::GetScrollBarSize(manager);
}

// Uses the arrow length, not the thickness, plus the cached scroll values. Any bar type other than
// SB_VERT counts as horizontal.
TacBarGeometry BarGeometry(const TacScrollBar& bar) {
  TacBarGeometry g;
  g.Vertical = bar.nBarType == SB_VERT;
  g.ArrowLength = ScrollBarMetric(&bar, false);
  g.MinThumbSize = bar.nMinThumbSize;
  g.Info = bar.Values();
  return g;
}

// The edges come from the last WM_NCCALCSIZE; cxLeftEdge stays -1 until then. A bar's thickness
// counts only while its fScrollVisible is set.
TacScrollFrame TacScrollWnd::Frame() const {
  TacScrollFrame f;
  f.cxLeftEdge = cxLeftEdge;
  f.cxRightEdge = cxRightEdge;
  f.cyTopEdge = cyTopEdge;
  f.cyBottomEdge = cyBottomEdge;
  f.LeftScrollbar = fLeftScrollbar;
  f.HorzThickness = sBarHorz && sBarHorz->fScrollVisible ? ::ScrollBarMetric(sBarHorz.get(), true) : 0;
  f.VertThickness = sBarVert && sBarVert->fScrollVisible ? ::ScrollBarMetric(sBarVert.get(), true) : 0;
  return f;
}

// Reports false when the bars have been reset, for example after DetachScrollHandler.
bool TacScrollWnd::ScrollVisible(bool horizontal) const {
  const TacScrollBar* bar = horizontal ? sBarHorz.get() : sBarVert.get();
  return bar != nullptr && bar->fScrollVisible;
}

// Unlike Frame, this gives the thickness even while the bar is hidden. It gives 0 only when the
// bar object is gone.
std::int32_t TacScrollWnd::ScrollBarMetric(bool horizontal) const {
  return ::ScrollBarMetric(horizontal ? sBarHorz.get() : sBarVert.get(), true);
}

// Combines the cached frame with the window's current screen rectangle.
TRect HorzScrollBarRect(const TacScrollWnd& handler, HWND wnd) {
  return HorzScrollBarRect(handler.Frame(), ScreenRectOf(wnd));
}

TRect VertScrollBarRect(const TacScrollWnd& handler, HWND wnd) {
  return VertScrollBarRect(handler.Frame(), ScreenRectOf(wnd));
}

// r is written only for SB_HORZ or SB_VERT. For any other type, such as SB_BOTH, r stays untouched
// and the answer is false.
bool ScrollBarRect(const TacScrollWnd& handler, std::int32_t barType, HWND wnd, TRect& r) {
  if (barType == SB_HORZ)
    r = HorzScrollBarRect(handler, wnd);
  else if (barType == SB_VERT)
    r = VertScrollBarRect(handler, wnd);
  else
    return false;
  return true;
}

// Without the GetScrollBarInfo entry point, only the window style decides. Otherwise the bar
// counts as shown only when the info call succeeds, its flags pass both checks below, and the
// system does not mark it unavailable. wnd is null when the bar has no handler.
bool IsScrollBarShown(const TacScrollBar& bar) {
  const HWND wnd = bar.sw != nullptr ? bar.sw->CtrlHandle : nullptr;
  if (ScrollEntryPoints.GetScrollBarInfo == nullptr) {
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    return (style & (bar.nBarType == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
  }
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  // Any type other than the two bar types asks for the client object.
  const LONG object = bar.nBarType == SB_HORZ   ? OBJID_HSCROLL
                      : bar.nBarType == SB_VERT ? OBJID_VSCROLL
                                                : OBJID_CLIENT;
  if (!ScrollEntryPoints.GetScrollBarInfo(wnd, object, &info)) return false;
  // Both of the two lowest flag bits set means not shown, so HandleNCHitTest answers HTNOWHERE
  // over the bar.
  if ((bar.fScrollFlags & 3) == 3) return false;
  // Flag 4 hides the bar only while its cached values have no range. HasScrollRange sees the last
  // ReadScrollInfo, not live values.
  if ((bar.fScrollFlags & 4) && !HasScrollRange(bar.Values())) return false;
  return (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

// Null when the window has no handler, its handler is not a scroll handler, or the type is neither
// SB_HORZ nor SB_VERT.
TacScrollBar* ScrollBarOfWindow(HWND wnd, std::int32_t barType) {
  auto handler = dynamic_cast<TacScrollWnd*>(HandlerOfWindow(wnd));
  return handler != nullptr ? handler->Bar(barType) : nullptr;
}

// SB_BOTH sets both bars. The answer is true whenever a scroll handler is found, even if no bar
// matched the type.
bool SetMinThumbSize(HWND wnd, std::int32_t barType, std::int32_t size) {
  auto handler = dynamic_cast<TacScrollWnd*>(HandlerOfWindow(wnd));
  if (handler == nullptr) return false;
  if ((barType == SB_HORZ || barType == SB_BOTH) && handler->sBarHorz)
    handler->sBarHorz->nMinThumbSize = size;
  if ((barType == SB_VERT || barType == SB_BOTH) && handler->sBarVert)
    handler->sBarVert->nMinThumbSize = size;
  return true;
}

// Does nothing unless both bars exist, the skin data is not updating and the window is visible.
// Then both caches are re-read. When repaint is asked and no form animation runs, both bars are
// painted into the window DC (nullptr) with a computed thumb position (-1).
void RefreshScrollInfo(TacScrollWnd* handler, bool repaint) {
  if (handler == nullptr || !handler->sBarHorz || !handler->sBarVert) return;
  const HWND wnd = handler->CtrlHandle;
  if ((handler->SkinData != nullptr && handler->SkinData->FUpdating) || !::IsWindowVisible(wnd))
    return;
  handler->sBarHorz->ReadScrollInfo(wnd);
  handler->sBarVert->ReadScrollInfo(wnd);
  if (repaint && !FormAnimationRunning) DrawNCScrollBars(handler, wnd, -1, nullptr);
}

void SendScrollMessage(HWND wnd, UINT msg, std::int32_t code, std::int32_t pos) {
  // One request value, the code in the low word and the message in the high word, keys both the
  // suspend and the resume command.
  const LPARAM request = MAKELPARAM(code, msg);
  if (SendSkinCommand(wnd, SKINCMD_SUSPENDREDRAW, request) == 1) {
    // The wParam position has 16 bits, so it is capped: pos 70000 sends 65535 there. On this path
    // the full position also goes in lParam.
    DeliverWindowMessage(wnd, msg, MAKEWPARAM(code, std::min(pos, 0xFFFF)), pos);
  } else {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    // Any message other than WM_HSCROLL is taken as vertical.
    const int bar = msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
    ::GetScrollInfo(wnd, bar, &info);
    // Only thumb tracking stores the new position in the window, without redraw, before the
    // message is delivered. Other codes deliver the message with the window's scroll info
    // untouched.
    if (code == SB_THUMBTRACK) {
      info.fMask = SIF_POS;
      info.nPos = pos;
      ::SetScrollInfo(wnd, bar, &info, FALSE);
    }
    DeliverWindowMessage(wnd, msg, MAKEWPARAM(code, std::min(pos, 0xFFFF)), 0);
  }
  // Resume is sent on both paths, including when suspend did not answer 1.
  SendSkinCommand(wnd, SKINCMD_RESUMEREDRAW, request);
}

// ---- Installing and removing

void TacScrollWnd::InitSkinData() {
  // Skin data is created and owned only when none was supplied. SkinData is a raw view of
  // FOwnedSkinData, so both name the same object.
  if (SkinData == nullptr) {
    auto data = std::make_unique<TsScrollWndData>(nullptr, true);
    SkinData = data.get();
    FOwnedSkinData = std::move(data);
  }
  SkinData->Loading = true;
  // cxLeftEdge -1 and ScrollsInitialized false mark the frame as not yet computed. The first
  // skinned WM_NCPAINT then forces a frame refresh.
  cxLeftEdge = -1;
  ScrollsInitialized = false;
}

void TacScrollWnd::AfterCreation() {
  // Ordinary windows get the base class's after-creation steps.
  if (!OfProviderForm()) {
    TacMainWnd::AfterCreation();
    return;
  }
  // A form's skin data stays its provider's: the form window is not made a skinned control's,
  // so that what is delivered to the form still passes every hook on it.
  SkinData->Loading = false;
  SkinData->FSWHandle = nullptr;
}

// Detaches without asking for a frame change (frameChanged false).
void TacScrollWnd::DetachFromWindow() { DetachScrollHandler(this, CtrlHandle, false); }

// Order matters. The bars are made, linked to this handler, typed and filled before the window
// property and the hook go in, because the skinned message handling dereferences both bars without
// checking them. Flag 8 records that the style has the bar.
void TacScrollWnd::Install(HWND handle, bool repaint) {
  DontRepaint = false;
  CtrlHandle = handle;
  sBarHorz = std::make_unique<TacScrollBar>();
  sBarVert = std::make_unique<TacScrollBar>();
  sBarHorz->sw = this;
  sBarVert->sw = this;
  sBarHorz->nBarType = SB_HORZ;
  sBarVert->nBarType = SB_VERT;
  sBarHorz->ReadScrollInfo(handle);
  sBarVert->ReadScrollInfo(handle);
  // WM_STYLECHANGED keeps this current afterwards.
  fLeftScrollbar = (::GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  ::SetPropW(handle, L"ACSBSC", static_cast<TacHandlerBase*>(this));
  const LONG_PTR style = ::GetWindowLongPtrW(handle, GWL_STYLE);
  sBarHorz->fScrollFlags = (style & WS_HSCROLL) ? 8 : 0;
  sBarVert->fScrollFlags = (style & WS_VSCROLL) ? 8 : 0;
  bPreventStyleChange = false;
  HookWindowProc(this, handle);
  // Runs after the hook, since SetMinThumbSize finds the handler through HandlerOfWindow; if that
  // fails, the bars keep their default nMinThumbSize.
  SetMinThumbSize(handle, SB_BOTH, DefaultMinThumbSize);
  // The frame is refreshed only when the hook made this the window's handler and repaint was
  // asked.
  if (HandlerOfWindow(handle) == this && repaint) RefreshWindowFrame(handle, true);
}

TacScrollWnd::~TacScrollWnd() {
  ResetScrollTracking(CtrlHandle);
  auto win = dynamic_cast<TWinControl*>(OwnerControl());
  // The frame is recomputed later only for a handler not already detached whose owner is a live
  // windowed control with a handle, while the application is not terminating. This is decided
  // before the bars go.
  const bool recalc = !Destroyed && win != nullptr && !BeingDestroyed(win) &&
                      win->HandleAllocated() && !Application->Terminated();
  // The bars' back-pointers are cleared before the bars are freed.
  if (sBarHorz) sBarHorz->sw = nullptr;
  if (sBarVert) sBarVert->sw = nullptr;
  sBarHorz.reset();
  sBarVert.reset();
  // With its own procedure back, the window computes its frame with the system's bars again.
  if (recalc && GiveWindowProcBack(this, true)) RefreshWindowFrame(win->Handle(), true);
}

// Tracking is reset first, so no press or timer still names the window. For a live handler with an
// owner, the procedure is given back and the standard parameters restored. The bars are dropped,
// and Destroyed set, only if giving the procedure back succeeded, so a handler that could not
// unhook stays active. A visible window gets its frame refreshed.
void DetachScrollHandler(TacScrollWnd* handler, HWND wnd, bool frameChanged) {
  if (handler == nullptr) return;
  ResetScrollTracking(wnd);
  if (!handler->Destroyed && handler->OwnerControl() != nullptr) {
    const bool restored = GiveWindowProcBack(handler, false);
    handler->RestoreStdParams();
    if (restored) {
      for (TacScrollBar* bar : {handler->sBarHorz.get(), handler->sBarVert.get()})
        if (bar != nullptr) bar->sw = nullptr;
      handler->sBarHorz.reset();
      handler->sBarVert.reset();
    }
    if (::IsWindowVisible(wnd)) RefreshWindowFrame(wnd, frameChanged);
    if (handler->OwnSkinData && handler->SkinData != nullptr) handler->SkinData->ClearLinks();
    handler->Destroyed = restored;
  }
  // Regardless of the above, the handler of a top-level provider form that is being destroyed is
  // marked destroyed.
  if (auto provider = handler->SkinData != nullptr
                          ? dynamic_cast<TacProviderBase*>(handler->SkinData->FOwnerObject)
                          : nullptr;
      provider != nullptr && provider->Form != nullptr && provider->Form->Parent() == nullptr &&
      BeingDestroyed(provider->Form))
    handler->Destroyed = true;
}

void UnhookScrollHandler(HWND wnd, bool freeIt, bool frameChanged,
                         std::unique_ptr<TacMainWnd>& handler) {
  // A null or non-scroll handler reaches DetachScrollHandler as null, which then does nothing.
  // Freeing happens only after the detach.
  DetachScrollHandler(dynamic_cast<TacScrollWnd*>(handler.get()), wnd, frameChanged);
  // The base destructor gives a stub back only while it is the window's procedure.
  if (freeIt) handler.reset();
}

// ---- The frame

void TacScrollWnd::PassOnWithoutSystemBars(TMessage& message) {
  // Without bar styles, the message goes on unchanged.
  const LONG_PTR style = ::GetWindowLongPtrW(CtrlHandle, GWL_STYLE);
  if ((style & (WS_HSCROLL | WS_VSCROLL)) == 0) {
    PassOn(message);
    return;
  }
  // While the style is swapped, bPreventStyleChange makes HandleSkinned swallow the
  // WM_STYLECHANGED messages the swap causes. The original style is restored right after the
  // message.
  bPreventStyleChange = true;
  ::SetWindowLongPtrW(CtrlHandle, GWL_STYLE,
                      style & ~static_cast<LONG_PTR>(WS_HSCROLL | WS_VSCROLL));
  PassOn(message);
  ::SetWindowLongPtrW(CtrlHandle, GWL_STYLE, style);
  bPreventStyleChange = false;
}

void TacScrollWnd::HandleNCCalcSize(TMessage& message) {
  // lParam is read as one RECT, which is the first rectangle whichever form wParam gives.
  auto* proposed = reinterpret_cast<RECT*>(message.LParam);
  const RECT p0 = *proposed;
  // Read before PassOnWithoutSystemBars strips the style, so the bar bits are still there.
  const LONG_PTR style = ::GetWindowLongPtrW(CtrlHandle, GWL_STYLE);
  // The system computes the client area as if the window had no bars.
  PassOnWithoutSystemBars(message);
  TRect client{proposed->left, proposed->top, proposed->right, proposed->bottom};
  TsSkinManager* manager = SkinData != nullptr ? SkinData->ReadSkinManager() : nullptr;
  if (!OfProviderForm() && manager != nullptr &&
      manager->IsValidSkinIndex(SkinData->SkinIndex)) {
    const std::int32_t offset = manager->gd[SkinData->SkinIndex].ScrollBorderOffset;
    // Applied only for a negative offset and more than 1 pixel of left border. Offset -1 with a
    // 2-pixel border grows the client by 1 pixel on each side.
    if (offset < 0 && client.Left - p0.left > 1) {
      client.Left += offset;
      client.Top += offset;
      client.Right -= offset;
      client.Bottom -= offset;
    }
  }
  TacScrollFrame frame;
  frame.LeftScrollbar = fLeftScrollbar;
  // FitScrollBars receives both thicknesses and the style bits. It fills the frame's edges and
  // says which bars fit between the window rectangle and the client rectangle.
  const TacBarsVisible visible = FitScrollBars(
      frame, TRect{p0.left, p0.top, p0.right, p0.bottom}, client, (style & WS_HSCROLL) != 0,
      (style & WS_VSCROLL) != 0, ::ScrollBarMetric(sBarHorz.get(), true),
      ::ScrollBarMetric(sBarVert.get(), true));
  cxLeftEdge = frame.cxLeftEdge;
  cxRightEdge = frame.cxRightEdge;
  cyTopEdge = frame.cyTopEdge;
  cyBottomEdge = frame.cyBottomEdge;
  // The flags are set to 8 or 0 from the style, which replaces any other bits they held.
  sBarHorz->fScrollFlags = (style & WS_HSCROLL) ? 8 : 0;
  sBarVert->fScrollFlags = (style & WS_VSCROLL) ? 8 : 0;
  sBarHorz->fScrollVisible = visible.Horz;
  sBarVert->fScrollVisible = visible.Vert;
  *proposed = RECT{client.Left, client.Top, client.Right, client.Bottom};
  ScrollsInitialized = true;
}

// The point's signed 16-bit screen coordinates keep negative values. The horizontal bar is tested
// first, then the vertical bar, then the corner, with half-open rectangles. Over a bar that is
// visible but not shown, the answer is HTNOWHERE.
void TacScrollWnd::HandleNCHitTest(TMessage& message) {
  TsSkinManager* manager = SkinManager;
  // A form's provider makes the form the hot window itself, when the mouse is on its frame.
  if (manager != nullptr && manager->ActiveControl() != CtrlHandle && !SkinData->FMouseAbove &&
      !OfProviderForm()) {
    TControl* owner = OwnerControl();
    // Without an owner control, the window is made active unconditionally.
    if (owner == nullptr || IsMouseOverControl(owner)) manager->SetActiveControl(CtrlHandle);
  }
  const TPoint p{static_cast<short>(LOWORD(message.LParam)),
                 static_cast<short>(HIWORD(message.LParam))};
  auto inside = [&](const TRect& r) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
  };
  if (sBarHorz->fScrollVisible && inside(HorzScrollBarRect(*this, CtrlHandle))) {
    message.Result = IsScrollBarShown(*sBarHorz) ? HTHSCROLL : HTNOWHERE;
    return;
  }
  if (sBarVert->fScrollVisible && inside(VertScrollBarRect(*this, CtrlHandle))) {
    message.Result = IsScrollBarShown(*sBarVert) ? HTVSCROLL : HTNOWHERE;
    return;
  }
  // The corner counts as a size grip only when both bars are visible and the vertical bar is on
  // the right.
  if (sBarHorz->fScrollVisible && sBarVert->fScrollVisible && !fLeftScrollbar) {
    const TRect corner = ScrollCornerRect(Frame(), ScreenRectOf(CtrlHandle));
    if (inside(corner) && ScrollCornerIsSizeGrip(*this, corner)) {
      message.Result = HTBOTTOMRIGHT;
      return;
    }
  }
  PassOn(message);
}

// ---- Messages

bool TacScrollWnd::OfProviderForm() const {
  return SkinData != nullptr && SkinLayerRoutines().SkinDataOfProvider(SkinData);
}

// Filters first. Destroy messages run the destroy handling once, a context menu skins the popup
// menu and continues, and WM_UPDATEUISTATE is always swallowed. A recreate message for an unnamed,
// hidden combo box is dropped. After that: a Destroyed handler; unskinned data, which still
// answers skin changes and skin-data queries; and HandleSkinned.
void TacScrollWnd::acWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
      // Once Destroyed, the destroy messages fall through to the Destroyed branch below.
      if (Destroyed) break;
      ResetScrollTracking(CtrlHandle);
      HandleDestroyMessage(message);
      return;
    case WM_CONTEXTMENU:
      SkinOwnerPopupMenu();
      break;
    case WM_UPDATEUISTATE:
      return;
    case CM_RECREATEWND_MESSAGE:
      if (auto combo = dynamic_cast<TCustomComboBox*>(OwnerControl());
          combo != nullptr && combo->Name().empty() && !::IsWindowVisible(CtrlHandle))
        return;
      break;
    default:
      break;
  }
  if (Destroyed) {
    // A form's handler is marked destroyed with its form but stays in the form's chain: the
    // form's last messages still reach its provider and its own procedure.
    if (message.Msg == WM_NOTIFY || message.Msg == CN_NOTIFY_MESSAGE || OfProviderForm())
      PassOn(message);
    return;
  }
  if (SkinData == nullptr || !SkinData->Skinned(false)) {
    // Even unskinned, the indexes are updated when the skin-changed command names this data's
    // manager, and the message still goes on.
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_SKINCHANGED &&
        SkinData != nullptr &&
        message.LParam == reinterpret_cast<LPARAM>(SkinData->ReadSkinManager()))
      SkinData->UpdateIndexes(true);
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_GETSKINDATA) {
      message.Result = reinterpret_cast<LRESULT>(SkinData);
      return;
    }
    PassOn(message);
    return;
  }
  HandleSkinned(message);
}

void TacScrollWnd::HandleSkinned(TMessage& message) {
  switch (message.Msg) {
    case WM_NCCALCSIZE:
      HandleNCCalcSize(message);
      return;
    case WM_NCPAINT:
      // A paint before the first WM_NCCALCSIZE forces a frame refresh, which sets
      // ScrollsInitialized. The bars are painted only for a visible, non-updating window without
      // DontRepaint. The previous procedure then paints the rest of the frame with the bar styles
      // hidden.
      if (!ScrollsInitialized) RefreshWindowFrame(CtrlHandle, true);
      if (::IsWindowVisible(CtrlHandle) && !SkinData->FUpdating && !DontRepaint &&
          ScrollsInitialized)
        DrawNCScrollBars(this, CtrlHandle, -1, nullptr);
      PassOnWithoutSystemBars(message);
      return;
    case WM_NCHITTEST:
      HandleNCHitTest(message);
      return;
    case WM_NCMOUSEMOVE:
      if (!ScrollNCMouseMove(*this, message)) PassOn(message);
      return;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (!ScrollNCButtonDown(*this, message)) PassOn(message);
      return;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
      // Right and middle button messages on a bar are answered 0 and never reach the previous
      // procedure.
      if (IsHitOnBar(message.WParam))
        message.Result = 0;
      else
        PassOn(message);
      return;
    case WM_MOUSEMOVE:
      if (!ScrollMouseMove(*this, message)) PassOn(message);
      return;
    case WM_LBUTTONUP:
      if (!ScrollButtonUp(*this, message)) PassOn(message);
      return;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      // Capture loss ends any press before the message goes on.
      ScrollCaptureLost(*this);
      PassOn(message);
      return;
    case WM_TIMER:
      if (!ScrollTimer(*this, message)) PassOn(message);
      // After every timer message, the caches are re-read and the bars repainted, except while the
      // thumb is being dragged or repaints are off.
      if (!DontRepaint && !fThumbTracking) RefreshScrollInfo(this, true);
      return;
    case WM_STYLECHANGED:
      // The style changes made by PassOnWithoutSystemBars are swallowed, so the owner never sees
      // the temporary style.
      if (bPreventStyleChange) {
        message.Result = 0;
        return;
      }
      if (static_cast<int>(message.WParam) == GWL_EXSTYLE)
        fLeftScrollbar =
            (reinterpret_cast<const STYLESTRUCT*>(message.LParam)->styleNew & WS_EX_LEFTSCROLLBAR) != 0;
      PassOn(message);
      return;
    case WM_SYSCOMMAND:
      if (LOWORD(message.WParam) == (SC_VSCROLL | HTVSCROLL)) return;
      PassOn(message);
      return;
    case WM_MOUSEWHEEL:
    case CM_MOUSEWHEEL_MESSAGE:
      // The previous procedure handles the wheel first. The caches are then re-read so the painted
      // bars follow any position it changed.
      PassOn(message);
      if (!DontRepaint) RefreshScrollInfo(this, true);
      return;
    case CM_FOCUSCHANGED_MESSAGE:
      PassOn(message);
      RefreshScrollInfo(this, true);
      return;
    case SM_SKINCMD:
      if (!HandleScrollSkinCommand(message)) PassOn(message);
      return;
    default:
      PassOn(message);
  }
}

// True when the command is finished here.
bool TacScrollWnd::HandleScrollSkinCommand(TMessage& message) {
  TsCommonData& data = *SkinData;
  // A form's own bars: its provider, behind the handler, answers for the form (its hot caption
  // button on a mouse leave, its window image, its background); the handler only says who it is.
  if (OfProviderForm() && HIWORD(message.WParam) != SKINCMD_GETHANDLER)
    return false;
  // Commands that carry a manager in lParam act only when it is this data's manager.
  const bool ourManager = message.LParam == reinterpret_cast<LPARAM>(data.ReadSkinManager());
  switch (HIWORD(message.WParam)) {
    case SKINCMD_SKINCHANGED:
      if (!ourManager) return false;
      data.UpdateIndexes(true);
      // Passed on first, then broadcast through BroadcastSkinMessage.
      PassOn(message);
      BroadcastSkinMessage(OwnerControl(), CtrlHandle, message);
      return true;
    case SKINCMD_SKINREMOVED:
      if (ourManager && !Destroyed) RestoreStdParams();
      return false;
    case SKINCMD_SKINREFRESH:
      if (ourManager) {
        data.UpdateIndexes(true);
        data.BGChanged = true;
      }
      return false;
    case SKINCMD_PARENTUPDATED:
      if (SkinLayerRoutines().SkinDataOfFrameAdapter(&data)) return false;
      // While updating, and only when RefreshUpdating(true) answers false, the whole window is
      // redrawn at once with frame and children, and the owner's child controls are told.
      if (data.FUpdating && !data.RefreshUpdating(true)) {
        ::RedrawWindow(CtrlHandle, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        if (auto win = dynamic_cast<TWinControl*>(OwnerControl())) NotifyChildrenParentUpdated(win);
      }
      return true;
    case SKINCMD_SETUPDATING:
      // Low word 1 sets updating; any other value clears it.
      data.FUpdating = LOWORD(message.WParam) == 1;
      return false;
    case SKINCMD_GETHANDLER:
      message.Result = reinterpret_cast<LRESULT>(static_cast<TacHandlerBase*>(this));
      return true;
    case SKINCMD_ISSKINNED:
    case SKINCMD_SETSECTION:
    case SKINCMD_GETSKINDATA:
    case SKINCMD_GETAPPLICATION:
    case SKINCMD_GETSCALE:
      return DispatchSkinCommand(message, &data);
    case SKINCMD_ISBGVARYING:
      message.Result = 1;
      return true;
    case SKINCMD_GETBGCOLOR:
      PassOn(message);
      // The previous procedure's colour wins. A 0 answer from it is replaced by the state-0
      // colour.
      if (message.Result == 0) message.Result = static_cast<LRESULT>(data.GetStateColor(0, nullptr));
      return true;
    case SKINCMD_PREPARECACHE:
      PassOn(message);
      // The cache is rebuilt only when the background changed and no update is running. Window and
      // parent rectangles are refreshed before it is prepared.
      if (data.BGChanged && !data.FUpdating) {
        SkinLayerRoutines().GetWindowAndParentRects(CtrlHandle, ParentWnd, WndRect, WndPos,
                                                    WndSize, ParentRect);
        PrepareHandlerCache(&data, CtrlHandle, DlgMode);
        PaintBorderCorners(&data, 0, this);
      }
      return true;
    case SKINCMD_MOUSEENTER:
    case SKINCMD_MOUSELEAVE: {
      // The skin mouse commands become the matching private mouse messages for the common handler.
      // Its result is returned and the command is not passed on.
      TMessage cm{HIWORD(message.WParam) == SKINCMD_MOUSEENTER ? CM_MOUSEENTER_MESSAGE
                                                               : CM_MOUSELEAVE_MESSAGE,
                  0, 0, 0};
      HandleCommonWindowMessage(cm, &data);
      message.Result = cm.Result;
      return true;
    }
    case SKINCMD_GETBACKGROUND: {
      PassOn(message);
      auto& query = *reinterpret_cast<TacBackgroundQuery*>(message.LParam);
      // Filled from this data only when BgType is still 0 after the previous procedure.
      if (query.BgType == 0) data.ProvideBackground(query, 0, nullptr);
      return true;
    }
    default:
      return false;
  }
}

void SyncScrollHandler(TsScrollWndData& data, HWND wnd, std::unique_ptr<TacMainWnd>& handler) {
  // Nothing happens while the owner is loading, being destroyed or in design mode.
  if (const TControl* owner = data.FOwnerControl;
      owner != nullptr && (owner->ComponentState().Contains(csLoading) || BeingDestroyed(owner) ||
                           owner->ComponentState().Contains(csDesigning)))
    return;
  const TSkinLayerRoutines& routines = SkinLayerRoutines();
  // Unskinned: the handler is freed and the system's flat bars initialized when that routine
  // exists.
  if (!data.Skinned()) {
    handler.reset();
    if (routines.InitializeFlatSB != nullptr) routines.InitializeFlatSB(wnd);
    return;
  }
  if (routines.UninitializeFlatSB != nullptr) routines.UninitializeFlatSB(wnd);
  // Skinned: a destroyed handler is dropped and a new one made only if none remains, so repeated
  // calls keep a single handler.
  if (handler != nullptr && handler->Destroyed) handler.reset();
  if (handler == nullptr)
    handler = TacMainWnd::Create<TacScrollWnd>(wnd, &data, data.ReadSkinManager(), TacSkinParams{}, true);
}
