// Skinned non-client scroll bars on a native window: the room they take, the hit test, the
// press with its auto-repeat driven by timer messages the test sends, thumb drags and jumps
// with the scroll messages the window gets, and the tracking state that a lost capture, another
// window or a destroyed window never leaves stuck.
#include "skin/controls/scrollwnd_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/engine/skinmanager.h"

namespace {

// One WM_VSCROLL or WM_HSCROLL the window received, with its scroll code and the position from the
// high word read as signed; defaulted equality lets whole sequences be compared.
struct TScrollCall {
  UINT Msg;
  int Code;
  int Pos;
  friend bool operator==(const TScrollCall&, const TScrollCall&) = default;
};
// Shared by every window of the class and cleared in SetUp, so each test sees only its own
// messages.
std::vector<TScrollCall> ScrollCalls;
int ClientMouseMoves = 0;

// Window procedure of every test window: it records scroll messages and counts client mouse moves,
// then hands everything to DefWindowProcW, so what is checked comes from the skin handler sending
// these messages.
LRESULT CALLBACK ScrollingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_VSCROLL || msg == WM_HSCROLL)
    ScrollCalls.push_back({msg, LOWORD(wParam), static_cast<short>(HIWORD(wParam))});
  if (msg == WM_MOUSEMOVE) ++ClientMouseMoves;
  return ::DefWindowProcW(wnd, msg, wParam, lParam);
}

ATOM ScrollingClass() {
  // The class is registered once per process, on the first call; later tests reuse the atom.
  static const ATOM atom = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = ScrollingProc;
    c.hInstance = ::GetModuleHandleW(nullptr);
    c.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = L"VelmoraScrollingTest";
    return ::RegisterClassW(&c);
  }();
  return atom;
}

// Bars 17 thick with 17-pixel arrows, on windows without a frame of their own inside a
// top-level parent of 300 x 200 client pixels.
class ScrollBars : public testing::Test {
 protected:
  // A skin with an EDIT section and 17-pixel bars and arrows, made active so the handlers use
  // skinned bars.
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->AddNewSection(u"EDIT", -1, 0, 0xFFFFFF, 0, 3);
    manager->CommonSkinData.Active = true;
    manager->ScrollsOptions()->SetScrollSize(17);
    manager->ScrollsOptions()->SetButtonsSize(17);
    RECT r{0, 0, 300, 200};
    ::AdjustWindowRectEx(&r, WS_POPUP, FALSE, 0);
    // The window rectangle is widened from the wanted client rectangle so the popup parent gets
    // exactly 300 x 200 client pixels.
    parent = ::CreateWindowExW(0, MAKEINTATOM(ScrollingClass()), L"", WS_POPUP | WS_VISIBLE, 50,
                               50, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
    // The globals are reset after the parent exists, so messages from its creation are not
    // counted.
    ScrollCalls.clear();
    ClientMouseMoves = 0;
  }
  void TearDown() override {
    // Handlers go before their windows and the manager last; ScrollTracking is process-wide, so it
    // is cleared to keep one test's press or hot bar out of the next.
    handlers.clear();
    ::DestroyWindow(parent);
    manager.reset();
    ScrollTracking = TacScrollTracking{};
  }

