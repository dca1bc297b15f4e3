// TPageControl and TTabSheet: the tabs mirror the pages, and selecting a tab shows its page.
#include "ui/pagecontrol.h"

#include <algorithm>

#include "ui/canvas.h"
#include "ui/imagelist.h"
#include "ui/win32.h"

// ---- TTabSheet

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  // Sheets start hidden and fill the client area; ShowActivePage makes only the active one
  // visible.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FAlign = alClient;
  FVisible = false;
}

// Detaching here keeps the control's list from ever holding a destroyed sheet.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* value) {
  if (value == FPageControl) return;
  // The old control drops the sheet first; by the time SetParent runs, FPageControl already
  // matches, so the override does not insert the page a second time.
  if (FPageControl != nullptr) FPageControl->RemovePage(this);
  FPageControl = value;
  SetParent(value);
  if (FPageControl != nullptr) FPageControl->InsertPage(this);
}

void TTabSheet::SetParent(TWinControl* parent) {
  TWinControl::SetParent(parent);
  // A sheet read from a description gets its page control as its parent.
  auto* control = dynamic_cast<TPageControl*>(parent);
  // This also covers a parent set directly: the sheet moves between controls, and a parent that is
  // not a page control detaches it.
  if (control != FPageControl) {
    if (FPageControl != nullptr) FPageControl->RemovePage(this);
    FPageControl = control;
    if (FPageControl != nullptr) FPageControl->InsertPage(this);
  }
}

int TTabSheet::PageIndex() const {
  if (FPageControl == nullptr) return -1;
  const auto& pages = FPageControl->FPages;
  // The position in FPages is also the tab's index, since WriteTabsToWindow inserts tabs in this
  // order.
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetImageIndex(int value) {
  FImageIndex = value;
  if (FPageControl != nullptr) FPageControl->UpdateTab(this);
}

void TTabSheet::CMTextChanged(TMessage& message) {
  DefaultHandler(message);
  if (FPageControl != nullptr) FPageControl->UpdateTab(this);
}

void TTabSheet::Published(TPublished<TTabSheet>& p) {
  p.Property(u"Caption", &TTabSheet::Caption, &TTabSheet::SetCaption);
  p.Property(u"ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex).Default(-1);
  p.Property(u"BorderWidth", &TTabSheet::BorderWidth, &TTabSheet::SetBorderWidth).Default(0);
}

// ---- TPageControl

TPageControl::TPageControl(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TCanvas>()) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
}

TPageControl::~TPageControl() {
  // Clearing the back pointers keeps sheets destroyed later from calling RemovePage on a freed
  // control.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
}

void TPageControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // WS_CLIPCHILDREN stops the tab control's painting from drawing over the sheets.
  CreateSubClass(params, WC_TABCONTROLW);
  params.Style |= WS_CLIPCHILDREN;
  // These style bits are read only when the window is created, which is why their setters recreate
  // it.
  if (FMultiLine) params.Style |= TCS_MULTILINE;
  if (FOwnerDraw) params.Style |= TCS_OWNERDRAWFIXED;
}

void TPageControl::CreateWindowExtras() {
  ::SendMessageW(FHandle, TCM_SETIMAGELIST, 0,
                 reinterpret_cast<LPARAM>(FImages != nullptr ? FImages->Handle() : nullptr));
  WriteTabsToWindow();
  Realign();
}

