// Shared report routines: geometry, number texts, the bracket scanner, splitting, page ranges.
#include "report/frxUtils.h"

#include <gtest/gtest.h>

#include "base/formatsettings.h"
#include "base/text_fixtures.h"
#include "test_util.h"

// Overlap must exceed a small tolerance: touching edges and an overlap of 0.00005 do not count,
// while 0.0002 does.
TEST(RectArea, OverlapNeedsMoreThanTheTolerance) {
  const TfrxRectArea a(0, 0, 10, 10);
  EXPECT_FALSE(a.InterceptsX(TfrxRectArea(10, 0, 20, 10)));  // touching
  EXPECT_FALSE(a.InterceptsX(TfrxRectArea(9.99995L, 0, 20, 10)));
  EXPECT_TRUE(a.InterceptsX(TfrxRectArea(9.9998L, 0, 20, 10)));
  EXPECT_FALSE(a.InterceptsY(TfrxRectArea(0, -5, 10, 0)));
  EXPECT_TRUE(a.InterceptsY(TfrxRectArea(0, -5, 10, 0.0002L)));

  // InterceptX gives the shared X span, 4 to 10, and leaves both Y values at 0. InterceptY does
  // the same for Y, and gives null when the edges only touch.
  auto x = a.InterceptX(TfrxRectArea(4, 50, 30, 60));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->X, 4);
  EXPECT_EQ(x->X1, 10);
  EXPECT_EQ(x->Y, 0);
  EXPECT_EQ(x->Y1, 0);
  auto y = a.InterceptY(TfrxRectArea(50, -3, 60, 7));
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->Y, 0);
  EXPECT_EQ(y->Y1, 7);
  EXPECT_EQ(a.InterceptY(TfrxRectArea(0, 10, 1, 20)), nullptr);
}

TEST(Numbers, QuantizeKeepsEightDecimals) {
  // Rounding is to eight decimals, so 297.123456789 becomes 297.12345679.
  EXPECT_NEAR(static_cast<double>(QuantizeTo8Decimals(210.000000004L)), 210.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(QuantizeTo8Decimals(297.123456789L)), 297.12345679, 1e-12);
}

// Under both settings, '.' and ',' each work as the decimal point, and surrounding spaces and a
// space between digits are allowed. Both separators together, a trailing letter or empty text
// raise EConvertError.
TEST(Numbers, EitherSeparatorReadsInEitherLocale) {
  TFormatSettings comma = UsFormatSettings();
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = ' ';
  for (const TFormatSettings& settings : {UsFormatSettings(), comma}) {
    TFormatSettingsScope scope(settings);
    EXPECT_EQ(StrToFloatAnySeparator(u" 12,5 "), 12.5L);
    EXPECT_EQ(StrToFloatAnySeparator(u"12.5"), 12.5L);
    EXPECT_EQ(StrToFloatAnySeparator(u"-1 234.75"), -1234.75L);
    EXPECT_EQ(StrToFloatAnySeparator(u"3"), 3.0L);
    EXPECT_THROW(StrToFloatAnySeparator(u"1,234.5"), EConvertError);
    EXPECT_THROW(StrToFloatAnySeparator(u"12a"), EConvertError);
    EXPECT_THROW(StrToFloatAnySeparator(u""), EConvertError);
  }
}

// Whole numbers get no decimals and others get exactly two, rounded, with the current decimal
// separator: 0.5 becomes "0,50".
TEST(Numbers, TwoDecimalsOnlyForFractions) {
  TFormatSettings comma = UsFormatSettings();
  comma.DecimalSeparator = ',';
  TFormatSettingsScope scope(comma);
  EXPECT_EQ(FloatToStrTwoDecimals(210), u"210");
  EXPECT_EQ(FloatToStrTwoDecimals(297.04L), u"297,04");
  EXPECT_EQ(FloatToStrTwoDecimals(0.5L), u"0,50");
  EXPECT_EQ(FloatToStrTwoDecimals(-3.14159L), u"-3,14");
}

