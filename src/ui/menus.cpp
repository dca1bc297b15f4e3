// Pop-up menus built as system menus each time they are shown; an item's command is its place in
// the walk that built the menu.
#include "ui/menus.h"

#include <commctrl.h>

#include <algorithm>

#include "base/syslocale.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"
#include "ui/imagelist.h"
#include "ui/screen.h"

namespace {

// When this holds a function, Popup hands the built menu to it instead of any menu loop;
// TPopupTrackerOverride swaps it in and out.
TPopupTracker& Tracker() {
  static TPopupTracker tracker;
  return tracker;
}

// The system's menu loop, owned by the application's hidden window.
UINT SystemTrack(HMENU menu, int x, int y) {
  // The active form's window is used when there is one, and the application's window only
  // otherwise.
  HWND owner = Application->Handle();
  if (TCustomForm* form = Screen->ActiveForm()) owner = form->Handle();
  // TPM_RETURNCMD makes the call return the chosen command (0 for none) instead of posting
  // WM_COMMAND, so Popup can dispatch it itself.
  return ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, 0, owner,
                          nullptr);
}

// The menus whose built form is alive: the pop-ups being shown and the menu bars in use. An
// owner-draw message names an item of one of them.
std::vector<TMenuBuild*>& LiveMenus() {
  static std::vector<TMenuBuild*> live;
  return live;
}

}  // namespace

// What a built menu holds while it lives: the commands in walk order, the items' pictures and,
// for an owner-drawn menu, the items its owner window will ask to measure and draw.
struct TMenuBuild {
  // Each build registers itself for its whole life. Popup's build lives on the stack for the menu
  // loop, and a bar's build lives in FBuild until the bar changes.
  TMenuBuild() { LiveMenus().push_back(this); }
  ~TMenuBuild() { std::erase(LiveMenus(), this); }
  TMenuBuild(const TMenuBuild&) = delete;
  TMenuBuild& operator=(const TMenuBuild&) = delete;

  // Command n is Commands[n-1]. A rebuilt pop-up's old entries are set to null rather than erased,
  // so later numbers keep their places.
  std::vector<TMenuItem*> Commands;
  std::vector<HMENU> CommandMenus;  // the (pop-up) menu each command lies in
  // The menus do not own their item bitmaps, so they are kept here and destroyed with the build.
  std::vector<TBitmapHandle> Pictures;
  TImageList* Images = nullptr;
  bool OwnerDraw = false;
  // The owner-drawn items, each with the menu it lies in, are checked by owner-draw dispatch and
  // pruned when a pop-up is rebuilt.
  std::vector<std::pair<TMenuItem*, HMENU>> Drawn;
  // Each pop-up with the item whose sub-items fill it; PopupHandle and RebuildPopup look pop-ups
  // up here.
  std::vector<std::pair<const TMenuItem*, HMENU>> Popups;
  // Destroying the menu also destroys the pop-ups nested in it.
  TOwnedHandle<HMENU, &::DestroyMenu> Menu;
};

