// Scrolling of a window control's children: the range is the children's extent, the scroll bars
// show it, and scrolling moves the children.
#include "ui/scrollbox.h"

#include <algorithm>

#include "ui/scroll_info.h"

// Only another TControlScrollBar is copied here: its visibility and range are taken and the
// owner's bars are refreshed. Any other source is handed to the base class.
void TControlScrollBar::Assign(const TPersistent* source) {
  auto bar = dynamic_cast<const TControlScrollBar*>(source);
  if (bar == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // FBar and FControl are not copied, so each bar stays bound to its own control and direction.
  FVisible = bar->FVisible;
  FRange = bar->FRange;
  FControl->UpdateScrollBars();
}

// The early return skips refreshing both bars when the value does not change.
void TControlScrollBar::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  FControl->UpdateScrollBars();
}

// Negative values are clamped to 0. This range is used only while AutoScroll is off; otherwise
// UpdateScrollBars measures the children.
void TControlScrollBar::SetRange(int value) {
  FRange = std::max(value, 0);
  FControl->UpdateScrollBars();
}

// Both bars read the owner's single FScrollPos, which ScrollTo keeps up to date.
int TControlScrollBar::Position() const {
  return FBar == SB_HORZ ? FControl->FScrollPos.X : FControl->FScrollPos.Y;
}

// The limit is the control's range less the client extent along this bar. With a range of 500 and
// a client width of 200, any value is clamped to 0..300 before ScrollTo moves the children.
void TControlScrollBar::SetPosition(int value) {
  const TRect client = FControl->ClientRect();
  const int page = FBar == SB_HORZ ? client.Right : client.Bottom;
  const int range = FBar == SB_HORZ ? FControl->FRange.X : FControl->FRange.Y;
  FControl->ScrollTo(FBar, std::clamp(value, 0, std::max(0, range - page)));
}

void TControlScrollBar::Published(TPublished<TControlScrollBar>& p) {
  p.Property(u"Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange).Default(0);
  p.Property(u"Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible)
      .Default(true);
}

// Both bars are made with the control and owned by it through unique_ptr. Each bar keeps a raw
// back pointer to this control.
TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(this, SB_HORZ)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, SB_VERT)) {}

// Turning AutoScroll off scrolls the children back by the current offset and resets it to zero.
// This puts them at their unscrolled places before the bars are refreshed with the fixed ranges.
void TScrollingWinControl::SetAutoScroll(bool value) {
  if (FAutoScroll == value) return;
  FAutoScroll = value;
  if (!value) {
    ScrollBy(FScrollPos.X, FScrollPos.Y);
    FScrollPos = TPoint();
  }
  UpdateScrollBars();
}

// After the base class places the aligned children, the bars are recomputed, because moved or
// resized children change the extent.
void TScrollingWinControl::AlignControls(TControl* control, TRect& rect) {
  TWinControl::AlignControls(control, rect);
  UpdateScrollBars();
}

// Nothing happens until the window exists. The flag set by TScopedValue stops a nested call while
// this one runs, and it is restored on exit, including on an exception.
void TScrollingWinControl::UpdateScrollBars() {
  if (!HandleAllocated() || FUpdatingScrollBars) return;
  TScopedValue<bool> updating(FUpdatingScrollBars, true);
  // Children's extent in unscrolled coordinates.
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Only visible, unaligned children count. Adding FScrollPos turns their scrolled position back
    // into content coordinates: a child at Left 50, width 100, scrolled by 30 gives right = 180.
    if (!c->Visible() || c->Align() != alNone) continue;
    right = std::max(right, c->Left() + c->Width() + FScrollPos.X);
    bottom = std::max(bottom, c->Top() + c->Height() + FScrollPos.Y);
  }
  FRange = FAutoScroll ? Point(right, bottom)
                       : Point(FHorzScrollBar->Range(), FVertScrollBar->Range());
  // A hidden bar gets a range of 0, so its axis has nothing to scroll.
  if (!FHorzScrollBar->Visible()) FRange.X = 0;
  if (!FVertScrollBar->Visible()) FRange.Y = 0;
  for (int bar : {SB_HORZ, SB_VERT}) {
    TRect client = ClientRect();
    int page = bar == SB_HORZ ? client.Right : client.Bottom;
    int range = bar == SB_HORZ ? FRange.X : FRange.Y;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The scroll bar takes an inclusive maximum. A range of 500 becomes nMax 499, with nPage set
    // to the client extent. When the content fits, the maximum and the page are both 0.
    info.nMax = range > page ? range - 1 : 0;
    info.nPage = range > page ? static_cast<UINT>(page) : 0;
    info.nPos = bar == SB_HORZ ? FScrollPos.X : FScrollPos.Y;
    SetScrollBarInfo(FHandle, bar, info);
    // If the client grew or the content shrank, the old offset may now lie past range - page.
    // Scrolling back to that limit leaves no blank space after the content.
    int maxPos = std::max(0, range - page);
    if (info.nPos > maxPos) ScrollTo(bar, maxPos);
  }
}

