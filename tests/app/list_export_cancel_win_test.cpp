// A list's PDF export stopped part way as a clerk stops it, with the system's own keys and pointer:
// Escape, or a click on the progress window's Cancel, while it shows the third page. The file the
// clerk chose stays as it was (a good earlier export keeps its bytes, a new name gets no file),
// nothing is left beside it, no box shows, and the preview stays open.
#include "app/register_windows.h"

#include "app/list_buttons.h"
#include "report_output/frxExportPDFDialog_win.h"
#include "report_output/frxProgress_win.h"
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
  enum TStop { stEscape, stCancelClick };
  TClerkAtTheProgress(TStop stop, int page) : FStop(stop), FPage(page) {}

  void Progress(TfrxReport* report, TfrxProgressType type, int page) {
    if (type != ptExporting || page != FPage || Done) return;
    Done = true;
    // The window shows its message once this handler returns; the input waits in the queue
    // for the messages it then handles.
    if (FStop == stEscape) {
      INPUT input[2]{};
      input[0].type = input[1].type = INPUT_KEYBOARD;
      input[0].ki.wVk = input[1].ki.wVk = VK_ESCAPE;
      input[1].ki.dwFlags = KEYEVENTF_KEYUP;
      ::SendInput(2, input, sizeof(INPUT));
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

class ListExportStopped : public RegisterWindows {
 protected:
  ListExportStopped() : RegisterWindows(ManyRecentRequests()) {}

  void SetUp() override {
    RegisterWindows::SetUp();
    ShowMainWindow();
  }
};

TEST_F(ListExportStopped, EscapeOrCancelLeavesTheChosenFileAsItWas) {
  const TListButton list = ListButtons()[0];  // "CARNETS SAISIES"
  const String folder = Register.Folder() + u"exports\\";
  ForceDirectories(folder);
  const String file = folder + u"carnets saisies.pdf";
  const std::string earlier = "%PDF-1.5 the complete export of yesterday";
  for (const auto stop : {TClerkAtTheProgress::stEscape, TClerkAtTheProgress::stCancelClick}) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(std::string(stop == TClerkAtTheProgress::stEscape ? "Escape" : "Cancel") +
                   (existing ? " over a good export" : " to a new name"));
      DeleteFile(file);
      if (existing) {
        TFileStream out(file, fmCreate);
        out.WriteBuffer(earlier.data(), static_cast<std::int64_t>(earlier.size()));
      }
      TClerkAtTheProgress clerk(stop, 3);
      list.Report->OnProgress = TfrxProgressEvent(&clerk, &TClerkAtTheProgress::Progress);
      int pages = 0;
      bool previewStayed = false;
      Harness.ClearDialogs();
      Harness.Post([&] {
        TfrxPreviewForm* preview = PreparedPreview(list.Report);
        ASSERT_NE(preview, nullptr) << "no preview opened";
        pages = list.Report->PreviewPages()->Count();
        Harness.AnswerFileDialog(true, file);
        Harness.Post([&] {
          auto* dialog = dynamic_cast<TfrxPDFExportDialog*>(Harness.ModalForm());
          ASSERT_NE(dialog, nullptr);
          Harness.Click(dialog->OkB);
        });
        Harness.Click(preview->PdfB);
        previewStayed = Harness.ModalForm() == preview;
        preview->SetModalResult(mrCancel);
      });
      Harness.Click(FindComponentAs<TControl>(list.Window, list.Button));
      Harness.Check();
      list.Report->OnProgress = nullptr;

      ASSERT_GE(pages, 4);
      EXPECT_TRUE(clerk.Done) << "the export never showed the third page";
      EXPECT_TRUE(previewStayed);
      std::vector<String> boxes;
      for (const TShownDialog& shown : Harness.Dialogs())
        if (shown.Kind == TShownDialog::dkMessageBox) boxes.push_back(shown.Text);
      EXPECT_EQ(boxes, std::vector<String>{});
      if (existing) {
        TMemoryStream kept;
        kept.LoadFromFile(file);
        const std::string now(reinterpret_cast<const char*>(kept.Memory()),
                              static_cast<std::size_t>(kept.Size()));
        EXPECT_TRUE(now == earlier) << "the earlier export was replaced by " << now.size()
                                    << " bytes";
      }
      EXPECT_EQ(ListDirectory(folder, u"*"),
                existing ? std::vector<String>{u"carnets saisies.pdf"} : std::vector<String>{});
    }
  }
}

}  // namespace
