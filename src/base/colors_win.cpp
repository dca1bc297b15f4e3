// System colours resolved against the running system.
#include <windows.h>

#include "base/colors.h"

TColor ColorToRGB(TColor color) {
  if ((color & 0xFF000000u) == clSystemColor) return TColor(::GetSysColor(color & 0xFF));
  return color;
}
