// The report engine's small windows: the progress window (layout per run, ticks, Cancel, the
// disabled active form, dragging), the password prompt, the dialog page's form, and the
// mirroring of the small windows made right to left.
#include "report_output/frxDialogForm_win.h"
#include "report_output/frxInheritError_win.h"
#include "report_output/frxPassw_win.h"
#include "report_output/frxProgress_win.h"
#include "report_output/frxSearchDialog_win.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "report_output/frxOutputStartup.h"
#include "ui/comctrls.h"
#include "ui/extctrls.h"
#include "ui/picture.h"
#include "ui/harness.h"
#include "ui/paintbox.h"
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
  // The owner is the active form when the window is made (activation on the shared display
  // may have moved since).
  std::unique_ptr<TfrxProgressWindow> Create() {
    Screen->SetActiveForm(&Owner);
    return OutputServices().CreateProgress(nullptr);
  }

  TUiHarness Harness;
  TForm Owner{nullptr};
};

}  // namespace

TEST(Progress, ExecuteLaysTheWindowOutForItsRun) {
  TProgressFixture f;
  std::unique_ptr<TfrxProgressWindow> window = f.Create();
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
  std::unique_ptr<TfrxProgressWindow> window = f.Create();
  auto& progress = dynamic_cast<TfrxProgress&>(*window);
  window->Execute(0, u"", true, false);
  EXPECT_FALSE(f.Owner.Enabled());
  progress.CancelB->Click();
  EXPECT_TRUE(window->Terminated());
  EXPECT_FALSE(progress.Visible());
  EXPECT_TRUE(f.Owner.Enabled());
  // Freed on an exception's way out, it still gives the form back.
  try {
    std::unique_ptr<TfrxProgressWindow> second = f.Create();
    EXPECT_FALSE(f.Owner.Enabled());
    throw std::runtime_error("export failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(f.Owner.Enabled());
}

TEST(PasswordPrompt, ShowsItsKeysMasksTheInputAndAnswersOk) {
  TProgressFixture f;
  f.Harness.WhenModal<TfrxPasswordForm>([](TfrxPasswordForm& form) {
    EXPECT_EQ(form.Caption(), u"5000");
    EXPECT_EQ(form.PasswordL->Caption(), u"5001");
    EXPECT_EQ(form.PasswordE->PasswordChar(), u'*');
    EXPECT_EQ(form.OkB->Caption(), u"OK");
    EXPECT_EQ(form.Image1->Picture()->Width(), 32);  // the key
    form.PasswordE->SetText(u"secret");
    form.OkB->Click();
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

TEST(DuplicatesDialog, ShowsItsKeysAndAnswersDeleteRenameOrCancel) {
  TProgressFixture f;
  struct Case {
    bool rename, ok;
    TfrxDuplicatesAnswer answer;
  } cases[] = {{false, true, TfrxDuplicatesAnswer::Delete},
               {true, true, TfrxDuplicatesAnswer::Rename},
               {false, false, TfrxDuplicatesAnswer::Cancel}};
  for (const Case& c : cases) {
    f.Harness.WhenModal<TfrxInheritErrorForm>([&f, c](TfrxInheritErrorForm& form) {
      EXPECT_EQ(form.Caption(), u"6000");
      EXPECT_EQ(form.MessageL->Caption(), u"6001");
      EXPECT_EQ(form.DeleteRB->Caption(), u"6002");
      EXPECT_EQ(form.RenameRB->Caption(), u"6003");
      EXPECT_TRUE(form.DeleteRB->Checked());
      // The picture is painted in the box.
      auto shot = f.Harness.Snapshot(&form);
      const TColor face = shot->Canvas()->Pixels(form.PaintBox1->Left(), form.PaintBox1->Top());
      int other = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          other +=
              shot->Canvas()->Pixels(form.PaintBox1->Left() + x, form.PaintBox1->Top() + y) != face;
      EXPECT_GT(other, 100);
      if (c.rename) form.RenameRB->SetChecked(true);
      (c.ok ? form.OkB : form.CancelB)->Click();
    });
    EXPECT_EQ(OutputServices().AskDuplicates(), c.answer);
    f.Harness.Check();
  }
}

namespace {

// Where `name` stands in a window of class T made right to left or not: its left edge and the
// width it has to stand in.
template <class T>
std::pair<int, int> PlaceIn(bool rightToLeft, const String& name, int& width) {
  auto form = std::make_unique<T>(Application);
  if (rightToLeft) form->SetBiDiMode(bdRightToLeft);
  form->AfterConstruction();
  auto* control = FindComponentAs<TControl>(form.get(), name);
  width = control->Width();
  return {control->Left(), control->Parent()->ClientWidth()};
}

template <class T>
void ExpectMirrored(const String& name) {
  int width = 0;
  const auto [left, room] = PlaceIn<T>(false, name, width);
  const auto [mirroredLeft, mirroredRoom] = PlaceIn<T>(true, name, width);
  EXPECT_EQ(mirroredRoom, room) << StringToUtf8(name);
  EXPECT_EQ(mirroredLeft, room - left - width) << StringToUtf8(name);
  EXPECT_NE(mirroredLeft, left) << StringToUtf8(name);
}

}  // namespace

// (The progress window mirrors its controls too, but every one of them is centred.)
TEST(SmallDialogs, RightToLeftWindowsMirrorTheirControls) {
  TProgressFixture f;
  ExpectMirrored<TfrxSearchDialog>(u"OkB");
  ExpectMirrored<TfrxSearchDialog>(u"CaseCB");
  ExpectMirrored<TfrxPasswordForm>(u"OkB");
  ExpectMirrored<TfrxPasswordForm>(u"PasswordE");
  ExpectMirrored<TfrxInheritErrorForm>(u"OkB");
  ExpectMirrored<TfrxInheritErrorForm>(u"PaintBox1");
}
