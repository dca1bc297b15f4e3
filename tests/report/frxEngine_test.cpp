// The band engine's run: pages opened and closed with their headers, footers and summary, the
// band tree and its messages, page columns and the system variables it keeps.
#include <functional>

#include "base/scratch_dir.h"
#include "engine_fixture.h"
#include "preview_pages_fixture.h"

namespace {

// The list of the counter's checkbook requests: page header, column header, one row per request
// with its line number, a summary with the count and a page footer with the page number.
struct ListReport : TEngineFixture {
  // Each row carries its line number as "id", and every "qte" is 1. The first row stands under the
  // page header and the column header, at 137.96 + 29.57 = 167.53, and each row adds 27.86.
  explicit ListReport(int rows) {
    std::vector<std::vector<Variant>> data;
    for (int i = 0; i < rows; ++i) data.push_back({i + 1, 1});
    AddDataSet(u"DS", {u"id", u"qte"}, data);
    AddBand<TfrxPageHeader>(u"PageHeader1", 0, 137.96);
    AddBand<TfrxColumnHeader>(u"ColumnHeader1", 150, 29.57);
    auto master = AddBand<TfrxMasterData>(u"MasterData1", 200, 27.86);
    master->SetDataSet(Report.GetDataset(u"DS"));
    AddMemo(master, u"Line", u"[LINE#]");
    AddMemo(AddBand<TfrxReportSummary>(u"ReportSummary1", 250, 45.35), u"Count",
            u"[COUNT(MasterData1)]");
    AddMemo(AddBand<TfrxPageFooter>(u"PageFooter1", 300, 49.46), u"PageNo", u"[PAGE#]");
  }
};

TEST(EngineList, RowsFillPagesAndTheSummaryFollowsTheLastRow) {
  struct TCase {
    int Rows, Pages, SummaryPage;
    Extended SummaryTop;
  };
  // Twenty-eight rows end at 167.53 + 28 × 27.86 = 947.61, where the summary then stands. The 29th
  // row still fits on the first page, but the 45.35 summary would end at 1020.82 and no longer
  // fits above the footer. So from 29 rows on, the summary opens a new page under both headers, at
  // 167.53. With 57 and 58 rows the same holds one page later.
  for (const TCase& c : {TCase{0, 1, 0, 167.53}, TCase{28, 1, 0, 947.61},
                         TCase{29, 2, 1, 167.53}, TCase{57, 2, 1, 947.61},
                         TCase{58, 3, 2, 167.53}}) {
    // Tags a failure with the row count of the case.
    SCOPED_TRACE(c.Rows);
    ListReport r(c.Rows);
    ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
    ASSERT_EQ(r.PageCount(), c.Pages);
    const std::vector<Extended> summary = r.Tops(c.SummaryPage, u"ReportSummary1");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_NEAR(summary[0], c.SummaryTop, 0.0001);
    EXPECT_EQ(r.Texts(c.SummaryPage, u"Count"), std::vector<String>{IntToStr(c.Rows)});
    for (int p = 0; p < c.Pages; ++p) {
      // The page footer sits against the bottom of every page, and its page number counts from 1.
      EXPECT_NEAR(r.Tops(p, u"PageFooter1").at(0), kA4Height - 49.46, 0.0001);
      EXPECT_EQ(r.Texts(p, u"PageNo"), std::vector<String>{IntToStr(p + 1)});
      EXPECT_NEAR(r.Tops(p, u"PageHeader1").at(0), 0, 0.0001);
      EXPECT_NEAR(r.Tops(p, u"ColumnHeader1").at(0), 137.96, 0.0001);
    }
  }
}

TEST(EngineList, RowsContinueOnTheNextPageWithTheirLineNumbers) {
  ListReport r(57);
  ASSERT_TRUE(r.Run());
  const std::vector<Extended> page1 = r.Tops(0, u"MasterData1");
  const std::vector<Extended> page2 = r.Tops(1, u"MasterData1");
  // The first page holds 29 rows and the second the other 28, each page starting under the
  // headers.
  ASSERT_EQ(page1.size(), 29u);
  ASSERT_EQ(page2.size(), 28u);
  EXPECT_NEAR(page1.front(), 167.53, 0.0001);
  EXPECT_NEAR(page2.front(), 167.53, 0.0001);
  // The line numbers carry on across the page break instead of starting again at 1.
  EXPECT_EQ(r.Texts(1, u"Line").front(), u"30");
  EXPECT_EQ(r.Texts(1, u"Line").back(), u"57");
}

// A master band over a dataset of `rows` rows whose field "q" is 1.
struct SimpleReport : TEngineFixture {
  explicit SimpleReport(int rows = 3, Extended height = 20) {
    // Each of the rows holds the single value 1.
    std::vector<std::vector<Variant>> data(static_cast<size_t>(rows), std::vector<Variant>{1});
    DS = AddDataSet(u"DS", {u"q"}, data);
    Master = AddBand<TfrxMasterData>(u"MasterData1", 100, height);
    Master->SetDataSet(DS);
  }
  TTableDataSet* DS;
  TfrxMasterData* Master;
};

// The 58-row list prepares three pages. Their texts, written to a file and read by another
// report's page store, come back the same.
TEST(EngineList, ThePreparedListSurvivesItsFile) {
  TScratchDir dir;
  ListReport r(58);
  ASSERT_TRUE(r.Run());
  auto& store = static_cast<TfrxPreviewPages&>(*r.Report.PreviewPages());
  const std::vector<String> before = PageTexts(store);
  const String file = dir / u"list.fp3";
  store.SaveToFile(file);
  TfrxReport other(nullptr);
  auto& loaded = static_cast<TfrxPreviewPages&>(*other.PreviewPages());
  ASSERT_TRUE(loaded.LoadFromFile(file, true));
  EXPECT_EQ(loaded.Count(), 3);
  EXPECT_EQ(PageTexts(loaded), before);
}

// Each case adds one band that the band tree cannot place. The run then returns false, records
// exactly that one message ending in CRLF, and prints no page.
TEST(EngineBandTree, BandsThatFitNowhereAreReportedAndNothingIsPrinted) {
  struct TCase {
    const char16_t* Message;
    std::function<void(SimpleReport&)> Arrange;
  };
  const TCase cases[] = {
      {u"Unconnected header/footer Header1",
       [](SimpleReport& r) { r.AddBand<TfrxHeader>(u"Header1", 200, 20); }},
      {u"No data band for the group GroupHeader1",
       [](SimpleReport& r) { r.AddBand<TfrxGroupHeader>(u"GroupHeader1", 200, 20); }},
      {u"No group header for GroupFooter1",
       [](SimpleReport& r) { r.AddBand<TfrxGroupFooter>(u"GroupFooter1", 200, 20); }},
      {u"Incorrect band position: SubdetailData1",
       [](SimpleReport& r) {
         // A subdetail band with no detail band above it cannot be placed.
         r.AddBand<TfrxSubdetailData>(u"SubdetailData1", 200, 20)->SetDataSet(r.DS);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Message));
    SimpleReport r;
    c.Arrange(r);
    EXPECT_FALSE(r.Run());
    EXPECT_EQ(r.Report.Errors().Text(), String(c.Message) + u"\r\n");
    EXPECT_EQ(r.PageCount(), 0);
  }
}

// A master with no dataset prints nothing, and neither do the detail and subdetail bands under it.
// Still, they raise no message, and the run yields one empty page.
TEST(EngineBandTree, AnUnboundMasterKeepsItsDetailsAndNeitherPrints) {
  SimpleReport r;
  r.Master->SetDataSet(nullptr);
  r.AddBand<TfrxDetailData>(u"DetailData1", 200, 20)->SetDataSet(r.DS);
  r.AddBand<TfrxSubdetailData>(u"SubdetailData1", 300, 20)->SetDataSet(r.DS);
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  EXPECT_EQ(r.Report.Errors().Count(), 0);
  ASSERT_EQ(r.PageCount(), 1);
  EXPECT_TRUE(r.Bands(0).empty());
}

TEST(EngineBandTree, PreparingTheReportFailsOnAMessageAndPrintsNothing) {
  SimpleReport r;
  r.AddBand<TfrxHeader>(u"Header1", 200, 20);
  // Sets silent mode, so the failure below can be read from Errors.
  r.Report.EngineOptions().NewSilentMode = simSilent;
  // The table dataset is the test's own class, which a reloaded report could not make again.
  r.Report.EngineOptions().DestroyForms = false;
  // Calls PrepareReport directly, without the fixture's Run. After a failed preparation, the same
  // report can be prepared again.
  EXPECT_FALSE(r.Report.PrepareReport());
  EXPECT_EQ(r.Report.Errors().Text(), u"Unconnected header/footer Header1\r\n");
  EXPECT_EQ(r.PageCount(), 0);
  r.Report.FindObject(u"Header1")->SetTop(50);  // now directly above its data band
  EXPECT_TRUE(r.Report.PrepareReport()) << StringToUtf8(r.Report.Errors().Text());
  ASSERT_EQ(r.PageCount(), 1);
  // Once moved above the master band at 100, the header prints first, at the top of the page.
  EXPECT_EQ(r.Tops(0, u"Header1"), std::vector<Extended>{0});
}

TEST(EngineBandTree, OfTwoDataBandsAtTheSamePositionOnlyTheFirstTakesPart) {
  SimpleReport r(2);
  // A top 0.001 below the first band still counts as the same position, so this band prints no
  // row.
  r.AddBand<TfrxMasterData>(u"MasterData2", 100.001, 20)->SetDataSet(r.DS);
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.Tops(0, u"MasterData1").size(), 2u);
  EXPECT_TRUE(r.Tops(0, u"MasterData2").empty());
}

