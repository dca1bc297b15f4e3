// Dialog routines: what they ask through the dialog service and what they return, the real
// message and input dialogs, and hints.
#include <gtest/gtest.h>

#include <optional>

#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/harness.h"
#include "ui/hintwindow.h"
#include "ui/screen.h"
#include "ui/stdctrls.h"

TEST(DialogsTest, MessageDlgAsksWithItsTypeAndButtonsAndReturnsTheAnswer) {
  TUiHarness harness;
  // The harness records each dialog and answers it without showing it; this queues mrNo for the
  // next message dialog.
  harness.AnswerMessageDlg(mrNo);
  EXPECT_EQ(MessageDlgPos(u"Ete vous sur de supprimer \" BENALI Karim \" de la liste de carte d'OR ",
                          mtWarning, mbYesNo, 0, -1, -1),
            mrNo);
  // The second dialog, which has only an OK button, comes back mrOk.
  EXPECT_EQ(MessageDlg(u"BENALI Karim a été supprimé de la liste de carte d'OR ", mtInformation,
                       {mbOK}),
            mrOk);
  ASSERT_EQ(harness.Dialogs().size(), 2u);
  EXPECT_EQ(harness.Dialogs()[0].Kind, TShownDialog::dkMessageDlg);
  // The caption comes from the dialog type: Warning for mtWarning and Information for
  // mtInformation.
  EXPECT_EQ(harness.Dialogs()[0].Caption, u"Warning");
  EXPECT_EQ(harness.Dialogs()[0].DlgType, mtWarning);
  EXPECT_EQ(harness.Dialogs()[0].Buttons, mbYesNo);
  EXPECT_EQ(harness.Dialogs()[1].Caption, u"Information");
}

TEST(DialogsTest, ShowMessageAndApplicationMessageBoxAreCaptionedAsTheyShouldBe) {
  TUiHarness harness;
  Application->SetTitle(u"VELMORA");
  ShowMessage(u"Carnet Livré ");
  Application->MessageBox(u"Carnet Enregistré", u"VELM", MB_OK);
  ASSERT_EQ(harness.Dialogs().size(), 2u);
  // ShowMessage is captioned with the application title and has only an OK button;
  // Application->MessageBox keeps the caption passed to it.
  EXPECT_EQ(harness.Dialogs()[0].Caption, u"VELMORA");
  EXPECT_EQ(harness.Dialogs()[0].Text, u"Carnet Livré ");
  EXPECT_EQ(harness.Dialogs()[0].Buttons, TMsgDlgButtons{mbOK});
  EXPECT_EQ(harness.Dialogs()[1].Kind, TShownDialog::dkMessageBox);
  EXPECT_EQ(harness.Dialogs()[1].Caption, u"VELM");
}

TEST(DialogsTest, InputBoxGivesTheDefaultWhenCancelled) {
  TUiHarness harness;
  harness.AnswerInputQuery(true, u"150");
  // The queued answer confirms with "150"; the second call, with nothing queued, returns the
  // default "100".
  EXPECT_EQ(InputBox(u"Zoom", u"Valeur :", u"100"), u"150");
  EXPECT_EQ(InputBox(u"Zoom", u"Valeur :", u"100"), u"100");
  EXPECT_EQ(harness.Dialogs()[0].Text, u"Valeur :");
}

TEST(DialogsTest, FileDialogsChangeTheFileNameOnlyWhenAFileIsChosen) {
  TUiHarness harness;
  TSaveDialog save(nullptr);
  save.FileName = u"rapport.pdf";
  // Without a queued answer Execute returns false and FileName keeps its old value.
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(save.FileName, u"rapport.pdf");
  harness.AnswerFileDialog(true, u"C:\\temp\\liste.pdf");
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, u"C:\\temp\\liste.pdf");
  // Both Execute calls are recorded, so the chosen one is the second entry.
  EXPECT_EQ(harness.Dialogs()[1].Kind, TShownDialog::dkFileDialog);
}

