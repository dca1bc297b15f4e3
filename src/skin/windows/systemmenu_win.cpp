// The skinned system menu: copied from the window's own, with the rules of its standard items.
#include "skin/windows/systemmenu_win.h"

#include <memory>

#include "base/numbers.h"
#include "base/stringlist.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/textutils.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"
#include "ui/forms.h"

namespace {

// The buffer holds one more char than this limit; GetMenuStringW counts the terminator within the
// limit, so longer texts come back cut short.
constexpr int MenuTextLimit = 255;
// A column of the skin list holds this many skins.
constexpr int SkinColumnLength = 20;

// Gives an empty String for separators and for commands the menu lacks; Generate relies on this to
// skip separators and to fall back to skin captions.
String SysMenuText(HMENU menu, UINT item, UINT flags) {
  wchar_t text[MenuTextLimit + 1] = {};
  const int length = ::GetMenuStringW(menu, item, text, MenuTextLimit, flags);
  return length > 0 ? FromWide(text, static_cast<std::size_t>(length)) : String();
}

// A text without a tab comes back whole, because substr with npos takes everything:
// "Close\tAlt+F4" gives "Close".
String SysMenuBeforeTab(const String& text) { return text.substr(0, text.find(u'\t')); }

// "Close\tAlt+F4" gives "Alt+F4". With no tab the result is empty, and callers then set no
// shortcut.
String SysMenuAfterTab(const String& text) {
  const std::size_t tab = text.find(u'\t');
  return tab == String::npos ? String() : text.substr(tab + 1);
}

// Tag carries the system command for the standard and extra items; ExtClick sends it back. Extra
// items pass an empty name and stay unnamed.
std::unique_ptr<TMenuItem> NewSysMenuItem(const String& caption, const String& name,
                                          std::intptr_t tag, const TNotifyEvent& onClick) {
  auto item = std::make_unique<TMenuItem>(nullptr);
  item->SetCaption(caption);
  if (!name.empty()) item->SetName(name);
  item->SetTag(tag);
  item->OnClick = onClick;
  return item;
}

// A copy of a user menu item with its sub-items, named after its source.
std::unique_ptr<TMenuItem> CopySysSubItem(const TMenuItem* source) {
  auto item = std::make_unique<TMenuItem>(nullptr);
  item->SetCaption(source->Caption());
  item->SetShortCut(source->ShortCut());
  item->SetChecked(source->Checked());
  item->SetEnabled(source->Enabled());
  item->OnClick = source->OnClick;
  item->SetHelpContext(source->HelpContext());
  item->SetName(source->Name() + u"Copy");
  item->SetImageIndex(source->ImageIndex());
  // Recurses through the whole tree. The copies share the source's OnClick, so clicking a copy
  // runs the source's handler.
  for (int i = 0; i < source->Count(); ++i) item->Add(CopySysSubItem(source->Items(i)));
  return item;
}

}  // namespace

void TacSysSubMenu::Published(TPublished<TacSysSubMenu>& p) {
  using S = TacSysSubMenu;
  p.Property(u"Caption", &S::Caption, &S::SetCaption);
  // The published default matches the field's initial value, ipBeforeClose.
  p.Property(u"Position", &S::Position, &S::SetPosition).Default(ipBeforeClose);
  p.Property(u"PopupMenu", &S::PopupMenu, &S::SetPopupMenu);
}

// When the owner is not a TsSkinProvider, FOwner and FForm are null and Generate builds an empty
// menu. FOwner is initialised before FForm, in declaration order, so FForm can read it.
TsSystemMenu::TsSystemMenu(TComponent* owner)
    : TsCustomSysMenu(owner),
      FOwner(dynamic_cast<TsSkinProvider*>(owner)),
      FForm(FOwner != nullptr ? FOwner->Form : nullptr) {
  // The tick-count suffix makes menus created at different ticks differ in name.
  SetName(u"acSysMenu" + IntToStr(static_cast<std::int64_t>(::GetTickCount())));
  Generate();
}

HWND TsSystemMenu::FormHandle() const {
  // HandleAllocated is checked first, so Handle is read only when the window already exists.
  return FForm != nullptr && FForm->HandleAllocated() ? FForm->Handle() : nullptr;
}

HMENU TsSystemMenu::WindowSystemMenu() const {
  HWND wnd = FormHandle();
  // FALSE asks for the window's current system menu rather than resetting it to the default.
  return wnd != nullptr ? ::GetSystemMenu(wnd, FALSE) : nullptr;
}

bool TsSystemMenu::Iconic() const {
  HWND wnd = FormHandle();
  return wnd != nullptr && ::IsIconic(wnd);
}