// The bands are laid out top to bottom: header at 30, group header at 50, master at 100, footer at
// 120, group footer at 130, detail at 150.
TEST(EngineBandTree, DetailsNestUnderTheirMasterAndGroupsFindTheirDataBand) {
  SimpleReport r(1);
  auto detail = r.AddBand<TfrxDetailData>(u"DetailData1", 150, 20);
  detail->SetDataSet(r.DS);
  auto group = r.AddBand<TfrxGroupHeader>(u"GroupHeader1", 50, 20);
  group->Condition = u"DS.\"q\"";
  auto header = r.AddBand<TfrxHeader>(u"Header1", 30, 20);
  auto footer = r.AddBand<TfrxFooter>(u"Footer1", 120, 20);
  auto groupFooter = r.AddBand<TfrxGroupFooter>(u"GroupFooter1", 130, 20);
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  // Only the master hangs directly under the page. The detail, placed lower, nests inside it.
  EXPECT_EQ(r.Page->FSubBands, std::vector<TfrxBand*>{r.Master});
  EXPECT_EQ(r.Master->FSubBands, std::vector<TfrxBand*>{detail});
  EXPECT_EQ(r.Master->FGroup, group);
  EXPECT_EQ(group->FFooter, groupFooter);
  EXPECT_EQ(r.Master->FFooter, footer);
  // Group headers are linked first, so the header above them still belongs to the band.
  EXPECT_EQ(r.Master->FHeader, header);
}

