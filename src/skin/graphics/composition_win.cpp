// DwmIsCompositionEnabled, looked up by name: dwmapi.dll is missing on older systems.
#include "skin/graphics/composition.h"

#include "skin/graphics/entrypoints_win.h"

bool QueryCompositionEnabled() {
  HMODULE dwm = ::LoadLibraryW(L"dwmapi.dll");
  if (dwm == nullptr) return false;
  HRESULT(WINAPI * isEnabled)(BOOL*) = nullptr;
  LookUpEntry(dwm, "DwmIsCompositionEnabled", isEnabled);
  BOOL enabled = FALSE;
  bool result = isEnabled != nullptr && SUCCEEDED(isEnabled(&enabled)) && enabled;
  ::FreeLibrary(dwm);
  return result;
}
