// Switching menus into and out of skinned drawing: the item handlers are put only where an
// event is empty and taken away only where they are this painter's own.
#include "skin/engine/skinmanager.h"
#include "skin/windows/menusupport_win.h"
#include "skin/windows/mnuwnd_win.h"
#include "skin/windows/skinmenus_win.h"
#include "ui/application.h"
#include "ui/controls.h"

// Equal only when the event is bound to this very object and to sMeasureItem. Handlers set by
// other code, or by another painter, do not match. The const_cast lets the event be built from a
// const method.
bool TsSkinableMenus::IsOwnHandler(const TMenuMeasureItemEvent& event) const {
  return event == TMenuMeasureItemEvent(const_cast<TsSkinableMenus*>(this),
                                        &TsSkinableMenus::sMeasureItem);
}

bool TsSkinableMenus::IsOwnHandler(const TAdvancedMenuDrawItemEvent& event) const {
  return event == TAdvancedMenuDrawItemEvent(const_cast<TsSkinableMenus*>(this),
                                             &TsSkinableMenus::sAdvancedDrawItem);
}

// Activating fills only empty events, and deactivating clears only this painter's own. So a
// handler that user code assigned is kept in both directions.
void TsSkinableMenus::SetHandlers(TMenuItem* item, bool active) {
  if (active) {
    if (!item->OnAdvancedDrawItem)
      item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(this, &TsSkinableMenus::sAdvancedDrawItem);
    if (!item->OnMeasureItem)
      item->OnMeasureItem = TMenuMeasureItemEvent(this, &TsSkinableMenus::sMeasureItem);
    return;
  }
  if (IsOwnHandler(item->OnAdvancedDrawItem)) item->OnAdvancedDrawItem = nullptr;
  if (IsOwnHandler(item->OnMeasureItem)) item->OnMeasureItem = nullptr;
}

// An unchanged value returns at once, so the menus are not walked again.
void TsSkinableMenus::SetActive(bool value) {
  if (value == FActive) return;
  FActive = value;
  InitItems(value);
}

void TsSkinableMenus::UpdateMenus() { SetActive(FOwner->CommonSkinData.Active); }

// Walks the owner's component tree depth-first, recursing into every component, menus included.
// Pop-up items are hooked only when popups are skinned as well. A main menu's top line instead
// gets the plain active flag through InitMenuLine.
void TsSkinableMenus::HookComponents(TComponent* owner, bool active) {
  const bool skinned = active && FOwner->SkinnedPopups();
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* c = owner->Components(i);
    if (auto* bar = dynamic_cast<TMainMenu*>(c)) {
      InitMenuLine(bar, active);
      for (int k = 0; k < bar->Items()->Count(); ++k) HookItem(bar->Items()->Items(k), skinned);
    } else if (auto* menu = dynamic_cast<TPopupMenu*>(c)) {
      HookPopupMenu(menu, skinned);
    } else if (auto* item = dynamic_cast<TMenuItem*>(c);
               item != nullptr && dynamic_cast<TMainMenu*>(item->GetParentMenu()) == nullptr) {
      HookItem(item, skinned);
    }
    HookComponents(c, active);
  }
}

// FActive is recorded even in design state or without Application; only the hooking is skipped
// then.
void TsSkinableMenus::InitItems(bool active) {
  FActive = active;
  if (FOwner->ComponentState().Contains(csDesigning) || Application == nullptr) return;
  HookComponents(Application, active);
}

// Handles only the children of menuItem, not menuItem itself, at every depth. When activating,
// top-line items are skipped because they carry the line handlers; deactivating clears every item.
void TsSkinableMenus::HookItem(TMenuItem* menuItem, bool active) {
  for (int i = 0; i < menuItem->Count(); ++i) {
    TMenuItem* item = menuItem->Items(i);
    if (!active || !IsTopLine(item)) SetHandlers(item, active);
    HookItem(item, active);
  }
}

// Anything other than a pop-up menu, including nullptr, is ignored.
void TsSkinableMenus::HookPopupMenu(TObject* menu, bool active) {
  auto* popup = dynamic_cast<TPopupMenu*>(menu);
  if (popup == nullptr) return;
  popup->SetOwnerDraw(active && FOwner->SkinnedPopups());
  TMenuAnimation animation = popup->MenuAnimation();
  // maNone is included while active and removed otherwise. Any other animation flags the menu has
  // stay as they are.
  if (active)
    animation.Include(maNone);
  else
    animation.Exclude(maNone);
  popup->SetMenuAnimation(animation);
  HookItem(popup->Items(), active);
}

// A single item: a top-line item being activated gets the line handlers. Any other item is changed
// only when deactivating or when popups are skinned.
void TsSkinableMenus::InitItem(TMenuItem* item, bool active) {
  if (active && IsTopLine(item))
    SetLineHandlers(item, true);
  else if (!active || FOwner->SkinnedPopups())
    SetHandlers(item, active);
}

// The unit's start-up and shut-down

void StartSkinMenusUnit() {
  TSkinLayerRoutines& t = SkinLayerRoutines();
  t.CreateSkinableMenus = [](TsSkinManager* manager) -> std::unique_ptr<TacMenusBase> {
    return std::make_unique<TsSkinableMenus>(manager);
  };
  t.CreateMenuSupport = []() -> std::unique_ptr<TacMenuSupportBase> {
    return std::make_unique<TacMenuSupport>();
  };
  // Does nothing without a default manager, its menus or a control. The manager's active flag
  // decides hooking or unhooking.
  t.SkinPopupMenuOf = [](TControl* control) {
    TsSkinManager* manager = TsSkinManager::DefaultManager();
    if (manager == nullptr || manager->SkinableMenus() == nullptr || control == nullptr) return;
    manager->SkinableMenus()->HookPopupMenu(control->PopupMenu(), manager->CommonSkinData.Active);
  };
  t.FreeMenuWndHandlers = FreeMenuWndHandlers;
}

void StopSkinMenusUnit() {
  // The handlers are freed while the unit's own routine is still installed. Then each of the four
  // table entries is reset to its default, and the static backgrounds are released.
  FreeMenuWndHandlers();
  const TSkinLayerRoutines defaults = DefaultSkinLayerRoutines();
  TSkinLayerRoutines& t = SkinLayerRoutines();
  t.FreeMenuWndHandlers = defaults.FreeMenuWndHandlers;
  t.CreateSkinableMenus = defaults.CreateSkinableMenus;
  t.CreateMenuSupport = defaults.CreateMenuSupport;
  t.SkinPopupMenuOf = defaults.SkinPopupMenuOf;
  TsSkinableMenus::ReleaseMenuBackgrounds();
  TsSkinableMenus::ReleaseExtraLine();
}