// The master already uses DS, so giving DS to the report, the page or both repeats it. When both
// are set, only the report/page message appears, not one for the band.
TEST(EngineRun, DatasetConflictsAreReported) {
  struct TCase {
    const char16_t* Message;
    bool ReportDataSet, PageDataSet;
  };
  for (const TCase& c : {
           TCase{u"Cannot use the same dataset for Report.DataSet and Page.DataSet", true, true},
           TCase{u"Cannot use the same dataset for Report.DataSet and Band.DataSet", true, false},
           TCase{u"Cannot use the same dataset for Page.DataSet and Band.DataSet", false, true}}) {
    SimpleReport r;
    if (c.ReportDataSet) r.Report.SetDataSet(r.DS);
    if (c.PageDataSet) r.Page->SetDataSet(r.DS);
    EXPECT_FALSE(r.Run());
    EXPECT_EQ(r.Report.Errors().Text(), String(c.Message) + u"\r\n");
  }
}

// "[1 +]" cannot be calculated. The error leaves Run as an exception, but only after the script's
// OnStopReport handler has run.
TEST(EngineRun, AnExpressionErrorLeavesTheRunAfterItsStopEvent) {
  SimpleReport r(2);
  r.AddMemo(r.Master, u"Bad", u"[1 +]");
  r.Report.ScriptText().SetText(
      u"var Stopped: Integer;\r\nprocedure Stop(Sender: TObject);\r\nbegin\r\n"
      u"  Stopped := 1;\r\nend;\r\nbegin\r\nend.");
  r.Report.OnStopReport = u"Stop";
  EXPECT_THROW(r.Run(), EfrxCalcError);
  // After the exception the engine is no longer marked as running.
  EXPECT_FALSE(r.Report.Engine()->Running);
  EXPECT_EQ(r.Report.Calc(u"Stopped"), Variant(1));
  // The failed expression is also recorded once in Errors.
  EXPECT_EQ(r.Report.Errors().Count(), 1);
}

