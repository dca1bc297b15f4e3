// Pop-up menus: TMenuItem (a caption, "-" for a separator, an image index, a tag, visibility,
// enabling, a check mark, a shortcut, a column break, OnClick and sub-items it owns) and
// TPopupMenu, shown at a screen point by the system's menu loop, or by the tracker a test puts in
// its place. An owner-drawn menu measures and draws its items through their events, called with
// a canvas from the owner window's WM_MEASUREITEM and WM_DRAWITEM.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/component.h"
#include "ui/shortcuts.h"
#include "ui/stdctrls.h"
#include "ui/win32.h"

class TBasicAction;
class TBitmap;
class TCanvas;
class TCustomImageList;
class TImageList;
class TMenu;
struct TMenuBuild;

// Where an item starts a new column: mbBarBreak with a line between the columns.
VELMORA_ENUM(TMenuBreak, mbNone, mbBreak, mbBarBreak);
VELMORA_ENUM(TMenuAnimations, maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone);
VELMORA_SET(TMenuAnimation, TMenuAnimations);

VELMORA_EVENT(TMenuMeasureItemEvent,
              void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height));
VELMORA_EVENT(TAdvancedMenuDrawItemEvent,
              void(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State));
VELMORA_EVENT(TMenuDrawItemEvent,
              void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected));

class TMenuItem : public TComponent {
  VELMORA_CLASS(TMenuItem, TComponent)

 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value) { FCaption = value; }
  bool IsLine() const { return FCaption == u"-"; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value) { FImageIndex = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool value) { FChecked = value; }
  // A checked radio item shows a dot instead of a check mark.
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool value) { FRadioItem = value; }
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak value) { FBreak = value; }
  // Shown after the caption; the menu does not answer the keys itself.
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value) { FShortCut = value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }
  // The item's own picture, made on first use; an empty bitmap means none.
  TBitmap* Bitmap();
  bool HasBitmap() const;
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value) { FGroupIndex = value; }
  // The default item of its menu, drawn bold.
  bool Default() const { return FDefault; }
  void SetDefault(bool value) { FDefault = value; }
  // Pictures for the sub-items in place of the menu's Images.
  TCustomImageList* SubMenuImages() const { return FSubMenuImages; }
  void SetSubMenuImages(TCustomImageList* value) { FSubMenuImages = value; }

  // Sub-items, owned by this item from Add until Remove. A stored description makes its form
  // the owner of the items as well: an item freed by either leaves the other.
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const { return FItems[static_cast<size_t>(index)].get(); }
  void Add(std::unique_ptr<TMenuItem> item);
  void Insert(int index, std::unique_ptr<TMenuItem> item);
  std::unique_ptr<TMenuItem> Remove(TMenuItem* item);
  void Clear() { FItems.clear(); }
  // The place of a sub-item; -1 when it is not one.
  int IndexOf(const TMenuItem* item) const;
  TMenuItem* Parent() const { return FParent; }
  // The menu whose root item this item lies under; nullptr for a loose item.
  TMenu* GetParentMenu() const;

  // Runs OnClick, as choosing the item does.
  virtual void Click();
  // The command the item stands for; nullptr for none. It is let go when freed.
  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* value);
  // Asks the item's action to bring itself up to date, as before the item is shown.
  void InitiateAction();
  // Tells the item's main menu that its items changed, so that the menu bar is built again.
  void MenuChanged();
  // What an owner-drawn menu asks of the item: OnMeasureItem, else the caption's size; then
  // OnAdvancedDrawItem, else OnDrawItem, else the caption on the menu colours.
  void MeasureItem(TCanvas* canvas, int& width, int& height);
  void AdvancedDrawItem(TCanvas* canvas, TRect r, TOwnerDrawState state);

  TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
  TMenuDrawItemEvent OnDrawItem;

  // Stored inside their menu or parent item, which takes them as sub-items when read.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Notification(TComponent* component, TOperation operation) override;

  static void Published(TPublished<TMenuItem>& p);

 private:
  String FCaption;
  int FImageIndex = -1;
  bool FVisible = true;
  bool FEnabled = true;
  bool FChecked = false;
  bool FRadioItem = false;
  TMenuBreak FBreak = mbNone;
  TShortCut FShortCut = scNone;
  int FHelpContext = 0;
  int FGroupIndex = 0;
  bool FDefault = false;
  TCustomImageList* FSubMenuImages = nullptr;
  std::unique_ptr<TBitmap> FBitmap;
  TBasicAction* FAction = nullptr;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on a menu's root item
  std::vector<std::unique_ptr<TMenuItem>> FItems;

  friend class TMenu;
};

