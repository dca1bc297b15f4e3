// The skin provider's side of its form's menus: hooking them into skinned drawing, the menu line
// painted into the provider's cache with the top-line items at the places the system gives them,
// and the menu messages of the skinned window procedure.
#include <algorithm>
#include <functional>

#include "skin/engine/commondata.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/skinmenus_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/frames.h"
#include "ui/icon.h"
#include "ui/menus.h"

namespace {

// Marks the provider's items of the Window menu, which list the MDI children.
constexpr std::intptr_t WindowListTag = 0x200;

// Set while a menu bar is rebuilt: the rebuilding sends messages that would ask for it again.
bool ProviderMenuUpdating = false;

// Gives null when there is no manager or when its skinable-menus object is not a TsSkinableMenus,
// so each caller checks the result before use.
TsSkinableMenus* SkinableMenusOf(TsSkinManager* manager) {
  return manager != nullptr ? dynamic_cast<TsSkinableMenus*>(manager->SkinableMenus()) : nullptr;
}

}  // namespace

// Where the menu-line paint stands: the next item of the form's menu, the next place in the real
// (merged) menu bar, the group of the last merged item painted and the merged item to look at
// next; and how the bar's screen places move into the cache.
struct TacMenuLinePen {
  // Next index into the form's own menu items; PaintMenuLine advances it once per item, whether
  // the item is painted or skipped.
  int Index = 0;
  // Place in the real menu bar passed to GetMenuItemRect. It grows by one for each item handed to
  // PaintMenuLineItem, and starts at 1 when a maximized child's icon holds place 0.
  UINT Position = 0;
  // Group of the last merged item passed over; -1 lets a merged item of group 0 be the first one
  // taken.
  std::int32_t LastGroup = -1;
  // Index into the merged menu's items where the next scan resumes, so no merged item is painted
  // twice.
  int NextChild = 0;
  // Added to the bar's screen rectangles to turn them into cache coordinates.
  TPoint Shift;
  // Drawing object; when it is null, PaintMenuLineItem still takes the bar place but draws
  // nothing.
  TsSkinableMenus* Menus = nullptr;
};

// Leaves the menu fields as they came when the form has no menu. MenuHasVisibleItem is only ever
// ORed in, so it starts from the caller's value.
void TsSkinProvider::FillMenuInputs(TacFrameInputs& in) {
  TMainMenu* menu = Form->Menu();
  if (menu == nullptr) return;
  in.HasMenu = true;
  in.MenuAutoMerge = menu->AutoMerge();
  TMenuItem* items = menu->Items();
  in.MenuItemCount = items->Count();
  for (int i = 0; i < items->Count(); ++i) in.MenuHasVisibleItem |= items->Items(i)->Visible();
  // An MDI parent's line also holds the items its active child merges into it.
  if (TCustomForm* child = Form->FormStyle() == fsMDIForm ? Form->ActiveMDIChild() : nullptr;
      child != nullptr && child->Menu() != nullptr) {
    TMenuItem* childItems = child->Menu()->Items();
    for (int i = 0; i < childItems->Count(); ++i)
      in.MenuHasVisibleItem |= childItems->Items(i)->Visible();
  }
  // MenuItem0Bottom is set only when the form has a window handle and the system reports the first
  // bar item's screen rectangle.
  RECT r{};
  if (Form->HandleAllocated() && ::GetMenuItemRect(Form->Handle(), ::GetMenu(Form->Handle()), 0, &r))
    in.MenuItem0Bottom = r.bottom;
}

