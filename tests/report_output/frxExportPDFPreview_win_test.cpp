// The PDF export from the preview window: a registered filter shows the PDF button, which runs the
// options dialog, the save dialog and the export, and opens the file through the shell.
#include <gtest/gtest.h>

#include "base/files.h"
#include "report/frxOutputServices.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxExportPDFDialog_win.h"
#include "report_output/frxPreviewForm_win.h"
#include "report_output/preview_fixture_win.h"
#include "ui/buttons.h"

TEST(PdfExportFromThePreview, ThePdfButtonExportsThroughTheDialogsAndOpensTheFile) {
  TPreviewFixture f;
  f.AddPages({{u"first page", u"N\u00B0 1"}, {u"second page", u"N\u00B0 2"}});
  TfrxPDFExport filter(nullptr);  // registered as it is made
  filter.OpenAfterExport = true;
  String file = GetTempDirectory() + u"velmora_preview_export.pdf";
  DeleteFile(file);
  std::unique_ptr<TfrxPreviewWindow> window = OutputServices().CreatePreviewWindow(&f.Report);
  auto& form = dynamic_cast<TfrxPreviewForm&>(*window);
  f.Report.PreviewOptions().Maximized = false;
  form.Init();
  form.TForm::Show();
  f.Harness.ProcessMessages();
  EXPECT_TRUE(form.PdfB->Visible());
  EXPECT_FALSE(form.EmailB->Visible());

  f.Harness.AnswerFileDialog(true, file);
  f.Harness.Post([&] {
    auto* dialog = dynamic_cast<TfrxPDFExportDialog*>(f.Harness.ModalForm());
    ASSERT_NE(dialog, nullptr);
    dialog->OkB->Click();
  });
  form.PdfB->Click();
  f.Harness.Check();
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