  // A child with a vertical bar 100 high (range 0..99, page and position as given).
  HWND MakeScrolling(int x, int y, int w, int h, DWORD style, DWORD exStyle, std::uint32_t page,
                     int pos = 0) {
    // The child uses the recording class, so its scroll messages land in ScrollCalls.
    HWND wnd = ::CreateWindowExW(exStyle, MAKEINTATOM(ScrollingClass()), L"",
                                 WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    // Setting a range shows a bar the style lacks: only the bars the style has get one.
    SCROLLINFO info{sizeof(info), SIF_ALL | SIF_DISABLENOSCROLL, 0, 99, page, pos, 0};
    if (style & WS_VSCROLL) ::SetScrollInfo(wnd, SB_VERT, &info, FALSE);
    if (style & WS_HSCROLL) ::SetScrollInfo(wnd, SB_HORZ, &info, FALSE);
    TacSkinParams params;
    params.SkinSection = u"EDIT";
    // The fixture owns the handler until TearDown.
    handlers.push_back(
        TacMainWnd::Create<TacScrollWnd>(wnd, nullptr, manager.get(), params, true));
    return wnd;
  }
  TacScrollWnd& HandlerOf(HWND wnd) {
    // The cast assumes the window's handler was made by MakeScrolling.
    return *dynamic_cast<TacScrollWnd*>(HandlerOfWindow(wnd));
  }
  // A point of the vertical bar, y pixels from its top, in screen coordinates.
  POINT OnVertBar(HWND wnd, int y) {
    // x 8 lies inside the 17-wide bar, near its middle.
    const TRect r = VertScrollBarRect(HandlerOf(wnd), wnd);
    return {r.Left + 8, r.Top + y};
  }
  // The press goes to the non-client handler with a screen point, as for a click on the vertical
  // bar.
  void PressBar(HWND wnd, POINT p) {
    ::SendMessageW(wnd, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(p.x, p.y));
  }
  // WM_MOUSEMOVE carries client coordinates, so the screen point is converted first; points past
  // the client area arrive as negative or large values.
  void MoveTo(HWND wnd, POINT screen) {
    POINT c = screen;
    ::ScreenToClient(wnd, &c);
    ::SendMessageW(wnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
  }
  void Release(HWND wnd) { ::SendMessageW(wnd, WM_LBUTTONUP, 0, 0); }

  std::unique_ptr<TsSkinManager> manager;
  HWND parent = nullptr;
  std::vector<std::unique_ptr<TacMainWnd>> handlers;
};

// Shorthand for an expected WM_VSCROLL record.
constexpr TScrollCall V(int code, int pos = 0) { return {WM_VSCROLL, code, pos}; }

TEST_F(ScrollBars, TheBarsTakeTheirRoomFromTheClientArea) {
  // 117 wide minus a 17-pixel vertical bar leaves a 100 x 100 client; without WS_HSCROLL the
  // height stays whole.
  HWND wnd = MakeScrolling(10, 10, 117, 100, WS_VSCROLL, 0, 10);
  RECT client{};
  ::GetClientRect(wnd, &client);
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 100);
  TacScrollWnd& handler = HandlerOf(wnd);
  EXPECT_TRUE(handler.sBarVert->fScrollVisible);
  EXPECT_FALSE(handler.sBarHorz->fScrollVisible);
  const TRect bar = VertScrollBarRect(handler, wnd);
  EXPECT_EQ(bar.Right - bar.Left, 17);
  EXPECT_EQ(bar.Bottom - bar.Top, 100);
}

TEST_F(ScrollBars, AWindowThatGetsABarLaterShowsItAfterItsNextFrameChange) {
  // No scroll style, so MakeScrolling sets no range and the handler starts without a vertical bar.
  HWND wnd = MakeScrolling(10, 10, 117, 100, 0, 0, 10);
  EXPECT_FALSE(HandlerOf(wnd).sBarVert->fScrollVisible);
  ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_VSCROLL);
  ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  // The frame change recalculates the non-client area, after which the bar is visible and takes
  // its 17 pixels.
  EXPECT_TRUE(HandlerOf(wnd).sBarVert->fScrollVisible);
  RECT client{};
  ::GetClientRect(wnd, &client);
  EXPECT_EQ(client.right, 100);
}

