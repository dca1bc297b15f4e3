// A list's PDF export or print stopped as a clerk stops it, with the system's own keys and
// pointer. Part way: Escape, a click on the progress window's Cancel or Alt+F4 there, while it
// shows the third page. At once: Escape, a click on the preview's Close button or Alt+F4 the
// moment the job's last dialog is answered, before the progress window shows. The file the clerk
// chose stays as it was (a good earlier export keeps its bytes, a new name gets no file), nothing
// is left beside it, nothing reaches the printer, no box shows, and the preview stays open and
// answers.
#include "app/register_windows.h"

#include "app/list_buttons.h"
#include "report_output/frxExportPDFDialog_win.h"
#include "report_output/frxPrintDialog_win.h"
#include "report_output/frxProgress_win.h"
#include "report_output/print_queue_win_support.h"
#include "ui/buttons.h"
#include "ui/real_input_win.h"

namespace {

// Recent requests enough for several pages of the list of checkbooks entered.
std::vector<TCarnetRow> ManyRecentRequests() {
  std::vector<TCarnetRow> rows;
  for (int i = 0; i < 150; ++i)
    rows.push_back(Pending(3000000 + i, u"CLIENT " + IntToStr(i), Now() - 1 - i / 1000.0));
  return rows;
}

// Watches the export's progress and, when it reaches the chosen page, gives the input.
class TClerkAtTheProgress : public TObject {
 public:
  enum TStop { stEscape, stCancelClick, stAltF4 };
  TClerkAtTheProgress(TStop stop, int page) : FStop(stop), FPage(page) {}

  void Progress(TfrxReport* report, TfrxProgressType type, int page) {
    if (type != ptExporting || page != FPage || Done) return;
    Done = true;
    // The window shows its message once this handler returns; the input waits in the queue
    // for the messages it then handles.
    if (FStop == stEscape) {
      SendChord({VK_ESCAPE});
    } else if (FStop == stAltF4) {
      SendChord({VK_MENU, VK_F4});
    } else {
      auto* progress = dynamic_cast<TfrxProgress*>(report->Progress());
      ASSERT_NE(progress, nullptr) << "no progress window";
      ClickWithMouse(progress->CancelB);
    }
  }
  bool Done = false;

