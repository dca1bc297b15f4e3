// The application object: error boxes for exceptions that leave handlers, the message loop
// going on after them, modal forms and their results, and the main form ending the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "ui/application.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/stdctrls.h"
#include "test_util.h"

namespace {

// A form with an OK button (mrOk), a Cancel button (mrCancel) and a plain button.
class TTwoButtonForm : public TForm {
 public:
  explicit TTwoButtonForm(TComponent* owner) : TForm(owner) {
    SetClientWidth(300);
    SetClientHeight(120);
    Ok = AddButton(u"OK", 10, mrOk);
    Cancel = AddButton(u"Cancel", 100, mrCancel);
    Plain = AddButton(u"Plain", 190, mrNone);
  }

  TButton* Ok;
  TButton* Cancel;
  TButton* Plain;

 private:
  TButton* AddButton(const String& caption, int left, TModalResult result) {
    auto* button = new TButton(this);
    button->SetParent(this);
    button->SetBounds(left, 40, 80, 25);
    button->SetCaption(caption);
    button->SetModalResult(result);
    return button;
  }
};

// Event handlers must be members of TObject classes.
class THandlers : public TObject {
 public:
  int Clicks = 0;
  int Closes = 0;
  void Throw(TObject*) { throw Exception(u"Le fichier VELMORA.mdb est introuvable"); }
  void Count(TObject*) { ++Clicks; }
  void Close(TObject*, TCloseAction&) { ++Closes; }
  void Abort(TObject*) { throw EAbort(u"silent"); }
  std::vector<int> HelpAsked;
  bool Help(int context) {
    HelpAsked.push_back(context);
    return true;
  }
};

}  // namespace

TEST(ApplicationTest, ErrorBoxesAreCaptionedWithTheTitleAndEndWithAFullStop) {
  TUiHarness harness;
  Application->SetTitle(u"VELMORA");
  struct TCase {
    String Message;
    String Shown;
  };
  const TCase cases[] = {
      {u"Carnet introuvable", u"Carnet introuvable."},
      {u"Operation aborted.", u"Operation aborted."},
      {u"Pourquoi ?", u"Pourquoi ?."},
      {u"", u"."},
  };
  for (const TCase& c : cases) {
    harness.ClearDialogs();
    Application->ShowException(Exception(c.Message));
    ASSERT_EQ(harness.Dialogs().size(), 1u);
    EXPECT_EQ(harness.Dialogs()[0].Caption, u"VELMORA");
    EXPECT_EQ(harness.Dialogs()[0].Text, c.Shown);
  }
}

