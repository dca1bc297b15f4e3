/*
 * Tests turning dates and times into day-count values and back, calendar rules, month and day
 * arithmetic, and formatting and parsing against a fixed set of format settings. A value counts
 * whole days from 1899-12-30 and keeps the time of day in its fraction. Decode splits a value into
 * a TParts that gtest can compare and print, and At builds a value from parts. Most tests walk a
 * table of cases and print the case on failure. Some tests pin their own settings in a narrower
 * scope to vary separators or the short date order.
 */
#include "base/datetime.h"

#include <gtest/gtest.h>

#include "test_util.h"

#include "base/exceptions.h"
#include "base/formatsettings.h"

namespace {

class DateTime : public ::testing::Test {
 protected:
  // Built from UsFormatSettings for each test, so the expected texts can count on US separators,
  // month and day names and AM/PM marks.
  TFormatSettingsScope FPinned{UsFormatSettings()};
};

// The defaulted == compares all seven fields, so one EXPECT_EQ checks the whole date and time at
// once.
struct TParts {
  int Year, Month, Day, Hour, Minute, Second, MSec;
  bool operator==(const TParts&) const = default;
};

// Both calls read the same value: the date from its whole days, the time from its fraction. For
// -1.25, day -1 is 1899-12-29 and the quarter day is 06:00.
TParts Decode(TDateTime value) {
  TParts p;
  DecodeDate(value, p.Year, p.Month, p.Day);
  DecodeTime(value, p.Hour, p.Minute, p.Second, p.MSec);
  return p;
}

// gtest finds this by argument-dependent lookup and uses it to print a failing TParts as
// year-month-day h:m:s.ms.
void PrintTo(const TParts& p, std::ostream* os) {
  *os << p.Year << '-' << p.Month << '-' << p.Day << ' ' << p.Hour << ':' << p.Minute << ':'
      << p.Second << '.' << p.MSec;
}

// Before the epoch day, composing moves the value further below zero: 1899-12-29 is -1, and 06:00
// on it gives -1.25, not -0.75.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return ComposeDateTime(EncodeDate(y, mo, d), EncodeTime(h, mi, s, ms));
}


}  // namespace

TEST_F(DateTime, EncodeCountsDaysFromThe30thOfDecember1899) {
  struct Case {
    int year, month, day;
    double serial;
  } cases[] = {
      {1899, 12, 30, 0},     {1900, 1, 1, 2},       {2000, 1, 1, 36526}, {2024, 2, 29, 45351},
      {1899, 12, 29, -1},    {1, 1, 1, -693593},    {9999, 12, 31, 2958465},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial) << c.year << '-' << c.month;
    EXPECT_EQ(Decode(c.serial), (TParts{c.year, c.month, c.day, 0, 0, 0, 0}));
  }
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
}

TEST_F(DateTime, TimesBefore1899CountForwardAndRoundToTheMillisecond) {
  EXPECT_EQ(At(1899, 12, 29, 6), -1.25);
  EXPECT_EQ(Decode(-1.25), (TParts{1899, 12, 29, 6, 0, 0, 0}));
  EXPECT_EQ(Decode(At(2024, 3, 5, 14, 7, 9, 45)), (TParts{2024, 3, 5, 14, 7, 9, 45}));
  // 0.99999999999 of a day is within half a millisecond of 1.0. It rounds up to a whole day and
  // carries into the date, giving midnight on 12-31 rather than 23:59:59.999.
  EXPECT_EQ(Decode(0.99999999999), (TParts{1899, 12, 31, 0, 0, 0, 0}));
  EXPECT_EQ(Decode(-1.99999999999), (TParts{1899, 12, 28, 0, 0, 0, 0}));
}

