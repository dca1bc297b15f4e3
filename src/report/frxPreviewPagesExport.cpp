// Exporting prepared pages: an export filter is fed page by page (each page's background first,
// then every band followed by its objects), with the page list, current-page, data-only and
// header/footer suppression choices of the filter, progress, and a stop by the user.
#include <set>
#include <vector>

#include "base/datetime.h"
#include "base/exceptions.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxMemoView.h"
#include "report/frxOutputServices.h"
#include "report/frxPageRange.h"
#include "report/frxPages.h"
#include "report/frxPagesWindowing.h"
#include "report/frxPictureView.h"
#include "report/frxPreviewPages.h"
#include "report/frxRes.h"

namespace {

// The modal result that lets an export go on.
constexpr int kModalOk = 1;

// A stop by the user, raised after the object being exported; not an error.
struct TfrxExportTerminated {};

// The indexes of the pages the page-range text selects, each once and in order.
std::vector<int> SelectedPages(const String& range, int count) {
  const std::vector<int> numbers = SelectedPageNumbers(range, count);
  const std::set<int> chosen(numbers.begin(), numbers.end());
  std::vector<int> indexes;
  for (int number : chosen) indexes.push_back(number - 1);
  return indexes;
}

class TfrxPageExporter {
 public:
  TfrxPageExporter(TfrxPreviewPages& pages, TfrxCustomExportFilter& filter)
      : FPages(pages), FReport(*pages.Report()), FFilter(filter), FCount(pages.Count()) {}

  void ExportPage(int index) {
    TfrxReportPage* page = FPages.GetPage(index);
    if (page == nullptr) return;
    if (FFilter.ShowProgress) FReport.InternalOnProgress(ptExporting, index + 1);
    FFilter.StartPage(page, index);
    try {
      ExportObjects(page, index);
    } catch (...) {
      FinishPage(page, index);
      throw;
    }
    FinishPage(page, index);
  }

  // The report's flag, or the progress window's Cancel, which the report takes up only at the
  // next page: a Cancel during the last page stops the export too.
  bool Stopped() const {
    return FReport.Terminated ||
           (FReport.Progress() != nullptr && FReport.Progress()->Terminated());
  }

 private:
  void ExportObjects(TfrxReportPage* page, int index) {
    const bool mirrored = page->MirrorMargins && index % 2 == 1;
    page->SetLeft((mirrored ? page->RightMargin : page->LeftMargin) * frxPixelsPerMM);
    page->SetTop(page->TopMargin * frxPixelsPerMM);

    TfrxPictureView background(nullptr);
    background.SetName(u"_pagebackground");
    background.SetColor(page->Color());
    background.SetFrame(page->Frame());
    background.SetPicture(page->BackPicture());
    background.Stretched = true;
    background.KeepAspectRatio = false;
    background.SetBounds(page->Left(), page->Top(),
                         page->Width() - (page->LeftMargin + page->RightMargin) * frxPixelsPerMM,
                         page->Height() - (page->TopMargin + page->BottomMargin) * frxPixelsPerMM);
    ExportObject(&background);

    const bool suppress = FFilter.FSuppressPageHeadersFooters;
    for (TfrxComponent* band : page->Objects()) {
      if (suppress && index != 0 && dynamic_cast<TfrxPageHeader*>(band) != nullptr) continue;
      if (suppress && index != FCount - 1 && dynamic_cast<TfrxPageFooter*>(band) != nullptr)
        continue;
      ExportObject(band);
      for (TfrxComponent* child : band->Objects()) ExportObject(child);
    }
  }

  void ExportObject(TfrxComponent* obj) {
    if (FFilter.DataOnly && dynamic_cast<TfrxDataBand*>(obj->Parent()) == nullptr) return;
    auto view = dynamic_cast<TfrxView*>(obj);
    if (view != nullptr && !view->Visibility().Contains(vsExport)) return;
    if (auto memo = dynamic_cast<TfrxCustomMemoView*>(obj)) {
      memo->FTotalPages = FCount;
      memo->FCopyNo = 1;
      memo->ExtractMacros();
      if (memo->AutoWidth()) frxSettleView(memo);
    }
    FFilter.ExportObject(obj);
    if (Stopped()) throw TfrxExportTerminated{};
  }

  void FinishPage(TfrxReportPage* page, int index) {
    FFilter.FinishPage(page, index);
    // The preview keeps the page cached: it must find the page where it was.
    if (FReport.Preview() != nullptr) {
      page->SetLeft(0);
      page->SetTop(0);
    } else {
      FPages.ClearPageCache();
    }
  }

  TfrxPreviewPages& FPages;
  TfrxReport& FReport;
  TfrxCustomExportFilter& FFilter;
  int FCount;
};

}  // namespace

bool TfrxPreviewPages::Export(TfrxCustomExportFilter* filter) {
  FCopyNo = 0;
  if (filter == nullptr) return false;
  filter->CreationTime = Now();
  filter->SetReport(FReport);
  filter->OnBeforeExport(filter);
  // Before the dialogs: a stop asked while they show stops the export.
  FReport->Terminated = false;
  if (filter->ShowDialog && filter->ShowModal() != kModalOk) return false;
  if (filter->FCurPage)
    filter->FPageNumbers = FReport->Preview() != nullptr ? IntToStr(FCurPreviewPage) : u"1";

  filter->FAbandoned = false;
  try {
    const std::vector<int> indexes = SelectedPages(filter->FPageNumbers, Count());
    filter->OnBeginExport(filter);
    if (!filter->Start()) return true;
    TfrxPageExporter exporter(*this, *filter);
    // Finish comes also after an error or a stop; the filter then drops the document, so that
    // the pages written so far never replace an earlier file.
    auto finish = [&](bool complete) {
      frxEndPreviewExport(FReport);
      const bool stopped = exporter.Stopped();
      if (filter->ShowProgress) FReport->InternalOnProgressStop(ptExporting);
      filter->FAbandoned = !complete || stopped;
      filter->Finish();
      if (complete && stopped) throw TfrxExportTerminated{};
    };
    try {
      frxLockPreview(FReport);
      if (filter->ShowProgress) FReport->InternalOnProgressStart(ptExporting);
      for (int index : indexes) {
        exporter.ExportPage(index);
        frxProcessMessages(FReport);
      }
    } catch (...) {
      finish(false);
      throw;
    }
    finish(true);
  } catch (const TfrxExportTerminated&) {
  } catch (const Exception& e) {
    // This export's error alone: the report's own list holds what its preparation met.
    ShowErrorBox(ReportResources().Get(u"clErrors") + u"\r\n" + e.Message());
    return false;
  }
  return true;
}
