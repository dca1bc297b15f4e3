// The application's idle tracking of the control under the system's pointer, and of the control
// whose hint comes, when the form holding that control is freed under the pointer. Run on a
// display of its own (tests/ui/CMakeLists.txt): the test moves the display's one pointer.
#include <gtest/gtest.h>

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/real_input_win.h"
#include "ui/toolbar.h"

namespace {

// A panel that counts the times the application tells it the mouse came.
class TEnterPanel : public TPanel {
  VELMORA_CLASS(TEnterPanel, TPanel)
  VELMORA_MESSAGES(VELMORA_ON(CM_MOUSEENTER, CMMouseEnter))

 public:
  explicit TEnterPanel(TComponent* owner) : TPanel(owner) {}
  int Entered = 0;

 private:
  void CMMouseEnter(TMessage& message) {
    ++Entered;
    Inherited(message);
  }
};

// A form with a panel and a tool bar with one button, each with a hint.
struct TPointerForm {
  TPointerForm() {
    Form->SetBounds(100, 100, 300, 200);
    Panel = new TEnterPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(10, 60, 120, 80);
    auto* bar = new TToolBar(Form.get());
    bar->SetParent(Form.get());
    Button = new TToolButton(Form.get());
    bar->Add(Button);
    for (TControl* control : {static_cast<TControl*>(Panel), static_cast<TControl*>(Button)}) {
      control->SetHint(u"hint");
      control->SetShowHint(true);
    }
    Form->Show();
    Application->ProcessMessages();
  }

  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TEnterPanel* Panel;
  TToolButton* Button;
};

// The pointer rests on a control while its form is freed; the application's idle handling then
// runs with the pointer where the control was. Before, the hint (cancelled by a key, as Escape
// does when it closes a form) dropped the one free notification that the tracking of the control
// under the pointer shared with it, and the idle handling reached the freed control.
TEST(PointerTracking, AFormFreedUnderThePointerLeavesTheIdleHandlingNoFreedControl) {
  TUiHarness harness;
  const struct {
    const char* Name;
    bool OnButton;   // the tool button (a graphic control), else the panel (a window)
    bool HintShown;  // the hint came, then a key cancelled it
  } cases[] = {
      {"window", false, false},
      {"graphic control", true, false},
      {"window whose hint came and went", false, true},
      {"graphic control whose hint came and went", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto shown = std::make_unique<TPointerForm>();
    TControl* control = c.OnButton ? static_cast<TControl*>(shown->Button) : shown->Panel;
    RestPointerOn(control);
    RunIdle();
    if (c.HintShown) {
      ::Sleep(static_cast<DWORD>(Application->HintPause() + 100));
      RunIdle();
      ASSERT_NE(Application->HintWindow(), nullptr) << "no hint came";
      PressWithKeyboard(VK_SHIFT);
      EXPECT_EQ(Application->HintWindow(), nullptr) << "the key left the hint";
    }
    shown.reset();
    RunIdle();

    // The tracking goes on: a control that comes under the pointer hears of it.
    TPointerForm next;
    RestPointerOn(next.Panel);
    RunIdle();
    EXPECT_EQ(next.Panel->Entered, 1);
  }
}

}  // namespace
