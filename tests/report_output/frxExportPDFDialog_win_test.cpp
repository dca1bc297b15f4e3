// The PDF export's options dialog: its stored layout and captions, the page-number field, and
// the exchange of options with the filter answered through the harness.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/codepages.h"
#include "base/files.h"
#include "base/scratch_dir.h"
#include "report/frxClass.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxExportPDFDialog_win.h"
#include "report_output/frxOutputStartup.h"
#include "test_util.h"
#include "ui/application.h"
#include "ui/harness.h"

namespace {

// The dialog's description from the resources folder, as the executable carries it.
struct TDialogFixture {
  // The form text is registered under the dialog's class name for the fixture's lifetime. Report
  // output is started before the filter is created without registering it.
  TDialogFixture()
      : Description(u"TfrxPDFExportDialog", ReadDescription()) {
    StartReportOutput();
    Filter.reset(static_cast<TfrxPDFExport*>(
        TfrxCustomExportFilter::CreateNoRegister(TfrxPDFExport::StaticClass()).release()));
  }

  static String ReadDescription() {
    std::ifstream file(VELMORA_RESOURCES "/forms/frxExportPDFDialog.form", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // The form file is read as raw bytes and converted from UTF-8.
    return AnsiToString(text.str(), cpUtf8);
  }

  // Runs the filter's ShowModal with `act` done on the dialog once it shows.
  int Run(const std::function<void(TfrxPDFExportDialog&)>& act) {
    // The handler is set before ShowModal, which does not return until the dialog closes. Check
    // runs after ShowModal returns.
    Harness.WhenModal<TfrxPDFExportDialog>(act);
    int result = Filter->ShowModal();
    Harness.Check();
    return result;
  }

  TUiHarness Harness;
  TRegisteredDescription Description;
  std::unique_ptr<TfrxPDFExport> Filter;
};

}  // namespace

TEST(PdfExportDialog, LayoutAndCaptions) {
  TDialogFixture f;
  f.Run([](TfrxPDFExportDialog& d) {
    EXPECT_EQ(d.ClientWidth(), 294);
    EXPECT_EQ(d.ClientHeight(), 342);
    EXPECT_EQ(d.Caption(), u"Export to PDF");
    EXPECT_EQ(d.PageControl1->PageCount(), 4);
    EXPECT_EQ(d.ExportPage->Caption(), u"Export");
    EXPECT_EQ(d.InfoPage->Caption(), u"Information");
    EXPECT_EQ(d.SecurityPage->Caption(), u"Security");
    EXPECT_EQ(d.ViewerPage->Caption(), u"Viewer");
    EXPECT_EQ(d.OpenCB->Caption(), u"Open after export");
    EXPECT_EQ(d.TransparentCB->Caption(), u"Transparency");
    EXPECT_EQ(d.Label2->Caption(), u"JPEG Quality");
    EXPECT_EQ(d.PageNumbersRB->Caption(), u"Pages:");
    EXPECT_EQ(d.SaveDialog1->Filter, u"Adobe PDF file (*.pdf)|*.pdf");
    EXPECT_EQ(d.OkB->Left(), 126);
    EXPECT_EQ(d.PageNumbersE->Left(), 92);
    // Every handler here ends with a button click that closes the dialog, so ShowModal can return.
    d.CancelB->Click();
  });
}

TEST(PdfExportDialog, ThePageNumberFieldTakesDigitsCommasAndDashesAndChoosesPages) {
  TDialogFixture f;
  f.Run([&](TfrxPDFExportDialog& d) {
    d.PageNumbersE->SetFocus();
    // A letter is refused and All stays chosen. In the next text the x is dropped, and typing
    // accepted characters chooses Pages.
    f.Harness.Type(d.PageNumbersE, u"a");
    EXPECT_EQ(d.PageNumbersE->Text(), u"");
    EXPECT_TRUE(d.AllRB->Checked());
    f.Harness.Type(d.PageNumbersE, u"3,x5-7");
    EXPECT_EQ(d.PageNumbersE->Text(), u"3,5-7");
    EXPECT_TRUE(d.PageNumbersRB->Checked());
    d.CancelB->Click();
  });
}

TEST(PdfExportDialog, OkWritesTheOptionsBackAndTheSaveDialogNamesTheFile) {
  TDialogFixture f;
  // The file dialog's answer is queued before Run, because the save dialog comes up only after OK
  // is clicked inside it.
  f.Harness.AnswerFileDialog(true, u"C:\\out\\list.pdf");
  int result = f.Run([](TfrxPDFExportDialog& d) {
    EXPECT_TRUE(d.OutlineCB->Checked());  // without a report the outline is offered
    d.PageNumbersE->SetText(u"2-3");
    d.EmbeddedCB->SetChecked(true);
    d.ModCB->SetChecked(false);
    d.AnnotCB->SetChecked(false);
    d.UserPassE->SetText(u"secret");
    d.TitleE->SetText(u"Liste");
    d.Quality->SetText(u"80");
    d.HideToolbarCB->SetChecked(true);
    d.OkB->Click();
  });
  // OK gives 1, while Cancel gives 2.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(f.Filter->FileName(), u"C:\\out\\list.pdf");
  EXPECT_EQ(f.Filter->FPageNumbers, u"2-3");
  EXPECT_TRUE(f.Filter->EmbeddedFonts);
  // With Modify and Annotations unticked, only Print and Copy remain in the flags.
  EXPECT_EQ(f.Filter->ProtectionFlags(), (TfrxPDFEncBits{ePrint, eCopy}));
  EXPECT_EQ(f.Filter->UserPassword, "secret");
  EXPECT_EQ(f.Filter->Title, u"Liste");
  EXPECT_EQ(f.Filter->Quality, 80);
  EXPECT_TRUE(f.Filter->HideToolbar);
}

TEST(PdfExportDialog, CancelOrACancelledSaveDialogGivesTwoAndWritesNothing) {
  {
    TDialogFixture f;
    EXPECT_EQ(f.Run([](TfrxPDFExportDialog& d) {
      d.TitleE->SetText(u"changed");
      d.CancelB->Click();
    }), 2);
    // Cancel leaves the filter's title unchanged, despite the text typed into the dialog.
    EXPECT_EQ(f.Filter->Title, u"");
  }
  TDialogFixture f;
  f.Harness.AnswerFileDialog(false);
  // OK followed by a refused save dialog counts as a cancel: the result is 2 and no file name is
  // set.
  EXPECT_EQ(f.Run([](TfrxPDFExportDialog& d) { d.OkB->Click(); }), 2);
  EXPECT_EQ(f.Filter->FileName(), u"");
}

TEST(PdfExportDialog, AQualityThatIsNoNumberRaisesTheConversionError) {
  TDialogFixture f;
  f.Harness.AnswerFileDialog(true, u"C:\\x.pdf");
  // ShowModal is called directly because the conversion error leaves it by exception. The error
  // text begins with the class name, which is 13 characters long.
  f.Harness.WhenModal<TfrxPDFExportDialog>([](TfrxPDFExportDialog& d) {
    d.Quality->SetText(u"abc");
    d.OkB->Click();
  });
  EXPECT_EQ(ErrorOf([&] { f.Filter->ShowModal(); }).substr(0, 13), u"EConvertError");
}

TEST(PdfExportDialog, ASlaveExportHidesOpenAfterExportAndACallersStreamShowsNoDialog) {
  TDialogFixture f;
  // A slave export hides Open after export and clears that option, even when the dialog is
  // cancelled.
  f.Filter->FSlaveExport = true;
  f.Filter->OpenAfterExport = true;
  f.Run([](TfrxPDFExportDialog& d) {
    EXPECT_FALSE(d.OpenCB->Visible());
    d.CancelB->Click();
  });
  EXPECT_FALSE(f.Filter->OpenAfterExport);

  TDialogFixture g;
  TMemoryStream stream;
  // With a caller's stream, ShowModal returns 1 and shows nothing. The pointer is cleared because
  // the stream, declared after g, is destroyed first.
  g.Filter->FStream = &stream;
  EXPECT_EQ(g.Filter->ShowModal(), 1);
  EXPECT_TRUE(g.Harness.Dialogs().empty());
  g.Filter->FStream = nullptr;
}

TEST(PdfExportDialog, OpenAfterExportAsksTheShellToOpenTheFile) {
  TDialogFixture f;
  TScratchDir scratch;
  const String file = scratch / u"velmora_open_after.pdf";
  f.Filter->SetFileName(file);
  f.Filter->OpenAfterExport = true;
  // Start and Finish run without any pages. The harness records the shell's open request with the
  // expanded file path.
  ASSERT_TRUE(f.Filter->Start());
  f.Filter->Finish();
  ASSERT_EQ(f.Harness.Dialogs().size(), 1u);
  EXPECT_EQ(f.Harness.Dialogs()[0].Kind, TShownDialog::dkShellExecute);
  EXPECT_EQ(f.Harness.Dialogs()[0].Operation, u"open");
  EXPECT_EQ(f.Harness.Dialogs()[0].Text, ExpandFileName(file));
}

TEST(PdfExportDialog, TheSaveDialogProposesTheReportsNameAndTheTitleIsTheReportsName) {
  TDialogFixture f;
  TfrxReport report(nullptr);
  // The proposed file keeps the report file's base name with .pdf. The title comes from the report
  // options' name, not from the file name.
  report.SetFileName(u"C:/reports/liste.fr3");
  report.ReportOptions().Name = u"Carnets";
  f.Filter->SetReport(&report);
  f.Run([](TfrxPDFExportDialog& d) {
    EXPECT_EQ(d.SaveDialog1->FileName, u"liste.pdf");
    EXPECT_EQ(d.TitleE->Text(), u"Carnets");
    d.CancelB->Click();
  });
}

namespace {

// Whether each of the security tab's passwords and permissions takes input.
std::vector<bool> SecurityEnabled(TfrxPDFExportDialog& d) {
  // Order: both password fields, their labels, then the Print, Modify, Copy and Annotation boxes.
  // This matches the eight-value constants below.
  std::vector<bool> enabled;
  for (TControl* control : {static_cast<TControl*>(d.OwnPassE), static_cast<TControl*>(d.UserPassE),
                            static_cast<TControl*>(d.OwnPassL), static_cast<TControl*>(d.UserPassL),
                            static_cast<TControl*>(d.PrintCB), static_cast<TControl*>(d.ModCB),
                            static_cast<TControl*>(d.CopyCB), static_cast<TControl*>(d.AnnotCB)})
    enabled.push_back(control->Enabled());
  return enabled;
}

const std::vector<bool> kAllEnabled(8, true), kNoneEnabled(8, false);
const String kPdfAHasNoPassword =
    u"A PDF/A file cannot be protected: it will be written without the passwords and permissions "
    u"of the Security tab.";

}  // namespace

// A PDF/A file is never encrypted: while PDF/A is ticked (by a click, or by the filter the dialog
// opens with) the passwords and permissions take no input; passwords already typed are told, once,
// to go unused. Unticked, they are back as they were.
TEST(PdfExportDialog, PdfADisablesThePasswordsAndSaysOnceThatTypedOnesGoUnused) {
  TDialogFixture f;
  f.Harness.AnswerFileDialog(true, u"C:\\out\\list.pdf");
  f.Run([&](TfrxPDFExportDialog& d) {
    // With no password typed, ticking PDF/A disables the eight controls and shows no message.
    EXPECT_EQ(SecurityEnabled(d), kAllEnabled);
    f.Harness.Click(d.PDFACB);
    EXPECT_TRUE(d.PDFACB->Checked());
    EXPECT_EQ(SecurityEnabled(d), kNoneEnabled);
    EXPECT_TRUE(f.Harness.Dialogs().empty()) << "told with no password typed";
    f.Harness.Click(d.PDFACB);
    EXPECT_EQ(SecurityEnabled(d), kAllEnabled);

    d.OwnPassE->SetText(u"owner");
    // Tick, untick, tick: that is two ticks with a password typed, yet only one message appears.
    for (int click = 0; click < 3; ++click) f.Harness.Click(d.PDFACB);
    EXPECT_TRUE(d.PDFACB->Checked());
    EXPECT_EQ(SecurityEnabled(d), kNoneEnabled);
    ASSERT_EQ(f.Harness.Dialogs().size(), 1u);
    EXPECT_EQ(f.Harness.Dialogs()[0].Caption, u"Export to PDF");
    EXPECT_EQ(f.Harness.Dialogs()[0].Text, kPdfAHasNoPassword);
    // The message is owned by the dialog's window.
    EXPECT_EQ(f.Harness.Dialogs()[0].Owner, d.Handle());

    f.Harness.Click(d.PDFACB);
    EXPECT_EQ(SecurityEnabled(d), kAllEnabled);
    // Unticking restores input without clearing the password that was typed.
    EXPECT_EQ(d.OwnPassE->Text(), u"owner");
    d.OkB->Click();
  });
  // PDF/A was unticked when OK was clicked, so the owner password reaches the filter.
  EXPECT_FALSE(f.Filter->PdfA);
  EXPECT_EQ(f.Filter->OwnerPassword, "owner");

  TDialogFixture g;
  g.Filter->PdfA = true;
  g.Filter->UserPassword = "user";
  g.Run([&](TfrxPDFExportDialog& d) {
    // When the filter has PDF/A ticked before the dialog shows, the controls start disabled and no
    // message appears, even though a user password is set.
    EXPECT_EQ(SecurityEnabled(d), kNoneEnabled);
    EXPECT_TRUE(g.Harness.Dialogs().empty()) << "told before the clerk did anything";
    g.Harness.Click(d.PDFACB);
    EXPECT_EQ(SecurityEnabled(d), kAllEnabled);
    d.CancelB->Click();
  });
}