// Hooks each menu the form owns, descending into frames. Nothing is done at design time, without a
// TsSkinableMenus, or when the manager is not the default one.
void TsSkinProvider::InitMenuItems(bool active) {
  if (Designing()) return;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  TsSkinableMenus* menus = SkinableMenusOf(manager);
  if (menus == nullptr || !manager->IsDefault()) return;
  // Items and popups are hooked for skinned drawing only when activating and the manager skins
  // popups; with active false they are hooked unskinned.
  const bool skinned = active && manager->SkinnedPopups();
  std::function<void(TComponent*)> visit = [&](TComponent* owner) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      TComponent* c = owner->Components(i);
      if (dynamic_cast<TFrame*>(c) != nullptr) {
        visit(c);
      } else if (auto* bar = dynamic_cast<TMainMenu*>(c)) {
        menus->InitMenuLine(bar, active && FDrawNonClientArea);
        for (int k = 0; k < bar->Items()->Count(); ++k) menus->HookItem(bar->Items()->Items(k), skinned);
      } else if (auto* popup = dynamic_cast<TPopupMenu*>(c)) {
        menus->HookPopupMenu(popup, skinned);
      } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        // Items of a main menu are not hooked here: the walk goes into the components they own
        // instead.
        if (dynamic_cast<TMainMenu*>(item->GetParentMenu()) != nullptr)
          visit(item);
        else
          menus->HookItem(item, skinned);
      }
    }
  };
  visit(Form);
}

void TsSkinProvider::InitMenuLine() {
  // MenusInitialized takes UpdateMenu's result. A call that hits the rebuild guard, or finds a
  // menu without items, is therefore tried again on the next call.
  if (MenusInitialized || !FDrawNonClientArea) return;
  if (TMainMenu* menu = Form->Menu())
    if (TsSkinableMenus* menus = SkinableMenusOf(FCommonData->ReadSkinManager()))
      menus->InitMenuLine(menu, FDrawNonClientArea);
  MenusInitialized = UpdateMenu();
}

bool TsSkinProvider::UpdateMenu() {
  // A nested call during the rebuild returns false at once without touching the menu.
  if (ProviderMenuUpdating) return false;
  ProviderMenuUpdating = true;
  bool result = false;
  if (TMainMenu* menu = Form->Menu(); menu != nullptr && menu->Items()->Count() > 0) {
    FCommonData->BeginUpdate();
    // A change on the first top item is announced between the skin data's BeginUpdate and
    // EndUpdate(false).
    menu->Items()->Items(0)->MenuChanged();
    FCommonData->EndUpdate(false);
    result = true;
  }
  ProviderMenuUpdating = false;
  return result;
}

// Marks both the cache and the menu line dirty and sets FLinesCount to -1 so the line count is
// worked out again. It then runs the non-client paint through the provider's own message handling.
void TsSkinProvider::RepaintMenu() {
  FCommonData->BGChanged = true;
  MenuChanged = true;
  FLinesCount = -1;
  ProcessMessage(WM_NCPAINT, 0, 0);
}