void TPageControl::WriteTabsToWindow() {
  // Without a window, CreateWindowExtras writes the tabs once one exists.
  if (!HandleAllocated()) return;
  ::SendMessageW(FHandle, TCM_DELETEALLITEMS, 0, 0);
  for (std::size_t i = 0; i < FPages.size(); ++i) {
    String text = FPages[i]->Caption();
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = reinterpret_cast<LPWSTR>(text.data());
    item.iImage = FPages[i]->ImageIndex();
    ::SendMessageW(FHandle, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  ::SendMessageW(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(ActivePageIndex()), 0);
}

void TPageControl::AdjustClientRect(TRect& rect) {
  if (!HandleAllocated()) return;
  RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
  ::SendMessageW(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  rect = TRect{r.left, r.top, r.right, r.bottom};
}

void TPageControl::InsertPage(TTabSheet* page) {
  // SetPageControl and SetParent can both insert the same sheet; the duplicate is ignored.
  if (std::find(FPages.begin(), FPages.end(), page) != FPages.end()) return;
  FPages.push_back(page);
  // The free notification lets Notification drop the page when it is destroyed.
  page->FreeNotification(this);
  WriteTabsToWindow();
  if (FActivePage == nullptr) SetActivePage(page);
}

void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  if (it == FPages.end()) return;
  FPages.erase(it);
  // When the active page is removed, the first remaining page becomes active, or none if the list
  // is empty.
  if (FActivePage == page) {
    FActivePage = nullptr;
    if (!FPages.empty()) FActivePage = FPages.front();
  }
  WriteTabsToWindow();
  ShowActivePage();
}

void TPageControl::UpdateTab(TTabSheet* page) {
  int index = page->PageIndex();
  if (!HandleAllocated() || index < 0) return;
  String text = page->Caption();
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = reinterpret_cast<LPWSTR>(text.data());
  item.iImage = page->ImageIndex();
  ::SendMessageW(FHandle, TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  // A new caption or image can change the tab row's height, so the sheets are realigned.
  Realign();
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // A sheet that belongs to another control is ignored.
  if (page != nullptr && page->FPageControl != this) return;
  FActivePage = page;
  if (HandleAllocated()) ::SendMessageW(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(ActivePageIndex()), 0);
  ShowActivePage();
}

void TPageControl::SetActivePageIndex(int index) {
  // An index out of range, such as -1 or PageCount(), clears the active page.
  SetActivePage(index >= 0 && index < PageCount() ? FPages[static_cast<std::size_t>(index)] : nullptr);
}

void TPageControl::ShowActivePage() {
  if (FActivePage != nullptr) FActivePage->SetVisible(true);
  for (TTabSheet* page : FPages)
    if (page != FActivePage) page->SetVisible(false);
  Realign();
}

void TPageControl::SetMultiLine(bool value) {
  if (FMultiLine == value) return;
  FMultiLine = value;
  if (HandleAllocated()) RecreateWnd();
}

void TPageControl::SetOwnerDraw(bool value) {
  if (FOwnerDraw == value) return;
  FOwnerDraw = value;
  if (HandleAllocated()) RecreateWnd();
}

void TPageControl::SetImages(TCustomImageList* value) {
  if (FImages != nullptr) FImages->RemoveFreeNotification(this);
  FImages = value;
  if (FImages != nullptr) FImages->FreeNotification(this);
  if (HandleAllocated())
    ::SendMessageW(FHandle, TCM_SETIMAGELIST, 0,
                   reinterpret_cast<LPARAM>(FImages != nullptr ? FImages->Handle() : nullptr));
}

void TPageControl::CNDrawItem(TMessage& message) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  // The result is set before the early return, so the tab counts as drawn even without a handler.
  message.Result = 1;
  if (!OnDrawTab) return;
  const TRect r(item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
  // The canvas borrows the item's DC only for the handler and lets go of it on both the normal and
  // the exception path.
  FCanvas->SetHandle(item->hDC);
  FCanvas->Font()->Assign(Font());
  try {
    OnDrawTab(this, static_cast<int>(item->itemID), r, (item->itemState & ODS_SELECTED) != 0);
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    throw;
  }
  FCanvas->SetHandle(nullptr);
}

void TPageControl::Loaded() {
  TWinControl::Loaded();
  // Visibility is applied once every property has been read, since ActivePage may have been set
  // before the sheets existed.
  ShowActivePage();
}

void TPageControl::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == FImages) SetImages(nullptr);
  if (operation == opRemove) {
    auto* page = dynamic_cast<TTabSheet*>(component);
    if (page != nullptr && std::find(FPages.begin(), FPages.end(), page) != FPages.end()) {
      // The back pointer is cleared first so the departing sheet never calls into the control
      // again; RemovePage then picks the new active page.
      page->FPageControl = nullptr;
      RemovePage(page);
    }
  }
}

void TPageControl::CNNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  if (header->code != TCN_SELCHANGE) return;
  // The window's selection maps directly to FPages because tab and page indexes match; OnChange is
  // called even when the index is out of range.
  int index = static_cast<int>(::SendMessageW(FHandle, TCM_GETCURSEL, 0, 0));
  if (index >= 0 && index < PageCount()) {
    FActivePage = FPages[static_cast<std::size_t>(index)];
    ShowActivePage();
  }
  OnChange(this);
}

void TPageControl::Published(TPublished<TPageControl>& p) {
  p.Property(u"ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
  p.Property(u"MultiLine", &TPageControl::MultiLine, &TPageControl::SetMultiLine).Default(false);
  p.Property(u"OwnerDraw", &TPageControl::OwnerDraw, &TPageControl::SetOwnerDraw).Default(false);
  p.Property(u"Images", &TPageControl::Images, &TPageControl::SetImages);
  p.Property(u"OnChange", &TPageControl::OnChange);
  p.Property(u"OnDrawTab", &TPageControl::OnDrawTab);
}
