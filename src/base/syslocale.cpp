/*
 * Holds the locale read from the system at first use; callers may change it afterwards.
 */
#include "base/syslocale.h"

TSysLocale& SysLocale() {
  static TSysLocale locale = SystemSysLocale();
  return locale;
}
