// The desktop window manager's routines, looked up by name on first use.
#include "skin/windows/dwmaccess_win.h"

#include <utility>

#include "skin/engine/skinconstants.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/entrypoints_win.h"

namespace {

// dwmapi's values and its blur-behind record, as the library declares them.
constexpr DWORD DwmTransitionsForceDisabled = 3;
constexpr DWORD DwmForceIconicRepresentation = 7;
constexpr DWORD DwmHasIconicBitmap = 10;
constexpr DWORD DwmBlurEnable = 1;
constexpr DWORD DwmBlurRegion = 2;
// Passed by pointer to DwmEnableBlurBehindWindow, so its fields must keep the library's order and
// sizes.
struct TDwmBlurBehind {
  DWORD dwFlags;
  BOOL fEnable;
  HRGN hRgnBlur;
  BOOL fTransitionOnMaximized;
};

// The default loader. When the library is absent it yields null, and each routine then returns
// E_NOTIMPL or does nothing.
HMODULE SystemDwmLoader() { return ::LoadLibraryW(L"DWMAPI.DLL"); }

// The single process-wide state: the loader, the module and the entry points found so far.
struct TDwmApi {
  TDwmLoader Loader = SystemDwmLoader;
  HMODULE Module = nullptr;
  bool AttributeLookedUp = false;
  HRESULT(WINAPI* SetWindowAttribute)(HWND, DWORD, LPCVOID, DWORD) = nullptr;
  HRESULT(WINAPI* EnableBlurBehindWindow)(HWND, const TDwmBlurBehind*) = nullptr;
  HRESULT(WINAPI* InvalidateIconicBitmaps)(HWND) = nullptr;
  HRESULT(WINAPI* SetIconicThumbnail)(HWND, HBITMAP, DWORD) = nullptr;
  HRESULT(WINAPI* SetIconicLivePreviewBitmap)(HWND, HBITMAP, POINT*, DWORD) = nullptr;
};

// A function-local static, built on first use.
TDwmApi& DwmApi() {
  static TDwmApi api;
  return api;
}

// The entry point of the library, looked up once it is needed; nil before Windows 6.
template <class F>
F DwmEntry(F& entry, const char* name) {
  // The module is loaded and the name looked up only while the entry is still null. A found entry
  // is reused, and a missing one is looked up again on the next call.
  if (WindowsVersionLevel < 6) return nullptr;
  LoadDwmApi();
  if (entry == nullptr && DwmApi().Module != nullptr) LookUpEntry(DwmApi().Module, name, entry);
  return entry;
}

}  // namespace

void LoadDwmApi() {
  TDwmApi& api = DwmApi();
  // Loads the module at most once, until FreeDwmApi clears it.
  if (api.Module == nullptr) api.Module = api.Loader();
}

void FreeDwmApi() {
  TDwmApi& api = DwmApi();
  if (api.Module != nullptr) ::FreeLibrary(api.Module);
  // Every field is reset except the loader, so an installed override survives a free.
  const TDwmLoader loader = api.Loader;
  api = TDwmApi{};
  api.Loader = loader;
}

HRESULT CallDwmSetWindowAttribute(HWND wnd, DWORD attribute, const void* value, DWORD size) {
  TDwmApi& api = DwmApi();
  // The first successful lookup also finds the blur entry, so EnableBlurBehind can blur only after
  // this routine has succeeded once. While the attribute entry is missing, each call tries again.
  if (!api.AttributeLookedUp) {
    LoadDwmApi();
    if (api.Module == nullptr) return E_NOTIMPL;
    LookUpEntry(api.Module, "DwmSetWindowAttribute", api.SetWindowAttribute);
    if (api.SetWindowAttribute == nullptr) return E_NOTIMPL;
    LookUpEntry(api.Module, "DwmEnableBlurBehindWindow", api.EnableBlurBehindWindow);
    api.AttributeLookedUp = true;
  }
  return api.SetWindowAttribute(wnd, attribute, value, size);
}

void SetDwmTransitionsDisabled(HWND wnd, bool disabled, int fallback) {
  // With composition on, the value is 1 or 0 as disabled says. Otherwise the caller's fallback is
  // sent as it is.
  const DWORD value = CompositionEnabled() ? (disabled ? 1 : 0) : static_cast<DWORD>(fallback);
  CallDwmSetWindowAttribute(wnd, DwmTransitionsForceDisabled, &value, sizeof value);
}

void EnableBlurBehind(HWND wnd, bool enable, HRGN region) {
  TDwmApi& api = DwmApi();
  if (api.Module != nullptr && CompositionEnabled() && api.EnableBlurBehindWindow != nullptr) {
    TDwmBlurBehind blur{};
    blur.dwFlags = DwmBlurEnable | (region != nullptr ? DwmBlurRegion : 0);
    blur.fEnable = enable;
    blur.hRgnBlur = region;
    blur.fTransitionOnMaximized = FALSE;
    api.EnableBlurBehindWindow(wnd, &blur);
  }
  // The region is deleted in every case, so the caller gives up ownership even when no blur was
  // applied.
  if (region != nullptr) ::DeleteObject(region);
}

void InvalidateIconicBitmaps(HWND wnd) {
  TDwmApi& api = DwmApi();
  // Unlike the other routines, this one never loads the library itself.
  if (WindowsVersionLevel < 6 || api.Module == nullptr) return;
  if (api.InvalidateIconicBitmaps == nullptr)
    LookUpEntry(api.Module, "DwmInvalidateIconicBitmaps", api.InvalidateIconicBitmaps);
  if (api.InvalidateIconicBitmaps != nullptr) api.InvalidateIconicBitmaps(wnd);
}

void SetDwmIconicBitmap(HWND wnd, bool flag) {
  // Without the switch the provider leaves the task bar's requests for pictures unanswered: a
  // window that promised them would show empty ones, and keep them after a restore that does
  // not animate.
  if (!IconicPreviewSwitch) return;
  if (DwmApi().Module != nullptr) {
    const BOOL value = flag ? TRUE : FALSE;
    // The task bar shows the pictures the program gives only once it knows there are some.
    if (SUCCEEDED(CallDwmSetWindowAttribute(wnd, DwmHasIconicBitmap, &value, sizeof(value))))
      CallDwmSetWindowAttribute(wnd, DwmForceIconicRepresentation, &value, sizeof(value));
  }
  // The bitmaps are invalidated even when the attributes were not set.
  InvalidateIconicBitmaps(wnd);
}

HRESULT CallDwmSetIconicThumbnail(HWND wnd, HBITMAP bitmap, DWORD flags) {
  const auto set = DwmEntry(DwmApi().SetIconicThumbnail, "DwmSetIconicThumbnail");
  return set != nullptr ? set(wnd, bitmap, flags) : E_NOTIMPL;
}

HRESULT CallDwmSetIconicLivePreviewBitmap(HWND wnd, HBITMAP bitmap, POINT* clientOffset, DWORD flags) {
  const auto set = DwmEntry(DwmApi().SetIconicLivePreviewBitmap, "DwmSetIconicLivePreviewBitmap");
  return set != nullptr ? set(wnd, bitmap, clientOffset, flags) : E_NOTIMPL;
}

// Frees the current module and entries, so the next use loads through the new loader. The
// destructor frees again and puts the previous loader back.
TDwmLoaderOverride::TDwmLoaderOverride(TDwmLoader loader) {
  FreeDwmApi();
  FPrevious = std::exchange(DwmApi().Loader, loader);
}

TDwmLoaderOverride::~TDwmLoaderOverride() {
  FreeDwmApi();
  DwmApi().Loader = FPrevious;
}
