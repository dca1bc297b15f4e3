// The standard controls: TLabel (painted by its parent), and over the system's own windows
// TEdit, TMemo, TButton, TCheckBox, TRadioButton, TComboBox and TListBox; TGroupBox, a framed
// container with a caption.
#pragma once

#include <memory>

#include "base/stringlist.h"
#include "ui/gdi_handles.h"
#include "ui/wincontrol.h"

VELMORA_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter);
// The edges of a bevel, and how an edit's bevel is drawn.
VELMORA_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace);
VELMORA_ENUM(TBevelKind, bkNone, bkTile, bkSoft, bkFlat);
// Where a push button puts its image beside the caption.
VELMORA_ENUM(TImageAlignment, iaLeft, iaRight, iaTop, iaBottom, iaCenter);

class TCustomImageList;

// The room kept free around a push button's image.
struct TImageMargins {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};
VELMORA_ENUM(TTextLayout, tlTop, tlCenter, tlBottom);
VELMORA_ENUM(TEllipsisPosition, epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis);
VELMORA_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase);
VELMORA_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth);
VELMORA_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed);
VELMORA_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed,
             csOwnerDrawVariable);
// How an owner-drawn item is to be drawn.
VELMORA_ENUM(TOwnerDrawStateFlag, odSelected, odGrayed, odDisabled, odChecked, odFocused,
             odDefault, odHotLight, odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2,
             odComboBoxEdit);
VELMORA_SET(TOwnerDrawState, TOwnerDrawStateFlag);
VELMORA_EVENT(TDrawItemEvent,
              void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State));

// Item lists of list and combo boxes: kept by the control and mirrored into its window, so that
// they survive the window's recreation.
class TControlItems : public TStrings {
 public:
  struct TMessages {
    UINT AddString, InsertString, DeleteString, ResetContent;
  };
  TControlItems(TWinControl* control, TMessages messages) : FControl(control), FMessages(messages) {}

  void InsertObject(int index, const String& s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;
  // Fills a newly made window with the items.
  void WriteToWindow();

 protected:
  int GetCount() const override { return FList.Count(); }
  String Get(int index) const override { return FList.Strings(index); }
  TObject* GetObject(int index) const override { return FList.Objects(index); }
  void PutObject(int index, TObject* object) override { FList.SetObjects(index, object); }

 private:
  TWinControl* FControl;
  TMessages FMessages;
  TStringList FList;
};

class TCustomLabel : public TGraphicControl {
  VELMORA_CLASS(TCustomLabel, TGraphicControl)
  VELMORA_MESSAGES(VELMORA_ON(CM_TEXTCHANGED, CMTextChanged),
                   VELMORA_ON(CM_FONTCHANGED, CMFontChanged))

 public:
  explicit TCustomLabel(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  bool Transparent() const { return !FControlStyle.Contains(csOpaque); }
  void SetTransparent(bool value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool value);
  // Where a text that does not fit is cut for "..."; only a label without AutoSize is cut.
  TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition value);

 protected:
  void Paint() override;
  // What DoDrawText draws of `text` in `rect`: with an ellipsis position (and AutoSize off) the
  // flags get the ellipsis in place of tab expansion, and a wrapped text with an end or word
  // ellipsis loses its last words (or characters) until it fits the client height with "..."
  // after it. `measure` measures like DrawTextW with DT_CALCRECT; the font is selected in dc.
  String EllipsisText(HDC dc, const String& text, const RECT& rect, UINT& flags, int fontHeight,
                      int (*measure)(HDC dc, const String& text, RECT& rect, UINT flags));
  void Loaded() override;
  // Fits the bounds to the text when AutoSize, keeping the edge the alignment holds.
  void AdjustBounds();
  // Draws, or with DT_CALCRECT measures, the caption in `rect`; skinned labels draw their own.
  virtual void DoDrawText(HDC dc, RECT& rect, UINT flags);

 private:
  UINT DrawTextFlags() const;
  void CMTextChanged(TMessage& message);
  void CMFontChanged(TMessage& message);

  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FAutoSize = true;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  TEllipsisPosition FEllipsisPosition = epNone;
};

class TLabel : public TCustomLabel {
  VELMORA_CLASS(TLabel, TCustomLabel)

 public:
  explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}

  static void Published(TPublished<TLabel>& p);
};