// With no rows, one empty page is printed by default. Setting PrintIfEmpty to false leaves the
// page out.
TEST(EngineRun, APageWithoutDataIsLeftOutOnlyWhenAsked) {
  SimpleReport r(0);
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.PageCount(), 1);
  r.Page->PrintIfEmpty = false;
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.PageCount(), 0);
}

// The report's main dataset has three records, so the page runs three times, and each two-row run
// fits on one page.
TEST(EngineRun, AMainDatasetRunsThePagesOncePerRecord) {
  SimpleReport r(2);
  r.Report.SetDataSet(r.AddDataSet(u"Main", {u"k"}, {{1}, {2}, {3}}));
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.PageCount(), 3);
}

// The rows, headers and footer are laid out as in the list report, so 57 rows take two pages.
TEST(EngineRun, APageFooterLeftOffTheFirstPageKeepsItsTotalForTheSecond) {
  for (bool onFirst : {false, true}) {
    SimpleReport r(57, 27.86);
    r.AddBand<TfrxPageHeader>(u"PageHeader1", 0, 167.53);
    auto footer = r.AddBand<TfrxPageFooter>(u"PageFooter1", 300, 49.46);
    footer->PrintOnFirstPage = onFirst;
    r.AddMemo(footer, u"Sum", u"[SUM(<DS.\"q\">, MasterData1)]");
    ASSERT_TRUE(r.Run());
    ASSERT_EQ(r.PageCount(), 2);
    // Printed on both pages, the footer's sum covers only that page's rows, 29 and 28. Left off
    // the first page, its sum on the second page covers all 57.
    EXPECT_EQ(r.Texts(0, u"Sum"), onFirst ? std::vector<String>{u"29"} : std::vector<String>{});
    EXPECT_EQ(r.Texts(1, u"Sum"), std::vector<String>{onFirst ? u"28" : u"57"});
  }
}

// With TitleBeforeHeader false, the 20-high page header comes first, the 30-high title follows at
// 20, and the rows start at 50.
TEST(EngineRun, ThePageHeaderCanStandAboveTheTitle) {
  SimpleReport r(1);
  r.AddBand<TfrxReportTitle>(u"ReportTitle1", 0, 30);
  r.AddBand<TfrxPageHeader>(u"PageHeader1", 40, 20);
  r.Page->TitleBeforeHeader = false;
  ASSERT_TRUE(r.Run());
  EXPECT_NEAR(r.Tops(0, u"PageHeader1").at(0), 0, 0.0001);
  EXPECT_NEAR(r.Tops(0, u"ReportTitle1").at(0), 20, 0.0001);
  EXPECT_NEAR(r.Tops(0, u"MasterData1").at(0), 50, 0.0001);
}

// The first page's two 20-high rows end at 40. The second page continues below them on the same
// sheet: its title at 40, then its 25-high rows at 70 and 95.
TEST(EngineRun, APageCanContinueBelowThePreviousOne) {
  SimpleReport r(2);
  auto second = new TfrxReportPage(&r.Report);
  second->SetName(u"Page2");
  second->SetSizeAndDimensions(9, 210, 297);
  second->PrintOnPreviousPage = true;
  r.AddBand<TfrxReportTitle>(u"ReportTitle2", 0, 30, second);
  r.AddBand<TfrxMasterData>(u"MasterData2", 50, 25, second)->SetDataSet(r.DS);
  ASSERT_TRUE(r.Run());
  ASSERT_EQ(r.PageCount(), 1);
  EXPECT_NEAR(r.Tops(0, u"ReportTitle2").at(0), 40, 0.0001);
  EXPECT_EQ(r.Tops(0, u"MasterData2"), (std::vector<Extended>{70, 95}));
}

