// The band engine's run: pages opened and closed with their headers, footers and summary, the
// band tree and its messages, page columns and the system variables it keeps.
#include "engine_fixture.h"

namespace {

// The list of the counter's checkbook requests: page header, column header, one row per request
// with its line number, a summary with the count and a page footer with the page number.
struct ListReport : TEngineFixture {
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
  for (const TCase& c : {TCase{0, 1, 0, 167.53}, TCase{28, 1, 0, 947.61},
                         TCase{29, 2, 1, 167.53}, TCase{57, 2, 1, 947.61},
                         TCase{58, 3, 2, 167.53}}) {
    SCOPED_TRACE(c.Rows);
    ListReport r(c.Rows);
    ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
    ASSERT_EQ(r.PageCount(), c.Pages);
    const std::vector<Extended> summary = r.Tops(c.SummaryPage, u"ReportSummary1");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_NEAR(summary[0], c.SummaryTop, 0.0001);
    EXPECT_EQ(r.Texts(c.SummaryPage, u"Count"), std::vector<String>{IntToStr(c.Rows)});
    for (int p = 0; p < c.Pages; ++p) {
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
  ASSERT_EQ(page1.size(), 29u);
  ASSERT_EQ(page2.size(), 28u);
  EXPECT_NEAR(page1.front(), 167.53, 0.0001);
  EXPECT_NEAR(page2.front(), 167.53, 0.0001);
  EXPECT_EQ(r.Texts(1, u"Line").front(), u"30");
  EXPECT_EQ(r.Texts(1, u"Line").back(), u"57");
}

}  // namespace
