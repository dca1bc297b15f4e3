// The skinned system dialog's system menu.
#include "skin/dialogs/dialogsysmenu_win.h"

#include "skin/dialogs/dialogwnd_win.h"
#include "skin/engine/skinconstants.h"
#include "ui/shortcuts.h"

namespace {

// The caption comes from the skin's caption table by enum index, with the built-in English text
// when that entry is empty; the item has no owner and the caller takes it.
std::unique_ptr<TMenuItem> NewDialogMenuItem(TSkinCaption caption, const char16_t* fallback,
                                             const char16_t* name, const TNotifyEvent& onClick) {
  auto item = std::make_unique<TMenuItem>(nullptr);
  const String& text = SkinCaptions[static_cast<std::size_t>(caption)];
  item->SetCaption(text.empty() ? String(fallback) : text);
  item->SetName(name);
  item->OnClick = onClick;
  return item;
}

}  // namespace

// Each table row gives an item its caption, name, click handler and the member that keeps it, in
// the order UpdateItems expects.
TacSystemMenu::TacSystemMenu(TComponent* owner) : TsCustomSysMenu(owner) {
  struct TItemRow {
    TSkinCaption Caption;
    const char16_t* Fallback;
    const char16_t* Name;
    void (TacSystemMenu::*Click)(TObject*);
    TMenuItem* TacSystemMenu::*Field;
  };
  static constexpr TItemRow Rows[] = {
      {scRestore, u"Restore", u"miRestore", &TacSystemMenu::RestoreClick,
       &TacSystemMenu::ItemRestore},
      {scMove, u"Move", u"miMove", &TacSystemMenu::MoveClick, &TacSystemMenu::ItemMove},
      {scSize, u"Size", u"miSize", &TacSystemMenu::SizeClick, &TacSystemMenu::ItemSize},
      {scMinimize, u"Minimize", u"miMinimize", &TacSystemMenu::MinClick,
       &TacSystemMenu::ItemMinimize},
      {scMaximize, u"Maximize", u"miMaximize", &TacSystemMenu::MaxClick,
       &TacSystemMenu::ItemMaximize},
      {scClose, u"Close", u"miClose", &TacSystemMenu::CloseClick, &TacSystemMenu::ItemClose},
  };
  for (const TItemRow& row : Rows) {
    auto item =
        NewDialogMenuItem(row.Caption, row.Fallback, row.Name, TNotifyEvent(this, row.Click));
    // The raw pointer is taken before the move, since item is empty afterwards; Items() then holds
    // the item.
    this->*row.Field = item.get();
    Items()->Add(std::move(item));
  }
  // Alt+F4 is shown beside Close.
  ItemClose->SetShortCut(ShortCut(VK_F4, scAlt));
  // A separator goes between maximize and close.
  InsertNewLineAfter(ItemMaximize);
}

void TacSystemMenu::UpdateItems() {
  // With no owner dialog the items keep their current state.
  if (FOwner == nullptr) return;
  const auto states = DialogSysMenuItems(FOwner->DialogState());
  // Must list the items in the order DialogSysMenuItems returns them.
  TMenuItem* const items[] = {ItemRestore, ItemMove, ItemSize, ItemMinimize, ItemMaximize,
                              ItemClose};
  for (std::size_t i = 0; i < states.size(); ++i) {
    items[i]->SetVisible(states[i].Visible);
    items[i]->SetEnabled(states[i].Enabled);
  }
}

void TacSystemMenu::SendDialogCommand(WPARAM command) {
  // SendMessageW returns only after the dialog has handled the command.
  if (FOwner != nullptr) ::SendMessageW(FOwner->CtrlHandle, WM_SYSCOMMAND, command, 0);
}

void TacSystemMenu::RestoreClick(TObject*) {
  SendDialogCommand(SC_RESTORE);
  // Restore and maximize refresh the items afterwards, because restore, maximize, move and size
  // follow the zoomed and iconic state.
  UpdateItems();
}
void TacSystemMenu::MoveClick(TObject*) { SendDialogCommand(SC_MOVE); }
void TacSystemMenu::SizeClick(TObject*) { SendDialogCommand(SC_SIZE); }
void TacSystemMenu::MinClick(TObject*) { SendDialogCommand(SC_MINIMIZE); }
void TacSystemMenu::MaxClick(TObject*) {
  SendDialogCommand(SC_MAXIMIZE);
  UpdateItems();
}
void TacSystemMenu::CloseClick(TObject*) { SendDialogCommand(SC_CLOSE); }

// Each query answers false without an owner; the size and move ones read the owner's DialogState,
// the rest the owner's own methods.
bool TacSystemMenu::VisibleSize() { return FOwner != nullptr && FOwner->DialogState().VisibleSize(); }
bool TacSystemMenu::EnabledMove() { return FOwner != nullptr && FOwner->DialogState().EnabledMove(); }
bool TacSystemMenu::EnabledSize() { return FOwner != nullptr && FOwner->DialogState().EnabledSize(); }
bool TacSystemMenu::VisibleClose() { return FOwner != nullptr && FOwner->VisibleClose(); }
bool TacSystemMenu::VisibleMax() { return FOwner != nullptr && FOwner->VisibleMax(); }
bool TacSystemMenu::VisibleMin() { return FOwner != nullptr && FOwner->VisibleMin(); }
bool TacSystemMenu::EnabledMax() { return FOwner != nullptr && FOwner->EnabledMax(); }
bool TacSystemMenu::EnabledMin() { return FOwner != nullptr && FOwner->EnabledMin(); }
bool TacSystemMenu::EnabledRestore() { return FOwner != nullptr && FOwner->EnabledRestore(); }
