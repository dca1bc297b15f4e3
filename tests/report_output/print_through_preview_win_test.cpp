// A three-page list printed from the preview through the print dialog, answered as a person
// would, onto the test run's queue: what lands in the queue's file, and nothing from a range that
// selects no page.
#include <gtest/gtest.h>

#include <functional>

#include "base/files.h"
#include "base/scratch_dir.h"
#include "base/streams.h"

#include "base/strutils.h"
#include "report/frxUtils.h"
#include "report_output/frxPrintDialog_win.h"
#include "report_output/frxPrinter_win.h"
#include "report_output/preview_fixture_win.h"
#include "report_output/print_queue_win_support.h"
#include "report_output/printer_test_support.h"
#include "test_util.h"

namespace {

// Records the pages the print routine hands the printer, by their first memo's text.
class TPrintedPages : public TObject {
 public:
  std::vector<String> Pages;
  std::function<void()> AfterPage;
  void PrintPage(TfrxReportPage* page, int) {
    for (TfrxComponent* obj : page->AllObjects())
      if (auto* memo = dynamic_cast<TfrxMemoView*>(obj)) {
        Pages.push_back(Trim(memo->Text()));
        break;
      }
    if (AfterPage) AfterPage();
  }
};

class PrintQueueThroughThePreview : public ::testing::Test, protected TPreviewFixture {
 protected:
  void SetUp() override {
    if (PrintQueueName().empty()) GTEST_SKIP() << "no print queue in this test run";
    AddPages({{u"1", u"a"}, {u"2", u"b"}, {u"3", u"c"}});
    Show();
    Report.OnPrintPage = TfrxPrintPageEvent(&Printed, &TPrintedPages::PrintPage);
    ClearPrintQueueFile();
  }

  // Prints from the preview; `choose` sets the dialog's controls before OK (or Cancel).
  void PrintWith(std::function<void(TfrxPrintDialog&)> choose, bool ok = true) {
    Harness.WhenModal<TfrxPrintDialog>([choose, ok](TfrxPrintDialog& dialog) {
      ASSERT_EQ(dialog.PrintersCB->Text(), PrintQueueName());
      choose(dialog);
      (ok ? dialog.OkB : dialog.CancelB)->Click();
    });
    Preview->Print();
    Harness.Check();
  }

