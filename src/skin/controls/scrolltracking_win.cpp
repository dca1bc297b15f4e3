// The mouse on skinned scroll bars: hot tracking, arrow and page presses with auto-repeat,
// thumb drags and Shift-click jumps. The process-wide state belongs to the window of the press
// (and of the hot bar); a press always ends with its closing messages, by a button-up or by a
// lost capture, and a window that goes takes its state with it.
#include <utility>

#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/commondata.h"

namespace {

TPoint ScreenPointOf(LPARAM lParam) {
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

TPoint ClientToScreenPoint(HWND wnd, LPARAM lParam) {
  POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::ClientToScreen(wnd, &p);
  return {p.x, p.y};
}

TPoint CursorPoint() {
  POINT p{};
  ::GetCursorPos(&p);
  return {p.x, p.y};
}

// The part of bar `barType` under a screen point.
TacScrollPart PartUnder(const TacScrollWnd& handler, std::int32_t barType, TPoint p) {
  const TacScrollBar* bar = handler.Bar(barType);
  TRect r;
  if (bar == nullptr || !ScrollBarRect(handler, barType, handler.CtrlHandle, r)) return spNone;
  return ScrollBarHitTest(BarGeometry(*bar), r, p, ScrollShiftDown());
}

void KillScrollTimer(HWND wnd, UINT_PTR& timer, UINT_PTR id) {
  if (timer != 0) ::KillTimer(wnd, id);
  timer = 0;
}

void ForgetHotBar() {
  TacScrollTracking& t = ScrollTracking;
  if (t.HotWindow != nullptr) KillScrollTimer(t.HotWindow, t.HotTimer, ScrollHotTimerId);
  t.HotTimer = 0;
  t.HotWindow = nullptr;
  t.HotBar = -1;
  t.HotPart = spNone;
  t.PrevHotPart = spNone;
}

void ForgetPress() {
  TacScrollTracking& t = ScrollTracking;
  if (t.Window != nullptr) {
    ::KillTimer(t.Window, ScrollFirstRepeatTimerId);
    ::KillTimer(t.Window, ScrollRepeatTimerId);
  }
  t.RepeatTimer = 0;
  t.PressedPart = spNone;
  t.ShownPressedPart = spNone;
  t.TrackedBar = -1;
  t.ScrollMessage = 0;
}

// One step of the thumb following the mouse: painted at once, and SB_THUMBTRACK sent when the
// position it stands for changed.
void ThumbDragTo(TacScrollWnd& handler, TPoint p) {
  TacScrollTracking& t = ScrollTracking;
  TacScrollBar* bar = handler.Bar(t.TrackedBar);
  if (bar == nullptr) return;
  const TacBarGeometry g = BarGeometry(*bar);
  const TacThumbDrag drag =
      ThumbDragStep(g, t.TrackRect, t.ThumbSize, g.Vertical ? p.Y : p.X, t.MouseOffset);
  PaintDraggedScrollBar(handler, *bar, drag.Pixel - (g.Vertical ? t.TrackRect.Top : t.TrackRect.Left));
  if (drag.Position != t.LastThumbPos) {
    bar->ScrollInfo.nTrackPos = drag.Position;
    TScopedValue<bool> quiet(handler.DontRepaint, true);
    SendScrollMessage(handler.CtrlHandle, t.ScrollMessage, SB_THUMBTRACK, drag.Position);
  }
  t.LastThumbPos = drag.Position;
}

void StartArrowPress(TacScrollWnd& handler) {
  TacScrollTracking& t = ScrollTracking;
  t.ShownPressedPart = t.PressedPart;
  DrawNCScrollBars(&handler, handler.CtrlHandle, -1, nullptr);
  SendScrollMessage(handler.CtrlHandle, t.ScrollMessage, t.PressedPart, 0);
  t.ShownPressedPart = t.PressedPart;
  t.RepeatTimer = ::SetTimer(handler.CtrlHandle, ScrollFirstRepeatTimerId, 300, nullptr);
}

// The pressed part follows the mouse: drawn pressed while the mouse is on it.
void FollowPressedPart(TacScrollWnd& handler, TPoint p) {
  TacScrollTracking& t = ScrollTracking;
  const TacScrollPart part = PartUnder(handler, t.TrackedBar, p);
  t.ShownPressedPart = part == t.PressedPart ? t.PressedPart : spNone;
  DrawNCScrollBars(&handler, handler.CtrlHandle, -1, nullptr);
}

// The press ends: timers stop, the capture goes, the window gets the closing messages.
void EndScrollPress(TacScrollWnd& handler) {
  TacScrollTracking& t = ScrollTracking;
  const std::int32_t part = t.PressedPart;
  const UINT msg = t.ScrollMessage;
  const bool dragging = std::exchange(handler.fThumbTracking, false);
  ForgetPress();  // first: releasing the capture below reports a capture change
  if (::GetCapture() == handler.CtrlHandle) ::ReleaseCapture();
  {
    TScopedValue<bool> quiet(handler.DontRepaint, true);
    if (part >= spFirstArrow && part <= spTrackAfter) {
      if (dragging) SendScrollMessage(handler.CtrlHandle, msg, SB_THUMBPOSITION, t.LastThumbPos);
      SendScrollMessage(handler.CtrlHandle, msg, SB_ENDSCROLL, 0);
    } else if (part == spThumb) {
      if (dragging) SendScrollMessage(handler.CtrlHandle, msg, SB_THUMBPOSITION, t.LastThumbPos);
      SendScrollMessage(handler.CtrlHandle, msg, SB_ENDSCROLL, t.LastThumbPos);
    }
  }
  RefreshScrollInfo(&handler, true);
}

}  // namespace

void ResetScrollTracking(HWND wnd) {
  if (wnd == nullptr) return;
  if (ScrollTracking.HotWindow == wnd) ForgetHotBar();
  if (ScrollTracking.Window == wnd) {
    ForgetPress();
    ScrollTracking.Window = nullptr;
  }
}

bool ScrollNCMouseMove(TacScrollWnd& handler, TMessage& message) {
  TacScrollTracking& t = ScrollTracking;
  const HWND wnd = handler.CtrlHandle;
  if (t.PressedPart == spNone) t.Window = wnd;
  if (message.WParam != HTHSCROLL && message.WParam != HTVSCROLL) return false;
  const std::int32_t barType = message.WParam == HTHSCROLL ? SB_HORZ : SB_VERT;
  if (t.HotWindow != wnd || t.HotBar != barType) {
    // The hot state is a window's: another window's hot bar goes cold first.
    const HWND previous = t.HotWindow;
    ForgetHotBar();
    if (previous != nullptr && previous != wnd)
      if (auto other = dynamic_cast<TacScrollWnd*>(HandlerOfWindow(previous)))
        DrawNCScrollBars(other, previous, -1, nullptr);
    ScrollBarRect(handler, barType, wnd, t.HotBarRect);
    t.HotWindow = wnd;
    t.HotBar = barType;
    t.HotTimer = ::SetTimer(wnd, ScrollHotTimerId, 20, nullptr);
    DrawNCScrollBars(&handler, wnd, -1, nullptr);
  }
  return false;
}

bool ScrollNCButtonDown(TacScrollWnd& handler, TMessage& message) {
  if (message.WParam != HTHSCROLL && message.WParam != HTVSCROLL) return false;
  TacScrollTracking& t = ScrollTracking;
  const HWND wnd = handler.CtrlHandle;
  if (t.PressedPart != spNone && t.Window != nullptr && t.Window != wnd) {
    // A press of another window still open (its capture was taken without a word): it ends
    // now, so that this one is tracked.
    if (auto other = dynamic_cast<TacScrollWnd*>(HandlerOfWindow(t.Window)))
      EndScrollPress(*other);
    else
      ForgetPress();
  }
  t.Window = wnd;
  t.ScrollMessage = message.WParam == HTHSCROLL ? WM_HSCROLL : WM_VSCROLL;
  t.TrackedBar = message.WParam == HTHSCROLL ? SB_HORZ : SB_VERT;
  TacScrollBar* bar = handler.Bar(t.TrackedBar);
  if (bar != nullptr) bar->ReadScrollInfo(wnd);
  const TPoint p = ScreenPointOf(message.LParam);
  t.PressedPart = bar != nullptr ? PartUnder(handler, t.TrackedBar, p) : spNone;
  switch (t.PressedPart) {
    case spFirstArrow:
    case spSecondArrow:
      if (bar->fScrollFlags & (t.PressedPart == spFirstArrow ? 1 : 2)) break;
      [[fallthrough]];
    case spTrackBefore:
    case spTrackAfter:
      if (bar->fScrollVisible) StartArrowPress(handler);
      break;
    case spJump:
    case spThumb: {
      const bool jump = t.PressedPart == spJump;
      if (!jump && !IsScrollBarShown(*bar)) break;
      const TacBarGeometry g = BarGeometry(*bar);
      ScrollBarRect(handler, t.TrackedBar, wnd, t.TrackRect);
      const TacThumb thumb = GetThumbGeometry(g, t.TrackRect);
      t.ThumbSize = thumb.Size;
      t.ThumbStart = thumb.Start;
      t.LastThumbPos = bar->ScrollInfo.nPos;
      if (jump) {
        // The thumb's centre jumps under the mouse; the press ends at once, without capture.
        t.MouseOffset = thumb.Size / 2;
        ThumbDragTo(handler, p);
        RefreshScrollInfo(&handler, true);
        ForgetPress();
      } else {
        handler.fThumbTracking = true;
        bar->ScrollInfo.nTrackPos = bar->ScrollInfo.nPos;
        t.MouseOffset = (g.Vertical ? p.Y : p.X) - thumb.Start;
      }
      break;
    }
    default:
      return false;
  }
  if (t.PressedPart != spNone) ::SetCapture(wnd);
  message.Result = 0;
  return true;
}

bool ScrollMouseMove(TacScrollWnd& handler, TMessage& message) {
  TacScrollTracking& t = ScrollTracking;
  if (t.Window != handler.CtrlHandle || t.PressedPart == spNone) return false;
  const TPoint p = ClientToScreenPoint(handler.CtrlHandle, message.LParam);
  if (handler.fThumbTracking)
    ThumbDragTo(handler, p);
  else
    FollowPressedPart(handler, p);
  message.Result = 0;
  return true;
}

bool ScrollButtonUp(TacScrollWnd& handler, TMessage& message) {
  TacScrollTracking& t = ScrollTracking;
  if (t.Window != handler.CtrlHandle || t.PressedPart == spNone) return false;
  EndScrollPress(handler);
  // The control sees the button-up, as it would after the system's own bar.
  return message.WParam == static_cast<WPARAM>(-1);
}

void ScrollCaptureLost(TacScrollWnd& handler) {
  TacScrollTracking& t = ScrollTracking;
  if (t.Window != handler.CtrlHandle || t.PressedPart == spNone) return;
  if (::GetCapture() == handler.CtrlHandle) return;  // taken again by the window itself
  EndScrollPress(handler);
}

bool ScrollTimer(TacScrollWnd& handler, TMessage& message) {
  TacScrollTracking& t = ScrollTracking;
  const HWND wnd = handler.CtrlHandle;
  switch (message.WParam) {
    case ScrollFirstRepeatTimerId:
      if (t.Window != wnd || t.RepeatTimer == 0) return false;
      ::KillTimer(wnd, ScrollFirstRepeatTimerId);
      t.RepeatTimer = ::SetTimer(wnd, ScrollRepeatTimerId, 55, nullptr);
      return true;
    case ScrollRepeatTimerId:
      if (t.Window != wnd || t.RepeatTimer == 0 || t.PressedPart == spNone) return false;
      FollowPressedPart(handler, CursorPoint());
      if (t.ShownPressedPart != spNone) {
        TScopedValue<bool> quiet(handler.DontRepaint, true);
        SendScrollMessage(wnd, t.ScrollMessage, t.ShownPressedPart, 0);
      }
      return true;
    case ScrollHotTimerId: {
      if (t.HotWindow != wnd || t.HotTimer == 0) return false;
      if (handler.fThumbTracking) return true;
      const TPoint p = CursorPoint();
      const TRect& r = t.HotBarRect;
      if (p.X < r.Left || p.X >= r.Right || p.Y < r.Top || p.Y >= r.Bottom) {
        ForgetHotBar();
        DrawNCScrollBars(&handler, wnd, -1, nullptr);
        return true;
      }
      t.HotPart = PartUnder(handler, t.HotBar, p);
      if (t.HotPart != t.PrevHotPart) DrawNCScrollBars(&handler, wnd, -1, nullptr);
      t.PrevHotPart = t.HotPart;
      return true;
    }
    default:
      return false;
  }
}
