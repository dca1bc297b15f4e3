// Further controls: TPanel (a bevelled container with a caption), TBevel, TRadioGroup (a group
// box of radio buttons made from a list of items), TImage (a picture, stretched on request) and
// TTimer.
#pragma once

#include <memory>
#include <vector>

#include "ui/objinstance.h"
#include "ui/picture.h"
#include "ui/stdctrls.h"

using TPanelBevel = TBevelCut;
VELMORA_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine,
             bsSpacer);
VELMORA_ENUM(TBevelStyle, bsLowered, bsRaised);

class TCustomPanel : public TCustomControl {
  VELMORA_CLASS(TCustomPanel, TCustomControl)
  VELMORA_MESSAGES(VELMORA_ON(CM_TEXTCHANGED, CMTextChanged))

 public:
  explicit TCustomPanel(TComponent* owner);

  TPanelBevel BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel value);
  TPanelBevel BevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  // Whether a themed panel shows its parent's background instead of its colour. The system
  // here draws no themes, so the panel paints its colour either way.
  bool ParentBackground() const { return FParentBackground; }
  void SetParentBackground(bool value) { FParentBackground = value; }
  // bsSingle adds a sunken edge around the window.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

 protected:
  void CreateParams(TCreateParams& params) override;
  void AdjustClientRect(TRect& rect) override;
  void Paint() override;

 private:
  void CMTextChanged(TMessage& message);

  TPanelBevel FBevelOuter = bvRaised;
  TPanelBevel FBevelInner = bvNone;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TAlignment FAlignment = taCenter;
  bool FParentBackground = true;
  TBorderStyle FBorderStyle = bsNone;
};

class TPanel : public TCustomPanel {
  VELMORA_CLASS(TPanel, TCustomPanel)

 public:
  explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}

  static void Published(TPublished<TPanel>& p);
};

class TBevel : public TGraphicControl {
  VELMORA_CLASS(TBevel, TGraphicControl)

 public:
  explicit TBevel(TComponent* owner);

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape value);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle value);

  static void Published(TPublished<TBevel>& p);

 protected:
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

class TRadioGroup : public TCustomGroupBox {
  VELMORA_CLASS(TRadioGroup, TCustomGroupBox)
  VELMORA_MESSAGES(VELMORA_ON(WM_SIZE, WMSize), VELMORA_ON(CM_FONTCHANGED, CMFontChanged),
                   VELMORA_ON(CM_ENABLEDCHANGED, CMEnabledChanged))

 public:
  explicit TRadioGroup(TComponent* owner);
  ~TRadioGroup() override;

  // One radio button per line; changing the list rebuilds the buttons.
  TStrings* Items() const { return FItems.get(); }
  void SetItems(const TStrings* value) { FItems->Assign(value); }
  // The checked item, -1 for none. Setting another item checks it and runs OnClick.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  int Columns() const { return FColumns; }
  void SetColumns(int value);

  static void Published(TPublished<TRadioGroup>& p);

 protected:
  void Loaded() override;

 private:
  class TGroupButton;

  void UpdateButtons();
  void ArrangeButtons();
  void ButtonClick(TObject* sender);
  void WMSize(TMessage& message);
  void CMFontChanged(TMessage& message);
  void CMEnabledChanged(TMessage& message);

  std::unique_ptr<TStringList> FItems;
  std::vector<TRadioButton*> FButtons;
  int FItemIndex = -1;
  int FColumns = 1;
  bool FUpdating = false;
};

class TImage : public TGraphicControl {
  VELMORA_CLASS(TImage, TGraphicControl)

 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TPicture* value) { FPicture->Assign(value); }
  // The picture fills the control.
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);

  static void Published(TPublished<TImage>& p);

 protected:
  void Paint() override;

 private:
  TRect DestRect() const;
  void PictureChanged(TObject* sender);

  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FProportional = false;
  bool FTransparent = false;
  bool FAutoSize = false;
};

// Runs OnTimer every Interval milliseconds while Enabled, on the message loop.
class TTimer : public TComponent {
  VELMORA_CLASS(TTimer, TComponent)

 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  // Enabling a timer that already runs changes nothing: its period goes on where it was.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  int Interval() const { return FInterval; }
  void SetInterval(int value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(const TNotifyEvent& value);

  static void Published(TPublished<TTimer>& p);

 protected:
  virtual void Timer();

 private:
  void UpdateTimer();
  void WndProc(TMessage& message);

  bool FEnabled = true;
  int FInterval = 1000;
  TNotifyEvent FOnTimer;
  TUtilWindow FWindow;
};
