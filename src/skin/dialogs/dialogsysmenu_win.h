// TacSystemMenu: the pop-up menu that replaces a skinned system dialog's system menu; its six
// items follow the dialog's caption-button rules.
#pragma once

#include "skin/windows/systemmenu_win.h"

class TacDialogWnd;

class TacSystemMenu : public TsCustomSysMenu {
  VELMORA_CLASS(TacSystemMenu, TsCustomSysMenu)

 public:
  explicit TacSystemMenu(TComponent* owner);

  // Shows and enables the items by the owner dialog's state.
  void UpdateItems();
  void RestoreClick(TObject* sender);
  void MoveClick(TObject* sender);
  void SizeClick(TObject* sender);
  void MinClick(TObject* sender);
  void MaxClick(TObject* sender);
  void CloseClick(TObject* sender);

  bool VisibleSize();
  bool EnabledMove();
  bool EnabledSize();
  bool VisibleClose() override;
  bool VisibleMax() override;
  bool VisibleMin() override;
  bool EnabledMax() override;
  bool EnabledMin() override;
  bool EnabledRestore() override;

  TacDialogWnd* FOwner = nullptr;
  TMenuItem* ItemRestore = nullptr;
  TMenuItem* ItemMove = nullptr;
  TMenuItem* ItemSize = nullptr;
  TMenuItem* ItemMinimize = nullptr;
  TMenuItem* ItemMaximize = nullptr;
  TMenuItem* ItemClose = nullptr;

 private:
  void SendDialogCommand(WPARAM command);
};
