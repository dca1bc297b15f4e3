// The fixture of the capture tests: the "Captures" skin on a default manager, the windows given
// handlers, and each window's picture left for captures_check.py; nothing runs without it.
#pragma once

#include "ui/win32.h"

#include <gtest/gtest.h>

#include "skin/controls/editwnd_win.h"
#include "skin/controls/scrollwnd_win.h"
#include "painted_fixture.h"
#include "screen_capture.h"

class SkinCapturesForTheChecker : public PaintedControls {
 protected:
  void SetUp() override {
    captures = SkinCapturesFolder();
    if (captures.empty()) GTEST_SKIP() << "captures are taken for captures_check.py only";
    PaintedControls::SetUp();
    ASSERT_TRUE(LoadCapturesSkin(*manager));
  }
  void TearDown() override {
    for (auto& h : handlers)
      if (h && !h->Destroyed) UnhookScrollHandler(h->CtrlHandle, true, false, h);
    PaintedControls::TearDown();
  }

  void AttachEdit(HWND wnd, TControl* control) {
    Attach<TacEditWnd>(wnd, u"EDIT", control);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  }
  void Capture(HWND wnd, const char16_t* scene) { SaveSkinCapture(wnd, captures, scene); }
  static void Show(HWND wnd) {
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  }
  // A rectangle the control answers, to hold against the place a scene of the skin maker names.
  static TRect Answer(HWND wnd, UINT msg, WPARAM wParam = 0) {
    RECT r{};
    ::SendMessageW(wnd, msg, wParam, reinterpret_cast<LPARAM>(&r));
    return TRect{r.left, r.top, r.right, r.bottom};
  }

  String captures;
};