class TCustomEdit : public TWinControl {
  VELMORA_CLASS(TCustomEdit, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_COMMAND, CNCommand),
                   VELMORA_ON(CM_TEXTCHANGED, CMTextChanged))

 public:
  explicit TCustomEdit(TComponent* owner);

  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  Char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(Char value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool value) { FAutoSelect = value; }
  // False gives a single border of one pixel in place of the sunken client edge.
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value);
  // The bevel a skin's rendering of the edit insets its text by.
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind value) { FBevelKind = value; }
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value) { FBevelInner = value; }
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value) { FBevelOuter = value; }
  // Shown greyed while the edit is empty (the system's cue banner).
  const String& TextHint() const { return FTextHint; }
  void SetTextHint(const String& value);
  bool Modified() const;
  void SetModified(bool value);

  int SelStart();
  void SetSelStart(int value);
  int SelLength();
  void SetSelLength(int value);
  String SelText();
  void SelectAll();
  void Clear() { SetText(String()); }

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;
  void DestroyWnd() override;
  // Runs OnChange when the text differs from the text of the last change.
  virtual void Change();
  void DoEnter() override;

 private:
  void CNCommand(TMessage& message);
  void CMTextChanged(TMessage& message);

  int FMaxLength = 0;
  bool FReadOnly = false;
  TEditCharCase FCharCase = ecNormal;
  TAlignment FAlignment = taLeftJustify;
  Char FPasswordChar = 0;
  TBorderStyle FBorderStyle = bsSingle;
  bool FAutoSelect = true;
  bool FCtl3D = true;
  TBevelKind FBevelKind = bkNone;
  TBevelCut FBevelInner = bvRaised;
  TBevelCut FBevelOuter = bvLowered;
  String FTextHint;
  bool FModified = false;
  String FChangedText;  // the text OnChange last reported
};

class TEdit : public TCustomEdit {
  VELMORA_CLASS(TEdit, TCustomEdit)

 public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}

  static void Published(TPublished<TEdit>& p);
};

class TMemo : public TCustomEdit {
  VELMORA_CLASS(TMemo, TCustomEdit)
  VELMORA_MESSAGES(VELMORA_ON(WM_GETDLGCODE, WMGetDlgCode))

 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;

  // The text as lines.
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(const TStrings* value) { FLines->Assign(value); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool value) { FWantReturns = value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool value) { FWantTabs = value; }

  static void Published(TPublished<TMemo>& p);

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  void WMGetDlgCode(TMessage& message);

  std::unique_ptr<TStrings> FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  bool FWantReturns = true;
  bool FWantTabs = false;
};

// A caption in a window of its own (a static control), with the edit-like bevel settings.
class TStaticText : public TWinControl {
  VELMORA_CLASS(TStaticText, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CM_TEXTCHANGED, CMTextChanged))

 public:
  explicit TStaticText(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  // Kept for a skin to choose its look by; the system static draws no bevel.
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind value) { FBevelKind = value; }
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value) { FBevelInner = value; }
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value) { FBevelOuter = value; }

  static void Published(TPublished<TStaticText>& p);

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  void CMTextChanged(TMessage& message);

  TAlignment FAlignment = taLeftJustify;
  TBevelKind FBevelKind = bkNone;
  TBevelCut FBevelInner = bvRaised;
  TBevelCut FBevelOuter = bvLowered;
};

class TButton : public TWinControl {
  VELMORA_CLASS(TButton, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_COMMAND, CNCommand), VELMORA_ON(CM_DIALOGKEY, CMDialogKey),
                   VELMORA_ON(CM_FOCUSCHANGED, CMFocusChanged))

 public:
  explicit TButton(TComponent* owner);

  // Enter presses a default button (unless another button has the focus), Escape a cancel one.
  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  // Set as the form's ModalResult by a click.
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }
  void Click() override;

  // The image shown beside the caption: ImageIndex of Images, and for each state its own index
  // (-1 or out of range shows ImageIndex).
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value) { SetImageIndexOf(FImageIndex, value); }
  int HotImageIndex() const { return FHotImageIndex; }
  void SetHotImageIndex(int value) { SetImageIndexOf(FHotImageIndex, value); }
  int PressedImageIndex() const { return FPressedImageIndex; }
  void SetPressedImageIndex(int value) { SetImageIndexOf(FPressedImageIndex, value); }
  // Shown while the button has the focus.
  int SelectedImageIndex() const { return FSelectedImageIndex; }
  void SetSelectedImageIndex(int value) { SetImageIndexOf(FSelectedImageIndex, value); }
  int DisabledImageIndex() const { return FDisabledImageIndex; }
  void SetDisabledImageIndex(int value) { SetImageIndexOf(FDisabledImageIndex, value); }
  TImageAlignment ImageAlignment() const { return FImageAlignment; }
  void SetImageAlignment(TImageAlignment value);
  const TImageMargins& ImageMargins() const { return FImageMargins; }
  void SetImageMargins(const TImageMargins& value);

  static void Published(TPublished<TButton>& p);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;
  void Notification(TComponent* component, TOperation operation) override;
  // The window shows the default-button look, or not (an owner-drawn button repaints instead).
  virtual void SetButtonStyle(bool isDefault);
  // Draws as the default button now.
  bool Active() const { return FActive; }

 private:
  void SetImageIndexOf(int& field, int value);
  // Hands the window the images of its states (the system button draws them).
  void UpdateImages();
  void CNCommand(TMessage& message);
  void CMDialogKey(TMessage& message);
  void CMFocusChanged(TMessage& message);

  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;
  int FModalResult = 0;
  TCustomImageList* FImages = nullptr;
  int FImageIndex = -1;
  int FHotImageIndex = -1;
  int FPressedImageIndex = -1;
  int FSelectedImageIndex = -1;
  int FDisabledImageIndex = -1;
  TImageAlignment FImageAlignment = iaLeft;
  TImageMargins FImageMargins;
  TImageListHandle FStateImages;
};

