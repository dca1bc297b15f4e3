// The flat scroll window over the common controls' flat scroll-bar functions.
#include "report_output/frxCtrls_win.h"

#include <commctrl.h>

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