  TPrintedPages Printed;
};

TEST_F(PrintQueueThroughThePreview, ThreeA4PagesLandInTheQueue) {
  PrintWith([](TfrxPrintDialog&) {});
  const std::string job = WaitForPrintJob();
  EXPECT_EQ(PostScriptPageCount(job), 3);
  EXPECT_NE(job.find("[595 842]"), std::string::npos);
  EXPECT_EQ(job.find("[612 792]"), std::string::npos);
}

TEST_F(PrintQueueThroughThePreview, TheDialogsChoicesSelectThePages) {
  const struct {
    const char* Name;
    std::function<void(TfrxPrintDialog&)> Choose;
    std::vector<String> Pages;
  } cases[] = {
      {"pages 2-3",
       [](TfrxPrintDialog& d) {
         d.PageNumbersRB->SetChecked(true);
         d.PageNumbersE->SetText(u"2-3");
       },
       {u"2", u"3"}},
      {"current page", [](TfrxPrintDialog& d) { d.CurPageRB->SetChecked(true); }, {u"2"}},
      {"reverse", [](TfrxPrintDialog& d) { d.OrderCB->SetItemIndex(1); }, {u"3", u"2", u"1"}},
      {"even pages", [](TfrxPrintDialog& d) { d.PrintPagesCB->SetItemIndex(2); }, {u"2"}},
      {"two copies collated",
       [](TfrxPrintDialog& d) { d.CopiesE->SetText(u"2"); },
       {u"1", u"2", u"3", u"1", u"2", u"3"}},
  };
  for (const auto& c : cases) {
    Preview->SetPageNo(2);
    Printed.Pages.clear();
    ClearPrintQueueFile();
    PrintWith(c.Choose);
    EXPECT_EQ(Printed.Pages, c.Pages) << c.Name;
    EXPECT_EQ(PostScriptPageCount(WaitForPrintJob()), static_cast<int>(c.Pages.size())) << c.Name;
  }
}

TEST_F(PrintQueueThroughThePreview, UncollatedCopiesAreMadeByTheDevice) {
  PrintWith([](TfrxPrintDialog& d) {
    d.CopiesE->SetText(u"2");
    d.CollateCB->SetChecked(false);
  });
  EXPECT_EQ(PostScriptPageCount(WaitForPrintJob()), 3);
  auto* printer = dynamic_cast<TfrxPrinter*>(ReportPrinters().Printer());
  ASSERT_NE(printer, nullptr);
  auto mode = static_cast<const DEVMODEW*>(GlobalLock(printer->DeviceMode()));
  EXPECT_EQ(mode->dmCopies, 2);
  GlobalUnlock(printer->DeviceMode());
}

TEST_F(PrintQueueThroughThePreview, PrintToFileWritesTheChosenNameWithPrn) {
  TScratchDir scratch;
  const String chosen = scratch / u"velmora-list.txt";
  const String written = scratch / u"velmora-list.prn";
  Harness.AnswerFileDialog(true, chosen);
  PrintWith([](TfrxPrintDialog& d) { d.FileCB->SetChecked(true); });
  HANDLE file =
      CreateFileW(Wide(written), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char start[4] = {};
  DWORD read = 0;
  ReadFile(file, start, 4, &read, nullptr);
  CloseHandle(file);
  EXPECT_EQ(std::string(start, read), "%!PS");
  // The next print, without the box ticked, goes to the queue.
  PrintWith([](TfrxPrintDialog&) {});
  EXPECT_EQ(PostScriptPageCount(WaitForPrintJob()), 3);
}

// Printed to a file that exists: a print stopped part way leaves it as it was, with nothing beside
// it; a complete one replaces it.
TEST_F(PrintQueueThroughThePreview, APrintToFileStoppedPartWayLeavesTheEarlierFile) {
  TScratchDir scratch;
  const String folder = scratch.Path();
  const String file = scratch / u"list.prn";
  const std::string earlier = "%!PS the list printed yesterday";
  {
    TFileStream out(file, fmCreate);
    out.WriteBuffer(earlier.data(), static_cast<std::int64_t>(earlier.size()));
  }
  const auto contents = [&] {
    TMemoryStream in;
    in.LoadFromFile(file);
    return std::string(reinterpret_cast<const char*>(in.Memory()), static_cast<std::size_t>(in.Size()));
  };
  Printed.AfterPage = [&] {
    if (Printed.Pages.size() == 2) Report.Terminated = true;
  };
  Harness.AnswerFileDialog(true, file);
  PrintWith([](TfrxPrintDialog& d) { d.FileCB->SetChecked(true); });
  EXPECT_EQ(Printed.Pages.size(), 2u);
  EXPECT_TRUE(contents() == earlier);
  EXPECT_EQ(ListDirectory(folder, u"*"), std::vector<String>{u"list.prn"});

  Printed.AfterPage = nullptr;
  Harness.AnswerFileDialog(true, file);
  PrintWith([](TfrxPrintDialog& d) { d.FileCB->SetChecked(true); });
  EXPECT_EQ(contents().substr(0, 4), "%!PS");
  EXPECT_NE(contents(), earlier);
  EXPECT_EQ(ListDirectory(folder, u"*"), std::vector<String>{u"list.prn"});
}

TEST_F(PrintQueueThroughThePreview, CancellingTheFileDialogCancelsThePrint) {
  Harness.AnswerFileDialog(false);
  PrintWith([](TfrxPrintDialog& d) { d.FileCB->SetChecked(true); });
  EXPECT_TRUE(Printed.Pages.empty());
  EXPECT_EQ(WaitForPrintJob(500), "");
}

TEST_F(PrintQueueThroughThePreview, AFolderThatDoesNotExistFailsWithThePrintersName) {
  Harness.AnswerFileDialog(true, u"Z:\\no\\such\\folder\\list.prn");
  const String message =
      MessageOf([&] { PrintWith([](TfrxPrintDialog& d) { d.FileCB->SetChecked(true); }); });
  EXPECT_EQ(message.rfind(u"Printing on \"" + PrintQueueName() + u"\" failed: ", 0), 0u)
      << StringToUtf8(message);
  EXPECT_EQ(WaitForPrintJob(500), "");
}

// A range that names no page of the three, or a malformed one, or whose odd or even pages are
// none, is reported in one box that names it, and nothing goes to the printer: the list is not
// printed whole in its place.
TEST_F(PrintQueueThroughThePreview, ARangeOfNoPageIsReportedAndPrintsNothing) {
  const struct {
    const char16_t* Range;
    int Sides;  // the item of "Print": all, odd or even pages
    const char16_t* Box;
  } cases[] = {
      {u"7-5", 0, u"Page range: 7-5"},
      {u"4-6", 0, u"Page range: 4-6"},
      {u"5-", 0, u"Page range: 5-"},
      {u"5", 0, u"Page range: 5"},
      {u"-5", 0, u"Page range: -5"},
      {u"1", 2, u"Page range: 1 (Even pages)"},
      {u"2", 1, u"Page range: 2 (Odd pages)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Box));
    std::vector<String> boxes;
    {
      TErrorBoxOverride errorBoxes([&](const String& text) { boxes.push_back(text); });
      PrintWith([&c](TfrxPrintDialog& d) {
        d.PageNumbersRB->SetChecked(true);
        d.PageNumbersE->SetText(c.Range);
        d.PrintPagesCB->SetItemIndex(c.Sides);
      });
    }
    EXPECT_EQ(boxes, std::vector<String>{c.Box});
    EXPECT_TRUE(Printed.Pages.empty());
    EXPECT_EQ(WaitForPrintJob(500), "");
    // The options are the report's own again.
    EXPECT_EQ(Report.PrintOptions().PageNumbers, u"");
  }
  // A range that runs past the last page prints the pages there are; the next print prints all.
  PrintWith([](TfrxPrintDialog& d) {
    d.PageNumbersRB->SetChecked(true);
    d.PageNumbersE->SetText(u"2-4");
  });
  EXPECT_EQ(PostScriptPageCount(WaitForPrintJob()), 2);
  ClearPrintQueueFile();
  PrintWith([](TfrxPrintDialog&) {});
  EXPECT_EQ(PostScriptPageCount(WaitForPrintJob()), 3);
}

TEST(PrintWithoutPrinters, TheListHoldsTheVirtualPrinterAndPrintingIsRefused) {
  TTestPrinterSystem none({}, u"");
  TfrxPrinterSystemOverride override(none);
  TPreviewFixture fixture;
  fixture.AddPages({{u"1", u"a"}});
  fixture.Show();
  std::vector<String> boxes;
  {
    TErrorBoxOverride errorBoxes([&](const String& text) { boxes.push_back(text); });
    fixture.Preview->Print();
  }
  EXPECT_EQ(boxes, std::vector<String>{u"No printers installed on your system"});
  EXPECT_FALSE(ReportPrinters().HasPhysicalPrinters());
  EXPECT_EQ(ReportPrinters().Printers()[0], u"Virtual");
  // Pages are still laid out on it.
  EXPECT_EQ(ReportPrinters().Printer()->DefPaper(), 9);
}

}  // namespace