TEST(DialogsTest, ShellRequestsAreRecordedInsteadOfRun) {
  TUiHarness harness;
  // ShellExecute results above 32 mean success; the request is only recorded, with its operation,
  // target and show command.
  EXPECT_GT(ShellExecute(nullptr, u"open", u"https://", u"", u"", SW_HIDE), 32);
  ASSERT_EQ(harness.Dialogs().size(), 1u);
  EXPECT_EQ(harness.Dialogs()[0].Operation, u"open");
  EXPECT_EQ(harness.Dialogs()[0].Text, u"https://");
  EXPECT_EQ(harness.Dialogs()[0].Flags, static_cast<UINT>(SW_HIDE));

  const unsigned char item[] = {0, 0};
  TShellExecuteRequest request;
  request.Owner = Application->Handle();
  request.IDList = item;
  request.Mask = SEE_MASK_INVOKEIDLIST;
  request.ShowCmd = SW_SHOW;
  EXPECT_NE(DialogService().ShellExecute(request), 0);
  ASSERT_EQ(harness.Dialogs().size(), 2u);
  EXPECT_EQ(harness.Dialogs()[1].IDList, item);
  // 12 is the value of SEE_MASK_INVOKEIDLIST, set above, so the mask is passed through unchanged.
  EXPECT_EQ(harness.Dialogs()[1].Mask, 12u);
  EXPECT_EQ(harness.Dialogs()[1].Owner, Application->Handle());
}

TEST(DialogsTest, TheMessageDialogHasAButtonPerAnswerWithYesAsDefaultAndNoAsCancel) {
  TUiHarness harness;
  TMessageDlgRequest request;
  request.Message = u"Supprimer ?";
  request.Caption = u"Warning";
  request.DlgType = mtWarning;
  request.Buttons = mbYesNo;
  std::unique_ptr<TForm> dialog(CreateMessageDialog(request));
  EXPECT_EQ(dialog->ClassName(), u"TMessageForm");
  auto* yes = dynamic_cast<TButton*>(dialog->FindComponent(u"Yes"));
  auto* no = dynamic_cast<TButton*>(dialog->FindComponent(u"No"));
  ASSERT_NE(yes, nullptr);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(dialog->Caption(), u"Warning");
  EXPECT_TRUE(yes->Default());
  // Yes is the default button and No the cancel button, so both clicking No and pressing Escape
  // end the dialog with mrNo.
  EXPECT_TRUE(no->Cancel());
  EXPECT_EQ(dynamic_cast<TLabel*>(dialog->FindComponent(u"Message"))->Caption(), u"Supprimer ?");

  harness.WhenModal(dialog.get(), [&] { harness.Click(no); });
  EXPECT_EQ(harness.ShowModal(dialog.get()), mrNo);
  // Escape is sent to the Yes button, yet the result is the cancel button's answer, mrNo.
  harness.WhenModal(dialog.get(), [&] { harness.PressKey(yes, VK_ESCAPE); });
  EXPECT_EQ(harness.ShowModal(dialog.get()), mrNo);
}

TEST(DialogsTest, TheSystemInputQueryReturnsTheTextTyped) {
  TUiHarness harness;
  TInputQueryRequest request{u"Page", u"Numéro :", u"1"};
  // The action waits until the input query's modal form exists, then types "12" and presses Enter
  // in the focused edit.
  harness.PostWhen(u"the input query", [&] { return harness.ModalForm() != nullptr; }, [&] {
    TCustomForm* dialog = harness.ModalForm();
    EXPECT_EQ(dialog->Caption(), u"Page");
    auto* edit = static_cast<TEdit*>(dialog->ActiveControl());
    edit->SetText(u"12");
    harness.PressKey(edit, VK_RETURN);
  });
  EXPECT_TRUE(SystemDialogService().InputQuery(request));
  harness.Check();
  // Confirming copies the typed text into request.Value.
  EXPECT_EQ(request.Value, u"12");
}

namespace {

class THintHandler : public TObject {
 public:
  bool Allow = true;
  // Appends " !" to the hint text, allows or forbids the hint through Allow, and records the
  // control the hint belongs to.
  void OnShowHint(String& hintStr, bool& canShow, THintInfo& info) {
    hintStr += u" !";
    canShow = Allow;
    Control = info.HintControl;
  }
  TControl* Control = nullptr;
};

// A label with the hint on the form, shown.
TLabel* ShownHintedLabel(TForm& form, const String& hint) {
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetBounds(10, 10, 100, 20);
  label->SetHint(hint);
  label->SetShowHint(true);
  form.Show();
  return label;
}

// A hint window that remembers what the application measured it with.
class TMeasuredHintWindow : public THintWindow {
  VELMORA_CLASS(TMeasuredHintWindow, THintWindow)