// Paints the menu line into the cache between the side shadows, right below the title. Each top
// item then draws itself at the place the system bar gives it. Nothing happens unless the skin
// draws popups and the non-client area.
void TsSkinProvider::PaintMenuLine(const TacMenuLinePlace& place) {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  TMainMenu* menu = Form->Menu();
  TBitmap* cache = FCommonData->FCacheBmp.get();
  if (manager == nullptr || menu == nullptr || cache == nullptr || !FDrawNonClientArea ||
      !manager->SkinnedPopups())
    return;
  TacFrameInputs in = FrameInputs();
  const std::int32_t mh = MenuHeight(in);
  if (!HasMenuLine(in) || !MenuPresent(in) || mh <= 0) return;
  const std::int32_t lines = MenuLinesCount(in, FLinesCount);
  HWND wnd = Form->Handle();
  // A section named by FMenuLineSkin wins. When it is unset or unknown, the skin's standard
  // menu-line section is used; with neither, the background is left as it is.
  std::int32_t section = FMenuLineSkin.empty() ? -1 : manager->GetSkinIndex(FMenuLineSkin);
  if (!manager->IsValidSkinIndex(section))
    section = manager->ConstData.Sections[ssMenuLine];
  const TPixelView cacheView = PixelViewOf(*cache);
  // Covers lines * mh + 1 rows from TitleBottom: two lines of 20 pixels give 41 rows.
  if (manager->IsValidSkinIndex(section))
    RenderSection(section, CacheViewFor(cacheView, 0, 0), place.State,
                  TRect{place.SL, place.TitleBottom, place.Width - place.SR,
                        place.TitleBottom + lines * mh + 1},
                  TPoint{0, 0}, cacheView, manager);
  if (MenuLineBmp == nullptr) {
    MenuLineBmp = std::make_unique<TBitmap>();
    MenuLineBmp->SetPixelFormat(pf32bit);
  }
  // MenuLineBmp keeps a copy of the line's rows. Its source top is OffsetY() - lines * mh -
  // FormBorderWidth - 1: with offset 60, two 20-pixel lines and a 4-pixel border that is 15. The
  // width clamps to zero when the shadows are wider than the form.
  MenuLineBmp->SetSize(std::max(place.Width - place.SL - place.SR, 0), lines * mh + 1);
  ::BitBlt(MenuLineBmp->Canvas()->Handle(), 0, 0, MenuLineBmp->Width(), MenuLineBmp->Height(),
           cache->Canvas()->Handle(), OffsetX() - in.FormBorderWidth,
           OffsetY() - lines * mh - in.FormBorderWidth - 1, SRCCOPY);
  const TSkinLayerRoutines& layer = SkinLayerRoutines();
  // A maximized MDI child's icon takes the first place of the real menu bar.
  const bool childIcon = MDIParentProvider == this && MDIChildIconVisible();
  if (childIcon) {
    const std::int32_t b = layer.WindowBorderWidth(wnd, BorderForm, true);
    TCustomForm* child = Form->ActiveMDIChild();
    // The child's own icon, else the executable's small icon, else the system application icon.
    HICON icon = !child->Icon()->Empty() ? child->Icon()->Handle()
                 : ExecutableSmallIcon() != nullptr ? ExecutableSmallIcon()->Handle()
                                                    : ::LoadIconW(nullptr, IDI_APPLICATION);
    // The icon is a square of mh - 2 pixels, set one pixel inside the line and just after the
    // window border.
    const TPoint at{b + 1 + place.SL, place.TitleBottom + 1};
    DrawIconOpaque(*cache, TRect{at.X, at.Y, at.X + mh - 2, at.Y + mh - 2}, icon);
  }
  // Called before the loop so the items are hooked and carry their measure and draw handlers.
  InitMenuLine();
  TsSkinableMenus* menus = SkinableMenusOf(manager);
  TMenuItem* items = menu->Items();
  RECT formRect{};
  ::GetWindowRect(wnd, &formRect);
  TacMenuLinePen pen;
  // Subtracting the window's screen origin makes the rectangle form-relative. The extra border and
  // caption widths, the shadow, and 4 more rows when FSysExHeight is set then move it to where the
  // form sits in the cache.
  pen.Shift = TPoint{layer.ExtraBorderWidth(BorderForm) + place.SL - formRect.left,
                     layer.ExtraCaptionHeight(BorderForm) + place.ST + 4 * (FSysExHeight ? 1 : 0) -
                         formRect.top};
  pen.Menus = menus;
  pen.Position = childIcon ? 1 : 0;
  while (pen.Index < items->Count()) {
    TMenuItem* item = items->Items(pen.Index);
    // A group of the merged child's menu took the place of the item.
    if (item->GroupIndex() == pen.LastGroup || PaintMergedChildItems(item->GroupIndex(), pen) ||
        !item->Visible()) {
      // A skipped item takes no bar position, since only PaintMenuLineItem advances Position.
      ++pen.Index;
      continue;
    }
    // An item lacking either handler has not been hooked for skinned drawing. A menu that is not
    // owner-drawn then gets its full initialization again; an owner-drawn one gets only its line.
    if (!item->OnMeasureItem || !item->OnAdvancedDrawItem) {
      if (!menu->OwnerDraw()) {
        MenusInitialized = false;
        InitMenuLine();
      } else if (menus != nullptr) {
        menus->InitMenuLine(menu, true);
      }
    }
    // Parent items draw without accelerator underlines; merged items get an empty state.
    PaintMenuLineItem(item, TOwnerDrawState{odNoAccel, odReserved1}, pen);
    ++pen.Index;
  }
  // After the last parent item, a limit above any group index paints whatever merged items are
  // left.
  PaintMergedChildItems(0x7FFFFFFF, pen);
}

