// The scroll bar over the system's "SCROLLBAR" class: the control keeps the values and writes
// them into the window; the steps come back as reflected scroll messages.
#include "ui/scrollbar.h"

#include <algorithm>


TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  FWidth = 121;
  // As tall as the system's horizontal scroll bar.
  FHeight = ::GetSystemMetrics(SM_CYHSCROLL);
  FTabStop = true;
}

void TScrollBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"SCROLLBAR");
  // The direction is a window style, so SetKind must recreate the window to change it.
  params.Style |= FKind == sbVertical ? SBS_VERT : SBS_HORZ;
}

// Values set before the window existed were only stored; the new window receives them here.
void TScrollBar::CreateWindowExtras() { WriteToWindow(); }

void TScrollBar::WriteToWindow() {
  if (!HandleAllocated()) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = FMin;
  si.nMax = FMax;
  si.nPage = static_cast<UINT>(FPageSize);
  si.nPos = FPosition;
  ::SetScrollInfo(FHandle, SB_CTL, &si, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind value) {
  if (FKind == value) return;
  FKind = value;
  // A bar turned across keeps its size across: width and height change places.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  RecreateWnd();
}

void TScrollBar::SetParams(int position, int min, int max) {
  if (max < min) throw EInvalidOperation(u"Scroll bar property out of range");
  // The position is clamped to min..max, not to ScrollLimit. OnChange fires only when the position
  // moved, so a changed range with the same position is silent.
  position = std::clamp(position, min, max);
  const bool changed = position != FPosition;
  FMin = min;
  FMax = max;
  // A page larger than the new range shrinks to fit it: a range of 0..4 caps the page at 5.
  FPageSize = std::min(FPageSize, FMax - FMin + 1);
  FPosition = position;
  WriteToWindow();
  if (changed && OnChange) OnChange(this);
}

void TScrollBar::SetPageSize(int value) {
  if (value < 0 || value > FMax - FMin + 1)
    throw EInvalidOperation(u"Scroll bar property out of range");
  FPageSize = value;
  WriteToWindow();
}

// The highest position a full page allows: min 0, max 100 and page 10 give 91, and page 0 gives
// max.
int TScrollBar::ScrollLimit() const { return std::max(FMin, FMax - std::max(FPageSize - 1, 0)); }

void TScrollBar::CNScroll(TMessage& message) {
  const int code = LOWORD(message.WParam);
  // Codes beyond SB_ENDSCROLL are ignored. SB_ENDSCROLL itself keeps the position but still
  // reaches OnScroll.
  if (code > SB_ENDSCROLL) return;
  int pos = FPosition;
  switch (code) {
    case SB_LINEUP: pos -= FSmallChange; break;
    case SB_LINEDOWN: pos += FSmallChange; break;
    case SB_PAGEUP: pos -= FLargeChange; break;
    case SB_PAGEDOWN: pos += FLargeChange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The 32-bit track position; the message carries only 16 bits.
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_TRACKPOS;
      // Falls back to the 16-bit value when the track position cannot be read.
      pos = ::GetScrollInfo(FHandle, SB_CTL, &si) ? si.nTrackPos : HIWORD(message.WParam);
      break;
    }
    case SB_TOP: pos = FMin; break;
    case SB_BOTTOM: pos = FMax; break;
    default: break;
  }
  // Steps are clamped to the reachable range before OnScroll sees them: SB_BOTTOM with max 100 and
  // page 10 gives 91.
  pos = std::clamp(pos, FMin, ScrollLimit());
  if (OnScroll) OnScroll(this, static_cast<TScrollCode>(code), pos);
  SetPosition(pos);
  message.Result = 0;
}

void TScrollBar::CNCtlColorScrollBar(TMessage& message) {
  auto dc = reinterpret_cast<HDC>(message.WParam);
  ::SetBkColor(dc, ColorToRGB(Brush()->Color()));
  message.Result = reinterpret_cast<LRESULT>(Brush()->Handle());
}

void TScrollBar::Published(TPublished<TScrollBar>& p) {
  p.Property(u"Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal);
  p.Property(u"Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
  p.Property(u"Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
  p.Property(u"PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
  p.Property(u"Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
  p.Property(u"SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
  p.Property(u"LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
  p.Property(u"OnChange", &TScrollBar::OnChange);
  p.Property(u"OnScroll", &TScrollBar::OnScroll);
}
