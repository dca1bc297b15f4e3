// A form's menu bar: shown by its window and answering its commands.
#include "ui/forms.h"
#include "ui/menus.h"

// Keeps the form's window showing its Menu and lets the menu answer menu-bar commands; an MDI
// child's menu never goes on its own window but is merged into its MDI parent's bar while the
// child is active.
void TCustomForm::SetMenu(TMainMenu* value) {
  if (value == FMenu) return;
  // The old menu leaves the parent's bar before FMenu changes, so Unmerge gets the menu that was
  // merged.
  MergeMenu(false);
  if (FMenu != nullptr) {
    FMenu->RemoveFreeNotification(this);
    FMenu->SetWindowHandle(nullptr);
    if (HandleAllocated()) ::SetMenu(Handle(), nullptr);
  }
  FMenu = value;
  if (FMenu != nullptr) FMenu->FreeNotification(this);
  if (HandleAllocated()) ApplyMenu();
  if (FActive) MergeMenu(true);
}

void TCustomForm::MergeMenu(bool merge) {
  if (FFormStyle != fsMDIChild || FMenu == nullptr) return;
  TCustomForm* parent = MDIParent();
  if (parent == nullptr || parent->FMenu == nullptr) return;
  if (merge)
    parent->FMenu->Merge(FMenu);
  else
    parent->FMenu->Unmerge(FMenu);
}

void TCustomForm::SetWindowMenu(TMenuItem* value) {
  if (value == FWindowMenu) return;
  if (FWindowMenu != nullptr) FWindowMenu->RemoveFreeNotification(this);
  FWindowMenu = value;
  if (FWindowMenu != nullptr) FWindowMenu->FreeNotification(this);
}

void TCustomForm::ApplyMenu() {
  if (FMenu == nullptr || FFormStyle == fsMDIChild) return;
  FMenu->SetWindowHandle(FHandle);
  ::SetMenu(FHandle, FMenu->Handle());
}

void TCustomForm::WMCommand(TMessage& message) {
  // Only a command with no control window (LParam 0) and code 0 comes from a menu; one the menu
  // claims skips Inherited.
  if (message.LParam == 0 && HIWORD(message.WParam) == 0 && FMenu != nullptr &&
      FMenu->DispatchCommand(LOWORD(message.WParam)))
    return;
  Inherited(message);
}
