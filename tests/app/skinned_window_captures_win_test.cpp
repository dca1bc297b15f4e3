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
    Recapture(form);
  }
  void Recapture(TForm* form) {
    Redraw(form);
    whole = CaptureWholeWindow(form->Handle());
    ::GetWindowRect(form->Handle(), &windowRect);
  }
  // The control's rectangle of the window's capture, as its scene; a control without a window of
  // its own is cut at its place in its parent.
  void Cut(TControl* control, const char16_t* scene) {
    const TPoint at = control->Parent()->ClientToScreen(TPoint{control->Left(), control->Top()});
    TBitmap part;
    part.SetPixelFormat(pf24bit);
    part.SetSize(control->Width(), control->Height());
    ::BitBlt(part.Canvas()->Handle(), 0, 0, part.Width(), part.Height(), whole->Canvas()->Handle(),
             at.X - windowRect.left, at.Y - windowRect.top, SRCCOPY);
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
  Cut(static_cast<TWinControl*>(Form1->FindComponent(u"Panel12")), u"window_panel12");
  Cut(Form1->DateTimePicker1, u"window_datetimepicker1");
  Cut(Form1->DateTimePicker2, u"window_datetimepicker2");
  Cut(static_cast<TControl*>(Form1->FindComponent(u"SpeedButton4")), u"window_speedbutton4");
  auto* flat = static_cast<TControl*>(Form1->FindComponent(u"SpeedButton12"));
  Cut(flat, u"window_speedbutton12");
  // The caption over the parent's colour in the text colour the skin gives the window.
  auto* handler = dynamic_cast<TacGroupBoxWnd*>(HandlerOf(group));
  ASSERT_NE(handler, nullptr);
  SaveTextReference(captures, u"window_radiogroup1", handler->CaptionRect(), group->Font()->Handle(),
                    ResolveWindowFontColor(group->Handle(), manager->GetSkinIndex(u"GROUPBOX"), manager.get(), 0),
                    manager->GetGlobalColor(), group->Caption(), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    AboveChildren(group->Handle()));  // its buttons paint themselves

  // The flat speed button under the mouse (told as the application's mouse idle tells it), then
  // held down: released away from it, so that it is not clicked.
  const TPoint inside{flat->Left() + 20, flat->Top() + 10};
  TWinControl* parent = flat->Parent();
  const TPoint screen = parent->ClientToScreen(inside);
  ::SetCursorPos(screen.X, screen.Y);
  flat->Perform(CM_MOUSEENTER);
  Harness.MouseMove(flat, 20, 10);
  Recapture(Form1);
  Cut(flat, u"window_speedbutton12_hot");
  ::SendMessageW(parent->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.X, inside.Y));
  Recapture(Form1);
  Cut(flat, u"window_speedbutton12_pressed");
  ::SendMessageW(parent->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-50, -50));
  ::SendMessageW(parent->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(-50, -50));
  ::SetCursorPos(0, 0);
  flat->Perform(CM_MOUSELEAVE);
  Harness.ProcessMessages();
}

}  // namespace
