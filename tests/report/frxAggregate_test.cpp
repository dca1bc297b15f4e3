// Totals: the calls found in footers and summaries, how values add up, and the lookup.
#include "engine_fixture.h"
#include "report/frxAggregate.h"

namespace {

// A master band over the values of field "v" and a summary holding the given memo texts.
struct TotalsReport : TEngineFixture {
  // The master band sits at top 100 over dataset DS, which has one field v and one row per value.
  // The summary sits at top 200 and gets one memo for each name and text pair.
  TotalsReport(std::vector<Variant> values, std::vector<std::pair<String, String>> memos) {
    std::vector<std::vector<Variant>> rows;
    for (const Variant& v : values) rows.push_back({v});
    Master = AddBand<TfrxMasterData>(u"MasterData1", 100, 20);
    Master->SetDataSet(AddDataSet(u"DS", {u"v"}, rows));
    Summary = AddBand<TfrxReportSummary>(u"ReportSummary1", 200, 20);
    for (const auto& [name, text] : memos) AddMemo(Summary, name, text);
  }

  // Reads the memo from the last prepared page; "(none)" when no band there holds it.
  String Shown(const String& memo) {
    const std::vector<String> texts = Texts(PageCount() - 1, memo);
    return texts.empty() ? u"(none)" : texts.front();
  }

  TfrxMasterData* Master;
  TfrxReportSummary* Summary;
};

TEST(Totals, ValuesAddUpByFunction) {
  struct TCase {
    std::vector<Variant> Values;
    const char16_t* Call;
    const char16_t* Shown;
  };
  // In these cases AVG skips the NULL, (2 + 4) / 2 = 3, and AVG of no rows shows 0. true and false
  // add up as 1 and 0, and MIN of text takes the first in order. MAX without a band argument still
  // sums the master band. A total that names the summary band, which runs over no rows, stays 0.
  const TCase cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, u"[COUNT(MasterData1)]", u"10"},
      {{2, Null(), 4}, u"[AVG(<DS.\"v\">, MasterData1)]", u"3"},
      {{}, u"[AVG(<DS.\"v\">, MasterData1)]", u"0"},
      {{true, false, true}, u"[SUM(<DS.\"v\">, MasterData1)]", u"2"},
      {{u"pear", u"apple", u"plum"}, u"[MIN(<DS.\"v\">, MasterData1)]", u"apple"},
      {{3, 9, 4}, u"[MAX(<DS.\"v\">)]", u"9"},
      {{3, 9, 4}, u"[SUM(<DS.\"v\">, ReportSummary1)]", u"0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Call));
    TotalsReport r(c.Values, {{u"Total", c.Call}});
    // With ConvertNulls off the NULL stays NULL, so the AVG case shows that it is left out rather
    // than added as zero.
    r.Report.EngineOptions().ConvertNulls = false;
    ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
    EXPECT_EQ(r.Shown(u"Total"), c.Shown);
  }
}

TEST(Totals, GetOfATotalCallComputesIt) {
  // Get given the call's text is expected to produce the same total as the call itself: 3 and 3.
  TotalsReport r({1, 2, 3}, {{u"Total", u"[COUNT(MasterData1)] [Get('COUNT(MasterData1)')]"}});
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  EXPECT_EQ(r.Shown(u"Total"), u"3 3");
}

TEST(Totals, ATotalInTheDataBandItselfFindsNothing) {
  TotalsReport r({1, 2}, {});
  // A total placed on the data band it sums over is not collected: each of the two printed rows
  // shows empty text, and the engine holds no aggregates.
  r.AddMemo(r.Master, u"Own", u"[SUM(<DS.\"v\">, MasterData1)]");
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.Texts(0, u"Own"), (std::vector<String>{u"", u""}));
  EXPECT_EQ(static_cast<TfrxEngine*>(r.Report.Engine())->Aggregates().Count(), 0);
}

TEST(Totals, ACallIsFoundThroughAReportVariable) {
  // The memo holds only the variable. The variable's value is searched for calls, so SUM over 4
  // and 5 is found and shows 9.
  TotalsReport r({4, 5}, {{u"Total", u"[TheSum]"}});
  r.Report.Variables().Set(u"TheSum", u"SUM(<DS.\"v\">, MasterData1)");
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  EXPECT_EQ(r.Shown(u"Total"), u"9");
}

TEST(Totals, TheSearchThroughVariablesNamingEachOtherEnds) {
  TotalsReport r({}, {{u"Loop", u"[A] [<B>]"}});
  // A names B and B names A, so the search through variables must stop on this cycle.
  r.Report.Variables().Set(u"A", u"<B> + SUM(<DS.\"v\">)");
  r.Report.Variables().Set(u"B", u"A * 2");
  // The page's sub-band list is set to hold only the master band, the band the found call is tied
  // to.
  r.Page->FSubBands = {r.Master};
  TfrxAggregateList list(&r.Report);
  list.AddItems(r.Page);
  ASSERT_EQ(list.Count(), 2);  // once for each bracketed expression
  // The call is recorded as written in the variable, tied to the master band it sums over and to
  // the summary whose memo shows it.
  EXPECT_EQ(list.Items(0).FOriginalName, u"SUM(<DS.\"v\">)");
  EXPECT_EQ(list.Items(0).FBand, r.Master);
  EXPECT_EQ(list.Items(0).FParentBand, r.Summary);
  // Found by the call as written, in any case; nothing for another band.
  EXPECT_EQ(list.GetValue(r.Summary, u" sum(<DS.\"v\">) ", 0), Variant(0));
  EXPECT_TRUE(VarIsNull(list.GetValue(r.Master, u"SUM(<DS.\"v\">)", 0)));
}

TEST(Totals, AVerticalColumnFarOutAddsUpLikeTheFirst) {
  TfrxReport report(nullptr);
  auto page = new TfrxReportPage(&report);
  auto band = new TfrxMasterData(page);
  auto footer = new TfrxFooter(page);
  band->SetName(u"MasterData1");
  // Adds the expression "2" on each Calc, with a separate total kept for each vertical column in
  // FVColumn.
  TfrxAggregateItem item(&report, agSum, u"2", band, footer, 0, nullptr, u"SUM(2)");
  // Column 1 gets one Calc and column 1500 gets two, so the totals are 2 and 4; even a column that
  // far out keeps a total of its own.
  for (int column : {1, 1500, 1500}) {
    item.FVColumn = column;
    item.Calc();
  }
  item.FVColumn = 1;
  EXPECT_EQ(item.Value(), Variant(2));
  item.FVColumn = 1500;
  EXPECT_EQ(item.Value(), Variant(4));
}

TEST(Totals, RunningTotalsGoOnUntilTheValuesAreCleared) {
  TfrxReport report(nullptr);
  auto page = new TfrxReportPage(&report);
  auto band = new TfrxMasterData(page);
  auto footer = new TfrxFooter(page);
  TfrxAggregateItem running(&report, agCount, u"", band, footer, 2, nullptr, u"COUNT(x, 2)");
  running.Calc();
  running.Calc();
  // After two Calcs, Reset leaves the count at 2; DeleteValue then takes back one counted value,
  // which leaves 1.
  running.Reset();
  EXPECT_EQ(running.Value(), Variant(2));
  running.DeleteValue();
  EXPECT_EQ(running.Value(), Variant(1));
}

}  // namespace
