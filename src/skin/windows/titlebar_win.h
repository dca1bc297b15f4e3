// TsTitleBar: a component on a form that adds items to the skinned caption (buttons, buttons with
// a drop-down menu, tabs in groups, spacers and information labels, TacTitleBarItem in
// TacTitleItems). It keeps the items' sizes, states and fonts and lays them out in the bar the
// form's skin provider gives it; the provider paints them, hit-tests them and routes the mouse to
// them. Each item may fade between its looks through a layered window (TacItemAnimation).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/collection.h"
#include "base/component.h"
#include "base/drawingtools.h"
#include "skin/windows/captionfade.h"
#include "skin/windows/titlebarlayout.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/imagelist.h"
#include "ui/extctrls.h"
#include "ui/stdctrls.h"

class TacGlowForm;
class TCustomImageList;
class THintWindow;
class TPopupMenu;
class TsTitleBar;
class TacTitleBarItem;
class TacItemAnimation;

// The font an item is measured and drawn with: the system caption font, with what the switches
// that are off take from Font instead. The colour and glow switches are read by the painter.
class TacFontData : public TPersistent {
  VELMORA_CLASS(TacFontData, TPersistent)

 public:
  TacFontData();
  ~TacFontData() override;

  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* value) { FFont->Assign(value); }
  TColor GlowColor() const { return FGlowColor; }
  void SetGlowColor(TColor value);
  std::int32_t GlowSize() const { return FGlowSize; }
  void SetGlowSize(std::int32_t value);
  // Index 0 UseSysColor, 1 UseSysFontName, 2 UseSysGlowing, 3 UseSysSize, 4 UseSysStyle.
  bool UseSys(int index) const { return FUseSys[static_cast<std::size_t>(index)]; }
  void SetUseSys(int index, bool value);
  bool UseSysColor() const { return UseSys(0); }
  bool UseSysFontName() const { return UseSys(1); }
  bool UseSysGlowing() const { return UseSys(2); }
  bool UseSysSize() const { return UseSys(3); }
  bool UseSysStyle() const { return UseSys(4); }

  HWND WndHandle = nullptr;
  std::unique_ptr<TFont> UsedFont;
  std::unique_ptr<TBitmap> GlowMask;

  static void Published(TPublished<TacFontData>& p);

 private:
  void RepaintOwnerFrame();

  std::array<bool, 5> FUseSys{true, true, true, true, true};
  std::unique_ptr<TFont> FFont;
  std::int32_t FGlowSize = 0;
  TColor FGlowColor = 0x808080;
};

// The skin section an item is painted with, chosen by the provider.
struct TacItemSkinData {
  std::int32_t SkinIndex = -1;
};

struct TacTitleItemDrawData {
  TRect ARect;
  TBitmap* Bmp = nullptr;
};
VELMORA_EVENT(TacDrawItemEvent, void(TacTitleBarItem* Item, TacTitleItemDrawData& ADrawData));
VELMORA_EVENT(TacInternalDrawEvent, void(TacTitleBarItem* Item, TRect R, TBitmap* Bmp));

class TacTitleBarItem : public TCollectionItem {
  VELMORA_CLASS(TacTitleBarItem, TCollectionItem)

 public:
  explicit TacTitleBarItem(TCollection* collection);
  ~TacTitleBarItem() override;
  String DisplayName() const override { return FName; }

  TsTitleBar* TitleBar() const;

