// The register's windows each captured whole, frame included, under a provider and the "Captured
// windows" skin, the controls skinned through the manager's class lists; each control's rectangle
// is cut out of the window's capture for captures_check.py, which compares it with the image the
// skin maker composes.
#include "app/skinned_register.h"

#include "app/unit1_main_window.h"
#include "skin/controls/panels_win.h"
#include "skin/engine/skindispatch.h"
#include "skin/windows/ctrladapter_win.h"

namespace {

class WindowCapturesForTheChecker : public SkinnedRegisterWindows {
 protected:
  WindowCapturesForTheChecker() : SkinnedRegisterWindows(AlternatingRequests(3000000, u"TITULAIRE ")) {}
  void SetUp() override {
    captures = SkinCapturesFolder();
    if (captures.empty()) GTEST_SKIP() << "captures are taken for captures_check.py only";
    SkinnedRegisterWindows::SetUp();
    ::SetCursorPos(0, 0);  // no control under the mouse
    manager->ScrollsOptions()->SetScrollSize(18);  // bars 18 thick with arrows as long
  }

  // The window shown under its provider with no control focused, captured whole.
  void CaptureWindow(TForm* form) {
    provider = Provide(form);
    ::SetFocus(form->Handle());
    Redraw(form);
    whole = CaptureWholeWindow(form->Handle());
    ::GetWindowRect(form->Handle(), &windowRect);
  }
  // The control's rectangle of the window's capture, as its scene.
  void Cut(TWinControl* control, const char16_t* scene) {
    RECT r{};
    ::GetWindowRect(control->Handle(), &r);
    TBitmap part;
    part.SetPixelFormat(pf24bit);
    part.SetSize(r.right - r.left, r.bottom - r.top);
    ::BitBlt(part.Canvas()->Handle(), 0, 0, part.Width(), part.Height(), whole->Canvas()->Handle(),
             r.left - windowRect.left, r.top - windowRect.top, SRCCOPY);
    part.SaveToFile(captures + scene + u".bmp");
  }
  TacMainWnd* HandlerOf(TWinControl* control) const {
    TacCtrlAdapter* adapter = provider->CtrlAdapter();
    const std::int32_t at = adapter != nullptr ? adapter->IndexOf(control) : -1;
    return at >= 0 ? adapter->GetItem(at)->ScrollWnd.get() : nullptr;
  }

  String captures;
  TsSkinProvider* provider = nullptr;
  std::unique_ptr<TBitmap> whole;
  RECT windowRect{};
};

TEST_F(WindowCapturesForTheChecker, MainWindow) {
  ShowMainWindow();
  CaptureWindow(Form1);
  Cut(static_cast<TWinControl*>(Form1->FindComponent(u"Panel1")), u"window_panel1");
  Cut(Form1->Edit1, u"window_edit1");
  Cut(Form1->DBGrid1, u"window_dbgrid1");
  TRadioGroup* group = Form1->RadioGroup1;
  Cut(group, u"window_radiogroup1");
  // The caption over the parent's colour in the text colour the skin gives the window.
  auto* handler = dynamic_cast<TacGroupBoxWnd*>(HandlerOf(group));
  ASSERT_NE(handler, nullptr);
  SaveTextReference(captures, u"window_radiogroup1", handler->CaptionRect(), group->Font()->Handle(),
                    ResolveWindowFontColor(group->Handle(), manager->GetSkinIndex(u"GROUPBOX"), manager.get(), 0),
                    manager->GetGlobalColor(), group->Caption(), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    AboveChildren(group->Handle()));  // its buttons paint themselves
}

}  // namespace