// What pop-up and main menus share: the root item, the pictures, and whether the items are
// owner drawn.
class TMenu : public TComponent {
  VELMORA_CLASS(TMenu, TComponent)

 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;

  // The root item: the menu's items are its sub-items.
  TMenuItem* Items() const { return FItems.get(); }
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* value) { FImages = value; }
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool value) { FOwnerDraw = value; }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode value) { FBiDiMode = value; }
  // The window that owns the menu while it is shown; 0 when none was given.
  HWND WindowHandle() const { return FWindowHandle; }
  void SetWindowHandle(HWND value) { FWindowHandle = value; }

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  static void Published(TPublished<TMenu>& p);

 private:
  std::unique_ptr<TMenuItem> FItems;
  TImageList* FImages = nullptr;
  bool FOwnerDraw = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  HWND FWindowHandle = nullptr;
};

// A form's menu bar, built from the items when the form shows it and again after MenuChanged.
// Its commands arrive as the form's WM_COMMAND.
class TMainMenu : public TMenu {
  VELMORA_CLASS(TMainMenu, TMenu)

 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;

  // Whether an MDI child's menu is merged into its parent's menu bar.
  bool AutoMerge() const { return FAutoMerge; }
  void SetAutoMerge(bool value) { FAutoMerge = value; }
  // Shows the items of an MDI child's menu in this menu bar until Unmerge: a group of the
  // merged menu replaces this menu's items of that GroupIndex, and the groups take their places
  // in GroupIndex order. One menu is merged at a time; nullptr merges none.
  void Merge(TMainMenu* menu);
  void Unmerge(TMainMenu* menu);
  TMainMenu* Merged() const { return FMerged; }
  // The top-line items the menu bar shows, merged ones included, in their order.
  std::vector<TMenuItem*> BarItems() const;
  // The menu bar, built on first use.
  HMENU Handle();
  // Builds the menu bar again and shows it in the owner window, when there is one.
  void MenuChanged();
  // The pop-up the menu bar shows for an item with sub-items; nullptr when none is built.
  HMENU PopupHandle(const TMenuItem* item) const;
  // Builds that pop-up again in place, for items changed while it opens.
  void RebuildPopup(const TMenuItem* item);
  // The item the menu bar gives that command; nullptr for none.
  TMenuItem* FindItem(UINT command) const;
  // Clicks the item of a menu-bar command; false when the command is none of this menu's.
  bool DispatchCommand(UINT command);

  static void Published(TPublished<TMainMenu>& p);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool FAutoMerge = false;
  TMainMenu* FMerged = nullptr;
  TMainMenu* FMergedInto = nullptr;  // the bar this menu is merged into
  std::unique_ptr<TMenuBuild> FBuild;
};

// Shows a built menu at a screen point and answers the command of the chosen item, 0 for none.
using TPopupTracker = std::function<UINT(HMENU menu, int x, int y)>;

class TPopupMenu : public TMenu {
  VELMORA_CLASS(TPopupMenu, TMenu)

 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  TMenuAnimation MenuAnimation() const { return FMenuAnimation; }
  void SetMenuAnimation(TMenuAnimation value) { FMenuAnimation = value; }
  // The control the menu was last shown for.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* value) { FPopupComponent = value; }

  // Shows the visible items at (x, y) in screen coordinates and clicks the one chosen.
  void Popup(int x, int y);
  // Puts a separator line right after `item` among its parent's items; nothing for an item
  // without a parent.
  void InsertNewLineAfter(TMenuItem* item);

  TNotifyEvent OnPopup;

  static void Published(TPublished<TPopupMenu>& p);

 private:
  TComponent* FPopupComponent = nullptr;
  TMenuAnimation FMenuAnimation;
};

// Puts `tracker` in place of the system's menu loop for the guard's lifetime.
class TPopupTrackerOverride {
 public:
  explicit TPopupTrackerOverride(TPopupTracker tracker);
  ~TPopupTrackerOverride();
  TPopupTrackerOverride(const TPopupTrackerOverride&) = delete;
  TPopupTrackerOverride& operator=(const TPopupTrackerOverride&) = delete;

 private:
  TPopupTracker FPrevious;
};

// WM_MEASUREITEM and WM_DRAWITEM of an item of an owner-drawn menu being shown, handled by the
// item; false for any other message, which the owner window handles itself.
bool DispatchMenuOwnerDraw(TMessage& message);

// The command a shown menu gives the item with that caption (the first such, depth first);
// 0 when none. For trackers that choose an item by its caption.
UINT FindMenuCommand(HMENU menu, const String& caption);