// The bands are placed as follows: page header 20, column footer 15, page footer 25. Then come 40
// rows of 30, an overlay and a memo placed directly on the page.
TEST(EngineRun, PageBandsTakeTheirPlaces) {
  SimpleReport r(40, 30);
  r.AddBand<TfrxPageHeader>(u"PageHeader1", 0, 20);
  r.AddBand<TfrxColumnFooter>(u"ColumnFooter1", 300, 15);
  r.AddBand<TfrxPageFooter>(u"PageFooter1", 400, 25);
  r.AddBand<TfrxOverlay>(u"Under", 500, 100);
  auto view = new TfrxMemoView(r.Page);
  view->SetName(u"OnPage");
  view->SetBounds(500, 700, 100, 18);
  view->SetText(u"page object");
  ASSERT_TRUE(r.Run());
  ASSERT_EQ(r.PageCount(), 2);
  std::vector<String> order;
  for (const TPreparedBand& band : r.Bands(0)) order.push_back(band.Name);
  // The overlay lies under everything else.
  EXPECT_EQ(order.front(), u"Under");
  EXPECT_EQ(order[1], u"PageHeader1");
  EXPECT_EQ(order.back(), u"PageFooter1");
  EXPECT_EQ(order[order.size() - 2], u"ColumnFooter1");
  // The rows fill the room the footers leave; the column footer follows the last row.
  const std::vector<Extended> rows = r.Tops(0, u"MasterData1");
  // The rows fill the height left after the page header (20) and both footers (15 + 25 = 40), in
  // whole rows of 30.
  ASSERT_EQ(rows.size(), static_cast<size_t>((kA4Height - 40 - 20) / 30));
  EXPECT_NEAR(r.Tops(0, u"ColumnFooter1").at(0), rows.back() + 30, 0.0001);
  EXPECT_NEAR(r.Tops(0, u"PageFooter1").at(0), kA4Height - 25, 0.0001);
  // Objects placed on the page print once, where they stand, on the first page.
  EXPECT_EQ(r.Texts(0, u"OnPage"), std::vector<String>{u"page object"});
  EXPECT_TRUE(r.Texts(1, u"OnPage").empty());
  // Printing the page object leaves it where it was, still a child of the design page.
  EXPECT_EQ(view->Parent(), r.Page);
}

// The first row does not open a page of its own, so three rows take exactly three pages, each row
// at the top.
TEST(EngineRun, ABandThatStartsANewPageDoesSoFromItsSecondRow) {
  SimpleReport r(3);
  r.Master->StartNewPage = true;
  ASSERT_TRUE(r.Run());
  ASSERT_EQ(r.PageCount(), 3);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(r.Tops(p, u"MasterData1"), std::vector<Extended>{0});
}

// The outline text is an expression calculated for each row, and every printed row adds one entry.
TEST(EngineRun, OutlineEntriesFollowTheBands) {
  SimpleReport r(2);
  r.Master->OutlineText = u"'Row ' + IntToStr(<Line>)";
  ASSERT_TRUE(r.Run());
  TfrxCustomOutline* outline = r.Report.PreviewPages()->Outline();
  // Goes to the root level before counting, since the entries sit there.
  outline->LevelRoot();
  ASSERT_EQ(outline->Count(), 2);
  String text;
  int page = -1, top = -1;
  outline->GetItem(1, text, page, top);
  EXPECT_EQ(text, u"Row 2");
  // The second entry points to the second row, whose top is one 20-high row down.
  EXPECT_EQ(top, 20);
}

