// The error box of the shared report routines on Windows.
#include <windows.h>

#include "report/frxUtils.h"

void ShowPlatformErrorBox(const String& text, const String& caption) {
  MessageBoxW(GetActiveWindow(), reinterpret_cast<const wchar_t*>(text.c_str()),
              reinterpret_cast<const wchar_t*>(caption.c_str()), MB_OK | MB_ICONERROR);
}
