// Controls painted from the skin maker's "Captures" skin, read back from the screen and left as
// pictures in VELMORA_SKIN_CAPTURES_DIR, where captures_check.py compares each with the image the
// skin maker expects (tests/skin/controls/CMakeLists.txt runs both).
#include "ui/win32.h"

#include <gtest/gtest.h>

#include "skin/controls/editwnd_win.h"
#include "skin/controls/panels_win.h"
#include "skin/controls/scrollwnd_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "painted_fixture.h"
#include "screen_capture.h"

namespace {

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

  String captures;
};

TEST_F(SkinCapturesForTheChecker, EditFrames) {
  auto* edit = AddControl<TEdit>(form.get(), 10, 10, 120, 24);
  auto* memo = AddControl<TMemo>(form.get(), 150, 10, 120, 60);
  const HWND native = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"native", WS_CHILD | WS_VISIBLE, 10, 50, 120,
                                        24, form->Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SetFocus(form->Handle());
  AttachEdit(edit->Handle(), edit);
  AttachEdit(memo->Handle(), memo);
  AttachEdit(native, nullptr);
  Capture(edit->Handle(), u"edit_tedit");
  Capture(memo->Handle(), u"memo");
  Capture(native, u"edit_native");
  edit->SetFocus();
  ::UpdateWindow(edit->Handle());
  Capture(edit->Handle(), u"edit_focused");
}

TEST_F(SkinCapturesForTheChecker, SizeGrip) {
  const HWND grip = Native(L"SCROLLBAR", SBS_SIZEGRIP, L"", 200, 150, 20, 20);
  Attach<TacSizerWnd>(grip);
  ::RedrawWindow(grip, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Capture(grip, u"grip");
}

}  // namespace
