// The preview control: the report engine's operations, progressive layout while the report
// prepares, navigation, zoom and the commands over the prepared-page store.
#include "report_output/frxPreview_win.h"

#include <algorithm>

#include "base/files.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxBands.h"
#include "report/frxDMPClass.h"
#include "report/frxPages.h"
#include "report/frxView.h"
#include "report/frxPreviewBase.h"
#include "report/frxRes.h"
#include "report/frxRes_win.h"
#include "report_output/frxPreviewPageSettings_win.h"
#include "report_output/frxPreviewTabs_win.h"
#include "report_output/frxSearchDialog_win.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/bitmap.h"
#include "ui/flipchildren.h"
#include "ui/forms.h"
#include "ui/imagelist.h"
#include "ui/menus.h"
#include "ui/splitter.h"
#include "ui/stdctrls.h"
#include "ui/tabcontrol.h"
#include "ui/treeview.h"

namespace {

// Room the layout leaves beside the pages of the main workspace.
constexpr int kLayoutMargin = 26;
// While a report prepares, only the first pages are laid out as they come.
constexpr int kProgressiveLayoutPages = 50;

}  // namespace

TfrxPreview::TfrxPreview(TComponent* owner) : TfrxCustomPreview(owner) {
  FUseReportHints = true;
  FWidth = 100;
  FHeight = 100;
  FOutlinePopup = new TPopupMenu(this);
  FOutlinePopup->SetImages(ReadPreviewButtonImages());
  // Each item is moved into the menu, which holds it from then on, and a click runs the given
  // member on this preview.
  const auto addItem = [&](int text, int image, void (TfrxPreview::*click)(TObject*)) {
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(ResourceStringById(text));
    item->SetImageIndex(image);
    item->OnClick = TNotifyEvent(this, click);
    FOutlinePopup->Items()->Add(std::move(item));
  };
  addItem(601, 13, &TfrxPreview::CollapseClick);
  addItem(600, 14, &TfrxPreview::ExpandClick);
  FTabImgList = new TImageList(this, 16, 16);
  // The tab strip stays hidden until a second tab exists, which AddPreviewTab checks.
  FTabs = new TTabControl(this);
  FTabs->SetParent(this);
  FTabs->SetAlign(alTop);
  FTabs->SetVisible(false);
  FTabs->SetHeight(22);
  FTabs->SetImages(FTabImgList);
  FTabs->SetDoubleBuffered(true);
  FTabs->OnChange = TNotifyEvent(this, &TfrxPreview::TabsChange);
  FTabs->OnMouseUp = TMouseEvent(this, &TfrxPreview::TabsMouseUp);
  FOutline = new TTreeView(this);
  FOutline->SetParent(this);
  FOutline->SetAlign(alLeft);
  FOutline->SetHideSelection(false);
  FOutline->SetBorderStyle(bsNone);
  FOutline->SetVisible(false);
  FOutline->OnClick = TNotifyEvent(this, &TfrxPreview::OutlineClick);
  FOutline->SetPopupMenu(FOutlinePopup);
  FThumbnail = new TfrxPreviewWorkspace(this);
  FThumbnail->SetParent(this);
  FThumbnail->SetAlign(alLeft);
  FThumbnail->SetVisible(false);
  // UpdatePages sets this same 0.1 zoom again on every layout.
  FThumbnail->SetZoom(0.1);
  FThumbnail->SetIsThumbnail(true);
  FThumbnail->SetPreview(this);
  FSplitter = new TSplitter(this);
  FSplitter->SetParent(this);
  FSplitter->SetAlign(alLeft);
  FSplitter->SetWidth(4);
  // PlaceSplitter moves the splitter next to whichever side panel is shown.
  FSplitter->SetLeft(FOutline->Width() + 1);
  FSplitter->SetVisible(false);
  FSplitter->OnMoved = TNotifyEvent(this, &TfrxPreview::SplitterMoved);
  // Created last with alClient, the workspace fills the room the side panels leave.
  FWorkspace = new TfrxPreviewWorkspace(this);
  FWorkspace->SetParent(this);
  FWorkspace->SetAlign(alClient);
  FWorkspace->SetPreview(this);
  FMessagePanel = new TPanel(this);
  FMessagePanel->SetParent(this);
  FMessagePanel->SetVisible(false);
  // The panel has no size until ShowMessage places it.
  FMessagePanel->SetBounds(0, 0, 0, 0);
  FMessageLabel = new TLabel(this);
  FMessageLabel->SetParent(FMessagePanel);
  FMessageLabel->SetAutoSize(false);
  FMessageLabel->SetAlignment(taCenter);
  FMessageLabel->SetBounds(4, 20, 255, 20);
  FCancelButton = new TButton(this);
  FCancelButton->SetParent(FMessagePanel);
  FCancelButton->SetBounds(92, 44, 75, 25);
  FCancelButton->SetCaption(ReportResources().Get(u"clCancel"));
  FCancelButton->SetVisible(false);
  FCancelButton->OnClick = TNotifyEvent(this, &TfrxPreview::CancelButtonClick);
  FTabItems = std::make_unique<TfrxPreviewTabs>(this);
}

// Clearing the tabs frees what the tabs after the first one own.
TfrxPreview::~TfrxPreview() { ClearAllTabs(); }