void TsSystemMenu::AddSubMenu(TacMenuItemPos position) {
  // Generate calls this three times (ipTop, ipBeforeClose, ipBottom); only the call matching the
  // submenu's Position adds anything, and only when a caption and a pop-up menu are set.
  TacSysSubMenu* sub = FOwner != nullptr ? FOwner->SysSubMenu() : nullptr;
  if (sub == nullptr || sub->Position() != position || sub->Caption().empty() ||
      sub->PopupMenu() == nullptr)
    return;
  // At the bottom the divider goes above the submenu; at the other two places it goes below it.
  if (position == ipBottom) Items()->Add(NewSysMenuItem(u"-", u"ac_BtmDiv", 0, {}));
  auto item = NewSysMenuItem(sub->Caption(), u"ac_SubMenu", 0, {});
  // SubMenu keeps a raw pointer; the item itself passes to Items at the Add below, and the object
  // does not move.
  SubMenu = item.get();
  const TMenuItem* source = sub->PopupMenu()->Items();
  for (int i = 0; i < source->Count(); ++i) SubMenu->Add(CopySysSubItem(source->Items(i)));
  SetImages(sub->PopupMenu()->Images());
  Items()->Add(std::move(item));
  if (position != ipBottom) Items()->Add(NewSysMenuItem(u"-", u"ac_TopDiv", 0, {}));
}

void TsSystemMenu::Generate() {
  // Clear destroys every item, so all cached item pointers are reset before anything else to avoid
  // keeping dangling ones.
  Items()->Clear();
  SubMenu = ItemMove = ItemSize = ItemClose = ItemRestore = ItemMinimize = ItemMaximize = nullptr;
  ExtItemsCount = 0;
  HMENU system = WindowSystemMenu();
  // Without a window or a system menu, the menu stays empty and ItemClose stays null, which makes
  // UpdateItems try again.
  if (system == nullptr) return;
  AddSubMenu(ipTop);

  struct TStandard {
    UINT Command;
    int Caption;
    const char16_t* Name;
    void (TsSystemMenu::*Click)(TObject*);
    TMenuItem* TsSystemMenu::*Field;
  };
  // The member pointers let one loop build each standard item, connect its click handler and
  // record it in its field.
  static constexpr TStandard Standards[] = {
      {SC_RESTORE, scRestore, u"acIR", &TsSystemMenu::RestoreClick, &TsSystemMenu::ItemRestore},
      {SC_MOVE, scMove, u"acIM", &TsSystemMenu::MoveClick, &TsSystemMenu::ItemMove},
      {SC_SIZE, scSize, u"acIS", &TsSystemMenu::SizeClick, &TsSystemMenu::ItemSize},
      {SC_MINIMIZE, scMinimize, u"acIN", &TsSystemMenu::MinClick, &TsSystemMenu::ItemMinimize},
      {SC_MAXIMIZE, scMaximize, u"acIX", &TsSystemMenu::MaxClick, &TsSystemMenu::ItemMaximize},
  };
  // If the window's menu lacks a command, for example SC_SIZE on a fixed dialog, the skin's own
  // caption is used, so all five standard items are always built.
  const auto captionOf = [&](UINT command, int fallback) {
    const String text = SysMenuText(system, command, MF_BYCOMMAND);
    return text.empty() ? SkinCaptions[static_cast<std::size_t>(fallback)] : text;
  };
  for (const TStandard& s : Standards) {
    auto item = NewSysMenuItem(SysMenuBeforeTab(captionOf(s.Command, s.Caption)), s.Name, s.Command,
                               TNotifyEvent(this, s.Click));
    this->*s.Field = item.get();
    Items()->Add(std::move(item));
  }
  InsertNewLineAfter(ItemMaximize);

  // Extra items: anything but the system commands 0xF000..0xF1FF, separators left out.
  TMenuItem* lastExtra = nullptr;
  const int count = ::GetMenuItemCount(system);
  for (int i = 0; i < count; ++i) {
    const UINT id = ::GetMenuItemID(system, i);
    if (id >= 0xF000 && id < 0xF200) continue;
    const String text = SysMenuText(system, static_cast<UINT>(i), MF_BYPOSITION);
    if (text.empty()) continue;
    auto item = NewSysMenuItem(SysMenuBeforeTab(text), String(), static_cast<std::intptr_t>(id),
                               TNotifyEvent(this, &TsSystemMenu::ExtClick));
    if (const String keys = SysMenuAfterTab(text); !keys.empty()) item->SetShortCut(TextToShortCut(keys));
    lastExtra = item.get();
    Items()->Add(std::move(item));
    ++ExtItemsCount;
  }
  // The separator after the extras appears only when at least one extra item was added.
  if (ExtItemsCount > 0) InsertNewLineAfter(lastExtra);
  AddSubMenu(ipBeforeClose);

  const String closeText = captionOf(SC_CLOSE, scClose);
  auto close = NewSysMenuItem(SysMenuBeforeTab(closeText), u"acIC", SC_CLOSE,
                              TNotifyEvent(this, &TsSystemMenu::CloseClick));
  if (const String keys = SysMenuAfterTab(closeText); !keys.empty())
    close->SetShortCut(TextToShortCut(keys));
  // Close is enabled from its state in the window's menu, falling back to biSystemMenu when the
  // window has no menu.
  close->SetEnabled(EnabledClose());
  ItemClose = close.get();
  Items()->Add(std::move(close));
  AddSubMenu(ipBottom);
}

