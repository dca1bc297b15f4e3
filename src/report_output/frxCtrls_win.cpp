// The flat controls: the scroll window over the common controls' flat scroll-bar functions, the
// tool-bar panel and the flat combo box.
#include "report_output/frxCtrls_win.h"

#include <commctrl.h>

#include "base/colors.h"
#include "ui/forms.h"
#include "ui/gdi_handles.h"

TfrxScrollWin::TfrxScrollWin(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = FControlStyle + TControlStyle{csNeedsBorderPaint};
}

void TfrxScrollWin::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL;
  // A single border is drawn sunken, as three-dimensional controls are.
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TfrxScrollWin::CreateWindowExtras() {
  WriteScrollInfo(FHorz, SB_HORZ);
  WriteScrollInfo(FVert, SB_VERT);
}

void TfrxScrollWin::SetBorderStyle(TBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  RecreateWnd();
}

void TfrxScrollWin::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->FillRect(ClientRect());
}

void TfrxScrollWin::WriteScrollInfo(const TfrxScrollAxis& axis, int bar) {
  if (!HandleAllocated()) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  info.nMin = 0;
  info.nMax = axis.ScrollBarMax();
  info.nPage = static_cast<UINT>(axis.Page);
  info.nPos = axis.Position;
  info.nTrackPos = axis.Position;
  // Writing a bar redraws it even when nothing changed, some milliseconds under Wine, and a
  // preview being filled writes its bars again at every page count it shows.
  SCROLLINFO current{};
  current.cbSize = sizeof current;
  current.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (::FlatSB_GetScrollInfo(FHandle, bar, &current) && current.nMin == info.nMin &&
      current.nMax == info.nMax && current.nPage == info.nPage && current.nPos == info.nPos)
    return;
  ::FlatSB_SetScrollInfo(FHandle, bar, &info, TRUE);
}

void TfrxScrollWin::SetHorzRange(int value) {
  FHorz.Range = value;
  WriteScrollInfo(FHorz, SB_HORZ);
}

void TfrxScrollWin::SetVertRange(int value) {
  FVert.Range = value;
  WriteScrollInfo(FVert, SB_VERT);
}

void TfrxScrollWin::SetHorzPage(int value) {
  FHorz.Page = value;
  SetHorzRange(FHorz.Range);
}

void TfrxScrollWin::SetVertPage(int value) {
  FVert.Page = value;
  SetVertRange(FVert.Range);
}

void TfrxScrollWin::SetHorzPosition(int value) {
  value = FHorz.Clamp(value);
  if (value == FHorz.Position) return;
  FHorz.Position = value;
  if (HandleAllocated()) ::FlatSB_SetScrollPos(FHandle, SB_HORZ, value, TRUE);
  HorzPositionChanged();
}

void TfrxScrollWin::SetVertPosition(int value) {
  value = FVert.Clamp(value);
  if (value == FVert.Position) return;
  FVert.Position = value;
  if (HandleAllocated()) ::FlatSB_SetScrollPos(FHandle, SB_VERT, value, TRUE);
  VertPositionChanged();
}

void TfrxScrollWin::Scroll(TMessage& message, int bar) {
  const auto code = static_cast<TfrxScrollCode>(LOWORD(message.WParam));
  int track = static_cast<short>(HIWORD(message.WParam));
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  if (::FlatSB_GetScrollInfo(FHandle, bar, &info)) track = info.nTrackPos;
  const TfrxScrollAxis& axis = bar == SB_HORZ ? FHorz : FVert;
  const std::optional<int> target = axis.Target(code, track, FSmallChange, FLargeChange);
  if (!target) return;
  if (bar == SB_HORZ)
    SetHorzPosition(*target);
  else
    SetVertPosition(*target);
  message.Result = 0;
}

void TfrxScrollWin::WMGetDlgCode(TMessage& message) {
  message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
}

TfrxTBPanel::TfrxTBPanel(TComponent* owner) : TPanel(owner) {
  FAlign = alLeft;
  FWidth = 8;
  FHeight = 8;
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  SetParentBackground(false);
  FControlStyle = FControlStyle + TControlStyle{csOpaque};
}

