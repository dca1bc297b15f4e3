// The local wall clock through Win32.
#include <windows.h>

#include "base/clock.h"

TSystemTime LocalSystemTime() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

TZonedTime LocalZonedTime() {
  // One reading of UTC, turned into local time by the zone's rule for that instant; the offset
  // is the difference of the two, so it includes daylight saving exactly when the time does.
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  SYSTEMTIME utc, local;
  FileTimeToSystemTime(&now, &utc);
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  // Both back to file times at whole milliseconds, so their difference is whole minutes.
  FILETIME utcFile, localFile;
  SystemTimeToFileTime(&utc, &utcFile);
  SystemTimeToFileTime(&local, &localFile);
  auto ticks = [](const FILETIME& f) {
    return static_cast<long long>(f.dwHighDateTime) << 32 | f.dwLowDateTime;
  };
  constexpr long long kTicksPerMinute = 600000000;  // 100-ns ticks
  return {{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond,
           local.wMilliseconds},
          static_cast<int>((ticks(localFile) - ticks(utcFile)) / kTicksPerMinute)};
}
