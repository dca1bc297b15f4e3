// Pop-up menus built as system menus each time they are shown; an item's command is its place in
// the walk that built the menu.
#include "ui/menus.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/application.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"
#include "ui/imagelist.h"
#include "ui/screen.h"

namespace {

TPopupTracker& Tracker() {
  static TPopupTracker tracker;
  return tracker;
}

// The system's menu loop, owned by the application's hidden window.
UINT SystemTrack(HMENU menu, int x, int y) {
  HWND owner = Application->Handle();
  if (TCustomForm* form = Screen->ActiveForm()) owner = form->Handle();
  return ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, 0, owner,
                          nullptr);
}

// What a shown menu holds while it is open: the commands in walk order and the items' pictures.
struct TBuiltMenu {
  std::vector<TMenuItem*> Commands;
  std::vector<TBitmapHandle> Pictures;
  TImageList* Images = nullptr;
};

// The item's picture on the menu's colour, for the item at `position` of `menu`.
void SetPicture(HMENU menu, UINT position, const TMenuItem* item, TBuiltMenu& built) {
  TImageList* images = built.Images;
  if (images == nullptr || item->ImageIndex() < 0 || item->ImageIndex() >= images->Count()) return;
  TScreenDC screen;
  TDCHandle dc(GdiCheck(::CreateCompatibleDC(screen.Get())));
  TBitmapHandle picture(
      GdiCheck(::CreateCompatibleBitmap(screen.Get(), images->Width(), images->Height())));
  {
    TSelectGuard select(dc.Get(), picture.Get());
    RECT r{0, 0, images->Width(), images->Height()};
    ::FillRect(dc.Get(), &r, ::GetSysColorBrush(COLOR_MENU));
    ::ImageList_Draw(images->Handle(), item->ImageIndex(), dc.Get(), 0, 0, ILD_TRANSPARENT);
  }
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_BITMAP;
  info.hbmpItem = picture.Get();
  ::SetMenuItemInfoW(menu, position, TRUE, &info);
  built.Pictures.push_back(std::move(picture));
}

// Appends the visible sub-items of `item` to `menu`, numbering commands from 1.
void Build(HMENU menu, const TMenuItem* item, TBuiltMenu& built) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* sub = item->Items(i);
    if (!sub->Visible()) continue;
    if (sub->IsLine()) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT state = sub->Enabled() ? MF_ENABLED : MF_GRAYED;
    if (sub->Checked()) state |= MF_CHECKED;
    if (sub->Break() == mbBreak) state |= MF_MENUBREAK;
    if (sub->Break() == mbBarBreak) state |= MF_MENUBARBREAK;
    String caption = sub->Caption();
    if (sub->ShortCut() != scNone) caption += u"\t" + ShortCutToText(sub->ShortCut());
    const auto* text = reinterpret_cast<const wchar_t*>(caption.c_str());
    if (sub->Count() > 0) {
      HMENU popup = ::CreatePopupMenu();
      Build(popup, sub, built);
      ::AppendMenuW(menu, MF_POPUP | MF_STRING | state, reinterpret_cast<UINT_PTR>(popup), text);
    } else {
      built.Commands.push_back(sub);
      ::AppendMenuW(menu, MF_STRING | state, built.Commands.size(), text);
    }
    const auto position = static_cast<UINT>(::GetMenuItemCount(menu) - 1);
    if (sub->Checked() && sub->RadioItem())
      ::CheckMenuRadioItem(menu, position, position, position, MF_BYPOSITION);
    SetPicture(menu, position, sub, built);
  }
}

}  // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::Add(std::unique_ptr<TMenuItem> item) { Insert(Count(), std::move(item)); }

void TMenuItem::Insert(int index, std::unique_ptr<TMenuItem> item) {
  item->FParent = this;
  FItems.insert(FItems.begin() + index, std::move(item));
}

std::unique_ptr<TMenuItem> TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& p) { return p.get() == item; });
  if (it == FItems.end()) return nullptr;
  std::unique_ptr<TMenuItem> removed = std::move(*it);
  FItems.erase(it);
  removed->FParent = nullptr;
  return removed;
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

void TMenuItem::Click() {
  if (FEnabled) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int x, int y) {
  OnPopup(this);
  TBuiltMenu built;
  built.Images = FImages;
  TOwnedHandle<HMENU, &::DestroyMenu> menu(::CreatePopupMenu());
  Build(menu.Get(), FItems.get(), built);
  const UINT chosen = Tracker() ? Tracker()(menu.Get(), x, y) : SystemTrack(menu.Get(), x, y);
  if (chosen >= 1 && chosen <= built.Commands.size()) built.Commands[chosen - 1]->Click();
}

void TPopupMenu::InsertNewLineAfter(TMenuItem* item) {
  TMenuItem* parent = item != nullptr ? item->Parent() : nullptr;
  if (parent == nullptr) return;
  auto line = std::make_unique<TMenuItem>(nullptr);
  line->SetCaption(u"-");
  parent->Insert(parent->IndexOf(item) + 1, std::move(line));
}

TPopupTrackerOverride::TPopupTrackerOverride(TPopupTracker tracker)
    : FPrevious(std::exchange(Tracker(), std::move(tracker))) {}

TPopupTrackerOverride::~TPopupTrackerOverride() { Tracker() = std::move(FPrevious); }

UINT FindMenuCommand(HMENU menu, const String& caption) {
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    wchar_t text[256] = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 255;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    if (info.hSubMenu != nullptr) {
      if (UINT id = FindMenuCommand(info.hSubMenu, caption)) return id;
    } else if (caption == reinterpret_cast<const Char*>(text)) {
      return info.wID;
    }
  }
  return 0;
}
