/*
 * Tests the Windows print dialog against a fake printer system that the fixture installs through a
 * printer-system override, with a UI harness that answers file dialogs and modal shows. Each test
 * drives the dialog's controls and click handlers directly, then closes it through FormHide, which
 * either copies the choices into the report's print options or restores the earlier printer. Later
 * tests reach the same dialog through the output-services seam and through a driver-dialog
 * override on a real print queue.
 */
#include "report_output/frxPrintDialog_win.h"

#include <gtest/gtest.h>

#include "report/frxClass.h"
#include "report/frxOutputServices.h"
#include "report_output/frxPrinter_win.h"
#include "report_output/print_queue_win_support.h"
#include "report_output/printer_test_support.h"
#include "test_util.h"
#include "ui/harness.h"

namespace {

// Two printers: "Office" (the default) with A4, Legal and Letter, "Counter" with A4 only.
class PrintDialog : public ::testing::Test {
 protected:
  TUiHarness Harness;
  TTestPrinterSystem System{
      {{u"Office", {{u"A4", 9}, {u"Legal", 5}, {u"Letter", 1}}}, {u"Counter", {{u"A4", 9}}}},
      u"Office"};
  // Members are built in declaration order, so the override is active before the dialog is
  // constructed; the dialog fills its printer list at construction, which the first test checks
  // without calling FormShow.
  TfrxPrinterSystemOverride Override{System};
  TfrxReport Report{nullptr};
  TfrxPrintDialog Dialog{nullptr};

  // The dialog is constructed without a report, so every test relies on this pointer being set
  // before it shows or closes the dialog.
  void SetUp() override { Dialog.AReport = &Report; }

  // Closes the dialog as its OK or Cancel button does, writing back.
  void Close(TModalResult result) {
    Dialog.SetModalResult(result);
    Dialog.FormHide(nullptr);
  }