// Moves the children by the difference between the old and new offsets. Going from 40 to 100 gives
// a delta of -60, shifting them 60 pixels toward the origin, and then the thumb is updated. An
// unchanged position returns at once.
void TScrollingWinControl::ScrollTo(int bar, int pos) {
  int& current = bar == SB_HORZ ? FScrollPos.X : FScrollPos.Y;
  if (pos == current) return;
  int delta = current - pos;
  current = pos;
  if (bar == SB_HORZ)
    ScrollBy(delta, 0);
  else
    ScrollBy(0, delta);
  if (HandleAllocated()) ::SetScrollPos(FHandle, bar, pos, TRUE);
}

// Only controls inside this one are handled. The loop adds the offset of each parent in between,
// so origin ends up in this control's client coordinates.
void TScrollingWinControl::ScrollInView(TControl* control) {
  if (control == nullptr || !ContainsControl(control)) return;
  TRect client = ClientRect();
  TPoint origin = Point(control->Left(), control->Top());
  for (TWinControl* p = control->Parent(); p != this && p != nullptr; p = p->Parent()) {
    origin.X += p->Left();
    origin.Y += p->Top();
  }
  // A control past the left edge scrolls back by exactly that overhang. One past the right edge
  // scrolls just far enough to show its right edge, but the min keeps its left edge in view.
  // Example: origin 250, width 100, client 300 gives min(250, 50) = 50.
  if (origin.X < 0)
    ScrollTo(SB_HORZ, FScrollPos.X + origin.X);
  else if (origin.X + control->Width() > client.Right)
    ScrollTo(SB_HORZ, FScrollPos.X + std::min(origin.X, origin.X + control->Width() - client.Right));
  if (origin.Y < 0)
    ScrollTo(SB_VERT, FScrollPos.Y + origin.Y);
  else if (origin.Y + control->Height() > client.Bottom)
    ScrollTo(SB_VERT, FScrollPos.Y + std::min(origin.Y, origin.Y + control->Height() - client.Bottom));
}

// Turns a scroll code into a new offset from the bar's current state. Arrows step 8 pixels, the
// track steps one page, and the thumb codes take the tracked position.
void TScrollingWinControl::Scroll(int bar, WORD code) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  ::GetScrollInfo(FHandle, bar, &info);
  int pos = info.nPos;
  int line = 8;
  int page = static_cast<int>(info.nPage);
  switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBPOSITION:
    // nTrackPos is the thumb's place during a drag; SIF_ALL above requested it.
    case SB_THUMBTRACK: pos = info.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = info.nMax; break;
    // Any other code, such as SB_ENDSCROLL, changes nothing.
    default: return;
  }
  // The largest offset is nMax - nPage + 1. With nMax 499 and a page of 200, positions run from 0
  // to 300, which matches UpdateScrollBars.
  int maxPos = std::max(0, info.nMax - page + 1);
  ScrollTo(bar, std::clamp(pos, 0, maxPos));
}

// A non-zero LParam means a scroll-bar child control sent the message, so it goes to the inherited
// handling. Only the window's own bar scrolls the content.
void TScrollingWinControl::WMHScroll(TMessage& message) {
  if (message.LParam != 0) {
    Inherited(message);
    return;
  }
  Scroll(SB_HORZ, LOWORD(message.WParam));
}

void TScrollingWinControl::WMVScroll(TMessage& message) {
  if (message.LParam != 0) {
    Inherited(message);
    return;
  }
  Scroll(SB_VERT, LOWORD(message.WParam));
}

// A new size changes the page and the largest offset, so the bars are recomputed after the base
// handling.
void TScrollingWinControl::WMSize(TMessage& message) {
  Inherited(message);
  UpdateScrollBars();
}

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                   csDoubleClicks};
  FWidth = 185;
  FHeight = 41;
  FTabStop = false;
}

// The border is a window style, so the window is recreated for the change to show.
void TScrollBox::SetBorderStyle(TBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TScrollBox::Published(TPublished<TScrollBox>& p) {
  p.Property(u"BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle)
      .Default(bsSingle);
  p.Property(u"AutoScroll", &TScrollBox::AutoScroll, &TScrollBox::SetAutoScroll).Default(true);
  p.Property(u"HorzScrollBar", &TScrollBox::HorzScrollBar, &TScrollBox::SetHorzScrollBar);
  p.Property(u"VertScrollBar", &TScrollBox::VertScrollBar, &TScrollBox::SetVertScrollBar);
}
