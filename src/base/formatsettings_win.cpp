// Windows side of the locale seam: the user's locale through GetLocaleInfoW. Time formats are
// built from the hour style and the AM/PM position so that they stay within the format letters
// the date routines understand.
#include "base/formatsettings.h"
#include "base/win_text.h"

namespace {

String LocaleString(LCTYPE type, const char16_t* fallback) {
  wchar_t buffer[256];
  int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 256);
  if (n <= 1) return fallback;
  return FromWide(buffer, static_cast<size_t>(n - 1));
}

Char LocaleChar(LCTYPE type, Char fallback) {
  String s = LocaleString(type, u"");
  return s.empty() ? fallback : s[0];
}

int LocaleInt(LCTYPE type, int fallback) {
  String s = LocaleString(type, u"");
  if (s.empty()) return fallback;
  int value = 0;
  for (Char c : s) {
    if (c < u'0' || c > u'9') return fallback;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

TFormatSettings SystemFormatSettings() {
  TFormatSettings s;
  s.DecimalSeparator = LocaleChar(LOCALE_SDECIMAL, u'.');
  s.ThousandSeparator = LocaleChar(LOCALE_STHOUSAND, u',');
  s.DateSeparator = LocaleChar(LOCALE_SDATE, u'/');
  s.TimeSeparator = LocaleChar(LOCALE_STIME, u':');
  s.ShortDateFormat = LocaleString(LOCALE_SSHORTDATE, u"M/d/yyyy");
  s.LongDateFormat = LocaleString(LOCALE_SLONGDATE, u"dddd, MMMM d, yyyy");
  String hour = LocaleInt(LOCALE_ITLZERO, 0) == 0 ? u"h" : u"hh";
  String prefix, suffix;
  if (LocaleInt(LOCALE_ITIME, 0) == 0) {
    if (LocaleInt(LOCALE_ITIMEMARKPOSN, 0) == 0)
      suffix = u" AMPM";
    else
      prefix = u"AMPM ";
  }
  s.ShortTimeFormat = prefix + hour + u":mm" + suffix;
  s.LongTimeFormat = prefix + hour + u":mm:ss" + suffix;
  s.TimeAMString = LocaleString(LOCALE_S1159, u"AM");
  s.TimePMString = LocaleString(LOCALE_S2359, u"PM");
  for (int i = 0; i < 12; ++i) {
    s.ShortMonthNames[i] = LocaleString(LOCALE_SABBREVMONTHNAME1 + i, u"");
    s.LongMonthNames[i] = LocaleString(LOCALE_SMONTHNAME1 + i, u"");
  }
  // The system counts days from Monday; the settings, like DayOfWeek, from Sunday.
  for (int i = 0; i < 7; ++i) {
    s.ShortDayNames[i] = LocaleString(LOCALE_SABBREVDAYNAME1 + (i + 6) % 7, u"");
    s.LongDayNames[i] = LocaleString(LOCALE_SDAYNAME1 + (i + 6) % 7, u"");
  }
  s.CurrencyString = LocaleString(LOCALE_SCURRENCY, u"$");
  s.CurrencyFormat = static_cast<std::uint8_t>(LocaleInt(LOCALE_ICURRENCY, 0));
  s.NegCurrFormat = static_cast<std::uint8_t>(LocaleInt(LOCALE_INEGCURR, 0));
  s.CurrencyDecimals = static_cast<std::uint8_t>(LocaleInt(LOCALE_ICURRDIGITS, 2));
  return s;
}
