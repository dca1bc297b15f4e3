// The scroll-bar control's handler: skin commands, the locked passes around the control's own
// drawing, mouse states and thumb drag, and the painting from the skin.
#include "skin/controls/scrollctl_win.h"

#include <algorithm>

#include "skin/controls/handlerpaint_win.h"
#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/utils_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/scrollbar.h"

namespace {

// Invalidates and erases the client area and frame, leaves child windows alone, and repaints at
// once instead of waiting for the next paint message.
constexpr UINT ScrollCtlRedrawFlags =
    RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME;

// Each coordinate is cast through short so that points left of or above the client area come out
// negative, as they can while the mouse is captured: a low word of 0xFFFB gives X = -5.
TPoint ScrollCtlPoint(LPARAM lParam) {
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Used where the message's LPARAM carries no client point: non-client clicks (screen coordinates),
// capture loss and double clicks.
TPoint ScrollCtlCursor(HWND wnd) {
  POINT p{};
  ::GetCursorPos(&p);
  ::ScreenToClient(wnd, &p);
  return {p.x, p.y};
}

}  // namespace

// A handler with no skin section gets TRANSPARENT. The scroll values are copied only when the
// owner really is a TScrollBar; otherwise Control stays null and later paths fall back to raw
// window calls.
void TacSBWnd::AfterCreation() {
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"TRANSPARENT");
  if (auto* win = dynamic_cast<TWinControl*>(OwnerControl())) {
    win->SetTabStop(false);
    Control = dynamic_cast<TScrollBar*>(win);
    if (Control != nullptr) InitScrollData();
  }
  FRepainting = false;
  Mouse.MouseOffset = 0;
  Mouse.ScrollCode = 0;
  TacMainWnd::AfterCreation();
}

// Precondition: Control is non-null. nTrackPos and FCurrPos both start at the control's Position,
// so the first paint shows the thumb where the control has it.
void TacSBWnd::InitScrollData() {
  FSI.nMax = Control->Max();
  FSI.nMin = Control->Min();
  FSI.nPos = FSI.nTrackPos = Control->Position();
  FSI.nPage = static_cast<std::uint32_t>(Control->PageSize());
  FCurrPos = Control->Position();
}

// Besides returning the bar, this refreshes Rects, so every mouse and paint path calls it first to
// work from the current client size. Orientation comes from Control->Kind() or, without a control,
// from the SBS_VERT style bit.
TacScrollControl TacSBWnd::Layout() {
  TacScrollControl bar;
  RECT r{};
  ::GetClientRect(CtrlHandle, &r);
  bar.Vertical = Control != nullptr ? Control->Kind() == sbVertical
                                    : (::GetWindowLongW(CtrlHandle, GWL_STYLE) & SBS_VERT) != 0;
  bar.Enabled = ::IsWindowEnabled(CtrlHandle) != FALSE;
  bar.Length = bar.Vertical ? r.bottom : r.right;
  bar.Thickness = bar.Vertical ? r.right : r.bottom;
  bar.ButtonSize = TsSkinManager::GetScrollBarSize(HandlerSkinManager(*this));
  bar.Info = FSI;
  bar.CurrPos = FCurrPos;
  if (Control != nullptr)
    bar.Props = {Control->Min(), Control->Max(), Control->Position(), Control->PageSize()};
  Rects = ScrollControlRects(bar);
  return bar;
}

// A bar without a TScrollBar owner is redrawn straight through the window handle.
void TacSBWnd::UpdateBar() {
  if (Control != nullptr)
    Control->Repaint();
  else
    ::RedrawWindow(CtrlHandle, nullptr, nullptr, ScrollCtlRedrawFlags);
}

// The part states are worked out even for a disabled bar; only the redraw is skipped.
void TacSBWnd::LMouseDown(TPoint p) {
  const TacScrollControl bar = Layout();
  ScrollCtlMouseDown(Mouse, bar, Rects, p, IsControlHot(SkinData));
  if (bar.Enabled) UpdateBar();
}