namespace {

// The item an owner-draw message names, when it is one of a live menu.
TMenuItem* ShownOwnerDrawnItem(ULONG_PTR data) {
  // The item data is not used as an item until it matches a pointer recorded by a live build, so
  // stale or foreign data gives nullptr.
  auto* item = reinterpret_cast<TMenuItem*>(data);
  for (const TMenuBuild* built : LiveMenus())
    if (std::any_of(built->Drawn.begin(), built->Drawn.end(),
                    [item](const auto& d) { return d.first == item; }))
      return item;
  return nullptr;
}

// Makes an item of `menu` at `position` owner drawn, its item data naming the item.
void SetOwnerDrawn(HMENU menu, UINT position, TMenuItem* item, TMenuBuild& built) {
  // The current type is read first so that flags already set, such as the separator's, survive
  // when owner drawing is added.
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_DATA;
  ::GetMenuItemInfoW(menu, position, TRUE, &info);
  info.fType |= MFT_OWNERDRAW;
  info.dwItemData = reinterpret_cast<ULONG_PTR>(item);
  ::SetMenuItemInfoW(menu, position, TRUE, &info);
  built.Drawn.emplace_back(item, menu);
}

TOwnerDrawState OwnerDrawStateOf(UINT itemState) {
  static constexpr std::pair<UINT, TOwnerDrawStateFlag> Flags[] = {
      {ODS_SELECTED, odSelected}, {ODS_GRAYED, odGrayed},   {ODS_DISABLED, odDisabled},
      {ODS_CHECKED, odChecked},   {ODS_FOCUS, odFocused},   {ODS_DEFAULT, odDefault},
      {ODS_HOTLIGHT, odHotLight}, {ODS_INACTIVE, odInactive}, {ODS_NOACCEL, odNoAccel}};
  TOwnerDrawState state;
  for (const auto& [bit, flag] : Flags)
    if (itemState & bit) state.Include(flag);
  return state;
}

// The item's picture on the menu's colour, for the item at `position` of `menu`.
void SetPicture(HMENU menu, UINT position, const TMenuItem* item, TMenuBuild& built) {
  TImageList* images = built.Images;
  // With no list, a negative index or an index past the list's end, the item gets no picture.
  if (images == nullptr || item->ImageIndex() < 0 || item->ImageIndex() >= images->Count()) return;
  TScreenDC screen;
  // The picture is drawn on a fill of the menu colour; ILD_TRANSPARENT leaves the masked pixels
  // showing that fill.
  TDCHandle dc(GdiCheck(::CreateCompatibleDC(screen.Get())));
  TBitmapHandle picture(
      GdiCheck(::CreateCompatibleBitmap(screen.Get(), images->Width(), images->Height())));
  {
    // The selection ends with this block, so the bitmap is no longer selected into the DC when the
    // menu is given it.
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
  // Kept in the build so that the bitmap outlives its use by the menu.
  built.Pictures.push_back(std::move(picture));
}

void BuildItems(HMENU menu, const std::vector<TMenuItem*>& items, TMenuBuild& built);

// Whether a menu runs from right to left: a Middle-East locale and a BiDiMode that asks for it.
bool MenuRunsRightToLeft(const TMenu& menu) {
  return SysLocale().MiddleEast && menu.BiDiMode() != bdLeftToRight;
}

// Puts the items of a built menu, and of its pop-ups, in right-to-left order; a bar's top-line
// items also lie from its right end.
void SetRightToLeftItems(HMENU menu, bool bar) {
  // The count is read on every pass; if the call fails it gives -1, and the loop does not run.
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    // Only a bar's top-line entries are right-justified; the recursive call passes false for the
    // pop-ups.
    info.fType |= MFT_RIGHTORDER | (bar ? MFT_RIGHTJUSTIFY : 0);
    info.fMask = MIIM_FTYPE;
    ::SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    if (info.hSubMenu != nullptr) SetRightToLeftItems(info.hSubMenu, false);
  }
}

// Appends the visible sub-items of `item` to `menu`, numbering commands from 1.
void Build(HMENU menu, const TMenuItem* item, TMenuBuild& built) {
  std::vector<TMenuItem*> items;
  for (int i = 0; i < item->Count(); ++i) items.push_back(item->Items(i));
  BuildItems(menu, items, built);
}

void BuildItems(HMENU menu, const std::vector<TMenuItem*>& items, TMenuBuild& built) {
  for (TMenuItem* sub : items) {
    // Hidden items get no entry and no command number, so numbers count visible commands only.
    if (!sub->Visible()) continue;
    if (sub->IsLine()) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      // A separator takes no command number, but in an owner-drawn menu it is still drawn by its
      // item.
      if (built.OwnerDraw)
        SetOwnerDrawn(menu, static_cast<UINT>(::GetMenuItemCount(menu) - 1), sub, built);
      continue;
    }
    UINT state = sub->Enabled() ? MF_ENABLED : MF_GRAYED;
    if (sub->Checked()) state |= MF_CHECKED;
    if (sub->Break() == mbBreak) state |= MF_MENUBREAK;
    if (sub->Break() == mbBarBreak) state |= MF_MENUBARBREAK;
    String caption = sub->Caption();
    // The shortcut text follows a tab, so the system lines shortcuts up in their own column.
    if (sub->ShortCut() != scNone) caption += u"\t" + ShortCutToText(sub->ShortCut());
    const auto* text = reinterpret_cast<const wchar_t*>(caption.c_str());
    // The pop-up is filled before its entry is appended, so commands are numbered depth first in
    // walk order.
    if (sub->Count() > 0) {
      HMENU popup = ::CreatePopupMenu();
      built.Popups.emplace_back(sub, popup);
      Build(popup, sub, built);
      ::AppendMenuW(menu, MF_POPUP | MF_STRING | state, reinterpret_cast<UINT_PTR>(popup), text);
    } else {
      // The command number is the size of Commands after this push, so the first command gets 1
      // and the third gets 3 at index 2.
      built.Commands.push_back(sub);
      built.CommandMenus.push_back(menu);
      ::AppendMenuW(menu, MF_STRING | state, built.Commands.size(), text);
    }
    // This is the position of the entry just appended, either a pop-up or a command.
    const auto position = static_cast<UINT>(::GetMenuItemCount(menu) - 1);
    if (sub->Checked() && sub->RadioItem())
      ::CheckMenuRadioItem(menu, position, position, position, MF_BYPOSITION);
    // An owner-drawn item draws its own picture, so the bitmap picture is set only otherwise.
    if (built.OwnerDraw)
      SetOwnerDrawn(menu, position, sub, built);
    else
      SetPicture(menu, position, sub, built);
  }
}

}  // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  // The sub-items go with their parent: they forget it first, so as not to leave its list while
  // it is being freed. An item freed by its form leaves the list of its parent.
  for (auto& item : FItems) item->FParent = nullptr;
  FItems.clear();
  if (FParent == nullptr) return;
  auto* bar = dynamic_cast<TMainMenu*>(GetParentMenu());
  auto& siblings = FParent->FItems;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  if (it == siblings.end()) return;
  // The owning pointer lets go first, so erasing the entry does not delete this object again while
  // it is being destroyed.
  it->release();
  siblings.erase(it);
  // A shown bar must not keep offering the item.
  if (bar != nullptr && !bar->ComponentState().Contains(csDestroying)) bar->MenuChanged();
}