// Paints the next run of merged items whose groups do not exceed groupLimit. It returns true when
// that run starts at exactly groupLimit, which makes the caller skip the parent item. Example:
// parent groups 0, 1, 5 and merged groups 1, 2. At parent group 0 nothing qualifies. At group 1
// the merged group-1 item is painted and group 2 stops the run, so the parent item is skipped. At
// group 5 the group-2 item is painted, false comes back, and parent group 5 follows.
bool TsSkinProvider::PaintMergedChildItems(std::int32_t groupLimit, TacMenuLinePen& pen) {
  TMainMenu* merged = Form->Menu()->Merged();
  // Without a merged menu there is nothing to insert and the parent item is painted.
  if (merged == nullptr) return false;
  const int parentCount = Form->Menu()->Items()->Count();
  TMenuItem* items = merged->Items();
  bool result = false;
  for (int j = pen.NextChild; j < items->Count(); ++j) {
    const TMenuItem* first = items->Items(j);
    // A run only starts at a visible item with both draw handlers, past the last group taken and
    // within the limit.
    if (!first->Visible() || first->GroupIndex() <= pen.LastGroup ||
        first->GroupIndex() > groupLimit || !first->OnMeasureItem || !first->OnAdvancedDrawItem)
      continue;
    result = first->GroupIndex() >= groupLimit;
    for (int k = j; k < items->Count(); ++k) {
      TMenuItem* item = items->Items(k);
      // While parent items remain, a group past the limit ends the run so the parent item goes
      // first. After the last parent item, the run goes on to the end.
      if (item->GroupIndex() > groupLimit && pen.Index < parentCount) return result;
      pen.LastGroup = item->GroupIndex();
      pen.NextChild = k + 1;
      // LastGroup and NextChild move on for hidden items too, but only visible ones take a bar
      // position.
      if (item->Visible()) PaintMenuLineItem(item, TOwnerDrawState{}, pen);
    }
  }
  return result;
}

// Position is taken even when the rectangle call fails or nothing is drawn, which keeps later
// items on their own places.
void TsSkinProvider::PaintMenuLineItem(TMenuItem* item, TOwnerDrawState state, TacMenuLinePen& pen) {
  // Hidden items are not in the menu bar: its positions count the shown ones.
  HWND wnd = Form->Handle();
  RECT r{};
  if (::GetMenuItemRect(wnd, ::GetMenu(wnd), pen.Position++, &r) && item->OnAdvancedDrawItem &&
      pen.Menus != nullptr) {
    const TRect rect{r.left + pen.Shift.X, r.top + pen.Shift.Y, r.right + pen.Shift.X,
                     r.bottom + pen.Shift.Y};
    // MenuProvider points at this provider only while the draw handler runs, and is cleared right
    // after.
    pen.Menus->MenuProvider = this;
    item->OnAdvancedDrawItem(item, FCommonData->FCacheBmp->Canvas(), rect, state);
    pen.Menus->MenuProvider = nullptr;
  }
}

// True only when the registered MDI parent provider's form is an MDI parent whose active child has
// a handle, is maximized and shows a system menu.
bool MDIChildIconVisible() {
  const TsSkinProvider* parent = dynamic_cast<const TsSkinProvider*>(MDIParentProvider);
  if (parent == nullptr || parent->Form == nullptr || parent->Form->FormStyle() != fsMDIForm)
    return false;
  TCustomForm* child = parent->Form->ActiveMDIChild();
  return child != nullptr && child->HandleAllocated() && ::IsZoomed(child->Handle()) &&
         child->BorderIcons().Contains(biSystemMenu);
}