TEST(ApplicationTest, HandleExceptionShowsLibraryAndStandardErrorsButNotAbort) {
  TUiHarness harness;
  try {
    throw EAbort(u"never shown");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  EXPECT_TRUE(harness.Dialogs().empty());
  try {
    throw std::runtime_error("disk full");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  ASSERT_EQ(harness.Dialogs().size(), 1u);
  EXPECT_EQ(harness.Dialogs()[0].Text, u"disk full.");
}

// The application's loop runs to its end and its first form stays its main form: once a process.
TEST(ApplicationTest, OwnProcess_AnExceptionInAClickHandlerShowsOneBoxAndTheLoopGoesOn) {
  TUiHarness harness;
  THandlers handlers;
  Application->SetTitle(u"VELMORA");
  TTwoButtonForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_EQ(Application->MainForm(), form);
  form->Plain->OnClick = TNotifyEvent(&handlers, &THandlers::Throw);
  form->Ok->OnClick = TNotifyEvent(&handlers, &THandlers::Count);
  form->OnClose = TCloseEvent(&handlers, &THandlers::Close);

  harness.Post([&] { harness.Click(form->Plain); });
  harness.Post([&] { harness.Click(form->Ok); });
  harness.Post([&] { form->Close(); });
  Application->Run();

  ASSERT_EQ(harness.Dialogs().size(), 1u);
  EXPECT_EQ(harness.Dialogs()[0].Kind, TShownDialog::dkMessageBox);
  EXPECT_EQ(harness.Dialogs()[0].Caption, u"VELMORA");
  EXPECT_EQ(harness.Dialogs()[0].Text, u"Le fichier VELMORA.mdb est introuvable.");
  EXPECT_EQ(handlers.Clicks, 1);
  EXPECT_EQ(handlers.Closes, 1);
  EXPECT_TRUE(Application->Terminated());
}

TEST(ApplicationTest, AnAbortInAHandlerShowsNothing) {
  TUiHarness harness;
  THandlers handlers;
  TTwoButtonForm form(nullptr);
  form.Plain->OnClick = TNotifyEvent(&handlers, &THandlers::Abort);
  form.Show();
  harness.Click(form.Plain);
  EXPECT_TRUE(harness.Dialogs().empty());
}

TEST(ApplicationTest, ShowModalReturnsTheModalResultOfTheButtonClicked) {
  TUiHarness harness;
  THandlers handlers;
  TTwoButtonForm form(nullptr);
  form.OnClose = TCloseEvent(&handlers, &THandlers::Close);
  const std::pair<TButton*, TModalResult> cases[] = {{form.Ok, mrOk}, {form.Cancel, mrCancel}};
  for (auto [button, expected] : cases) {
    harness.WhenModal(&form, [&harness, button = button] { harness.Click(button); });
    EXPECT_EQ(harness.ShowModal(&form), expected);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(Application->ModalLevel(), 0);
  }
  EXPECT_EQ(handlers.Closes, 2);
}

TEST(ApplicationTest, AButtonWithoutModalResultLeavesTheModalFormOpen) {
  TUiHarness harness;
  THandlers handlers;
  TTwoButtonForm form(nullptr);
  form.Plain->OnClick = TNotifyEvent(&handlers, &THandlers::Count);
  harness.WhenModal(&form, [&] {
    harness.Click(form.Plain);
    EXPECT_EQ(form.ModalResult(), mrNone) << "a close was asked for";
    harness.Click(form.Ok);
  });
  EXPECT_EQ(harness.ShowModal(&form), mrOk);
  EXPECT_EQ(handlers.Clicks, 1);
}

TEST(ApplicationTest, NestedModalFormsAreClosedInTurn) {
  TUiHarness harness;
  TTwoButtonForm outer(nullptr), inner(nullptr);
  TModalResult innerResult = mrNone;
  harness.WhenModal(&outer, [&] { innerResult = inner.ShowModal(); });
  harness.WhenModal(&inner, [&] {
    EXPECT_EQ(Application->ModalLevel(), 2);
    EXPECT_FALSE(::IsWindowEnabled(outer.Handle()));
    harness.Click(inner.Cancel);
    harness.WhenModal(&outer, [&] { harness.Click(outer.Ok); });  // once the inner loop ended
  });
  EXPECT_EQ(harness.ShowModal(&outer), mrOk);
  EXPECT_EQ(innerResult, mrCancel);
}

// Whoever starts the loop, the harness's ShowModal or the code under test's own.
TEST(ApplicationTest, AModalFormLeftOpenIsClosedByTheHarnessInsteadOfHanging) {
  for (const bool throughHarness : {true, false}) {
    SCOPED_TRACE(throughHarness ? "the harness's ShowModal" : "the form's own ShowModal");
    TUiHarness harness;
    TTwoButtonForm form(nullptr);
    form.SetCaption(u"Carnets");
    harness.SetModalTimeout(200);
    EXPECT_EQ(MessageOf<EInvalidOperation>([&] {
                if (throughHarness) {
                  harness.ShowModal(&form, 200);
                } else {
                  form.ShowModal();
                  harness.Check();
                }
              }),
              u"The modal window TForm \"Carnets\" was still open after 200 ms");
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.ModalResult(), mrAbort);
  }
}

namespace {

// Refuses the first close; a mouse move handles the messages waiting, as a report's dialog page
// does (it clears a status hint through a routine that processes messages).
class TFussyHandlers : public TObject {
 public:
  int Queries = 0;
  void CloseQuery(TObject*, bool& canClose) { canClose = ++Queries > 1; }
  void MouseMove(TObject*, TShiftState, int, int) { Application->ProcessMessages(); }
};

}  // namespace

TEST(ApplicationTest, AStepWaitsForItsStateThoughANestedLoopHandlesTheQueue) {
  TUiHarness harness;
  TFussyHandlers handlers;
  TTwoButtonForm form(nullptr);
  form.OnCloseQuery = TCloseQueryEvent(&handlers, &TFussyHandlers::CloseQuery);
  form.OnMouseMove = TMouseMoveEvent(&handlers, &TFussyHandlers::MouseMove);
  harness.WhenModal(&form, [&] {
    harness.Click(form.Ok);
    harness.PostWhen(
        u"the first close refused",
        [&] { return handlers.Queries == 1 && form.ModalResult() == mrNone; },
        [&] { harness.Click(form.Ok); });
    // The move's loop must not run the second click before the modal loop asked once: both
    // clicks would then come before the one question, and the form would wait for good.
    harness.MouseMove(&form, 5, 5);
  });
  EXPECT_EQ(harness.ShowModal(&form), mrOk);
  EXPECT_EQ(handlers.Queries, 2);
}

TEST(ApplicationTest, AStepWhoseStateNeverComesFailsNamingItAndClosesTheForm) {
  TUiHarness harness;
  TTwoButtonForm form(nullptr);
  form.SetCaption(u"Carnets");
  bool ran = false;
  harness.PostWhen(
      u"the plain button disabled", [&] { return !form.Plain->Enabled(); }, [&] { ran = true; },
      300);
  EXPECT_EQ(MessageOf<EInvalidOperation>([&] { harness.ShowModal(&form); }),
            u"Waited 300 ms in vain for the plain button disabled (modal window: TForm "
            u"\"Carnets\")");
  EXPECT_FALSE(ran);
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.ModalResult(), mrAbort);
}