  // Published properties.
  TacItemAlign Align() const { return FAlign; }
  void SetAlign(TacItemAlign value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  // Index 0 AutoSize, 1 Enabled, 2 Visible.
  bool Flag(int index) const;
  void SetFlag(int index, bool value);
  bool AutoSize() const { return FAutoSize; }
  bool Enabled() const { return FEnabled; }
  bool Visible() const { return FVisible; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value) { FCursor = value; }
  bool Down() const { return FDown; }
  void SetDown(bool value);
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* value) { FDropdownMenu = value; }
  TacFontData* FontData() const { return FFontData.get(); }
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& value) { FHint = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value) { FShowHint = value; }
  // Index 0 DisabledImageIndex, 1 ImageIndex, 2 HotImageIndex, 3 PressedImageIndex,
  // 4 NumGlyphs, 5 Spacing, 6 Height, 7 Width, 8 GroupIndex.
  std::int32_t IntValue(int index) const;
  void SetIntValue(int index, std::int32_t value);
  std::int32_t DisabledImageIndex() const { return FDisabledImageIndex; }
  std::int32_t ImageIndex() const { return FImageIndex; }
  std::int32_t HotImageIndex() const { return FHotImageIndex; }
  std::int32_t PressedImageIndex() const { return FPressedImageIndex; }
  std::int32_t NumGlyphs() const { return FNumGlyphs; }
  std::int32_t Spacing() const { return FSpacing; }
  std::int32_t Height() const { return FHeight; }
  std::int32_t Width() const { return FWidth; }
  std::int32_t GroupIndex() const { return FGroupIndex; }
  const String& Name() const { return FName; }
  void SetName(const String& value) { FName = value; }
  const String& SkinSection() const { return FSkinSection; }
  void SetSkinSection(const String& value);
  TacBtnStyle Style() const { return FStyle; }
  void SetStyle(TacBtnStyle value);
  std::int32_t Tag() const { return FTag; }
  void SetTag(std::int32_t value) { FTag = value; }

  // 0 normal, 1 hot, 2 pressed; reads 2 while the item is down or its menu is open.
  std::int32_t State() const;
  void SetState(std::int32_t value);
  bool DroppedDown() const { return FDroppedDown; }
  TSize ContentSize() const { return FContentSize; }
  std::int32_t IntXMargin() const { return TitleItemXMargin(FStyle); }

  void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DoClick();
  void Changed();
  void UpdateSize(bool contentOnly);
  void Invalidate(bool recalcSize);
  void InitFont();
  void ScaleItem(std::int32_t newValue, std::int32_t oldValue);

  TMouseEvent OnMouseUp;
  TMouseEvent OnMouseDown;
  TNotifyEvent OnClick;
  TNotifyEvent OnChanged;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnMouseEnter;
  TacDrawItemEvent OnDrawItem;
  TacInternalDrawEvent OnInternalDraw;

  bool Pressed = false;
  std::unique_ptr<THintWindow> HintWnd;
  TRect Rect;  // in window coordinates, set by the layout
  std::unique_ptr<TacItemSkinData> Data;
  TacItemAnimation* Timer = nullptr;  // owned by the form; clears this when it goes
  TacGlowForm* ExtForm = nullptr;     // the extended-border window hosting the caption

  static void Published(TPublished<TacTitleBarItem>& p);

 protected:
  // Copies the look and the mouse handlers to another item.
  void AssignTo(TPersistent* dest) const override;

 private:
  void DropFadeImage();
  void DropDown();
  HWND FormHandle() const;

  std::unique_ptr<TBitmap> FGlyph;
  bool FEnabled = true;
  bool FVisible = true;
  bool FAutoSize = true;
  bool FShowHint = false;
  bool FDroppedDown = false;
  String FHint;
  String FCaption;
  std::int32_t FWidth = 22;
  std::int32_t FHeight = 18;
  std::int32_t FSpacing = 4;
  std::int32_t FNumGlyphs = 1;
  std::int32_t FImageIndex = -1;
  std::int32_t FGroupIndex = 0;
  String FName;
  TCursor FCursor = crDefault;
  TacBtnStyle FStyle = bsButton;
  TSize FContentSize;
  TacItemAlign FAlign = tbaLeft;
  std::unique_ptr<TacFontData> FFontData;
  TPopupMenu* FDropdownMenu = nullptr;
  TAlignment FAlignment = taLeftJustify;
  std::int32_t FTag = 0;
  std::int32_t FPressedImageIndex = -1;
  std::int32_t FDisabledImageIndex = -1;
  std::int32_t FHotImageIndex = -1;
  String FSkinSection;
  bool FDown = false;
  std::int32_t FState = 0;

  friend class TsTitleBar;
};

class TacTitleItems : public TCollection {
  VELMORA_CLASS(TacTitleItems, TCollection)

 public:
  explicit TacTitleItems(TsTitleBar* owner);
  ~TacTitleItems() override;

  TacTitleBarItem* Items(int index) const {
    return static_cast<TacTitleBarItem*>(TCollection::Items(index));
  }
  TacTitleBarItem* Add() { return static_cast<TacTitleBarItem*>(TCollection::Add()); }
  // A running caption animation of the form stops first.
  TacTitleBarItem* Insert(int index);
  TsTitleBar* TitleBar() const { return FOwner; }

