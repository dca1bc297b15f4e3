// The preview attached to a report that prepares itself: pages laid out as the band engine adds
// them, and drill-down expansion prepared again.
#include <gtest/gtest.h>

#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report_output/frxOutputStartup.h"
#include "report/frxOutputServices.h"
#include "report_output/frxPreviewForm_win.h"
#include "report_output/frxPreview_win.h"
#include "script/fs_script.h"
#include "script/fs_startup.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/harness.h"
#include "ui/treeview.h"

namespace {

// `rows` rows of one field.
class TRowsDataSet : public TfrxUserDataSet {
 public:
  // Counting the range by rows makes the dataset end after rows records.
  TRowsDataSet(TComponent* owner, int rows) : TfrxUserDataSet(owner) {
    SetRangeEnd(reCount);
    SetRangeEndCount(rows);
  }
  // Any field returns the record number plus one, so rows read 1 through rows.
  Variant Value(const String&) override { return RecNo() + 1; }
};

// A list of one master band a page high: one row a page.
struct TListFixture {
  explicit TListFixture(int rows) {
    StartScriptEngine();
    StartReportOutput();
    Page = new TfrxReportPage(&Report);
    Page->SetName(u"Page1");
    // 210 x 297 mm less 10 mm margins leaves 190 x 277 mm: 190 x 3.77953 is about 718 pixels wide,
    // 277 x 3.77953 about 1047 high, so a second 1000 pixel band never fits.
    Page->SetSizeAndDimensions(9, 210, 297);
    Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 10;
    // The dataset belongs to the form, as the register's do: the report reads itself back after a
    // run, and what it owns is made again from its stored form.
    auto* data = new TRowsDataSet(&Form, rows);
    data->SetName(u"Rows");
    data->SetUserName(u"Rows");
    Report.DataSets().Add(data);
    auto* band = new TfrxMasterData(Page);
    band->SetName(u"MasterData1");
    band->SetBounds(0, 0, 718, 1000);
    band->SetDataSet(data);
    auto* memo = new TfrxMemoView(band);
    memo->SetName(u"Memo1");
    memo->SetBounds(0, 0, 200, 20);
    memo->SetText(u"Row [Rows.\"N\"]");
    Form.SetBounds(0, 0, 900, 700);
    // The preview is a child of the form, filling it, and is hooked to the report before Init
    // takes the report's preview pages.
    Preview = new TfrxPreview(&Form);
    Preview->SetParent(&Form);
    Preview->SetAlign(alClient);
    Form.Show();
    Report.SetPreview(Preview);
    Preview->Init(&Report, Report.PreviewPages());
  }
  // The report lets go of the preview before it is deleted; the body runs before the members are
  // destroyed.
  ~TListFixture() {
    Report.SetPreview(nullptr);
    delete Preview;
  }

  TUiHarness Harness;
  TForm Form{nullptr};
  TfrxReport Report{nullptr};
  TfrxReportPage* Page;
  TfrxPreview* Preview;
};

TEST(PreviewInScripts, AReportsScriptReachesItsEmbeddedPreview) {
  StartScriptEngine();
  StartReportOutput();
  TfrxReport report(nullptr);
  TfrxPreview preview(nullptr);
  preview.SetWidth(321);
  // The preview is declared after the report and is destroyed first, so it is unhooked at the end.
  report.WritePreview(&preview);
  report.ScriptText().SetText(
      u"var P: TfrxPreview;\r\nbegin\r\n  P := TfrxPreview(Report.Preview);\r\n"
      u"  Set('Width', P.Width);\r\n  Set('IsControl', P is TControl);\r\nend.");
  ASSERT_TRUE(report.PrepareScript()) << StringToUtf8(report.Errors().Text());
  report.Script()->Execute();
  EXPECT_EQ(report.Variables().Get(u"Width"), Variant(321));
  EXPECT_EQ(report.Variables().Get(u"IsControl"), Variant(true));
  report.WritePreview(nullptr);
}

}  // namespace

