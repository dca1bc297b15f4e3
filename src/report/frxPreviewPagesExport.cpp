// Exporting prepared pages: an export filter is fed page by page (each page's background first,
// then every band followed by its objects), with the page list, current-page, data-only and
// header/footer suppression choices of the filter, progress, and a stop by the user.
#include <set>

#include "base/datetime.h"
#include "base/exceptions.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxMemoView.h"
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

class TfrxPageExporter {
 public:
  TfrxPageExporter(TfrxPreviewPages& pages, TfrxCustomExportFilter& filter)
      : FPages(pages), FReport(*pages.Report()), FFilter(filter), FCount(pages.Count()) {}

  void ExportPage(int index, const std::set<int>& pageNumbers) {
    if (!pageNumbers.empty() && pageNumbers.count(index + 1) == 0) return;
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
    if (FReport.Terminated) throw TfrxExportTerminated{};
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
  if (filter->ShowDialog && filter->ShowModal() != kModalOk) return false;
  if (filter->FCurPage)
    filter->FPageNumbers = FReport->Preview() != nullptr ? IntToStr(FCurPreviewPage) : u"1";

  bool result = true;
  FReport->Terminated = false;
  const auto reportError = [&](const Exception& e) {
    FReport->Errors().Add(e.Message());
    ShowErrorBox(ReportResources().Get(u"clErrors") + u"\r\n" + FReport->Errors().Text());
    return false;
  };
  std::set<int> pageNumbers;
  try {
    // The export dialog's page field lets "," and "-" through anywhere: a malformed range is
    // reported as the export's errors are, before anything is written.
    TStringList list;
    ParsePageNumbers(filter->FPageNumbers, list, Count());
    for (int i = 0; i < list.Count(); ++i) pageNumbers.insert(StrToIntDef(list[i], 0));
  } catch (const EConvertError& e) {
    return reportError(e);
  }

  filter->OnBeginExport(filter);
  if (!filter->Start()) return result;
  auto finish = [&] {
    frxEndPreviewExport(FReport);
    if (filter->ShowProgress) FReport->InternalOnProgressStop(ptExporting);
    filter->Finish();
  };
  try {
    try {
      frxLockPreview(FReport);
      if (filter->ShowProgress) FReport->InternalOnProgressStart(ptExporting);
      TfrxPageExporter exporter(*this, *filter);
      for (int i = 0; i < Count(); ++i) {
        exporter.ExportPage(i, pageNumbers);
        frxProcessMessages(FReport);
      }
    } catch (...) {
      finish();
      throw;
    }
    finish();
  } catch (const TfrxExportTerminated&) {
  } catch (const Exception& e) {
    result = reportError(e);
  }
  return result;
}
