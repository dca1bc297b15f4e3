// The skinned system menu of a form: a pop-up menu copied from the window's system menu (the six
// standard commands, the extra items the program added, a user submenu and the skin list), whose
// visibility and enabling rules also decide which caption buttons the form shows.
#pragma once

#include <cstdint>

#include "base/persistent.h"
#include "ui/menus.h"

class TCustomForm;
class TsSkinProvider;

// The base of the skinned system menus: forms' and dialogs' answer the same questions.
class TsCustomSysMenu : public TPopupMenu {
  VELMORA_CLASS(TsCustomSysMenu, TPopupMenu)

 public:
  explicit TsCustomSysMenu(TComponent* owner) : TPopupMenu(owner) {}

  virtual bool VisibleClose() = 0;
  virtual bool VisibleMax() = 0;
  virtual bool VisibleMin() = 0;
  virtual bool EnabledMax() = 0;
  virtual bool EnabledMin() = 0;
  virtual bool EnabledRestore() = 0;
};

VELMORA_ENUM(TacMenuItemPos, ipTop, ipBottom, ipBeforeClose);

// The provider's extra submenu of the system menu: the items of PopupMenu under Caption.
class TacSysSubMenu : public TPersistent {
  VELMORA_CLASS(TacSysSubMenu, TPersistent)

 public:
  TacSysSubMenu() = default;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value) { FCaption = value; }
  TacMenuItemPos Position() const { return FPosition; }
  void SetPosition(TacMenuItemPos value) { FPosition = value; }
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* value) { FPopupMenu = value; }

  static void Published(TPublished<TacSysSubMenu>& p);

 private:
  String FCaption;
  TacMenuItemPos FPosition = ipBeforeClose;
  TPopupMenu* FPopupMenu = nullptr;
};

class TsSystemMenu : public TsCustomSysMenu {
  VELMORA_CLASS(TsSystemMenu, TsCustomSysMenu)

 public:
  // Owned by a provider (owner), whose form's system menu it copies at once.
  explicit TsSystemMenu(TComponent* owner);

  // Builds every item again from the window's system menu; none when it has no system menu.
  void Generate();
  // Regenerates when full (or before the first build), then sets the standard items' Visible
  // and Enabled by the rules.
  void UpdateItems(bool full);
  // Puts the skin list at the top: a column for every 20 skins, the current one checked.
  void MakeSkinItems();
  void UpdateGlyphs() {}

  bool VisibleRestore();
  bool VisibleMax() override;
  bool VisibleMin() override;
  bool VisibleSize();
  bool VisibleClose() override;
  bool EnabledRestore() override;
  bool EnabledMove();
  bool EnabledSize();
  bool EnabledMin() override;
  bool EnabledMax() override;
  bool EnabledClose();

  void RestoreClick(TObject* sender);
  void MoveClick(TObject* sender);
  void SizeClick(TObject* sender);
  void MinClick(TObject* sender);
  void MaxClick(TObject* sender);
  void CloseClick(TObject* sender);
  // Posts the system command of the clicked extra item.
  void ExtClick(TObject* sender);
  // Loads the clicked skin: its caption without "&", cut after the internal-skin marker.
  void SkinSelect(TObject* sender);

  TMenuItem* SubMenu = nullptr;
  TMenuItem* ItemMove = nullptr;
  TMenuItem* ItemSize = nullptr;
  TMenuItem* ItemClose = nullptr;
  TMenuItem* ItemRestore = nullptr;
  TMenuItem* ItemMinimize = nullptr;
  TMenuItem* ItemMaximize = nullptr;
  int ExtItemsCount = 0;

 private:
  HWND FormHandle() const;
  HMENU WindowSystemMenu() const;
  bool Iconic() const;
  void AddSubMenu(TacMenuItemPos position);
  void SendCommand(WPARAM command);

  TsSkinProvider* FOwner;
  TCustomForm* FForm;
};
