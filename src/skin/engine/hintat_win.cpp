// Hints at a point: the alpha hints' when they serve, else plain ones.
#include "skin/engine/hintat.h"

#include <algorithm>

#include "skin/engine/hintcomponent_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/windowroutines.h"
#include "ui/application.h"
#include "ui/hintwindow.h"

THintWindow* ShowHintAt(const String& text, const TRect& r) {
  if (DefaultAlphaHints != nullptr && DefaultAlphaHints->Active()) {
    // Clamped into 0..65535 because the alpha hints take a 16-bit hide time; a pause of 70000
    // becomes 65535 and a negative one becomes 0.
    const int hidePause = std::clamp(Application->HintHidePause(), 0, 0xFFFF);
    DefaultAlphaHints->ShowHint(Point(r.Left, r.Top), text, static_cast<std::uint16_t>(hidePause));
    return DefaultAlphaHints->HintWindow.get();
  }
  if (text.empty()) return nullptr;
  auto* hint = static_cast<THintWindow*>(Application->HintWindowClass()->CreateInstance(Application));
  hint->SetColor(clInfoBk);
  // Measured at most 800 pixels wide. Only the size is kept; the position is set next, 8 pixels
  // right of and 16 below r's top-left corner.
  TRect rect = hint->CalcHintRect(800, text);
  const std::int32_t width = rect.Right - rect.Left, height = rect.Bottom - rect.Top;
  rect = Bounds(r.Left + 8, r.Top + 16, width, height);
  // Moved back by what passes the work area's right and bottom edges.
  const TRect work = GetWorkAreaAtPoint(rect);
  // A hint from 1850 to 2000 on a work area ending at 1920 moves left by 80, to 1770..1920; the
  // bottom edge works the same way.
  if (rect.Right > work.Right) rect = Bounds(rect.Left - (rect.Right - work.Right), rect.Top, width, height);
  if (rect.Bottom > work.Bottom) rect = Bounds(rect.Left, rect.Top - (rect.Bottom - work.Bottom), width, height);
  const HWND wnd = hint->Handle();
  // A skinned hint window places and shows itself through ActivateHint; an unskinned one is sized,
  // owned, raised and shown by hand below.
  if (SkinCommandAnswersOne(wnd, SKINCMD_ISSKINNED)) {
    hint->ActivateHint(rect, text);
    return hint;
  }
  hint->SetText(text);
  rect.Bottom += 4;
  ::SetWindowLongPtrW(wnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Application->Handle()));
  hint->SetBoundsRect(rect);
  ::SetWindowPos(wnd, HWND_TOPMOST, rect.Left, rect.Top, rect.Right - rect.Left,
                 rect.Bottom - rect.Top, SWP_NOACTIVATE);
  BOOL animation = FALSE, fade = FALSE;
  ::SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &animation, 0);
  ::SystemParametersInfoW(SPI_GETTOOLTIPFADE, 0, &fade, 0);
  // Blended in over 200 ms only for texts under 100 characters, and only when the system has both
  // tooltip animation and fade turned on; in every case ShowWindow then shows it without
  // activating.
  if (text.size() < 100 && animation && fade) ::AnimateWindow(wnd, 200, AW_BLEND);
  ::ShowWindow(wnd, SW_SHOWNOACTIVATE);
  hint->Invalidate();
  return hint;
}
