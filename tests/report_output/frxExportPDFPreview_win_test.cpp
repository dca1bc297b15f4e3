// The PDF export from the preview window: a registered filter shows the PDF button, which runs the
// options dialog, the save dialog and the export, and opens the file through the shell; a page
// range that names no page or is malformed, or a file that cannot be written, is an error in the
// export's box, and the file of that name stays as it was.
#include <gtest/gtest.h>

#include <functional>

#include "base/files.h"
#include "base/scratch_dir.h"
#include "base/streams.h"
#include "base/win_text.h"
#include "report/frxOutputServices.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxExportPDFDialog_win.h"
#include "report_output/frxPreviewForm_win.h"
#include "report_output/preview_fixture_win.h"
#include "test_util.h"
#include "ui/buttons.h"

namespace {

// Presses the PDF button, lets `fill` set the options dialog, confirms it and saves as `file`;
// the message boxes shown, as "caption: text".
std::vector<String> ExportThroughTheDialogs(TPreviewFixture& f, TfrxPreviewForm& form,
                                            const String& file,
                                            const std::function<void(TfrxPDFExportDialog&)>& fill) {
  f.Harness.ClearDialogs();
  f.Harness.AnswerFileDialog(true, file);
  f.Harness.WhenModal<TfrxPDFExportDialog>([&](TfrxPDFExportDialog& dialog) {
    fill(dialog);
    f.Harness.Click(dialog.OkB);
  });
  f.Harness.Click(form.PdfB);
  f.Harness.Check();
  std::vector<String> boxes;
  for (const TShownDialog& shown : f.Harness.Dialogs())
    if (shown.Kind == TShownDialog::dkMessageBox) boxes.push_back(shown.Caption + u": " + shown.Text);
  return boxes;
}

}  // namespace

TEST(PdfExportFromThePreview, ThePdfButtonExportsThroughTheDialogsAndOpensTheFile) {
  TPreviewFixture f;
  f.AddPages({{u"first page", u"N\u00B0 1"}, {u"second page", u"N\u00B0 2"}});
  TfrxPDFExport filter(nullptr);  // registered as it is made
  filter.OpenAfterExport = true;
  TScratchDir scratch;
  const String file = scratch / u"velmora_preview_export.pdf";
  std::unique_ptr<TfrxPreviewWindow> window = f.ShowPreviewWindow();
  auto& form = dynamic_cast<TfrxPreviewForm&>(*window);
  EXPECT_TRUE(form.PdfB->Visible());
  EXPECT_FALSE(form.EmailB->Visible());

  EXPECT_EQ(ExportThroughTheDialogs(f, form, file, [](TfrxPDFExportDialog&) {}),
            std::vector<String>{});
  ASSERT_TRUE(FileExists(file));
  EXPECT_GT(FileSizeOf(file), 500);
  bool opened = false;
  for (const TShownDialog& shown : f.Harness.Dialogs())
    if (shown.Kind == TShownDialog::dkShellExecute && shown.Operation == u"open" &&
        shown.Text == ExpandFileName(file))
      opened = true;
  EXPECT_TRUE(opened);
  window.reset();
  DeleteFile(file);
}

// In one preview, one range after another: each box holds that export's error alone, naming the
// range as typed, and the file of that name stays as it was.
TEST(PdfExportFromThePreview, ARangeOfNoPageOrMalformedShowsTheErrorAndLeavesTheFileOfThatName) {
  TScratchDir scratch;
  TPreviewFixture f;
  f.AddPage(u"the only page");
  TfrxPDFExport filter(nullptr);  // registered as it is made
  const String folder = scratch.Path();
  const String file = folder + u"list.pdf";
  const std::string earlier = "%PDF-1.5 an earlier export";
  {
    TFileStream out(file, fmCreate);
    out.WriteBuffer(earlier.data(), static_cast<std::int64_t>(earlier.size()));
  }
  std::unique_ptr<TfrxPreviewWindow> window = f.ShowPreviewWindow();
  auto& form = dynamic_cast<TfrxPreviewForm&>(*window);

  // "3-2", "2-4" and "2-" list no page of the one there is: no range may read as every page.
  for (const char16_t* range : {u"5", u"-5", u",", u"0", u"3-2", u"2-4", u"2-"}) {
    SCOPED_TRACE(ToString8(range));
    const std::vector<String> boxes =
        ExportThroughTheDialogs(f, form, file, [&](TfrxPDFExportDialog& dialog) {
          f.Harness.Click(dialog.PageNumbersE);
          dialog.PageNumbersE->SetText(u"");
          f.Harness.Type(dialog.PageNumbersE, range);
          EXPECT_EQ(dialog.PageNumbersE->Text(), range);
          EXPECT_TRUE(dialog.PageNumbersRB->Checked());
        });
    EXPECT_EQ(boxes, std::vector<String>{u"Error: The following error(s) have occured:\r\n"
                                         u"Page range: " + String(range)});
    TMemoryStream kept;
    kept.LoadFromFile(file);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.Memory()),
                          static_cast<std::size_t>(kept.Size())),
              earlier);
    EXPECT_EQ(ListDirectory(folder, u"*"), std::vector<String>{u"list.pdf"});
  }
}

// The save dialog lets any name through: the export's box names the file chosen and says why it
// cannot be written, and the folder stays as it was.
TEST(PdfExportFromThePreview, AFileThatCannotBeWrittenIsNamedWithTheSystemsReason) {
  TPreviewFixture f;
  f.AddPage(u"the only page");
  TfrxPDFExport filter(nullptr);  // registered as it is made
  TScratchDir scratch;
  ForceDirectories(scratch / u"liste.pdf");
  const String earlier = scratch / u"ouvert.pdf";
  {
    TFileStream out(earlier, fmCreate);
    out.WriteBuffer("%PDF-1.5", 8);
  }
  // A viewer reading it, sharing it for reading only.
  HANDLE viewer = CreateFileW(Wide(earlier), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
  std::unique_ptr<TfrxPreviewWindow> window = f.ShowPreviewWindow();
  auto& form = dynamic_cast<TfrxPreviewForm&>(*window);
  const struct {
    const char* Name;
    String File;
    DWORD Reason;
  } cases[] = {
      {"a folder that does not exist", scratch / u"dossier inexistant\\liste.pdf", ERROR_DIRECTORY},
      {"a folder of that name", scratch / u"liste.pdf", ERROR_ACCESS_DENIED},
      {"a file open in a viewer", earlier, ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<String> before = ListDirectory(scratch.Path(), u"*");
    EXPECT_EQ(ExportThroughTheDialogs(f, form, c.File, [](TfrxPDFExportDialog&) {}),
              std::vector<String>{u"Error: The following error(s) have occured:\r\n"
                                  u"Cannot create file \"" + c.File + u"\". " +
                                  SystemErrorMessage(c.Reason)});
    EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), before);
  }
  EXPECT_EQ(FileSizeOf(earlier), 8);
  window.reset();
  CloseHandle(viewer);
}
