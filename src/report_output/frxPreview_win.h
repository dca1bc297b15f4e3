// TfrxPreview (Windows): the control that shows a prepared report, the report engine's preview.
// It lays pages out while the report prepares, then offers navigation, zoom, text search,
// printing, export, saving and loading, through its two workspaces (main view and thumbnails).
#pragma once

#include <memory>

#include "report/frxOptions.h"
#include "report/frxPreviewControl_win.h"
#include "report_output/frxPreviewWorkspace_win.h"

class TButton;
class TImageList;
class TLabel;
class TPanel;
class TPopupMenu;
class TSplitter;
class TTabControl;
class TTreeView;
class TfrxPreviewTabs;
class TfrxCustomExportFilter;
class TStream;

VELMORA_EVENT(TfrxPageChangedEvent, void(TObject* Sender, int PageNo));

// What the preview tells the window that hosts it (the preview window); a form that is not such
// a window hears nothing.
class TfrxPreviewHost {
 public:
  virtual ~TfrxPreviewHost() = default;
  // The zoom changed: the zoom box shows it.
  virtual void UpdateZoom() = 0;
  // Running or not, pages or not: the buttons that depend on it.
  virtual void UpdateControls() = 0;
  // The close button's caption: "Cancel" while the report prepares, "Close" after.
  virtual void SetCloseCaption(const String& caption) = 0;
  // Status panel 1 is emptied when a run stops.
  virtual void ClearStatusMessage() = 0;
  // Whether the pages shown are those of a preparation stopped before its end, so not the whole
  // report: the window says so plainly while they show.
  virtual void ShowStopped(bool stopped) = 0;
  virtual void SetOutlineDown(bool down) = 0;
  virtual void SetThumbnailDown(bool down) = 0;
  // Its close is under way (accepted, or asked of its modal loop): no print or export may start
  // from it, since the window may be freed while the job runs.
  virtual bool Closing() const = 0;
};

class TfrxPreview : public TfrxCustomPreview {
  VELMORA_CLASS(TfrxPreview, TfrxCustomPreview)
  VELMORA_MESSAGES(VELMORA_ON(WM_ERASEBKGND, WMEraseBackground),
                   VELMORA_ON(WM_GETDLGCODE, WMGetDlgCode))

 public:
  explicit TfrxPreview(TComponent* owner);
  ~TfrxPreview() override;

  // The report engine's operations.
  bool Init(TfrxReport* report, TfrxCustomPreviewPages* previewPages) override;
  void UnInit(TfrxCustomPreviewPages* previewPages) override;
  void Lock() override;
  void Unlock() override;
  void RefreshReport() override;
  void InternalOnProgressStart(TfrxReport* sender, TfrxProgressType progressType,
                               int progress) override;
  void InternalOnProgress(TfrxReport* sender, TfrxProgressType progressType,
                          int progress) override;
  void InternalOnProgressStop(TfrxReport* sender, TfrxProgressType progressType,
                              int progress) override;
  void HideMessage() override;
  void SetPosition(int pageN, int top) override;
  // Clamped to 1 .. PageCount (0 without pages); the view follows, OnPageChanged fires.
  void SetPageNo(int value) override;
  // More than one tab: the strip shows.
  bool HasVisibleTabs() override;
  // A tab of that name / showing that report with its current store.
  bool HasTab(const String& tabName) override;
  bool HasTab(TfrxReport* report);
  // A tab showing that report, whatever its store.
  bool HasTabOf(const TfrxReport* report);
  void SwitchToTab(const String& tabName) override;
  void SwitchToTab(TfrxReport* report);
  // A new tab, selected; a detail page's tab prepares that page only when the report refreshes.
  void AddPreviewTab(TfrxReport* report, const String& tabName, const String& tabCaption,
                     bool freeObjects, TfrxReportPage* detailPage) override;
  void AddPreviewTabOrSwitch(TfrxReport* report, const String& tabName, const String& tabCaption,
                             bool freeObjects, const String& detailPage);
  // Selects the neighbouring tab and deletes this one with what it owns.
  void RemoveTab(int tabIndex);
  // Every tab but the first, giving the first tab's report its store back.
  void ClearAllTabs();
  bool EachReportInTab() const { return FEachReportInTab; }
  void SetEachReportInTab(bool value) { FEachReportInTab = value; }
  TTabControl* Tabs() const { return FTabs; }
  TfrxPreviewTabs* TabItems() const { return FTabItems.get(); }
  void RepaintWorkspace() override { FWorkspace->Repaint(); }

