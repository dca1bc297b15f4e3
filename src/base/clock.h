// The seam to the local wall clock: Win32 on win, the C library on host.
#pragma once

struct TSystemTime {
  int Year, Month, Day, Hour, Minute, Second, MSec;
};

TSystemTime LocalSystemTime();

// The local time together with the time zone's offset from UTC at that very moment, read from
// the clock once so that the two always belong together.
struct TZonedTime {
  TSystemTime Local;
  int UtcOffsetMinutes;  // east of Greenwich positive: +60 in Algiers, -300 in New York
};

TZonedTime LocalZonedTime();
