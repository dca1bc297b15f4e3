// Dates and times as a day count from 30 December 1899 (the time of day is the fraction):
// encoding, decoding, the clock, calendar arithmetic, formatting and strict parsing with the
// process format settings.
#pragma once

#include <cstdint>

#include "base/ustring.h"

// Before 30 December 1899 the value is negative while its time of day still counts forward:
// -1.25 is 29 December 1899, 06:00.
using TDateTime = double;

inline constexpr std::uint8_t MonthDays[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

bool IsLeapYear(int year);
// Raises ERangeError for a month outside 1..12.
int DaysInMonth(int year, int month);

// Years 1..9999. Invalid parts raise EConvertError "Invalid argument to date encode" /
// "Invalid argument to time encode"; the Try forms return false instead.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
// A date and a time of day joined, honouring the sign rule of dates before 1899.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
// Times are rounded to the nearest millisecond (23:59:59.9996 is the next day's midnight).
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);

TDateTime Now();   // local date and time
TDateTime Date();  // local date, time 00:00
TDateTime Time();  // local time of day, date 0

int DayOfWeek(TDateTime value);  // 1 = Sunday .. 7 = Saturday
// The same time of day `months` later; a day past the end of the new month becomes its last.
TDateTime IncMonth(TDateTime value, int months = 1);
TDateTime IncYear(TDateTime value, int years = 1);
TDateTime IncDay(TDateTime value, int days = 1);

// Format letters (case-insensitive): d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes when
// they follow an hour), yy yyyy, h hh, n nn, s ss, z zzz, am/pm a/p ampm, c, t tt, "/" and ":"
// (the settings' separators), and text in quotes. An empty format means "c".
String FormatDateTime(StringView format, TDateTime value);
void DateTimeToString(String& result, StringView format, TDateTime value);
String DateToStr(TDateTime value);      // ShortDateFormat
String TimeToStr(TDateTime value);      // LongTimeFormat
String DateTimeToStr(TDateTime value);  // short date, then long time unless it is midnight

// Numbers in the order of ShortDateFormat, separated by DateSeparator; the year may be left out
// (this year) or written with two digits (TwoDigitYearCenturyWindow). Times are
// hour[:minute[:second[.fraction]]] with TimeSeparator and an optional AM/PM mark. Bad text
// raises EConvertError "'%s' is not a valid date" / "... time" / "... date and time".
bool TryStrToDate(StringView text, TDateTime& value);
bool TryStrToTime(StringView text, TDateTime& value);
bool TryStrToDateTime(StringView text, TDateTime& value);
TDateTime StrToDate(StringView text);
TDateTime StrToTime(StringView text);
TDateTime StrToDateTime(StringView text);