TEST_F(ScrollBars, AHeldArrowRepeatsOnlyWhileTheMouseIsOnIt) {
  HWND wnd = MakeScrolling(10, 10, 117, 100, WS_VSCROLL, 0, 10);
  // y 90 lies in the second arrow, 83..100 of the 100-pixel bar, so the press scrolls a line down
  // at once and takes capture. The timer messages carry no point, so the repeat is judged by where
  // the real cursor is.
  const POINT arrow = OnVertBar(wnd, 90);
  ::SetCursorPos(arrow.x, arrow.y);
  PressBar(wnd, arrow);
  EXPECT_EQ(ScrollCalls, (std::vector<TScrollCall>{V(SB_LINEDOWN)}));
  EXPECT_EQ(::GetCapture(), wnd);

  ::SendMessageW(wnd, WM_TIMER, ScrollFirstRepeatTimerId, 0);
  EXPECT_FALSE(::KillTimer(wnd, ScrollFirstRepeatTimerId)) << "the first timer is replaced";
  // The first timer only starts the repeat timer and scrolls nothing itself.
  EXPECT_EQ(ScrollCalls.size(), 1u);
  ::SendMessageW(wnd, WM_TIMER, ScrollRepeatTimerId, 0);
  ::SendMessageW(wnd, WM_TIMER, ScrollRepeatTimerId, 0);
  // Each repeat tick over the arrow scrolls one more line.
  EXPECT_EQ(ScrollCalls.size(), 3u);
  const POINT off = OnVertBar(wnd, 50);
  ::SetCursorPos(off.x, off.y);
  ::SendMessageW(wnd, WM_TIMER, ScrollRepeatTimerId, 0);
  EXPECT_EQ(ScrollCalls.size(), 3u) << "off the arrow";
  ::SetCursorPos(arrow.x, arrow.y);
  ::SendMessageW(wnd, WM_TIMER, ScrollRepeatTimerId, 0);
  // Back on the arrow the repeat resumes, since the press was never ended.
  EXPECT_EQ(ScrollCalls.size(), 4u);
  Release(wnd);
  EXPECT_EQ(ScrollCalls.back(), V(SB_ENDSCROLL));
  EXPECT_EQ(ScrollTracking.PressedPart, spNone);
  EXPECT_NE(::GetCapture(), wnd);
}

TEST_F(ScrollBars, DraggingTheThumbReportsTrackedPositionsThenTheLastOne) {
  // Pages 10 and 0 give different thumbs, so the same mouse points map to different positions,
  // matching the geometry test's drag table.
  for (std::uint32_t page : {10u, 0u}) {
    ScrollCalls.clear();
    HWND wnd = MakeScrolling(10, 10, 117, 100, WS_VSCROLL, 0, page);
    // 20 pixels down hits the thumb, whose top is 17 at position 0, so the press starts tracking
    // instead of paging.
    PressBar(wnd, OnVertBar(wnd, 20));
    EXPECT_TRUE(HandlerOf(wnd).fThumbTracking);
    MoveTo(wnd, OnVertBar(wnd, 45));
    // y 200 is past the bar; the thumb stops at the track end and the position at the highest the
    // system would report.
    MoveTo(wnd, OnVertBar(wnd, 200));
    Release(wnd);
    const int end = page == 10 ? 90 : 99;  // never past what the system's own bar reports
    const int middle = page == 10 ? 45 : 51;
    // Every move sends SB_THUMBTRACK, and the release adds SB_THUMBPOSITION and SB_ENDSCROLL with
    // the last tracked position.
    EXPECT_EQ(ScrollCalls, (std::vector<TScrollCall>{V(SB_THUMBTRACK, middle),
                                                     V(SB_THUMBTRACK, end),
                                                     V(SB_THUMBPOSITION, end), V(SB_ENDSCROLL, end)}))
        << page;
    EXPECT_FALSE(HandlerOf(wnd).fThumbTracking);
    ::DestroyWindow(wnd);
  }
}

TEST_F(ScrollBars, AShiftClickJumpsOnceAndLeavesTheMouseToTheWindow) {
  HWND wnd = MakeScrolling(10, 10, 117, 100, WS_VSCROLL, 0, 10);
  // ScrollShiftDown is replaced for this one press and restored right away, so later code reads
  // the keyboard again.
  const auto keyboardShift = ScrollShiftDown;
  ScrollShiftDown = [] { return true; };
  PressBar(wnd, OnVertBar(wnd, 70));
  ScrollShiftDown = keyboardShift;
  // The thumb's centre under y 70: its top at 62, 45 of the 50 free pixels.
  EXPECT_EQ(ScrollCalls, (std::vector<TScrollCall>{V(SB_THUMBTRACK, 81)}));
  // A jump is a single SB_THUMBTRACK: no press remains, so no capture and no SB_ENDSCROLL follow.
  EXPECT_EQ(ScrollTracking.PressedPart, spNone);
  EXPECT_NE(::GetCapture(), wnd);
  ::SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  // Without capture the client mouse move reaches the window procedure.
  EXPECT_EQ(ClientMouseMoves, 1);
  ::SendMessageW(wnd, WM_NCLBUTTONUP, HTVSCROLL, 0);
  ::SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(21, 20));
  // A stray non-client button-up after the jump sends no scroll message and does not swallow later
  // moves.
  EXPECT_EQ(ClientMouseMoves, 2);
  EXPECT_EQ(ScrollCalls.size(), 1u);
}

