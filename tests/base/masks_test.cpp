/*
 * Checks how FormatMaskText lays a value into an edit mask. With ;0 the value's characters fill
 * the mask's places in turn; with ;1 or no second field its own literals line up with the mask's,
 * so 1/2/2024 under 99/99/0000 gives 1 /2 /2024. The time separator is a point here because a
 * colon in the mask stands for it.
 */
#include "base/masks.h"

#include <gtest/gtest.h>

#include "base/formatsettings.h"

TEST(FormatMaskText, PlacesTheValueIntoTheMask) {
  TFormatSettings s = UsFormatSettings();
  s.TimeSeparator = u'.';
  TFormatSettingsScope pin(s);
  struct Case {
    const char16_t* mask;
    const char16_t* value;
    const char16_t* expected;
  } cases[] = {
      // Values without literals (";0")
      {u"000-000;0;_", u"123456", u"123-456"},
      {u"000-000;0;_", u"123", u"123-   "},
      {u"000-000;0", u"12345678", u"123-45678"},
      {u"!999-000;0;_", u"12345", u" 12-345"},
      {u"!\\(999\\)000-0000;0;_", u"5551234567", u"(555)123-4567"},
      {u"00:00;0;_", u"1234", u"12.34"},
      {u"99/99/0000;0;_", u"01022024", u"01/02/2024"},
      {u">LL\\-000;0;_", u"ab123", u"ab-123"},
      {u"AA_AA;0", u"abcd", u"ab cd"},
      {u"0;0", u"7", u"7"},
      // Values with their literals (";1" and the default)
      {u"(999) 000-0000;1;_", u"(555) 123-4567", u"(555) 123-4567"},
      {u"(999) 000-0000;1;_", u"5551234567", u"(555) 123-4567"},
      {u"99/99/0000;1;_", u"1/2/2024", u"1 /2 /2024"},
      {u"!99/99/0000;1;_", u"1/2/2024", u" 1/ 2/2024"},
      {u"000-000", u"123-456", u"123-456"},
      {u"000-000", u"12-4", u"12 -4  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatMaskText(c.mask, c.value), c.expected) << StringToUtf8(c.mask);
  }
}