TEST(PreviewOfAReport, PagesAreLaidOutWhileTheEngineRunsAndAllWhenItStops) {
  TListFixture f(200);
  struct TWatch : TObject {
    TfrxPreview* Preview;
    int MainAt51 = -1, ThumbAt51 = -1;
    void Progress(TfrxReport*, TfrxProgressType type, int progress) {
      if (type != ptRunning || progress != 51) return;
      // Read at the 51st progress step: the workspace then holds 50 pages and the thumbnails none.
      MainAt51 = Preview->Workspace()->PageList().Count();
      ThumbAt51 = Preview->Thumbnail()->PageList().Count();
    }
  } watch;
  watch.Preview = f.Preview;
  f.Report.OnProgress = TfrxProgressEvent(&watch, &TWatch::Progress);
  // 200 rows give 200 pages, one row to a page.
  ASSERT_TRUE(f.Report.PrepareReport(true));
  EXPECT_EQ(f.Preview->PageCount(), 200);
  EXPECT_EQ(watch.MainAt51, 50);
  EXPECT_EQ(watch.ThumbAt51, 0);
  EXPECT_EQ(f.Preview->Workspace()->PageList().Count(), 200);
  EXPECT_EQ(f.Preview->Thumbnail()->PageList().Count(), 200);
  EXPECT_EQ(f.Preview->PageNo(), 1);
  EXPECT_FALSE(f.Preview->Running());
}

TEST(PreviewOfAReport, ExpandAndCollapseAllPrepareTheReportAgain) {
  TListFixture f(3);
  auto* group = new TfrxGroupHeader(f.Page);
  group->SetName(u"GroupHeader1");
  group->SetBounds(0, 0, 718, 20);
  group->Condition = u"Rows.\"N\"";
  group->DrillDown = true;
  // The preview window over the report, as the report engine opens it.
  f.Report.SetPreview(nullptr);
  std::unique_ptr<TfrxPreviewWindow> window = OutputServices().CreatePreviewWindow(&f.Report);
  auto& form = dynamic_cast<TfrxPreviewForm&>(*window);
  f.Report.SetPreview(form.PreviewControl());
  f.Report.PreviewOptions().Maximized = false;
  form.Init();
  // The qualified call runs the base form's Show, not the window's.
  form.TForm::Show();
  ASSERT_TRUE(f.Report.PrepareReport(true));
  f.Harness.ProcessMessages();
  // The menu item shows because a drill-down group is present.
  EXPECT_TRUE(form.ExpandMI->Visible());
  int runs = 0;
  struct TCount : TObject {
    int* Runs;
    void Start(TfrxReport*, TfrxProgressType, int) { ++*Runs; }
  } count;
  count.Runs = &runs;
  // Each preparation starts progress once, so runs counts the runs.
  f.Report.OnProgressStart = TfrxProgressEvent(&count, &TCount::Start);
  // The report reads itself back after a run: its objects are found again by name.
  const auto groupHeader = [&] {
    return dynamic_cast<TfrxGroupHeader*>(f.Report.FindObject(u"GroupHeader1"));
  };
  form.ExpandMI->Click();
  ASSERT_NE(groupHeader(), nullptr);
  EXPECT_TRUE(groupHeader()->ExpandDrillDown);
  EXPECT_EQ(runs, 1);
  // Moving to the last page lets the checks after collapsing show that it returns to page 1 at the
  // top.
  form.PreviewControl()->SetPageNo(form.PreviewControl()->PageCount());
  form.CollapseMI->Click();
  EXPECT_FALSE(groupHeader()->ExpandDrillDown);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(form.PreviewControl()->PageNo(), 1);
  EXPECT_EQ(form.PreviewControl()->Workspace()->VertPosition(), 0);
  // The window is declared after the fixture and is destroyed first, so the report lets go of its
  // control here.
  f.Report.SetPreview(nullptr);
}

TEST(PreviewOfAReport, RefreshingKeepsThePageAndThePlace) {
  TListFixture f(12);
  ASSERT_TRUE(f.Report.PrepareReport(true));
  f.Preview->SetPageNo(5);
  TfrxPreviewWorkspace* ws = f.Preview->Workspace();
  // The place is moved 37 pixels inside page 5, to check that the refresh keeps it exactly.
  ws->SetVertPosition(ws->VertPosition() + 37);
  const int top = ws->VertPosition();
  f.Preview->RefreshReport();
  EXPECT_EQ(f.Preview->PageCount(), 12);
  EXPECT_EQ(f.Preview->PageNo(), 5);
  EXPECT_EQ(ws->VertPosition(), top);
  EXPECT_FALSE(f.Preview->Locked());
  EXPECT_FALSE(ws->Locked());
}