TEST_F(ScrollBars, ALostCaptureEndsThePressAndAnotherWindowIsTrackedAfterIt) {
  HWND first = MakeScrolling(10, 10, 117, 100, WS_VSCROLL, 0, 10);
  HWND second = MakeScrolling(150, 10, 117, 100, WS_VSCROLL, 0, 10);
  // y 90 presses the first window's down arrow, starting its repeat timer.
  PressBar(first, OnVertBar(first, 90));
  ScrollCalls.clear();
  ::SetCapture(parent);  // a message box or a window switch takes the mouse
  // Losing capture ends the press as a release would: SB_ENDSCROLL, the repeat timer gone and no
  // pressed part left.
  EXPECT_EQ(ScrollCalls, (std::vector<TScrollCall>{V(SB_ENDSCROLL)}));
  EXPECT_FALSE(::KillTimer(first, ScrollFirstRepeatTimerId));
  EXPECT_EQ(ScrollTracking.PressedPart, spNone);
  ::ReleaseCapture();

  ScrollCalls.clear();
  // The shared tracking state is free again, so a press on another window starts its own thumb
  // drag; 45 is the page-10 position for the thumb top at 42.
  PressBar(second, OnVertBar(second, 20));
  EXPECT_TRUE(HandlerOf(second).fThumbTracking);
  MoveTo(second, OnVertBar(second, 45));
  Release(second);
  EXPECT_EQ(ScrollCalls, (std::vector<TScrollCall>{V(SB_THUMBTRACK, 45),
                                                   V(SB_THUMBPOSITION, 45), V(SB_ENDSCROLL, 45)}));
}

TEST_F(ScrollBars, ADraggedThumbWhoseCaptureIsLostIsPaintedAgain) {
  HWND wnd = MakeScrolling(10, 10, 117, 100, WS_VSCROLL, 0, 10);
  PressBar(wnd, OnVertBar(wnd, 20));
  MoveTo(wnd, OnVertBar(wnd, 45));
  ::SetCapture(parent);
  ::ReleaseCapture();
  // Tracking ends with the lost capture, and the last tracked position goes out with SB_ENDSCROLL.
  EXPECT_FALSE(HandlerOf(wnd).fThumbTracking);
  EXPECT_EQ(ScrollCalls.back(), V(SB_ENDSCROLL, 45));
}

TEST_F(ScrollBars, TheHotBarBelongsToItsWindow) {
  HWND first = MakeScrolling(10, 10, 117, 100, WS_VSCROLL, 0, 10);
  HWND second = MakeScrolling(150, 10, 117, 100, WS_VSCROLL, 0, 10);
  ::SendMessageW(first, WM_NCMOUSEMOVE, HTVSCROLL, 0);
  // A non-client move over the bar makes that window and bar hot; one window is hot at a time.
  EXPECT_EQ(ScrollTracking.HotWindow, first);
  EXPECT_EQ(ScrollTracking.HotBar, SB_VERT);
  ::SendMessageW(second, WM_NCMOUSEMOVE, HTVSCROLL, 0);
  EXPECT_EQ(ScrollTracking.HotWindow, second);
  EXPECT_FALSE(::KillTimer(first, ScrollHotTimerId)) << "the first window's hot timer stopped";
  ::DestroyWindow(second);
  // Destroying the hot window clears the shared state instead of keeping its handle, so the first
  // window can become hot again.
  EXPECT_EQ(ScrollTracking.HotWindow, nullptr);
  EXPECT_EQ(ScrollTracking.HotBar, -1);
  ::SendMessageW(first, WM_NCMOUSEMOVE, HTVSCROLL, 0);
  EXPECT_EQ(ScrollTracking.HotWindow, first);
}

