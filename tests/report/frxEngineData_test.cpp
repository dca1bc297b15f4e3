// The data-band loop: groups with their totals, master and detail bands, filters, row counts,
// and blocks of bands kept together on one page.
#include "engine_fixture.h"

namespace {

// Requests by account: a title, a group per account with its rows, a footer with totals and a
// summary.
struct GroupedReport : TEngineFixture {
  GroupedReport() {
    // Groups by n_ccp: 100 holds 2 and 3, 200 holds 1, 300 holds 4, 5 and 6, and 400 holds 0. Per
    // group the sums are 5, 1, 15 and 0. The summary expects sum 21, count 7 and max 6.
    auto ds = AddDataSet(u"DS", {u"n_ccp", u"qte_carnet"},
                         {{100, 2}, {100, 3}, {200, 1}, {300, 4}, {300, 5}, {300, 6}, {400, 0}});
    AddBand<TfrxReportTitle>(u"ReportTitle1", 0, 30);
    Group = AddBand<TfrxGroupHeader>(u"GroupHeader1", 40, 20);
    // A new group starts whenever this expression's value changes from one record to the next.
    Group->Condition = u"DS.\"n_ccp\"";
    AddBand<TfrxMasterData>(u"MasterData1", 70, 18)->SetDataSet(ds);
    Footer = AddBand<TfrxGroupFooter>(u"GroupFooter1", 100, 22);
    AddMemo(Footer, u"Sum", u"[SUM(<DS.\"qte_carnet\">, MasterData1)]");
    AddMemo(Footer, u"Count", u"[COUNT(MasterData1)]");
    // With the third argument 2, the expected sums keep running across groups: 5, 6, 21, 21.
    AddMemo(Footer, u"Running", u"[SUM(<DS.\"qte_carnet\">, MasterData1, 2)]");
    AddMemo(Footer, u"Avg", u"[AVG(<DS.\"qte_carnet\">, MasterData1)]");
    auto summary = AddBand<TfrxReportSummary>(u"ReportSummary1", 200, 26);
    AddMemo(summary, u"SumAll", u"[SUM(<DS.\"qte_carnet\">, MasterData1)]");
    AddMemo(summary, u"CountAll", u"[COUNT(MasterData1)]");
    AddMemo(summary, u"Max", u"[MAX(<DS.\"qte_carnet\">, MasterData1)]");
  }

  // Each footer's memo texts, joined with commas.
  std::vector<String> FooterTexts(const String& band,
                                  std::initializer_list<const char16_t*> memos) {
    std::vector<String> result;
    // Reads page 0 only and yields one joined line per printed band of that name. at() throws if a
    // listed memo is absent from a band.
    for (const TPreparedBand& b : Bands(0)) {
      if (b.Name != band) continue;
      String line;
      // Commas go only between entries, never before the first one.
      for (const char16_t* memo : memos) line += (line.empty() ? u"" : u",") + b.Texts.at(memo);
      result.push_back(line);
    }
    return result;
  }