TComponent* TMenuItem::GetParentComponent() const {
  // A top-level item reports its menu rather than the menu's hidden root item.
  if (FParent != nullptr && FParent->FMenu != nullptr) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  // An item that already has a parent is left where it is. Otherwise it passes into a unique_ptr,
  // so it must have been made with new.
  if (FParent != nullptr) return;
  if (auto* menu = dynamic_cast<TMenu*>(parent))
    menu->Items()->Add(std::unique_ptr<TMenuItem>(this));
  else if (auto* item = dynamic_cast<TMenuItem*>(parent))
    item->Add(std::unique_ptr<TMenuItem>(this));
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent*) {
  for (const auto& item : FItems) proc(item.get());
}

void TMenuItem::Published(TPublished<TMenuItem>& p) {
  p.Property(u"Break", &TMenuItem::Break, &TMenuItem::SetBreak).Default(mbNone);
  p.Property(u"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  p.Property(u"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
  p.Property(u"Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
  p.Property(u"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
  p.Property(u"GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0);
  p.Property(u"HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext).Default(0);
  p.Property(u"ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1);
  p.Property(u"RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
  p.Property(u"ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(scNone);
  p.Property(u"SubMenuImages", &TMenuItem::SubMenuImages, &TMenuItem::SetSubMenuImages);
  p.Property(u"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
  p.Property(u"OnClick", &TMenuItem::OnClick);
  p.Property(u"OnDrawItem", &TMenuItem::OnDrawItem);
  p.Property(u"OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem);
  p.Property(u"OnMeasureItem", &TMenuItem::OnMeasureItem);
}

TBitmap* TMenuItem::Bitmap() {
  // The bitmap is made when first asked for, so Bitmap() never gives null; HasBitmap does not make
  // one.
  if (FBitmap == nullptr) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

bool TMenuItem::HasBitmap() const { return FBitmap != nullptr && !FBitmap->Empty(); }

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* root = this;
  while (root->FParent != nullptr) root = root->FParent;
  return root->FMenu;
}

// A handler replaces the default entirely. Otherwise a line is 8 high, and text of 60 x 13 pixels
// gives 84 wide and 18 high (the minimum), while 60 x 16 gives 84 x 20.
void TMenuItem::MeasureItem(TCanvas* canvas, int& width, int& height) {
  if (OnMeasureItem) {
    OnMeasureItem(this, canvas, width, height);
    return;
  }
  if (IsLine()) {
    height = 8;
    return;
  }
  String text = FCaption;
  if (FShortCut != scNone) text += u"\t" + ShortCutToText(FShortCut);
  const TSize size = canvas->TextExtent(text);
  width = size.cx + 24;
  height = std::max<int>(size.cy + 4, 18);
}

// OnAdvancedDrawItem comes first, then OnDrawItem, which is told only whether the item is
// selected, then the default drawing.
void TMenuItem::AdvancedDrawItem(TCanvas* canvas, TRect r, TOwnerDrawState state) {
  if (OnAdvancedDrawItem) {
    OnAdvancedDrawItem(this, canvas, r, state);
    return;
  }
  if (OnDrawItem) {
    OnDrawItem(this, canvas, r, state.Contains(odSelected));
    return;
  }
  const bool selected = state.Contains(odSelected);
  HDC dc = canvas->Handle();
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  ::FillRect(dc, &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (IsLine()) return;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(!FEnabled ? COLOR_GRAYTEXT
                                   : selected ? COLOR_HIGHLIGHTTEXT
                                              : COLOR_MENUTEXT));
  // The caption starts 20 pixels in and is drawn without the shortcut text.
  rect.left += 20;
  ::DrawTextW(dc, reinterpret_cast<const wchar_t*>(FCaption.c_str()), -1, &rect,
              DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS);
}

void TMenuItem::Add(std::unique_ptr<TMenuItem> item) { Insert(Count(), std::move(item)); }

// The index is not checked against the list. The item is owned from here on and knows its new
// parent.
void TMenuItem::Insert(int index, std::unique_ptr<TMenuItem> item) {
  item->FParent = this;
  FItems.insert(FItems.begin() + index, std::move(item));
}

// The caller gets the ownership back; an item that is not a child gives nullptr and stays where it
// is.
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

void TMenuItem::SetAction(TBasicAction* value) {
  // The free notification lets Notification clear FAction when the action is destroyed.
  if (FAction == value) return;
  if (FAction != nullptr) FAction->RemoveFreeNotification(this);
  FAction = value;
  if (FAction != nullptr) FAction->FreeNotification(this);
}

void TMenuItem::InitiateAction() {
  if (FAction != nullptr) FAction->Update();
}

void TMenuItem::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FAction) FAction = nullptr;
}

void TMenuItem::MenuChanged() {
  if (auto* menu = dynamic_cast<TMainMenu*>(GetParentMenu())) menu->MenuChanged();
}

// The root item has no owner and lives in FItems; its FMenu lets GetParentMenu find this menu.
TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  FItems->FMenu = this;
}

TMenu::~TMenu() = default;

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) { FItems->GetChildren(proc, root); }

void TMenu::Published(TPublished<TMenu>& p) {
  p.Property(u"BiDiMode", &TMenu::BiDiMode, &TMenu::SetBiDiMode).Default(bdLeftToRight);
  p.Property(u"Images", &TMenu::Images, &TMenu::SetImages);
  p.Property(u"OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw).Default(false);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Published(TPublished<TPopupMenu>& p) {
  p.Property(u"MenuAnimation", &TPopupMenu::MenuAnimation, &TPopupMenu::SetMenuAnimation)
      .Default(TMenuAnimation{});
  p.Property(u"OnPopup", &TPopupMenu::OnPopup);
}

void TPopupMenu::Popup(int x, int y) {
  // OnPopup runs before the build, so a handler can change the items that are shown.
  OnPopup(this);
  // The build lives until Popup returns, so owner-draw messages sent during the menu loop still
  // find its items.
  TMenuBuild built;
  built.Images = Images();
  built.OwnerDraw = OwnerDraw();
  built.Menu = TOwnedHandle<HMENU, &::DestroyMenu>(::CreatePopupMenu());
  HMENU menu = built.Menu.Get();
  Build(menu, Items(), built);
  if (MenuRunsRightToLeft(*this)) SetRightToLeftItems(menu, false);
  UINT chosen = 0;
  // An installed tracker wins, then the menu's own window, then the system's loop.
  if (Tracker())
    chosen = Tracker()(menu, x, y);
  else if (WindowHandle() != nullptr)
    chosen = ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, 0,
                              WindowHandle(), nullptr);
  else
    chosen = SystemTrack(menu, x, y);
  // 0 means nothing was chosen; numbers outside the build's commands are ignored.
  if (chosen >= 1 && chosen <= built.Commands.size()) built.Commands[chosen - 1]->Click();
}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

void TMainMenu::Published(TPublished<TMainMenu>& p) {
  p.Property(u"AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge).Default(false);
}

TMainMenu::~TMainMenu() {
  // The window must not keep showing a menu that is destroyed.
  if (FBuild != nullptr && WindowHandle() != nullptr && ::IsWindow(WindowHandle()) &&
      ::GetMenu(WindowHandle()) == FBuild->Menu.Get())
    ::SetMenu(WindowHandle(), nullptr);
}

void TMainMenu::Merge(TMainMenu* menu) {
  // Merging the current menu again, or this menu, does nothing; the previous merged menu is
  // released and stops notifying this one.
  if (menu == FMerged || menu == this) return;
  if (FMerged != nullptr) {
    FMerged->FMergedInto = nullptr;
    FMerged->RemoveFreeNotification(this);
  }
  FMerged = menu;
  if (FMerged != nullptr) {
    FMerged->FMergedInto = this;
    FMerged->FreeNotification(this);
  }
  MenuChanged();
}

void TMainMenu::Unmerge(TMainMenu* menu) {
  // Only the menu merged at present can be unmerged; any other argument does nothing.
  if (menu != nullptr && menu == FMerged) Merge(nullptr);
}

void TMainMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FMergedInto) FMergedInto = nullptr;
  if (component == FMerged) {
    FMerged = nullptr;
    MenuChanged();
  }
}

// Own items whose group index also occurs in the merged menu are replaced by the merged ones. Own
// groups 0, 1, 3 with merged groups 1, 2 give 0, 1 (merged), 2 (merged), 3.
std::vector<TMenuItem*> TMainMenu::BarItems() const {
  std::vector<TMenuItem*> items;
  const TMenuItem* own = Items();
  const TMenuItem* merged = FMerged != nullptr ? FMerged->Items() : nullptr;
  const auto mergedHas = [merged](int group) {
    for (int i = 0; merged != nullptr && i < merged->Count(); ++i)
      if (merged->Items(i)->GroupIndex() == group) return true;
    return false;
  };
  for (int i = 0; i < own->Count(); ++i)
    if (!mergedHas(own->Items(i)->GroupIndex())) items.push_back(own->Items(i));
  // Each merged item goes before the first item of a higher group, after the merged ones
  // placed already, so that this menu's own order is kept.
  std::size_t from = 0;
  for (int i = 0; merged != nullptr && i < merged->Count(); ++i) {
    TMenuItem* item = merged->Items(i);
    auto at = std::find_if(items.begin() + static_cast<std::ptrdiff_t>(from), items.end(),
                           [item](const TMenuItem* m) { return m->GroupIndex() > item->GroupIndex(); });
    // The next merged item is searched for only after the one just placed, so merged items of
    // equal groups keep their order.
    from = static_cast<std::size_t>(at - items.begin()) + 1;
    items.insert(at, item);
  }
  return items;
}

// The build is made once and cached; MenuChanged drops it so the next call builds anew.
HMENU TMainMenu::Handle() {
  if (FBuild == nullptr) {
    auto build = std::make_unique<TMenuBuild>();
    build->Images = Images();
    build->OwnerDraw = OwnerDraw();
    build->Menu = TOwnedHandle<HMENU, &::DestroyMenu>(::CreateMenu());
    BuildItems(build->Menu.Get(), BarItems(), *build);
    if (MenuRunsRightToLeft(*this)) SetRightToLeftItems(build->Menu.Get(), true);
    FBuild = std::move(build);
  }
  return FBuild->Menu.Get();
}

void TMainMenu::MenuChanged() {
  // A merged menu is shown by the menu it is merged into, so that menu is rebuilt instead.
  if (FMergedInto != nullptr) {
    FMergedInto->MenuChanged();
    return;
  }
  // The old bar is destroyed only after the window shows the new one.
  std::unique_ptr<TMenuBuild> old = std::move(FBuild);
  // Without a live window the build is just dropped, and the next Handle call rebuilds it.
  if (WindowHandle() == nullptr || !::IsWindow(WindowHandle())) return;
  // An MDI form's bar is changed through its client window, which moves a maximized child's
  // system menu and buttons from the old bar to the new one.
  auto* form = dynamic_cast<TCustomForm*>(FindControl(WindowHandle()));
  if (form != nullptr && form->ClientHandle() != nullptr)
    ::SendMessageW(form->ClientHandle(), WM_MDISETMENU, reinterpret_cast<WPARAM>(Handle()), 0);
  else
    ::SetMenu(WindowHandle(), Handle());
  ::DrawMenuBar(WindowHandle());
}

HMENU TMainMenu::PopupHandle(const TMenuItem* item) const {
  if (FBuild == nullptr) return nullptr;
  for (const auto& [owner, popup] : FBuild->Popups)
    if (owner == item) return popup;
  return nullptr;
}

namespace {

// The menu and the pop-ups nested in it, asked of the system: the items that built them may be
// freed already.
void CollectMenus(HMENU menu, std::vector<HMENU>& menus) {
  menus.push_back(menu);
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    if (HMENU sub = ::GetSubMenu(menu, i)) CollectMenus(sub, menus);
}

}  // namespace

// The numbers of commands outside the pop-up stay valid. Its old numbers map to null, and its new
// commands are appended after every number in use, so Commands grows with each rebuild.
void TMainMenu::RebuildPopup(const TMenuItem* item) {
  HMENU popup = PopupHandle(item);
  if (popup == nullptr) return;
  // FBuild exists here, since PopupHandle found the pop-up in it.
  TMenuBuild& built = *FBuild;
  std::vector<HMENU> gone;
  CollectMenus(popup, gone);
  const auto isGone = [&gone](HMENU m) { return std::find(gone.begin(), gone.end(), m) != gone.end(); };
  // The old entries' commands answer nothing from here on.
  for (std::size_t i = 0; i < built.Commands.size(); ++i)
    if (isGone(built.CommandMenus[i])) built.Commands[i] = nullptr;
  std::erase_if(built.Drawn, [&](const auto& d) { return isGone(d.second); });
  // The rebuilt pop-up's own record is kept, since the same menu is filled again.
  std::erase_if(built.Popups, [&](const auto& p) { return p.second != popup && isGone(p.second); });
  // Deleting an entry frees its nested pop-up.
  for (int i = ::GetMenuItemCount(popup) - 1; i >= 0; --i)
    ::DeleteMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
  Build(popup, item, built);
  if (MenuRunsRightToLeft(*this)) SetRightToLeftItems(popup, false);
}

TMenuItem* TMainMenu::FindItem(UINT command) const {
  // 0, numbers past the end and numbers retired by RebuildPopup all give nullptr.
  if (FBuild == nullptr || command < 1 || command > FBuild->Commands.size()) return nullptr;
  return FBuild->Commands[command - 1];
}

bool TMainMenu::DispatchCommand(UINT command) {
  TMenuItem* item = FindItem(command);
  if (item == nullptr) return false;
  item->Click();
  return true;
}

void TPopupMenu::InsertNewLineAfter(TMenuItem* item) {
  TMenuItem* parent = item != nullptr ? item->Parent() : nullptr;
  // An item without a parent gets no line.
  if (parent == nullptr) return;
  auto line = std::make_unique<TMenuItem>(nullptr);
  line->SetCaption(u"-");
  parent->Insert(parent->IndexOf(item) + 1, std::move(line));
}

// The previous tracker is saved and comes back in the destructor, so nested overrides unwind in
// reverse order.
TPopupTrackerOverride::TPopupTrackerOverride(TPopupTracker tracker)
    : FPrevious(std::exchange(Tracker(), std::move(tracker))) {}

TPopupTrackerOverride::~TPopupTrackerOverride() { Tracker() = std::move(FPrevious); }

// Only menu messages that name an item of a live build are handled; false lets the caller treat
// any other message.
bool DispatchMenuOwnerDraw(TMessage& message) {
  if (message.Msg == WM_MEASUREITEM) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
    if (measure->CtlType != ODT_MENU) return false;
    TMenuItem* item = ShownOwnerDrawnItem(measure->itemData);
    if (item == nullptr) return false;
    TScreenDC screen;
    // Measuring uses a memory DC compatible with the screen, carrying the menu font.
    TDCHandle dc(::CreateCompatibleDC(screen.Get()));
    TCanvas canvas;
    canvas.SetHandle(dc.Get());
    canvas.SetFont(Screen->MenuFont());
    int width = static_cast<int>(measure->itemWidth);
    int height = static_cast<int>(measure->itemHeight);
    item->MeasureItem(&canvas, width, height);
    // The canvas lets go of the DC before the DC is destroyed.
    canvas.SetHandle(nullptr);
    // Negative sizes from a handler are clamped to 0.
    measure->itemWidth = static_cast<UINT>(std::max(width, 0));
    measure->itemHeight = static_cast<UINT>(std::max(height, 0));
    message.Result = 1;
    return true;
  }
  if (message.Msg == WM_DRAWITEM) {
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
    if (draw->CtlType != ODT_MENU) return false;
    TMenuItem* item = ShownOwnerDrawnItem(draw->itemData);
    if (item == nullptr) return false;
    // The saved state undoes whatever the drawing changed in the system's DC.
    const int saved = ::SaveDC(draw->hDC);
    TCanvas canvas;
    canvas.SetHandle(draw->hDC);
    canvas.SetFont(Screen->MenuFont());
    const RECT& rc = draw->rcItem;
    item->AdvancedDrawItem(&canvas, TRect{rc.left, rc.top, rc.right, rc.bottom},
                           OwnerDrawStateOf(draw->itemState));
    canvas.SetHandle(nullptr);
    ::RestoreDC(draw->hDC, saved);
    message.Result = 1;
    return true;
  }
  return false;
}

// The search is depth first and returns the first command whose entry text equals `caption`, or 0.
// Captions built here include the tab and shortcut text, entries of 255 characters or more are
// read cut short, and pop-up entries are only searched, never matched.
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
