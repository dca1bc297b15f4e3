// TsSkinableMenus: pop-up menus measured and painted from the skin. The whole background of an
// open pop-up (fill, icon line, border, extra line) is built once into a 32-bit bitmap kept in a
// record keyed by the pop-up's first item; each item is then painted over that background and
// copied to the menu's canvas, and the pop-up window takes its border and its region from the
// same bitmap. It also switches the menus of the application into and out of skinned drawing.
#pragma once

#include <cstdint>
#include <memory>

#include "base/persistent.h"
#include "skin/engine/seam.h"
#include "skin/windows/menulayout.h"
#include "ui/gdi_handles.h"
#include "ui/menus.h"

class TCanvas;
class TFont;
class TsSkinManager;

VELMORA_EVENT(TsMenuManagerDrawItemEvent, void(TObject* Sender, TCanvas* ACanvas, TRect ARect,
                                                TOwnerDrawState State, TsMenuItemType ItemType));

class TsSkinableMenus : public TPersistent, public TacMenusBase {
  VELMORA_CLASS(TsSkinableMenus, TPersistent)

 public:
  explicit TsSkinableMenus(TsSkinManager* owner);
  ~TsSkinableMenus() override;

  std::int32_t Margin() const { return FMargin; }
  void SetMargin(std::int32_t value) { FMargin = value; }
  std::int32_t Spacing() const { return FSpacing; }
  void SetSpacing(std::int32_t value) { FSpacing = value; }
  std::int32_t BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(std::int32_t value) { FBevelWidth = value; }
  std::int32_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(std::int32_t value) { FBorderWidth = value; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value) { FAlignment = value; }
  // The custom menu font when there is one, else the system's menu font.
  TFont* CaptionFont() const;
  void SetCaptionFont(const TFont* value);
  // The width of the skin's pop-up border, found once per skin.
  std::int32_t SkinBorderWidth();
  void SetSkinBorderWidth(std::int32_t value) { FSkinBorderWidth = value; }
  TsMenuManagerDrawItemEvent OnDrawItem;

