// Calendar arithmetic on day counts: encoding, decoding, the clock and month arithmetic.
#include "base/datetime.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/exceptions.h"

namespace {

// TryEncodeDate counts 1 January 0001 as day 1, so subtracting this delta makes 30 December 1899
// day 0. DecodeDate adds it back, less one, to get a count that starts at zero.
constexpr int kDateDelta = 693594;  // days from 1 January 0001 to 30 December 1899
constexpr std::int64_t kMSecsPerDay = 86400000;

// A value split into whole days and milliseconds of the day (0 .. kMSecsPerDay - 1).
struct TDayTime {
  // Truncated toward zero, so the sign of the whole value sits here.
  std::int64_t Days;
  // Always a magnitude, even for negative values.
  std::int64_t MSecs;
};

// Non-finite values, and values beyond a billion days, collapse to day 0 at midnight. For example,
// -1.25 splits into {-1, 21600000}: one day back, then 6 hours into that day.
TDayTime Split(TDateTime value) {
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return {0, 0};
  double days = std::trunc(value);
  std::int64_t msecs = std::llround(std::fabs(value - days) * kMSecsPerDay);
  std::int64_t d = static_cast<std::int64_t>(days);
  // For example, 1.9999999999 rounds to 86400000 ms, which becomes {2, 0}. The day moves away from
  // zero, so the result follows the value's sign.
  if (msecs >= kMSecsPerDay) {  // rounded up to the next midnight
    msecs -= kMSecsPerDay;
    d += value < 0 ? -1 : 1;
  }
  return {d, msecs};
}

// Join is the inverse of Split. ComposeDateTime subtracts the time of day when the day count is
// negative.
TDateTime Join(TDayTime dt) {
  return ComposeDateTime(static_cast<double>(dt.Days),
                         static_cast<double>(dt.MSecs) / kMSecsPerDay);
}

}  // namespace

// Under the Gregorian rule, 1900 is not a leap year but 2000 is.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) throw ERangeError(u"Range check error");
  // The bool selects the row: 0 for a common year, 1 for a leap year.
  return MonthDays[IsLeapYear(year)][month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  // Short-circuiting keeps DaysInMonth from seeing a month outside 1..12, where it would raise.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    return false;
  }
  int days = day;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  int y = year - 1;
  // Worked example for 1 March 2000: days = 1 + 31 + 29 = 61 and y = 1999. That gives 729635 + 499
  // - 19 + 4 + 61 - 693594 = 36586.
  date = y * 365 + y / 4 - y / 100 + y / 400 + days - kDateDelta;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date;
  if (!TryEncodeDate(year, month, day, date)) {
    throw EConvertError(u"Invalid argument to date encode");
  }
  return date;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      msec < 0 || msec > 999) {
    return false;
  }
  // The result is a fraction of a day. For example, 12:00:00.000 gives 43200000 / 86400000 = 0.5.
  // The largest product, 86399999, fits in an int.
  time = static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMSecsPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime time;
  if (!TryEncodeTime(hour, minute, second, msec, time)) {
    throw EConvertError(u"Invalid argument to time encode");
  }
  return time;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
  // The time always counts away from zero, so day -1 with 0.25 gives -1.25.
  return date < 0 ? date - time : date + time;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  std::int64_t n = Split(value).Days + kDateDelta - 1;  // days after 1 January 0001
  // 3652059 is the number of days in years 1..9999. Anything outside that range decodes to all
  // zeros.
  if (n < 0 || n >= 3652059) {  // outside years 1..9999
    year = month = day = 0;
    return;
  }
  constexpr int kD400 = 146097, kD100 = 36524, kD4 = 1461;
  int y = 1;
  y += static_cast<int>(n / kD400) * 400;
  n %= kD400;
  std::int64_t centuries = n / kD100;
  // A 400-year cycle holds 4 × 36524 + 1 days. Its final day would otherwise count as a fifth
  // century.
  if (centuries == 4) centuries = 3;  // the last day of a 400-year cycle
  y += static_cast<int>(centuries) * 100;
  n -= centuries * kD100;
  y += static_cast<int>(n / kD4) * 4;
  n %= kD4;
  std::int64_t years = n / 365;
  // The same clamp applies here, because 1461 = 4 × 365 + 1.
  if (years == 4) years = 3;  // the last day of a leap cycle
  y += static_cast<int>(years);
  n -= years * 365;
  int m = 1;
  while (n >= DaysInMonth(y, m)) n -= DaysInMonth(y, m++);
  year = y;
  month = m;
  day = static_cast<int>(n) + 1;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  std::int64_t ms = Split(value).MSecs;
  // MSecs stays below 86400000, so the hour is always in 0..23.
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

TDateTime Now() {
  TSystemTime t = LocalSystemTime();
  // The local date is never before 1899, so ComposeDateTime just adds the two parts here.
  return ComposeDateTime(EncodeDate(t.Year, t.Month, t.Day),
                         EncodeTime(t.Hour, t.Minute, t.Second, t.MSec));
}

TDateTime Date() {
  TSystemTime t = LocalSystemTime();
  return EncodeDate(t.Year, t.Month, t.Day);
}

TDateTime Time() {
  TSystemTime t = LocalSystemTime();
  return EncodeTime(t.Hour, t.Minute, t.Second, t.MSec);
}

int DayOfWeek(TDateTime value) {
  // Day 0 (30 December 1899) was a Saturday.
  std::int64_t d = (Split(value).Days + 6) % 7;
  // In C++, % keeps the sign of a negative dividend. For example, day -7 gives -1, which becomes 6
  // and so 7 (Saturday).
  if (d < 0) d += 7;
  return static_cast<int>(d) + 1;
}

TDateTime IncMonth(TDateTime value, int months) {
  int year, month, day;
  DecodeDate(value, year, month, day);
  // The month count starts at year 0. For example, 31 January 2001 plus 1 month gives year 2001,
  // month 2, and the day is clamped to 28.
  int total = year * 12 + (month - 1) + months;
  year = total / 12;
  month = total % 12 + 1;
  day = std::min(day, DaysInMonth(year, month));
  TDayTime dt = Split(value);
  // Only the day is swapped. The milliseconds from Split carry the original time of day across.
  dt.Days = static_cast<std::int64_t>(EncodeDate(year, month, day));
  return Join(dt);
}

// For example, 29 February 2000 plus one year clamps to 28 February 2001.
TDateTime IncYear(TDateTime value, int years) { return IncMonth(value, years * 12); }

TDateTime IncDay(TDateTime value, int days) {
  // Plain addition would flip the time of day where the value crosses 30 December 1899.
  TDayTime dt = Split(value);
  // For example, 1.25 plus -3 days gives {-2, 6 h}, which Join turns into -2.25. Plain addition
  // would give -1.75, which reads as 18:00.
  dt.Days += days;
  return Join(dt);
}
