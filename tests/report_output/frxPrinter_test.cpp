/*
 * Tests the paper table, the virtual printer used when no physical printer exists, and the printer
 * list that selects and initializes printers. Fake printer systems from the test support stand in
 * for the spooler, and an override routes the shared report printer list to one of them.
 */
#include "report_output/frxPrinter.h"

#include <gtest/gtest.h>

#include <set>

#include "report_output/printer_test_support.h"

namespace {

TEST(PaperTable, HoldsSixtySixDistinctlyNamedPapers) {
  std::set<String> names;
  std::set<int> papers;
  for (const TPaperInfo& paper : PaperTable()) {
    names.insert(paper.Name);
    papers.insert(paper.Typ);
  }
  EXPECT_EQ(PaperTable().size(), 66u);
  EXPECT_EQ(names.size(), 66u);
  EXPECT_EQ(papers.size(), 66u);
  // Numbers 48 and 49 are absent, which is why the sheet case below turns 48 into 256.
  EXPECT_EQ(papers.count(48) + papers.count(49), 0u);
  EXPECT_EQ(PaperTable()[8].Typ, 9);
  EXPECT_EQ(String(PaperTable()[8].Name), u"A4 210 x 297 mm");
  EXPECT_EQ(String(PaperTable()[0].Name), u"Letter 8 1/2 x 11 in");
}

TEST(VirtualPrinter, DefaultsToA4PortraitAt600Dpi) {
  TfrxVirtualPrinter printer(u"Virtual", u"");
  printer.Init();
  EXPECT_TRUE(printer.Initialized());
  EXPECT_EQ(printer.DPI().X, 600);
  EXPECT_EQ(printer.DPI().Y, 600);
  EXPECT_EQ(printer.DefPaper(), 9);
  EXPECT_EQ(printer.DefOrientation(), poPortrait);
  EXPECT_EQ(printer.DefPaperWidth(), 210);
  EXPECT_EQ(printer.DefPaperHeight(), 297);
  EXPECT_EQ(printer.Bin(), -1);
  EXPECT_EQ(printer.Duplex(), -1);
  // "Custom" and the table, once however often it is initialized.
  printer.Init();
  ASSERT_EQ(printer.Papers().Count(), 67);
  // Index 0 is "Custom", so index 9 is table entry 8, A4, numbered 9.
  EXPECT_EQ(printer.PaperNumber(9), 9);
  // Every paper keeps its own number when it is looked up by its name.
  for (int i = 0; i < printer.Papers().Count(); ++i)
    EXPECT_EQ(printer.PaperNameToNumber(printer.Papers()[i]), printer.PaperNumber(i)) << i;
}

TEST(VirtualPrinter, SetsTheSheetAndFiveMillimetreMargins) {
  const struct {
    int Paper;
    Extended Width, Height;
    TPrinterOrientation Orientation;
    int ExpectedPaper;
    Extended ExpectedWidth, ExpectedHeight;
  } cases[] = {
      {9, 0, 0, poPortrait, 9, 210, 297},       {9, 0, 0, poLandscape, 9, 297, 210},
      {256, 100, 50, poPortrait, 256, 100, 50}, {256, 100, 50, poLandscape, 256, 100, 50},
      {48, 120, 80, poPortrait, 256, 120, 80},  {5, 0, 0, poPortrait, 5, 215.9L, 355.6L},
  };
  for (const auto& c : cases) {
    TfrxVirtualPrinter printer(u"Virtual", u"");
    printer.Init();
    printer.SetViewParams(c.Paper, c.Width, c.Height, c.Orientation);
    EXPECT_EQ(printer.Paper(), c.ExpectedPaper) << c.Paper;
    EXPECT_NEAR(printer.PaperWidth(), c.ExpectedWidth, 1e-9) << c.Paper;
    EXPECT_NEAR(printer.PaperHeight(), c.ExpectedHeight, 1e-9) << c.Paper;
    EXPECT_EQ(printer.Orientation(), c.Orientation) << c.Paper;
    for (Extended margin :
         {printer.LeftMargin(), printer.TopMargin(), printer.RightMargin(), printer.BottomMargin()})
      EXPECT_EQ(margin, 5) << c.Paper;
  }
  TfrxVirtualPrinter printer(u"Virtual", u"");
  printer.Init();
  // Sets the bin to 3 alongside the sheet; paper 11 gives a width of 148.
  printer.SetPrintParams(11, 0, 0, poPortrait, 3, 1, 2);
  EXPECT_EQ(printer.Bin(), 3);
  EXPECT_EQ(printer.PaperWidth(), 148);
}

TEST(PrinterList, WithoutPrintersHoldsTheVirtualPrinter) {
  TTestPrinterSystem none({}, u"");
  TfrxPrinters printers(none);
  EXPECT_FALSE(printers.HasPhysicalPrinters());
  ASSERT_EQ(printers.Printers().Count(), 1);
  EXPECT_EQ(printers.Printers()[0], u"Virtual");
  EXPECT_EQ(printers.PrinterIndex(), 0);
  ASSERT_NE(printers.Printer(), nullptr);
  EXPECT_TRUE(printers.Printer()->InheritsFrom(TfrxVirtualPrinter::StaticClass()));
  EXPECT_TRUE(printers.Printer()->Initialized());
}

TEST(PrinterList, SelectsTheDefaultPrinterAndInitializesOnlyWhatIsSelected) {
  // The lowercase default still selects "Counter", since names are matched without regard to case,
  // as the "OFFICE" lookup shows.
  TTestPrinterSystem system({{u"Office", {}}, {u"Counter", {}}}, u"counter");
  TfrxPrinters printers(system);
  EXPECT_TRUE(printers.HasPhysicalPrinters());
  EXPECT_EQ(printers.PrinterIndex(), 1);
  EXPECT_EQ(printers.IndexOf(u"OFFICE"), 0);
  EXPECT_EQ(printers.IndexOf(u"Hall"), -1);
  auto counter = dynamic_cast<TTestPrinter*>(printers.Printer());
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Name(), u"Counter");
  printers.SetPrinterIndex(0);
  auto office = dynamic_cast<TTestPrinter*>(printers.Printer());
  // Only a printer that is selected gets initialized, and Office is initialized once here.
  EXPECT_EQ(office->InitCount, 1);
  // -1 goes back to the default; an index past the list selects nothing.
  printers.SetPrinterIndex(-1);
  EXPECT_EQ(printers.Printer(), counter);
  // Selecting the default again initializes Counter a second time.
  EXPECT_EQ(counter->InitCount, 2);
  printers.SetPrinterIndex(5);
  EXPECT_EQ(printers.Printer(), nullptr);

  // A default the list does not hold selects the first printer.
  TTestPrinterSystem unknownDefault({{u"Office", {}}}, u"Elsewhere");
  EXPECT_EQ(TfrxPrinters(unknownDefault).PrinterIndex(), 0);
}

TEST(PrinterList, TheSeamReachesTheListOfThePrinterSystemInPlace) {
  TTestPrinterSystem system({{u"Office", {}}}, u"Office");
  {
    TfrxPrinterSystemOverride override(system);
    // Under the override the report's list is the process list itself, not a copy.
    EXPECT_EQ(&ReportPrinters(), &ProcessPrinters());
    EXPECT_EQ(ReportPrinters().Printers()[0], u"Office");
    EXPECT_TRUE(ReportPrinters().HasPhysicalPrinters());
  }
  TTestPrinterSystem none({}, u"");
  // The first override has gone out of scope; this one with no printers leaves only the virtual
  // printer.
  TfrxPrinterSystemOverride override(none);
  EXPECT_FALSE(ReportPrinters().HasPhysicalPrinters());
  EXPECT_EQ(ReportPrinters().Printer()->Name(), u"Virtual");
}

}  // namespace