  // What the report engine sets on the preview of a window it opens, before Init.
  void SetReportAndPages(TfrxReport* report, TfrxCustomPreviewPages* previewPages) {
    FReport = report;
    FPreviewPages = previewPages;
  }

  // Navigation and view.
  int PageCount();
  int PageNo() const { return FPageNo; }
  void First() { SetPageNo(1); }
  void Next() { SetPageNo(FPageNo + 1); }
  void Prior() { SetPageNo(FPageNo - 1); }
  void Last() { SetPageNo(PageCount()); }
  int GetTopPosition() { return FWorkspace->GetTopPosition(); }
  Extended Zoom() const { return FZoom; }
  // Not below 0.25; the zoom mode becomes zmDefault.
  void SetZoom(Extended value);
  TfrxZoomMode ZoomMode() const { return FZoomMode; }
  void SetZoomMode(TfrxZoomMode value);
  // The page the view keeps while the window changes the zoom; -1 for none.
  int SavedPageNo() const { return FSavedPageNo; }
  void SetSavedPageNo(int value) { FSavedPageNo = value; }
  // A wheel turn: zooms by a tenth (not below 0.3), else scrolls 20 pixels.
  void MouseWheelScroll(int delta, bool horz, bool zoom);
  // Lays the pages out at the zoom the mode asks for.
  void UpdatePages();
  void ShowMessage(const String& text);
  bool Locked() const { return FLocked; }
  // The report prepares.
  bool Running() const { return FRunning; }
  // The report prepares, or a print or an export started here runs (from its dialogs to its
  // end): the window must not close, and Cancel stops what runs.
  bool Busy() const { return FRunning || FPrintingOrExporting; }

  // Commands; each does nothing while Busy, except Cancel. Print and Export do nothing either
  // from a host window that is closing.
  void Print();
  void Export(TfrxCustomExportFilter* filter);
  // Asks for a file name first.
  void SaveToFile();
  void SaveToFile(const String& fileName);
  void LoadFromFile();
  void LoadFromFile(const String& fileName);
  void LoadFromStream(TStream& stream);
  // The find dialog, then the search from the current page or from the first.
  void Find();
  void FindNext();
  // A stand-alone copy of the current page handed to the report engine's designer; a page it
  // reports changed replaces the prepared one. No designer exists here, so nothing changes.
  void Edit();
  // The report's source pages handed to the designer in a report of their own.
  void DesignTemplate();
  // The page settings of the current page, for it alone or, prepared again, for every page.
  void PageSetupDlg();
  // The search without the dialog: from page 1 when fromTop, else from the current page.
  bool FindText(const String& searchString, bool fromTop, bool isCaseSensitive);
  bool FindTextFound() const;
  void FindTextClear();
  void AddPage();
  void DeletePage();
  void Clear();
  // Stops the preparation, or the print or export, at its next check of the report's flag.
  void Cancel();

