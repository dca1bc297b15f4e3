// The report engine's small windows: the progress window (layout per run, ticks, Cancel, the
// disabled active form, dragging), the password prompt and the dialog page's form.
#include "report_output/frxDialogForm_win.h"
#include "report_output/frxPassw_win.h"
#include "report_output/frxProgress_win.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "report_output/frxOutputStartup.h"
#include "ui/comctrls.h"
#include "ui/extctrls.h"
#include "ui/picture.h"
#include "ui/harness.h"
#include "ui/screen.h"
#include "ui/stdctrls.h"
#include "ui/uiclasses.h"

namespace {

struct TProgressFixture {
  TProgressFixture() {
    RegisterUiClasses();
    StartReportOutput();
    Owner.SetBounds(100, 100, 400, 300);
    Owner.Show();
    Screen->SetActiveForm(&Owner);
  }
  TUiHarness Harness;
  TForm Owner{nullptr};
};

}  // namespace

TEST(Progress, ExecuteLaysTheWindowOutForItsRun) {
  TProgressFixture f;
  std::unique_ptr<TfrxProgressWindow> window = OutputServices().CreateProgress(nullptr);
  auto& progress = dynamic_cast<TfrxProgress&>(*window);
  EXPECT_FALSE(f.Owner.Enabled());
  window->Execute(0, u"", true, false);
  EXPECT_TRUE(progress.Visible());
  EXPECT_TRUE(progress.CancelB->Visible());
  EXPECT_EQ(progress.CancelB->Caption(), u"Cancel");
  EXPECT_FALSE(progress.Bar->Visible());
  EXPECT_EQ(progress.LMessage->Top(), 35);
  window->SetMessage(u"Exporting page 3");
  EXPECT_EQ(progress.LMessage->Caption(), u"Exporting page 3");
  progress.Execute(2, u"", false, true);
  EXPECT_FALSE(progress.CancelB->Visible());
  EXPECT_TRUE(progress.Bar->Visible());
  EXPECT_EQ(progress.LMessage->Top(), 15);
  progress.Tick();
  progress.Tick();
  EXPECT_EQ(progress.Position(), 2);
  progress.Tick();  // at the maximum: nothing
  EXPECT_EQ(progress.Position(), 2);
  // A drag anywhere moves the window.
  const TPoint inside = progress.ClientToScreen({5, 5});
  EXPECT_EQ(::SendMessageW(progress.Handle(), WM_NCHITTEST, 0, MAKELPARAM(inside.X, inside.Y)),
            HTCAPTION);
  window.reset();
  EXPECT_TRUE(f.Owner.Enabled());
}

TEST(Progress, CancelTerminatesClosesAndGivesTheFormBack) {
  TProgressFixture f;
  std::unique_ptr<TfrxProgressWindow> window = OutputServices().CreateProgress(nullptr);
  auto& progress = dynamic_cast<TfrxProgress&>(*window);
  window->Execute(0, u"", true, false);
  EXPECT_FALSE(f.Owner.Enabled());
  progress.CancelB->Click();
  EXPECT_TRUE(window->Terminated());
  EXPECT_FALSE(progress.Visible());
  EXPECT_TRUE(f.Owner.Enabled());
  // Freed on an exception's way out, it still gives the form back.
  try {
    std::unique_ptr<TfrxProgressWindow> second = OutputServices().CreateProgress(nullptr);
    EXPECT_FALSE(f.Owner.Enabled());
    throw std::runtime_error("export failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(f.Owner.Enabled());
}

TEST(PasswordPrompt, ShowsItsKeysMasksTheInputAndAnswersOk) {
  TProgressFixture f;
  f.Harness.Post([&f] {
    auto* form = dynamic_cast<TfrxPasswordForm*>(f.Harness.ModalForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), u"5000");
    EXPECT_EQ(form->PasswordL->Caption(), u"5001");
    EXPECT_EQ(form->PasswordE->PasswordChar(), u'*');
    EXPECT_EQ(form->OkB->Caption(), u"OK");
    EXPECT_EQ(form->Image1->Picture()->Width(), 32);  // the key
    form->PasswordE->SetText(u"secret");
    form->OkB->Click();
  });
  const TfrxPasswordAnswer answer = OutputServices().AskPassword();
  f.Harness.Check();
  EXPECT_TRUE(answer.Confirmed);
  EXPECT_EQ(answer.Text, u"secret");
}

TEST(DialogForm, AThreadSafePageGetsAnEmptyFormAndMovesAreReported) {
  TProgressFixture f;
  TComponent page(nullptr);
  page.SetTag(318);
  std::unique_ptr<TForm> empty = CreateReportDialogForm(&page);
  EXPECT_TRUE(dynamic_cast<TfrxDialogForm&>(*empty).ThreadSafe());
  EXPECT_EQ(empty->Caption(), u"");  // the stored caption " " was not read
  page.SetTag(0);
  std::unique_ptr<TForm> stored = CreateReportDialogForm(&page);
  auto& form = dynamic_cast<TfrxDialogForm&>(*stored);
  EXPECT_FALSE(form.ThreadSafe());
  EXPECT_EQ(form.Caption(), u" ");
  EXPECT_EQ(form.Owner(), nullptr);
  int modified = 0;
  struct TCount : TObject {
    int* N;
    void Modify(TObject*) { ++*N; }
  } count;
  count.N = &modified;
  form.OnModify = TNotifyEvent(&count, &TCount::Modify);
  form.Show();
  ::SendMessageW(form.Handle(), WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(::SendMessageW(form.Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTTAB);
  // Its stored close query refuses.
  form.Close();
  EXPECT_TRUE(form.Visible());
}
