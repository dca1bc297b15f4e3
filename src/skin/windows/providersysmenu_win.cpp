// Where the skin provider shows its form's system menu: the skinned one when the manager skins
// pop-ups, else the window's own with its items enabled by the skinned menu's rules.
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"

namespace {

// Disabled items get both the grayed and disabled flags, and items are found by command id, not by
// position.
void SysMenuEnable(HMENU menu, UINT command, bool enabled) {
  ::EnableMenuItem(menu, command,
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
}

}  // namespace

// The form's top-left corner in screen coordinates. For an MDI child, the client origin moves out
// by the plain border and, unless iconic, the caption; the window border then comes off x. For
// example, origin (300, 200), borders 4 and caption 22 give (296, 174). Other forms take the
// corner of their window rectangle.
TPoint TsSkinProvider::FormLeftTop() {
  HWND wnd = Form->Handle();
  if (Form->FormStyle() == fsMDIChild) {
    POINT origin{0, 0};
    ::ClientToScreen(wnd, &origin);
    const TacFrameInputs in = FrameInputs();
    std::int32_t y = origin.y - PlainBorderWidth(in, true);
    if (!::IsIconic(wnd)) y -= CaptionHeight(true);
    return TPoint(origin.x - WindowBorderWidth(wnd, BorderForm, true), y);
  }
  RECT r{};
  ::GetWindowRect(wnd, &r);
  return TPoint(r.left, r.top);
}

// Screen point relative to FormLeftTop; e.g. (350, 180) with corner (296, 174) gives (54, 6).
TPoint TsSkinProvider::ScreenToWindow(std::int32_t x, std::int32_t y) {
  const TPoint origin = FormLeftTop();
  return TPoint(x - origin.X, y - origin.Y);
}

void TsSkinProvider::DropSysMenu(std::int32_t x, std::int32_t y) {
  // PrepareForm is expected to build SystemMenu; if it still has none, the next check returns.
  if (SystemMenu == nullptr) PrepareForm();
  // The menu only drops for the application's active form.
  if (SystemMenu == nullptr || Application == nullptr || !Form->HandleAllocated() ||
      Application->ActiveFormHandle() != Form->Handle())
    return;
  HWND wnd = Form->Handle();
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager != nullptr && manager->SkinnedPopups()) {
    // The argument is true when the menu has extra items or a popup sub-menu.
    SystemMenu->UpdateItems(SystemMenu->ExtItemsCount > 0 || FSysSubMenu->PopupMenu() != nullptr);
    TMenuItem* items = SystemMenu->Items();
    if (MakeSkinMenu && items->Count() > 0) {
      // A skin-selection item left at index 0 is emptied and taken out before MakeSkinItems runs.
      if (TMenuItem* first = items->Items(0); first->Name() == u"SkinSelectItem") {
        first->Clear();
        items->Remove(first);  // the removed item goes with the returned pointer
      }
      SystemMenu->MakeSkinItems();
    }
    if (TacMenusBase* menus = manager->SkinableMenus()) menus->HookPopupMenu(SystemMenu, true);
    SystemMenu->Popup(x, y);
    return;
  }
  // FALSE keeps the window's current system menu rather than resetting it.
  HMENU menu = ::GetSystemMenu(wnd, FALSE);
  if (menu == nullptr) return;
  // The system keeps the items of a visible window to its own rules while they are changed.
  const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
  ::SetWindowLongPtrW(wnd, GWL_STYLE, style & ~WS_VISIBLE);
  const bool iconic = ::IsIconic(wnd) != FALSE;
  // Each item is enabled only when the skinned menu's visible and enabled flags both hold. Move
  // ignores visibility but is off while iconic. Size also needs the normal window state.
  SysMenuEnable(menu, SC_RESTORE, SystemMenu->VisibleRestore() && SystemMenu->EnabledRestore());
  SysMenuEnable(menu, SC_MOVE, SystemMenu->EnabledMove() && !iconic);
  SysMenuEnable(menu, SC_SIZE, SystemMenu->VisibleSize() && SystemMenu->EnabledSize() &&
                                   Form->WindowState() == wsNormal);
  SysMenuEnable(menu, SC_MINIMIZE, SystemMenu->VisibleMin() && SystemMenu->EnabledMin());
  SysMenuEnable(menu, SC_MAXIMIZE, SystemMenu->VisibleMax() && SystemMenu->EnabledMax());
  SysMenuEnable(menu, SC_CLOSE, SystemMenu->VisibleClose() && SystemMenu->EnabledClose());
  ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_VISIBLE);
  // TPM_RETURNCMD hands back the chosen command instead of sending it; 0 means the menu was
  // dismissed.
  const int command = static_cast<int>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, wnd, nullptr));
  // Posted as WM_SYSCOMMAND so the window acts on the command as if the system menu had sent it.
  if (command > 0) ::PostMessageW(wnd, WM_SYSCOMMAND, static_cast<WPARAM>(command), 0);
}
