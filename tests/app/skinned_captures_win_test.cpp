// The register's windows under the skin maker's "Captures" skin, each control given the handler
// its kind names: the main window's entry panel and its edit, its search group, its grid with
// both bars over a scratch register of 300 rows, and the radio buttons of the delivery window,
// read back from the screen for captures_check.py.
#include "app/skinned_register.h"

#include <array>
#include <memory>
#include <vector>

#include "app/unit14_installation.h"
#include "app/unit7_deliver_by_number.h"
#include "skin/controls/check_text_reference.h"
#include "skin/controls/checkbox_win.h"
#include "skin/controls/handlerkinds_win.h"
#include "skin/controls/panellayout.h"
#include "skin/controls/panels_win.h"
#include "skin/controls/scrollwnd_win.h"
#include "skin/controls/screen_capture.h"
#include "skin/controls/speedbutton_win.h"
#include "skin/engine/commondata.h"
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
  // A check box or radio button with the reference of its caption.
  void CaptureWithCaption(TWinControl* control, const char16_t* scene) {
    Capture(control, scene);
    auto* handler = dynamic_cast<TacCheckBoxWnd*>(HandlerOf(control));
    ASSERT_NE(handler, nullptr);
    SaveCheckTextReference(captures, scene, *handler, *control, *manager);
  }

  String captures;
  std::unique_ptr<TsSkinManager> manager;
  std::vector<std::unique_ptr<TacMainWnd>> handlers;
};

TEST_F(SkinCapturesForTheChecker, EntryPanel) {
  AttachByKind(Form1);
  // The save button has no window: its handler hooks the control, as the adapter hooks it.
  TsCommonData saveData(nullptr, true);
  saveData.WriteSkinManager(manager.get());
  saveData.FOwnerControl = Form1->SpeedButton1;
  TacSpeedButtonHandler save(Form1->SpeedButton1, u"SPEEDBUTTON", manager.get(), &saveData);
  saveData.UpdateIndexes(true);
  ::SetFocus(Form1->Handle());
  Repaint(Form1);
  Capture(static_cast<TWinControl*>(Form1->FindComponent(u"Panel1")), u"register_panel1");
  // The label paints itself over the panel: no handler takes labels without a provider, so it
  // shows its own colour (the panel's) under its caption, as it does unskinned.
  auto* label = static_cast<TLabel*>(Form1->FindComponent(u"Label2"));
  ASSERT_FALSE(label->Transparent());
  SaveTextReference(captures, u"register_panel1", label->BoundsRect(), label->Font()->Handle(), label->Font()->Color(),
                    label->Color(), label->Caption(), DT_LEFT | DT_EXPANDTABS);
  Capture(Form1->Edit1, u"register_edit1");
  // The title band shows the panel under it, its caption in the text colour of that panel's
  // section, centred in a band one line high; the panel's frame reaches a pixel into its sides.
  auto* title = static_cast<TWinControl*>(Form1->FindComponent(u"Panel2"));
  Capture(title, u"register_panel2");
  TBitmap measure;
  measure.Canvas()->SetFont(title->Font());
  const TRect band = CentredTextBand({0, 0, title->Width(), title->Height()}, measure.Canvas()->TextHeight(u"Wg"));
  const TsGenState& under = manager->gd[manager->GetSkinIndex(u"GROUPBOX")].Props[0];
  SaveTextReference(captures, u"register_panel2", band, title->Font()->Handle(), under.FontColor.Color,
                    under.Color, title->Caption(), DT_CENTER | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER,
                    {1, 0, title->Width() - 1, title->Height()});
  // The save button fills its panel: the button's section with its caption where the handler
  // lays it out.
  Capture(Form1->SpeedButton1->Parent(), u"register_speedbutton1");
  const TsGenState& normal = manager->gd[manager->GetSkinIndex(u"SPEEDBUTTON")].Props[0];
  SaveTextReference(captures, u"register_speedbutton1", save.CaptionRect(), Form1->SpeedButton1->Font()->Handle(),
                    normal.FontColor.Color, normal.Color, Form1->SpeedButton1->Caption(),
                    DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS);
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
  SaveTextReference(captures, u"register_radiogroup1", handler->CaptionRect(), group->Font()->Handle(),
                    ResolveWindowFontColor(group->Handle(), manager->GetSkinIndex(u"GROUPBOX"), manager.get(), 0),
                    manager->GetGlobalColor(), group->Caption(), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    AboveChildren(group->Handle()));  // its buttons paint themselves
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
  CaptureWithCaption(Form7->RadioButton1, u"register_radiobutton1");
  CaptureWithCaption(Form7->RadioButton2, u"register_radiobutton2");
  Form7->Hide();
}

TEST_F(SkinCapturesForTheChecker, InstallationCombos) {
  // A disabled control over a window without a skin fades toward the window's colour: the skin's
  // main colour here, so that the expected image holds none of the system's colours.
  Form14->SetColor(manager->GetGlobalColor());
  Form14->Show();
  AttachByKind(Form14);
  Repaint(Form14);
  Capture(Form14->ComboBox1, u"register_combobox1");
  Capture(Form14->ComboBox2, u"register_combobox2");
  Form14->Hide();
}

}  // namespace
