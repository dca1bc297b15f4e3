// Preparing a cross-tab (a master band over 5,000 rows crossed by a vertical data band over 20
// columns: 100,000 memo copies) beside a plain list printing the same 100,000 memos (one per row
// of a 100,000-row data band), in one process, alternately. The figure is the time per printed
// memo of the cross-tab over that of the list, the median of the pairs' ratios.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_timing.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewBase.h"
#include "report/frxStartup.h"

namespace {

constexpr int kMasterRows = 5000;
constexpr int kColumns = 20;
constexpr int kListRows = kMasterRows * kColumns;
constexpr int kPairs = 5;

// `rows` records whose field "n" is the record number from 1.
class TCountingDataSet : public TfrxUserDataSet {
 public:
  TCountingDataSet(TComponent* owner, int rows) : TfrxUserDataSet(owner) {
    SetRangeEnd(reCount);
    SetRangeEndCount(rows);
  }
  Variant Value(const String&) override { return RecNo() + 1; }
};

struct TBenchReport {
  TfrxReport Report{nullptr};
  TfrxReportPage* Page;

  TBenchReport() {
    Page = new TfrxReportPage(&Report);
    Page->SetName(u"Page1");
    Page->SetSizeAndDimensions(9, 210, 297);
    Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 10;
  }

  TfrxDataSet* DataSet(const String& name, int rows) {
    auto dataSet = new TCountingDataSet(&Report, rows);
    dataSet->SetName(name);
    dataSet->SetUserName(name);
    Report.DataSets().Add(dataSet);
    return dataSet;
  }

  template <class B>
  B* Band(const String& name, Extended left, Extended top, Extended width, Extended height) {
    auto band = new B(Page);
    band->SetName(name);
    band->SetBounds(left, top, width, height);
    return band;
  }

  static void Memo(TfrxBand* band, const String& name, const String& text, Extended left,
                   Extended width) {
    auto memo = new TfrxMemoView(band);
    memo->SetName(name);
    memo->SetBounds(left, 0, width, 18);
    memo->SetText(text);
  }

  // The number of prepared pages.
  int Prepare() {
    Report.PreviewPages()->Clear();
    Report.Errors().Clear();
    if (!Report.PrepareScript() || !Report.Engine()->Run(true, false, nullptr)) {
      std::printf("preparing failed: %s\n", StringToUtf8(Report.Errors().Text()).c_str());
      return 0;
    }
    return Report.PreviewPages()->Count();
  }
};

struct TCrossTab : TBenchReport {
  TCrossTab() {
    auto master = Band<TfrxMasterData>(u"Rows", 0, 0, 718.1107, 18);
    master->SetDataSet(DataSet(u"R", kMasterRows));
    Memo(master, u"Cell", u"[C.\"n\"]", 0, 30);
    auto columns = Band<TfrxMasterData>(u"Columns", 0, 0, 30, 0);
    columns->SetVertical(true);
    columns->SetDataSet(DataSet(u"C", kColumns));
  }
};

struct TList : TBenchReport {
  TList() {
    auto master = Band<TfrxMasterData>(u"Rows", 0, 0, 718.1107, 18);
    master->SetDataSet(DataSet(u"R", kListRows));
    Memo(master, u"Cell", u"[R.\"n\"]", 0, 30);
  }
};

}  // namespace

int main() {
  StartReportEngine();
  TCrossTab crossTab;
  TList list;
  int crossTabPages = crossTab.Prepare(), listPages = list.Prepare();  // warm
  std::vector<double> crossTabTimes, listTimes, ratios;
  for (int i = 0; i < kPairs; ++i) {
    double c = 0, l = 0;
    auto timeCrossTab = [&] { c = Milliseconds([&] { crossTabPages = crossTab.Prepare(); }); };
    auto timeList = [&] { l = Milliseconds([&] { listPages = list.Prepare(); }); };
    if (i % 2 == 0) {
      timeCrossTab();
      timeList();
    } else {
      timeList();
      timeCrossTab();
    }
    crossTabTimes.push_back(c);
    listTimes.push_back(l);
    ratios.push_back(c / l);  // the same number of memos on both sides
  }
  std::printf("printed memos                  %8d each\n", kListRows);
  std::printf("cross-tab (%d x %d)         %8.1f ms median, %d pages\n", kMasterRows, kColumns,
              Median(crossTabTimes), crossTabPages);
  std::printf("list (%d rows)             %8.1f ms median, %d pages\n", kListRows,
              Median(listTimes), listPages);
  std::printf("cross-tab / list per memo      %8.2fx median of %d alternating pairs"
              "  (min %.2fx, max %.2fx)\n",
              Median(ratios), kPairs, *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
}
