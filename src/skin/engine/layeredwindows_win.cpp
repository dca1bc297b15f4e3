// Layered windows through the entry points looked up at start-up.
#include "skin/engine/layeredwindows.h"

#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/utils_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/gdi_handles.h"

// Makes windows layered and shows 32-bit pictures in them through the SetLayeredWindowAttributes
// and UpdateLayeredWindow entry points looked up at start-up. SetWindowLayered gives the whole
// window one constant alpha. UpdateLayeredWindowBitmap hands over a per-pixel picture and adds the
// layered style itself when the window lacks it. When layered windows are unavailable,
// SetWindowLayered strips the styles and UpdateLayeredWindowBitmap returns without drawing.
bool SetWindowLayered(HWND wnd, bool add, Byte alpha) {
  const LONG_PTR exStyle = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  // Removing the style and lacking layered windows take the same path, and both leave a hidden,
  // ordinary window.
  if (!add || !LayeredWindowsAvailable()) {
    ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) & ~WS_VISIBLE);
    ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
    return false;
  }
  // True only when this call added the style; the constant alpha is applied in both cases.
  const bool added = (exStyle & WS_EX_LAYERED) == 0;
  if (added) ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  SetLayeredWindowAttributesEntry()(wnd, clNone, alpha, LWA_ALPHA);
  return added;
}

void UpdateLayeredWindowBitmap(HWND wnd, TBitmap* bmp, Byte alpha, const TPoint* pos) {
  std::unique_ptr<TBitmap> temporary;
  // With no picture, one of the window's current outer size is made, so a 200x80 window gets a
  // 200x80 picture; temporary owns it until the function returns.
  if (bmp == nullptr) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    temporary = NewDibBitmap32(r.right - r.left, r.bottom - r.top);
    bmp = temporary.get();
  }
  // This check follows the fallback, so it also covers a picture that NewDibBitmap32 could not
  // make.
  if (bmp == nullptr || !LayeredWindowsAvailable()) return;
  BLENDFUNCTION blend = InitBlendFunction(alpha);
  SIZE size{bmp->Width(), bmp->Height()};
  const LONG_PTR exStyle = ::GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  if ((exStyle & WS_EX_LAYERED) == 0) {
    const bool composition = CompositionEnabled();
    const LONG_PTR style = ::GetWindowLongPtrW(wnd, GWL_STYLE);
    // Without desktop composition the window is hidden while its style changes, and WS_VISIBLE is
    // restored only after the desktop has repainted, and only if it was set before.
    if (!composition) ::SetWindowLongPtrW(wnd, GWL_STYLE, style & ~WS_VISIBLE);
    ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    if (!composition) {
      // What the window covered is drawn again before it shows layered.
      ::RedrawWindow(::GetDesktopWindow(), nullptr, nullptr,
                     RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
      ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | (style & WS_VISIBLE));
    }
  }
  TScreenDC screen;
  POINT source{0, 0};
  POINT at = pos != nullptr ? POINT{pos->X, pos->Y} : POINT{};
  // A null position leaves the window where it is; the source point 0,0 takes the picture from its
  // top-left corner.
  UpdateLayeredWindowEntry()(wnd, screen.Get(), pos != nullptr ? &at : nullptr, &size,
                             bmp->Canvas()->Handle(), &source, clNone, &blend, ULW_ALPHA);
}
