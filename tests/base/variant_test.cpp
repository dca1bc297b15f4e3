// Variant kinds, conversions, arithmetic, comparison, arrays, references and object values.
#include "base/variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "base/datetime.h"
#include "base/formatsettings.h"
#include "base/variant_text.h"

// gtest uses this to print Variants in failure messages. It writes the type code in hex, then the
// text of any non-array value. A conversion that raises is swallowed so that printing never throws
// in the middle of an assertion.
void PrintTo(const Variant& value, std::ostream* out) {
  *out << "type $" << std::hex << VarType(value) << std::dec;
  if (VarIsArray(value)) return;
  try {
    *out << " " << StringToUtf8(VarToStr(value));
  } catch (const Exception&) {
  }
}

namespace {

// Same kind and equal value (Null equals Null); one-dimensional arrays element by element.
void ExpectSame(const Variant& actual, const Variant& expected) {
  // The type is compared first, because operator== on different kinds would convert one side and
  // could report equal.
  EXPECT_EQ(VarType(actual), VarType(expected)) << ::testing::PrintToString(actual);
  if (VarType(actual) != VarType(expected)) return;
  if (VarIsArray(actual)) {
    // Only the first dimension is walked, from the actual array's low bound. Elements are compared
    // recursively, so nested arrays are compared too.
    ASSERT_EQ(VarArrayHighBound(actual, 1), VarArrayHighBound(expected, 1));
    for (std::int32_t i = VarArrayLowBound(actual, 1); i <= VarArrayHighBound(actual, 1); ++i) {
      ExpectSame(VarArrayGet(actual, {i}), VarArrayGet(expected, {i}));
    }
    return;
  }
  // operator== is used here; the Comparison test shows it treats Null as equal to Null.
  EXPECT_TRUE(actual == expected) << ::testing::PrintToString(actual) << " vs "
                                  << ::testing::PrintToString(expected);
}

// ExpectRaises adds a failure when nothing is raised or when another Exception class is raised.
// The message is compared only when one is given, as UTF-8 so that a mismatch prints readably.
template <class E>
void ExpectRaises(const std::function<void()>& action, StringView message = {}) {
  try {
    action();
    ADD_FAILURE() << "nothing raised";
  } catch (const E& error) {
    if (!message.empty()) {
      EXPECT_EQ(StringToUtf8(error.Message()), StringToUtf8(message));
    }
  } catch (const Exception& error) {
    ADD_FAILURE() << "raised " << StringToUtf8(error.ClassName()) << ": " << error.what();
  }
}

Variant Typed(const Variant& value, TVarType type) { return VarAsType(value, type); }

// The locale the text conversions below are written for.
TFormatSettings TestSettings() {
  // The test starts from the system settings and fixes the separators and formats, so the expected
  // texts do not depend on the machine's locale.
  TFormatSettings settings = SystemFormatSettings();
  settings.DecimalSeparator = u'.';
  settings.ThousandSeparator = u',';
  settings.DateSeparator = u'.';
  settings.TimeSeparator = u':';
  settings.ShortDateFormat = u"dd/mm/yyyy";
  settings.LongTimeFormat = u"hh:nn:ss";
  return settings;
}

class VariantTest : public ::testing::Test {
 protected:
  // Every VariantTest test runs with TestSettings in force through this member.
  TFormatSettingsScope FSettings{TestSettings()};
};

// VarType reports these codes. The 0x2000 flag marks an array and is combined with the element
// code: 3 for an integer array, and 12 for the variant elements of VarArrayOf.
TEST_F(VariantTest, EachKindCarriesThePlatformTypeCode) {
  struct TCase {
    Variant Value;
    TVarType Type;
  };
  const TCase cases[] = {
      {Variant(), 0},
      {Null(), 1},
      {Variant(std::int16_t(1)), 2},
      {Variant(1), 3},
      {Variant(1.5f), 4},
      {Variant(1.5), 5},
      {Variant(Currency{15000}), 6},
      {VarFromDateTime(1.5), 7},
      {Typed(u"a", varOleStr), 8},
      {VarFromDispatch(nullptr), 9},
      {VarAsError(5), 10},
      {Variant(true), 11},
      {VarFromUnknown(nullptr), 13},
      {Variant(std::int8_t(1)), 16},
      {Variant(std::uint8_t(1)), 17},
      {Variant(std::uint16_t(1)), 18},
      {Variant(1u), 19},
      {Variant(std::int64_t(1)), 20},
      {Variant(std::uint64_t(1)), 21},
      {Typed(u"a", varString), 0x100},
      {Variant(u"a"), 0x102},
      {VarArrayOf({1, 2}), 0x2000 | 12},
      {VarArrayCreate({0, 1}, varInteger), 0x2000 | 3},
  };
  for (const TCase& c : cases) EXPECT_EQ(VarType(c.Value), c.Type) << c.Type;
}

// Text is trimmed and may use $ hex. Integer targets round halves to the even neighbour: "1.5"
// becomes 2, and Currency{25000}, which is 2.5, becomes 2. True converts to -1, Empty to zero,
// False or "", and any non-zero number or numeric text reads as True.
TEST_F(VariantTest, ConversionsBetweenKinds) {
  struct TCase {
    Variant Value;
    TVarType Type;
    Variant Expected;
  };
  const TCase cases[] = {
      {u"12", varInteger, 12},
      {u" 12", varInteger, 12},
      {u"$FF", varInteger, 255},
      {u"1.5", varInteger, 2},
      {2.5, varInteger, 2},  // halves go to the even neighbour
      {3.5, varInteger, 4},
      {-2.5, varInteger, -2},
      {Currency{25000}, varInteger, 2},
      {Currency{35000}, varInteger, 4},
      {true, varInteger, -1},
      {Variant(), varInteger, 0},
      {u"9000000000", varInt64, std::int64_t(9000000000)},
      {u"1.5", varDouble, 1.5},
      {7, varDouble, 7.0},
      {true, varDouble, -1.0},
      {Currency{12345}, varDouble, 1.2345},
      {1.5, varCurrency, Currency{15000}},
      {3, varCurrency, Currency{30000}},
      {u"2.25", varCurrency, Currency{22500}},
      {u"TRUE", varBoolean, true},
      {u"false", varBoolean, false},
      {u"0", varBoolean, false},
      {u"-2", varBoolean, true},
      {2, varBoolean, true},
      {0.0, varBoolean, false},
      {Variant(), varBoolean, false},
      {true, varUString, u"True"},
      {false, varUString, u"False"},
      {-12, varUString, u"-12"},
      {1.5, varUString, u"1.5"},
      {0.1, varUString, u"0.1"},
      {1.1f, varUString, u"1.1"},
      {Currency{12345}, varUString, u"1.2345"},
      {std::numeric_limits<std::uint64_t>::max(), varUString, u"18446744073709551615"},
      {Variant(), varUString, u""},
      {u"abc", varOleStr, Typed(u"abc", varOleStr)},
      {12, varString, Typed(u"12", varString)},
      {255, varByte, std::uint8_t(255)},
      {-32768, varSmallint, std::int16_t(-32768)},
      {4294967295.0, varLongWord, 4294967295u},
      {9223372036854775808.0, varUInt64, std::uint64_t(1) << 63},
      {u"18446744073709551615", varUInt64, std::numeric_limits<std::uint64_t>::max()},
      {u"$FFFFFFFFFFFFFFFF", varUInt64, std::numeric_limits<std::uint64_t>::max()},
      {Null(), varNull, Null()},
      {5, varEmpty, Variant()},
  };
  for (const TCase& c : cases) {
    // The trace names the value and target type code, because the table itself carries no label
    // for each case.
    SCOPED_TRACE(::testing::PrintToString(c.Value) + " to $" + std::to_string(c.Type));
    ExpectSame(VarAsType(c.Value, c.Type), c.Expected);
  }
}

// A value that cannot be read as the target raises EVariantTypeCastError. One that reads but does
// not fit raises EVariantOverflowError. Both messages name the source and target kinds. "12a"
// fails whole rather than yielding 12, and 31.02.2024 is not a real date.
TEST_F(VariantTest, ConversionsThatFailNameBothKinds) {
  struct TCase {
    Variant Value;
    TVarType Type;
    const char16_t* Message;
  };
  const TCase cast[] = {
      {Null(), varInteger, u"Could not convert variant of type (Null) into type (Integer)"},
      {Null(), varUString, u"Could not convert variant of type (Null) into type (UnicodeString)"},
      {u"abc", varDouble, u"Could not convert variant of type (UnicodeString) into type (Double)"},
      {u"12a", varInteger, u"Could not convert variant of type (UnicodeString) into type (Integer)"},
      {Typed(u"x", varString), varBoolean,
       u"Could not convert variant of type (String) into type (Boolean)"},
      {u"31.02.2024", varDate, u"Could not convert variant of type (UnicodeString) into type (Date)"},
      {VarArrayOf({1}), varInteger,
       u"Could not convert variant of type (Array Variant) into type (Integer)"},
      {VarFromUnknown(nullptr), varDispatch,
       u"Could not convert variant of type (Unknown) into type (Dispatch)"},
  };
  for (const TCase& c : cast) {
    ExpectRaises<EVariantTypeCastError>([&] { VarAsType(c.Value, c.Type); }, c.Message);
  }
  const TCase overflow[] = {
      {40000, varSmallint, u"Overflow while converting variant of type (Integer) into type (Smallint)"},
      {-1, varByte, u"Overflow while converting variant of type (Integer) into type (Byte)"},
      {-1, varUInt64, u"Overflow while converting variant of type (Integer) into type (UInt64)"},
      {u"18446744073709551616", varUInt64,
       u"Overflow while converting variant of type (UnicodeString) into type (UInt64)"},
      {1e10, varInteger, u"Overflow while converting variant of type (Double) into type (Integer)"},
      {1e300, varCurrency, u"Overflow while converting variant of type (Double) into type (Currency)"},
      {1e300, varSingle, u"Overflow while converting variant of type (Double) into type (Single)"},
      {std::numeric_limits<std::uint64_t>::max(), varInt64,
       u"Overflow while converting variant of type (UInt64) into type (Int64)"},
  };
  for (const TCase& c : overflow) {
    ExpectRaises<EVariantOverflowError>([&] { VarAsType(c.Value, c.Type); }, c.Message);
  }
  // 0x7F is not a type code VarAsType accepts, so it raises EVariantBadVarTypeError.
  ExpectRaises<EVariantBadVarTypeError>([] { VarAsType(1, 0x7F); }, u"Invalid variant type");
}

// Only VarToStr maps Null to an empty string; the AsString and AsBoolean accessors reject it.
// Empty converts quietly.
TEST_F(VariantTest, NullReadsAsEmptyTextOnlyThroughVarToStr) {
  EXPECT_EQ(VarToStr(Null()), u"");
  EXPECT_EQ(VarToStr(Variant()), u"");
  ExpectRaises<EVariantTypeCastError>([] { Null().AsString(); });
  ExpectRaises<EVariantTypeCastError>([] { Null().AsBoolean(); });
  EXPECT_EQ(Variant().AsString(), u"");
}

// VarTextOf returns a pointer to the String a variant holds, or to the one its reference target
// holds, and nullptr for any non-string kind. The same pointer through ref shows the text is not
// copied. Both ANSI and OLE strings give a pointer as well.
TEST_F(VariantTest, TextIsReadInPlaceOnlyFromTheStringKinds) {
  Variant text = u"a text longer than a short buffer";
  Variant ref = VarByRef(text);
  for (const Variant* holder : {&text, &ref}) {
    const String* held = VarTextOf(*holder);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held, VarTextOf(text));  // the text itself, not a copy
    EXPECT_EQ(*held, u"a text longer than a short buffer");
  }
  EXPECT_EQ(*VarTextOf(Typed(u"ab", varString)), u"ab");
  EXPECT_EQ(*VarTextOf(Typed(u"ab", varOleStr)), u"ab");
  for (const Variant& other : {Variant(), Null(), Variant(12), Variant(1.5), Variant(true)})
    EXPECT_EQ(VarTextOf(other), nullptr);
}