// A disabled bar returns before touching the states, so a press recorded while disabled is not
// released here.
void TacSBWnd::LMouseUp(TPoint p) {
  const TacScrollControl bar = Layout();
  if (!bar.Enabled) return;
  ScrollCtlMouseUp(Mouse, bar, Rects, p, IsControlHot(SkinData));
  UpdateBar();
}

// WM_NCHITTEST carries screen coordinates, so the point is converted to client coordinates; the in
// test treats Right and Bottom as outside. A pressed thumb (state 2) wins even when the mouse has
// left its rectangle, so a drag goes on outside the bar.
void TacSBWnd::HitTest(const TMessage& message) {
  const TacScrollControl bar = Layout();
  if (!bar.Enabled) return;
  POINT sp{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
  ::ScreenToClient(CtrlHandle, &sp);
  const TPoint p{sp.x, sp.y};
  auto in = [&](const TRect& r) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
  };
  TacScrollCtlStates& st = Mouse.States;
  if (in(Rects.Slider) || st[scpSlider] == 2) {
    if (st[scpSlider] == 2) {
      // The coordinate less the offset kept at the press keeps the grabbed point under the mouse;
      // Position is only set when it changes, which avoids a redundant change per mouse move.
      const std::int32_t pos =
          ScrollControlCoordToPosition(bar, bar.Vertical ? p.Y : p.X) - Mouse.MouseOffset;
      if (Control != nullptr && pos != Control->Position()) Control->SetPosition(pos);
    } else {
      SetScrollCtlPartState(st, scpSlider, 1);
    }
  } else if (in(Rects.Btn1) && st[scpBtn1] != 2) {
    SetScrollCtlPartState(st, scpBtn1, 1);
  } else if (in(Rects.Btn2) && st[scpBtn2] != 2) {
    SetScrollCtlPartState(st, scpBtn2, 1);
  } else {
    // Anywhere else clears the thumb and both arrows to normal; the track parts keep their state.
    st[scpSlider] = st[scpBtn1] = st[scpBtn2] = 0;
  }
  UpdateBar();
}

// Only the SIF_ALL bits of the mask are taken.
void TacSBWnd::TakeScrollInfo(const SCROLLINFO& given) {
  const TacScrollValues values{given.nMin, given.nMax, given.nPage, given.nPos, given.nTrackPos};
  const bool rangeChanged = ApplyScrollControlInfo(FSI, given.fMask & SIF_ALL, values);
  // The control's own properties are updated only when the range changed and both range and
  // position were given.
  if (Control != nullptr && rangeChanged && (given.fMask & SIF_RANGE) != 0 &&
      (given.fMask & SIF_POS) != 0) {
    // Min is capped at the control's current Max and set before Max. Page is set only when it
    // differs and is below Max, and is capped at range + 1: page 20 with nMax 10 and Min 0 gives
    // min(20, 11) = 11.
    Control->SetMin(std::min(FSI.nMin, Control->Max()));
    const auto page = static_cast<std::int32_t>(FSI.nPage);
    if (page != Control->PageSize() && page < Control->Max())
      Control->SetPageSize(std::min(page, FSI.nMax - Control->Min() + 1));
    Control->SetMax(FSI.nMax);
  }
  NormaliseScrollControlInfo(FSI);
  // Code 5 is SB_THUMBTRACK; while it is in action the painted thumb keeps following the drag
  // instead of jumping to the new nPos.
  if (Mouse.ScrollCode != 5) FCurrPos = FSI.nPos;
}

void TacSBWnd::RepaintAll() {
  ::InvalidateRect(CtrlHandle, nullptr, TRUE);
  ::RedrawWindow(CtrlHandle, nullptr, nullptr, ScrollCtlRedrawFlags);
}