void TfrxTBPanel::SetParent(TWinControl* parent) {
  TPanel::SetParent(parent);
  if (ComponentState().Contains(csDestroying) || dynamic_cast<TCustomPanel*>(parent) == nullptr)
    return;
  const TWinControl* bar = parent->Parent();
  const TAlign barAlign = bar != nullptr ? bar->Align() : alNone;
  SetAlign(barAlign == alLeft || barAlign == alRight ? alTop : alLeft);
}

namespace {

void FillSolid(HDC dc, const RECT& r, TColor color) {
  TBrushHandle brush(GdiCheck(::CreateSolidBrush(ColorToRGB(color))));
  ::FillRect(dc, &r, brush.Get());
}

void FrameSolid(HDC dc, const RECT& r, TColor color) {
  TBrushHandle brush(GdiCheck(::CreateSolidBrush(ColorToRGB(color))));
  ::FrameRect(dc, &r, brush.Get());
}

void Line(HDC dc, int x1, int y1, int x2, int y2, TColor color) {
  TPenHandle pen(GdiCheck(::CreatePen(PS_SOLID, 1, ColorToRGB(color))));
  TSelectGuard select(dc, pen.Get());
  ::MoveToEx(dc, x1, y1, nullptr);
  ::LineTo(dc, x2, y2);
}

// A small downward triangle of three lines.
void DrawDropArrow(HDC dc, int x, TColor color, int y) {
  for (int i = 0; i < 3; ++i) Line(dc, x + i, y + i, x - i + 5, y + i, color);
}

}  // namespace

void ReadFontMetrics(TFont* font, TEXTMETRICW& metrics) {
  TScreenDC dc;
  TSelectGuard select(dc.Get(), font->Handle());
  ::GetTextMetricsW(dc.Get(), &metrics);
}

int FontPixelHeight(TFont* font) {
  TEXTMETRICW metrics{};
  ReadFontMetrics(font, metrics);
  return metrics.tmHeight;
}

TfrxComboBox::TfrxComboBox(TComponent* owner)
    : TCustomComboBox(owner),
      FListInstance(TWndMethod(this, &TfrxComboBox::ListWndProc)),
      FEditInstance(TWndMethod(this, &TfrxComboBox::EditWndProc)) {
  FWidth = 100;
  SetItemHeight(FontPixelHeight(Font()));
}

TfrxComboBox::~TfrxComboBox() { UnhookChildren(); }

void TfrxComboBox::CreateParams(TCreateParams& params) {
  TCustomComboBox::CreateParams(params);
  params.Style &= ~static_cast<DWORD>(CBS_DROPDOWNLIST | CBS_SIMPLE | CBS_OWNERDRAWVARIABLE);
  params.Style |= CBS_DROPDOWN | CBS_OWNERDRAWFIXED;
}

void TfrxComboBox::CreateWindowExtras() {
  TCustomComboBox::CreateWindowExtras();
  ::SendMessageW(FHandle, CB_SETITEMHEIGHT, 0, ItemHeight());
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!::GetComboBoxInfo(FHandle, &info)) return;
  FEditHandle = info.hwndItem;
  FListHandle = info.hwndList;
  if (FEditHandle != nullptr) {
    ::SendMessageW(FEditHandle, EM_SETREADONLY, FReadOnly, 0);
    DropEditMargins();
    FDefEditProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        FEditHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FEditInstance.Proc())));
    PlaceEdit();
  }
  if (FListHandle != nullptr)
    FDefListProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        FListHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FListInstance.Proc())));
}

void TfrxComboBox::UnhookChildren() {
  // Each window gets its procedure back only while ours is still the one it calls.
  const auto unhook = [](HWND& window, WNDPROC& previous, WNDPROC ours) {
    if (window != nullptr && previous != nullptr && ::IsWindow(window) &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) == ours)
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    window = nullptr;
    previous = nullptr;
  };
  unhook(FListHandle, FDefListProc, FListInstance.Proc());
  unhook(FEditHandle, FDefEditProc, FEditInstance.Proc());
}

