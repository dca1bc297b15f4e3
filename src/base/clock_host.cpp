// The local wall clock through the C library.
#include <chrono>
#include <ctime>

#include "base/clock.h"

namespace {

// One reading of system_clock feeds both the local fields and the offset, so LocalSystemTime and
// LocalZonedTime share it and the offset always matches the reported time.
TZonedTime ReadClock() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r fills the caller's tm, whose tm_gmtoff is seconds east of UTC; dividing by 60
  // turns 3600 into +60 minutes.
  localtime_r(&seconds, &local);
  // The milliseconds come from the same reading as the seconds, so the fraction belongs to the
  // same instant.
  int msec = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
           local.tm_sec, msec},
          static_cast<int>(local.tm_gmtoff / 60)};
}

}  // namespace

TSystemTime LocalSystemTime() { return ReadClock().Local; }

TZonedTime LocalZonedTime() { return ReadClock(); }