  TfrxGroupHeader* Group;
  TfrxGroupFooter* Footer;
};

TEST(EngineGroups, EachGroupShowsItsOwnTotalsAndTheRunningOne) {
  GroupedReport r;
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  // The Avg of group 100 is (2 + 3) / 2 = 2.5. The Avg of group 400 is its only value, 0.
  EXPECT_EQ(r.FooterTexts(u"GroupFooter1", {u"Sum", u"Count", u"Running", u"Avg"}),
            (std::vector<String>{u"5,2,5,2.5", u"1,1,6,1", u"15,3,21,5", u"0,1,21,0"}));
  EXPECT_EQ(r.FooterTexts(u"ReportSummary1", {u"SumAll", u"CountAll", u"Max"}),
            std::vector<String>{u"21,7,6"});
  // Each group takes header 20 + rows × 18 + footer 22. Title 30 gives 30. Two rows add 78, giving
  // 108. One row adds 60, giving 168. Three rows add 96, giving 264. The last group adds 60,
  // giving the summary's 324.
  EXPECT_EQ(r.Tops(0, u"GroupHeader1"), (std::vector<Extended>{30, 108, 168, 264}));
  EXPECT_EQ(r.Tops(0, u"ReportSummary1"), std::vector<Extended>{324});
}

TEST(EngineGroups, AFooterAfterASingleRecordIsHiddenAndItsTotalsRestart) {
  GroupedReport r;
  r.Footer->HideIfSingleDataRecord = true;
  ASSERT_TRUE(r.Run());
  // Groups 200 and 400 each lose a 22 footer. 108 + 20 + 18 = 146. 146 + 20 + 54 + 22 = 242. 242 +
  // 20 + 18 = 280.
  EXPECT_EQ(r.Tops(0, u"GroupHeader1"), (std::vector<Extended>{30, 108, 146, 242}));
  EXPECT_EQ(r.Tops(0, u"ReportSummary1"), std::vector<Extended>{280});
  // Only groups 100 and 300 print footers, and group 300 sums only its own 4, 5 and 6.
  EXPECT_EQ(r.FooterTexts(u"GroupFooter1", {u"Sum"}), (std::vector<String>{u"5", u"15"}));
}

TEST(EngineGroups, AnOuterChangeClosesBothLevelsAndRestartsTheInnerCount) {
  TEngineFixture r;
  // From (1,1) to (1,2) only b changes, closing just the inner group. From (1,2) to (2,2) a
  // changes, so both levels close even though b stays 2.
  auto ds = r.AddDataSet(u"DS", {u"a", u"b"}, {{1, 1}, {1, 2}, {2, 2}});
  auto outer = r.AddBand<TfrxGroupHeader>(u"Outer", 0, 10);
  outer->Condition = u"DS.\"a\"";
  auto inner = r.AddBand<TfrxGroupHeader>(u"Inner", 20, 10);
  inner->Condition = u"DS.\"b\"";
  // LINE is expected to restart under each outer group: 1, 2, then 1.
  r.AddMemo(inner, u"InnerLine", u"[LINE]");
  r.AddBand<TfrxMasterData>(u"MasterData1", 40, 10)->SetDataSet(ds);
  // Footers pair with headers in nesting order: the footer placed first after the data band closes
  // the inner group.
  r.AddBand<TfrxGroupFooter>(u"InnerFooter", 60, 10);
  r.AddBand<TfrxGroupFooter>(u"OuterFooter", 80, 10);
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  std::vector<String> order;
  for (const TPreparedBand& band : r.Bands(0)) order.push_back(band.Name);
  const std::vector<String> expected{u"Outer",       u"Inner",       u"MasterData1", u"InnerFooter",
                                     u"Inner",       u"MasterData1", u"InnerFooter", u"OuterFooter",
                                     u"Outer",       u"Inner",       u"MasterData1", u"InnerFooter",
                                     u"OuterFooter"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(r.Texts(0, u"InnerLine"), (std::vector<String>{u"1", u"2", u"1"}));
}

// Masters with 2, 0 and 3 details; the detail dataset reads the rows of the current master.
struct MasterDetailReport : TEngineFixture {
  // Rebuilds its rows on every First from the master's current RecNo. Master records 0, 1 and 2
  // give 2, 0 and 3 rows, each holding the value 1. Any other RecNo gives no rows.
  class TDetailDataSet : public TTableDataSet {
   public:
    TDetailDataSet(TComponent* owner, TfrxDataSet* master)
        : TTableDataSet(owner, {u"d"}, {}), FMaster(master) {}
    void First() override {
      const int counts[] = {2, 0, 3};
      const int master = FMaster->RecNo();
      // The rows are replaced before the base First, so the cursor starts on the new first row.
      SetRows(std::vector<std::vector<Variant>>(
          static_cast<size_t>(master >= 0 && master < 3 ? counts[master] : 0), {1}));
      TTableDataSet::First();
    }

   private:
    TfrxDataSet* FMaster;
  };

  MasterDetailReport() {
    auto masters = AddDataSet(u"M", {u"m"}, {{1}, {2}, {3}});
    // Owned by the report and added to its dataset list under the name D, like the datasets the
    // fixture adds.
    auto details = new TDetailDataSet(&Report, masters);
    details->SetName(u"D");
    details->SetUserName(u"D");
    Report.DataSets().Add(details);
    Master = AddBand<TfrxMasterData>(u"MasterData1", 0, 25);
    Master->SetDataSet(masters);
    AddMemo(Master, u"MasterLine", u"[LINE#]");
    auto detail = AddBand<TfrxDetailData>(u"DetailData1", 40, 15);
    detail->SetDataSet(details);
    AddMemo(detail, u"DetailLine", u"[LINE#]");
  }
  TfrxMasterData* Master;
};

TEST(EngineData, MastersWithoutDetailsAreLeftOutUnlessAsked) {
  MasterDetailReport r;
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  // Masters are 25 high and details 15. Master 1 is at 0 with details at 25 and 40. Master 2 has
  // no details and is left out. Master 3 is at 55 with details at 80, 95 and 110. LINE# counts
  // only the printed masters: 1, 2.
  EXPECT_EQ(r.Tops(0, u"MasterData1"), (std::vector<Extended>{0, 55}));
  EXPECT_EQ(r.Tops(0, u"DetailData1"), (std::vector<Extended>{25, 40, 80, 95, 110}));
  EXPECT_EQ(r.Texts(0, u"MasterLine"), (std::vector<String>{u"1", u"2"}));
  EXPECT_EQ(r.Texts(0, u"DetailLine"), (std::vector<String>{u"1", u"2", u"1", u"2", u"3"}));

  r.Master->PrintIfDetailEmpty = true;
  ASSERT_TRUE(r.Run());
  // With PrintIfDetailEmpty, master 2 prints at 55 with nothing under it. Master 3 moves to 80 and
  // its details to 105, 120 and 135.
  EXPECT_EQ(r.Tops(0, u"MasterData1"), (std::vector<Extended>{0, 55, 80}));
  EXPECT_EQ(r.Tops(0, u"DetailData1"), (std::vector<Extended>{25, 40, 105, 120, 135}));
}

TEST(EngineData, AFilterAndARowCountChooseTheRecords) {
  TEngineFixture r;
  std::vector<std::vector<Variant>> rows;
  for (int i = 1; i <= 10; ++i) rows.push_back({i});
  auto ds = r.AddDataSet(u"DS", {u"n"}, rows);
  auto master = r.AddBand<TfrxMasterData>(u"MasterData1", 40, 10);
  master->SetDataSet(ds);
  r.AddBand<TfrxHeader>(u"Header1", 20, 10);
  r.AddBand<TfrxFooter>(u"Footer1", 60, 10);
  struct TCase {
    const char16_t* Filter;
    int RowCount;
    size_t Rows, Headers;
  };
  // No filter prints all 10 rows. "False" prints none, and then neither header nor footer. The
  // even filter prints 5 rows. A row count of 3 prints 3 rows.
  for (const TCase& c : {TCase{u"", 0, 10, 1}, TCase{u"False", 0, 0, 0},
                         TCase{u"<DS.\"n\"> mod 2 = 0", 0, 5, 1}, TCase{u"", 3, 3, 1}}) {
    SCOPED_TRACE(StringToUtf8(c.Filter));
    master->Filter = c.Filter;
    // The row-count case detaches the dataset, so the band prints from the count alone.
    master->SetDataSet(c.RowCount != 0 ? nullptr : ds);
    master->SetRowCount(c.RowCount);
    ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
    EXPECT_EQ(r.Tops(0, u"MasterData1").size(), c.Rows);
    EXPECT_EQ(r.Tops(0, u"Header1").size(), c.Headers);
    EXPECT_EQ(r.Tops(0, u"Footer1").size(), c.Headers);
  }
}

TEST(EngineKeeping, AGroupKeptTogetherMovesWholeToTheNextPage) {
  // The title is 800 high, headers 20 and rows 30. Group 1 takes 800, then rows at 820 and 850.
  // Kept together, group 2 (20 + 5 × 30 = 170) moves whole to page 2: header 0, rows 20 to 140.
  // Not kept, its header goes to 880 and rows to 900…990, and the fifth row alone goes to page 2.
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    TEngineFixture r;
    auto ds = r.AddDataSet(u"DS", {u"g"}, {{1}, {1}, {2}, {2}, {2}, {2}, {2}});
    r.AddBand<TfrxReportTitle>(u"ReportTitle1", 0, 800);
    auto group = r.AddBand<TfrxGroupHeader>(u"GroupHeader1", 810, 20);
    group->Condition = u"DS.\"g\"";
    group->KeepTogether = keep;
    r.AddBand<TfrxMasterData>(u"MasterData1", 840, 30)->SetDataSet(ds);
    ASSERT_TRUE(r.Run());
    ASSERT_EQ(r.PageCount(), 2);
    if (keep) {
      EXPECT_EQ(r.Tops(0, u"GroupHeader1"), std::vector<Extended>{800});
      EXPECT_EQ(r.Tops(0, u"MasterData1"), (std::vector<Extended>{820, 850}));
      EXPECT_EQ(r.Tops(1, u"GroupHeader1"), std::vector<Extended>{0});
      EXPECT_EQ(r.Tops(1, u"MasterData1"), (std::vector<Extended>{20, 50, 80, 110, 140}));
    } else {
      EXPECT_EQ(r.Tops(0, u"GroupHeader1"), (std::vector<Extended>{800, 880}));
      EXPECT_EQ(r.Tops(0, u"MasterData1"),
                (std::vector<Extended>{820, 850, 900, 930, 960, 990}));
      EXPECT_EQ(r.Tops(1, u"MasterData1"), std::vector<Extended>{0});
    }
  }
}

TEST(EngineKeeping, AKeptHeaderGoesWithTheFirstRow) {
  TEngineFixture r;
  auto ds = r.AddDataSet(u"DS", {u"n"}, {{1}, {2}});
  // After a 1000-high title, the header is expected not to stay alone on page 1. It moves with the
  // first row to page 2, at 0, with rows at 20 and 50.
  r.AddBand<TfrxReportTitle>(u"ReportTitle1", 0, 1000);
  r.AddBand<TfrxHeader>(u"Header1", 1010, 20);
  auto master = r.AddBand<TfrxMasterData>(u"MasterData1", 1040, 30);
  master->SetDataSet(ds);
  master->KeepHeader = true;
  ASSERT_TRUE(r.Run());
  ASSERT_EQ(r.PageCount(), 2);
  EXPECT_TRUE(r.Tops(0, u"Header1").empty());
  EXPECT_EQ(r.Tops(1, u"Header1"), std::vector<Extended>{0});
  EXPECT_EQ(r.Tops(1, u"MasterData1"), (std::vector<Extended>{20, 50}));
}

TEST(EngineKeeping, AKeptFooterTakesTheLastRowWithIt) {
  for (bool keepFooter : {true, false}) {
    SCOPED_TRACE(keepFooter);
    TEngineFixture r;
    auto ds = r.AddDataSet(u"DS", {u"n"}, {{1}, {2}, {3}});
    // Rows are 25 high and the footer 40, after a 960 title. Kept, the third row leaves page 1 to
    // travel with the footer: rows at 960 and 985, then row 0 and footer 25 on page 2. Not kept,
    // all three rows stay on page 1 and the footer stands alone at 0.
    r.AddBand<TfrxReportTitle>(u"ReportTitle1", 0, 960);
    auto master = r.AddBand<TfrxMasterData>(u"MasterData1", 970, 25);
    master->SetDataSet(ds);
    master->KeepFooter = keepFooter;
    auto footer = r.AddBand<TfrxFooter>(u"Footer1", 1000, 40);
    r.AddMemo(footer, u"Count", u"[COUNT(MasterData1)]");
    ASSERT_TRUE(r.Run());
    ASSERT_EQ(r.PageCount(), 2);
    if (keepFooter) {
      EXPECT_EQ(r.Tops(0, u"MasterData1"), (std::vector<Extended>{960, 985}));
      EXPECT_EQ(r.Tops(1, u"MasterData1"), std::vector<Extended>{0});
      EXPECT_EQ(r.Tops(1, u"Footer1"), std::vector<Extended>{25});
    } else {
      EXPECT_EQ(r.Tops(0, u"MasterData1"), (std::vector<Extended>{960, 985, 1010}));
      EXPECT_EQ(r.Tops(1, u"Footer1"), std::vector<Extended>{0});
    }
    // Either way, the footer counts all three rows.
    EXPECT_EQ(r.Texts(1, u"Count"), std::vector<String>{u"3"});
  }
}

TEST(EngineGroups, ACollapsedDrillDownGroupHidesItsRowsUntilExpanded) {
  TEngineFixture r;
  auto ds = r.AddDataSet(u"DS", {u"g"}, {{1}, {1}, {2}});
  auto group = r.AddBand<TfrxGroupHeader>(u"GroupHeader1", 0, 20);
  group->Condition = u"DS.\"g\"";
  group->DrillDown = true;
  r.AddBand<TfrxMasterData>(u"MasterData1", 30, 10)->SetDataSet(ds);
  r.AddBand<TfrxGroupFooter>(u"GroupFooter1", 50, 10);
  ASSERT_TRUE(r.Run());
  // Drill-down groups print collapsed by default: only the two 20-high headers appear, at 0 and
  // 20.
  EXPECT_EQ(r.Tops(0, u"GroupHeader1"), (std::vector<Extended>{0, 20}));
  EXPECT_TRUE(r.Tops(0, u"MasterData1").empty());
  // After the run, DrillName holds the band name with the number of the last group.
  EXPECT_EQ(group->DrillName, u"GroupHeader1.2");

  // Naming group 1 in DrillState expands only that group. Its rows print at 20 and 30 and its
  // footer at 40, while group 2 stays collapsed.
  r.Report.DrillState().Add(u"GroupHeader1.1");
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.Tops(0, u"MasterData1"), (std::vector<Extended>{20, 30}));
  EXPECT_EQ(r.Tops(0, u"GroupFooter1"), std::vector<Extended>{40});
}

