// The hint window: sized to its text, drawn in the hint colours, transparent to the mouse.
#include "ui/hintwindow.h"

#include "ui/screen.h"

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  SetColor(clInfoBk);
  FFont->Assign(Screen->HintFont());
  FFont->SetColor(clInfoText);
  FVisible = false;
}

// The hint is a bordered pop-up with no parent window, so it can float over any form. Being a tool
// window keeps it off the taskbar, and being topmost keeps it above other windows. CS_SAVEBITS
// lets the system restore the pixels it covered when it hides.
void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  params.WindowClass.style |= CS_SAVEBITS;
  params.WndParent = nullptr;
}

// Measures with the same word-break and no-prefix flags that Paint draws with, so the text wraps
// the same way in both. The extra 6 covers Paint's 2-pixel inset on each side plus the 1-pixel
// border on each side: text 100 wide gives a rect 106 wide.
TRect THintWindow::CalcHintRect(int maxWidth, const String& hint, const void*) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, FFont->Handle());
  RECT r{0, 0, maxWidth, 0};
  ::DrawTextW(dc, Wide(hint), -1, &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return Rect(0, 0, r.right + 6, r.bottom + 2);
}

void THintWindow::ActivateHint(TRect rect, const String& hint) {
  SetText(hint);
  TRect area = Screen->WorkAreaRect();
  int width = rect.Right - rect.Left;
  int height = rect.Bottom - rect.Top;
  // A hint past the right edge is shifted left until its right edge meets the work area's. The
  // left and top clamps below come last, so on a too-small area they win.
  if (rect.Right > area.Right) rect.Left = area.Right - width;
  if (rect.Bottom > area.Bottom) rect.Top = rect.Top - height - 20;  // above the cursor instead
  if (rect.Left < area.Left) rect.Left = area.Left;
  if (rect.Top < area.Top) rect.Top = area.Top;
  // SetWindowPos needs the window handle to exist. UpdateBounds then brings the control's own
  // bounds in line with the position set directly.
  HandleNeeded();
  ::SetWindowPos(FHandle, HWND_TOPMOST, rect.Left, rect.Top, width, height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateBounds();
  Invalidate();
}

void THintWindow::Paint() {
  TRect r = ClientRect();
  RECT text{r.Left + 2, r.Top + 1, r.Right - 2, r.Bottom};
  Canvas()->Brush()->SetColor(FColor);
  Canvas()->FillRect(r);
  Canvas()->Font()->Assign(FFont.get());
  Canvas()->RequiredState(csAllValid);
  ::SetBkMode(Canvas()->Handle(), TRANSPARENT);
  ::DrawTextW(Canvas()->Handle(), Wide(Text()), -1, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// Mouse messages pass through to the window beneath the hint.
void THintWindow::WMNCHitTest(TMessage& message) { message.Result = HTTRANSPARENT; }

// Only the first bar splits the hint: "Open|Opens a file" gives "Open" here and "Opens a file"
// from GetLongHint, while a hint without a bar is returned whole by both.
String GetShortHint(const String& hint) {
  size_t bar = hint.find(u'|');
  return bar == String::npos ? hint : hint.substr(0, bar);
}

String GetLongHint(const String& hint) {
  size_t bar = hint.find(u'|');
  return bar == String::npos ? hint : hint.substr(bar + 1);
}