TEST(EngineRun, ALookChangedForSomeRowsIsPrintedOnThoseRowsOnly) {
  // Rows 3, 4 and 6 are marked: the cell's script gives them another frame, fill and link, and
  // the other rows the design's again; the host's handler does the same with the font (a script
  // reaches fonts only where the graphics classes are). Runs of equal looks and changes both ways.
  TEngineFixture r;
  TTableDataSet* ds = r.AddDataSet(u"DS", {u"mark"}, {{0}, {0}, {1}, {1}, {0}, {1}});
  auto master = r.AddBand<TfrxMasterData>(u"MasterData1", 0, 20);
  master->SetDataSet(ds);
  TfrxMemoView* cell = r.AddMemo(master, u"Cell", u"[LINE#]");
  cell->Font()->SetName(u"Courier New");
  cell->SetOnBeforePrint(u"Look");
  // Both branches set the frame and the colour. Without the else branch, a marked row's values
  // would stay on the rows after it.
  r.Report.ScriptText().SetText(
      u"procedure Look(Sender: TObject);\r\nbegin\r\n"
      u"  if <DS.\"mark\"> = 1 then begin\r\n"
      u"    Cell.Frame.Width := 2;\r\n    Cell.Color := 65280;\r\n"
      u"    Cell.Hyperlink.Value := 'row ' + IntToStr(<Line#>);\r\n"
      u"  end else begin\r\n"
      u"    Cell.Frame.Width := 1;\r\n    Cell.Color := 536870911;\r\n"
      u"  end;\r\nend;\r\nbegin\r\nend.");
  // The host's handler runs for every component, so it acts only on the cell. It reads the current
  // row's "mark" to choose the font.
  r.Report.OnBeforePrint = [&](TfrxReportComponent* sender) {
    if (sender != cell) return;
    const bool marked = ds->Value(u"mark") == Variant(1);
    cell->Font()->SetColor(marked ? 255 : clBlack);
    cell->Font()->SetName(marked ? u"Tahoma" : u"Courier New");
  };
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  ASSERT_EQ(r.PageCount(), 1);
  TfrxReportPage* page = r.Report.PreviewPages()->GetPage(0);
  std::vector<TfrxMemoView*> cells;
  // Gathers the memos of every band on the prepared page, in printed order, so index i is row i +
  // 1.
  for (TfrxComponent* band : page->Objects())
    for (TfrxComponent* obj : band->Objects())
      if (auto memo = dynamic_cast<TfrxMemoView*>(obj)) cells.push_back(memo);
  ASSERT_EQ(cells.size(), 6u);
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const bool marked = i == 2 || i == 3 || i == 5;
    EXPECT_EQ(Trim(cells[i]->Text()), IntToStr(static_cast<int>(i + 1)));
    EXPECT_EQ(cells[i]->Font()->Color(), marked ? TColor(255) : clBlack);
    EXPECT_EQ(cells[i]->Font()->Name(), marked ? u"Tahoma" : u"Courier New");
    EXPECT_EQ(cells[i]->Frame()->Width(), marked ? 2 : 1);
    EXPECT_EQ(cells[i]->Color(), marked ? TColor(65280) : clNone);
    EXPECT_EQ(cells[i]->Hyperlink()->Value(),
              marked ? u"row " + IntToStr(static_cast<int>(i + 1)) : String());
  }
}

// With no data band, the page is built by the script. Engine.ShowBand puts the band below the last
// one, and Engine.NewPage moves on to a fresh page.
TEST(EngineRun, AScriptCanBuildThePageThroughTheEngine) {
  TEngineFixture r;
  r.AddBand<TfrxChild>(u"Part", 0, 30);
  r.Report.ScriptText().SetText(
      u"procedure Build(Sender: TObject);\r\nbegin\r\n  Engine.ShowBand(Part);\r\n"
      u"  Engine.ShowBand(Part);\r\n  Engine.NewPage;\r\n  Engine.ShowBand(Part);\r\nend;\r\n"
      u"begin\r\nend.");
  r.Page->OnManualBuild = u"Build";
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  ASSERT_EQ(r.PageCount(), 2);
  EXPECT_EQ(r.Tops(0, u"Part"), (std::vector<Extended>{0, 30}));
  EXPECT_EQ(r.Tops(1, u"Part"), std::vector<Extended>{0});

  // The host's handler has the first word.
  int built = 0;
  // Once the host has a handler, the script's Build is not called, so no band is shown.
  r.Report.OnManualBuild = [&](TfrxPage*) { ++built; };
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(r.Tops(0, u"Part").empty());
}

// A dialog handler that sets Go to False stops the run. It is not an error, so no message is
// recorded.
TEST(EngineRun, DialogsCancelledByTheScriptStopTheRun) {
  SimpleReport r(2);
  r.Report.ScriptText().SetText(
      u"procedure Dialogs(var Go: Boolean);\r\nbegin\r\n  Go := False;\r\nend;\r\n"
      u"begin\r\nend.");
  r.Report.OnRunDialogs = u"Dialogs";
  EXPECT_FALSE(r.Run());
  EXPECT_EQ(r.PageCount(), 0);
  EXPECT_EQ(r.Report.Errors().Count(), 0);
}