void TfrxComboBox::DestroyWnd() {
  UnhookChildren();
  TCustomComboBox::DestroyWnd();
}

void TfrxComboBox::ListWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_WINDOWPOSCHANGING: {
      // The list takes the box's list width and shows at most DropDownCount whole items.
      auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
      pos->cx = FListWidth > 0 ? FListWidth : Width();
      pos->cy = ListHeight();
      message.Result = 0;
      return;
    }
    case LB_SETTOPINDEX:
      // A list that shows the selected item without scrolling stays at its top.
      if (ItemIndex() <= DropDownCount()) {
        message.Result = 0;
        return;
      }
      break;
  }
  message.Result = ::CallWindowProcW(FDefListProc, FListHandle, message.Msg, message.WParam,
                                     message.LParam);
}

void TfrxComboBox::EditWndProc(TMessage& message) {
  if (message.Msg == WM_CHAR && DoKeyPress(message)) {
    message.Result = 0;
    return;
  }
  // The edit is the box to its form: a click into it makes the box the active control, so that
  // the form's keys (Enter in the preview's zoom box) know where they were typed.
  if (message.Msg == WM_SETFOCUS) {
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && !form->SetFocusedControl(this)) return;
  }
  message.Result = ::CallWindowProcW(FDefEditProc, FEditHandle, message.Msg, message.WParam,
                                     message.LParam);
  if (message.Msg == WM_SETFOCUS)
    Redraw(true, 1);
  else if (message.Msg == WM_KILLFOCUS)
    Redraw(false, 0);
  else if (message.Msg == WM_SETFONT)
    DropEditMargins();
}

