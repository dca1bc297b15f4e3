// The local wall clock through Win32.
#include <windows.h>

#include "base/clock.h"

TSystemTime LocalSystemTime() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}