 private:
  TStop FStop;
  int FPage;
};

// How the clerk stops the job the moment its last dialog is answered: a key she pressed may still
// wait in the queue when the job first looks at it, or be handled at once.
enum class TStopBy { QueuedEscape, Escape, CloseClick, AltF4 };

const char* Name(TStopBy by) {
  switch (by) {
    case TStopBy::QueuedEscape: return "Escape left in the queue";
    case TStopBy::Escape: return "Escape";
    case TStopBy::CloseClick: return "a click on Close";
    default: return "Alt+F4";
  }
}

void GiveInput(TStopBy by, TfrxPreviewForm& preview) {
  switch (by) {
    case TStopBy::QueuedEscape: SendChord({VK_ESCAPE}); break;
    case TStopBy::Escape: PressWithKeyboard(VK_ESCAPE); break;
    case TStopBy::CloseClick: ClickWithMouse(preview.CancelB); break;
    case TStopBy::AltF4:
      SendChord({VK_MENU, VK_F4});
      HandleInput();
      break;
  }
}

std::string Contents(const String& file) {
  TMemoryStream in;
  in.LoadFromFile(file);
  return std::string(reinterpret_cast<const char*>(in.Memory()),
                     static_cast<std::size_t>(in.Size()));
}

void WriteContents(const String& file, const std::string& text) {
  TFileStream out(file, fmCreate);
  out.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

class ListExportStopped : public RegisterWindows {
 protected:
  ListExportStopped() : RegisterWindows(ManyRecentRequests()) {}

  void SetUp() override {
    RegisterWindows::SetUp();
    ShowMainWindow();
  }

  std::vector<String> MessageBoxes() const {
    std::vector<String> boxes;
    for (const TShownDialog& shown : Harness.Dialogs())
      if (shown.Kind == TShownDialog::dkMessageBox) boxes.push_back(shown.Text);
    return boxes;
  }
};

TEST_F(ListExportStopped, EscapeCancelOrAltF4LeavesTheChosenFileAsItWas) {
  const TListButton list = ListButtons()[0];  // "CARNETS SAISIES"
  const String folder = Register.Folder() + u"exports\\";
  ForceDirectories(folder);
  const String file = folder + u"carnets saisies.pdf";
  const std::string earlier = "%PDF-1.5 the complete export of yesterday";
  for (const auto stop : {TClerkAtTheProgress::stEscape, TClerkAtTheProgress::stCancelClick,
                          TClerkAtTheProgress::stAltF4}) {
    for (const bool existing : {true, false}) {
      const char* by[] = {"Escape", "Cancel", "Alt+F4"};
      SCOPED_TRACE(std::string(by[stop]) + (existing ? " over a good export" : " to a new name"));
      DeleteFile(file);
      if (existing) WriteContents(file, earlier);
      TClerkAtTheProgress clerk(stop, 3);
      list.Report->OnProgress = TfrxProgressEvent(&clerk, &TClerkAtTheProgress::Progress);
      int pages = 0;
      bool previewStayed = false;
      Harness.ClearDialogs();
      WhenPreviewPrepared(list.Report, [&](TfrxPreviewForm& preview) {
        pages = list.Report->PreviewPages()->Count();
        Harness.AnswerFileDialog(true, file);
        Harness.WhenModal<TfrxPDFExportDialog>(
            [&](TfrxPDFExportDialog& dialog) { Harness.Click(dialog.OkB); });
        Harness.Click(preview.PdfB);
        previewStayed = Harness.ModalForm() == &preview && preview.ModalResult() == mrNone;
        preview.SetModalResult(mrCancel);
      });
      Harness.Click(FindComponentAs<TControl>(list.Window, list.Button));
      Harness.Check();
      list.Report->OnProgress = nullptr;

      ASSERT_GE(pages, 4);
      EXPECT_TRUE(clerk.Done) << "the export never showed the third page";
      EXPECT_TRUE(previewStayed);
      EXPECT_EQ(MessageBoxes(), std::vector<String>{});
      if (existing) {
        const std::string now = Contents(file);
        EXPECT_TRUE(now == earlier) << "the earlier export was replaced by " << now.size()
                                    << " bytes";
      }
      EXPECT_EQ(ListDirectory(folder, u"*"),
                existing ? std::vector<String>{u"carnets saisies.pdf"} : std::vector<String>{});
    }
  }
}

class ListStoppedAtOnce : public ListExportStopped {
 protected:
  // What the preview showed after the job, its page count, and the message boxes.
  struct TOutcome {
    int Pages = 0;
    bool Stayed = false;  // still the modal window, its close not asked
    bool TurnedThePage = false;  // a click on its Next button
    bool ClosedByEscape = false;  // after that click
    std::vector<String> Boxes;
  };

  // Opens the list's preview, starts the job with `start` (which leaves the input to the job's
  // last dialog), then looks at the preview, clicks its Next button and gives it an Escape.
  TOutcome Run(const std::function<void(TfrxPreviewForm&)>& start) {
    const TListButton list = ListButtons()[0];  // "CARNETS SAISIES"
    TOutcome outcome;
    Harness.ClearDialogs();
    WhenPreviewPrepared(list.Report, [&](TfrxPreviewForm& preview) {
      outcome.Pages = list.Report->PreviewPages()->Count();
      start(preview);
      HandleInput();
      outcome.Stayed = Harness.ModalForm() == &preview && preview.ModalResult() == mrNone;
      // The pointer works whichever window the system left active after the progress window.
      const int page = preview.PreviewControl()->PageNo();
      ClickWithMouse(preview.NextB);
      outcome.TurnedThePage = preview.PreviewControl()->PageNo() == page + 1;
      PressWithKeyboard(VK_ESCAPE);
      outcome.ClosedByEscape = preview.ModalResult() != mrNone;
      preview.SetModalResult(mrCancel);
    });
    Harness.Click(FindComponentAs<TControl>(list.Window, list.Button));
    Harness.Check();
    outcome.Boxes = MessageBoxes();
    return outcome;
  }

  void ExpectStoppedAndOpen(const TOutcome& outcome) {
    EXPECT_GE(outcome.Pages, 4);
    EXPECT_TRUE(outcome.Stayed) << "the preview closed under the job";
    EXPECT_TRUE(outcome.TurnedThePage) << "the preview no longer answers the mouse";
    EXPECT_TRUE(outcome.ClosedByEscape) << "the preview no longer answers Escape";
    EXPECT_EQ(outcome.Boxes, std::vector<String>{});
  }

  static constexpr TStopBy kStops[] = {TStopBy::QueuedEscape, TStopBy::Escape,
                                       TStopBy::CloseClick, TStopBy::AltF4};
  // A key left in the queue races the job's first look at it: each way is tried more than once.
  static constexpr int kRounds = 3;
};

TEST_F(ListStoppedAtOnce, AnExportStoppedAsTheSaveDialogIsAnsweredKeepsTheFileAndThePreview) {
  const String folder = Register.Folder() + u"exports\\";
  ForceDirectories(folder);
  const String file = folder + u"carnets saisies.pdf";
  const std::string earlier = "%PDF-1.5 the complete export of yesterday";
  for (const TStopBy by : kStops)
    for (int round = 1; round <= kRounds; ++round) {
      SCOPED_TRACE(std::string(Name(by)) + ", round " + std::to_string(round));
      WriteContents(file, earlier);
      const TOutcome outcome = Run([&](TfrxPreviewForm& preview) {
        Harness.AnswerFileDialog(true, file, [&] { GiveInput(by, preview); });
        Harness.WhenModal<TfrxPDFExportDialog>(
            [&](TfrxPDFExportDialog& dialog) { Harness.Click(dialog.OkB); });
        Harness.Click(preview.PdfB);
      });
      ExpectStoppedAndOpen(outcome);
      const std::string now = Contents(file);
      EXPECT_TRUE(now == earlier) << "the earlier export was replaced by " << now.size()
                                  << " bytes";
      EXPECT_EQ(ListDirectory(folder, u"*"), std::vector<String>{u"carnets saisies.pdf"});
    }
}

// Named for the CTest test that holds the print queue (its suite begins with "PrintQueue").
class PrintQueueListStoppedAtOnce : public ListStoppedAtOnce {
 protected:
  void SetUp() override {
    if (PrintQueueName().empty()) GTEST_SKIP() << "no print queue in this test run";
    ListStoppedAtOnce::SetUp();
  }

  // The pages the print routine hands the printer; the input given as the print starts, once
  // its dialog is answered.
  struct TPrintWatch : TObject {
    int Pages = 0;
    std::function<void()> AtStart;
    void PrintPage(TfrxReportPage*, int) { ++Pages; }
    void PrintReport(TObject*) { AtStart(); }
  };
};

TEST_F(PrintQueueListStoppedAtOnce, APrintStoppedAsThePrintDialogIsAnsweredPrintsNothing) {
  ClearPrintQueueFile();
  for (const TStopBy by : kStops)
    for (int round = 1; round <= kRounds; ++round) {
      SCOPED_TRACE(std::string(Name(by)) + ", round " + std::to_string(round));
      TPrintWatch watch;
      TfrxReport* report = ListButtons()[0].Report;
      report->OnPrintPage = TfrxPrintPageEvent(&watch, &TPrintWatch::PrintPage);
      report->OnPrintReport = TNotifyEvent(&watch, &TPrintWatch::PrintReport);
      const TOutcome outcome = Run([&](TfrxPreviewForm& preview) {
        watch.AtStart = [&] { GiveInput(by, preview); };
        Harness.WhenModal<TfrxPrintDialog>([&](TfrxPrintDialog& dialog) {
          ASSERT_EQ(dialog.PrintersCB->Text(), PrintQueueName());
          dialog.OkB->Click();
        });
        Harness.Click(preview.PrintB);
      });
      report->OnPrintPage = nullptr;
      report->OnPrintReport = nullptr;
      ExpectStoppedAndOpen(outcome);
      EXPECT_EQ(watch.Pages, 0) << "pages were handed to the printer";
    }
  EXPECT_EQ(WaitForPrintJob(500), "") << "the list reached the queue";
}

}  // namespace