// Two page columns with 100-high rows: each column takes 10 rows (tops 0 to 900). The second
// column starts at left 359.05535, and the 5 rows left over go to page 2's first column.
TEST(EngineColumns, RowsFillThePageColumnsInTurn) {
  // A short list of column positions: the missing column stands where equal columns put it.
  for (bool shortList : {false, true}) {
    SimpleReport r(25, 100);
    r.Page->SetColumns(2);
    // Only the first column's position is kept. The second is still placed as with equal columns,
    // so the expectations are the same.
    if (shortList) r.Page->ColumnPositions()->Delete(1);
    ASSERT_TRUE(r.Run());
    ASSERT_EQ(r.PageCount(), 2);
    const std::vector<TPreparedBand> page1 = r.Bands(0);
    ASSERT_EQ(page1.size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
      EXPECT_NEAR(page1[i].Top, (i % 10) * 100.0, 0.0001);
      EXPECT_NEAR(page1[i].Left, i < 10 ? 0 : 359.05535, 0.0001);
    }
    const std::vector<TPreparedBand> page2 = r.Bands(1);
    ASSERT_EQ(page2.size(), 5u);
    EXPECT_NEAR(page2[4].Left, 0, 0.0001);
    EXPECT_NEAR(page2[4].Top, 400, 0.0001);
  }
}

// Three band columns, 200 wide with a gap of 10, put rows at lefts 0, 210 and 420. Each full row
// of three moves down one band height of 20, starting under the 30-high title.
TEST(EngineColumns, DataBandColumnsFillARowThenGoBelow) {
  SimpleReport r(7);
  r.AddBand<TfrxReportTitle>(u"ReportTitle1", 0, 30);
  r.AddBand<TfrxReportSummary>(u"ReportSummary1", 300, 20);
  r.Master->Columns = 3;
  r.Master->ColumnWidth = 200;
  r.Master->ColumnGap = 10;
  ASSERT_TRUE(r.Run());
  std::vector<std::pair<Extended, Extended>> rows;
  for (const TPreparedBand& band : r.Bands(0))
    if (band.Name == u"MasterData1") rows.emplace_back(band.Left, band.Top);
  const std::vector<std::pair<Extended, Extended>> expected{
      {0, 30}, {210, 30}, {420, 30}, {0, 50}, {210, 50}, {420, 50}, {0, 70}};
  EXPECT_EQ(rows, expected);
  // The summary follows the last row, at 70 + 20 = 90.
  EXPECT_NEAR(r.Tops(0, u"ReportSummary1").at(0), 90, 0.0001);
}

// On a page of endless height, FreeSpace reports 1e6 while bands print, so all 60 rows stay on one
// page.
TEST(EngineRun, AnEndlessPageAlwaysHasRoom) {
  SimpleReport r(60, 30);
  r.Page->EndlessHeight = true;
  Extended freeSpace = 0;
  r.Report.OnBeforePrint = [&](TfrxReportComponent*) {
    freeSpace = r.Report.Engine()->FreeSpace();
  };
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(freeSpace, 1e6);
  EXPECT_EQ(r.PageCount(), 1);
  EXPECT_EQ(r.Tops(0, u"MasterData1").size(), 60u);
}

// In a single pass TotalPages# is still 0, so the memo prints −Page#. The double pass repeats the
// run with the count known, giving 3 − Page#.
TEST(EngineRun, TheSecondPassKnowsThePageCount) {
  for (bool doublePass : {false, true}) {
    ListReport r(58);
    r.Report.EngineOptions().DoublePass = doublePass;
    r.AddMemo(r.Page->FindBand(TfrxPageFooter::StaticClass()), u"Left",
              u"[<TotalPages#> - <Page#>]", 200);
    ASSERT_TRUE(r.Run());
    ASSERT_EQ(r.PageCount(), 3);
    std::vector<String> left;
    for (int p = 0; p < 3; ++p) left.push_back(r.Texts(p, u"Left").at(0));
    EXPECT_EQ(left, doublePass ? (std::vector<String>{u"2", u"1", u"0"})
                               : (std::vector<String>{u"-1", u"-2", u"-3"}));
  }
}

}  // namespace
