// Pop-up menus: TMenuItem (a caption, "-" for a separator, an image index, a tag, visibility,
// enabling, a check mark, a shortcut, a column break, OnClick and sub-items it owns) and
// TPopupMenu, shown at a screen point by the system's menu loop, or by the tracker a test puts in
// its place.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/component.h"
#include "ui/shortcuts.h"
#include "ui/win32.h"

class TImageList;

// Where an item starts a new column: mbBarBreak with a line between the columns.
VELMORA_ENUM(TMenuBreak, mbNone, mbBreak, mbBarBreak);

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

  // Sub-items, owned by this item from Add until Remove.
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const { return FItems[static_cast<size_t>(index)].get(); }
  void Add(std::unique_ptr<TMenuItem> item);
  void Insert(int index, std::unique_ptr<TMenuItem> item);
  std::unique_ptr<TMenuItem> Remove(TMenuItem* item);
  void Clear() { FItems.clear(); }
  // The place of a sub-item; -1 when it is not one.
  int IndexOf(const TMenuItem* item) const;
  TMenuItem* Parent() const { return FParent; }

  // Runs OnClick, as choosing the item does.
  virtual void Click();

  TNotifyEvent OnClick;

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
  TMenuItem* FParent = nullptr;
  std::vector<std::unique_ptr<TMenuItem>> FItems;
};

// Shows a built menu at a screen point and answers the command of the chosen item, 0 for none.
using TPopupTracker = std::function<UINT(HMENU menu, int x, int y)>;

class TPopupMenu : public TComponent {
  VELMORA_CLASS(TPopupMenu, TComponent)

 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  // The root item: the menu's items are its sub-items.
  TMenuItem* Items() const { return FItems.get(); }
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* value) { FImages = value; }
  // The control the menu was last shown for.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* value) { FPopupComponent = value; }

  // Shows the visible items at (x, y) in screen coordinates and clicks the one chosen.
  void Popup(int x, int y);
  // Puts a separator line right after `item` among its parent's items; nothing for an item
  // without a parent.
  void InsertNewLineAfter(TMenuItem* item);

  TNotifyEvent OnPopup;

 private:
  std::unique_ptr<TMenuItem> FItems;
  TImageList* FImages = nullptr;
  TComponent* FPopupComponent = nullptr;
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

// The command a shown menu gives the item with that caption (the first such, depth first);
// 0 when none. For trackers that choose an item by its caption.
UINT FindMenuCommand(HMENU menu, const String& caption);
