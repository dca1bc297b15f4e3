// Vertical bands and subreports in the band engine: cross-tabulated columns across the page and
// onto a further page, groups of columns, empty column datasets, subreports side by side and over
// pages, and a subreport merged into its band.
#include "engine_fixture.h"
#include "report/frxPages.h"

namespace {

// The left positions and texts of the memos of the bands of that name on a page.
std::vector<std::pair<Extended, String>> Cells(TEngineFixture& r, int page, const String& band) {
  std::vector<std::pair<Extended, String>> cells;
  for (TfrxComponent* obj : r.Report.PreviewPages()->GetPage(page)->Objects()) {
    if (obj->Name() != band) continue;
    for (TfrxComponent* child : obj->Objects())
      if (auto memo = dynamic_cast<TfrxCustomMemoView*>(child))
        cells.emplace_back(child->Left(), Trim(memo->Text()));
  }
  return cells;
}

// A master band printed once, crossed by a vertical header 100 wide (repeated on new pages) and
// a vertical data band 100 wide over `columns` records.
struct CrossTab : TEngineFixture {
  explicit CrossTab(int columns) {
    AddDataSet(u"Rows", {u"n"}, {{1}});
    std::vector<std::vector<Variant>> data;
    for (int i = 1; i <= columns; ++i) data.push_back({i});
    AddDataSet(u"Cols", {u"n"}, data);
    AddBand<TfrxPageHeader>(u"PageHeader1", 0, 40);
    auto master = AddBand<TfrxMasterData>(u"Master", 100, 20);
    master->SetDataSet(Report.GetDataset(u"Rows"));
    AddMemo(master, u"Head", u"H", 0);
    AddMemo(master, u"Cell", u"[Cols.\"n\"]", 100);
    auto header = AddBand<TfrxHeader>(u"VHeader", 0, 0);
    header->SetVertical(true);
    header->SetBounds(0, 0, 100, 0);
    header->ReprintOnNewPage = true;
    auto data_ = AddBand<TfrxMasterData>(u"VData", 0, 0);
    data_->SetVertical(true);
    data_->SetBounds(100, 0, 100, 0);
    data_->SetDataSet(Report.GetDataset(u"Cols"));
    auto footer = AddBand<TfrxFooter>(u"VFooter", 0, 0);
    footer->SetVertical(true);
    footer->SetBounds(200, 0, 100, 0);
    AddMemo(master, u"Total", u"T", 200);
  }
};

TEST(EngineVertical, ColumnsRunAcrossThePageAndOntoTheNextAtTheSameHeight) {
  CrossTab r(9);
  // The footer would follow the ninth column: keep the page's width for the columns alone.
  r.Report.FindObject(u"VFooter")->SetVisible(false);
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  ASSERT_EQ(r.PageCount(), 2);
  using TCells = std::vector<std::pair<Extended, String>>;
  EXPECT_EQ(Cells(r, 0, u"Master"), (TCells{{0, u"H"}, {100, u"1"}, {200, u"2"}, {300, u"3"},
                                           {400, u"4"}, {500, u"5"}, {600, u"6"}}));
  EXPECT_EQ(Cells(r, 1, u"Master"), (TCells{{0, u"H"}, {100, u"7"}, {200, u"8"}, {300, u"9"}}));
  EXPECT_EQ(r.Tops(1, u"Master"), r.Tops(0, u"Master"));
  EXPECT_EQ(r.Tops(0, u"Master"), std::vector<Extended>{40});
  EXPECT_EQ(r.Tops(1, u"PageHeader1"), std::vector<Extended>{0}) << "the further page is a page";

  // The design is as it was: the memos are back in their band.
  EXPECT_EQ(r.Report.FindObject(u"Cell")->Parent(), r.Report.FindObject(u"Master"));
  EXPECT_EQ(r.Report.FindObject(u"Cell")->Left(), 100);
  EXPECT_EQ(r.Report.FindObject(u"Master")->Objects().size(), 3u);
}

TEST(EngineVertical, AFooterFollowsTheColumnsAndAnEmptyDatasetPrintsNone) {
  CrossTab r(2);
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  using TCells = std::vector<std::pair<Extended, String>>;
  EXPECT_EQ(Cells(r, 0, u"Master"), (TCells{{0, u"H"}, {100, u"1"}, {200, u"2"}, {300, u"T"}}));

  CrossTab empty(0);
  ASSERT_TRUE(empty.Run()) << StringToUtf8(empty.Report.Errors().Text());
  ASSERT_EQ(empty.PageCount(), 1);
  EXPECT_EQ(empty.Tops(0, u"Master").size(), 1u);
  EXPECT_TRUE(Cells(empty, 0, u"Master").empty()) << "neither header, columns nor footer";
}

// The cells of each row are copies of the band's objects as they are in that row: what an object
// had in one row and not in the next (a font of its own, a frame) stays out of the next row.
TEST(EngineVertical, EachRowsCellsShowTheirObjectAsItIsInThatRow) {
  TEngineFixture r;
  r.AddDataSet(u"Rows", {u"n"}, {{1}, {2}, {3}});
  r.AddDataSet(u"Cols", {u"n"}, {{1}, {2}});
  auto master = r.AddBand<TfrxMasterData>(u"Master", 0, 20);
  master->SetDataSet(r.Report.GetDataset(u"Rows"));
  TfrxMemoView* cell = r.AddMemo(master, u"Cell", u"[Cols.\"n\"]");
  auto columns = r.AddBand<TfrxMasterData>(u"VData", 0, 0);
  columns->SetVertical(true);
  columns->SetBounds(0, 0, 100, 0);
  columns->SetDataSet(r.Report.GetDataset(u"Cols"));
  // The second row's object follows its band's font and has no frame.
  r.Report.OnBeforePrint = [&](TfrxReportComponent* obj) {
    if (obj != cell) return;
    if (r.Report.GetDataset(u"Rows")->RecNo() == 1) {
      cell->SetParentFont(true);
      cell->Frame()->SetTyp({});
    } else {
      cell->Font()->SetStyle({fsBold});
      cell->Frame()->SetTyp({ftLeft});
    }
  };
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  std::vector<String> looks;
  for (TfrxComponent* band : r.Report.PreviewPages()->GetPage(0)->Objects())
    for (TfrxComponent* obj : band->Objects())
      if (auto memo = dynamic_cast<TfrxCustomMemoView*>(obj)) {
        const bool bold = memo->Font()->Style().Contains(fsBold);
        const bool framed = memo->Frame()->Typ().Contains(ftLeft);
        looks.push_back(Trim(memo->Text()) + (bold ? u" bold" : u"") + (framed ? u" framed" : u""));
      }
  EXPECT_EQ(looks, (std::vector<String>{u"1 bold framed", u"2 bold framed", u"1", u"2",
                                        u"1 bold framed", u"2 bold framed"}));
}

TEST(EngineVertical, ASummaryTotalsEachColumnOnItsOwn) {
  TEngineFixture r;
  r.AddDataSet(u"Rows", {u"v"}, {{1}, {2}, {3}});
  r.AddDataSet(u"Cols", {u"n"}, {{1}, {2}});
  auto master = r.AddBand<TfrxMasterData>(u"Master", 0, 20);
  master->SetDataSet(r.Report.GetDataset(u"Rows"));
  r.AddMemo(master, u"Cell", u"[<Rows.\"v\"> * <Cols.\"n\">]", 0);
  auto summary = r.AddBand<TfrxReportSummary>(u"Summary", 100, 20);
  r.AddMemo(summary, u"Total", u"[SUM(<Rows.\"v\"> * <Cols.\"n\">, Master)]", 0);
  auto columns = r.AddBand<TfrxMasterData>(u"VData", 0, 0);
  columns->SetVertical(true);
  columns->SetBounds(0, 0, 100, 0);
  columns->SetDataSet(r.Report.GetDataset(u"Cols"));
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  using TCells = std::vector<std::pair<Extended, String>>;
  EXPECT_EQ(Cells(r, 0, u"Summary"), (TCells{{0, u"6"}, {100, u"12"}}));
}

// Columns grouped by their letter: a vertical group header 50 wide before the data band, a group
// footer 50 wide after it; the footer shows the finished group's last record.
struct GroupedCrossTab : TEngineFixture {
  explicit GroupedCrossTab(const std::vector<std::vector<Variant>>& columns) {
    AddDataSet(u"Rows", {u"n"}, {{1}});
    AddDataSet(u"Cols", {u"g", u"n"}, columns);
    auto master = AddBand<TfrxMasterData>(u"Master", 100, 20);
    master->SetDataSet(Report.GetDataset(u"Rows"));
    auto band = [&](auto* b, Extended left, Extended width, const String& text) {
      b->SetVertical(true);
      b->SetBounds(left, 0, width, 0);
      AddMemo(master, b->Name() + u"Memo", text, left, 0, 40);  // narrow enough for any strip
      return b;
    };
    band(AddBand<TfrxGroupHeader>(u"VGroup", 0, 0), 0, 50, u"<[Cols.\"g\"]")->Condition =
        u"Cols.\"g\"";
    band(AddBand<TfrxMasterData>(u"VData", 0, 0), 50, 100, u"[Cols.\"n\"]")
        ->SetDataSet(Report.GetDataset(u"Cols"));
    band(AddBand<TfrxGroupFooter>(u"VGroupEnd", 0, 0), 150, 50, u"[Cols.\"g\"]>");
  }
};

TEST(EngineVertical, GroupsOfColumnsGetTheirHeadersAndFootersAndAnEmptyDatasetNone) {
  GroupedCrossTab r({{u"A", 1}, {u"A", 2}, {u"B", 3}});
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  ASSERT_EQ(r.PageCount(), 1);
  using TCells = std::vector<std::pair<Extended, String>>;
  EXPECT_EQ(Cells(r, 0, u"Master"), (TCells{{0, u"<A"}, {50, u"1"}, {150, u"2"}, {250, u"A>"},
                                           {300, u"<B"}, {350, u"3"}, {450, u"B>"}}));

  // A group running onto the next page has its header repeated there when asked to.
  std::vector<std::vector<Variant>> eight;
  for (int i = 1; i <= 8; ++i) eight.push_back({u"A", i});
  GroupedCrossTab onTwoPages(eight);
  static_cast<TfrxGroupHeader*>(onTwoPages.Report.FindObject(u"VGroup"))->ReprintOnNewPage = true;
  ASSERT_TRUE(onTwoPages.Run()) << StringToUtf8(onTwoPages.Report.Errors().Text());
  ASSERT_EQ(onTwoPages.PageCount(), 2);
  EXPECT_EQ(Cells(onTwoPages, 0, u"Master"), (TCells{{0, u"<A"}, {50, u"1"}, {150, u"2"},
                                                    {250, u"3"}, {350, u"4"}, {450, u"5"},
                                                    {550, u"6"}}));
  EXPECT_EQ(Cells(onTwoPages, 1, u"Master"),
            (TCells{{0, u"<A"}, {50, u"7"}, {150, u"8"}, {250, u"A>"}}));

  GroupedCrossTab empty({});
  ASSERT_TRUE(empty.Run()) << StringToUtf8(empty.Report.Errors().Text());
  EXPECT_TRUE(Cells(empty, 0, u"Master").empty()) << "no group header or footer";
}

// A page embedded by a subreport, with a data band of `rows` rows 20 high.
TfrxReportPage* SubPage(TEngineFixture& r, TfrxSubreport* subreport, const String& name, int rows) {
  auto page = new TfrxReportPage(&r.Report);
  page->SetName(name);
  page->SetSizeAndDimensions(9, 210, 297);
  page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
  std::vector<std::vector<Variant>> data;
  for (int i = 1; i <= rows; ++i) data.push_back({i});
  r.AddDataSet(name + u"DS", {u"n"}, data);
  auto band = r.AddBand<TfrxMasterData>(name + u"Rows", 0, 20, page);
  band->SetBounds(0, 0, 300, 20);
  band->SetDataSet(r.Report.GetDataset(name + u"DS"));
  r.AddMemo(band, name + u"Cell", u"[" + name + u"DS.\"n\"]");
  subreport->SetPage(page);
  return page;
}

// A data band "Main" printed once, 30 high, at the top of the page.
TfrxMasterData* MainBand(TEngineFixture& r) {
  r.AddDataSet(u"One", {u"n"}, {{1}});
  auto main = r.AddBand<TfrxMasterData>(u"Main", 0, 30);
  main->SetDataSet(r.Report.GetDataset(u"One"));
  return main;
}

// A subreport in `band` at (left, top), 300 × 20.
TfrxSubreport* AddSubreport(TfrxBand* band, const String& name, Extended left, Extended top) {
  auto subreport = new TfrxSubreport(band);
  subreport->SetName(name);
  subreport->SetBounds(left, top, 300, 20);
  return subreport;
}

TEST(EngineSubreports, TheNextBandStartsBelowTheLongerOfTwoSubreports) {
  TEngineFixture r;
  TfrxMasterData* main = MainBand(r);
  SubPage(r, AddSubreport(main, u"Left", 0, 10), u"Short", 5);
  SubPage(r, AddSubreport(main, u"Right", 350, 10), u"Long", 60);
  auto after = r.AddBand<TfrxDetailData>(u"After", 100, 25);
  after->SetDataSet(r.Report.GetDataset(u"One"));
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  ASSERT_EQ(r.PageCount(), 2);

  const std::vector<Extended> shortRows = r.Tops(0, u"ShortRows");
  ASSERT_EQ(shortRows.size(), 5u);
  EXPECT_NEAR(shortRows[0], 10, 0.0001) << "from the subreport's place in the band";
  const std::vector<Extended> first = r.Tops(0, u"LongRows"), second = r.Tops(1, u"LongRows");
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(first.size() + second.size(), 60u);
  const std::vector<Extended> afterTops = r.Tops(1, u"After");
  ASSERT_EQ(afterTops.size(), 1u);
  EXPECT_NEAR(afterTops[0], second.back() + 20, 0.0001);
  for (const TPreparedBand& band : r.Bands(1)) {
    if (band.Name == u"LongRows") {
      EXPECT_NEAR(band.Left, 350, 0.0001);
    }
  }
}

TEST(EngineSubreports, AfterASubreportEndingInAColumnWithoutAStoredPlaceTheOutputStandsThere) {
  TEngineFixture r;
  r.Page->SetColumns(2);
  r.Page->ColumnPositions()->Clear();  // the columns then stand where equal ones would
  SubPage(r, AddSubreport(MainBand(r), u"Flow", 0, 0), u"Flowing", 60);
  auto after = r.AddBand<TfrxDetailData>(u"After", 100, 25);
  after->SetDataSet(r.Report.GetDataset(u"One"));
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  ASSERT_EQ(r.PageCount(), 1);
  const std::vector<TPreparedBand> bands = r.Bands(0);
  ASSERT_FALSE(bands.empty());
  EXPECT_EQ(bands.back().Name, u"After");
  EXPECT_NEAR(bands.back().Left, r.Page->ColumnWidth * frxPixelsPerMM, 0.0001);
}

TEST(EngineSubreports, ASubreportPrintedOnItsParentGrowsTheBandAndStartsNoPage) {
  TEngineFixture r;
  TfrxMasterData* main = MainBand(r);
  main->Stretched = true;
  TfrxSubreport* inner = AddSubreport(main, u"Inner", 10, 5);
  inner->PrintOnParent = true;
  SubPage(r, inner, u"Merged", 3);
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  ASSERT_EQ(r.PageCount(), 1);
  const std::vector<TPreparedBand> bands = r.Bands(0);
  ASSERT_EQ(bands.size(), 1u) << "the merged rows are no bands of their own";
  // Rows 20 apart from the subreport's top (5), the last memo 18 high: 5 + 40 + 18.
  EXPECT_NEAR(bands[0].Height, 63, 0.0001);
  using TCells = std::vector<std::pair<Extended, String>>;
  EXPECT_EQ(Cells(r, 0, u"Main"), (TCells{{10, u"1"}, {10, u"2"}, {10, u"3"}}));
  EXPECT_EQ(r.Report.FindObject(u"Main")->Objects().size(), 1u) << "the copies are gone";
}

}  // namespace
