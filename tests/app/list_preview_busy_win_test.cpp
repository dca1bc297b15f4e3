// A list's preview while the list is prepared or exported, as a clerk meets it with the system's
// own keys and pointer: a preparation stopped by Escape or the Cancel button keeps the pages made
// so far and says plainly that they are not the whole list; the window's X or Alt+F4 during the
// preparation closes the window once the preparation has stopped; the list's button, within reach
// beside a modeless preview, leaves the preview's running job whole and its progress window in
// reach, and beside an idle one, minimized or not, prepares the list again with the preview in
// front.
#include "app/register_windows.h"

#include <utility>

#include "app/list_buttons.h"
#include "report_output/frxExportPDFDialog_win.h"
#include "report_output/frxProgress_win.h"
#include "ui/buttons.h"
#include "ui/real_input_win.h"
#include "ui/screen.h"

namespace {

// Waiting checkbooks enough for a list of many pages.
std::vector<TCarnetRow> ManyWaitingCheckbooks() {
  std::vector<TCarnetRow> rows;
  for (int i = 0; i < 400; ++i) rows.push_back(Pending(3000000 + i, u"CLIENT " + IntToStr(i)));
  return rows;
}

// Acts as a job of the report reaches given pages (the report's OnProgress), each step once.
class TAtPages : public TObject {
 public:
  using TStep = std::pair<int, std::function<void()>>;
  TAtPages(TfrxProgressType type, std::vector<TStep> steps)
      : FType(type), FSteps(std::move(steps)) {}
  TAtPages(TfrxProgressType type, int page, std::function<void()> act)
      : TAtPages(type, {{page, std::move(act)}}) {}

  void Progress(TfrxReport*, TfrxProgressType type, int page) {
    if (type != FType) return;
    for (auto& [at, act] : FSteps)
      if (at == page && act) {
        const std::function<void()> step = std::exchange(act, nullptr);
        ++FDone;
        step();
      }
  }
  bool Done() const { return FDone == FSteps.size(); }