// Rounds of a test that each show the form: a step of the first during which the test failed
// ends that round at once, and neither it nor the wait it left acts in the second, where what
// they captured of the first round is gone.
TEST(ApplicationTest, AStepDuringWhichTheTestFailedEndsItsRoundAndLeavesNothingToTheNext) {
  static int failures;
  failures = 0;
  const TUiHarness::TFailureCounter previous =
      TUiHarness::SetTestFailureCounter([] { return failures; });
  TUiHarness harness;
  TTwoButtonForm form(nullptr);
  form.SetCaption(u"Carnets");
  std::vector<String> ran;
  for (const String round : {u"first", u"second"}) {
    form.Plain->SetEnabled(true);
    harness.WhenModal(&form, [&, round] {
      harness.PostWhen(
          u"the plain button disabled", [&] { return !form.Plain->Enabled(); },
          [&, round] {
            ran.push_back(round);
            form.SetModalResult(mrOk);
          });
      if (round == u"first") {
        ++failures;  // as a failed assertion records one
      } else {
        form.Plain->SetEnabled(false);
      }
    });
    if (round == u"first") {
      EXPECT_EQ(MessageOf<EInvalidOperation>([&] { harness.ShowModal(&form); }),
                u"The test failed in the step run once the modal window TForm \"Carnets\"");
      EXPECT_EQ(form.ModalResult(), mrAbort);
    } else {
      EXPECT_EQ(harness.ShowModal(&form), mrOk);
    }
  }
  TUiHarness::SetTestFailureCounter(previous);
  EXPECT_EQ(ran, std::vector<String>{u"second"});
}