void TsSystemMenu::UpdateItems(bool full) {
  // A null ItemClose means the menu has not been built yet, so the first call always builds it.
  if (full || ItemClose == nullptr) Generate();
  // Every rule below dereferences FForm, so they run only when a form is known.
  if (FForm == nullptr) return;
  const auto set = [](TMenuItem* item, bool visible, bool enabled) {
    if (item == nullptr) return;
    item->SetVisible(visible);
    item->SetEnabled(enabled);
  };
  set(ItemRestore, VisibleRestore(), EnabledRestore());
  set(ItemMove, true, EnabledMove());
  set(ItemSize, VisibleSize(), EnabledSize());
  set(ItemMinimize, VisibleMin(), EnabledMin());
  set(ItemMaximize, VisibleMax(), EnabledMax());
  set(ItemClose, VisibleClose(), EnabledClose());
}

void TsSystemMenu::MakeSkinItems() {
  TsSkinManager* manager =
      FOwner != nullptr && FOwner->FCommonData != nullptr ? FOwner->FCommonData->ReadSkinManager()
                                                           : nullptr;
  if (manager == nullptr) return;
  TStringList names;
  manager->GetSkinNames(&names, false, stAllSkins);
  if (names.Count() == 0) return;
  auto list = NewSysMenuItem(SkinCaptions[scAvailableStyles], u"SkinSelectItem", 0, {});
  TMenuItem* listItem = list.get();
  // Index 0 puts the skin list above everything Generate built. Generate's Clear removes it again,
  // so call this after each full rebuild.
  Items()->Insert(0, std::move(list));
  InsertNewLineAfter(listItem);
  bool checked = false;
  for (int i = 0; i < names.Count(); ++i) {
    auto item = NewSysMenuItem(names.Strings(i), u"SkinSelectItem" + IntToStr(i), 0,
                               TNotifyEvent(this, &TsSystemMenu::SkinSelect));
    item->SetRadioItem(true);
    // Only the first name equal to the current skin is checked, even when names repeat.
    if (!checked && names.Strings(i) == manager->SkinName()) checked = true, item->SetChecked(true);
    // Items 20, 40 and so on start a new column: 45 skins give columns of 20, 20 and 5.
    if (i > 0 && i % SkinColumnLength == 0) item->SetBreak(mbBreak);
    listItem->Add(std::move(item));
  }
}

// Rules