 private:
  TfrxProgressType FType;
  std::vector<TStep> FSteps;
  std::size_t FDone = 0;
};

// A point of the window's caption that the window itself calls `part` (HTCLOSE: its X).
POINT CaptionButtonOf(HWND window, LRESULT part) {
  RECT frame;
  ::GetWindowRect(window, &frame);
  for (LONG y = frame.top; y < frame.top + 40; ++y)
    for (LONG x = frame.right - 1; x > frame.right - 100; --x)
      if (::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == part) return {x, y};
  return {-1, -1};
}

// One left click of the system's mouse at a point of the screen.
void ClickAt(POINT at) {
  SendPointerTo(at.x, at.y);
  SendLeftButton(true);
  SendLeftButton(false);
  HandleInput();
}

POINT MiddleOf(TControl* control) {
  const TPoint middle = control->ClientToScreen(Point(control->Width() / 2, control->Height() / 2));
  return {middle.X, middle.Y};
}

// Whether `upper` lies in front of `lower` among the top-level windows.
bool InFrontOf(HWND upper, HWND lower) {
  for (HWND below = ::GetWindow(upper, GW_HWNDNEXT); below != nullptr;
       below = ::GetWindow(below, GW_HWNDNEXT))
    if (below == lower) return true;
  return false;
}

// `window` moved so that it covers `at`, keeping its place among the windows in front of one
// another.
void MoveOver(HWND window, POINT at) {
  RECT r;
  ::GetWindowRect(window, &r);
  if (::PtInRect(&r, at)) return;
  ::SetWindowPos(window, nullptr, at.x - (r.right - r.left) / 2, at.y - (r.bottom - r.top) / 2, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The thread's other windows moved off the control, so that the system's pointer reaches it.
void Uncover(TControl* control) {
  const POINT at = MiddleOf(control);
  const HWND own = ::GetAncestor(control->Parent()->Handle(), GA_ROOT);
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* form = Screen->Forms(i);
    if (!form->HandleAllocated() || !form->Visible() || form->Handle() == own) continue;
    RECT r;
    ::GetWindowRect(form->Handle(), &r);
    if (::PtInRect(&r, at))
      ::SetWindowPos(form->Handle(), nullptr, at.x + 40, r.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  HandleInput();
  ASSERT_EQ(::GetAncestor(::WindowFromPoint(at), GA_ROOT), own) << "the control stays covered";
}

enum class TModality { Modal, Modeless };

const char* Name(TModality modality) {
  return modality == TModality::Modal ? "modal" : "modeless";
}

class ListPreviewBusy : public RegisterWindows {
 protected:
  ListPreviewBusy() : RegisterWindows(ManyWaitingCheckbooks()) {}

  void SetUp() override {
    RegisterWindows::SetUp();
    ShowMainWindow();
  }
  void TearDown() override {
    List().Report->PreviewOptions().Modal = true;
    List().Report->OnProgress = nullptr;
    RegisterWindows::TearDown();
  }

  TControl* ListButton() const { return FindComponentAs<TControl>(List().Window, List().Button); }
  static bool Prepared() { return ModelessPreviewPrepared(List().Report); }
  // The list shown in a modeless preview and prepared whole: its page count, 0 when it was not.
  int ShowModelessAndPrepare() {
    List().Report->PreviewOptions().Modal = false;
    Harness.Click(ListButton());
    return WaitFor([&] { return Prepared(); }, kPreparedTimeoutMs)
               ? List().Report->PreviewPages()->Count()
               : 0;
  }
  // The preview's PDF button pressed, the export's dialog confirmed and `file` chosen: returns
  // once the export has ended, whole or stopped.
  void ExportToPdf(TfrxPreviewForm& preview, const String& file) {
    Harness.AnswerFileDialog(true, file);
    Harness.WhenModal<TfrxPDFExportDialog>(
        [&](TfrxPDFExportDialog& dialog) { Harness.Click(dialog.OkB); });
    Harness.Click(preview.PdfB);
    Harness.Check();
  }
  // Closes the modeless preview and waits until it has gone.
  void CloseModeless() {
    if (TfrxPreviewForm* preview = AnyPreview()) preview->Close();
    EXPECT_TRUE(WaitFor([] { return AnyPreview() == nullptr; })) << "the preview stayed";
  }

  // "LISTE CARNETS NON LIVRES", of the windows made for the test.
  static TListButton List() { return ListButtons()[2]; }
};

// Escape or the Cancel button while the list is prepared: the preparation stops, the window stays
// with the pages made so far, and says that they are not the whole list; prepared again, the list
// is whole and the window says nothing more.
TEST_F(ListPreviewBusy, AListStoppedWhilePreparedSaysSoOverThePagesMadeSoFar) {
  const int whole = ShowModelessAndPrepare();
  ASSERT_GE(whole, 6);
  CloseModeless();
  for (const TModality modality : {TModality::Modal, TModality::Modeless})
    for (const bool byEscape : {true, false}) {
      SCOPED_TRACE(std::string(Name(modality)) + (byEscape ? ", Escape" : ", Cancel clicked"));
      List().Report->PreviewOptions().Modal = modality == TModality::Modal;
      // The input is handled there and then, as the engine handles messages between pages.
      TAtPages clerk(ptRunning, 3, [&] {
        if (byEscape) {
          PressWithKeyboard(VK_ESCAPE);
        } else {
          TfrxPreviewForm* preview = AnyPreview();
          ASSERT_EQ(preview->CancelB->Caption(), u"Cancel");
          ClickWithMouse(preview->CancelB);
        }
      });
      List().Report->OnProgress = TfrxProgressEvent(&clerk, &TAtPages::Progress);
      struct {
        bool Stayed = false, Told = false;
        String Text, Close;
        int Pages = 0;
      } seen;
      const auto look = [&] {
        TfrxPreviewForm* preview = AnyPreview();
        seen.Stayed = preview != nullptr && preview->Visible() && !preview->Closing();
        if (preview == nullptr) return;
        seen.Told = preview->StoppedPanel->Visible();
        seen.Text = preview->StoppedPanel->Caption();
        seen.Close = preview->CancelB->Caption();
        seen.Pages = List().Report->PreviewPages()->Count();
      };
      if (modality == TModality::Modal) {
        WhenPreviewPrepared(List().Report, [&](TfrxPreviewForm& preview) {
          look();
          preview.SetModalResult(mrCancel);
        });
        Harness.Click(ListButton());
        Harness.Check();
      } else {
        Harness.Click(ListButton());
        ASSERT_TRUE(WaitFor([&] { return Prepared(); }, kPreparedTimeoutMs));
        look();
      }
      EXPECT_TRUE(clerk.Done()) << "the preparation never reached the third page";
      EXPECT_TRUE(seen.Stayed) << "the window closed";
      EXPECT_TRUE(seen.Told) << "nothing says the list was stopped";
      EXPECT_EQ(seen.Text, u"Stopped before its end: this report is incomplete.");
      EXPECT_EQ(seen.Close, u"Close");
      EXPECT_GT(seen.Pages, 0);
      EXPECT_LT(seen.Pages, whole);
      if (modality == TModality::Modeless) {
        List().Report->OnProgress = nullptr;
        Harness.Click(ListButton());  // prepared again, whole, in the same window
        ASSERT_TRUE(WaitFor([&] { return Prepared(); }, kPreparedTimeoutMs));
        EXPECT_EQ(List().Report->PreviewPages()->Count(), whole);
        EXPECT_FALSE(AnyPreview()->StoppedPanel->Visible()) << "a whole list is told stopped";
        CloseModeless();
      }
      List().Report->OnProgress = nullptr;
      EXPECT_TRUE(Harness.Dialogs().empty());
    }
}

// The window's X clicked, or Alt+F4 pressed, while the list is prepared: the clerk asks for the
// window to go, and it goes once the preparation has stopped.
TEST_F(ListPreviewBusy, TheWindowsXOrAltF4WhileAListIsPreparedClosesItOnceStopped) {
  Harness.SetModalTimeout(10000);
  for (const TModality modality : {TModality::Modal, TModality::Modeless})
    for (const bool byX : {true, false}) {
      SCOPED_TRACE(std::string(Name(modality)) + (byX ? ", X clicked" : ", Alt+F4"));
      List().Report->PreviewOptions().Modal = modality == TModality::Modal;
      TAtPages clerk(ptRunning, 3, [&] {
        if (byX) {
          const POINT x = CaptionButtonOf(AnyPreview()->Handle(), HTCLOSE);
          ASSERT_GE(x.x, 0) << "the preview shows no X";
          ClickAt(x);
        } else {
          PressWithKeyboard({VK_MENU, VK_F4});
        }
      });
      List().Report->OnProgress = TfrxProgressEvent(&clerk, &TAtPages::Progress);
      Harness.Click(ListButton());
      // The modal window closing ends the click; one still open is closed after 10 s, failing.
      Harness.Check();
      EXPECT_TRUE(WaitFor([] { return AnyPreview() == nullptr; })) << "the window stayed";
      EXPECT_TRUE(clerk.Done()) << "the preparation never reached the third page";
      EXPECT_FALSE(List().Report->Engine()->Running);
      EXPECT_TRUE(Harness.Dialogs().empty());
      List().Report->OnProgress = nullptr;
      CloseModeless();
    }
}

// The list's button clicked with the system's mouse beside its modeless preview while that one
// prepares the list, or exports it: the job ends whole, over the list as it was.
TEST_F(ListPreviewBusy, AListsButtonBesideItsBusyModelessPreviewLeavesTheJobWhole) {
  const auto clickTheListsButton = [&] {
    Uncover(ListButton());
    ClickWithMouse(ListButton());
  };
  for (const bool exporting : {false, true}) {
    SCOPED_TRACE(exporting ? "while the list is exported" : "while the list is prepared");
    const int whole = ShowModelessAndPrepare();
    ASSERT_GE(whole, 6);
    TfrxPreviewForm* preview = AnyPreview();
    const String file = Register.Folder() + u"non livres.pdf";
    TAtPages clerk(exporting ? ptExporting : ptRunning, 3, clickTheListsButton);
    List().Report->OnProgress = TfrxProgressEvent(&clerk, &TAtPages::Progress);
    if (exporting) {
      ExportToPdf(*preview, file);
    } else {
      Harness.Click(ListButton());  // the same window prepares the list again
    }
    ASSERT_TRUE(WaitFor([&] { return clerk.Done() && Prepared(); }, kPreparedTimeoutMs))
        << "the job never reached its third page";
    List().Report->OnProgress = nullptr;
    EXPECT_EQ(AnyPreview(), preview);
    EXPECT_EQ(List().Report->PreviewPages()->Count(), whole);
    if (exporting) {
      TMemoryStream pdf;
      pdf.LoadFromFile(file);
      const std::string text(reinterpret_cast<const char*>(pdf.Memory()),
                             static_cast<std::size_t>(pdf.Size()));
      int pages = 0;
      for (std::size_t at = text.find("/Type /Page\r\n"); at != std::string::npos;
           at = text.find("/Type /Page\r\n", at + 1))
        ++pages;
      EXPECT_EQ(pages, whole) << "the exported file is not the whole list";
    }
    CloseModeless();
  }
}

// The list's button clicked with the system's mouse beside its modeless preview while that one
// exports the list: the export's progress window comes in front of the preview (disabled under
// it), so that the clerk reaches its Cancel button with the pointer and Escape reaches it too;
// either stops the export, and the file chosen is not written.
TEST_F(ListPreviewBusy, AListsButtonBesideItsExportingPreviewLeavesItsProgressWindowInReach) {
  const int whole = ShowModelessAndPrepare();
  ASSERT_GE(whole, 6);
  TfrxPreviewForm* preview = AnyPreview();
  for (const bool byEscape : {true, false}) {
    SCOPED_TRACE(byEscape ? "Escape" : "Cancel clicked");
    const String file = Register.Folder() + u"non livres.pdf";
    struct {
      bool InFront = false, CancelInReach = false, TakesKeys = false;
    } seen;
    TAtPages clerk(ptExporting,
                   {{3,
                     [&] {
                       Uncover(ListButton());
                       ClickWithMouse(ListButton());
                     }},
                    {5, [&] {
                       auto* progress = dynamic_cast<TfrxProgress*>(List().Report->Progress());
                       ASSERT_NE(progress, nullptr) << "no progress window";
                       const POINT cancel = MiddleOf(progress->CancelB);
                       // Wherever the windows were moved, the preview lies where Cancel is.
                       MoveOver(preview->Handle(), cancel);
                       seen.InFront = InFrontOf(progress->Handle(), preview->Handle());
                       seen.CancelInReach =
                           ::GetAncestor(::WindowFromPoint(cancel), GA_ROOT) == progress->Handle();
                       seen.TakesKeys = ::GetActiveWindow() == progress->Handle();
                       if (byEscape)
                         PressWithKeyboard(VK_ESCAPE);
                       else
                         ClickWithMouse(progress->CancelB);
                     }}});
    List().Report->OnProgress = TfrxProgressEvent(&clerk, &TAtPages::Progress);
    ExportToPdf(*preview, file);
    List().Report->OnProgress = nullptr;
    EXPECT_TRUE(clerk.Done()) << "the export never reached its fifth page";
    EXPECT_TRUE(seen.InFront) << "the preview lies over the progress window";
    EXPECT_TRUE(seen.CancelInReach) << "the pointer at Cancel is over another window";
    EXPECT_TRUE(seen.TakesKeys) << "Escape goes to another window";
    EXPECT_FALSE(FileExists(file)) << "the export was not stopped";
    EXPECT_EQ(List().Report->Progress(), nullptr);
    EXPECT_EQ(AnyPreview(), preview);
    EXPECT_EQ(List().Report->PreviewPages()->Count(), whole);
  }
  CloseModeless();
}

// The list's button beside its idle modeless preview, left behind the main window or minimized
// with its own button: the list is prepared again there, and the preview comes, restored, in
// front of the main window whose button was clicked.
TEST_F(ListPreviewBusy, AListsButtonBesideItsIdleModelessPreviewBringsItForward) {
  const int whole = ShowModelessAndPrepare();
  ASSERT_GE(whole, 6);
  TfrxPreviewForm* preview = AnyPreview();
  for (const bool minimized : {false, true}) {
    SCOPED_TRACE(minimized ? "minimized" : "behind the main window");
    if (minimized) {
      // Its caption buttons on the screen, wherever the preview was moved off the list's button.
      ::SetWindowPos(preview->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      const POINT button = CaptionButtonOf(preview->Handle(), HTMINBUTTON);
      ASSERT_GE(button.x, 0) << "the preview shows no minimize button";
      ClickAt(button);
      ASSERT_TRUE(WaitFor([&] { return ::IsIconic(preview->Handle()) != FALSE; }))
          << "the preview was not minimized";
    }
    Uncover(ListButton());
    ClickWithMouse(ListButton());
    ASSERT_TRUE(WaitFor([&] { return Prepared(); }, kPreparedTimeoutMs));
    EXPECT_EQ(AnyPreview(), preview) << "another window opened";
    EXPECT_EQ(List().Report->PreviewPages()->Count(), whole);
    EXPECT_FALSE(::IsIconic(preview->Handle())) << "the preview stayed minimized";
    EXPECT_EQ(::GetActiveWindow(), preview->Handle()) << "the preview stayed behind";
  }
  CloseModeless();
}

}  // namespace
