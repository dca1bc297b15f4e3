// Windows side of the locale seam: the system tells whether Middle-East support is on.
#include <windows.h>

#include "base/syslocale.h"

TSysLocale SystemSysLocale() {
  TSysLocale locale;
  locale.MiddleEast = ::GetSystemMetrics(SM_MIDEASTENABLED) != 0;
  return locale;
}
