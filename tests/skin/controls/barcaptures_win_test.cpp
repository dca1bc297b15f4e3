// Range, tab and bar controls painted from the skin maker's "Captures" skin (a scroll-bar control,
// an up-down, a track bar, a tab control and status bars), read back from the screen for
// captures_check.py. Where the system lays parts out (tab items, a status bar's parts, a track
// bar's channel and thumb), the scene in the skin maker names the places Wine gives them; the
// tests check that the control still gives them, so a changed layout fails here and not as
// a picture that merely differs.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "skin/controls/bars_win.h"
#include "skin/controls/rangectl_win.h"
#include "skin/controls/scrollctl_win.h"
#include "skin/controls/tabctl_win.h"
#include "ui/scrollbar.h"
#include "ui/statusbar.h"
#include "captures_fixture.h"

namespace {

TEST_F(SkinCapturesForTheChecker, ScrollBarControls) {
  manager->ScrollsOptions()->SetScrollSize(18);
  ::SetCursorPos(0, 0);
  auto add = [&](TScrollBarKind kind, int left, int w, int h, int pos) {
    auto* bar = new TScrollBar(form.get());
    bar->SetParent(form.get());
    bar->SetKind(kind);
    bar->SetBounds(left, 10, w, h);
    bar->SetPageSize(10);
    bar->SetPosition(pos);
    Attach<TacSBWnd>(bar->Handle(), u"", bar);
    Show(bar->Handle());
    return bar;
  };
  TScrollBar* vertical = add(sbVertical, 10, 18, 150, 0);
  Capture(vertical->Handle(), u"scrollbar_control_top");
  vertical->SetPosition(90);
  Show(vertical->Handle());
  Capture(vertical->Handle(), u"scrollbar_control_end");
  // The second arrow under the mouse: it is hot, and both track halves with it.
  TScrollBar* horizontal = add(sbHorizontal, 40, 150, 18, 45);
  POINT over{141, 9};
  ::ClientToScreen(horizontal->Handle(), &over);
  ::SendMessageW(horizontal->Handle(), WM_NCHITTEST, 0, MAKELPARAM(over.x, over.y));
  Show(horizontal->Handle());
  Capture(horizontal->Handle(), u"scrollbar_control_hot");
}

TEST_F(SkinCapturesForTheChecker, ScrollBarControlWithATallArrow) {
  ASSERT_TRUE(LoadCapturesSkin(*manager, u"CapturesTall"));
  manager->ScrollsOptions()->SetScrollSize(18);
  ::SetCursorPos(0, 0);
  auto* bar = new TScrollBar(form.get());
  bar->SetParent(form.get());
  bar->SetKind(sbVertical);
  bar->SetBounds(10, 10, 18, 150);
  bar->SetPageSize(10);
  bar->SetPosition(50);
  Attach<TacSBWnd>(bar->Handle(), u"", bar);
  Show(bar->Handle());
  Capture(bar->Handle(), u"scrollbar_control_tall");
}

TEST_F(SkinCapturesForTheChecker, UpDown) {
  const HWND wnd = Native(UPDOWN_CLASSW, 0, L"", 10, 10, 16, 23);
  Attach<TacSpinWnd>(wnd);
  ::SetCursorPos(0, 0);
  Show(wnd);
  Capture(wnd, u"updown_normal");
  // Each half takes its state from where the mouse is when it paints.
  POINT lower{8, 17};
  ::ClientToScreen(wnd, &lower);
  ::SetCursorPos(lower.x, lower.y);
  Show(wnd);
  Capture(wnd, u"updown_lower_hot");
  ::SetCursorPos(0, 0);
}

TEST_F(SkinCapturesForTheChecker, TrackBar) {
  const HWND wnd = Native(TRACKBAR_CLASSW, TBS_AUTOTICKS, L"", 10, 10, 230, 40);
  ::SendMessageW(wnd, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  ::SendMessageW(wnd, TBM_SETTICFREQ, 1, 0);
  ::SendMessageW(wnd, TBM_SETPOS, TRUE, 3);
  Attach<TacTrackWnd>(wnd);
  ::SetCursorPos(0, 0);
  Show(wnd);
  EXPECT_EQ(Answer(wnd, TBM_GETCHANNELRECT), (TRect{8, 9, 222, 13}));
  EXPECT_EQ(Answer(wnd, TBM_GETTHUMBRECT), (TRect{68, 2, 79, 23}));
  EXPECT_EQ(::SendMessageW(wnd, TBM_GETNUMTICS, 0, 0), 11);
  Capture(wnd, u"trackbar");
}

TEST_F(SkinCapturesForTheChecker, TabControl) {
  const HWND wnd = Native(WC_TABCONTROLW, TCS_FIXEDWIDTH, L"", 10, 10, 240, 120);
  ::SendMessageW(wnd, TCM_SETITEMSIZE, 0, MAKELPARAM(60, 20));
  for (int i = 0; i < 3; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(wnd, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  ::SendMessageW(wnd, TCM_SETCURSEL, 1, 0);
  Attach<TacTabControlWnd>(wnd);
  Show(wnd);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Answer(wnd, TCM_GETITEMRECT, i), (TRect{2 + 60 * i, 2, 62 + 60 * i, 22}));
  RECT r{0, 0, 240, 120};
  ::SendMessageW(wnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ((TRect{r.left, r.top, r.right, r.bottom}), (TRect{4, 24, 236, 116}));
  Capture(wnd, u"tabs_top");
}

TEST_F(SkinCapturesForTheChecker, StatusBars) {
  auto add = [&](const char16_t* section) {
    auto* bar = new TStatusBar(form.get());
    bar->SetParent(form.get());
    bar->AddPanel(80);
    bar->AddPanel(100);
    bar->AddPanel(80);
    Attach<TacStatusBarWnd>(bar->Handle(), section, bar);
    Show(bar->Handle());
    return bar;
  };
  TStatusBar* plain = add(u"");
  EXPECT_EQ(plain->Height(), 19);
  const TRect parts[] = {{0, 2, 80, 19}, {82, 2, 180, 19}, {182, 2, 320, 19}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Answer(plain->Handle(), SB_GETRECT, i), parts[i]);
  Capture(plain->Handle(), u"statusbar_dividers");
  TStatusBar* panels = add(u"STATUSBARPANELS");
  Capture(panels->Handle(), u"statusbar_panels");
}

}  // namespace
