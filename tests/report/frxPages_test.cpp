// Report pages: paper from the table and as given, orientation turning the margins, page columns,
// page counts, bands sized to the printable area, printer defaults, pages embedded by subreports,
// and a landscape page read back from report XML.
#include "report/frxPages.h"

#include <gtest/gtest.h>

#include "report/frxOutputServices.h"
#include "report_roundtrip.h"
#include "report_test_objects.h"

namespace {

// A new page takes paper number 9 at 210 by 297 mm with zero margins; pixel sizes follow at 96 per
// inch, so 210 * 96 / 25.4 = 793.7 rounds to 794 and 297 mm gives 1123.
TEST(ReportPage, PaperFromTheTable) {
  TfrxReportPage page(nullptr);
  EXPECT_EQ(page.PaperSize(), 9);
  EXPECT_EQ(page.PaperWidth(), 210);
  EXPECT_EQ(page.PaperHeight(), 297);
  EXPECT_EQ(page.Width(), 794);
  EXPECT_EQ(page.Height(), 1123);
  EXPECT_EQ(page.LeftMargin, 0);

  page.SetOrientation(poLandscape);
  // Re-selecting the same number after turning to landscape gives the table's sizes swapped.
  page.SetPaperSize(9);
  EXPECT_EQ(page.PaperWidth(), 297);
  EXPECT_EQ(page.PaperHeight(), 210);
  EXPECT_EQ(page.Width(), 1123);

  // A width not in the table switches the number to 256 and keeps the width rounded to eight
  // decimals; selecting 256 again keeps the given sizes.
  page.SetPaperWidth(100.123456789);
  EXPECT_EQ(page.PaperSize(), 256);
  EXPECT_NEAR(page.PaperWidth(), 100.12345679L, 1e-12);
  page.SetPaperSize(256);
  EXPECT_NEAR(page.PaperWidth(), 100.12345679L, 1e-12);
  EXPECT_EQ(page.PaperHeight(), 210);
  // A number the table does not know keeps the paper too.
  page.SetPaperSize(48);
  EXPECT_EQ(page.PaperHeight(), 210);
  EXPECT_EQ(page.PaperSize(), 48);

  // Number and sizes set at once: 215.9 by 279.4 mm give 816 by 1056 pixels.
  page.SetSizeAndDimensions(1, 215.9, 279.4);
  EXPECT_EQ(page.PaperSize(), 1);
  EXPECT_EQ(page.Width(), 816);
  EXPECT_EQ(page.Height(), 1056);
}

TEST(ReportPage, OrientationTurnsPaperAndMargins) {
  TfrxReportPage page(nullptr);
  page.LeftMargin = 10;
  page.RightMargin = 20;
  page.TopMargin = 30;
  page.BottomMargin = 40;
  // Turning to landscape rotates the margins: left takes the top's 30, top the right's 20, right
  // the bottom's 40 and bottom the left's 10.
  page.SetOrientation(poLandscape);
  EXPECT_EQ(page.LeftMargin, 30);
  EXPECT_EQ(page.RightMargin, 40);
  EXPECT_EQ(page.TopMargin, 20);
  EXPECT_EQ(page.BottomMargin, 10);
  EXPECT_EQ(page.PaperWidth(), 297);
  // A second landscape call changes nothing; turning back to portrait undoes the rotation exactly.
  page.SetOrientation(poLandscape);
  EXPECT_EQ(page.LeftMargin, 30);
  EXPECT_EQ(page.PaperWidth(), 297);
  page.SetOrientation(poPortrait);
  EXPECT_EQ(page.LeftMargin, 10);
  EXPECT_EQ(page.RightMargin, 20);
  EXPECT_EQ(page.TopMargin, 30);
  EXPECT_EQ(page.BottomMargin, 40);
  EXPECT_EQ(page.PaperWidth(), 210);
  EXPECT_EQ(page.Height(), 1123);
}

TEST(ReportPage, ColumnsAndPageCount) {
  TfrxReportPage page(nullptr);
  page.LeftMargin = page.RightMargin = 10;
  // Columns split the width inside the margins, (210 - 10 - 10) / 3 = 63.33 mm, and the positions
  // are kept as texts of up to 15 significant digits.
  page.SetColumns(3);
  EXPECT_NEAR(page.ColumnWidth, 63.333333333333333L, 1e-12);
  ASSERT_EQ(page.ColumnPositions()->Count(), 3);
  EXPECT_EQ((*page.ColumnPositions())[0], u"0");
  EXPECT_EQ((*page.ColumnPositions())[1], u"63.3333333333333");
  EXPECT_EQ((*page.ColumnPositions())[2], u"126.666666666667");
  // Zero columns leave no positions.
  page.SetColumns(0);
  EXPECT_EQ(page.ColumnPositions()->Count(), 0);

  page.SetPageCount(3);
  // Counts of zero or below are ignored, so the page keeps 3.
  page.SetPageCount(0);
  page.SetPageCount(-2);
  EXPECT_EQ(page.PageCount(), 3);
}

TEST(ReportPage, BandsTakeThePrintableWidth) {
  TfrxReport report(nullptr);
  auto page = new TfrxReportPage(&report);
  page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
  auto header = new TfrxPageHeader(page);
  auto master = new TfrxMasterData(page);
  auto footer = new TfrxFooter(page);
  auto vertical = new TfrxMasterData(page);
  vertical->SetVertical(true);
  vertical->SetTop(100);
  // AlignChildren stretches horizontal bands to the printable width, (210 - 20) mm * 3.77953 =
  // 718.1107 pixels, and the vertical band from its top of 100 down to the printable height of 277
  // mm.
  page->AlignChildren();
  for (TfrxBand* band : {static_cast<TfrxBand*>(header), static_cast<TfrxBand*>(master),
                         static_cast<TfrxBand*>(footer)})
    EXPECT_NEAR(band->Width(), 718.1107L, 1e-9) << StringToUtf8(band->ClassName());
  EXPECT_NEAR(vertical->Height(), 277 * 3.77953L - 100, 1e-9);
  EXPECT_EQ(page->Width(), 794);
  EXPECT_EQ(page->Height(), 1123);

  // With two columns, the data and footer bands take one column, 718.1107 / 2 = 359.05535, while
  // the page header keeps the full width.
  page->SetColumns(2);
  page->AlignChildren();
  EXPECT_NEAR(master->Width(), 359.05535L, 1e-9);
  EXPECT_NEAR(footer->Width(), 359.05535L, 1e-9);
  EXPECT_NEAR(header->Width(), 718.1107L, 1e-9);
  // Of the two master data bands, FindBand returns the one added first; a class with no band on
  // the page gives null.
  EXPECT_EQ(page->FindBand(TfrxDataBand::StaticClass()), master);
  EXPECT_EQ(page->FindBand(TfrxGroupHeader::StaticClass()), nullptr);
}

// A printer list with one fixed printer whose defaults are paper number 1 at 215.9 by 279.4 mm,
// portrait; it reports physical printers, answers index 0 for every name, ignores index changes
// and lists no names.
class TOnePrinter : public TfrxPrinterList {
 public:
  class TLetterPrinter : public TfrxCustomPrinter {
   public:
    TLetterPrinter() : TfrxCustomPrinter(u"Letter", u"LPT1:") {
      FDefPaper = 1;
      FDefPaperWidth = 215.9L;
      FDefPaperHeight = 279.4L;
      FDefOrientation = poPortrait;
    }
  };
  bool HasPhysicalPrinters() const override { return true; }
  TfrxCustomPrinter* Printer() override { return &FPrinter; }
  int IndexOf(const String&) const override { return 0; }
  int PrinterIndex() const override { return 0; }
  void SetPrinterIndex(int) override {}
  const TStrings& Printers() const override { return FNames; }