TEST_F(DateTime, InvalidPartsAreRejected) {
  TDateTime v;
  // 2023 is no leap year, years must lie in 1..9999, and April has 30 days.
  for (auto [y, m, d] : {std::tuple{2023, 2, 29}, {0, 1, 1}, {10000, 1, 1}, {2024, 13, 1},
                         {2024, 0, 1}, {2024, 1, 0}, {2024, 4, 31}}) {
    EXPECT_FALSE(TryEncodeDate(y, m, d, v)) << y << '-' << m << '-' << d;
  }
  for (auto [h, m, s, ms] : {std::tuple{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0},
                             {0, 0, 0, 1000}, {-1, 0, 0, 0}}) {
    EXPECT_FALSE(TryEncodeTime(h, m, s, ms, v));
  }
  EXPECT_EQ(MessageOf<EConvertError>([] { EncodeDate(2023, 2, 29); }), u"Invalid argument to date encode");
  EXPECT_EQ(MessageOf<EConvertError>([] { EncodeTime(24, 0, 0, 0); }), u"Invalid argument to time encode");
}

// 1900 is divisible by 100 but not by 400, so it is no leap year, while 2000 is divisible by 400
// and is one.
TEST_F(DateTime, CalendarRules) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
  EXPECT_THROW(DaysInMonth(2023, 13), ERangeError);
  EXPECT_THROW(DaysInMonth(2023, 0), ERangeError);

  // Days count Sunday as 1 through Saturday as 7. 1899-12-24 at 18:00 is -6.75, and its time does
  // not shift it off Sunday.
  EXPECT_EQ(DayOfWeek(At(2024, 1, 1)), 2);  // Monday
  EXPECT_EQ(DayOfWeek(0), 7);               // Saturday
  EXPECT_EQ(DayOfWeek(-1.25), 6);           // Friday
  EXPECT_EQ(DayOfWeek(At(1899, 12, 24, 18)), 1);
}

// When the target month is shorter, the day is cut to its last day: January 31 plus a month gives
// February 29 in 2024.
TEST_F(DateTime, MonthArithmeticClampsTheDayAndKeepsTheTime) {
  EXPECT_EQ(IncMonth(At(2024, 1, 31, 9, 30)), At(2024, 2, 29, 9, 30));
  EXPECT_EQ(IncMonth(At(2024, 3, 31), -1), At(2024, 2, 29));
  EXPECT_EQ(IncMonth(At(2024, 11, 15), 3), At(2025, 2, 15));
  EXPECT_EQ(IncMonth(At(2024, 1, 15), -13), At(2022, 12, 15));
  EXPECT_EQ(IncYear(At(2024, 2, 29, 12)), At(2025, 2, 28, 12));
  EXPECT_EQ(IncDay(At(2024, 2, 28, 12), 1), At(2024, 2, 29, 12));
  // Adding two days to 12-29 06:00 gives 12-31 06:00, which is 1.25. Adding 2 straight to the
  // value would give 0.75.
  EXPECT_EQ(IncDay(-1.25, 2), 1.25);  // crossing 1899 keeps 06:00
  EXPECT_EQ(IncMonth(At(1899, 11, 29, 6)), -1.25);
}

TEST_F(DateTime, ClockReadsTheLocalTime) {
  // Reading Date before and after Now keeps the bounds true even if midnight passes between the
  // reads.
  TDateTime before = Date(), now = Now(), after = Date();
  EXPECT_GE(now, before);
  EXPECT_LT(now, after + 1);
  TDateTime time = Time();
  EXPECT_GE(time, 0);
  EXPECT_LT(time, 1);
}