// kept is the lock count before the pass; it is used afterwards to put back as many locks as the
// bar had.
void TacSBWnd::LockedPass(TMessage& message) {
  const std::int32_t kept = Lock.Count;
  ProcessMessage(WM_SETREDRAW, 0, 0);
  PassOn(message);
  // Each round takes one lock off; a count that cannot fall further ends the loop.
  for (std::int32_t n = Lock.Count; n > 0 && Lock.Count > 0; --n)
    ProcessMessage(WM_SETREDRAW, 1, 0);
  RepaintAll();
  // Sends one "off" for each lock the count fell below kept: kept 2 with a count of 0 after the
  // repaint gives two.
  for (std::int32_t n = kept - Lock.Count; n > 0; --n) ProcessMessage(WM_SETREDRAW, 0, 0);
}

void TacSBWnd::acWndProc(TMessage& message) {
  TControl* owner = OwnerControl();
  // Skin commands are ignored once the owner is being destroyed.
  const bool alive = owner == nullptr || !owner->ComponentState().Contains(csDestroying);
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (message.Msg == SM_SKINCMD && alive) {
    // Changed, removed and refresh commands are handled only when they come from this handler's
    // own skin manager. Commands from another manager break out to the normal message handling.
    const bool ours = message.LParam == reinterpret_cast<LPARAM>(manager);
    switch (HIWORD(message.WParam)) {
      case SKINCMD_SKINCHANGED:
      case SKINCMD_SKINREMOVED:
        if (!ours) break;
        DispatchSkinCommand(message, SkinData);
        return;
      case SKINCMD_SKINREFRESH:
        if (!ours) break;
        DispatchSkinCommand(message, SkinData);
        SkinData->BGChanged = true;
        return;
      case SKINCMD_PARENTUPDATED:
        // Repaints only while updating and when the refresh check returns false, then passes the
        // notice on to the owner's children.
        if (SkinData->FUpdating && !SkinData->RefreshUpdating(true)) {
          ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
          if (auto* win = dynamic_cast<TWinControl*>(owner)) NotifyChildrenParentUpdated(win);
        }
        return;
      case SKINCMD_ISSKINNED:
        message.Result = 1;
        return;
      case SKINCMD_GETAPPLICATION:
        message.Result = reinterpret_cast<LRESULT>(Application);
        return;
      case SKINCMD_INVALIDATE:
        UpdateBar();
        // After the repaint the command still goes on to the common and base handlers.
        break;
      default:
        break;
    }
  }
  // Read once, before any locking changes the style.
  const bool visible = ::IsWindowVisible(CtrlHandle) != FALSE;
  switch (message.Msg) {
    case WM_SETREDRAW:
      // While FRepainting is set, redraw messages leave the lock count unchanged.
      if (!FRepainting) Lock.SetRedraw(message.WParam != 0);
      break;
    case WM_PAINT:
      // WParam may carry a DC: WM_PRINT re-sends itself as WM_PAINT with its DC here.
      WMPaint(reinterpret_cast<HDC>(message.WParam));
      return;
    case WM_NCHITTEST:
      // Only updates part states and drag position; the hit-test result itself comes from the
      // handlers below.
      HitTest(message);
      break;
    case WM_NCPAINT:
      // Skipped because the whole bar, frame included, is painted from the skin.
      return;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      // Non-client clicks carry screen coordinates, so the cursor is read instead.
      LMouseDown(message.Msg == WM_LBUTTONDOWN ? ScrollCtlPoint(message.LParam)
                                               : ScrollCtlCursor(CtrlHandle));
      if (visible) {
        // The control's own tracking draws nothing while locked: unlock it for the loop.
        for (std::int32_t n = Lock.Count; n > 0 && Lock.Count > 0; --n)
          ProcessMessage(WM_SETREDRAW, 1, 0);
        ::SetWindowLongW(CtrlHandle, GWL_STYLE,
                         ::GetWindowLongW(CtrlHandle, GWL_STYLE) | WS_VISIBLE);
        // WS_VISIBLE is set back in the style before the base handler runs the control's own click
        // handling. The full repaint afterwards redraws the skin over whatever that handling drew.
        TacMainWnd::acWndProc(message);
        RepaintAll();
      } else {
        TacMainWnd::acWndProc(message);
      }
      return;
    // The states are updated and the message then still reaches the common and base handlers.
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      LMouseUp(message.Msg == WM_LBUTTONUP ? ScrollCtlPoint(message.LParam)
                                           : ScrollCtlCursor(CtrlHandle));
      break;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK: {
      // Redraw is off around the control's own handling of the double click. The press and release
      // that follow bring the part states in line with the cursor.
      if (visible) ProcessMessage(WM_SETREDRAW, 0, 0);
      TacMainWnd::acWndProc(message);
      if (visible) ProcessMessage(WM_SETREDRAW, 1, 0);
      const TPoint p = ScrollCtlCursor(CtrlHandle);
      LMouseDown(p);
      LMouseUp(p);
      return;
    }
    case SBM_SETSCROLLINFO: {
      RECT r{};
      ::GetWindowRect(CtrlHandle, &r);
      // A square window is the size box between two bars: its values go on to the default handling
      // untouched, matching the size-box branch in WMPaint.
      if (r.right - r.left == r.bottom - r.top) break;
      TakeScrollInfo(*reinterpret_cast<const SCROLLINFO*>(message.LParam));
      if (visible)
        LockedPass(message);
      else
        TacMainWnd::acWndProc(message);
      return;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture ends any press as if the button were released where the cursor is.
      LMouseUp(ScrollCtlCursor(CtrlHandle));
      break;
    case WM_PRINT:
      // With an active skin, the print DC is handed to WMPaint so the printed image shows the
      // skin.
      if (manager != nullptr && manager->Active()) {
        ::SendMessageW(CtrlHandle, WM_PAINT, message.WParam, message.LParam);
        return;
      }
      break;
    case CM_ENABLEDCHANGED:
      TacMainWnd::acWndProc(message);
      // The base handler runs first so the new enabled state is in place before the skin redraw.
      SkinData->Invalidate(false);
      return;
    case CM_MOUSEENTER:
      ScrollCtlMouseEnter(Mouse.States);
      UpdateBar();
      return;
    case CM_MOUSELEAVE:
      ScrollCtlMouseLeave(Mouse.States);
      UpdateBar();
      return;
    case CM_CHANGED:
      if (visible)
        LockedPass(message);
      else
        TacMainWnd::acWndProc(message);
      return;
    case CN_CTLCOLORSCROLLBAR: {
      // The control's own background brush paints nothing over the skin.
      RECT r{};
      ::GetClientRect(CtrlHandle, &r);
      ::ExcludeClipRect(reinterpret_cast<HDC>(message.WParam), 0, 0, r.right, r.bottom);
      return;
    }
    default:
      break;
  }
  // Messages the common skin handler consumes stop here; all others reach the base handler.
  if (HandleCommonWindowMessage(message, SkinData)) return;
  TacMainWnd::acWndProc(message);
}

// Tracks are always rendered into the skin cache. The cache is then copied to target if that is a
// different bitmap, and arrows and thumb are drawn on target only, so the cache holds only the
// tracks.
void TacSBWnd::PaintInto(TBitmap& target, bool enabled) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  const TacScrollControl bar = Layout();
  TBitmap& cache = *SkinData->FCacheBmp;
  TCacheInfo parent;
  SkinData->GetParentCacheInfo(parent);
  const TCacheView bg = CacheViewOf(parent);
  const std::int32_t hot = IsControlHot(SkinData);
  const TacScrollCtlStates& st = Mouse.States;
  auto track = [&](std::int32_t side, const TRect& r, std::int32_t state) {
    // A track part's state is the higher of its own and the control's hot state: part 0 with the
    // bar hot 1 paints as 1. A disabled bar paints state 0. Empty rectangles and invalid skin
    // indices are skipped.
    const TacConstElementData& e = manager->ConstData.Scrolls[side];
    if (r.Right <= r.Left || r.Bottom <= r.Top || !manager->IsValidSkinIndex(e.SkinIndex)) return;
    // The point given with each rectangle is the rectangle's position offset by WndPos.
    RenderSectionWithBorder(e.SkinIndex, e.MaskIndex, e.BGIndex[0], bg,
                            enabled ? std::max(state, hot) : 0, r,
                            {WndPos.X + r.Left, WndPos.Y + r.Top}, PixelViewOf(cache), manager);
  };
  track(bar.Vertical ? asTop : asLeft, Rects.Bar1, st[scpBar1]);
  track(bar.Vertical ? asBottom : asRight, Rects.Bar2, st[scpBar2]);
  if (&target != &cache) target.Canvas()->Draw(0, 0, &cache);
  const TPixelView pixels = PixelViewOf(target);
  PaintScrollArrow(Rects.Btn1, st[scpBtn1], pixels, bar.Vertical ? asTop : asLeft, *manager);
  PaintScrollArrow(Rects.Btn2, st[scpBtn2], pixels, bar.Vertical ? asBottom : asRight, *manager);
  if (enabled && ScrollControlThumbFits(bar, Rects))
    PaintScrollThumb(Rects.Slider, st[scpSlider], pixels, bar.Vertical, *manager);
  // The fade is applied to target only; the cache is left unfaded.
  if (!enabled) ApplyDisabledFade(target, parent, WndPos);
}

