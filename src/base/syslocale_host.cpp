// Host side of the locale seam: there is no user locale to read.
#include "base/syslocale.h"

TSysLocale SystemSysLocale() { return {}; }