void TsSkinProvider::AC_WMContextMenu(TMessage& message) {
  // The form's popup is hooked again just before the previous procedure shows it, so it follows
  // the manager's current SkinnedPopups setting.
  if (TPopupMenu* popup = Form->PopupMenu())
    if (TsSkinManager* manager = FCommonData->ReadSkinManager())
      if (TsSkinableMenus* menus = SkinableMenusOf(manager))
        menus->HookPopupMenu(popup, manager->SkinnedPopups());
  CallPrevious(message);
}

void TsSkinProvider::AC_WMMeasureItem(TMessage& message) {
  const auto* measure = reinterpret_cast<const MEASUREITEMSTRUCT*>(message.LParam);
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  // Acts only on menu measure requests while the menu line is skinned, looking the item up by its
  // command ID. The message always goes on to the previous procedure.
  if (measure != nullptr && measure->CtlType == ODT_MENU && manager != nullptr &&
      FDrawNonClientArea && HasMenuLine(FrameInputs()))
    if (TMenuItem* item = Form->Menu()->FindItem(measure->itemID))
      if (TsSkinableMenus* menus = SkinableMenusOf(manager)) menus->InitItem(item, true);
  CallPrevious(message);
}

void TsSkinProvider::AC_WMInitMenuPopup(TMessage& message) {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr || !manager->SkinnedPopups()) {
    CallPrevious(message);
    return;
  }
  // The skinned window menu offers no sizing: the frame is the skin's.
  if (HIWORD(message.LParam) != 0)
    ::EnableMenuItem(reinterpret_cast<HMENU>(message.WParam), SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
  TMenuItem* windowMenu = Form->WindowMenu();
  // Earlier window-list entries are removed each time. The walk goes backwards so that removals do
  // not shift entries still to be checked.
  if (windowMenu != nullptr)
    for (int i = windowMenu->Count() - 1; i >= 0; --i)
      if ((windowMenu->Items(i)->Tag() & WindowListTag) != 0)
        windowMenu->Remove(windowMenu->Items(i));
  TMainMenu* bar = Form->Menu();
  // The list is built only for an MDI parent with children, and only when the popup being opened
  // is the Window menu's own. Any other popup goes to the previous procedure.
  if (Form->FormStyle() != fsMDIForm || Form->MDIChildCount() == 0 || windowMenu == nullptr ||
      bar == nullptr || bar->PopupHandle(windowMenu) != reinterpret_cast<HMENU>(message.WParam)) {
    CallPrevious(message);
    return;
  }
  // The Window menu's own commands bring themselves up to date before the list is made.
  for (int i = 0; i < windowMenu->Count(); ++i) windowMenu->Items(i)->InitiateAction();
  // The Window menu lists the shown children after a line, the active one checked.
  if (windowMenu->Count() == 0 || !windowMenu->Items(windowMenu->Count() - 1)->IsLine()) {
    auto line = std::make_unique<TMenuItem>(nullptr);
    line->SetCaption(u"-");
    windowMenu->Add(std::move(line));
  }
  for (int i = 0; i < Form->MDIChildCount(); ++i) {
    TCustomForm* child = Form->MDIChildren(i);
    if (!child->Visible()) continue;
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(child->Caption());
    item->OnClick = TNotifyEvent(this, &TsSkinProvider::ChildMenuItemClick);
    item->SetChecked(child == Form->ActiveMDIChild());
    // The child's index goes into the tag beside WindowListTag: child 3 gets 0x203.
    item->SetTag(i | WindowListTag);
    windowMenu->Add(std::move(item));
  }
  // Rebuilding puts the new items into the popup. The message is answered here, and the previous
  // procedure is not called.
  bar->RebuildPopup(windowMenu);
  message.Result = 0;
}