// VarTextBuffer returns a writable String inside the variant. For a varUString it is the existing
// text.
TEST_F(VariantTest, TextIsFilledInPlaceOnlyInAStringTheVariantHolds) {
  Variant text = u"a text longer than a short buffer";
  String& held = VarTextBuffer(text);
  EXPECT_EQ(&held, VarTextOf(text));
  held = u"refilled";
  EXPECT_EQ(text, Variant(u"refilled"));
  // Any other kind becomes an empty String first; a reference is not written through.
  Variant others[] = {Variant(), Null(), Variant(12), VarByRef(text), Typed(u"ab", varOleStr)};
  for (Variant& other : others) {
    VarTextBuffer(other) = u"new";
    // Every other kind, including the by-reference value and the OLE string, is replaced by a
    // fresh varUString. So the check at the end finds the referenced text untouched.
    EXPECT_EQ(VarType(other), varUString);
    EXPECT_EQ(*VarTextOf(other), u"new");
  }
  EXPECT_EQ(*VarTextOf(text), u"refilled");
}

// With a comma as decimal separator, 1.5 prints as 1,5 and "2,5" reads as 2.5. "2.5" then fails,
// because the point is no longer the decimal separator.
TEST_F(VariantTest, TextConversionsFollowTheLocale) {
  TFormatSettings comma = TestSettings();
  comma.DecimalSeparator = u',';
  TFormatSettingsScope scope(comma);
  EXPECT_EQ(VarToStr(1.5), u"1,5");
  EXPECT_EQ(Variant(u"2,5").AsDouble(), 2.5);
  ExpectRaises<EVariantTypeCastError>([] { Variant(u"2.5").AsDouble(); });
}