void TfrxPreview::CreateParams(TCreateParams& params) {
  TfrxCustomPreview::CreateParams(params);
  // The single border of three-dimensional controls is a client edge.
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TfrxPreview::SetBorderStyle(TBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  // Recreating the window makes CreateParams run again with the new border style.
  RecreateWnd();
}

// Host is null unless the form holding the preview is a preview host.
TfrxPreviewHost* TfrxPreview::Host() const { return dynamic_cast<TfrxPreviewHost*>(FPreviewForm); }

bool TfrxPreview::HasButton(TfrxPreviewButton button) const {
  // Without a report no button counts, so the keyboard shortcuts do nothing.
  return FReport != nullptr && FReport->PreviewOptions().Buttons.Contains(button);
}

int TfrxPreview::PageCount() { return FPreviewPages != nullptr ? FPreviewPages->Count() : 0; }

int TfrxPreview::LayoutWidth() const {
  // A workspace 800 pixels wide with a 17-pixel scroll bar leaves 757 pixels for the layout.
  return FWorkspace->Width() - ::GetSystemMetrics(SM_CXVSCROLL) - kLayoutMargin;
}

template <class F>
void TfrxPreview::WithLock(F&& change) {
  // Unlock runs on both a normal and an exceptional exit, and it also lays the pages out again and
  // repaints them.
  Lock();
  try {
    change();
  } catch (...) {
    Unlock();
    throw;
  }
  Unlock();
}

bool TfrxPreview::Init(TfrxReport* report, TfrxCustomPreviewPages* previewPages) {
  // While the preview itself moves reports between tabs, Init returns false and changes nothing.
  if (FCalledFromPreview) return false;
  FReport = report;
  FPreviewPages = previewPages;
  // With each report in its own tab, later Inits only add a tab or switch to one; selecting that
  // tab sets the store and the view.
  if (FInitialized && FEachReportInTab) {
    AddPreviewTabOrSwitch(report, u"", u"", false, u"");
    return false;
  }
  if (Parent() != nullptr && dynamic_cast<TfrxPreviewHost*>(Parent()) != nullptr)
    FPreviewForm = dynamic_cast<TForm*>(Parent());
  SetStore(previewPages);
  FAllowF3 = false;
  if (FInitialized) {
    // Otherwise, the first tab is pointed at the new report and store before the switch.
    TfrxPreviewTabItem& first = FTabItems->Items(0);
    first.Report = report;
    first.PreviewPages = previewPages;
    SwitchToTab(report);
  } else {
    const TfrxPreviewOptions& options = report->PreviewOptions();
    if (options.ZoomMode == zmDefault)
      FZoom = std::max<Extended>(options.Zoom, 0.25);
    else
      FZoomMode = options.ZoomMode;
    const String name = ExtractFileName(report->FileName());
    AddPreviewTab(report, name.empty() ? report->ReportOptions().Name : name, u"", true, nullptr);
    FInitialized = true;
    FWorkspace->SetDoubleBuffered(true);
    SetOutlineWidth(options.OutlineWidth);
    SetOutlineVisible(options.OutlineVisible);
    SetThumbnailVisible(options.ThumbnailVisible);
    FWorkspace->SetRTLLanguage(options.RTLPreview);
    // Children are mirrored only when the preview is not inside a preview host.
    if (Host() == nullptr && UseRightToLeftAlignment()) FlipChildren(this, true);
  }
  UpdatePages();
  UpdateOutline();
  First();
  return true;
}

void TfrxPreview::UnInit(TfrxCustomPreviewPages* previewPages) {
  // Walking backwards keeps the indices still to be visited valid while items and tab captions are
  // removed together.
  for (int i = FTabItems->Count() - 1; i >= 0; --i) {
    if (FTabItems->Items(i).PreviewPages != previewPages) continue;
    FTabItems->RemoveItem(i);
    FTabs->Tabs()->Delete(i);
  }
  if (previewPages == FPreviewPages) {
    SetStore(nullptr);
    FWorkspace->ClearPageList();
    FThumbnail->ClearPageList();
  }
  // The report calls this as it is freed, and a window that outlives it (a modeless one, freed at
  // a later message) would call back into it as it goes.
  if (previewPages != nullptr && previewPages->Report() == FReport && !HasTabOf(FReport))
    FReport = nullptr;
  // With no tabs left, the next Init builds everything from scratch.
  if (FTabItems->Count() == 0) FInitialized = false;
  FTabs->Invalidate();
}

void TfrxPreview::SetStore(TfrxCustomPreviewPages* pages) {
  FPreviewPages = pages;
  FWorkspace->SetPreviewPages(pages);
  FThumbnail->SetPreviewPages(pages);
  // A search result refers to the pages of the old store, so it is dropped.
  ForgetFoundText();
}

void TfrxPreview::ForgetFoundText() {
  TfrxTextSearch& search = TextSearch();
  search.Found = false;
  search.LastMatch = -1;
  FWorkspace->SetLastFoundPage(0);
}

// While locked, the workspaces paint only the background and ignore the mouse.
void TfrxPreview::Lock() {
  FLocked = true;
  FWorkspace->SetLocked(true);
  FThumbnail->SetLocked(true);
}

void TfrxPreview::Unlock() {
  HideMessage();
  FLocked = false;
  FWorkspace->SetLocked(false);
  FThumbnail->SetLocked(false);
  UpdatePages();
  FWorkspace->Repaint();
  FThumbnail->Repaint();
}

void TfrxPreview::RefreshReport() {
  // Preparing again would replace the pages a print or export is walking.
  if (FReport == nullptr || FPrintingOrExporting) return;
  // The view is saved to be restored once the report is prepared again.
  const int left = FWorkspace->HorzPosition();
  const int top = FWorkspace->VertPosition();
  const int pageNo = FPageNo;
  Lock();
  {
    TScopedValue<bool> refreshing(FRefreshing, true);
    const Extended zoom = FZoom;
    const int tab = FTabs->TabIndex();
    TfrxPage* detailPage = nullptr;
    // On a detail tab, that tab's store is emptied and given to the report so that PreparePage
    // fills it. When the page's name is no longer found, the whole report is prepared instead.
    if (FTabItems->Count() >= 2 && tab > 0 && !FTabItems->Items(tab).DetailPage.empty()) {
      TfrxPreviewTabItem& item = FTabItems->Items(tab);
      item.PreviewPages->Clear();
      FReport->SetPreviewPages(item.PreviewPages);
      detailPage = dynamic_cast<TfrxPage*>(FReport->FindObject(item.DetailPage));
    }
    if (detailPage != nullptr)
      FReport->PreparePage(detailPage);
    else
      FReport->PrepareReport(true);
    // The zoom from before preparing is put back.
    FZoom = zoom;
    // The main workspace stays locked until its place is back.
    FLocked = false;
    FThumbnail->SetLocked(false);
    // The page is kept within the new count: page 12 with 10 pages now becomes 10.
    SetPageNo(std::min(pageNo, PageCount()));
    UpdatePages();
    UpdateOutline();
  }
  // Positions are restored only after the layout, so they are measured against the new ranges.
  FWorkspace->SetHorzPosition(left);
  FWorkspace->SetVertPosition(top);
  FWorkspace->SetLocked(false);
  FWorkspace->Repaint();
  FThumbnail->Repaint();
  if (PageCount() < pageNo) SetPageNo(PageCount());
}

void TfrxPreview::InternalOnProgressStart(TfrxReport*, TfrxProgressType, int) {
  // A refresh keeps the current layout; the view is rebuilt when RefreshReport ends.
  if (FRefreshing) return;
  Clear();
  if (FReport != nullptr) FReport->DrillState().Clear();
  FRunning = true;
  if (TfrxPreviewHost* host = Host()) {
    host->ShowStopped(false);
    host->UpdateControls();
  }
}

void TfrxPreview::InternalOnProgress(TfrxReport*, TfrxProgressType, int progress) {
  if (FRefreshing) {
    NotifyPageChanged();
    return;
  }
  const TfrxCustomEngine* engine = FPreviewPages != nullptr ? FPreviewPages->Engine() : nullptr;
  const bool finalPass = engine != nullptr && engine->FinalPass;
  // On the final pass, each of the first 50 pages (progress 0 to 49) is laid out as it arrives.
  if (finalPass && progress < kProgressiveLayoutPages) {
    const TPoint size = FPreviewPages->GetPageSize(progress);
    FWorkspace->AddPage(size.X, size.Y);
    FWorkspace->CalcPageBounds(LayoutWidth());
  }
  if (progress == 0) {
    SetPageNo(1);
    if (finalPass) UpdatePages();
    if (TfrxPreviewHost* host = Host()) host->SetCloseCaption(ReportResources().Get(u"clCancel"));
    FTick = ::GetTickCount();
  } else if (progress == 1) {
    // How often the page count is shown follows how long the first page took.
    const DWORD first = ::GetTickCount() - FTick;
    // From here on FTick holds a page interval: a first page of 3 ms shows the count every 50
    // pages, 7 ms every 20, and 12 ms every 5.
    FTick = first < 5 ? 50 : first < 10 ? 20 : 5;
    SetPageNo(1);
    if (finalPass) UpdatePages();
  } else if (FTick != 0 && progress % static_cast<int>(FTick) == 0) {
    NotifyPageChanged();
    if (finalPass) FWorkspace->UpdateScrollBars();
  }
  // The report processes pending messages right after every step it reports, which keeps the
  // window answering and the Cancel button working; doing it here too doubled that cost.
}

void TfrxPreview::InternalOnProgressStop(TfrxReport*, TfrxProgressType, int) {
  if (FRefreshing) return;
  FRunning = false;
  NotifyPageChanged();
  FWorkspace->UpdateScrollBars();
  FThumbnail->UpdateScrollBars();
  UpdatePages();
  UpdateOutline();
  if (TfrxPreviewHost* host = Host()) {
    host->SetCloseCaption(ReportResources().Get(u"clClose"));
    host->ClearStatusMessage();
    // The engine keeps the pages made before a stop: they must not pass for the whole report.
    host->ShowStopped(FReport != nullptr && FReport->Terminated);
    host->UpdateControls();
  }
}

void TfrxPreview::UpdatePages() {
  // No layout is done while locked or while the store is empty.
  if (FLocked || PageCount() == 0) return;
  FAllowF3 = false;
  // The next search renders its page again because zoom or pages may have changed.
  FWorkspace->SetEMFImagePage(-1);
  const TPoint size = FPreviewPages->GetPageSize(FPageNo - 1);
  // A zero height lays nothing out and also keeps the division below from dividing by zero.
  if (size.Y == 0) return;
  const int scrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
  const auto zoomFor = [](int room, int length) { return Extended(room) / length; };
  Extended zoom = FZoom;
  if (FZoomMode == zmWholePage) {
    // The page's width and height ratios to the client decide the fit: a 794×1123 page in an
    // 800×600 client gives 0.99 ≤ 1.87, so the height fits, at (height − 26) / 1123.
    if (Extended(size.X) / ClientWidth() <= Extended(size.Y) / ClientHeight())
      zoom = zoomFor(FWorkspace->Height() - kLayoutMargin, size.Y);
    else
      zoom = zoomFor(FWorkspace->Width() - scrollBar - kLayoutMargin, size.X);
  } else if (FZoomMode == zmPageWidth) {
    zoom = zoomFor(FWorkspace->Width() - scrollBar - kLayoutMargin, size.X);
  }
  // A minimized window leaves no room: the zoom stays until there is some again.
  if (zoom > 0) FZoom = zoom;
  // Whole-page mode puts the current page's top at the view.
  if (FZoomMode == zmWholePage) FWorkspace->SetPosition(FPageNo, 0);
  FWorkspace->SetZoom(FZoom);
  FThumbnail->SetZoom(0.1);
  FWorkspace->ClearPageList();
  FThumbnail->ClearPageList();
  const int count = PageCount();
  for (int i = 0; i < count; ++i) {
    const TPoint page = FPreviewPages->GetPageSize(i);
    FWorkspace->AddPage(page.X, page.Y);
    // Thumbnails are not built while a report runs; the layout at the stop builds them.
    if (!FRunning) FThumbnail->AddPage(page.X, page.Y);
  }
  FWorkspace->CalcPageBounds(LayoutWidth());
  if (!FRunning) FThumbnail->CalcPageBounds(FThumbnail->Width() - scrollBar - kLayoutMargin);
  FWorkspace->UpdateScrollBars();
  FThumbnail->UpdateScrollBars();
  // Each position is set again after the ranges change, so that it is applied against the new
  // ranges.
  FWorkspace->SetHorzPosition(FWorkspace->HorzPosition());
  FWorkspace->SetVertPosition(FWorkspace->VertPosition());
  // While refreshing, RefreshReport repaints once everything is back in place.
  if (!FRefreshing) {
    FWorkspace->Repaint();
    FThumbnail->Repaint();
  }
  if (TfrxPreviewHost* host = Host()) host->UpdateZoom();
}

void TfrxPreview::SetPageNo(int value) {
  const int count = PageCount();
  // With 5 pages, 0 becomes 1 and 9 becomes 5; with no pages, any value becomes 0.
  value = count == 0 ? 0 : std::clamp(value, 1, count);
  const bool changed = value != FPageNo;
  FPageNo = value;
  FWorkspace->SetPageNo(value);
  FThumbnail->SetPageNo(value);
  // The frames are redrawn only when the page has really changed.
  if (changed) {
    FWorkspace->DrawPages(true);
    FThumbnail->DrawPages(true);
  }
  // ScrollToPage does nothing while a workspace's FDisableUpdate is set, which lets clicks and
  // scrolling change the page without moving the view.
  FWorkspace->ScrollToPage(FPageNo);
  FThumbnail->ScrollToPage(FPageNo);
  NotifyPageChanged();
}

void TfrxPreview::SetPosition(int pageN, int top) {
  // With no pages, min gives 0 and max raises it to 1.
  pageN = std::max(1, std::min(pageN, PageCount()));
  FWorkspace->SetPosition(pageN, top);
}

void TfrxPreview::SetZoom(Extended value) {
  // Setting a zoom leaves any fit mode for zmDefault.
  FZoom = std::max<Extended>(value, 0.25);
  FZoomMode = zmDefault;
  UpdatePages();
}

void TfrxPreview::SetZoomMode(TfrxZoomMode value) {
  FZoomMode = value;
  UpdatePages();
}

bool TfrxPreview::OutlineVisible() const { return FOutline->Visible(); }

void TfrxPreview::PlaceSplitter() {
  // The splitter shows while either side panel does.
  FSplitter->SetVisible(FOutline->Visible() || FThumbnail->Visible());
  // Right of whichever shows: the splitter comes after it in the alignment order.
  const TControl* shown = FOutline->Visible() ? static_cast<TControl*>(FOutline) : FThumbnail;
  if (FSplitter->Visible()) FSplitter->SetLeft(shown->Left() + shown->Width() + 1);
}

void TfrxPreview::SetOutlineVisible(bool value) {
  const bool changed = value != FOutline->Visible();
  // The outline and the thumbnail strip never show together.
  if (value) FThumbnail->SetVisible(false);
  // A right-to-left preview has its tree on the right since its children were mirrored.
  FOutline->SetVisible(value);
  PlaceSplitter();
  if (TfrxPreviewHost* host = Host()) host->SetOutlineDown(value);
  // The pages are laid out again only when visibility has changed.
  if (changed) UpdatePages();
}

void TfrxPreview::SetThumbnailVisible(bool value) {
  const bool changed = value != FThumbnail->Visible();
  if (value) FOutline->SetVisible(false);
  FThumbnail->SetVisible(value);
  if (value) {
    FThumbnail->SetHorzPosition(FThumbnail->HorzPosition());
    FThumbnail->SetVertPosition(FThumbnail->VertPosition());
  }
  PlaceSplitter();
  if (TfrxPreviewHost* host = Host()) host->SetThumbnailDown(value);
  if (changed) UpdatePages();
}

int TfrxPreview::OutlineWidth() const { return FOutline->Width(); }

void TfrxPreview::SetOutlineWidth(int value) {
  FOutline->SetWidth(value);
  // At run time, the thumbnail strip shares the outline's width.
  if (!ComponentState().Contains(csDesigning)) FThumbnail->SetWidth(value);
}

void TfrxPreview::SetOutlineColor(TColor value) {
  FOutlineColor = value;
  FOutline->SetColor(value);
}

void TfrxPreview::UpdateOutline() {
  FOutline->BeginUpdate();
  FOutline->Clear();
  TfrxCustomOutline* outline = FPreviewPages != nullptr ? FPreviewPages->Outline() : nullptr;
  if (outline != nullptr) {
    struct TBuild {
      TTreeView* Tree;
      TfrxCustomOutline* Outline;
      int PageCount;
      // LevelDown and LevelUp bracket each recursion, so the outline is back on this level before
      // the next sibling is read.
      void Level(TTreeNode* parent) {
        const int count = Outline->Count();
        for (int i = 0; i < count; ++i) {
          String text;
          int page = 0, top = 0;
          Outline->GetItem(i, text, page, top);
          TTreeNode* node = Tree->AddChild(parent, text);
          // A file may put an item on any page, the largest integer too: one on none of these
          // pages gets no page number and leads nowhere.
          node->SetImageIndex(page >= 0 && page < PageCount ? page + 1 : 0);
          // The state index carries the item's top offset, which OutlineClick passes to
          // SetPosition.
          node->SetStateIndex(top);
          Outline->LevelDown(i);
          Level(node);
          Outline->LevelUp();
        }
      }
    } build{FOutline, outline, PageCount()};
    outline->LevelRoot();
    build.Level(nullptr);
  }
  if (FReport != nullptr && FReport->PreviewOptions().OutlineExpand) FOutline->FullExpand();
  if (FOutline->RootCount() > 0) FOutline->SetTopItem(FOutline->Root(0));
  FOutline->EndUpdate();
}

void TfrxPreview::OutlineClick(TObject*) {
  TTreeNode* node = FOutline->Selected();
  // Image index 0 marks an item without a page; any other index is the one-based page.
  if (node == nullptr || node->ImageIndex() == 0) return;
  SetPosition(node->ImageIndex(), node->StateIndex());
  if (CanFocus()) SetFocus();
}

void TfrxPreview::CollapseOutline() {
  FOutline->FullCollapse();
  if (FWorkspace->CanFocus()) FWorkspace->SetFocus();
}

void TfrxPreview::ExpandOutline() {
  FOutline->FullExpand();
  if (FOutline->RootCount() > 0) FOutline->SetTopItem(FOutline->Root(0));
  if (FWorkspace->CanFocus()) FWorkspace->SetFocus();
}

void TfrxPreview::MouseWheelScroll(int delta, bool horz, bool zoom) {
  if (delta == 0) return;
  const int sign = delta > 0 ? 1 : -1;
  if (zoom) {
    // Each notch changes the zoom by 0.1 with a floor of 0.3, and SetZoom then switches to
    // zmDefault: going down from 0.35 gives 0.3, not 0.25.
    FZoom = std::max<Extended>(FZoom + sign / Extended(10), 0.3);
    SetZoom(FZoom);
  } else if (horz) {
    // Each notch scrolls 20 pixels; a positive delta moves the view up or left.
    FWorkspace->SetHorzPosition(FWorkspace->HorzPosition() - sign * 20);
  } else {
    FWorkspace->SetVertPosition(FWorkspace->VertPosition() - sign * 20);
  }
}

void TfrxPreview::ShowMessage(const String& text) {
  // The panel is centred across and a third of the way down: in an 800×600 preview it lands at
  // 270, 175.
  FMessagePanel->SetBounds((Width() - 260) / 2, (Height() - 75) / 3, 260, 75);
  FMessageLabel->SetCaption(text);
  FMessagePanel->Show();
  FMessagePanel->Repaint();
}

void TfrxPreview::HideMessage() {
  FMessagePanel->Hide();
  FCancelButton->Hide();
}

void TfrxPreview::CancelButtonClick(TObject*) {
  // The report is stopped only through Terminated.
  if (FReport != nullptr) FReport->Terminated = true;
}

void TfrxPreview::Cancel() {
  if (Busy() && FReport != nullptr) FReport->Terminated = true;
}

template <class F>
void TfrxPreview::RunJob(F&& job) {
  // A click queued behind the Escape that closed the window would otherwise run the job while
  // the window's release waits in the queue for the job's first dialog to free it.
  const TfrxPreviewHost* host = Host();
  if (Busy() || FPreviewPages == nullptr || (host != nullptr && host->Closing())) return;
  // The store is told the current one-based page before the job runs.
  FPreviewPages->FCurPreviewPage = FPageNo;
  const auto finish = [&] {
    FPrintingOrExporting = false;
    // finish clears the flag that blocks RefreshReport and unlocks, on success and after an
    // exception alike.
    Unlock();
  };
  FPrintingOrExporting = true;
  try {
    job();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TfrxPreview::Print() {
  RunJob([&] { FPreviewPages->Print(); });
}

void TfrxPreview::Export(TfrxCustomExportFilter* filter) {
  RunJob([&] { FPreviewPages->Export(filter); });
}

namespace {

String PreparedReportFilter() { return ReportResources().Get(u"clFP3files") + u" (*.fp3)|*.fp3"; }

}  // namespace

void TfrxPreview::SaveToFile() {
  if (Busy() || FPreviewPages == nullptr) return;
  TSaveDialog dialog(Application);
  // ofNoChangeDir leaves the process's current directory as it was.
  dialog.Options = dialog.Options + TOpenOptions{ofNoChangeDir};
  dialog.Filter = PreparedReportFilter();
  if (!dialog.Execute()) return;
  // The area the dialog covered is repainted before the save starts.
  FWorkspace->Repaint();
  if (FReport != nullptr) FReport->ReportOptions().Compressed = dialog.FilterIndex == 2;
  // The file always gets the .fp3 extension.
  SaveToFile(ChangeFileExt(dialog.FileName, u".fp3"));
}

void TfrxPreview::SaveToFile(const String& fileName) {
  if (Busy() || FPreviewPages == nullptr) return;
  WithLock([&] {
    ShowMessage(ReportResources().Get(u"clSaving"));
    FPreviewPages->SaveToFile(fileName);
  });
}

void TfrxPreview::LoadFromFile() {
  if (Busy() || FPreviewPages == nullptr) return;
  TOpenDialog dialog(nullptr);
  dialog.Options = TOpenOptions{ofHideReadOnly, ofNoChangeDir};
  dialog.Filter = PreparedReportFilter();
  if (!dialog.Execute()) return;
  FWorkspace->Repaint();
  LoadFromFile(dialog.FileName);
}

template <class F>
void TfrxPreview::Load(F&& load) {
  if (Busy() || FPreviewPages == nullptr) return;
  Lock();
  // Whatever the store did, the view starts again at page 1 with the store's outline, and a
  // text found in the pages before is not marked on the ones loaded.
  const auto finish = [&] {
    ForgetFoundText();
    SetPageNo(1);
    UpdateOutline();
    Unlock();
  };
  try {
    ShowMessage(ReportResources().Get(u"clLoading"));
    load();
  } catch (...) {
    finish();
    throw;
  }
  finish();
  // The stopped mark is cleared only when loading succeeded.
  if (TfrxPreviewHost* host = Host()) host->ShowStopped(false);
}

void TfrxPreview::LoadFromFile(const String& fileName) {
  Load([&] { FPreviewPages->LoadFromFile(fileName, false); });
}

void TfrxPreview::LoadFromStream(TStream& stream) {
  Load([&] { FPreviewPages->LoadFromStream(stream, false); });
}

void TfrxPreview::Find() {
  if (Busy()) return;
  auto dialog = std::make_unique<TfrxSearchDialog>(Application);
  dialog->AfterConstruction();
  if (dialog->ShowModal() == mrOk) {
    TfrxTextSearch& search = TextSearch();
    search.Text = dialog->TextE->Text();
    search.CaseSensitive = dialog->CaseCB->Checked();
    search.LastMatch = -1;
    // The search starts at page index 0 from the top, otherwise at the current page.
    FWorkspace->SetLastFoundPage(dialog->TopCB->Checked() ? 0 : std::max(0, FPageNo - 1));
    FWorkspace->FindNextMatch();
  }
  // F3 is allowed even when the dialog was cancelled.
  FAllowF3 = true;
}

void TfrxPreview::FindNext() {
  if (FAllowF3) FWorkspace->FindNextMatch();
}

bool TfrxPreview::FindText(const String& searchString, bool fromTop, bool isCaseSensitive) {
  TfrxTextSearch& search = TextSearch();
  search.Text = searchString;
  search.CaseSensitive = isCaseSensitive;
  search.LastMatch = -1;
  FWorkspace->SetLastFoundPage(fromTop ? 0 : std::max(0, FPageNo - 1));
  FWorkspace->FindNextMatch();
  FAllowF3 = true;
  return search.Found;
}

bool TfrxPreview::FindTextFound() const { return TextSearch().Found; }

void TfrxPreview::FindTextClear() {
  ForgetFoundText();
  FWorkspace->Repaint();
}

void TfrxPreview::Edit() {
  if (Busy() || FPreviewPages == nullptr) return;
  TfrxReportPage* source = FPreviewPages->GetPage(FPageNo - 1);
  if (source == nullptr) return;
  auto report = std::make_unique<TfrxReport>(nullptr);
  // Whatever the copy or the designer raises is dropped: the prepared page stays as it is.
  try {
    // A DMP page is copied as a DMP page, so the designer gets the same page type.
    TfrxReportPage* page = dynamic_cast<TfrxDMPPage*>(source) != nullptr
                               ? new TfrxDMPPage(report.get())
                               : new TfrxReportPage(report.get());
    page->AssignAll(source);
    const std::vector<TfrxComponent*> objects = page->AllObjects();
    std::vector<TfrxComponent*> bands;
    for (TfrxComponent* obj : objects) {
      // Restrictions are cleared so the designer allows every object to be edited.
      obj->SetRestrictions({});
      if (dynamic_cast<TfrxBand*>(obj) != nullptr) {
        // Bands are deleted only after every child has been moved out of them.
        bands.push_back(obj);
        continue;
      }
      auto* view = dynamic_cast<TfrxView*>(obj);
      if (view != nullptr) {
        // Data bindings are dropped, so the prepared text stays as it is.
        view->SetDataField(u"");
        view->SetDataSet(nullptr);
      }
      if (obj->Parent() == page) continue;
      // Absolute coordinates are read before reparenting: an object at top 20 in a band at 100
      // ends up at top 120 on the page.
      const Extended left = obj->AbsLeft();
      const Extended top = obj->AbsTop();
      obj->SetParentFont(false);
      obj->SetParent(page);
      obj->SetLeft(left);
      obj->SetTop(top);
      // Bottom and client alignment would move the object against the page, so they are turned
      // off.
      if (view != nullptr && (view->Align() == baBottom || view->Align() == baClient))
        view->SetAlign(baNone);
    }
    for (TfrxComponent* band : bands) delete band;
    // The prepared page is replaced only when the designer returns true.
    if (report->DesignPreviewPage()) WithLock([&] { FPreviewPages->ModifyPage(FPageNo - 1, page); });
  } catch (const Exception&) {
  }
}

void TfrxPreview::DesignTemplate() {
  if (Busy() || FReport == nullptr) return;
  auto report = std::make_unique<TfrxReport>(nullptr);
  // Only report pages are copied; the copy report is freed once the designer returns.
  for (int i = 0; i < FReport->PagesCount(); ++i)
    if (auto* page = dynamic_cast<TfrxReportPage*>(FReport->Pages(i))) {
      auto* copy = new TfrxReportPage(report.get());
      copy->AssignAll(page);
    }
  report->DesignReport();
}

void TfrxPreview::PageSetupDlg() {
  if (Busy() || FPreviewPages == nullptr || FReport == nullptr) return;
  TfrxReportPage* page = FPreviewPages->GetPage(FPageNo - 1);
  if (page == nullptr) return;
  auto dialog = std::make_unique<TfrxPageSettingsForm>(Application);
  dialog->SetPage(page);
  dialog->SetReport(FReport);
  dialog->ShowModal();
  // The dialog writes the page back once closed, so that a bad number reaches the caller.
  dialog->FormHide(nullptr);
  if (dialog->ModalResult() != mrOk) return;
  // For all pages, every report page gets these settings and the report is prepared again;
  // otherwise only this prepared page is replaced.
  if (dialog->NeedRebuild()) {
    for (int i = 0; i < FReport->PagesCount(); ++i) {
      auto* target = dynamic_cast<TfrxReportPage*>(FReport->Pages(i));
      if (target == nullptr) continue;
      target->SetOrientation(page->Orientation());
      target->SetPaperWidth(page->PaperWidth());
      target->SetPaperHeight(page->PaperHeight());
      target->SetPaperSize(page->PaperSize());
      target->LeftMargin = page->LeftMargin;
      target->RightMargin = page->RightMargin;
      target->TopMargin = page->TopMargin;
      target->BottomMargin = page->BottomMargin;
    }
    FReport->PrepareReport(true);
  } else {
    WithLock([&] { FPreviewPages->ModifyPage(FPageNo - 1, page); });
  }
}

void TfrxPreview::AddPage() {
  if (Busy() || FPreviewPages == nullptr) return;
  // An empty page is inserted at the current index, and the page number is set again after the
  // layout.
  FPreviewPages->AddEmptyPage(FPageNo - 1);
  UpdatePages();
  SetPageNo(FPageNo);
}

void TfrxPreview::DeletePage() {
  if (Busy() || FPreviewPages == nullptr) return;
  FPreviewPages->DeletePage(FPageNo - 1);
  // Deleting page 5 of 5 leaves 4 pages, so the view moves to page 4.
  if (FPageNo >= PageCount()) SetPageNo(FPageNo - 1);
  UpdatePages();
  NotifyPageChanged();
}

void TfrxPreview::Clear() {
  if (Busy() || FPreviewPages == nullptr) return;
  // The store is cleared under the lock, then the layouts and scroll ranges are emptied.
  WithLock([&] { FPreviewPages->Clear(); });
  FWorkspace->ClearPageList();
  FThumbnail->ClearPageList();
  UpdateOutline();
  // With no pages left, SetPageNo turns 1 into 0.
  SetPageNo(1);
  FWorkspace->SetHorzRange(0);
  FWorkspace->SetVertRange(0);
  if (FThumbnail->Visible()) {
    FThumbnail->SetHorzRange(0);
    FThumbnail->SetVertRange(0);
  }
}

void TfrxPreview::KeyDown(WORD& key, TShiftState shift) {
  TfrxCustomPreview::KeyDown(key, shift);
  const bool ctrl = shift.Contains(ssCtrl);
  switch (key) {
    // The arrow keys move 8 pixels and the page keys 300, the same amounts the workspace uses for
    // its scroll steps.
    case VK_UP: FWorkspace->SetVertPosition(FWorkspace->VertPosition() - 8); break;
    case VK_DOWN: FWorkspace->SetVertPosition(FWorkspace->VertPosition() + 8); break;
    case VK_LEFT: FWorkspace->SetHorzPosition(FWorkspace->HorzPosition() - 8); break;
    case VK_RIGHT: FWorkspace->SetHorzPosition(FWorkspace->HorzPosition() + 8); break;
    case VK_PRIOR:
      if (ctrl)
        Prior();
      else
        FWorkspace->SetVertPosition(FWorkspace->VertPosition() - 300);
      break;
    case VK_NEXT:
      if (ctrl)
        Next();
      else
        FWorkspace->SetVertPosition(FWorkspace->VertPosition() + 300);
      break;
    case VK_HOME: First(); break;
    case VK_END: Last(); break;
    case VK_F3:
      if (HasButton(pbFind)) FindNext();
      break;
    default:
      // Ctrl shortcuts run only when the report offers the matching button.
      if (!ctrl) break;
      if (key == 'P' && HasButton(pbPrint)) Print();
      if (key == 'S' && HasButton(pbSave)) SaveToFile();
      if (key == 'F' && HasButton(pbFind)) Find();
      if (key == 'O' && HasButton(pbLoad)) LoadFromFile();
      break;
  }
}

void TfrxPreview::Notification(TComponent* component, TOperation operation) {
  TfrxCustomPreview::Notification(component, operation);
  // When the report is freed, its store goes too, so every reference to either is dropped.
  if (operation == opRemove && component == FReport) {
    Clear();
    FReport = nullptr;
    FPreviewPages = nullptr;
    FWorkspace->SetPreviewPages(nullptr);
    FThumbnail->SetPreviewPages(nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// Tabs

void TfrxPreview::AddTabImage() {
  // An image is added only when none is spare for the next tab, so the image list keeps pace with
  // the tabs.
  if (FTabs->Tabs()->Count() < FTabImgList->Count()) return;
  TBitmap glyph;
  glyph.SetSize(16, 16);
  glyph.Canvas()->Brush()->SetColor(0x8080);
  glyph.Canvas()->FillRect(Rect(0, 0, 16, 16));
  ReadPreviewButtonImages()->Draw(*glyph.Canvas(), 0, 0, 17);
  FTabImgList->AddMasked(&glyph, 0x8080);
}

void TfrxPreview::SelectTab(int index) {
  FTabs->SetTabIndex(index);
  FTabItems->SetCurrentTab(index);
}

void TfrxPreview::AddPreviewTab(TfrxReport* report, const String& tabName,
                                const String& tabCaption, bool freeObjects,
                                TfrxReportPage* detailPage) {
  AddTabImage();
  // The caption is shown when given, otherwise the name; the report is stored as the tab's object.
  FTabs->Tabs()->AddObject(tabCaption.empty() ? tabName : tabCaption, report);
  FTabItems->AddTab(report, detailPage != nullptr ? detailPage->Name() : String(), freeObjects,
                    tabName);
  FTabs->SetVisible(FTabs->Tabs()->Count() > 1);
  SelectTab(FTabs->Tabs()->Count() - 1);
}

void TfrxPreview::AddPreviewTabOrSwitch(TfrxReport* report, const String& tabName,
                                        const String& tabCaption, bool freeObjects,
                                        const String&) {
  // A report already shown with its current store is switched to instead of getting a second tab.
  if (HasTab(report)) {
    SwitchToTab(report);
    return;
  }
  String name = tabName;
  if (name.empty()) name = ExtractFileName(report->FileName());
  if (name.empty()) name = report->ReportOptions().Name;
  AddPreviewTab(report, name, tabCaption, freeObjects, nullptr);
}

bool TfrxPreview::HasTabOf(const TfrxReport* report) {
  for (int i = 0; i < FTabItems->Count(); ++i)
    if (FTabItems->Items(i).Report == report) return true;
  return false;
}

bool TfrxPreview::HasTab(TfrxReport* report) {
  for (int i = 0; i < FTabItems->Count(); ++i) {
    const TfrxPreviewTabItem& item = FTabItems->Items(i);
    // Report and store must both match, so detail tabs of one report stay apart.
    if (item.Report == report && item.PreviewPages == report->PreviewPages()) return true;
  }
  return false;
}

void TfrxPreview::SwitchToTab(TfrxReport* report) {
  for (int i = 0; i < FTabItems->Count(); ++i) {
    const TfrxPreviewTabItem& item = FTabItems->Items(i);
    if (item.Report == report && item.PreviewPages == report->PreviewPages()) {
      SelectTab(i);
      return;
    }
  }
}

bool TfrxPreview::HasTab(const String& tabName) {
  for (int i = 0; i < FTabItems->Count(); ++i)
    if (FTabItems->Items(i).Name == tabName) return true;
  return false;
}

void TfrxPreview::SwitchToTab(const String& tabName) {
  for (int i = 0; i < FTabItems->Count(); ++i)
    if (FTabItems->Items(i).Name == tabName) {
      SelectTab(i);
      return;
    }
}

bool TfrxPreview::HasVisibleTabs() { return FTabs->Tabs()->Count() > 1; }

void TfrxPreview::RemoveTab(int tabIndex) {
  // A neighbour is selected before the deletion: removing tab 0 selects 1, removing tab 3 selects
  // 2.
  const int selected = tabIndex == 0 ? 1 : tabIndex - 1;
  FTabs->SetTabIndex(selected);
  FTabs->Tabs()->Delete(tabIndex);
  FTabItems->DeleteTab(tabIndex);
  // After tab 0 is removed, the former tab 1 sits at index 0.
  const int now = tabIndex == 0 ? 0 : selected;
  {
    TScopedValue<bool> calledFromPreview(FCalledFromPreview, true);
    if (now < FTabItems->Count()) FTabItems->Items(now).Report->SetPreview(this);
    // FCurTab is set first, so SetCurrentTab does not save the view into a tab that now holds
    // another item.
    FTabItems->SetCurTab(now);
    FTabItems->SetCurrentTab(now);
  }
  FTabs->SetTabIndex(now);
  if (FTabs->Tabs()->Count() <= 1) FTabs->SetVisible(false);
}

void TfrxPreview::ClearAllTabs() {
  {
    TScopedValue<bool> calledFromPreview(FCalledFromPreview, true);
    if (FReport != nullptr) {
      FReport->SetPreview(nullptr);
      if (FTabItems->Count() > 0) {
        TfrxPreviewTabItem& first = FTabItems->Items(0);
        // The first tab's report gets its own store back before it is detached, so it is not left
        // holding a detail store that ClearItems frees.
        first.Report->SetPreviewPages(first.PreviewPages);
        first.Report->SetPreview(nullptr);
      }
    }
  }
  FTabItems->ClearItems();
}

void TfrxPreview::TabsChange(TObject*) {
  const int index = FTabs->TabIndex();
  if (index >= 0) FTabItems->SetCurrentTab(index);
}

void TfrxPreview::TabsMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
  const int index = FTabs->TabIndex();
  // Tab 0 has no close box; the box of any other tab covers x 8 to 18 from the tab's left and y 6
  // to 18.
  if (index < 1 || button != mbLeft) return;
  const TRect tab = FTabs->TabRect(index);
  if (x >= tab.Left + 8 && x <= tab.Left + 18 && y >= 6 && y <= 18) RemoveTab(index);
}
