/*
 * Compares SystemFormatSettings with GetLocaleInfoW for the user's locale; its day-name arrays
 * start at Sunday, while the system's day 1 is Monday.
 */
#include "base/formatsettings.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

String LocaleText(LCTYPE type) {
  wchar_t buffer[128];
  int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 128);
  // The returned count includes the terminating null, which n - 1 drops; a failed call returns 0
  // and yields empty text.
  return String(reinterpret_cast<const char16_t*>(buffer), n > 0 ? n - 1 : 0);
}

}  // namespace

TEST(SystemFormatSettings, ReadsTheUserLocaleWithSundayFirst) {
  TFormatSettings s = SystemFormatSettings();
  EXPECT_EQ(String(1, s.DecimalSeparator), LocaleText(LOCALE_SDECIMAL));
  EXPECT_EQ(s.ShortDateFormat, LocaleText(LOCALE_SSHORTDATE));
  EXPECT_EQ(s.LongMonthNames[0], LocaleText(LOCALE_SMONTHNAME1));
  EXPECT_EQ(s.LongDayNames[0], LocaleText(LOCALE_SDAYNAME7));  // the system's Sunday
  EXPECT_EQ(s.ShortDayNames[1], LocaleText(LOCALE_SABBREVDAYNAME1));
  EXPECT_FALSE(s.LongTimeFormat.empty());
}