// Nothing is painted without a TScrollBar. BeginPaint and EndPaint still bracket the paint
// otherwise, and the DC state is saved and restored around it.
void TacSBWnd::WMPaint(HDC given) {
  if (Control == nullptr) return;
  PAINTSTRUCT ps{};
  ::BeginPaint(CtrlHandle, &ps);
  HDC dc = given != nullptr ? given : ::GetDC(CtrlHandle);
  const int saved = ::SaveDC(dc);
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (manager != nullptr && CanRepaintControl(Control) &&
      !Control->ComponentState().Contains(csLoading) &&
      !Control->ComponentState().Contains(csDestroying) && !SkinData->ReadUpdating()) {
    RefreshHandlerRects(*this);
    if (Control->Width() == Control->Height()) {
      // The size box between two bars.
      const TacConstElementData& e = manager->ConstData.Scrolls[asLeft];
      // The size box takes its colour from the left-arrow element's first property when that skin
      // index is valid, else the manager's global colour.
      const TColor color = manager->IsValidSkinIndex(e.SkinIndex)
                               ? manager->gd[static_cast<std::size_t>(e.SkinIndex)].Props[0].Color
                               : manager->GetGlobalColor();
      HBRUSH brush = ::CreateSolidBrush(ColorToRGB(color));
      const RECT r{0, 0, Control->Width(), Control->Height()};
      ::FillRect(dc, &r, brush);
      ::DeleteObject(brush);
    } else {
      SkinData->PrepareCacheBitmap();
      TBitmap& cache = *SkinData->FCacheBmp;
      cache.SetPixelFormat(pf32bit);
      cache.SetSize(Control->Width(), Control->Height());
      const bool enabled = Control->Enabled();
      // A disabled bar is painted into a separate bitmap shaped like the cache, so the fade does
      // not stay in the cache.
      std::unique_ptr<TBitmap> work = enabled ? nullptr : NewBitmapLike(cache);
      PaintInto(work != nullptr ? *work : cache, enabled);
      ShowHandlerCache(dc, work != nullptr ? *work : cache);
    }
  }
  ::RestoreDC(dc, saved);
  // Only a DC fetched here is released; a DC given by the caller stays with the caller.
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
  ::EndPaint(CtrlHandle, &ps);
}
