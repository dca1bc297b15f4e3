// The seam to the local wall clock: Win32 on win, the C library on host.
#pragma once

struct TSystemTime {
  int Year, Month, Day, Hour, Minute, Second, MSec;
};

TSystemTime LocalSystemTime();
