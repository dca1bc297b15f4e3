// The preview's tabs (Windows): one item per report or drill-down shown in a preview, each
// keeping its report, its prepared-page store and the view it was left at.
#pragma once

#include <vector>

#include "base/numbers.h"
#include "report/frxOptions.h"

class TfrxCustomPreviewPages;
class TfrxPreview;
class TfrxReport;

struct TfrxPreviewTabItem {
  // Finds detail tabs by their hyperlink's value.
  String Name;
  int Top = 0;
  int Left = 0;
  int PageNo = 1;
  int ThumbTop = 0;
  TfrxReport* Report = nullptr;
  TfrxCustomPreviewPages* PreviewPages = nullptr;
  // The report page prepared for a detail-page tab; empty for any other tab.
  String DetailPage;
  Extended Zoom = 1;
  TfrxZoomMode ZoomMode = zmDefault;
  int OutlineItem = 0;
  // The tab owns what it shows: a detail report, or the store of a detail page.
  bool FreeObjects = false;
};

class TfrxPreviewTabs {
 public:
  explicit TfrxPreviewTabs(TfrxPreview* preview) : FPreview(preview) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  TfrxPreviewTabItem& Items(int index) { return FItems[static_cast<size_t>(index)]; }
  int CurTab() const { return FCurTab; }
  void SetCurTab(int value) { FCurTab = value; }

  // A tab for the report's current store, at page 1 and the preview's zoom.
  void AddTab(TfrxReport* report, const String& detailPage, bool freeObjects,
              const String& tabName);
  // Detaches the item's report from the preview and frees what the item owns: a report no
  // other tab shows (never the first tab's), else only its store.
  void DeleteTab(int index);
  // Removes the item without freeing anything.
  void RemoveItem(int index) { FItems.erase(FItems.begin() + index); }
  // Every tab but the first.
  void ClearItems();
  // Keeps the view of the tab being left and shows the item's report, store and view.
  void SetCurrentTab(int index);

 private:
  TfrxPreview* FPreview;
  std::vector<TfrxPreviewTabItem> FItems;
  int FCurTab = 0;
};
