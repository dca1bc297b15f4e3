// DwmIsCompositionEnabled, looked up by name: dwmapi.dll is missing on older systems.
#include "skin/graphics/composition.h"

#include <windows.h>

bool QueryCompositionEnabled() {
  HMODULE dwm = ::LoadLibraryW(L"dwmapi.dll");
  if (dwm == nullptr) return false;
  using TIsEnabled = HRESULT(WINAPI*)(BOOL*);
  auto isEnabled =
      reinterpret_cast<TIsEnabled>(reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmIsCompositionEnabled")));
  BOOL enabled = FALSE;
  bool result = isEnabled != nullptr && SUCCEEDED(isEnabled(&enabled)) && enabled;
  ::FreeLibrary(dwm);
  return result;
}
