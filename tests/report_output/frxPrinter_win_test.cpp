/*
 * Tests the Windows spooler printer against a print queue found on the host. Every test but the
 * first skips when SKIP_WITHOUT_PRINT_QUEUE finds no queue; the others pick the queue out of a
 * copy of the system printer list. They check what the printer reports, what it writes into its
 * device mode, and what reaches the queue or a file. ModeOf reads the device mode back as a copy,
 * and PrintThreePages drives the BeginDoc, BeginPage, EndPage, EndDoc order. Tests that print to a
 * file clear the file name afterwards so later prints go to the queue.
 */
#include "report_output/frxPrinter_win.h"

#include <float.h>
#include <gtest/gtest.h>

#include "base/scratch_dir.h"
#include "report/frxPrinterCanvas_win.h"
#include "report_output/print_queue_win_support.h"
#include "test_util.h"

namespace {

// The device mode as the printer holds it.
DEVMODEW ModeOf(TfrxPrinter& printer) {
  // The device mode is a global memory block that is locked only long enough to copy it, so the
  // caller gets a snapshot that later SetPrintParams calls do not change.
  auto mode = static_cast<DEVMODEW*>(GlobalLock(printer.DeviceMode()));
  DEVMODEW copy = *mode;
  GlobalUnlock(printer.DeviceMode());
  return copy;
}

// Selects the queue in the given list and returns its printer, or nullptr when the queue is not
// listed; callers ASSERT on the result before using it.
TfrxPrinter* QueuePrinter(TfrxPrinters& printers) {
  int index = printers.IndexOf(PrintQueueName());
  if (index < 0) return nullptr;
  printers.SetPrinterIndex(index);
  return dynamic_cast<TfrxPrinter*>(printers.Printer());
}

// Three pages with a line of text each, as the print loop drives a printer.
void PrintThreePages(TfrxCustomPrinter& printer) {
  // The arguments run paper, width, height, orientation, bin, duplex, copies: here paper 9 at 210
  // by 297 mm in portrait, bin 7, duplex 0 and one copy.
  printer.SetPrintParams(9, 210, 297, poPortrait, 7, 0, 1);
  printer.BeginDoc();
  for (int page = 1; page <= 3; ++page) {
    printer.BeginPage();
    printer.Canvas()->TextOut(100, 100, u"Page " + IntToStr(page));
    printer.EndPage();
  }
  printer.EndDoc();
}

// A name no spooler knows: Init leaves the printer uninitialized with no device mode, yet the
// paper and bin lists still hold one entry each.
TEST(SpoolerPrinter, APrinterThatCannotBeOpenedStaysUninitialized) {
  TfrxPrinter printer(u"No such printer", u"");
  printer.Init();
  EXPECT_FALSE(printer.Initialized());
  EXPECT_EQ(printer.Papers().Count(), 1);
  EXPECT_EQ(printer.Bins().Count(), 1);
  EXPECT_EQ(printer.DeviceMode(), nullptr);
  // Nothing to set up, and nothing breaks.
  printer.SetViewParams(9, 0, 0, poPortrait);
  printer.SetPrintParams(9, 0, 0, poPortrait, 7, 0, 1);
  // Even the properties dialog must return without error when there is no device mode to edit.
  printer.PropertiesDlg();
}

TEST(PrintQueue, IsListedAsTheDefaultAndInitializedOnce) {
  SKIP_WITHOUT_PRINT_QUEUE();
  // The queue is expected to be the system default, so the copied list starts with it selected and
  // already initialized.
  EXPECT_EQ(SystemPrinters().DefaultPrinterName(), PrintQueueName());
  TfrxPrinters printers(SystemPrinters());
  EXPECT_TRUE(printers.HasPhysicalPrinters());
  ASSERT_EQ(printers.PrinterIndex(), printers.IndexOf(PrintQueueName()));
  TfrxPrinter* printer = dynamic_cast<TfrxPrinter*>(printers.Printer());
  ASSERT_NE(printer, nullptr);
  ASSERT_TRUE(printer->Initialized());
  const std::intptr_t handle = printer->Handle();
  const HGLOBAL mode = printer->DeviceMode();
  // Selecting the same index again must not reopen the printer: the handle and the device mode
  // block stay the same.
  printers.SetPrinterIndex(printers.PrinterIndex());
  EXPECT_EQ(printer->Handle(), handle);
  EXPECT_EQ(printer->DeviceMode(), mode);

  EXPECT_EQ(printer->DefPaper(), 9);
  EXPECT_EQ(printer->DefOrientation(), poPortrait);
  EXPECT_EQ(printer->DefPaperWidth(), 210);
  EXPECT_EQ(printer->DefPaperHeight(), 297);
  EXPECT_GT(printer->DPI().Y, 0);
  // Entry 0 of the paper list is the custom size; unknown paper names map to 256 and unknown bin
  // names to 7, the values later tests pass for a custom sheet and for the bin.
  EXPECT_EQ(printer->Papers()[0], u"Custom");
  EXPECT_EQ(printer->PaperNameToNumber(u"A4"), 9);
  EXPECT_EQ(printer->PaperNameToNumber(u"Legal"), 5);
  EXPECT_EQ(printer->PaperNameToNumber(u"No such paper"), 256);
  EXPECT_EQ(printer->BinNameToNumber(u"No such bin"), 7);
  // Before any SetPrintParams, the bin and the duplex both read -1.
  EXPECT_EQ(printer->Bin(), -1);
  EXPECT_EQ(printer->Duplex(), -1);
}

TEST(PrintQueue, SetPrintParamsWritesTheDeviceMode) {
  SKIP_WITHOUT_PRINT_QUEUE();
  TfrxPrinters printers(SystemPrinters());
  TfrxPrinter* printer = QueuePrinter(printers);
  ASSERT_NE(printer, nullptr);
  // The driver's own duplex value is read before any SetPrintParams, because duplex 0 must leave
  // it in place.
  const short driverDuplex = ModeOf(*printer).dmDuplex;

  // TfrxDuplexMode: 0 none, 1 vertical, 2 horizontal, 3 simplex.
  const struct {
    int Duplex;
    short Expected;
    bool Flag;
  } duplexes[] = {{3, DMDUP_SIMPLEX, false},
                  {1, DMDUP_VERTICAL, true},
                  {2, DMDUP_HORIZONTAL, true},
                  {0, driverDuplex, driverDuplex != DMDUP_SIMPLEX}};
  // Each case asks for two copies, so the copy count, paper and bin are checked along with the
  // duplex; bin 7 is written as the printer's default bin.
  for (const auto& c : duplexes) {
    printer->SetPrintParams(9, 0, 0, poPortrait, 7, c.Duplex, 2);
    DEVMODEW mode = ModeOf(*printer);
    EXPECT_EQ(mode.dmDuplex, c.Expected) << c.Duplex;
    // DM_DUPLEX is set for vertical and horizontal and cleared for simplex. For duplex 0 it is set
    // exactly when the driver's value is not simplex.
    EXPECT_EQ((mode.dmFields & DM_DUPLEX) != 0, c.Flag) << c.Duplex;
    EXPECT_EQ(mode.dmCopies, 2);
    EXPECT_EQ(mode.dmPaperSize, 9);
    EXPECT_EQ(mode.dmDefaultSource, printer->DefBin());
  }

  const struct {
    TPrinterOrientation Orientation;
    short Width, Length, Orient;
  } customs[] = {{poPortrait, 1000, 500, DMORIENT_PORTRAIT},
                 {poLandscape, 500, 1000, DMORIENT_LANDSCAPE}};
  for (const auto& c : customs) {
    // A custom 100 by 50 mm sheet lands in the device mode in tenths of a millimetre, and
    // landscape swaps the sides: portrait gives width 1000 and length 500, landscape gives width
    // 500 and length 1000.
    printer->SetPrintParams(256, 100, 50, c.Orientation, 7, 0, 1);
    DEVMODEW mode = ModeOf(*printer);
    EXPECT_EQ(mode.dmPaperSize, 256);
    EXPECT_EQ(mode.dmPaperWidth, c.Width);
    EXPECT_EQ(mode.dmPaperLength, c.Length);
    EXPECT_EQ(mode.dmOrientation, c.Orient);
    EXPECT_TRUE(mode.dmFields & DM_PAPERWIDTH);
  }

  // A paper the printer does not know is printed as a custom one.
  printer->SetPrintParams(11, 148, 210, poPortrait, 7, 0, 1);
  EXPECT_EQ(ModeOf(*printer).dmPaperSize, 256);
  // For a known paper in landscape, the reported width and height swap, so A4's 210 by 297 reads
  // back as 297 by 210.
  printer->SetPrintParams(9, 0, 0, poLandscape, 7, 0, 1);
  EXPECT_EQ(printer->Paper(), 9);
  EXPECT_EQ(printer->Orientation(), poLandscape);
  EXPECT_EQ(printer->PaperWidth(), 297);
  EXPECT_EQ(printer->PaperHeight(), 210);
}

TEST(PrintQueue, SetViewParamsMeasuresTheSheet) {
  SKIP_WITHOUT_PRINT_QUEUE();
  TfrxPrinters printers(SystemPrinters());
  TfrxPrinter* printer = QueuePrinter(printers);
  ASSERT_NE(printer, nullptr);
  // A known paper turned to landscape swaps its reported sides, but the custom sheet below keeps
  // 100 by 50 in both orientations.
  printer->SetViewParams(9, 0, 0, poLandscape);
  EXPECT_EQ(printer->Paper(), 9);
  EXPECT_EQ(printer->PaperWidth(), 297);
  EXPECT_EQ(printer->PaperHeight(), 210);
  // A custom size keeps what it was given, turned or not; a paper the printer lacks is custom.
  for (TPrinterOrientation orientation : {poPortrait, poLandscape}) {
    printer->SetViewParams(256, 100, 50, orientation);
    EXPECT_EQ(printer->Paper(), 256);
    EXPECT_EQ(printer->PaperWidth(), 100);
    EXPECT_EQ(printer->PaperHeight(), 50);
  }
  printer->SetViewParams(11, 148, 210, poPortrait);
  EXPECT_EQ(printer->Paper(), 256);
}

TEST(PrintQueue, ThreePagesLandInTheQueue) {
  SKIP_WITHOUT_PRINT_QUEUE();
  TfrxPrinters printers(SystemPrinters());
  TfrxPrinter* printer = QueuePrinter(printers);
  ASSERT_NE(printer, nullptr);
  // The queue's output is emptied first so that WaitForPrintJob returns this job and not an
  // earlier one.
  ClearPrintQueueFile();
  printer->SetTitle(u"Three pages");
  PrintThreePages(*printer);
  std::string job = WaitForPrintJob();
  // The PostScript job must have three pages, the title in its %%Title comment, and [595 842]: 210
  // and 297 mm at 72 points per 25.4 mm round to 595 and 842.
  EXPECT_EQ(PostScriptPageCount(job), 3);
  EXPECT_NE(job.find("%%Title: Three pages"), std::string::npos);
  EXPECT_NE(job.find("[595 842]"), std::string::npos);
}

TEST(PrintQueue, PrintingToAFileWritesItThere) {
  SKIP_WITHOUT_PRINT_QUEUE();
  TfrxPrinters printers(SystemPrinters());
  TfrxPrinter* printer = QueuePrinter(printers);
  ASSERT_NE(printer, nullptr);
  TScratchDir scratch;
  const String fileName = scratch / u"velmora-print-to-file.prn";
  // With a file name set, the job goes to that file instead of the queue; the name is cleared
  // after printing so the printer prints to the queue again.
  printer->SetFileName(fileName);
  PrintThreePages(*printer);
  printer->SetFileName(String());
  HANDLE file = CreateFileW(Wide(fileName), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char start[4] = {};
  DWORD read = 0;
  ReadFile(file, start, 4, &read, nullptr);
  CloseHandle(file);
  // The file holds the same PostScript as a queued job, so its first four bytes must be the %!PS
  // header.
  EXPECT_EQ(std::string(start, read), "%!PS");
}

TEST(PrintQueue, AFileThatCannotBeMadeFailsThePrintAndNamesThePrinter) {
  SKIP_WITHOUT_PRINT_QUEUE();
  TfrxPrinters printers(SystemPrinters());
  TfrxPrinter* printer = QueuePrinter(printers);
  ASSERT_NE(printer, nullptr);
  // A folder that does not exist makes the output file impossible to create, and the print must
  // raise EfrxPrinterError.
  printer->SetFileName(u"Z:\\no\\such\\folder\\list.prn");
  const String message = MessageOf<EfrxPrinterError>([&] { PrintThreePages(*printer); });
  printer->SetFileName(String());
  // rfind starting at position 0 can only match at the start, so this checks that the message
  // begins with the failure prefix naming the printer in quotes.
  EXPECT_EQ(message.rfind(u"Printing on \"" + PrintQueueName() + u"\" failed: ", 0), 0u)
      << StringToUtf8(message);
  // The printer measures again and prints the next document.
  ClearPrintQueueFile();
  PrintThreePages(*printer);
  EXPECT_EQ(PostScriptPageCount(WaitForPrintJob()), 3);
}

TEST(PrintQueue, EndDocGivesBackTheCallersFloatingPointState) {
  SKIP_WITHOUT_PRINT_QUEUE();
  TfrxPrinters printers(SystemPrinters());
  TfrxPrinter* printer = QueuePrinter(printers);
  ASSERT_NE(printer, nullptr);
  // Reads the x87 unit's control word directly, so that it is checked apart from the value
  // _controlfp returns.
  auto x87 = [] {
    unsigned short word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
  };
  const unsigned int original = _controlfp(0, 0);
  const unsigned short originalX87 = x87();
  // Division by zero unmasked in both units, as a caller might have it.
  _controlfp(original & ~_EM_ZERODIVIDE, _MCW_EM);
  // Bit 2 (0x4) of the x87 control word masks division by zero; clearing it unmasks that
  // exception.
  const unsigned short unmasked = originalX87 & ~0x4;
  __asm__ volatile("fldcw %0" : : "m"(unmasked));
  // This is the state the printer sees on entry, and EndDoc must hand back exactly this state
  // rather than one of its own.
  const unsigned int before = _controlfp(0, 0);
  printer->BeginDoc();
  printer->BeginPage();
  printer->EndPage();
  printer->EndDoc();
  const unsigned int after = _controlfp(0, 0);
  const unsigned short afterX87 = x87();
  // Both units are restored before the checks, so a failed expectation does not leave later tests
  // with the exception unmasked.
  _controlfp(original, _MCW_EM);
  __asm__ volatile("fldcw %0" : : "m"(originalX87));
  EXPECT_EQ(after, before);
  EXPECT_EQ(afterX87, unmasked);
  // Waits for the job this test sent before the next test runs.
  WaitForPrintJob();
}

}  // namespace