// An m straight after an h is read as minutes, otherwise as the month. An am/pm mark switches h to
// the 12-hour clock, so 0:30 shows 12 AM. An empty format acts as c, and c drops the time when the
// fraction is zero.
TEST_F(DateTime, FormatDateTimeLetters) {
  const TDateTime t = At(2024, 3, 5, 14, 7, 9, 45);  // a Tuesday afternoon
  struct Case {
    const char16_t* format;
    TDateTime value;
    const char16_t* expected;
  } cases[] = {
      {u"yyyy-mm-dd hh:nn:ss.zzz", t, u"2024-03-05 14:07:09.045"},
      {u"d/m/yy", t, u"5/3/24"},
      {u"dd.mm.yyyy", t, u"05.03.2024"},
      {u"y", At(2005, 1, 1), u"05"},
      {u"ddd, mmm d", t, u"Tue, Mar 5"},
      {u"dddd, mmmm d, yyyy", t, u"Tuesday, March 5, 2024"},
      {u"DDDD MMMM", t, u"Tuesday March"},
      {u"h:m:s", t, u"14:7:9"},  // m after h is minutes
      {u"hh:mm", t, u"14:07"},
      {u"h 'x' m", t, u"14 x 7"},
      {u"m/d h", t, u"3/5 14"},
      {u"h:mm am/pm", t, u"2:07 pm"},
      {u"h:mm AM/PM", t, u"2:07 PM"},
      {u"h a/p", t, u"2 p"},
      {u"hh:nn ampm", t, u"02:07 PM"},
      {u"h AM/PM", At(2024, 1, 1, 0, 30), u"12 AM"},
      {u"h AM/PM", At(2024, 1, 1, 12), u"12 PM"},
      {u"h 'am/pm'", t, u"14 am/pm"},  // quoted: no 12-hour clock
      {u"z|zzz", t, u"45|045"},
      {u"ddddd", t, u"3/5/2024"},
      {u"dddddd", t, u"Tuesday, March 5, 2024"},
      {u"c", t, u"3/5/2024 2:07:09 PM"},
      {u"", t, u"3/5/2024 2:07:09 PM"},
      {u"c", At(2024, 3, 5), u"3/5/2024"},
      {u"t|tt", t, u"2:07 PM|2:07:09 PM"},
      {u"'Date:' d \"at\" h", t, u"Date: 5 at 14"},
      {u"yyyy-mm-dd hh:nn", -1.25, u"1899-12-29 06:00"},
      {u"yyyy-mm-dd hh:nn:ss.zzz", 0.99999999999, u"1899-12-31 00:00:00.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << StringToUtf8(c.format);
  }

  // The / and : in a format stand for the settings' separators, so the dotted settings give
  // 05.03.2024 14.07.
  TFormatSettings dotted = UsFormatSettings();
  dotted.DateSeparator = u'.';
  dotted.TimeSeparator = u'.';
  TFormatSettingsScope pin(dotted);
  EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn", t), u"05.03.2024 14.07");
}

TEST_F(DateTime, DateAndTimeToText) {
  const TDateTime t = At(2024, 3, 5, 14, 7, 9);
  EXPECT_EQ(DateToStr(t), u"3/5/2024");
  EXPECT_EQ(TimeToStr(t), u"2:07:09 PM");
  EXPECT_EQ(DateTimeToStr(t), u"3/5/2024 2:07:09 PM");
  // The text replaces what the string held, also when the format is that string itself.
  String s = u"a longer text held before, longer than the date";
  DateTimeToString(s, u"yyyymmdd", t);
  EXPECT_EQ(s, u"20240305");
  s = u"dd.mm.yyyy";
  DateTimeToString(s, s, t);
  EXPECT_EQ(s, u"05.03.2024");
  // s now holds 05.03.2024, so the format is a view of its first two characters, 05. The digits
  // pass through as they are, even though the view points into the string being replaced.
  DateTimeToString(s, StringView(s).substr(0, 2), t);
  EXPECT_EQ(s, u"05");
}

// Fields are read in the order of ShortDateFormat and split at DateSeparator. Spaces around fields
// are allowed, and 24 is read as 2024.
TEST_F(DateTime, StrToDateFollowsTheShortDateOrder) {
  struct Case {
    const char16_t* shortFormat;
    Char separator;
    const char16_t* text;
    TDateTime expected;
  } cases[] = {
      {u"M/d/yyyy", u'/', u"3/5/2024", At(2024, 3, 5)},
      {u"M/d/yyyy", u'/', u" 3 / 5 / 2024 ", At(2024, 3, 5)},
      {u"M/d/yyyy", u'/', u"03/05/24", At(2024, 3, 5)},
      {u"M/d/yyyy", u'/', u"12/29/1899", -1},
      {u"dd.MM.yyyy", u'.', u"05.03.2024", At(2024, 3, 5)},
      {u"yyyy-MM-dd", u'-', u"2024-03-05", At(2024, 3, 5)},
  };
  for (const auto& c : cases) {
    TFormatSettings s = UsFormatSettings();
    s.ShortDateFormat = c.shortFormat;
    s.DateSeparator = c.separator;
    TFormatSettingsScope pin(s);
    EXPECT_EQ(StrToDate(c.text), c.expected) << StringToUtf8(c.text);
  }

  int thisYear, year, month, day;
  DecodeDate(Date(), thisYear, month, day);
  // A date with no year takes the current year.
  DecodeDate(StrToDate(u"3/5"), year, month, day);
  EXPECT_EQ((TParts{year, month, day, 0, 0, 0, 0}), (TParts{thisYear, 3, 5, 0, 0, 0, 0}));

  // Rejected: a day past the month's end, month 13, the wrong separator, trailing text, an empty
  // field, and fields with too many digits.
  for (const char16_t* bad : {u"2/30/2024", u"13/1/2024", u"3-5-2024", u"3/5/2024 x", u"",
                              u"3//2024", u"12345/1/1", u"3/5/20245", u"3"}) {
    TDateTime v;
    EXPECT_FALSE(TryStrToDate(bad, v)) << StringToUtf8(bad);
  }
  EXPECT_EQ(MessageOf<EConvertError>([] { StrToDate(u"2/30/2024"); }), u"'2/30/2024' is not a valid date");
}

TEST_F(DateTime, StrToTimeReadsHoursMinutesSecondsAndMarks) {
  struct Case {
    const char16_t* text;
    TDateTime expected;
  } cases[] = {
      {u"14:07:09", EncodeTime(14, 7, 9, 0)},  {u"2:07 PM", EncodeTime(14, 7, 0, 0)},
      {u"pm 2:07", EncodeTime(14, 7, 0, 0)},   {u"12:00 AM", 0},
      {u"12:00 PM", 0.5},                      {u"10", EncodeTime(10, 0, 0, 0)},
      {u"14:07:09.5", EncodeTime(14, 7, 9, 500)}, {u"14:07:09.045", EncodeTime(14, 7, 9, 45)},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToTime(c.text), c.expected) << StringToUtf8(c.text);

  // With a mark the hour must be 1..12, so 13:00 PM and 0:00 AM fail. A trailing separator also
  // fails.
  for (const char16_t* bad : {u"25:00", u"13:00 PM", u"0:00 AM", u"14:60", u"14:07:", u"abc",
                              u"14:07 x", u""}) {
    TDateTime v;
    EXPECT_FALSE(TryStrToTime(bad, v)) << StringToUtf8(bad);
  }
  EXPECT_EQ(MessageOf<EConvertError>([] { StrToTime(u"25:00"); }), u"'25:00' is not a valid time");
}

TEST_F(DateTime, StrToDateTimeTakesADateAnOptionalTimeOrATimeAlone) {
  EXPECT_EQ(StrToDateTime(u"3/5/2024 14:07:09"), At(2024, 3, 5, 14, 7, 9));
  EXPECT_EQ(StrToDateTime(u"3/5/2024"), At(2024, 3, 5));
  EXPECT_EQ(StrToDateTime(u"14:07"), EncodeTime(14, 7, 0, 0));
  EXPECT_EQ(StrToDateTime(u"12/29/1899 6:00 AM"), -1.25);
  const TDateTime t = At(2024, 3, 5, 23, 59, 58);
  // DateTimeToStr writes seconds, so a value with whole seconds and no milliseconds reads back
  // equal.
  EXPECT_EQ(StrToDateTime(DateTimeToStr(t)), t);
  TDateTime v;
  EXPECT_FALSE(TryStrToDateTime(u"3/5/2024 25:00", v));
  EXPECT_EQ(MessageOf<EConvertError>([] { StrToDateTime(u"3/5/2024 x"); }),
            u"'3/5/2024 x' is not a valid date and time");
}
