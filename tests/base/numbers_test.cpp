/*
 * Tests the number conversions against fixed answers under the US settings the fixture pins:
 * integer and float parsing that refuses stray characters, the rounding functions, the FloatToStr,
 * FloatToStrF, FormatFloat and CurrToStr forms, and Format with its errors. Two tests cross-check
 * digit generation on tens of thousands of generated values, one against text built from
 * FloatToDecimal, one against std::to_chars. Tests needing a comma decimal open a nested
 * TFormatSettingsScope, which puts the previous settings back when it ends, as the last test
 * checks.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/floatdecimal.h"
#include "base/formatsettings.h"
#include "test_util.h"

namespace {

class Numbers : public ::testing::Test {
 protected:
  // Pins the US settings for each test, whatever the machine's locale.
  TFormatSettingsScope FPinned{UsFormatSettings()};
};

// Swaps the two separators, so parsing and formatting can be checked with a comma decimal point.
TFormatSettings CommaDecimalSettings() {
  TFormatSettings s = UsFormatSettings();
  s.DecimalSeparator = u',';
  s.ThousandSeparator = u'.';
  return s;
}


}  // namespace

TEST_F(Numbers, IntegersFromText) {
  struct Case {
    const char16_t* text;
    int expected;
  } cases[] = {
      {u"123", 123},        {u"  -42", -42},          {u"+7", 7},
      {u"$FF", 255},        {u"0x1f", 31},            {u"-$10", -16},
      {u"$FFFFFFFF", -1},   {u"2147483647", 2147483647}, {u"-2147483648", INT32_MIN},
  };
  // Leading blanks, a sign and the "$" or "0x" prefixes are allowed; hex is read as a 32-bit
  // pattern, so $FFFFFFFF gives -1.
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.expected) << StringToUtf8(c.text);

  // Trailing blanks, values past 32 bits, decimal points, prefixes without digits and exponents
  // are all refused.
  for (const char16_t* bad : {u"", u"12 ", u"2147483648", u"1.0", u"$", u"0x", u"abc",
                              u"$100000000", u"- 1", u"1e3"}) {
    int value = 99;
    EXPECT_FALSE(TryStrToInt(bad, value)) << StringToUtf8(bad);
    EXPECT_EQ(StrToIntDef(bad, -5), -5);
  }
  EXPECT_EQ(MessageOf<EConvertError>([] { StrToInt(u"12a"); }), u"'12a' is not a valid integer value");
}

TEST_F(Numbers, Int64FromTextAndIntegersToText) {
  EXPECT_EQ(StrToInt64(u"9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), INT64_MIN);
  // 64-bit hex wraps the same way, and 4294967296, beyond 32 bits, still reads.
  EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64(u"4294967296"), 4294967296LL);
  std::int64_t v;
  EXPECT_FALSE(TryStrToInt64(u"9223372036854775808", v));
  EXPECT_FALSE(TryStrToInt64(u"-9223372036854775809", v));
  EXPECT_EQ(MessageOf<EConvertError>([] { StrToInt64(u""); }), u"'' is not a valid integer value");

  EXPECT_EQ(IntToStr(-1234567890123LL), u"-1234567890123");
  EXPECT_EQ(IntToHex(255, 4), u"00FF");
  // The digit count is a minimum: -1 as an int still gives all eight digits, and the 64-bit
  // overload gives sixteen.
  EXPECT_EQ(IntToHex(-1, 2), u"FFFFFFFF");
  EXPECT_EQ(IntToHex(std::int64_t{-1}, 1), u"FFFFFFFFFFFFFFFF");
}

TEST_F(Numbers, RoundHalvesToEvenOrAwayAndTruncTowardZero) {
  struct Case {
    Extended value;
    std::int64_t round, away, trunc;
  } cases[] = {
      {2.5, 2, 3, 2},       {3.5, 4, 4, 3},     {-2.5, -2, -3, -2},  {-3.5, -4, -4, -3},
      {0.5, 0, 1, 0},       {1.5, 2, 2, 1},     {2.4999, 2, 2, 2},   {-2.7, -3, -3, -2},
      {-0.5, 0, -1, 0},     {1e15 + 0.5, 1000000000000000, 1000000000000001, 1000000000000000},
      {4503599627370497.0L, 4503599627370497, 4503599627370497, 4503599627370497},
      {1e18, 1000000000000000000, 1000000000000000000, 1000000000000000000},
      // Closer to the half than a double can tell: rounded in full precision.
      {std::nextafter(3.5L, 0.0L), 3, 3, 3},  {std::nextafter(-3.5L, 0.0L), -3, -3, -3},
      {std::nextafter(2.5L, 3.0L), 3, 3, 2},
  };
  // Round takes halves to even, RoundAway takes them away from zero, and Trunc cuts toward zero:
  // 2.5 gives 2, 3 and 2.
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.value), c.round) << static_cast<double>(c.value);
    EXPECT_EQ(RoundAway(c.value), c.away) << static_cast<double>(c.value);
    EXPECT_EQ(Trunc(c.value), c.trunc) << static_cast<double>(c.value);
  }
  EXPECT_EQ(Int(2.7), 2.0L);
  EXPECT_EQ(Int(-2.7), -2.0L);
  EXPECT_EQ(Frac(2.75), 0.75L);
  // -2^63 is exactly the smallest int64 and converts without error.
  EXPECT_EQ(Round(-9223372036854775808.0L), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Round(9223372036854775806.5L), 9223372036854775806);
  // The smallest denormal and negative zero both round to 0.
  EXPECT_EQ(Round(std::numeric_limits<Extended>::denorm_min()), 0);
  EXPECT_EQ(Round(-0.0L), 0);
  EXPECT_THROW(Round(9223372036854775807.5L), EInvalidOp);  // to the even 2^63
  EXPECT_THROW(Round(-std::numeric_limits<Extended>::infinity()), EInvalidOp);
  // As the processor rounds, across halves and their closest neighbours at every magnitude.
  for (Extended unit = 1.0L / 1024; unit < 1e17L; unit *= 8)
    for (int k = -20; k <= 20; ++k)
      for (Extended v : {k * unit + 0.5L, std::nextafter(k * unit + 0.5L, 0.0L), std::nextafter(k * unit + 0.5L, 1e19L),
                         k * unit - 0.5L, k * unit / 3})
        EXPECT_EQ(Round(v), static_cast<std::int64_t>(std::rint(v))) << static_cast<double>(v);
  // 1e19 lies past the int64 range and NaN has no integer, so both raise.
  EXPECT_THROW(Round(1e19), EInvalidOp);
  EXPECT_THROW(RoundAway(-1e19), EInvalidOp);
  EXPECT_THROW(Round(std::numeric_limits<Extended>::quiet_NaN()), EInvalidOp);
  EXPECT_THROW(Trunc(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
}

TEST_F(Numbers, FloatToStrGeneralForm) {
  struct Case {
    Extended value;
    const char16_t* expected;
  } cases[] = {
      {0, u"0"},
      {0.1, u"0.1"},
      {0.1L, u"0.1"},
      {0.1 + 0.2, u"0.3"},
      {-1.5, u"-1.5"},
      {100, u"100"},
      {210, u"210"},
      {297.04, u"297.04"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {123456789012345.0, u"123456789012345"},
      {1e15, u"1E15"},
      {1e20, u"1E20"},
      {-1.5e-7, u"-1.5E-7"},
      {0.0001, u"0.0001"},
      {0.00001, u"1E-5"},
      {1.7976931348623157e308, u"1.79769313486232E308"},
      {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
      {-std::numeric_limits<double>::infinity(), u"-INF"},
  };
  // Fifteen significant digits, so 0.1 + 0.2 prints 0.3; exponent form starts at 1E15, where
  // fifteen digits no longer hold the integer part, and below 0.0001.
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.expected);

  TFormatSettingsScope comma(CommaDecimalSettings());
  EXPECT_EQ(FloatToStr(-12.25), u"-12,25");
}

// Values with few decimals are written from the value scaled to an integer; the text must be the
// one the full digits give, for values near the four decimals and just off them alike.
TEST_F(Numbers, FloatToStrOfShortDecimalsMatchesTheFullDigits) {
  // Builds the expected text from FloatToDecimal's digits and exponent, the exponent counting the
  // integer digits: digits 37795 with exponent 2 give 37.795, and digits 1 with exponent 3 are
  // padded to 100.
  auto fromDigits = [](Extended value, int precision) {
    const TFloatRec rec = FloatToDecimal(value, precision, INT_MAX / 2);
    std::string digits = rec.Digits;
    if (static_cast<int>(digits.size()) < rec.Exponent) digits.resize(rec.Exponent, '0');
    std::string text = digits.substr(0, rec.Exponent);
    if (static_cast<int>(digits.size()) > rec.Exponent) text += "." + digits.substr(rec.Exponent);
    return AsciiToString((rec.Negative ? "-" : "") + text);
  };
  std::vector<Extended> values = {1,        1.00005,      37.7953,      718.1107,    -2.675,
                                  0.1 + 29.9, 999999999.9999, 999999999.99995, 123456789.12345,
                                  1.0 / 3 + 4, 1e9L - 1e-6L,  5.00000000001, 5.0000000000001};
  Extended top = 167.53L;
  // Repeated long double addition leaves these values slightly off their two decimals.
  for (int i = 0; i < 200; ++i) values.push_back(top += 27.86L);
  std::uint64_t state = 777;
  for (int i = 0; i < 20000; ++i) {
    // A linear congruential step from a fixed seed, so every run tests the same values.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // units/10000 lies between 1 and about 10^7, with four decimals.
    const auto units = static_cast<Extended>(state % 100000000000ULL + 10000);
    // Four decimals exactly, as a double holds them, and one part in 10^13 to 10^16 off them.
    const Extended exact = static_cast<double>(units / 10000);
    const Extended off = exact * (1 + std::ldexp(1.0L, -43 - static_cast<int>(state % 10)));
    values.push_back(exact);
    values.push_back(off);
  }
  // Each value is tried at 15, 13 and 18 significant digits.
  for (Extended value : values)
    for (int precision : {15, 13, 18})
      ASSERT_EQ(FloatToStrF(value, ffGeneral, precision, 0), fromDigits(value, precision))
          << static_cast<double>(value) << " to " << precision << " digits";
}

// Coordinates and amounts take their digits by exact integer arithmetic; other values through
// the library. Both must give the library's correctly rounded 18 digits, ties included.
TEST_F(Numbers, FloatToDecimalGivesTheLibrarysDigitsForEveryMagnitude) {
  // to_chars with 17 digits after the point gives 18 significant ones; dropping the point and
  // trailing zeros and raising the exponent by one gives FloatToDecimal's form, so 0.5 gives
  // digits 5 and exponent 0.
  auto reference = [](Extended value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, 17).ptr;
    std::string text(buffer, end);
    const size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return std::make_pair(digits, std::stoi(text.substr(e + 1)) + 1);
  };
  std::vector<Extended> values = {
      524287.0L / 524288,  // 0.9999980926513671875: a tie at the 18th digit, rounds up to even
      524285.0L / 524288,  // 0.9999942779541015625: a tie that stays
      0.5L, 1, 9.999999999999999999L, 999999999999999.9L, 1e15L - 0.25L, 1e-30L, 3e-18L,
      167.53L, 0.1L + 0.2L, 1.0L / 3};
  Extended top = 167.53L;
  for (int i = 0; i < 200; ++i) values.push_back(top += 27.86L);
  std::uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 63 bits of state scaled into [0, 1), then by a power of two from 2^-90 to 2^49.
    const Extended mantissa = static_cast<Extended>(state >> 1) / 9223372036854775808.0L;
    values.push_back(std::ldexp(mantissa, static_cast<int>(state % 140) - 90));
  }
  for (Extended value : values) {
    const TFloatRec rec = FloatToDecimal(value, 18, INT_MAX / 2);
    const auto [digits, exponent] = reference(value);
    ASSERT_EQ(rec.Digits, digits) << static_cast<double>(value);
    ASSERT_EQ(rec.Exponent, exponent) << static_cast<double>(value);
  }
}

TEST_F(Numbers, FloatToStrFForms) {
  struct Case {
    Extended value;
    TFloatFormat format;
    int precision, digits;
    const char16_t* expected;
  } cases[] = {
      {1234.5678, ffFixed, 15, 2, u"1234.57"},
      {1234.5678, ffNumber, 15, 2, u"1,234.57"},
      {1234.5678, ffCurrency, 15, 2, u"$1,234.57"},
      {-1234.5678, ffCurrency, 15, 2, u"($1,234.57)"},
      {1234.5678, ffExponent, 6, 2, u"1.23457E+03"},
      {-0.00012, ffExponent, 3, 0, u"-1.20E-4"},
      {0, ffExponent, 4, 3, u"0.000E+000"},
      {1234.5678, ffGeneral, 6, 0, u"1234.57"},
      {1e20, ffFixed, 15, 2, u"1E20"},
      {0.125, ffFixed, 15, 2, u"0.13"},  // decimal halves round away from zero
      {-0.001, ffFixed, 15, 2, u"0.00"},
      {0.5, ffFixed, 15, 0, u"1"},
      {999.999, ffNumber, 15, 2, u"1,000.00"},
      {-1234567, ffNumber, 15, 0, u"-1,234,567"},
  };
  // ffExponent takes precision as significant digits and digits as the least exponent width;
  // ffFixed past the precision falls back to the general form, and -0.001 rounds to 0.00 with no
  // sign.
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected)
        << StringToUtf8(c.expected);
  }

  TFormatSettings euro = CommaDecimalSettings();
  euro.CurrencyString = String(u"\u20AC");
  // Format 3 puts the symbol after the number with a space, and 8 gives a leading minus with the
  // symbol after, as the two results show.
  euro.CurrencyFormat = 3;
  euro.NegCurrFormat = 8;
  TFormatSettingsScope pin(euro);
  EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2), u"1.234,50 \u20AC");
  EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2), u"-1.234,50 \u20AC");
}

TEST_F(Numbers, CurrToStrKeepsFourDecimals) {
  EXPECT_EQ(CurrToStr(1.5), u"1.5");
  EXPECT_EQ(CurrToStr(100), u"100");
  EXPECT_EQ(CurrToStr(1234.56789), u"1234.5679");
  // Four decimals at most with trailing zeros dropped; a value that rounds to zero prints as 0
  // with no sign.
  EXPECT_EQ(CurrToStr(-0.00001), u"0");
}

TEST_F(Numbers, FormatFloatPatterns) {
  struct Case {
    const char16_t* format;
    Extended value;
    const char16_t* expected;
  } cases[] = {
      {u"0.00", 1234.5, u"1234.50"},
      {u"#,##0.00", 1234567.891, u"1,234,567.89"},
      {u"#,##0", 1234567890123.0, u"1,234,567,890,123"},
      {u"#,##0", 999, u"999"},
      {u"#.##", 0.5, u".5"},
      {u"#.##", 0, u""},
      {u"#", 0.4, u""},
      {u"0", 0.4, u"0"},
      {u"0", 2.5, u"3"},
      {u"0", -2.5, u"-3"},
      {u"0.0", 0.05, u"0.1"},
      {u"000", 7, u"007"},
      {u"0.###", 1.5, u"1.5"},
      {u"0.00#", 1.2346, u"1.235"},
      {u"0.00#", 1.2, u"1.20"},
      {u".00", 12.5, u"12.50"},
      {u"0.00", -0.001, u"0.00"},
      {u"0.00", 1e20, u"1E20"},
      {u"", 0.1, u"0.1"},
      {u"0.00E+00", 12345, u"1.23E+04"},
      {u"0.00E-00", 12345, u"1.23E04"},
      {u"0.00e-00", 0.00012345, u"1.23e-04"},
      {u"0.##E+0", 12000, u"1.2E+4"},
      {u"00.0E+0", 1, u"10.0E-1"},
      {u"0.0e+0", 0, u"0.0e+0"},
      {u"'Total: '0.00", 5, u"Total: 5.00"},
      {u"\"$\"#,##0", -1234, u"-$1,234"},
      {u"0 'kg'", 12, u"12 kg"},
      {u"0.00;(0.00);'zero'", 5, u"5.00"},
      {u"0.00;(0.00);'zero'", -5, u"(5.00)"},
      {u"0.00;(0.00);'zero'", 0, u"zero"},
      {u"0.0;(0.0);'zero'", 0.01, u"zero"},  // rounds to zero: the zero section
      {u"0.00;;'zero'", -5, u"-5.00"},        // empty negative section: the first, with a sign
      {u"0.00;'neg'", 0, u"0.00"},
      {u"'a;b' 0", 3, u"a;b 3"},
  };
  // "0" is a required digit and "#" an optional one, quoted text is copied, and ";" parts
  // positive, negative and zero sections; halves round away from zero here, so 2.5 gives 3 unlike
  // Round. E+ always shows the exponent sign, E- only a minus, and the count of integer zeros
  // fixes the mantissa's digits, so 1 under 00.0E+0 gives 10.0E-1.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << StringToUtf8(c.format);
  }

  TFormatSettingsScope comma(CommaDecimalSettings());
  EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5), u"1.234,50");
}

TEST_F(Numbers, StrToFloatIsStrict) {
  struct Case {
    const char16_t* text;
    Extended expected;
  } cases[] = {
      {u"1.5", 1.5},       {u" 1.5 ", 1.5},  {u"-2.5e3", -2500}, {u"1.", 1},
      {u".5", 0.5},        {u"+3", 3},       {u"1E-2", 0.01L},   {u"1e-5000", 0},
      {u"123456789.123456789", 123456789.123456789L},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.text), c.expected) << StringToUtf8(c.text);

  // Blanks around the number are allowed, but a tab, a thousands separator or, under US settings,
  // a comma are not; 1e-5000 underflows to 0 while 1e99999 is refused.
  for (const char16_t* bad : {u"", u" ", u"abc", u"1,5", u"1.5x", u"1e", u"1e99999", u"--1", u"+",
                              u".", u"1.2.3", u"1 000", u"\t1"}) {
    Extended value;
    EXPECT_FALSE(TryStrToFloat(bad, value)) << StringToUtf8(bad);
  }
  EXPECT_EQ(MessageOf<EConvertError>([] { StrToFloat(u"1,5"); }),
            u"'1,5' is not a valid floating point value");

  double d = 0;
  EXPECT_TRUE(TryStrToFloat(u"0.1", d));
  EXPECT_EQ(d, 0.1);  // read directly as a double, not through the wider type
  // 1e309 lies past the double range, so the double overload refuses it.
  EXPECT_FALSE(TryStrToFloat(u"1e309", d));
  EXPECT_EQ(StrToFloatDef(u"x", 7), 7);

  TFormatSettingsScope comma(CommaDecimalSettings());
  EXPECT_EQ(StrToFloat(u"1,5"), 1.5);
  // Under comma settings the point is no longer a decimal separator.
  EXPECT_FALSE(TryStrToFloat(u"1.5", d));
}

TEST_F(Numbers, FormatDirectives) {
  const String b = u"b";  // a String argument; it must outlive the table that refers to it
  struct Case {
    const char16_t* format;
    // Each argument converts to a TVarRec, so one table mixes ints, 64-bit ints, strings,
    // characters, floats and pointers.
    std::initializer_list<TVarRec> args;
    const char16_t* expected;
  } cases[] = {
      {u"%d items", {5}, u"5 items"},
      {u"[%5d|%-5d]", {42, 42}, u"[   42|42   ]"},
      {u"%.5d", {-42}, u"-00042"},
      {u"%d", {std::int64_t{-9000000000}}, u"-9000000000"},
      {u"%u", {-1}, u"4294967295"},
      {u"%x %.4X", {255, 255}, u"FF 00FF"},
      {u"%x", {-1}, u"FFFFFFFF"},
      {u"%x", {std::int64_t{-1}}, u"FFFFFFFFFFFFFFFF"},
      {u"%s and %s", {u"a", b}, u"a and b"},
      {u"%s%s", {u'x', StringView(u"yz")}, u"xyz"},
      {u"%.2s|%4s|%-4s|", {u"abc", u"ab", u"ab"}, u"ab|  ab|ab  |"},
      {u"%1:s %0:s %s", {u"a", u"b"}, u"b a b"},
      {u"%*d|%-*d|", {5, 42, 3, 7}, u"   42|7  |"},
      {u"%.*f", {1, 2.25}, u"2.3"},
      {u"%f", {1.5}, u"1.50"},
      {u"%.3f", {2.0 / 3}, u"0.667"},
      {u"%9.2f", {3.14159}, u"     3.14"},
      {u"%2.2f", {297.04}, u"297.04"},
      {u"%.0f", {2.5}, u"3"},
      {u"%e", {1000.0}, u"1.00000000000000E+003"},
      {u"%.3e", {-0.000123456}, u"-1.23E-004"},
      {u"%g", {1e20}, u"1E20"},
      {u"%g", {0.1f}, u"0.100000001490116"},
      {u"%.3g", {1234.5}, u"1.23E3"},
      {u"%n", {1234567.891}, u"1,234,567.89"},
      {u"%m", {-5.0}, u"($5.00)"},
      {u"%m", {1234.5L}, u"$1,234.50"},
      {u"100%% sure", {}, u"100% sure"},
      {u"%p", {reinterpret_cast<const void*>(std::uintptr_t{0x1234})},
       sizeof(void*) == 8 ? u"0000000000001234" : u"00001234"},
      {u"%d %d", {7ULL, static_cast<short>(-3)}, u"7 -3"},
  };
  // %u and %x read a negative int as its 32-bit pattern; "n:" sets the index and later directives
  // go on from it, so "%1:s %0:s %s" gives b a b; "*" takes width or precision from the arguments;
  // %f defaults to two decimals and a width is only a minimum; %e shows fifteen digits and a
  // three-digit exponent; %g shows the 0.1f float to fifteen digits.
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.format, std::span<const TVarRec>(c.args.begin(), c.args.size())),
              c.expected)
        << StringToUtf8(c.format);
  }

  TFormatSettingsScope comma(CommaDecimalSettings());
  EXPECT_EQ(Format(u"%n", {1234.5}), u"1.234,50");
}

TEST_F(Numbers, FormatRejectsMismatchedArguments) {
  auto incompatible = [](const char16_t* format) {
    return String(u"Format '") + format + u"' invalid or incompatible with argument";
  };
  // The message quotes the whole format; a bool is no integer for %d, an unknown letter or a
  // trailing % is invalid, and a missing or out-of-range argument gets its own message.
  EXPECT_EQ(MessageOf<EConvertError>([] { Format(u"%d", {1.5}); }), incompatible(u"%d"));
  EXPECT_EQ(MessageOf<EConvertError>([] { Format(u"%f", {1}); }), incompatible(u"%f"));
  EXPECT_EQ(MessageOf<EConvertError>([] { Format(u"x=%s", {5}); }), incompatible(u"x=%s"));
  EXPECT_EQ(MessageOf<EConvertError>([] { Format(u"%d", {true}); }), incompatible(u"%d"));
  EXPECT_EQ(MessageOf<EConvertError>([] { Format(u"%k", {1}); }), incompatible(u"%k"));
  EXPECT_EQ(MessageOf<EConvertError>([] { Format(u"50%", {}); }), incompatible(u"50%"));
  EXPECT_EQ(MessageOf<EConvertError>([] { Format(u"%d %d", {1}); }), u"No argument for format '%d %d'");
  EXPECT_EQ(MessageOf<EConvertError>([] { Format(u"%5:d", {1}); }), u"No argument for format '%5:d'");
}

// The scope swaps in the given settings and puts the previous ones back when it ends.
TEST(FormatSettingsScope, RestoresTheSettingsItReplaced) {
  const Char before = FormatSettings().DecimalSeparator;
  {
    TFormatSettings s = FormatSettings();
    s.DecimalSeparator = u'#';
    TFormatSettingsScope pin(s);
    EXPECT_EQ(FormatSettings().DecimalSeparator, u'#');
  }
  EXPECT_EQ(FormatSettings().DecimalSeparator, before);
}
