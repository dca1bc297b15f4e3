/*
 * Checks the paper table lookup, the entries a custom printer base adds around the papers and bins
 * a subclass lists, and that the printer list fails before the report output is set up.
 */
#include "report/frxPrinter.h"

#include <gtest/gtest.h>

#include "report/frxOutputServices.h"

namespace {

// Numbers 1 and 68 are found, while 0, 69 and 256 lie outside and 48 and 49 are gaps inside. For a
// miss the expected -1 equals the starting value, so the check holds whether the lookup leaves the
// outputs alone or writes -1.
TEST(PaperTable, LooksUpTenthsOfMillimetres) {
  const struct {
    int Paper;
    bool Found;
    Extended Width, Height;
  } cases[] = {{9, true, 210, 297},  {1, true, 215.9L, 279.4L}, {26, true, 863.6L, 1117.6L},
               {68, true, 322, 445}, {48, false, -1, -1},       {49, false, -1, -1},
               {0, false, -1, -1},   {69, false, -1, -1},       {256, false, -1, -1}};
  for (const auto& c : cases) {
    Extended width = -1, height = -1;
    EXPECT_EQ(LookupPaperDimensions(c.Paper, width, height), c.Found) << c.Paper;
    EXPECT_NEAR(width, c.Width, 1e-9) << c.Paper;
    EXPECT_NEAR(height, c.Height, 1e-9) << c.Paper;
  }
}

// A printer of the tests: lists two papers and a bin, and leaves the rest to the base.
class TTestPrinter : public TfrxCustomPrinter {
 public:
  // Each item's number rides in its object slot, cast from an integer, and PaperIndex and BinIndex
  // read it from there.
  TTestPrinter() : TfrxCustomPrinter(u"Test", u"LPT1:") {
    FPapers.AddObject(u"A4", reinterpret_cast<TObject*>(std::intptr_t{9}));
    FBins.AddObject(u"Upper tray", reinterpret_cast<TObject*>(std::intptr_t{1}));
  }
};

// The base puts Default and Custom at index 0, so A4 lands at 1. Names match without regard to
// case, an unknown paper name gives 256 and an unknown bin name gives 7.
TEST(CustomPrinter, ListsStartWithDefaultAndCustom) {
  TTestPrinter printer;
  EXPECT_EQ(printer.Name(), u"Test");
  EXPECT_EQ(printer.Port(), u"LPT1:");
  EXPECT_EQ(printer.Bins()[0], u"Default");
  EXPECT_EQ(printer.Papers()[0], u"Custom");
  EXPECT_EQ(printer.PaperIndex(9), 1);
  EXPECT_EQ(printer.PaperIndex(256), 0);
  EXPECT_EQ(printer.BinIndex(5), -1);
  EXPECT_EQ(printer.PaperNameToNumber(u"a4"), 9);
  EXPECT_EQ(printer.PaperNameToNumber(u"Letter"), 256);
  EXPECT_EQ(printer.BinNameToNumber(u"UPPER TRAY"), 1);
  EXPECT_EQ(printer.BinNameToNumber(u"Lower tray"), 7);
  EXPECT_EQ(printer.Bin(), -1);
  EXPECT_EQ(printer.Duplex(), -1);
  EXPECT_THROW(printer.BeginDoc(), EAbstractError);
  EXPECT_THROW(printer.SetViewParams(9, 0, 0, poLandscape), EAbstractError);
}

// ReportPrinters raises EInvalidOperation here.
TEST(OutputServices, PrinterListNeedsTheReportOutput) {
  EXPECT_THROW(ReportPrinters(), EInvalidOperation);
}

}  // namespace
