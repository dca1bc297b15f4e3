// Controls painted from the skin maker's "Captures" skin, read back from the screen and left as
// pictures in VELMORA_SKIN_CAPTURES_DIR, where captures_check.py compares each with the image the
// skin maker expects (tests/skin/controls/CMakeLists.txt runs both).
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/files.h"
#include "base/ustring.h"
#include "skin/controls/editwnd_win.h"
#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/skinmanager.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "painted_fixture.h"

namespace {

class SkinCapturesForTheChecker : public PaintedControls {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("VELMORA_SKIN_CAPTURES_DIR");
    if (dir == nullptr) GTEST_SKIP() << "captures are taken for captures_check.py only";
    captures = IncludeTrailingPathDelimiter(AsciiToString(dir));
    ForceDirectories(captures);
    PaintedControls::SetUp();
    // No cross-fade: the controls paint nothing while one runs.
    manager->AnimEffects()->SkinChanging->FActive = false;
    manager->SetSkinDirectory(ExpandFileName(AsciiToString(VELMORA_TEST_SKINS "/captures")));
    manager->SetSkinName(u"Captures");
    ASSERT_TRUE(manager->CommonSkinData.Active);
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
  // The window as the screen shows it, frame included, as a 24-bit picture named after its scene.
  void Capture(HWND wnd, const char16_t* scene) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(r.right - r.left, r.bottom - r.top);
    HDC dc = ::GetWindowDC(wnd);
    ::BitBlt(bmp.Canvas()->Handle(), 0, 0, bmp.Width(), bmp.Height(), dc, 0, 0, SRCCOPY);
    ::ReleaseDC(wnd, dc);
    bmp.SaveToFile(captures + scene + u".bmp");
  }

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

}  // namespace