 private:
  TsTitleBar* FOwner;
};

class TsTitleBar : public TComponent {
  VELMORA_CLASS(TsTitleBar, TComponent)

 public:
  // Refuses any owner but a form with the silent abort.
  explicit TsTitleBar(TComponent* owner);
  ~TsTitleBar() override;

  void CalcSizes();
  void UpdateScale(std::int32_t newValue);
  // Asks the form's provider to paint its frame again.
  void Invalidate();

  TacTitleItems* Items() const { return FItems.get(); }
  void SetItems(TacTitleItems* value) { FItems->Assign(value); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  std::int32_t ItemsMargin() const { return FItemsMargin; }
  void SetItemsMargin(std::int32_t value) { FItemsMargin = value; }
  std::int32_t ItemsSpacing() const { return FItemsSpacing; }
  void SetItemsSpacing(std::int32_t value) { FItemsSpacing = value; }
  std::int32_t RightSpacing() const { return FRightSpacing; }
  void SetRightSpacing(std::int32_t value) { FRightSpacing = value; }
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);
  std::int32_t LeftWidth() const { return FLeftWidth; }
  std::int32_t RightWidth() const { return FRightWidth; }
  TCustomForm* Form() const { return FForm; }
  TBitmap* DefaultMenuBtn() const { return FDefaultMenuBtn.get(); }

  // Set by the provider before CalcSizes.
  TRect FBarRect;
  std::int32_t FFullRight = 0;
  std::int32_t FBarVCenter = 0;
  TRect FCaptionRect;
  // Set while a tab group switches: the items do not repaint one by one.
  bool FUpdating = false;

  static void Published(TPublished<TsTitleBar>& p);

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void UpdateAutoSized();
  // The pictures of Images changed: autosized items are measured again and the bar repainted.
  void ImageListChange(TObject* sender);

  std::int32_t FLeftWidth = 0;
  std::int32_t FRightWidth = 0;
  std::int32_t FItemsMargin = 3;
  std::int32_t FCenterWidth = 0;
  std::int32_t FCenterWidthS = 0;
  std::int32_t FItemsSpacing = 0;
  TCustomForm* FForm = nullptr;
  std::unique_ptr<TacTitleItems> FItems;
  bool FShowCaption = false;
  std::int32_t FRightSpacing = 0;
  TCustomImageList* FImages = nullptr;
  TChangeLink FImageChangeLink;
  std::int32_t OldScaleValue = 100;
  std::unique_ptr<TBitmap> FDefaultMenuBtn;
};

// Set while an item's drop-down menu is shown and until the press that closed it is handled.
inline bool TitleDropdownGuard = false;

// The fade of an item between its looks: a layered window over the item, shown more or less
// opaque every 12 ms. The levels are those of the caption buttons' fade.
class TacItemAnimation : public TTimer {
  VELMORA_CLASS(TacItemAnimation, TTimer)

 public:
  explicit TacItemAnimation(TComponent* owner);
  ~TacItemAnimation() override;

  void StartAnimation(std::int32_t newState, bool show);
  // The image drawn and the window shown at blend.
  void UpdateForm(Byte blend);

  TacCaptionFade Fade;
  std::unique_ptr<TacGlowForm> AForm;
  std::unique_ptr<TacGlowForm> OldForm;  // the previous window, kept until a fade-in ends
  std::unique_ptr<TBitmap> NewBmp;
  HWND FormHandle = nullptr;
  TacTitleBarItem* Item = nullptr;

 protected:
  void Timer() override;

 private:
  void Apply(const TacFadeAction& action);
  HWND HostWindow() const;
  void CheckMouseLeave();
  void MakeImg();
  void MakeForm();
};

// The fade of item toward its state over iterations steps of 12 ms, in host's window when given.
void StartItemAnimation(TacTitleBarItem* item, std::int32_t iterations, bool show,
                        TacGlowForm* host);
void ShowItemHint(TacTitleBarItem* item);
void HideItemHint(TacTitleBarItem* item);

// dst's rectangle d takes src's rectangle s in nine parts: the corners as they are (their key
// pixels left out), the edges and the middle stretched; m holds the corners' widths and heights.
void PaintStretchedNineSlice(TBitmap& dst, TBitmap& src, const TRect& d, const TRect& m,
                             const TRect& s);

void StartTitleBarUnit();
void StopTitleBarUnit();