void TsSkinProvider::ChildMenuItemClick(TObject* Sender) {
  // Masking WindowListTag off gives back the index, turning 0x203 into 3. It is checked against
  // the current child count before that child is activated through the MDI client window.
  const std::intptr_t index = static_cast<TComponent*>(Sender)->Tag() & ~WindowListTag;
  if (index < Form->MDIChildCount() && Form->ClientHandle() != nullptr)
    ::SendMessageW(Form->ClientHandle(), WM_MDIACTIVATE,
                   reinterpret_cast<WPARAM>(Form->MDIChildren(static_cast<int>(index))->Handle()), 0);
}

namespace {

// Width in pixels of the overlay window set at the right end of the menu line.
constexpr std::int32_t MDIIconsWidth = 60;

// The overlay is three rows taller than a system menu bar.
std::int32_t MDIIconsHeight() { return ::GetSystemMetrics(SM_CYMENU) + 3; }

}  // namespace

void TsSkinProvider::AC_WMEnterMenuLoop(TMessage& message) {
  TCustomForm* child = Form->FormStyle() == fsMDIForm ? Form->ActiveMDIChild() : nullptr;
  // The overlay is set up only for an MDI parent with a maximized active child, and only once per
  // menu loop.
  if (!InMenu && child != nullptr && child->HandleAllocated() && ::IsZoomed(child->Handle())) {
    InMenu = true;
    // The borderless form is created on demand and destroyed when the loop ends.
    if (MDIIconsForm == nullptr) {
      MDIIconsForm = std::make_unique<TForm>(nullptr);
      MDIIconsForm->SetBorderStyle(bsNone);
    }
    TForm& icons = *MDIIconsForm;
    icons.SetTag(SkinExclusionTag);
    icons.SetVisible(false);
    icons.SetName(u"acMDIIcons");
    icons.OnPaint = TNotifyEvent(this, &TsSkinProvider::MdiIcoFormPaint);
    // Placed flush with the form's right border and right under the standard caption, then shown
    // without activation or redraw; MdiIcoFormPaint fills it from the cache.
    const std::int32_t b =
        SkinLayerRoutines().WindowBorderWidth(Form->Handle(), BorderForm, false);
    ::SetWindowPos(icons.Handle(), nullptr, Form->Left() + Form->Width() - b - MDIIconsWidth,
                   b + Form->Top() + StdCaptionHeight(FrameInputs()), MDIIconsWidth,
                   MDIIconsHeight(), SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  CallPrevious(message);
}

void TsSkinProvider::AC_WMExitMenuLoop(TMessage& message) {
  InMenu = false;
  // Because the overlay is destroyed at the end of each loop, the next loop creates and sets it up
  // anew.
  MDIIconsForm.reset();
  CallPrevious(message);
}

void TsSkinProvider::MdiIcoFormPaint(TObject* Sender) {
  auto* icons = dynamic_cast<TCustomForm*>(Sender);
  if (icons == nullptr || FCommonData->FCacheBmp == nullptr) return;
  // A dirty cache is rendered first so the copy is current.
  if (FCommonData->BGChanged) PaintAll();
  RECT own{}, form{};
  ::GetWindowRect(icons->Handle(), &own);
  ::GetWindowRect(Form->Handle(), &form);
  const TSkinLayerRoutines& layer = SkinLayerRoutines();
  // The copy source is the overlay's place relative to the form, plus the extended border, the
  // caption and the shadow, since the cache includes those around the form.
  const TRect shadow = ShadowSize();
  ::BitBlt(icons->Canvas()->Handle(), 0, 0, MDIIconsWidth, MDIIconsHeight(),
           FCommonData->FCacheBmp->Canvas()->Handle(),
           own.left - form.left + layer.ExtraBorderWidth(BorderForm) + shadow.Left,
           own.top - form.top + layer.ExtraCaptionHeight(BorderForm) + shadow.Top, SRCCOPY);
}
