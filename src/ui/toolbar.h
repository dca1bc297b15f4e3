// TToolBar and TToolButton: a bar that lines its buttons and other controls up left to right in
// the order they were added, and flat buttons with a picture of the bar's image list and an
// optional caption; kinds: button, check button, button with a drop-down menu, separator,
// divider, text button. The bar raises custom-draw events: first one for its background at the
// start of each paint, then one per visible button, each of which may take over the drawing.
#pragma once

#include <vector>

#include "ui/controls.h"
#include "ui/wincontrol.h"

class TCustomImageList;
class TPopupMenu;
class TToolBar;
class TToolButton;

VELMORA_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider,
             tbsTextButton);
// The state a button is drawn in.
VELMORA_ENUM(TCustomDrawStateFlag, cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused,
             cdsDefault, cdsHot, cdsMarked, cdsIndeterminate);
VELMORA_SET(TCustomDrawState, TCustomDrawStateFlag);
VELMORA_ENUM(TCustomDrawStage, cdPrePaint, cdPostPaint, cdPreErase, cdPostErase);
// Parts of a button's default look that a custom drawing turns off.
VELMORA_ENUM(TTBCustomDrawFlag, tbNoEdges, tbNoEtchedEffect);
VELMORA_SET(TTBCustomDrawFlags, TTBCustomDrawFlag);
VELMORA_ENUM(TEdgeBorder, ebLeft, ebTop, ebRight, ebBottom);
VELMORA_SET(TEdgeBorders, TEdgeBorder);
VELMORA_ENUM(TEdgeStyle, esNone, esRaised, esLowered);
// DefaultDraw False: the handler drew, the bar leaves that part alone.
VELMORA_EVENT(TTBAdvancedCustomDrawEvent,
              void(TToolBar* Sender, const TRect& ARect, TCustomDrawStage Stage,
                   bool& DefaultDraw));
VELMORA_EVENT(TTBAdvancedCustomDrawBtnEvent,
              void(TToolBar* Sender, TToolButton* Button, TCustomDrawState State,
                   TCustomDrawStage Stage, TTBCustomDrawFlags& Flags, bool& DefaultDraw));
// Sent to the bar when a button's drop-down menu has closed.
constexpr UINT CM_TOOLBARMENUCLOSED = WM_USER + 0x1000;

class TToolButton : public TGraphicControl {
  VELMORA_CLASS(TToolButton, TGraphicControl)

 public:
  explicit TToolButton(TComponent* owner);

  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // Pressed in: a check button between clicks.
  bool Down() const { return FDown; }
  void SetDown(bool value);
  // Opened below the button when it is clicked.
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* value) { FDropdownMenu = value; }
  // Highlighted, and shown in a third state; both are drawn like a pressed button.
  bool Marked() const { return FMarked; }
  void SetMarked(bool value);
  bool Indeterminate() const { return FIndeterminate; }
  void SetIndeterminate(bool value);
  // The position among the bar's buttons; -1 off a bar.
  int Index() const;
  // The state the bar reports to its button drawing event.
  TCustomDrawState DrawState() const;
  // A check button's click turns it down or up first; a drop-down button opens its menu.
  void Click() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  friend class TToolBar;
  TToolBar* Bar() const;

  TToolButtonStyle FStyle = tbsButton;
  int FImageIndex = -1;
  bool FDown = false;
  bool FPressed = false;
  bool FMarked = false;
  bool FIndeterminate = false;
  // Set by the bar for one paint when its drawing event drew the button.
  bool FCustomDrawn = false;
  TPopupMenu* FDropdownMenu = nullptr;
};

class TToolBar : public TCustomControl {
  VELMORA_CLASS(TToolBar, TCustomControl)
  VELMORA_MESSAGES(VELMORA_ON(TB_GETBUTTON, TBGetButton))

 public:
  explicit TToolBar(TComponent* owner);

  // Places `control` on the bar after the controls added before it.
  void Add(TControl* control);
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  TControl* Items(int index) const { return FItems[static_cast<size_t>(index)]; }
  // The tool buttons among the items, in their order.
  int ButtonCount() const;
  TToolButton* Buttons(int index) const;
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  // Shown for the button under the mouse and for disabled buttons; Images where missing.
  TCustomImageList* HotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* value);
  // Captions beside the pictures instead of under them.
  bool List() const { return FList; }
  void SetList(bool value);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int value);
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int value);
  // Buttons show their captions under their pictures.
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool value) { FFlat = value; }
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);
  // Edges drawn along the bar's sides.
  TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
  void SetEdgeBorders(TEdgeBorders value);
  TEdgeStyle EdgeInner() const { return FEdgeInner; }
  void SetEdgeInner(TEdgeStyle value);
  TEdgeStyle EdgeOuter() const { return FEdgeOuter; }
  void SetEdgeOuter(TEdgeStyle value);

  TTBAdvancedCustomDrawEvent OnAdvancedCustomDraw;
  TTBAdvancedCustomDrawBtnEvent OnAdvancedCustomDrawButton;

 protected:
  void AlignControls(TControl* control, TRect& rect) override;
  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Relayout();
  void PaintEdges();
  // TB_GETBUTTON as a native bar answers it: the button of that index, itself in dwData.
  void TBGetButton(TMessage& message);

  std::vector<TControl*> FItems;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FHotImages = nullptr;
  TCustomImageList* FDisabledImages = nullptr;
  bool FList = false;
  int FButtonHeight = 22;
  int FButtonWidth = 23;
  bool FShowCaptions = false;
  bool FFlat = true;
  int FBorderWidth = 0;
  TEdgeBorders FEdgeBorders;
  TEdgeStyle FEdgeInner = esRaised;
  TEdgeStyle FEdgeOuter = esLowered;
};
