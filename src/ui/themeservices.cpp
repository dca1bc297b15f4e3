// The theme query through uxtheme's IsThemeActive, looked up once.
#include "ui/themeservices.h"

#include "ui/win32.h"

// Finds uxtheme's IsThemeActive on the first call and keeps the result for every later call.
bool ThemeServicesActive() {
  using TIsThemeActive = BOOL(WINAPI*)();
  // A function-local static runs its initializer once, safely across threads. The library is not
  // freed here, so the pointer stays usable.
  static const TIsThemeActive isThemeActive = [] {
    HMODULE uxtheme = ::LoadLibraryW(L"uxtheme.dll");
    return uxtheme != nullptr ? reinterpret_cast<TIsThemeActive>(reinterpret_cast<void*>(
                                    ::GetProcAddress(uxtheme, "IsThemeActive")))
                              : nullptr;
  }();
  // A missing uxtheme.dll or a missing entry point answers false without calling anything.
  return isThemeActive != nullptr && isThemeActive();
}
