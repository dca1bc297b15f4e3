// The printed lists' previews worked as a clerk works them, with the system's own pointer and
// keys: the pointer resting on a tool button of the preview while Escape closes it.
#include "app/register_windows.h"

#include "app/list_buttons.h"
#include "app/printed_lists.h"
#include "app/unit11_gold_cards.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxPreviewPages.h"
#include "report_output/frxPreviewForm_win.h"
#include "ui/real_input_win.h"
#include "ui/toolbar.h"

namespace {

class ListPreviews : public RegisterWindows {
 protected:
  ListPreviews()
      : RegisterWindows({Pending(1111111, u"O'BRIEN ANNE", Now() - 1),
                         Delivered(2222222, u"KACI LEILA", Now() - 2)}) {
    Register.AddGoldCards({{u"\u0628\u0646 \u0639\u0644\u064A", u"\u0623\u062D\u0645\u062F", u"6280 1"},
                           DeliveredCard(u"HADDAD", u"Samira", u"6280 2")});
  }

  void SetUp() override {
    RegisterWindows::SetUp();
    ShowMainWindow();
  }
};

// The preview is freed under the pointer while the application tracks the button beneath it (the
// hint's control too, once the hint came): the next idle handling must not reach the freed button.
TEST_F(ListPreviews, EscapeWithThePointerOnAToolButtonLeavesTheProgramRunning) {
  for (const TListButton& list : ListButtons())
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(StringToUtf8(list.Report->Name()) + " round " + std::to_string(round));
      if (list.Window == Form11) Form11->Show();
      bool escaped = false;
      WhenPreviewPrepared(list.Report, [&](TfrxPreviewForm& preview) {
        // A different button each round; the later rounds wait for the button's hint.
        TToolButton* buttons[] = {preview.PrintB, preview.FindB, preview.ZoomPlusB,
                                  preview.PdfB, preview.FirstB};
        TToolButton* button = buttons[round];
        ASSERT_TRUE(button->Visible());
        RestPointerOn(button);
        RunIdle();
        if (round >= 3) {
          ::Sleep(static_cast<DWORD>(Application->HintPause() + 100));
          RunIdle();
        }
        PressWithKeyboard(VK_ESCAPE);
        escaped = preview.ModalResult() != mrNone;
      });
      Harness.Click(FindComponentAs<TControl>(list.Window, list.Button));
      Harness.Check();
      EXPECT_TRUE(escaped) << "Escape did not close the preview";
      // The pointer still rests where the freed button was.
      RunIdle();
      RestPointerOn(list.Window);
      RunIdle();
      EXPECT_EQ(Harness.ModalForm(), nullptr);
      if (list.Window == Form11) Form11->Close();
    }
}

}  // namespace
