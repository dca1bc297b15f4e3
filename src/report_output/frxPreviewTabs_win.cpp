// Adding, deleting and switching the preview's tab items.
#include "report_output/frxPreviewTabs_win.h"

#include "report/frxClass.h"
#include "report/frxPreviewBase.h"
#include "report_output/frxPreview_win.h"

// The item takes the report's store as it is at this call, so a caller that wants a detail store
// in the tab must set it on the report first. Zoom and zoom mode come from the preview, while
// PageNo, Top and Left keep their defaults (page 1, top 0).
void TfrxPreviewTabs::AddTab(TfrxReport* report, const String& detailPage, bool freeObjects,
                             const String& tabName) {
  TfrxPreviewTabItem item;
  item.Name = tabName;
  item.ZoomMode = FPreview->ZoomMode();
  item.Zoom = FPreview->Zoom();
  item.Report = report;
  item.PreviewPages = report->PreviewPages();
  item.FreeObjects = freeObjects;
  item.DetailPage = detailPage;
  FItems.push_back(item);
}

// The item is copied because its fields are read after the objects it owns are freed, and its slot
// is erased only at the end.
void TfrxPreviewTabs::DeleteTab(int index) {
  const TfrxPreviewTabItem item = Items(index);
  {
    // While the flag is set, Init returns at once, so the report changes made in this block do not
    // set the preview up again. The scoped value restores the flag when the block ends.
    TScopedValue<bool> calledFromPreview(FPreview->FCalledFromPreview, true);
    item.Report->SetPreview(nullptr);
    // The preview lets go of what is freed here; the next current tab gives it its own.
    if (FPreview->FReport == item.Report) FPreview->FReport = nullptr;
    if (FPreview->FPreviewPages == item.PreviewPages) FPreview->SetStore(nullptr);
    if (item.FreeObjects) {
      bool shared = false;
      for (int i = 0; i < Count(); ++i)
        if (i != index && Items(i).Report == item.Report) shared = true;
      // Index 0 keeps its report even when it owns it, and a report that another tab still shows
      // is not deleted either.
      if (index > 0 && !shared) {
        delete item.Report;
      } else {
        // The report goes on in another tab: only the detail page's store goes.
        if (item.Report->PreviewPages() == item.PreviewPages) item.Report->SetPreviewPages(nullptr);
        delete item.PreviewPages;
      }
    }
  }
  // Only the item list changes here; RemoveTab deletes the matching entry of the tab control.
  RemoveItem(index);
}

void TfrxPreviewTabs::ClearItems() {
  while (Count() > 1) DeleteTab(1);
}

void TfrxPreviewTabs::SetCurrentTab(int index) {
  if (FItems.empty() || index >= Count()) return;
  TfrxPreviewWorkspace* workspace = FPreview->Workspace();
  // The leaving tab's view is saved only on a real switch, and only while FCurTab still indexes an
  // item, which it may not after a removal.
  if (index != FCurTab && FCurTab < Count()) {
    TfrxPreviewTabItem& left = Items(FCurTab);
    left.ZoomMode = FPreview->ZoomMode();
    left.Zoom = FPreview->Zoom();
    left.Left = workspace->HorzPosition();
    left.Top = workspace->VertPosition();
    left.PageNo = FPreview->PageNo();
  }
  TfrxPreviewTabItem& item = Items(index);
  FPreview->FReport = item.Report;
  // The report gets this tab's store back, so that engine calls made through the report work on
  // the pages shown.
  item.Report->SetPreviewPages(item.PreviewPages);
  if (FPreview->FCalledFromPreview) item.Report->SetPreview(FPreview);
  FPreview->SetStore(item.PreviewPages);
  int pageNo = item.PageNo;
  // A tab left at page 0 (an empty store) whose store now holds pages opens at page 1.
  if (pageNo == 0 && item.PreviewPages != nullptr && item.PreviewPages->Count() > 0) pageNo = 1;
  FPreview->SetPageNo(pageNo);
  // zmDefault brings back the exact zoom; any other mode makes the preview work the zoom out again
  // from the page size.
  if (item.ZoomMode == zmDefault)
    FPreview->SetZoom(item.Zoom);
  else
    FPreview->SetZoomMode(item.ZoomMode);
  // The ranges must fit the new store's layout before the saved vertical position is set, or that
  // position would be measured against the old ranges.
  workspace->UpdateScrollBars();
  workspace->SetVertPosition(item.Top);
  FPreview->UpdateOutline();
  // FCurTab is set last, so the saving step at the top of this method sees the tab being left.
  FCurTab = index;
}