TEST(EngineData, ARepeatSuppressedOnOnePagePrintsAgainOnTheNext) {
  TEngineFixture r;
  // Rows are 400 high, so only two fit on page 1. The repeated "same" is blanked there and printed
  // again at the top of page 2.
  auto master = r.AddBand<TfrxMasterData>(u"MasterData1", 0, 400);
  master->SetDataSet(r.AddDataSet(u"DS", {u"k"}, {{u"same"}, {u"same"}, {u"same"}}));
  r.AddMemo(master, u"Key", u"[DS.\"k\"]")->SetSuppressRepeated(true);
  ASSERT_TRUE(r.Run());
  ASSERT_EQ(r.PageCount(), 2);
  EXPECT_EQ(r.Texts(0, u"Key"), (std::vector<String>{u"same", u""}));
  EXPECT_EQ(r.Texts(1, u"Key"), std::vector<String>{u"same"});
}

TEST(EngineData, AFooterCanFollowEachRow) {
  TEngineFixture r;
  auto master = r.AddBand<TfrxMasterData>(u"MasterData1", 0, 20);
  master->SetDataSet(r.AddDataSet(u"DS", {u"n"}, {{1}, {2}}));
  // Prints the footer after every row instead of once after the last row.
  master->FooterAfterEach = true;
  r.AddBand<TfrxFooter>(u"Footer1", 30, 10);
  ASSERT_TRUE(r.Run());
  std::vector<String> order;
  for (const TPreparedBand& band : r.Bands(0)) order.push_back(band.Name);
  EXPECT_EQ(order, (std::vector<String>{u"MasterData1", u"Footer1", u"MasterData1", u"Footer1"}));
}

}  // namespace