  // Looks the name up in the current sheet list, which is rebuilt whenever another printer is
  // chosen.
  int SheetIndex(const String& name) { return Dialog.PagPageSizeCB->Items()->IndexOf(name); }
};

TEST_F(PrintDialog, OpensOnTheCurrentPrinterWithItsLists) {
  EXPECT_EQ(Dialog.Caption(), u"Print");
  EXPECT_EQ(Dialog.PrintersCB->Items()->Count(), 2);
  EXPECT_EQ(Dialog.PrintersCB->ItemIndex(), 0);
  // The fake system reports each printer's port as "PORT:" followed by its name.
  EXPECT_EQ(Dialog.WhereL1->Caption(), u"PORT:Office");
  EXPECT_EQ(Dialog.OldIndex, 0);
  EXPECT_EQ(Dialog.OrderCB->Items()->Strings(1), u"Reverse (9-1)");
  EXPECT_EQ(Dialog.DuplexCB->Items()->Strings(1), u"Vertical");
  EXPECT_EQ(Dialog.PrintModeCB->Items()->Strings(3), u"Scale");
  // The sheets: "Default", then the printer's papers without "Custom".
  ASSERT_EQ(Dialog.PagPageSizeCB->Items()->Count(), 4);
  EXPECT_EQ(Dialog.PagPageSizeCB->Items()->Strings(0), u"Default");
  EXPECT_EQ(Dialog.PagPageSizeCB->Items()->Strings(2), u"Legal");
}

TEST_F(PrintDialog, APageListOpensOnPagesAndAllClearsIt) {
  // Set before FormShow so that showing the dialog selects the page-list radio button and fills
  // the box from it.
  Report.PrintOptions().PageNumbers = u"2-4";
  Dialog.FormShow(nullptr);
  EXPECT_TRUE(Dialog.PageNumbersRB->Checked());
  EXPECT_EQ(Dialog.PageNumbersE->Text(), u"2-4");
  Dialog.AllRB->SetChecked(true);
  Close(mrOk);
  EXPECT_EQ(Report.PrintOptions().PageNumbers, u"");
}

TEST_F(PrintDialog, WritesTheChoiceIntoThePrintOptions) {
  Dialog.FormShow(nullptr);
  const struct {
    void (*Choose)(TfrxPrintDialog& dialog);
    String PageNumbers;
  } cases[] = {
      {[](TfrxPrintDialog& d) { d.CurPageRB->SetChecked(true); }, u"7"},
      {[](TfrxPrintDialog& d) {
         d.PageNumbersRB->SetChecked(true);
         d.PageNumbersE->SetText(u"1,3,5-12");
       },
       u"1,3,5-12"},
  };
  for (const auto& c : cases) {
    // Reset on every pass because the current-page choice writes this number out as the page list,
    // giving "7".
    Dialog.CurPreviewPage = 7;
    c.Choose(Dialog);
    Close(mrOk);
    EXPECT_EQ(Report.PrintOptions().PageNumbers, c.PageNumbers);
  }
  Dialog.CopiesE->SetText(u"3");
  Dialog.CollateCB->SetChecked(false);
  Dialog.PrintPagesCB->SetItemIndex(2);
  Dialog.OrderCB->SetItemIndex(1);
  Dialog.DuplexCB->SetItemIndex(3);
  Dialog.PrintModeCB->SetItemIndex(3);
  // Setting the index alone does not run the handler, so it is called explicitly to enable the
  // sheet box and start it on A4.
  Dialog.PrintModeCBClick(nullptr);
  Close(mrOk);
  const TfrxPrintOptions& options = Report.PrintOptions();
  EXPECT_EQ(options.Copies, 3);
  EXPECT_FALSE(options.Collate);
  EXPECT_EQ(options.PrintPages, ppEven);
  EXPECT_TRUE(options.Reverse);
  // The duplex choice goes to the dialog's own field rather than the print options; here index 3
  // gives dmSimplex.
  EXPECT_EQ(Dialog.ADuplexMode, dmSimplex);
  EXPECT_EQ(options.PrintMode, pmScale);
  // A mode that prints on sheets starts on A4.
  EXPECT_EQ(options.PrintOnSheet, 9);
}

TEST_F(PrintDialog, CopiesAreHeldToTheRangeAndAnEmptyBoxIsAnError) {
  Dialog.FormShow(nullptr);
  const struct {
    String Typed;
    int Copies;
  } cases[] = {{u"5000", 1000},
               {u"123456789012345678901234567890", 1000},
               {u"0", 1},
               {u"0007", 7},
               {u"2", 2}};
  for (const auto& c : cases) {
    Dialog.CopiesE->SetText(c.Typed);
    Close(mrOk);
    EXPECT_EQ(Report.PrintOptions().Copies, c.Copies) << StringToUtf8(c.Typed);
  }
  Dialog.CopiesE->SetText(u"");
  // An empty box does not fall back to a default; the conversion error escapes from closing.
  EXPECT_THROW(Close(mrOk), EConvertError);
}

TEST_F(PrintDialog, ASheetStaysChosenOnlyOnAPrinterThatHasIt) {
  Dialog.PrintModeCB->SetItemIndex(1);
  Dialog.PrintModeCBClick(nullptr);
  // A mode other than the default enables the sheet box and starts it on A4.
  EXPECT_TRUE(Dialog.PagPageSizeCB->Enabled());
  EXPECT_EQ(Dialog.PagPageSizeCB->Text(), u"A4");
  Dialog.PagPageSizeCB->SetItemIndex(SheetIndex(u"Legal"));
  Dialog.PrintersCB->SetItemIndex(1);
  Dialog.PrintersCBClick(nullptr);
  EXPECT_EQ(ReportPrinters().PrinterIndex(), 1);
  // Counter has no Legal paper, so the choice falls back to "Default" at index 0.
  EXPECT_EQ(Dialog.PagPageSizeCB->ItemIndex(), 0);
  EXPECT_EQ(Dialog.PagPageSizeCB->Text(), u"Default");

  Dialog.PagPageSizeCB->SetItemIndex(SheetIndex(u"A4"));
  Dialog.PrintersCB->SetItemIndex(0);
  Dialog.PrintersCBClick(nullptr);
  // A4 exists on both printers, so it survives switching back to Office.
  EXPECT_EQ(Dialog.PagPageSizeCB->Text(), u"A4");
  // The default mode prints on the page's own paper.
  Dialog.PrintModeCB->SetItemIndex(0);
  Dialog.PrintModeCBClick(nullptr);
  EXPECT_FALSE(Dialog.PagPageSizeCB->Enabled());
  EXPECT_EQ(Dialog.PagPageSizeCB->ItemIndex(), 0);
}

TEST_F(PrintDialog, CancelGivesThePreviousPrinterBackAndWritesNothing) {
  Report.PrintOptions().Copies = 2;
  Dialog.FormShow(nullptr);
  Dialog.PrintersCB->SetItemIndex(1);
  Dialog.PrintersCBClick(nullptr);
  Dialog.CopiesE->SetText(u"9");
  Close(mrCancel);
  // Cancel restores the printer that was selected when the dialog was shown and leaves Copies at
  // 2.
  EXPECT_EQ(ReportPrinters().PrinterIndex(), 0);
  EXPECT_EQ(Report.PrintOptions().Copies, 2);
}

TEST_F(PrintDialog, PrintToFileAsksForTheFileAndCancellingItCancelsThePrint) {
  Dialog.FormShow(nullptr);
  Dialog.FileCB->SetChecked(true);
  Harness.AnswerFileDialog(true, u"C:\\lists\\checkbooks.txt");
  Close(mrOk);
  EXPECT_EQ(Dialog.ModalResult(), mrOk);
  // The chosen ".txt" name is stored with its extension replaced by ".prn".
  EXPECT_EQ(ReportPrinters().Printer()->FileName(), u"C:\\lists\\checkbooks.prn");
  EXPECT_EQ(Report.PrintOptions().PrnOutFileName, u"C:\\lists\\checkbooks.prn");
  ASSERT_EQ(Harness.Dialogs().size(), 1u);
  EXPECT_EQ(Harness.Dialogs()[0].Caption, u"Print to file");

  Dialog.PrintersCB->SetItemIndex(1);
  Dialog.PrintersCBClick(nullptr);
  Harness.AnswerFileDialog(false);
  Close(mrOk);
  // Refusing the file dialog turns OK into Cancel, which also puts the first printer back.
  EXPECT_EQ(Dialog.ModalResult(), mrCancel);
  EXPECT_EQ(ReportPrinters().PrinterIndex(), 0);
}

TEST_F(PrintDialog, TheSeamShowsItModallyAndGivesTheDuplexModeBack) {
  ASSERT_TRUE(OutputServices().ExecutePrintDialog);
  for (TModalResult answer : {mrOk, mrCancel}) {
    // The handler runs while the dialog is shown modally; duplex index 1 is expected to come back
    // as dmVertical.
    Harness.WhenModal<TfrxPrintDialog>([&](TfrxPrintDialog& shown) {
      shown.DuplexCB->SetItemIndex(1);
      shown.CopiesE->SetText(u"4");
      (answer == mrOk ? shown.OkB : shown.CancelB)->Click();
    });
    Report.PrintOptions().Copies = 1;
    TfrxDuplexMode mode = dmHorizontal;
    // The call returns true only for OK; on Cancel the duplex argument keeps its incoming
    // dmHorizontal and Copies stays 1.
    EXPECT_EQ(OutputServices().ExecutePrintDialog(&Report, mode), answer == mrOk);
    Harness.Check();
    EXPECT_EQ(mode, answer == mrOk ? dmVertical : dmHorizontal);
    EXPECT_EQ(Report.PrintOptions().Copies, answer == mrOk ? 4 : 1);
  }
  // An empty copies box ends the print request with the conversion error.
  Harness.WhenModal<TfrxPrintDialog>([](TfrxPrintDialog& shown) {
    shown.CopiesE->SetText(u"");
    shown.OkB->Click();
  });
  TfrxDuplexMode mode = dmNone;
  EXPECT_THROW(OutputServices().ExecutePrintDialog(&Report, mode), EConvertError);
  Harness.Check();
}

// The driver's dialog answered through the seam: long-edge duplex chosen, or the same choice
// cancelled.
TEST(PrintQueue, PropertiesDuplexShowsInTheDialogUnlessCancelled) {
  SKIP_WITHOUT_PRINT_QUEUE();
  TUiHarness harness;
  // The spooler override is created once outside the loop, so the cancelled case runs first, while
  // the shared printer still reports no duplex (-1).
  TfrxPrinterSystemOverride spooler(SystemPrinters());
  TfrxReport report(nullptr);
  for (LONG answer : {LONG(IDCANCEL), LONG(IDOK)}) {
    TfrxDriverDialogOverride driver([&](HWND, HANDLE, const String&, DEVMODEW* mode) {
      mode->dmFields |= DM_DUPLEX;
      mode->dmDuplex = DMDUP_VERTICAL;
      // Returning 0 instead of IDOK makes the dialog treat the driver's change as cancelled.
      return answer == IDOK ? LONG(IDOK) : LONG(0);
    });
    TfrxPrintDialog dialog(nullptr);
    dialog.AReport = &report;
    // The test assumes the print queue is the printer selected by default.
    ASSERT_EQ(dialog.PrintersCB->Text(), PrintQueueName());
    dialog.PropButtonClick(nullptr);
    const bool confirmed = answer == IDOK;
    EXPECT_EQ(dialog.DuplexCB->ItemIndex(), confirmed ? 1 : 0);
    EXPECT_EQ(dialog.ADuplexMode, confirmed ? dmVertical : dmNone);
    EXPECT_EQ(ReportPrinters().Printer()->Duplex(), confirmed ? DMDUP_VERTICAL : -1);
  }
}

}  // namespace
