// Preparing a 1,000-page list into a shown preview beside preparing it with no preview attached
// (under Wine): the preview lays out the first pages as they come and the rest once at the end.
#include <cstdio>
#include <vector>

#include "bench_timing.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report_output/frxOutputStartup.h"
#include "report_output/frxPreview_win.h"
#include "script/fs_startup.h"
#include "ui/forms.h"

namespace {

constexpr int kPages = 1000;
// Rows of 24 pixels fill a page of 1,047 printable pixels 43 at a time, as the register's lists
// fill theirs.
constexpr int kRowsPerPage = 43;
constexpr int kRounds = 6;

class TRowsDataSet : public TfrxUserDataSet {
 public:
  TRowsDataSet(TComponent* owner, int rows) : TfrxUserDataSet(owner) {
    SetRangeEnd(reCount);
    SetRangeEndCount(rows);
  }
  Variant Value(const String&) override { return RecNo() + 1; }
};

// A list of rows of four memos each, 1,000 pages long.
void BuildList(TfrxReport& report, TComponent* dataOwner) {
  auto* page = new TfrxReportPage(&report);
  page->SetName(u"Page1");
  page->SetSizeAndDimensions(9, 210, 297);
  page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
  // The dataset is not the report's: the report reads itself back after a run, and what it owns
  // is made again from its stored form.
  auto* data = new TRowsDataSet(dataOwner, kPages * kRowsPerPage);
  data->SetName(u"Rows" + IntToStr(dataOwner->ComponentCount()));
  data->SetUserName(u"Rows");
  report.DataSets().Add(data);
  auto* band = new TfrxMasterData(page);
  band->SetName(u"MasterData1");
  band->SetBounds(0, 0, 718, 24);
  band->SetDataSet(data);
  for (int i = 0; i < 4; ++i) {
    auto* memo = new TfrxMemoView(band);
    memo->SetName(u"Memo" + IntToStr(i + 1));
    memo->SetBounds(i * 170, 2, 160, 20);
    memo->SetText(u"Row [Rows.\"N\"] column " + IntToStr(i + 1));
  }
}

}  // namespace

int main() {
  StartScriptEngine();
  StartReportOutput();
  TForm form(nullptr);
  TfrxReport bare(nullptr);
  BuildList(bare, &form);
  TfrxReport shown(nullptr);
  BuildList(shown, &form);
  form.SetBounds(0, 0, 900, 700);
  auto* preview = new TfrxPreview(&form);
  preview->SetParent(&form);
  preview->SetAlign(alClient);
  form.Show();
  shown.SetPreview(preview);
  preview->Init(&shown, shown.PreviewPages());

  std::vector<double> bareTimes, previewTimes;
  for (int round = 0; round < kRounds; ++round) {
    const double alone = Milliseconds([&] { bare.PrepareReport(true); });
    const double into = Milliseconds([&] { shown.PrepareReport(true); });
    const int pages = bare.PreviewPages()->Count(), shownPages = preview->PageCount();
    std::printf("round %d: alone %.1f ms, into the preview %.1f ms (%d and %d pages)\n", round + 1,
                alone, into, pages, shownPages);
    if (pages != kPages || shownPages != kPages) return 1;
    bareTimes.push_back(alone);
    previewTimes.push_back(into);
  }
  const double alone = Median(bareTimes), into = Median(previewTimes);
  std::printf("median of %zu rounds: alone %.1f ms, into the preview %.1f ms, ratio %.2f\n",
              bareTimes.size(), alone, into, into / alone);
  shown.SetPreview(nullptr);
  return 0;
}
