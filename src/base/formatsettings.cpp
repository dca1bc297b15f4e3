// The process-wide format settings, the fixed United States set and the scope that replaces
// the settings for a while.
#include "base/formatsettings.h"

// The function-local static is built from SystemFormatSettings on the first call. Every later call
// returns that same mutable object, so an assignment through it is seen by all readers.
TFormatSettings& FormatSettings() {
  static TFormatSettings settings = SystemFormatSettings();
  return settings;
}

// The constructor copies the current settings before overwriting them, and the destructor assigns
// the copy back, so nested scopes restore in reverse order.
TFormatSettingsScope::TFormatSettingsScope(const TFormatSettings& settings)
    : FSaved(FormatSettings()) {
  FormatSettings() = settings;
}

TFormatSettingsScope::~TFormatSettingsScope() { FormatSettings() = FSaved; }

// Builds a new value on each call by copying the static name tables into the String fields. Index
// 0 is January and Sunday, as the struct expects.
TFormatSettings UsFormatSettings() {
  static const char16_t* const kShortMonths[12] = {u"Jan", u"Feb", u"Mar", u"Apr",
                                                   u"May", u"Jun", u"Jul", u"Aug",
                                                   u"Sep", u"Oct", u"Nov", u"Dec"};
  static const char16_t* const kLongMonths[12] = {
      u"January", u"February", u"March",     u"April",   u"May",      u"June",
      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  static const char16_t* const kShortDays[7] = {u"Sun", u"Mon", u"Tue", u"Wed",
                                                u"Thu", u"Fri", u"Sat"};
  static const char16_t* const kLongDays[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                               u"Thursday", u"Friday", u"Saturday"};
  TFormatSettings s;
  s.DecimalSeparator = u'.';
  s.ThousandSeparator = u',';
  s.DateSeparator = u'/';
  s.TimeSeparator = u':';
  s.ShortDateFormat = u"M/d/yyyy";
  s.LongDateFormat = u"dddd, MMMM d, yyyy";
  s.ShortTimeFormat = u"h:mm AMPM";
  s.LongTimeFormat = u"h:mm:ss AMPM";
  s.TimeAMString = u"AM";
  s.TimePMString = u"PM";
  for (int i = 0; i < 12; ++i) {
    s.ShortMonthNames[i] = kShortMonths[i];
    s.LongMonthNames[i] = kLongMonths[i];
  }
  for (int i = 0; i < 7; ++i) {
    s.ShortDayNames[i] = kShortDays[i];
    s.LongDayNames[i] = kLongDays[i];
  }
  s.CurrencyString = u"$";
  // Under the codes listed in the header, format 0 puts the symbol straight before the amount, as
  // "$1". Negative format 0 wraps the amount in parentheses, as "($1)".
  s.CurrencyFormat = 0;
  s.NegCurrFormat = 0;
  s.CurrencyDecimals = 2;
  return s;
}
