// The tab control over SysTabControl32.
#include "ui/tabcontrol.h"

#include <commctrl.h>

#include "ui/imagelist.h"

// The message gets a pointer to the string's own characters, so s must outlive the call.
void TTabStrings::InsertIntoWindow(int index, const String& s) {
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(s.c_str()));
  // Tab i shows picture i, so that every tab can carry its own copy of a glyph.
  item.iImage = index;
  ::SendMessageW(FControl->Handle(), TCM_INSERTITEMW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
}

// An insert rewrites every tab, not just the new one, because a tab's picture follows its
// position: inserting at 0 into three tabs moves the old tab 0 to position 1, where it must show
// picture 1.
void TTabStrings::InsertObject(int index, const String& s, TObject* object) {
  FList.InsertObject(index, s, object);
  if (FControl->HandleAllocated()) WriteToWindow();
}

// Replacing a text also rewrites the whole window.
void TTabStrings::Put(int index, const String& s) {
  FList.SetStrings(index, s);
  if (FControl->HandleAllocated()) WriteToWindow();
}

// Only this one tab is removed from the window.
void TTabStrings::Delete(int index) {
  FList.Delete(index);
  if (FControl->HandleAllocated())
    ::SendMessageW(FControl->Handle(), TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
}

void TTabStrings::Clear() {
  FList.Clear();
  if (FControl->HandleAllocated()) ::SendMessageW(FControl->Handle(), TCM_DELETEALLITEMS, 0, 0);
}

// Reads the selection before the tabs are cleared, so it can be put back afterwards through
// SetTabIndex, which also stores it.
void TTabStrings::WriteToWindow() {
  const int selected = FControl->TabIndex();
  ::SendMessageW(FControl->Handle(), TCM_DELETEALLITEMS, 0, 0);
  for (int i = 0; i < FList.Count(); ++i) InsertIntoWindow(i, FList.Strings(i));
  FControl->SetTabIndex(selected);
}

TTabControl::TTabControl(TComponent* owner)
    : TWinControl(owner), FTabs(std::make_unique<TTabStrings>(this)) {
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
}

TTabControl::~TTabControl() = default;

// WS_CLIPCHILDREN keeps the tab control from painting over its child controls.
void TTabControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, WC_TABCONTROLW);
  params.Style |= WS_CLIPCHILDREN;
}

// The image list is set before the tabs are written.
void TTabControl::CreateWindowExtras() {
  if (FImages != nullptr)
    ::SendMessageW(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages->Handle()));
  FTabs->WriteToWindow();
}

// With a window, the window's selection is the answer; without one, the stored value is.
int TTabControl::TabIndex() const {
  if (!HandleAllocated()) return FTabIndex;
  return static_cast<int>(::SendMessageW(FHandle, TCM_GETCURSEL, 0, 0));
}

// Stored even when a window exists, so that it survives the window's recreation.
void TTabControl::SetTabIndex(int value) {
  FTabIndex = value;
  if (HandleAllocated()) ::SendMessageW(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(value), 0);
}

void TTabControl::SetImages(TImageList* value) {
  FImages = value;
  if (HandleAllocated())
    ::SendMessageW(FHandle, TCM_SETIMAGELIST, 0,
                   reinterpret_cast<LPARAM>(value != nullptr ? value->Handle() : nullptr));
}

TRect TTabControl::TabRect(int index) {
  RECT r{};
  // The message returns zero for an index outside the tabs, which gives the empty rectangle.
  if (::SendMessageW(Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&r)) == 0)
    return {};
  return {r.left, r.top, r.right, r.bottom};
}

void TTabControl::CNNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  // Only a selection change is handled; FTabIndex is refreshed before OnChange runs.
  if (header->code != TCN_SELCHANGE) return;
  FTabIndex = TabIndex();
  OnChange(this);
}