 private:
  TLetterPrinter FPrinter;
  TStringList FNames;
};

TEST(ReportPage, DefaultsFromThePrinter) {
  TOnePrinter printers;
  // The service points at this list only for SetDefaults and is reset before any check.
  OutputServices().Printers = [&printers]() -> TfrxPrinterList& { return printers; };
  TfrxReportPage page(nullptr);
  page.SetDefaults();
  OutputServices().Printers = nullptr;
  EXPECT_EQ(page.PaperSize(), 1);
  EXPECT_NEAR(page.PaperWidth(), 215.9L, 1e-12);
  EXPECT_NEAR(page.PaperHeight(), 279.4L, 1e-12);
  // SetDefaults also sets the margins to 10.
  EXPECT_EQ(page.LeftMargin, 10);
  EXPECT_EQ(page.BottomMargin, 10);
  EXPECT_EQ(page.Width(), 816);

  // Without the report output the paper stays.
  TfrxReportPage alone(nullptr);
  // With the service reset, SetDefaults still sets the margins but the paper keeps number 9.
  alone.SetDefaults();
  EXPECT_EQ(alone.PaperSize(), 9);
  EXPECT_EQ(alone.TopMargin, 10);
}

TEST(Subreport, PageAndSubreportForgetEachOther) {
  TfrxReport report(nullptr);
  auto page = new TfrxReportPage(&report);
  auto band = new TfrxMasterData(page);
  auto subreport = new TfrxSubreport(band);
  auto embedded = new TfrxReportPage(&report);
  // SetPage links both ways: the embedded page reports the subreport that holds it.
  subreport->SetPage(embedded);
  EXPECT_TRUE(embedded->IsSubReport());
  EXPECT_EQ(embedded->SubReport(), subreport);
  // Deleting either side clears the other's link, so neither is left pointing at a deleted object.
  delete subreport;
  EXPECT_FALSE(embedded->IsSubReport());

  subreport = new TfrxSubreport(band);
  subreport->SetPage(embedded);
  delete embedded;
  EXPECT_EQ(subreport->Page(), nullptr);
  // A new subreport uses Tahoma and is not marked csPreviewVisible.
  EXPECT_EQ(subreport->Font()->Name(), u"Tahoma");
  EXPECT_FALSE(subreport->ComponentStyle().Contains(csPreviewVisible));
}

TEST(ReportPage, ALandscapePageReadBackFromReportXML) {
  TfrxReport report(nullptr);
  auto page = MakeNamed<TfrxReportPage>(&report, u"Page1");
  page->LeftMargin = 10;
  page->RightMargin = 20;
  page->TopMargin = 30;
  page->BottomMargin = 40;
  // The margins are set before turning, so the saved page holds the rotated values, left 30 and
  // bottom 10.
  page->SetOrientation(poLandscape);
  page->SetColumns(2);
  page->SetPageCount(4);
  page->TitleBeforeHeader = false;
  page->SetColor(clYellow);
  auto embedded = MakeNamed<TfrxReportPage>(&report, u"Page2");
  // A width off the table gives this page number 256, which must come back together with the width
  // of 100.
  embedded->SetPaperWidth(100);
  auto band = MakeNamed<TfrxMasterData>(page, u"MasterData1");
  MakeNamed<TfrxSubreport>(band, u"Subreport1")->SetPage(embedded);

  TfrxReport copy(nullptr);
  CopyThroughXML(report, copy);
  auto page1 = dynamic_cast<TfrxReportPage*>(copy.FindObject(u"Page1"));
  ASSERT_NE(page1, nullptr);
  EXPECT_EQ(page1->Orientation(), poLandscape);
  EXPECT_EQ(page1->PaperWidth(), 297);
  EXPECT_EQ(page1->PaperHeight(), 210);
  EXPECT_EQ(page1->PaperSize(), 9);
  EXPECT_EQ(page1->LeftMargin, 30);
  EXPECT_EQ(page1->BottomMargin, 10);
  EXPECT_EQ(page1->Columns(), 2);
  // Column width and positions are compared with the source page's values rather than with
  // literals.
  EXPECT_EQ(page1->ColumnWidth, page->ColumnWidth);
  EXPECT_EQ(page1->ColumnPositions()->Text(), page->ColumnPositions()->Text());
  EXPECT_EQ(page1->PageCount(), 4);
  EXPECT_FALSE(page1->TitleBeforeHeader);
  EXPECT_EQ(page1->Color(), clYellow);
  auto page2 = dynamic_cast<TfrxReportPage*>(copy.FindObject(u"Page2"));
  ASSERT_NE(page2, nullptr);
  EXPECT_EQ(page2->PaperSize(), 256);
  EXPECT_EQ(page2->PaperWidth(), 100);
  // The subreport link is restored on load and points at the loaded Subreport1.
  EXPECT_EQ(page2->SubReport(), copy.FindObject(u"Subreport1"));
}

}  // namespace
