// Late-bound access to the desktop window manager (dwmapi): window attributes, blur behind and
// the iconic bitmaps. Without the library every routine does nothing (attributes answer
// E_NOTIMPL). The library is loaded on first use and released by the provider unit's shut-down.
#pragma once

#include "ui/win32.h"

void LoadDwmApi();
void FreeDwmApi();
HRESULT CallDwmSetWindowAttribute(HWND wnd, DWORD attribute, const void* value, DWORD size);
// Attribute 3 (transitions force-disabled): Disabled as 0 or 1 while composition is on, else
// fallback. The request is made either way.
void SetDwmTransitionsDisabled(HWND wnd, bool disabled, int fallback = 0);
// Only once CallDwmSetWindowAttribute has looked the entry point up, and while composition is
// on. The region is deleted.
void EnableBlurBehind(HWND wnd, bool enable, HRGN region);
void InvalidateIconicBitmaps(HWND wnd);
// The task bar takes the window's pictures from the program (flag) or from the window again;
// only while the library's iconic-preview switch is on.
void SetDwmIconicBitmap(HWND wnd, bool flag);
// The task bar's pictures of a window, looked up on first use; E_NOTIMPL before Windows 6 or
// without the library or its entry point.
HRESULT CallDwmSetIconicThumbnail(HWND wnd, HBITMAP bitmap, DWORD flags);
HRESULT CallDwmSetIconicLivePreviewBitmap(HWND wnd, HBITMAP bitmap, POINT* clientOffset, DWORD flags);

// Where the library comes from: tests put a loader that finds nothing in its place.
using TDwmLoader = HMODULE (*)();
class TDwmLoaderOverride {
 public:
  explicit TDwmLoaderOverride(TDwmLoader loader);
  ~TDwmLoaderOverride();
  TDwmLoaderOverride(const TDwmLoaderOverride&) = delete;
  TDwmLoaderOverride& operator=(const TDwmLoaderOverride&) = delete;

 private:
  TDwmLoader FPrevious;
};