// The '/' in dd/mm/yyyy is replaced by DateSeparator, giving 29.02.2024. The time is appended with
// LongTimeFormat only when the value has a time part. A plain number read as a date is taken as
// the day count unchanged.
TEST_F(VariantTest, DatesConvertThroughTheLocaleFormats) {
  TDateTime day = EncodeDate(2024, 2, 29);
  TDateTime moment = day + EncodeTime(13, 5, 9, 0);
  EXPECT_EQ(VarToStr(VarFromDateTime(day)), u"29.02.2024");
  EXPECT_EQ(VarToStr(VarFromDateTime(moment)), u"29.02.2024 13:05:09");
  EXPECT_EQ(VarToDateTime(u"29.02.2024"), day);
  ExpectSame(VarAsType(u"29.02.2024 13:05:09", varDate), VarFromDateTime(moment));
  ExpectSame(VarAsType(VarFromDateTime(day), varDouble), Variant(day));
  EXPECT_EQ(VarToDateTime(45000), 45000.0);
}

// A 32-bit integer result that overflows becomes Int64, and one that overflows Int64 becomes
// Double. Numeric text combined with a number converts to Double, two strings join, Empty acts as
// zero or '', and Null spreads. True is -1, so True + 1 = 0. '4294967296' + True gives Int64
// 4294967295, because the text does not fit 32 bits.
TEST_F(VariantTest, Arithmetic) {
  using TOperation = Variant (*)(const Variant&, const Variant&);
  struct TCase {
    const char* Text;
    Variant Left;
    TOperation Operation;
    Variant Right;
    Variant Expected;
  };
  const std::int64_t maxInt64 = std::numeric_limits<std::int64_t>::max();
  const TDateTime day = EncodeDate(2024, 2, 28);
  // In these cases div truncates toward zero, as in -7 div 2 = -3, and mod takes the dividend's
  // sign. 7.5 div 2 first rounds 7.5 to the even 8, giving 4. The shift count wraps at 32, so 1
  // shl 33 = 2, and shr fills with zeros, so -1 shr 28 = 15. Currency rounds to four places: 1 / 3
  // = 0.3333. A date minus a date is a Double.
  const TCase cases[] = {
      {"1 + 2", 1, operator+, 2, 3},
      {"2147483647 + 1 leaves 32 bits", 2147483647, operator+, 1, std::int64_t(2147483648)},
      {"-2147483648 - 1", -2147483647 - 1, operator-, 1, std::int64_t(-2147483649)},
      {"65536 * 65536", 65536, operator*, 65536, std::int64_t(4294967296)},
      {"smallint + byte", std::int16_t(300), operator+, std::uint8_t(5), 305},
      {"longword + 1", 4294967295u, operator+, 1, std::int64_t(4294967296)},
      {"Int64 + 1", std::int64_t(5), operator+, 1, std::int64_t(6)},
      {"Int64 max + 1 leaves 64 bits", maxInt64, operator+, 1, 9223372036854775808.0},
      {"Int64 max * 4", maxInt64, operator*, 4, 36893488147419103228.0},
      {"UInt64 beyond Int64 + 1", std::uint64_t(1) << 63, operator+, 1, 9223372036854775809.0},
      {"1 + 1.5", 1, operator+, 1.5, 2.5},
      {"single + single", 1.5f, operator+, 1.5f, 3.0},
      {"7 / 2", 7, operator/, 2, 3.5},
      {"6 / 3 stays real", 6, operator/, 3, 2.0},
      {"7 div 2", 7, VarIntDiv, 2, 3},
      {"-7 div 2", -7, VarIntDiv, 2, -3},
      {"7.5 div 2 rounds first", 7.5, VarIntDiv, 2, 4},
      {"-2147483648 div -1", -2147483647 - 1, VarIntDiv, -1, std::int64_t(2147483648)},
      {"7 mod -2", 7, VarMod, -2, 1},
      {"-7 mod 2", -7, VarMod, 2, -1},
      {"Int64 mod", std::int64_t(7), VarMod, 4, std::int64_t(3)},
      {"'12' + 1", u"12", operator+, 1, 13.0},
      {"1 - '0.5'", 1, operator-, u"0.5", 0.5},
      {"'3' * '4'", u"3", operator*, u"4", 12.0},
      {"'1' + '2' joins", u"1", operator+, u"2", u"12"},
      {"ANSI + ANSI stays ANSI", Typed(u"a", varString), operator+, Typed(u"b", varString),
       Typed(u"ab", varString)},
      {"ANSI + Unicode", Typed(u"a", varString), operator+, u"b", u"ab"},
      {"'a' + Empty", u"a", operator+, Variant(), u"a"},
      {"Empty + 1", Variant(), operator+, 1, 1},
      {"Empty + Empty", Variant(), operator+, Variant(), 0},
      {"Null + 1", Null(), operator+, 1, Null()},
      {"'a' + Null", u"a", operator+, Null(), Null()},
      {"Null * Null", Null(), operator*, Null(), Null()},
      {"Null div 0", Null(), VarIntDiv, 0, Null()},
      {"Null and True", Null(), VarAnd, true, Null()},
      {"True + 1", true, operator+, 1, 0},
      {"True + True", true, operator+, true, -2},
      {"'4294967296' + True", u"4294967296", operator+, true, std::int64_t(4294967295)},
      {"'-9223372036854775808' + True leaves 64 bits", u"-9223372036854775808", operator+, true,
       -9223372036854775809.0},
      {"True and False", true, VarAnd, false, false},
      {"True or False", true, VarOr, false, true},
      {"True xor True", true, VarXor, true, false},
      {"'True' and True", u"True", VarAnd, true, true},
      {"12 and 10", 12, VarAnd, 10, 8},
      {"12 or 3", 12, VarOr, 3, 15},
      {"12 xor 10", 12, VarXor, 10, 6},
      {"True and 6", true, VarAnd, 6, 6},
      {"1 shl 4", 1, VarShl, 4, 16},
      {"1 shl 31", 1, VarShl, 31, -2147483647 - 1},
      {"1 shl 33 wraps the count", 1, VarShl, 33, 2},
      {"Int64 1 shl 40", std::int64_t(1), VarShl, 40, std::int64_t(1) << 40},
      {"256 shr 4", 256, VarShr, 4, 16},
      {"-1 shr 28 shifts in zeros", -1, VarShr, 28, 15},
      {"currency + 1", Currency{15000}, operator+, 1, Currency{25000}},
      {"currency * double", Currency{15000}, operator*, 2.5, Currency{37500}},
      {"currency * currency", Currency{15000}, operator*, Currency{15000}, Currency{22500}},
      {"currency / 4", Currency{10000}, operator/, 4, Currency{2500}},
      {"currency / 3 rounds", Currency{10000}, operator/, 3, Currency{3333}},
      {"date + 1", VarFromDateTime(day), operator+, 1, VarFromDateTime(day + 1)},
      {"date - 1.5", VarFromDateTime(day), operator-, 1.5, VarFromDateTime(day - 1.5)},
      {"date - date", VarFromDateTime(day + 2), operator-, VarFromDateTime(day), 2.0},
      {"date * 2", VarFromDateTime(2), operator*, 2, 4.0},
      {"date + currency", VarFromDateTime(2), operator+, Currency{10000}, Currency{30000}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    ExpectSame(c.Operation(c.Left, c.Right), c.Expected);
  }
}

// Negation widens where the result does not fit: -(-2147483648) becomes Int64 and -Int64 min
// becomes Double. -True gives 1, -'2' gives Double -2, and not is bitwise on integers, so not 0 =
// -1.
TEST_F(VariantTest, UnaryOperators) {
  struct TCase {
    const char* Text;
    Variant Value;
    Variant (*Operation)(const Variant&);
    Variant Expected;
  };
  const TCase cases[] = {
      {"-5", 5, operator-, -5},
      {"-(-2147483648)", -2147483647 - 1, operator-, std::int64_t(2147483648)},
      {"-Int64 min", std::numeric_limits<std::int64_t>::min(), operator-, 9223372036854775808.0},
      {"-1.5", 1.5, operator-, -1.5},
      {"-currency", Currency{5}, operator-, Currency{-5}},
      {"-True", true, operator-, 1},
      {"-'2'", u"2", operator-, -2.0},
      {"-Null", Null(), operator-, Null()},
      {"-Empty", Variant(), operator-, 0},
      {"not True", true, VarNot, false},
      {"not 0", 0, VarNot, -1},
      {"not Int64", std::int64_t(0), VarNot, std::int64_t(-1)},
      {"not Null", Null(), VarNot, Null()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    ExpectSame(c.Operation(c.Value), c.Expected);
  }
}

// Integer div or mod by zero raises EDivByZero, while / by zero raises EZeroDivide, and 0 / 0
// raises EInvalidOp. Overflow past the Double or Currency range raises EOverflow. Arrays,
// interfaces and error values reject arithmetic with EVariantInvalidOpError.
TEST_F(VariantTest, ArithmeticErrors) {
  ExpectRaises<EVariantTypeCastError>(
      [] { Variant(u"abc") + 1; },
      u"Could not convert variant of type (UnicodeString) into type (Double)");
  ExpectRaises<EVariantTypeCastError>([] { Variant(u"abc") * u"2"; });
  ExpectRaises<EVariantTypeCastError>([] { -Variant(u"x"); });
  ExpectRaises<EDivByZero>([] { VarIntDiv(1, 0); }, u"Division by zero");
  ExpectRaises<EDivByZero>([] { VarMod(std::int64_t(1), 0); }, u"Division by zero");
  ExpectRaises<EZeroDivide>([] { Variant(1) / 0; }, u"Floating point division by zero");
  ExpectRaises<EZeroDivide>([] { Variant(1.5) / 0.0; }, u"Floating point division by zero");
  ExpectRaises<EZeroDivide>([] { Variant(Currency{1}) / 0; });
  ExpectRaises<EInvalidOp>([] { Variant(0) / 0; }, u"Invalid floating point operation");
  ExpectRaises<EOverflow>([] { Variant(1e308) * 10; }, u"Floating point overflow");
  ExpectRaises<EOverflow>([] { Variant(Currency{INT64_MAX}) + Currency{1}; });
  ExpectRaises<EVariantInvalidOpError>([] { VarArrayOf({1}) + 1; }, u"Invalid variant operation");
  ExpectRaises<EVariantInvalidOpError>([] { VarFromUnknown(nullptr) + 1; });
  ExpectRaises<EVariantInvalidOpError>([] { VarNot(VarAsError(1)); });
}

// Every case checks all six operators against one expected order, so they must agree with each
// other. A string meets a number as a number, and two strings compare as text. Null sorts below
// every non-Null value, even Empty and '', and Empty equals both 0 and ''. True equals -1 and
// sorts below 1.
TEST_F(VariantTest, Comparison) {
  struct TCase {
    Variant Left;
    Variant Right;
    int Order;  // -1 below, 0 equal, 1 above
  };
  const TDateTime day = EncodeDate(2024, 2, 29);
  const TCase cases[] = {
      {1, 1.0, 0},
      {1, 2, -1},
      {std::int64_t(5), 5, 0},
      {std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::int64_t>::max(), 1},
      {u"10", 9, 1},  // the string is read as a number
      {u"1.50", 1.5, 0},
      {u"abc", u"abd", -1},
      {u"abc", u"abc", 0},
      {u"b", u"a", 1},
      {Typed(u"abc", varString), u"abc", 0},
      {Null(), Null(), 0},
      {Null(), 0, -1},
      {Null(), u"", -1},
      {Null(), Variant(), -1},
      {-5, Null(), 1},
      {Variant(), 0, 0},
      {Variant(), u"", 0},
      {Variant(), Variant(), 0},
      {true, true, 0},
      {true, false, 1},
      {true, -1, 0},
      {true, 1, -1},
      {u"true", true, 0},
      {Currency{15000}, 1.5, 0},
      {Currency{15000}, 2, -1},
      {VarFromDateTime(day), day, 0},
      {VarFromDateTime(day), u"29.02.2024", 0},
      {VarFromDateTime(day), u"01.03.2024", -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Left) + " vs " + ::testing::PrintToString(c.Right));
    EXPECT_EQ(c.Left == c.Right, c.Order == 0);
    EXPECT_EQ(c.Left != c.Right, c.Order != 0);
    EXPECT_EQ(c.Left < c.Right, c.Order < 0);
    EXPECT_EQ(c.Left <= c.Right, c.Order <= 0);
    EXPECT_EQ(c.Left > c.Right, c.Order > 0);
    EXPECT_EQ(c.Left >= c.Right, c.Order >= 0);
  }
  // Comparing a number with text that is not numeric raises an error rather than returning false.
  ExpectRaises<EVariantTypeCastError>(
      [] { (void)(Variant(u"abc") == 1); },
      u"Could not convert variant of type (UnicodeString) into type (Double)");
  ExpectRaises<EVariantInvalidOpError>([] { (void)(VarArrayOf({1}) == VarArrayOf({1})); });
  // Null against an array returns false without raising, while two arrays raise.
  EXPECT_FALSE(Null() == VarArrayOf({1}));
}

// Booleans and Currency count as numeric here, while a date, an object reference and numeric text
// do not.
TEST_F(VariantTest, Predicates) {
  EXPECT_TRUE(VarIsNull(Null()));
  EXPECT_FALSE(VarIsNull(Variant()));
  EXPECT_TRUE(VarIsEmpty(Unassigned()));
  EXPECT_FALSE(VarIsEmpty(0));
  for (TVarType type : {varOleStr, varString, varUString}) EXPECT_TRUE(VarIsStr(Typed(u"x", type)));
  EXPECT_FALSE(VarIsStr(1));
  for (const Variant& number : {Variant(std::uint8_t(1)), Variant(1), Variant(std::uint64_t(1)),
                                Variant(1.5f), Variant(1.5), Variant(Currency{1}), Variant(true)}) {
    EXPECT_TRUE(VarIsNumeric(number)) << ::testing::PrintToString(number);
  }
  for (const Variant& other : {Variant(), Null(), Variant(u"1"), VarFromDateTime(1),
                               VarFromObject(nullptr), VarArrayOf({1})}) {
    EXPECT_FALSE(VarIsNumeric(other)) << ::testing::PrintToString(other);
  }
  EXPECT_TRUE(VarIsArray(VarArrayOf({})));
  EXPECT_FALSE(VarIsArray(1));
}

TEST_F(VariantTest, ArraysWithBounds) {
  // The bounds come in low/high pairs, one pair per dimension, so {1, 2, -1, 1} gives 1..2 by
  // -1..1. An index list needs one entry per dimension.
  Variant grid = VarArrayCreate({1, 2, -1, 1}, varInteger);
  EXPECT_EQ(VarArrayDimCount(grid), 2);
  EXPECT_EQ(VarArrayLowBound(grid, 1), 1);
  EXPECT_EQ(VarArrayHighBound(grid, 1), 2);
  EXPECT_EQ(VarArrayLowBound(grid, 2), -1);
  EXPECT_EQ(VarArrayHighBound(grid, 2), 1);
  ExpectSame(VarArrayGet(grid, {2, 1}), 0);  // fresh elements hold the type's zero
  for (std::int32_t i = 1; i <= 2; ++i) {
    // Each cell gets a value unique to its indices; for example (2, -1) holds 19.
    for (std::int32_t j = -1; j <= 1; ++j) VarArrayPut(grid, i * 10 + j, {i, j});
  }
  for (std::int32_t i = 1; i <= 2; ++i) {
    for (std::int32_t j = -1; j <= 1; ++j) ExpectSame(VarArrayGet(grid, {i, j}), i * 10 + j);
  }
  VarArrayPut(grid, u"7", {1, 0});  // a typed array converts what it receives
  ExpectSame(VarArrayGet(grid, {1, 0}), 7);
  ExpectRaises<EVariantTypeCastError>([&] { VarArrayPut(grid, u"x", {1, 0}); });

  const char16_t* outOfBounds = u"Variant or safe array index out of bounds";
  ExpectRaises<EVariantBadIndexError>([&] { VarArrayGet(grid, {3, 0}); }, outOfBounds);
  ExpectRaises<EVariantBadIndexError>([&] { VarArrayGet(grid, {1, -2}); }, outOfBounds);
  // A single index into a two-dimensional array is reported as out of bounds rather than as a
  // separate argument error.
  ExpectRaises<EVariantBadIndexError>([&] { VarArrayGet(grid, {1}); }, outOfBounds);
  ExpectRaises<EVariantBadIndexError>([&] { VarArrayLowBound(grid, 3); }, outOfBounds);

  // A fresh cell holds the element type's zero: an empty OLE string, Empty for variant elements,
  // and False for Booleans.
  ExpectSame(VarArrayGet(VarArrayCreate({0, 0}, varOleStr), {0}), Typed(u"", varOleStr));
  ExpectSame(VarArrayGet(VarArrayCreate({0, 0}, varVariant), {0}), Variant());
  ExpectSame(VarArrayGet(VarArrayCreate({0, 0}, varBoolean), {0}), false);
}

// VarArrayRedim moves only the last dimension's high bound. Cells whose indices stay in range keep
// their values, and new cells start empty. Shrinking it to 0 drops (1, 1). A bound of -1 empties
// the array, while -2 is refused.
TEST_F(VariantTest, RedimMovesTheLastHighBoundAndKeepsElements) {
  Variant grid = VarArrayCreate({0, 1, 0, 1}, varVariant);
  VarArrayPut(grid, u"a", {0, 0});
  VarArrayPut(grid, u"b", {1, 1});
  VarArrayRedim(grid, 3);
  EXPECT_EQ(VarArrayHighBound(grid, 2), 3);
  EXPECT_EQ(VarArrayHighBound(grid, 1), 1);
  ExpectSame(VarArrayGet(grid, {0, 0}), u"a");
  ExpectSame(VarArrayGet(grid, {1, 1}), u"b");
  ExpectSame(VarArrayGet(grid, {1, 3}), Variant());
  VarArrayRedim(grid, 0);
  ExpectSame(VarArrayGet(grid, {0, 0}), u"a");
  ExpectRaises<EVariantBadIndexError>([&] { VarArrayGet(grid, {1, 1}); });

  Variant list = VarArrayOf({1, 2, 3});
  VarArrayRedim(list, -1);  // emptied, as setting the length to 0 does
  EXPECT_EQ(VarArrayHighBound(list, 1), -1);
  ExpectRaises<EVariantInvalidArgError>([&] { VarArrayRedim(list, -2); });
}

// Assigning a variant array copies its elements, so a change to one copy does not reach the other.
// Putting an array into an array also stores a copy.
TEST_F(VariantTest, ArrayCopiesAreIndependent) {
  Variant original = VarArrayOf({1, u"two"});
  Variant copy = original;
  VarArrayPut(copy, 10, {0});
  ExpectSame(VarArrayGet(original, {0}), 1);
  ExpectSame(VarArrayGet(copy, {0}), 10);

  Variant nested = VarArrayOf({original});
  VarArrayPut(original, 5, {0});
  ExpectSame(VarArrayGet(VarArrayGet(nested, {0}), {0}), 1);

  VarArrayPut(original, original, {1});  // an array may hold a copy of itself
  // Putting original into itself stores the value it had at that moment, so the inner array still
  // begins with 5.
  ExpectSame(VarArrayGet(VarArrayGet(original, {1}), {0}), 5);
}

// Creation fails on an odd count of bounds, no bounds, a high bound below low - 1, varUString or
// varNull elements, and a size too large to allocate. {0, -1} makes a valid empty array.
TEST_F(VariantTest, ArrayMisuse) {
  const char16_t* createError = u"Error creating variant or safe array";
  ExpectRaises<EVariantArrayCreateError>([] { VarArrayCreate({0}, varInteger); }, createError);
  ExpectRaises<EVariantArrayCreateError>([] { VarArrayCreate({}, varInteger); }, createError);
  ExpectRaises<EVariantArrayCreateError>([] { VarArrayCreate({0, -2}, varInteger); }, createError);
  ExpectRaises<EVariantArrayCreateError>([] { VarArrayCreate({0, 1}, varUString); }, createError);
  ExpectRaises<EVariantArrayCreateError>([] { VarArrayCreate({0, 1}, varNull); }, createError);
  ExpectRaises<EVariantArrayCreateError>(
      [] { VarArrayCreate({0, 99999, 0, 99999, 0, 99999}, varByte); }, createError);
  EXPECT_EQ(VarArrayHighBound(VarArrayCreate({0, -1}, varInteger), 1), -1);

  // VarArrayDimCount returns 0 for a non-array instead of raising, while the other array calls
  // raise EVariantNotAnArrayError.
  EXPECT_EQ(VarArrayDimCount(5), 0);
  Variant number = 5;
  ExpectRaises<EVariantNotAnArrayError>([] { VarArrayLowBound(5, 1); }, u"Variant is not an array");
  ExpectRaises<EVariantNotAnArrayError>([] { VarArrayGet(5, {0}); });
  ExpectRaises<EVariantNotAnArrayError>([&] { VarArrayPut(number, 1, {0}); });
  ExpectRaises<EVariantNotAnArrayError>([&] { VarArrayRedim(number, 1); });
}

// A by-reference variant reports varByRef | varVariant. It reads, converts and compares through
// its target, and VarDeref returns the target for writing. Later changes to the target, including
// to Null or to an array, show through the reference.
TEST_F(VariantTest, ByReferenceValuesReadAndWriteTheTarget) {
  Variant target = 5;
  Variant ref = VarByRef(target);
  EXPECT_EQ(VarType(ref), varByRef | varVariant);
  EXPECT_EQ(ref.AsInteger(), 5);
  ExpectSame(ref + 1, 6);
  EXPECT_TRUE(ref == 5);
  VarDeref(ref) = u"changed";
  ExpectSame(target, u"changed");
  EXPECT_TRUE(VarIsStr(ref));

  target = Null();
  EXPECT_TRUE(VarIsNull(ref));
  EXPECT_EQ(VarToStr(ref), u"");

  target = VarArrayOf({1, 2});
  EXPECT_TRUE(VarIsArray(ref));
  VarArrayPut(ref, 9, {1});
  ExpectSame(VarArrayGet(target, {1}), 9);
  Variant refToRef = VarByRef(ref);  // refers to the target itself
  ExpectSame(VarArrayGet(refToRef, {1}), 9);

  // Converting a reference to varVariant, or storing it in an array, takes the target's current
  // value rather than the link.
  ExpectSame(VarAsType(ref, varVariant), target);
  ExpectSame(VarArrayGet(VarArrayOf({ref}), {0}), target);  // arrays keep the value, not the link
}

TEST_F(VariantTest, ObjectReferenceSurvivesARoundTripWhole) {
  // An address above 4 GiB on 64-bit builds: the high half must not be lost.
  auto address = static_cast<std::uintptr_t>(0x12345678u) << (sizeof(void*) > 4 ? 20 : 0);
  auto* object = reinterpret_cast<TObject*>(address);
  Variant value = VarFromObject(object);
  EXPECT_EQ(VarType(value), varObject);
  EXPECT_EQ(VarToObject(value), object);
  Variant copy = value;
  EXPECT_EQ(VarToObject(VarArrayGet(VarArrayOf({copy}), {0})), object);
  EXPECT_EQ(VarToObject(VarAsType(value, varVariant)), object);
  EXPECT_EQ(value.AsInt64(), static_cast<std::int64_t>(address));
  if (sizeof(void*) > 4) {
    // AsInteger raises an overflow rather than returning the low 32 bits of the address.
    ExpectRaises<EVariantOverflowError>([&] { value.AsInteger(); });  // never cut in half
  }

  EXPECT_TRUE(value == VarFromObject(object));
  EXPECT_FALSE(value == VarFromObject(nullptr));
  // A nil object reference equals the integer 0, and a non-nil one reads as True.
  EXPECT_TRUE(value != 0);  // compared with nil, the integer 0
  EXPECT_TRUE(VarFromObject(nullptr) == 0);
  EXPECT_TRUE(value.AsBoolean());
}

// Only Empty, Null, integer zero and a nil object read as no object. A non-zero integer, the text
// "0" or a Double raise instead.
TEST_F(VariantTest, OnlyNilValuesReadAsAMissingObject) {
  for (const Variant& nil : {Variant(), Null(), Variant(0), Variant(std::int64_t(0)),
                             VarFromObject(nullptr)}) {
    EXPECT_EQ(VarToObject(nil), nullptr) << ::testing::PrintToString(nil);
  }
  for (const Variant& notAnObject : {Variant(12345), Variant(u"0"), Variant(1.0)}) {
    ExpectRaises<EVariantTypeCastError>([&] { VarToObject(notAnObject); });
  }
  ExpectSame(VarAsType(0, varObject), VarFromObject(nullptr));
}

// AddRef and Release only move a counter, so the tests can read how many references variants still
// hold.
class TCountedDispatch : public IVarDispatch {
 public:
  void AddRef() override { ++References; }
  void Release() override { --References; }
  int References = 0;
};

// Copying a dispatch value adds a reference, and reassigning the copy releases it. Converting to
// varUnknown keeps the same object with one more reference. Leaving the block must bring the count
// back to zero. A varUnknown is not accepted as a dispatch.
TEST_F(VariantTest, InterfacesAreHeldByReference) {
  TCountedDispatch dispatch;
  {
    Variant value = VarFromDispatch(&dispatch);
    EXPECT_EQ(dispatch.References, 1);
    Variant copy = value;
    EXPECT_EQ(dispatch.References, 2);
    EXPECT_EQ(VarToDispatch(copy), &dispatch);
    EXPECT_EQ(VarToUnknown(copy), &dispatch);
    copy = 1;
    EXPECT_EQ(dispatch.References, 1);
    Variant unknown = VarAsType(value, varUnknown);
    EXPECT_EQ(VarType(unknown), varUnknown);
    EXPECT_EQ(VarToUnknown(unknown), &dispatch);
    EXPECT_EQ(dispatch.References, 2);
  }
  EXPECT_EQ(dispatch.References, 0);
  ExpectRaises<EVariantTypeCastError>(
      [] { VarToDispatch(Null()); }, u"Could not convert variant of type (Null) into type (Dispatch)");
  ExpectRaises<EVariantTypeCastError>([&] { VarToDispatch(VarFromUnknown(&dispatch)); });
}

// Every pair of samples goes through copy assignment, move assignment and move construction, and
// each sample is also assigned to itself. The count back at zero at the end shows no reference was
// kept or released twice.
TEST_F(VariantTest, AssignmentBetweenEveryKindKeepsTheValueAndItsReferences) {
  TCountedDispatch dispatch;
  {
    const String longText(40, u'x');  // past the string's inline buffer
    const std::vector<Variant> samples = {
        Variant(),    Null(),     5,         std::int64_t{1} << 40, 2.5, true,
        u"short",     longText,   VarArrayOf({1, u"two"}),   VarFromDispatch(&dispatch),
        VarFromObject(nullptr)};
    auto expectHeld = [](const Variant& actual, const Variant& expected) {
      // Dispatch values are checked by the interface pointer they hold instead of with ExpectSame.
      if (VarType(expected) != varDispatch) return ExpectSame(actual, expected);
      ASSERT_EQ(VarType(actual), varDispatch);
      EXPECT_EQ(VarToDispatch(actual), VarToDispatch(expected));
    };
    for (const Variant& from : samples) {
      for (const Variant& to : samples) {
        Variant copied = from;
        copied = to;
        expectHeld(copied, to);
        Variant moved = from;
        Variant source = to;
        moved = std::move(source);
        expectHeld(moved, to);
        Variant constructed(std::move(moved));
        expectHeld(constructed, to);
      }
      Variant self = from;
      const Variant& alias = self;
      self = alias;
      expectHeld(self, from);
    }
    // A value that takes over an element of its own array keeps the element.
    Variant list = VarArrayOf({longText});
    Variant ref = VarByRef(list);
    // ref points at list, so the value that replaces list is read out of the array that the
    // assignment discards.
    list = VarArrayGet(ref, {0});
    ExpectSame(list, longText);
  }
  EXPECT_EQ(dispatch.References, 0);
}

}  // namespace