bool TsSystemMenu::VisibleClose() {
  // FForm must be non-null here. Without a system menu Close counts as visible; otherwise
  // GetMenuState returns -1 for a missing SC_CLOSE.
  if (!FForm->BorderIcons().Contains(biSystemMenu)) return false;
  HMENU system = WindowSystemMenu();
  if (system == nullptr) return true;
  return ::GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

bool TsSystemMenu::EnabledClose() {
  HMENU system = WindowSystemMenu();
  // Without a window menu, only the form's biSystemMenu icon decides.
  if (system == nullptr) return FForm != nullptr && FForm->BorderIcons().Contains(biSystemMenu);
  const UINT state = ::GetMenuState(system, SC_CLOSE, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & MF_DISABLED) == 0;
}

namespace {

bool SysMenuFramed(const TCustomForm* form) {
  // Only single and sizeable borders count as framed; dialog and tool-window borders do not.
  return form->BorderStyle() == bsSingle || form->BorderStyle() == bsSizeable;
}

}  // namespace

bool TsSystemMenu::VisibleMax() {
  if (!FForm->BorderIcons().Contains(biSystemMenu)) return false;
  const bool mainOnTaskBar =
      Application != nullptr && Application->MainFormOnTaskBar() && Application->MainForm() == FForm;
  // A minimized form shows Maximize, except the main form when the application puts its main form
  // on the task bar; that case falls through to the frame rule.
  if (Iconic() && !mainOnTaskBar) return true;
  if (FForm->FormStyle() == fsMDIChild) return true;
  return SysMenuFramed(FForm) && FForm->BorderIcons().Contains(biMaximize);
}

bool TsSystemMenu::EnabledMax() {
  return (FForm->FormStyle() == fsMDIChild || SysMenuFramed(FForm)) &&
         FForm->BorderIcons().Contains(biMaximize);
}

bool TsSystemMenu::VisibleMin() {
  if (!FForm->BorderIcons().Contains(biSystemMenu)) return false;
  if (Iconic() || FForm->FormStyle() == fsMDIChild) return true;
  return SysMenuFramed(FForm) && FForm->BorderIcons().Contains(biMinimize);
}

bool TsSystemMenu::EnabledMin() {
  if (!FForm->BorderIcons().Contains(biMinimize)) return false;
  // While minimized, only the application's main form keeps Minimize enabled.
  if (Iconic()) return Application != nullptr && Application->MainForm() == FForm;
  return true;
}

bool TsSystemMenu::VisibleRestore() {
  if (!FForm->BorderIcons().Contains(biSystemMenu)) return false;
  return FForm->FormStyle() == fsMDIChild || SysMenuFramed(FForm);
}

bool TsSystemMenu::EnabledRestore() {
  // Minimized enables Restore without biMaximize; maximized needs biMaximize. A normal window
  // gives false.
  return (FForm->BorderIcons().Contains(biMaximize) && FForm->WindowState() != wsNormal) ||
         FForm->WindowState() == wsMinimized;
}

bool TsSystemMenu::VisibleSize() {
  if (FForm->FormStyle() == fsMDIChild) return true;
  const TFormBorderStyle style = FForm->BorderStyle();
  // Unlike SysMenuFramed, a sizeable tool window counts here. A single border shows Size, but
  // EnabledSize keeps it disabled.
  return style == bsSingle || style == bsSizeable || style == bsSizeToolWin;
}

bool TsSystemMenu::EnabledSize() { return FForm->BorderStyle() != bsSingle && !Iconic(); }

bool TsSystemMenu::EnabledMove() { return FForm->WindowState() != wsMaximized; }

// Commands

void TsSystemMenu::SendCommand(WPARAM command) {
  // SendMessageW returns only after the form has handled the command, so the UpdateItems calls
  // that follow see the new window state.
  if (HWND wnd = FormHandle()) ::SendMessageW(wnd, WM_SYSCOMMAND, command, 0);
}

void TsSystemMenu::RestoreClick(TObject*) {
  SendCommand(SC_RESTORE);
  UpdateItems(false);
}

void TsSystemMenu::MoveClick(TObject*) { SendCommand(SC_MOVE); }

void TsSystemMenu::SizeClick(TObject*) { SendCommand(SC_SIZE); }

void TsSystemMenu::CloseClick(TObject*) { SendCommand(SC_CLOSE); }

void TsSystemMenu::MaxClick(TObject*) {
  SendCommand(SC_MAXIMIZE);
  UpdateItems(false);
}

void TsSystemMenu::MinClick(TObject*) {
  // SkipAnimation is true only while the synchronous minimize command is handled, then reset.
  if (FOwner != nullptr) FOwner->SkipAnimation = true;
  SendCommand(SC_MINIMIZE);
  if (FOwner != nullptr) FOwner->SkipAnimation = false;
  UpdateItems(false);
}

void TsSystemMenu::ExtClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  // PostMessageW queues the command and returns at once; the Tag holds the ID copied from the
  // window's menu.
  if (HWND wnd = FormHandle(); wnd != nullptr && item != nullptr)
    ::PostMessageW(wnd, WM_SYSCOMMAND, static_cast<WPARAM>(item->Tag()), 0);
}

void TsSystemMenu::SkinSelect(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  TsSkinManager* manager =
      FOwner != nullptr && FOwner->FCommonData != nullptr ? FOwner->FCommonData->ReadSkinManager()
                                                           : nullptr;
  if (manager == nullptr || item == nullptr) return;
  // With a marker "[i]", "&Dark [i] 2" becomes "Dark [i]": the "&" is removed and everything after
  // the marker is cut. Only a non-empty marker cuts the name.
  String name = RemoveChar(item->Caption(), u'&');
  const String& marker = SkinCaptions[scInternalSuffix];
  if (const std::size_t at = name.find(marker); !marker.empty() && at != String::npos)
    name.resize(at + marker.size());
  manager->SetSkinName(name);
}