// The end of a round, where the test checks with no modal loop running: a step still waiting
// fails, naming its state, and is dropped, so that it never runs when that state comes later.
TEST(ApplicationTest, AStepStillWaitingWhenARoundEndsFailsAndNeverRuns) {
  TUiHarness harness;
  TTwoButtonForm form(nullptr);
  bool ran = false;
  harness.PostWhen(
      u"the plain button disabled", [&] { return !form.Plain->Enabled(); }, [&] { ran = true; });
  harness.ProcessMessages();  // within a round the step still waits
  EXPECT_EQ(MessageOf<EInvalidOperation>([&] { harness.Check(); }),
            u"The step waiting for the plain button disabled never ran");
  form.Plain->SetEnabled(false);
  harness.WhenModal(&form, [&] { form.SetModalResult(mrOk); });
  EXPECT_EQ(harness.ShowModal(&form), mrOk);
  EXPECT_FALSE(ran);
}

TEST(ApplicationTest, AHarnessFailureNoTestCheckedIsReportedWhenTheHarnessGoes) {
  static std::vector<String> reported;
  reported.clear();
  const TUiHarness::TFailureReporter previous = TUiHarness::SetUncheckedFailureReporter(
      [](const String& message) { reported.push_back(message); });
  {
    TUiHarness harness;
    harness.SetModalTimeout(100);
    TTwoButtonForm form(nullptr);
    form.ShowModal();
  }
  {
    TUiHarness harness;
    harness.PostWhen(u"a state that never comes", [] { return false; }, [] {});
  }
  TUiHarness::SetUncheckedFailureReporter(previous);
  EXPECT_EQ(reported,
            (std::vector<String>{u"A failure the test never checked: EInvalidOperation: The modal "
                                 u"window TForm \"\" was still open after 100 ms",
                                 u"A failure the test never checked: EInvalidOperation: The step "
                                 u"waiting for a state that never comes never ran"}));
}

TEST(ApplicationTest, AFailingActionClosesTheModalFormAndIsReported) {
  TUiHarness harness;
  TTwoButtonForm form(nullptr);
  harness.Post([] { throw EConvertError(u"bad"); });
  EXPECT_THROW(harness.ShowModal(&form), EConvertError);
  EXPECT_FALSE(form.Visible());
}

TEST(ApplicationTest, ShowModalRefusesAVisibleForm) {
  TUiHarness harness;
  TTwoButtonForm form(nullptr);
  form.Show();
  EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

TEST(ApplicationTest, ActivityActiveFormAndHelpFollowTheApplicationsWindows) {
  TUiHarness harness;
  THandlers handlers;
  TTwoButtonForm form(nullptr);
  form.Show();
  ::SetForegroundWindow(form.Handle());
  harness.ProcessMessages();
  EXPECT_TRUE(Application->Active());
  EXPECT_EQ(Application->ActiveFormHandle(), form.Handle());

  EXPECT_FALSE(Application->HelpContext(7));
  Application->OnHelp = THelpEvent(&handlers, &THandlers::Help);
  EXPECT_TRUE(Application->HelpContext(7));
  Application->OnHelp = nullptr;
  EXPECT_EQ(handlers.HelpAsked, std::vector<int>{7});
}

TEST(ApplicationTest, TaskWindowsDisabledAreTheEnabledVisibleOnesAndComeBackEnabled) {
  TTwoButtonForm shown(nullptr), disabled(nullptr), hidden(nullptr);
  shown.Show();
  disabled.Show();
  disabled.SetEnabled(false);
  const std::vector<HWND> windows = DisableTaskWindows();
  EXPECT_NE(std::find(windows.begin(), windows.end(), shown.Handle()), windows.end());
  EXPECT_EQ(std::find(windows.begin(), windows.end(), disabled.Handle()), windows.end());
  EXPECT_EQ(std::find(windows.begin(), windows.end(), hidden.Handle()), windows.end());
  EXPECT_FALSE(::IsWindowEnabled(shown.Handle()));
  EnableTaskWindows(windows);
  EXPECT_TRUE(::IsWindowEnabled(shown.Handle()));
  EXPECT_FALSE(::IsWindowEnabled(disabled.Handle()));
}