  // The item handlers the hooked items get, and those of a form's top-line items.
  void sMeasureItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
  void sAdvancedDrawItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State);
  void sMeasureLineItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
  void sAdvancedDrawLineItem(TObject* Sender, TCanvas* ACanvas, TRect ARect,
                             TOwnerDrawState State);

  // The record of the item's pop-up, built first when there is none and a canvas is given;
  // without an item the record shown in aWnd. An empty record when there is none.
  TacMenuInfo GetMenuInfo(TObject* item, std::int32_t aWidth, std::int32_t aHeight,
                          TCanvas* aCanvas, HWND aWnd) override;
  // Builds the background of the item's pop-up and keeps it in a new record.
  void PrepareMenuBG(TMenuItem* item, std::int32_t width, std::int32_t height, HWND wnd);
  void DrawWndBorder(HWND wnd, TBitmap* menuBmp) override;
  // Frees every background; the next paint of a pop-up builds its own again.
  static void ReleaseMenuBackgrounds();
  // Forgets the extra line's last answer (at program end).
  static void ReleaseExtraLine();

  bool NoBorder() const;
  std::int32_t RealBorderWidth() const { return NoBorder() ? 0 : FBorderWidth; }
  std::int32_t ExtraWidth(const TacMenuInfo& mi) const;
  static bool IsPopupItem(const TMenuItem* item);
  static bool IsCaptionItem(const TMenuItem* item);
  std::int32_t ItemHeight(TCanvas* canvas, TMenuItem* item);

  // Switching the application's menus into and out of skinned drawing; a handler of someone
  // else's is never replaced or removed.
  bool Active() const { return FActive; }
  void SetActive(bool value);
  void UpdateMenus() override;
  void InitItems(bool active) override;
  void HookItem(TMenuItem* menuItem, bool active);
  void HookPopupMenu(TObject* menu, bool active) override;
  void InitItem(TMenuItem* item, bool active);
  // The top-line items of a form's menu bar get the line handlers; without skinned pop-ups an
  // active skin leaves the menu bar alone.
  void InitMenuLine(TMainMenu* menu, bool active);
  static bool IsTopLine(const TMenuItem* item);

  // The menu font on a canvas: the custom one, the caption font or the system's, scaled.
  void SetMenuFont(TCanvas* canvas, const TMenuItem* item, bool isCaption, bool bold);

  TsSkinManager* Manager() const { return FOwner; }
  TsMenuItemType it = smNormal;
  // The provider whose menu line is being painted.
  TObject* MenuProvider = nullptr;

 private:
  TacMenuMetrics Metrics(const TacMenuInfo& mi) const;
  std::int32_t SectionIndex(TacSection section) const;
  TPoint MenuItemGlyphSize(const TMenuItem* item, bool ignoreImages) const;
  // Asks the manager's event about the extra line of the pop-up that starts with firstItem.
  bool HaveExtraLineFor(TMenuItem* firstItem);
  // The strip along the left of a pop-up's background: its section, glyph and upright caption.
  void PaintExtraLine(TBitmap& bg, const TMenuItem* item, std::int32_t height);
  // Lets the manager's event change an item's font; True when it changed the colour.
  bool AskPopupItemData(TCanvas* canvas, TMenuItem* item, TOwnerDrawState state);
  TFontHandle ApplyExtraLineFont(TCanvas* canvas, const TMenuItem* item, std::int32_t angle,
                                 std::int32_t section);
  std::int32_t MenuWidth(TCanvas* canvas, TMenuItem* parent);
  std::int32_t ColumnsHeightOf(TCanvas* canvas, TMenuItem* parent);
  void PaintWindowBorder(HWND wnd, TBitmap& bg, const TRect& r, bool captionItem, bool firstColumn,
                         const TacMenuInfo& mi);
  void PaintColumnParts(TCanvas* canvas, const TRect& r, TMenuItem* item, TBitmap& bg,
                        TacMenuInfo& mi);
  void PaintCheckMark(TBitmap& itemBmp, const TMenuItem* item, std::int32_t state, bool enabled);
  bool PaintItemGlyph(TBitmap& itemBmp, TMenuItem* item, bool checked, std::int32_t state,
                      bool enabled, bool selected);
  void PaintSysMenuGlyph(TBitmap& itemBmp, const TMenuItem* item, std::int32_t state,
                         bool enabled);
  void PaintItemTexts(TBitmap& itemBmp, TMenuItem* item, std::int32_t width, std::int32_t height,
                      TOwnerDrawState state, bool enabled, std::int32_t extraWidth);
  TBitmap& ItemBitmap(std::int32_t width, std::int32_t height);
  void DrawDivider(TCanvas* canvas, const TRect& r, const TacMenuInfo& mi, TBitmap& bg);
  void DrawCaptionItem(TCanvas* canvas, const TRect& r, const TacMenuInfo& mi, TBitmap& bg,
                       TMenuItem* item);
  bool IsOwnHandler(const TMenuMeasureItemEvent& event) const;
  bool IsOwnHandler(const TAdvancedMenuDrawItemEvent& event) const;
  void SetHandlers(TMenuItem* item, bool active);
  void SetLineHandlers(TMenuItem* item, bool active);
  void HookComponents(TComponent* owner, bool active);

  std::int32_t FMargin = 2;
  std::int32_t FSpacing = 8;
  std::int32_t FBevelWidth = 0;
  std::int32_t FBorderWidth = 3;
  TAlignment FAlignment = taLeftJustify;
  std::unique_ptr<TFont> FCaptionFont;
  bool FActive = false;
  bool BorderDrawing = false;
  std::vector<TRect> ArOR;  // transparent corner runs of the pop-up border
  // Every item is painted on this one bitmap: making a bitmap per item cost more than painting it.
  std::unique_ptr<TBitmap> FItemBmp;
  TsSkinManager* FOwner = nullptr;
};

// The font every skinned menu text starts from while the menu options give one; nil otherwise.
TFont* CustomMenuFont();
void SetCustomMenuFont(const TFont* font);
void FreeCustomMenuFont();
// Whether a skinned pop-up has been measured since the last menu window went.
extern bool SkinnedMenuActive;

// Fill and empty the layer routines through which the skin manager makes its menu painter and
// menu options and skin/controls has a control's pop-up menu skinned.
void StartSkinMenusUnit();
void StopSkinMenusUnit();
