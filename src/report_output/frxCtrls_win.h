// The report engine's flat controls (Windows): TfrxScrollWin, a control that scrolls by its own
// positions through the common controls' flat scroll bars, the base of the preview workspace;
// TfrxComboBox, an editable combo box with owner-drawn items and a flat border and button; and
// TfrxTBPanel, a plain panel that sits in a tool bar.
#pragma once

#include "report_output/frxCtrls.h"
#include "ui/extctrls.h"
#include "ui/objinstance.h"
#include "ui/stdctrls.h"
#include "ui/wincontrol.h"

class TfrxScrollWin : public TCustomControl {
  VELMORA_CLASS(TfrxScrollWin, TCustomControl)
  VELMORA_MESSAGES(VELMORA_ON(WM_HSCROLL, WMHScroll), VELMORA_ON(WM_VSCROLL, WMVScroll),
                   VELMORA_ON(WM_ERASEBKGND, WMEraseBackground),
                   VELMORA_ON(WM_GETDLGCODE, WMGetDlgCode))

 public:
  explicit TfrxScrollWin(TComponent* owner);

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  // Makes the window again with the new border.
  void SetBorderStyle(TBorderStyle value);
  int HorzPage() const { return FHorz.Page; }
  void SetHorzPage(int value);
  // Kept within 0 .. range - page; a change moves the bar and calls HorzPositionChanged.
  int HorzPosition() const { return FHorz.Position; }
  void SetHorzPosition(int value);
  int HorzRange() const { return FHorz.Range; }
  void SetHorzRange(int value);
  int VertPage() const { return FVert.Page; }
  void SetVertPage(int value);
  int VertPosition() const { return FVert.Position; }
  void SetVertPosition(int value);
  int VertRange() const { return FVert.Range; }
  void SetVertRange(int value);
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int value) { FLargeChange = value; }
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int value) { FSmallChange = value; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;
  void Paint() override;
  virtual void HorzPositionChanged() {}
  virtual void VertPositionChanged() {}

 private:
  void WriteScrollInfo(const TfrxScrollAxis& axis, int bar);
  void Scroll(TMessage& message, int bar);
  void WMHScroll(TMessage& message) { Scroll(message, SB_HORZ); }
  void WMVScroll(TMessage& message) { Scroll(message, SB_VERT); }
  void WMEraseBackground(TMessage& message) { message.Result = 1; }
  void WMGetDlgCode(TMessage& message);

  TBorderStyle FBorderStyle = bsSingle;
  TfrxScrollAxis FHorz;
  TfrxScrollAxis FVert;
  int FLargeChange = 10;
  int FSmallChange = 1;
};

// Placed on a panel, it lines up across that panel's own parent: on top of each other in a
// vertical (left- or right-aligned) bar, side by side otherwise.
class TfrxTBPanel : public TPanel {
  VELMORA_CLASS(TfrxTBPanel, TPanel)

 public:
  explicit TfrxTBPanel(TComponent* owner);

  void SetParent(TWinControl* parent) override;
};

// The text metrics of `font` on the screen.
void ReadFontMetrics(TFont* font, TEXTMETRICW& metrics);
// The height of the font's cells in pixels, which is the height of the box's items.
int FontPixelHeight(TFont* font);

// An editable box with owner-drawn items, drawn flat: a one-pixel border and a narrow button,
// highlighted while the pointer is over it, its edit has the focus or its list is open. Its list
// and its edit are subclassed: the list takes its size from the box, and the edit's focus and
// keys redraw the box and complete its text.
class TfrxComboBox : public TCustomComboBox {
  VELMORA_CLASS(TfrxComboBox, TCustomComboBox)
  VELMORA_MESSAGES(VELMORA_ON(WM_PAINT, WMPaint), VELMORA_ON(CM_MOUSEENTER, CMMouseEnter),
                   VELMORA_ON(CM_MOUSELEAVE, CMMouseLeave), VELMORA_ON(CN_COMMAND, CNCommand),
                   VELMORA_ON(CM_ENABLEDCHANGED, CMEnabledChanged),
                   VELMORA_ON(CM_FONTCHANGED, CMFontChanged))

 public:
  explicit TfrxComboBox(TComponent* owner);
  ~TfrxComboBox() override;

  // The width of the open list; 0 for the box's width.
  int ListWidth() const { return FListWidth; }
  void SetListWidth(int value) { FListWidth = value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  // Room left of the edit for an item picture (DrawItemImage).
  int EditOffset() const { return FEditOffset; }
  void SetEditOffset(int value);
  // The height of the open list.
  int ListHeight() { return DropDownHeight(ItemHeight(), DropDownCount(), Items()->Count()); }
  // Drawn highlighted: dropped down, the edit focused, or the pointer inside.
  bool IsHot();
  // The drop-down list's window while the box has one.
  HWND ListHandle() const { return FListHandle; }
  HWND EditHandle() const { return FEditHandle; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;
  void DestroyWnd() override;
  void WndProc(TMessage& message) override;
  // A character typed into the edit ends the choice of an item: the box keeps the text it shows,
  // with its caret and selection, and the character edits that text.
  void KeyPress(Char& key) override;
  // Draws the picture of item `index` in the room left of the edit; here that room is only
  // filled with the window colour.
  virtual void DrawItemImage(HDC dc, int index, const RECT& rect);

 private:
  void WMPaint(TMessage& message);
  void CMMouseEnter(TMessage& message);
  void CMMouseLeave(TMessage& message);
  void SetMouseInControl(bool inside);
  void CNCommand(TMessage& message);
  void CMEnabledChanged(TMessage& message);
  void CMFontChanged(TMessage& message);
  void ListWndProc(TMessage& message);
  void EditWndProc(TMessage& message);
  void UnhookChildren();
  void DropEditMargins();
  // The border and button drawn at once, outside a paint.
  void Redraw(bool hot, int buttonState);
  void PlaceEdit();
  void DrawBorder(HDC dc, bool hot);
  // 0 normal, 1 hot, 2 dropped down.
  void DrawButton(HDC dc, int state);
  void DrawDisabled(HDC dc);

  int FButtonWidth = 11;
  bool FMouseInControl = false;
  bool FReadOnly = false;
  int FEditOffset = 0;
  int FListWidth = 0;
  HWND FListHandle = nullptr;
  HWND FEditHandle = nullptr;
  TObjectInstance FListInstance;
  TObjectInstance FEditInstance;
  WNDPROC FDefListProc = nullptr;
  WNDPROC FDefEditProc = nullptr;
};
