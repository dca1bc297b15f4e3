// A window control's inner border: BorderWidth pixels of the control's colour between its frame
// and its client area, taken from the client area as the window measures it.
#include <algorithm>

#include "ui/wincontrol.h"

void TWinControl::SetBorderWidth(int value) {
  value = std::max(value, 0);
  if (FBorderWidth == value) return;
  FBorderWidth = value;
  if (HandleAllocated())
    ::SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else
    Realign();
}

void TWinControl::WMNCCalcSize(TMessage& message) {
  DefaultHandler(message);
  if (FBorderWidth == 0) return;
  auto* r = message.WParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(message.LParam);
  // A window too small for the border keeps an empty client area rather than an inverted one.
  r->left = std::min(r->left + FBorderWidth, r->right);
  r->top = std::min(r->top + FBorderWidth, r->bottom);
  r->right = std::max(r->right - FBorderWidth, r->left);
  r->bottom = std::max(r->bottom - FBorderWidth, r->top);
}

HBRUSH TWinControl::BorderBandBrush() { return FBrush->Handle(); }

void TWinControl::PaintBorderBand(HDC dc, const RECT& client) {
  if (FBorderWidth == 0) return;
  RECT band = client;
  ::InflateRect(&band, FBorderWidth, FBorderWidth);
  const int saved = ::SaveDC(dc);
  ::ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  ::FillRect(dc, &band, BorderBandBrush());
  ::RestoreDC(dc, saved);
}

void TWinControl::WMNCPaint(TMessage& message) {
  DefaultHandler(message);
  if (FBorderWidth == 0 || !HandleAllocated()) return;
  // The system draws the frame only; the band inside it is the control's.
  RECT window{};
  ::GetWindowRect(FHandle, &window);
  POINT origin{0, 0};
  ::ClientToScreen(FHandle, &origin);
  RECT client{};
  ::GetClientRect(FHandle, &client);
  ::OffsetRect(&client, origin.x - window.left, origin.y - window.top);
  HDC dc = ::GetWindowDC(FHandle);
  PaintBorderBand(dc, client);
  ::ReleaseDC(FHandle, dc);
}
