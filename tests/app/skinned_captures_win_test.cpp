// The register's windows under the skin maker's "Captures" skin, each control given the handler
// its kind names: the main window's entry panel and its edit, its search group, its grid with
// both bars over a scratch register of 300 rows, and the radio buttons of the delivery window,
// read back from the screen for captures_check.py.
#include "app/skinned_register.h"

#include <array>
#include <memory>
#include <vector>

#include "app/unit7_deliver_by_number.h"
#include "skin/controls/handlerkinds_win.h"
#include "skin/controls/panels_win.h"
#include "skin/controls/scrollwnd_win.h"
#include "skin/controls/screen_capture.h"
#include "skin/engine/skindispatch.h"

namespace {

// A scratch register long enough for the main grid's bar to have a thumb.
std::vector<TCarnetRow> ScratchRegister() {
  std::vector<TCarnetRow> rows;
  for (int i = 0; i < 300; ++i) rows.push_back(Pending(1000000 + i, u"HOLDER " + IntToStr(i)));
  return rows;
}

class SkinCapturesForTheChecker : public RegisterWindows {
 protected:
  SkinCapturesForTheChecker() : RegisterWindows(ScratchRegister()) {}
  void SetUp() override {
    captures = SkinCapturesFolder();
    if (captures.empty()) GTEST_SKIP() << "captures are taken for captures_check.py only";
    RegisterWindows::SetUp();
    ShowMainWindow();
    manager = std::make_unique<TsSkinManager>(nullptr);
    ASSERT_TRUE(LoadCapturesSkin(*manager));
  }
  void TearDown() override {
    for (auto& h : handlers)
      if (h && !h->Destroyed && dynamic_cast<TacScrollWnd*>(h.get()) != nullptr)
        UnhookScrollHandler(h->CtrlHandle, true, false, h);
    handlers.clear();
    RegisterWindows::TearDown();
    manager.reset();
  }

  // Every windowed control under parent gets the handler of its kind, parents first.
  void AttachByKind(TWinControl* parent) {
    static const std::array<StringView, ThirdPartyKindCount> lists = RegisterClassLists();
    for (int i = 0; i < parent->ControlCount(); ++i) {
      auto* win = dynamic_cast<TWinControl*>(parent->Controls(i));
      if (win == nullptr) continue;
      if (const TacHandlerClass make = HandlerClassOfKind(ControlKindOfClass(win->ClassName(), lists))) {
        TacSkinParams params;
        params.Control = win;
        handlers.push_back(make(win->Handle(), nullptr, manager.get(), params, true));
      }
      AttachByKind(win);
    }
  }
  TacMainWnd* HandlerOf(TWinControl* control) const {
    for (const auto& h : handlers)
      if (h->CtrlHandle == control->Handle()) return h.get();
    return nullptr;
  }
  static void Repaint(TWinControl* window) {
    ::RedrawWindow(window->Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  void Capture(TWinControl* control, const char16_t* scene) { SaveSkinCapture(control->Handle(), captures, scene); }

  String captures;
  std::unique_ptr<TsSkinManager> manager;
  std::vector<std::unique_ptr<TacMainWnd>> handlers;
};

TEST_F(SkinCapturesForTheChecker, EntryPanel) {
  AttachByKind(Form1);
  ::SetFocus(Form1->Handle());
  Repaint(Form1);
  Capture(static_cast<TWinControl*>(Form1->FindComponent(u"Panel1")), u"register_panel1");
  Capture(Form1->Edit1, u"register_edit1");
}

TEST_F(SkinCapturesForTheChecker, SearchGroup) {
  AttachByKind(Form1);
  ::SetFocus(Form1->Handle());
  Repaint(Form1);
  TRadioGroup* group = Form1->RadioGroup1;
  Capture(group, u"register_radiogroup1");
  // The caption over the parent's colour, the frame cut away behind it, in the text colour the
  // skin gives the window.
  auto* handler = dynamic_cast<TacGroupBoxWnd*>(HandlerOf(group));
  ASSERT_NE(handler, nullptr);
  SaveTextReference(captures, u"register_radiogroup1", handler->CaptionRect(),
                    reinterpret_cast<HFONT>(::SendMessageW(group->Handle(), WM_GETFONT, 0, 0)),
                    ResolveWindowFontColor(group->Handle(), manager->GetSkinIndex(u"GROUPBOX"), manager.get(), 0),
                    manager->GetGlobalColor(), group->Caption(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

TEST_F(SkinCapturesForTheChecker, MainGridFrameAndBars) {
  manager->ScrollsOptions()->SetScrollSize(18);  // bars 18 thick with arrows as long
  AttachByKind(Form1);
  ::SetFocus(Form1->Handle());
  Repaint(Form1);
  Capture(Form1->DBGrid1, u"register_dbgrid1");
}

TEST_F(SkinCapturesForTheChecker, DeliveryRadioButtons) {
  Form7->Show();  // checks RadioButton2
  AttachByKind(Form7);
  Form7->Edit5->SetFocus();
  Repaint(Form7);
  Capture(Form7->RadioButton1, u"register_radiobutton1");
  Capture(Form7->RadioButton2, u"register_radiobutton2");
  Form7->Hide();
}

}  // namespace