// The separator comes from the argument, not the locale, and there is no thousands grouping.
// -0.0001 at three digits gives "0.000" with no minus sign.
TEST(Numbers, FloatToFixedStrIgnoresTheLocale) {
  struct Case {
    Extended value;
    int digits;
    Char separator;
    String text;
  } cases[] = {
      {1.5L, 2, '.', u"1.50"},      {1.5L, 2, ',', u"1,50"},     {-12.345L, 1, '.', u"-12.3"},
      {595.28L, 0, '.', u"595"},    {1234567.25L, 2, '.', u"1234567.25"},
      {0.0001L, 3, '.', u"0.000"},  {-0.0001L, 3, '.', u"0.000"}, {2.0L / 3, 4, '.', u"0.6667"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToFixedStr(c.value, c.digits, c.separator), c.text) << static_cast<double>(c.value);
}

// The text must open at StartPos; otherwise the result is empty and EndPos equals StartPos. Nested
// pairs are counted, and delimiters inside single or double quotes are skipped. EndPos is the
// 1-based position of the closing pair's last character, for example 7 for "[a[b]c]". Unclosed
// text "[abc" gives "ab" with EndPos 4.
TEST(BracketedText, ScansNestedExpressionsAndSkipsQuotedDelimiters) {
  struct Case {
    String text, open, close;
    int startPos;
    String result;
    int newStart, endPos;
  } cases[] = {
      {u"[a[b]c]", u"[", u"]", 1, u"a[b]c", 1, 7},
      {u"x [Date] y", u"[", u"]", 3, u"Date", 3, 8},
      {u"['a]']", u"[", u"]", 1, u"'a]'", 1, 6},
      {u"[\"a]\"]", u"[", u"]", 1, u"\"a]\"", 1, 6},
      {u"[\"it's]\"]", u"[", u"]", 1, u"\"it's]\"", 1, 9},
      {u"abc", u"[", u"]", 1, u"", 1, 1},          // does not open at StartPos
      {u"[abc", u"[", u"]", 1, u"ab", 1, 4},        // unclosed: runs to the end
      {u"<%a%> tail", u"<%", u"%>", 1, u"a", 1, 5},  // EndPos on the closing pair's last character
      {u"", u"[", u"]", 1, u"", 1, 1},
      {u"[a]", u"[", u"]", 4, u"", 4, 4},
  };
  for (const Case& c : cases) {
    int start = c.startPos;
    // End starts at -1, so each case shows that EndPos is always written.
    int end = -1;
    EXPECT_EQ(FindBracketedText(c.text, c.open, c.close, end, start), c.result) << StringToUtf8(c.text);
    EXPECT_EQ(start, c.newStart) << StringToUtf8(c.text);
    EXPECT_EQ(end, c.endPos) << StringToUtf8(c.text);
  }
}

TEST(TextHelpers, SlashesBecomeBackslashes) {
  EXPECT_EQ(SlashesToBackslashes(u"a/b/c.fr3"), u"a\\b\\c.fr3");
  EXPECT_EQ(ReplaceCharInText(u"a.b.c", '.', ','), u"a,b,c");
}

// Empty fields are kept, except that a final separator adds none: "a," gives only "a", while ",a"
// gives "" and "a". The stale entry shows that the list is cleared first.
TEST(Splitting, ByCharKeepsEmptyFields) {
  struct Case {
    String text;
    std::vector<String> items;
  } cases[] = {
      {u"a,,b", {u"a", u"", u"b"}}, {u"a,", {u"a"}}, {u",a", {u"", u"a"}}, {u"", {}}, {u"abc", {u"abc"}},
  };
  TStringList list;
  list.Add(u"stale");
  for (const Case& c : cases) {
    SplitStringByChar(c.text, list, ',');
    EXPECT_EQ(Lines(list), c.items) << StringToUtf8(c.text);
  }
}

// Text without a separator, and ";" alone, give nothing. "a;b;c" splits at each ';'. A ';' left
// over at either end of a piece stays in that piece: "a;b;" gives "a" and "b;", and "a;;b" gives
// "a" and ";b".
TEST(Splitting, HyperlinkValuesNeedASeparator) {
  struct Case {
    String text;
    std::vector<String> items;
  } cases[] = {
      {u"x", {}},
      {u"", {}},
      {u";", {}},
      {u"x;y", {u"x", u"y"}},
      {u"a;b;c", {u"a", u"b", u"c"}},
      {u"a;b;", {u"a", u"b;"}},
      {u";a;b", {u";a", u"b"}},
      {u"a;;b", {u"a", u";b"}},
      {u"a;;", {u"a", u";"}},
  };
  TStringList list;
  for (const Case& c : cases) {
    SplitBySeparator(list, c.text, u";");
    EXPECT_EQ(Lines(list), c.items) << StringToUtf8(c.text);
  }
}

// Ranges are expanded, and "4-" runs to the last page. Range ends are cut at the last page, so
// "8-12" with 9 gives 8 and 9. A reversed range gives nothing, and a start of 0 begins at 1.
// Single pages and duplicates are kept as written, with spaces trimmed.
TEST(PageNumbers, RangesExpandUpToTheLastPage) {
  struct Case {
    String text;
    int lastPage;
    std::vector<String> pages;
  } cases[] = {
      {u"1,3,5-7", 10, {u"1", u"3", u"5", u"6", u"7"}},
      {u"4-", 6, {u"4", u"5", u"6"}},
      {u" 2, 2 ", 6, {u"2", u"2"}},
      {u"7-5", 10, {}},
      {u"", 10, {}},
      {u"8-12", 9, {u"8", u"9"}},
      {u"1-2000000000", 3, {u"1", u"2", u"3"}},
      {u"$80000000-1", 3, {u"1"}},  // a hexadecimal start taken as negative
      {u"0-2", 3, {u"1", u"2"}},
      {u"12", 3, {u"12"}},  // single pages are not checked
  };
  TStringList list;
  for (const Case& c : cases) {
    ParsePageNumbers(c.text, list, c.lastPage);
    EXPECT_EQ(Lines(list), c.pages) << StringToUtf8(c.text);
  }
}

// Empty fields from ",", a leading "-", a doubled comma or a doubled dash raise EConvertError
// naming ''. Non-digit text and 3000000000, which is above the 32-bit integer range, are named as
// written.
TEST(PageNumbers, AFieldThatIsNoNumberRaisesTheConversionErrorNamingIt) {
  // The export dialog's page field lets digits, "," and "-" through in any order.
  const struct {
    const char16_t* Text;
    const char16_t* Error;
  } cases[] = {
      {u",", u"EConvertError: '' is not a valid integer value"},
      {u"-5", u"EConvertError: '' is not a valid integer value"},
      {u"1,,2", u"EConvertError: '' is not a valid integer value"},
      {u"5--", u"EConvertError: '' is not a valid integer value"},
      {u"1,x", u"EConvertError: 'x' is not a valid integer value"},
      {u"3000000000", u"EConvertError: '3000000000' is not a valid integer value"},
  };
  TStringList list;
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { ParsePageNumbers(c.Text, list, 5); }), c.Error) << StringToUtf8(c.Text);
}