TEST_F(ScrollBars, TheCornerIsASizeGripOnlyAtTheParentsCornerWithRightSideBars) {
  // Both bars, the window in the parent's bottom-right corner.
  HWND right = MakeScrolling(183, 83, 117, 117, WS_VSCROLL | WS_HSCROLL, 0, 10);
  // WS_EX_LEFTSCROLLBAR puts the vertical bar at the window's left edge, so its corner square is
  // bottom-left.
  HWND left = MakeScrolling(0, 0, 117, 117, WS_VSCROLL | WS_HSCROLL, WS_EX_LEFTSCROLLBAR, 10);
  RECT wr{};
  ::GetWindowRect(right, &wr);
  // 3 pixels in from the bottom-right lies in the corner square, which answers as a size grip;
  // higher up on the right edge it is the vertical bar.
  EXPECT_EQ(::SendMessageW(right, WM_NCHITTEST, 0, MAKELPARAM(wr.right - 3, wr.bottom - 3)),
            HTBOTTOMRIGHT);
  EXPECT_EQ(::SendMessageW(right, WM_NCHITTEST, 0, MAKELPARAM(wr.right - 3, wr.top + 50)),
            HTVSCROLL);
  ::GetWindowRect(left, &wr);
  const TRect bar = VertScrollBarRect(HandlerOf(left), left);
  EXPECT_EQ(bar.Left, wr.left) << "the vertical bar is on the left";
  EXPECT_NE(::SendMessageW(left, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 3, wr.bottom - 3)),
            HTBOTTOMRIGHT);
  ::SetWindowPos(left, nullptr, 183, 83, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::GetWindowRect(left, &wr);
  // Even moved into the parent's corner, a left-side corner does not become a size grip.
  EXPECT_NE(::SendMessageW(left, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 3, wr.bottom - 3)),
            HTBOTTOMRIGHT);
}

TEST_F(ScrollBars, TheBarIsPaintedFromItsSectionsWhereTheGeometryPutsEachPart) {
  // Flat sections: the track halves, the arrows and the thumb each in a colour of their own.
  const std::int32_t before = manager->AddNewSection(u"SCROLLBAR1V", -1, 0, 0x303030, 0, 3);
  const std::int32_t after = manager->AddNewSection(u"SCROLLBAR2V", -1, 0, 0x606060, 0, 3);
  const std::int32_t up = manager->AddNewSection(u"SCROLLBTNTOP", -1, 0x000000, 0x0000C0, 0, 3);
  const std::int32_t down =
      manager->AddNewSection(u"SCROLLBTNBOTTOM", -1, 0x000000, 0x00C000, 0, 3);
  const std::int32_t thumb = manager->AddNewSection(u"SCROLLSLIDERV", -1, 0, 0xC00000, 0, 3);
  // Both entries of each pair get the same section, so each track half paints alike whichever
  // entry a vertical bar reads.
  for (std::int32_t side : {asLeft, asTop}) manager->ConstData.Scrolls[side].SkinIndex = before;
  for (std::int32_t side : {asRight, asBottom}) manager->ConstData.Scrolls[side].SkinIndex = after;
  manager->ConstData.ScrollBtns[asTop].SkinIndex = up;
  manager->ConstData.ScrollBtns[asBottom].SkinIndex = down;
  manager->ConstData.Sliders[1].SkinIndex = thumb;
  HWND wnd = MakeScrolling(10, 10, 117, 100, WS_VSCROLL, 0, 10, 45);
  ::RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  // The window DC starts at the window's top-left, where the bar begins at x 100 after the
  // 100-pixel client.
  HDC dc = ::GetWindowDC(wnd);
  // Thumb 42..57 (size 16), its centre at 50 splits the track.
  // COLORREF is 0x00BBGGRR like TColor: the sections' colours read back unchanged. Column 101
  // is clear of the arrow glyphs.
  for (int y : {1, 16, 17, 41, 42, 57, 58, 82, 83, 98}) {
    // Rows on both sides of every boundary: 16/17 arrow to track, 41/42 into the thumb, 57/58 out
    // of it, 82/83 into the down arrow.
    const COLORREF expected = y < 17   ? 0x0000C0u
                              : y < 42 ? 0x303030u
                              : y < 58 ? 0xC00000u
                              : y < 83 ? 0x606060u
                                       : 0x00C000u;
    EXPECT_EQ(::GetPixel(dc, 101, y), expected) << y;
  }
  ::ReleaseDC(wnd, dc);
}

}  // namespace