void TfrxComboBox::DropEditMargins() {
  // The box's own border is the margin: the edit's margins from the font left "100%" of the
  // zoom box cut to "100" and a sliver of the percent sign.
  ::SendMessageW(FEditHandle, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

void TfrxComboBox::KeyPress(Char& key) {
  TCustomComboBox::KeyPress(key);
  if (key == 0 || ItemIndex() < 0 || FEditHandle == nullptr) return;
  // Putting the item's text back before each character, as the item stayed chosen, made "15"
  // typed over "100%" into "1500%" and left Backspace unable to clear the box. Forgetting the
  // item empties the edit, so its text and selection are put back.
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(FEditHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  const String text = Text();
  SetItemIndex(-1);
  SetText(text);
  ::SendMessageW(FEditHandle, EM_SETSEL, start, end);
}

void TfrxComboBox::WndProc(TMessage& message) {
  if (message.Msg == WM_SETTEXT) Invalidate();
  if (message.Msg == WM_WINDOWPOSCHANGING) PlaceEdit();
  TCustomComboBox::WndProc(message);
  // The system's combo box lays its edit out again when it is sized: ours goes back.
  if (message.Msg == WM_SIZE) PlaceEdit();
}

void TfrxComboBox::PlaceEdit() {
  // The edit fills the box between its border, the item picture's room and the button.
  if (FEditHandle == nullptr) return;
  ::SetWindowPos(FEditHandle, nullptr, FEditOffset + 3, 3, Width() - FButtonWidth - FEditOffset - 8,
                 Height() - 6, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrxComboBox::SetEditOffset(int value) {
  FEditOffset = value;
  PlaceEdit();
  Invalidate();
}

void TfrxComboBox::SetReadOnly(bool value) {
  FReadOnly = value;
  if (FEditHandle != nullptr) ::SendMessageW(FEditHandle, EM_SETREADONLY, value, 0);
}

void TfrxComboBox::CNCommand(TMessage& message) {
  Inherited(message);
  if (HIWORD(message.WParam) == CBN_CLOSEUP) Redraw(true, 1);
}

void TfrxComboBox::CMEnabledChanged(TMessage& message) {
  Inherited(message);
  Invalidate();
}

void TfrxComboBox::CMFontChanged(TMessage& message) {
  Inherited(message);
  SetItemHeight(FontPixelHeight(Font()));
  RecreateWnd();
}

void TfrxComboBox::Redraw(bool hot, int buttonState) {
  if (!HandleAllocated()) return;
  HDC dc = ::GetDC(FHandle);
  DrawBorder(dc, hot);
  DrawButton(dc, buttonState);
  ::ReleaseDC(FHandle, dc);
}

void TfrxComboBox::DrawItemImage(HDC dc, int, const RECT& rect) {
  if (FEditOffset > 0) FillSolid(dc, rect, clWindow);
}

bool TfrxComboBox::IsHot() {
  if (ComponentState().Contains(csDesigning) || FMouseInControl) return true;
  if (!HandleAllocated()) return false;
  if (DroppedDown()) return true;
  return FEditHandle != nullptr && ::GetFocus() == FEditHandle;
}

void TfrxComboBox::DrawBorder(HDC dc, bool hot) {
  RECT r{0, 0, Width(), Height()};
  FrameSolid(dc, r, hot ? clHighlight : clBtnFace);
  ::InflateRect(&r, -1, -1);
  FrameSolid(dc, r, clWindow);
  r.right -= FButtonWidth + 2;
  FrameSolid(dc, r, clWindow);
}

void TfrxComboBox::DrawButton(HDC dc, int state) {
  const int w = Width();
  const int h = Height();
  RECT button{w - FButtonWidth - 3, 1, w - 1, h - 1};
  const int arrowX = FButtonWidth / 2 + w - FButtonWidth - 4;
  const int arrowY = (h - 4) / 2 + 1;
  const int separatorX = w - FButtonWidth - 4;
  switch (state) {
    case 0:
      FillSolid(dc, button, clBtnFace);
      FrameSolid(dc, button, clWindow);
      Line(dc, separatorX, 1, separatorX, h - 1, clWindow);
      DrawDropArrow(dc, arrowX, clBtnText, arrowY);
      break;
    case 1:
      FillSolid(dc, button, MixColors(clHighlight, clWindow, 30));
      Line(dc, separatorX, 1, separatorX, h - 1, clHighlight);
      DrawDropArrow(dc, arrowX, clBtnText, arrowY);
      break;
    default:
      FillSolid(dc, button, MixColors(clHighlight, clWindow, 50));
      Line(dc, separatorX, 1, separatorX, h - 1, clHighlight);
      DrawDropArrow(dc, arrowX, clCaptionText, arrowY);
      break;
  }
}

void TfrxComboBox::DrawDisabled(HDC dc) {
  RECT client{0, 0, Width(), Height()};
  FillSolid(dc, client, clBtnFace);
  FrameSolid(dc, client, clBtnShadow);
  DrawDropArrow(dc, FButtonWidth / 2 + Width() - FButtonWidth - 4, clGrayText, (Height() - 4) / 2 + 1);
}

void TfrxComboBox::WMPaint(TMessage& message) {
  // The box is drawn entirely here; the edit inside paints itself.
  PAINTSTRUCT paint{};
  HDC dc = message.WParam != 0 ? reinterpret_cast<HDC>(message.WParam) : ::BeginPaint(FHandle, &paint);
  if (Enabled()) {
    DrawItemImage(dc, ItemIndex(), RECT{3, 3, FEditOffset + 3, Height() - 3});
    const bool hot = IsHot();
    DrawBorder(dc, hot);
    DrawButton(dc, hot ? (DroppedDown() ? 2 : 1) : 0);
  } else {
    if (FEditHandle != nullptr) ::ValidateRect(FEditHandle, nullptr);
    DrawDisabled(dc);
  }
  if (message.WParam == 0) ::EndPaint(FHandle, &paint);
  message.Result = 0;
}

void TfrxComboBox::CMMouseEnter(TMessage& message) {
  SetMouseInControl(true);
  Inherited(message);
}

void TfrxComboBox::CMMouseLeave(TMessage& message) {
  SetMouseInControl(false);
  Inherited(message);
}

void TfrxComboBox::SetMouseInControl(bool inside) {
  FMouseInControl = inside;
  // A focused or open box stays hot whatever the pointer does.
  if (Enabled() && (FEditHandle == nullptr || ::GetFocus() != FEditHandle) && !DroppedDown())
    Redraw(inside, inside ? 1 : 0);
}
