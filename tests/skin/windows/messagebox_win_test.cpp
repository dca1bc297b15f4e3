// The library's message box: buttons, icons and captions by type, the placement and the disabled
// windows around it, the Help button, and the engine's messages shown through it.
#include "skin/windows/messagebox_win.h"

#include <gtest/gtest.h>

#include <vector>

#include "skin/engine/seam.h"
#include "ui/application.h"
#include "ui/harness.h"

namespace {

// What the box's run looked like from inside the dialog service.
class TBoxWitness : public TUiHarness {
 public:
  // FRecorder is declared before FOverride, so it is built first and is ready when the override
  // takes it.
  TBoxWitness() : FOverride(FRecorder) {}

  struct TRecorder : public ::TDialogService {
    // Everything is read while the box is "shown". This captures the owner, the pending position
    // and whether the other form is disabled, none of which can be seen after the call returns.
    int MessageBox(const TMessageBoxRequest& request) override {
      Owner = request.Owner;
      Position = NextDialogPos;
      OtherEnabled = Other != nullptr && ::IsWindowEnabled(Other);
      return IDOK;
    }
    TModalResult MessageDlg(const TMessageDlgRequest&) override { return mrOk; }
    bool InputQuery(TInputQueryRequest&) override { return false; }
    bool FileDialog(TFileDialogRequest&) override { return false; }
    // This dialog service has to answer every request. These requests aren't used here, so they
    // return fixed results.
    INT_PTR ShellExecute(const TShellExecuteRequest&) override { return 33; }

    // Other is set by the test after the forms exist. OtherEnabled starts true so that a missed
    // call cannot pass the check.
    HWND Other = nullptr;
    HWND Owner = nullptr;
    TPoint Position;
    bool OtherEnabled = true;
  };
  TRecorder FRecorder;

 private:
  TDialogServiceOverride FOverride;
};

class THelpListener : public TObject {
 public:
  std::vector<int> Contexts;
  // Returns true and records each context, so the test can count how many help requests got
  // through.
  bool Help(int context) {
    Contexts.push_back(context);
    return true;
  }
};

}  // namespace

TEST(MessageBox, ButtonsIconsAndCaptionsByTypeAndSet) {
  struct TCase {
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    UINT Style;
    const char16_t* Caption;
  };
  // The button set maps to a standard Windows set, not one for one. {mbYes} alone gives MB_YESNO
  // and {mbOK, mbCancel, mbYes} gives MB_OKCANCEL. mtCustom has no icon and an empty caption, and
  // mbHelp adds MB_HELP.
  const TCase cases[] = {
      {mtWarning, {mbOK, mbCancel, mbYes}, MB_ICONWARNING | MB_OKCANCEL, u"Warning"},
      {mtError, {mbYes, mbNo, mbCancel}, MB_ICONERROR | MB_YESNOCANCEL, u"Error"},
      {mtInformation, {mbYes}, MB_ICONINFORMATION | MB_YESNO, u"Information"},
      {mtConfirmation, {mbRetry, mbCancel}, MB_ICONQUESTION | MB_RETRYCANCEL, u"Confirm"},
      {mtWarning, {mbAbort, mbRetry, mbIgnore}, MB_ICONWARNING | MB_ABORTRETRYIGNORE, u"Warning"},
      {mtCustom, {}, MB_OK, u""},
      {mtCustom, {mbHelp}, MB_OK | MB_HELP, u""},
  };
  TUiHarness harness;
  for (const TCase& c : cases) {
    EXPECT_EQ(MessageBoxStyle(c.Type, c.Buttons), c.Style);
    ShowMessageBoxText(u"x", c.Type, c.Buttons, 0);
    // This guards back() against an empty list.
    ASSERT_FALSE(harness.Dialogs().empty());
    EXPECT_EQ(harness.Dialogs().back().Flags, c.Style);
    EXPECT_EQ(harness.Dialogs().back().Caption, c.Caption);
  }
  // An own caption replaces the one taken from the type. The position -1, -1 is passed.
  ShowMessageBoxDialog(u"Own", u"x", mtError, {mbOK}, 0, -1, -1);
  EXPECT_EQ(harness.Dialogs().back().Caption, u"Own");
}

TEST(MessageBox, PlacedAtThePointWithTheOtherFormsDisabledThenAllGivenBack) {
  TForm active(nullptr), other(nullptr);
  other.Show();
  active.Show();
  ::SetForegroundWindow(active.Handle());
  ::SetActiveWindow(active.Handle());
  TBoxWitness witness;
  // Pending activation messages are handled first, so the active form is settled before the box
  // looks for its owner.
  witness.ProcessMessages();
  witness.FRecorder.Other = other.Handle();

  EXPECT_EQ(ShowMessageBoxDialog(u"", u"x", mtWarning, {mbOK}, 0, 100, 80), IDOK);
  EXPECT_EQ(witness.FRecorder.Owner, active.Handle());
  EXPECT_EQ(witness.FRecorder.Position, (TPoint{100, 80}));
  EXPECT_FALSE(witness.FRecorder.OtherEnabled);
  // The position is used up by the call and reset to -1, -1. Other forms are re-enabled, focus
  // goes back to the active form and the modal level returns to 0.
  EXPECT_EQ(NextDialogPos, (TPoint{-1, -1}));
  EXPECT_TRUE(::IsWindowEnabled(other.Handle()));
  EXPECT_TRUE(::IsWindowEnabled(active.Handle()));
  EXPECT_EQ(::GetFocus(), active.Handle());
  EXPECT_EQ(Application->ModalLevel(), 0);

  ShowMessageBoxText(u"x", mtWarning, {mbOK}, 0);
  // Without a point the box gets -1, -1.
  EXPECT_EQ(witness.FRecorder.Position, (TPoint{-1, -1}));
}

TEST(MessageBox, HelpGoesToTheApplicationOnlyWithAContext) {
  TUiHarness harness;
  THelpListener listener;
  Application->OnHelp = THelpEvent(&listener, &THelpListener::Help);
  ShowMessageBoxText(u"x", mtInformation, {mbOK, mbHelp}, 7);
  ASSERT_EQ(harness.Dialogs().size(), 1u);
  const TShownDialog& shown = harness.Dialogs()[0];
  EXPECT_EQ(shown.HelpContext, 7);
  ASSERT_NE(shown.HelpCallback, nullptr);
  HELPINFO info{};
  info.cbSize = sizeof(info);
  // The first call has context 0 and must not reach OnHelp. Only the second call, with 7, is
  // recorded.
  shown.HelpCallback(&info);
  info.dwContextId = 7;
  shown.HelpCallback(&info);
  // This is cleared before the listener goes out of scope.
  Application->OnHelp = nullptr;
  EXPECT_EQ(listener.Contexts, std::vector<int>{7});
}

TEST(MessageBox, TheEnginesMessagesShowThroughIt) {
  TUiHarness harness;
  ShowErrorMessage(u"x");
  ShowWarningMessage(u"y");
  ASSERT_EQ(harness.Dialogs().size(), 2u);
  // Each message goes through the message box with only an OK button. The icon and caption come
  // from its kind.
  EXPECT_EQ(harness.Dialogs()[0].Kind, TShownDialog::dkMessageBox);
  EXPECT_EQ(harness.Dialogs()[0].Caption, u"Error");
  EXPECT_EQ(harness.Dialogs()[0].Flags, UINT(MB_ICONERROR | MB_OK));
  EXPECT_EQ(harness.Dialogs()[1].Caption, u"Warning");
  EXPECT_EQ(harness.Dialogs()[1].Flags, UINT(MB_ICONWARNING | MB_OK));
}