  // bsSingle shows as a client edge; a change makes the window again.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  TColor ActiveFrameColor() const { return FWorkspace->ActiveFrameColor(); }
  void SetActiveFrameColor(TColor value) { FWorkspace->SetActiveFrameColor(value); }
  TColor BackColor() const { return FWorkspace->BackColor(); }
  void SetBackColor(TColor value) { FWorkspace->SetBackColor(value); }
  TColor FrameColor() const { return FWorkspace->FrameColor(); }
  void SetFrameColor(TColor value) { FWorkspace->SetFrameColor(value); }
  // The outline and the thumbnails share the left side: showing one hides the other.
  bool OutlineVisible() const;
  void SetOutlineVisible(bool value);
  bool ThumbnailVisible() const { return FThumbnail->Visible(); }
  void SetThumbnailVisible(bool value);
  int OutlineWidth() const;
  void SetOutlineWidth(int value);
  TColor OutlineColor() const { return FOutlineColor; }
  void SetOutlineColor(TColor value);
  // The store's outline as the tree's nodes: text, page + 1 as image index, top as state index.
  void UpdateOutline();
  void CollapseOutline();
  void ExpandOutline();
  TTreeView* OutlineTree() const { return FOutline; }
  TSplitter* Splitter() const { return FSplitter; }
  TPopupMenu* OutlinePopup() const { return FOutlinePopup; }
  TfrxPreviewWorkspace* Workspace() const { return FWorkspace; }
  TfrxPreviewWorkspace* Thumbnail() const { return FThumbnail; }
  TPanel* MessagePanel() const { return FMessagePanel; }
  TButton* CancelButton() const { return FCancelButton; }
  // Stored in the main workspace, which calls it first on a button press.
  void SetOnMouseDown(const TMouseEvent& value) { FWorkspace->OnPreviewMouseDown = value; }

  TfrxPageChangedEvent OnPageChanged;

 protected:
  void CreateParams(TCreateParams& params) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TfrxPreviewHost* Host() const;
  bool HasButton(TfrxPreviewButton button) const;
  void NotifyPageChanged() { OnPageChanged(this, FPageNo); }
  // The client width the main workspace lays its rows out in.
  int LayoutWidth() const;
  void CancelButtonClick(TObject* sender);
  void TabsChange(TObject* sender);
  void TabsMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  // One more copy of the close glyph, while the tabs outnumber the images.
  void AddTabImage();
  void SelectTab(int index);
  // The store the preview and both workspaces show; a text found in another is forgotten.
  void SetStore(TfrxCustomPreviewPages* pages);
  // The found flag clear, the search back at page 1 with no match: no frame is drawn.
  void ForgetFoundText();
  void OutlineClick(TObject* sender);
  void SplitterMoved(TObject*) { UpdatePages(); }
  void CollapseClick(TObject*) { CollapseOutline(); }
  void ExpandClick(TObject*) { ExpandOutline(); }
  // Both the outline and the thumbnails sit left of the splitter.
  void PlaceSplitter();
  // Runs `change` with the preview locked, unlocking it on every path.
  template <class F>
  void WithLock(F&& change);
  // Runs `load` on the store, locked, then shows page 1 and the outline.
  template <class F>
  void Load(F&& load);
  // Runs a print or export of the store from the current page, PrintingOrExporting meanwhile,
  // and unlocks the preview the job locked on every path.
  template <class F>
  void RunJob(F&& job);
  void WMEraseBackground(TMessage& message) { message.Result = 1; }
  void WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS; }

  TPopupMenu* FOutlinePopup;
  TImageList* FTabImgList;
  TTabControl* FTabs;
  TTreeView* FOutline;
  TfrxPreviewWorkspace* FThumbnail;
  TSplitter* FSplitter;
  TfrxPreviewWorkspace* FWorkspace;
  TPanel* FMessagePanel;
  TLabel* FMessageLabel;
  TButton* FCancelButton;
  TBorderStyle FBorderStyle = bsSingle;
  int FPageNo = 1;
  int FSavedPageNo = -1;
  Extended FZoom = 1;
  TfrxZoomMode FZoomMode = zmDefault;
  bool FLocked = false;
  bool FRunning = false;
  bool FPrintingOrExporting = false;
  bool FRefreshing = false;
  bool FAllowF3 = false;
  DWORD FTick = 0;
  bool FInitialized = false;
  TColor FOutlineColor = clWindow;
  // The control re-attaches a report itself: Init ignores the call.
  bool FCalledFromPreview = false;
  bool FEachReportInTab = false;
  std::unique_ptr<TfrxPreviewTabs> FTabItems;

  friend class TfrxPreviewTabs;
};
