// The locale settings every number and date routine reads: separators, date and time formats,
// month and day names, currency format. One process-wide instance; tests pin it with a scope.
#pragma once

#include <cstdint>

#include "base/ustring.h"

struct TFormatSettings {
  Char DecimalSeparator = u'.';
  Char ThousandSeparator = u',';
  Char DateSeparator = u'/';
  Char TimeSeparator = u':';
  String ShortDateFormat;
  String LongDateFormat;
  String ShortTimeFormat;
  String LongTimeFormat;
  String TimeAMString;
  String TimePMString;
  String ShortMonthNames[12];  // [0] is January
  String LongMonthNames[12];
  String ShortDayNames[7];  // [0] is Sunday
  String LongDayNames[7];
  String CurrencyString;
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  std::uint8_t CurrencyFormat = 0;
  // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $",
  // 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)"
  std::uint8_t NegCurrFormat = 0;
  std::uint8_t CurrencyDecimals = 2;
  // Two-digit years read by the date parsers fall within this many years before now and
  // (100 - this) years after; 0 keeps them in the current century.
  int TwoDigitYearCenturyWindow = 50;
};

// The settings of the process: read from the system once, mutable by the program and by tests.
TFormatSettings& FormatSettings();

// The settings of the user's locale as the system reports them now (UsFormatSettings on host).
TFormatSettings SystemFormatSettings();

// United States English: "." and ",", M/d/yyyy, h:mm:ss AMPM, "$". Tests pin this set.
TFormatSettings UsFormatSettings();

// Replaces the process settings for a scope and puts the old ones back when it ends.
class TFormatSettingsScope {
 public:
  explicit TFormatSettingsScope(const TFormatSettings& settings);
  ~TFormatSettingsScope();
  TFormatSettingsScope(const TFormatSettingsScope&) = delete;
  TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

 private:
  TFormatSettings FSaved;
};