 public:
  explicit TMeasuredHintWindow(TComponent* owner) : THintWindow(owner) {}
  // Records the maximum width the application measures with, then measures as the base class does.
  TRect CalcHintRect(int maxWidth, const String& hint, const void* data) override {
    MeasuredMaxWidth = maxWidth;
    return THintWindow::CalcHintRect(maxWidth, hint, data);
  }
  int MeasuredMaxWidth = -1;
};

}  // namespace

TEST(DialogsTest, AHintShowsTheShortPartOfTheControlsHint) {
  TUiHarness harness;
  THintHandler handler;
  TForm form(nullptr);
  // Only the text before '|' is shown as the hint; the part after it is not.
  TLabel* label = ShownHintedLabel(form, u"DOUBLE CLICK POUR MODIFIER LES INFORMATIONS|long");
  Application->OnShowHint = TShowHintEvent(&handler, &THintHandler::OnShowHint);

  Application->HintMouseMessage(label, TMessage{WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0});
  TPoint cursor = label->ClientToScreen(Point(5, 5));
  Application->ActivateHint(POINT{cursor.X, cursor.Y});
  ASSERT_NE(Application->HintWindow(), nullptr);
  // The shown text is the short hint with the handler's " !" appended.
  EXPECT_EQ(Application->HintWindow()->Caption(), u"DOUBLE CLICK POUR MODIFIER LES INFORMATIONS !");
  EXPECT_EQ(handler.Control, label);
  EXPECT_TRUE(::IsWindowVisible(Application->HintWindow()->Handle()));

  handler.Allow = false;
  Application->ActivateHint(POINT{cursor.X, cursor.Y});
  // When the handler forbids the hint, activating it again leaves no hint window.
  EXPECT_EQ(Application->HintWindow(), nullptr);
  // Application is shared between tests, so the handler is cleared before handler goes out of
  // scope.
  Application->OnShowHint = TShowHintEvent();
}

TEST(DialogsTest, TheHintWindowClassIsSettableAndReplacesTheWindowOfTheOldClass) {
  TUiHarness harness;
  TForm form(nullptr);
  TLabel* label = ShownHintedLabel(form, u"Hint");
  const TPoint cursor = label->ClientToScreen(Point(5, 5));
  Application->HintMouseMessage(label, TMessage{WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0});
  Application->ActivateHint(POINT{cursor.X, cursor.Y});
  ASSERT_NE(Application->HintWindow(), nullptr);
  EXPECT_EQ(Application->HintWindow()->ClassType(), THintWindow::StaticClass());

  Application->SetHintWindowClass(TMeasuredHintWindow::StaticClass());
  // Setting a new hint window class removes the existing window; the next activation creates one
  // of the new class.
  EXPECT_EQ(Application->HintWindow(), nullptr);
  Application->ActivateHint(POINT{cursor.X, cursor.Y});
  auto* made = dynamic_cast<TMeasuredHintWindow*>(Application->HintWindow());
  ASSERT_NE(made, nullptr);
  // The hint is measured against the full screen width.
  EXPECT_EQ(made->MeasuredMaxWidth, Screen->Width());

  // A class that is not a hint window is refused; setting THintWindow back removes the measuring
  // window again.
  EXPECT_THROW(Application->SetHintWindowClass(TLabel::StaticClass()), EInvalidOperation);
  Application->SetHintWindowClass(THintWindow::StaticClass());
  EXPECT_EQ(Application->HintWindow(), nullptr);
  Application->CancelHint();
}

TEST(DialogsTest, TheNearestMonitorOfAPointOffEveryScreenIsTheOneBesideIt) {
  const TMonitor first = Screen->Monitors(0);
  const std::optional<TMonitor> below =
      Screen->MonitorFromPoint(Point(first.BoundsRect.Left + 5, first.BoundsRect.Bottom + 5000));
  ASSERT_TRUE(below.has_value());
  EXPECT_EQ(below->BoundsRect.Bottom, first.BoundsRect.Bottom);
  const std::optional<TMonitor> inside = Screen->MonitorFromPoint(Point(first.BoundsRect.Left + 1, first.BoundsRect.Top + 1));
  ASSERT_TRUE(inside.has_value());
  EXPECT_EQ(inside->Handle, first.Handle);
}