class TCheckBox : public TWinControl {
  VELMORA_CLASS(TCheckBox, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_COMMAND, CNCommand))

 public:
  explicit TCheckBox(TComponent* owner);

  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
  // Setting a new state runs OnClick.
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool value) { FAllowGrayed = value; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);

  static void Published(TPublished<TCheckBox>& p);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;

 private:
  void Toggle();
  void CNCommand(TMessage& message);

  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
};

class TRadioButton : public TWinControl {
  VELMORA_CLASS(TRadioButton, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_COMMAND, CNCommand))

 public:
  explicit TRadioButton(TComponent* owner);

  // Checking a button clears its siblings and runs OnClick.
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);

  static void Published(TPublished<TRadioButton>& p);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;

 private:
  void CNCommand(TMessage& message);

  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};

class TCustomGroupBox : public TCustomControl {
  VELMORA_CLASS(TCustomGroupBox, TCustomControl)
  VELMORA_MESSAGES(VELMORA_ON(CM_TEXTCHANGED, CMTextChanged))

 public:
  explicit TCustomGroupBox(TComponent* owner);

 protected:
  void AdjustClientRect(TRect& rect) override;
  void Paint() override;

 private:
  void CMTextChanged(TMessage& message);
};

class TGroupBox : public TCustomGroupBox {
  VELMORA_CLASS(TGroupBox, TCustomGroupBox)

 public:
  explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}

  static void Published(TPublished<TGroupBox>& p);
};

// The combo box's members; TComboBox publishes them.
class TCustomComboBox : public TWinControl {
  VELMORA_CLASS(TCustomComboBox, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_COMMAND, CNCommand), VELMORA_ON(CN_DRAWITEM, CNDrawItem),
                   VELMORA_ON(CN_MEASUREITEM, CNMeasureItem))

 public:
  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;

  TStrings* Items() const { return FItems.get(); }
  void SetItems(const TStrings* value) { FItems->Assign(value); }
  // -1 when no item is selected.
  int ItemIndex() const;
  void SetItemIndex(int value);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int value) { FDropDownCount = value; }
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  bool DroppedDown();
  void SetDroppedDown(bool value);
  // The height of the items and of the closed box in the owner-drawn styles.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  // The item's device context while an owner-drawn item is drawn.
  TCanvas* Canvas() const { return FCanvas.get(); }

  // Draws an item of the owner-drawn styles on Canvas, whose brush and font are set for the
  // item's state; without a handler the item's text is drawn.
  TDrawItemEvent OnDrawItem;
  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  void Loaded() override;
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;
  void DestroyWnd() override;
  virtual void Change();
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);

 private:
  void CNCommand(TMessage& message);
  void CNDrawItem(TMessage& message);
  void CNMeasureItem(TMessage& message);
  bool OwnerDrawn() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }

  std::unique_ptr<TControlItems> FItems;
  std::unique_ptr<TCanvas> FCanvas;
  int FItemHeight = 16;
  TComboBoxStyle FStyle = csDropDown;
  int FItemIndex = -1;  // kept while there is no window
  int FDropDownCount = 8;
  int FMaxLength = 0;
};

class TComboBox : public TCustomComboBox {
  VELMORA_CLASS(TComboBox, TCustomComboBox)

 public:
  explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}

  static void Published(TPublished<TComboBox>& p);
};

// The list box's members; TListBox publishes them.
class TCustomListBox : public TWinControl {
  VELMORA_CLASS(TCustomListBox, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_COMMAND, CNCommand))

 public:
  explicit TCustomListBox(TComponent* owner);
  ~TCustomListBox() override;

  TStrings* Items() const { return FItems.get(); }
  void SetItems(const TStrings* value) { FItems->Assign(value); }
  int ItemIndex() const;
  void SetItemIndex(int value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  // Several items can be selected (with Shift and Ctrl); changing it remakes the window.
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  // As the list control answers: the number of selected items, -1 in a single-selection list.
  int SelCount();
  // Whether item `index` is selected; an index outside the items raises EListError.
  bool Selected(int index);
  void SetSelected(int index, bool value);

 protected:
  void Loaded() override;
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;
  void DestroyWnd() override;

 private:
  void CNCommand(TMessage& message);
  void CheckIndex(int index) const;
  void SelectInWindow(int index);

  std::unique_ptr<TControlItems> FItems;
  int FItemIndex = -1;
  TBorderStyle FBorderStyle = bsSingle;
  int FItemHeight = 0;  // 0: the font's
  bool FMultiSelect = false;
};

class TListBox : public TCustomListBox {
  VELMORA_CLASS(TListBox, TCustomListBox)

 public:
  explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}

  static void Published(TPublished<TListBox>& p);
};
