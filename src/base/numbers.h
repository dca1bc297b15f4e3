// Numbers to text and back: integer and float conversions with the locale's separators,
// rounding, FormatFloat patterns and the Format routine with its argument type.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <type_traits>

#include "base/ustring.h"

// The 80-bit float of report geometry and of the float routines below.
using Extended = long double;

// ---- Integers
String IntToStr(std::int64_t value);
// Upper-case hexadecimal, at least `digits` digits. The 32-bit overload shows a negative value as
// its 32-bit pattern (-1 gives "FFFFFFFF"), the 64-bit one as its 64-bit pattern.
String IntToHex(std::int32_t value, int digits);
String IntToHex(std::int64_t value, int digits);

// Decimal with an optional sign and leading blanks, or hexadecimal after "$" or "0x". Bad text
// raises EConvertError "'%s' is not a valid integer value".
int StrToInt(StringView text);
std::int64_t StrToInt64(StringView text);
bool TryStrToInt(StringView text, int& value);
bool TryStrToInt64(StringView text, std::int64_t& value);
// The same for the whole unsigned 64-bit range; no minus sign.
bool TryStrToUInt64(StringView text, std::uint64_t& value);
int StrToIntDef(StringView text, int fallback);
std::int64_t StrToInt64Def(StringView text, std::int64_t fallback);

// ---- Rounding
// Whether `value` stays finite when rounded to the float type T: below the midpoint between T's
// largest value and the next power of two. NaN does not.
template <std::floating_point T>
bool RoundsToFinite(Extended value) {
  using Limits = std::numeric_limits<T>;
  const Extended halfStep = std::ldexp(1.0L, Limits::max_exponent - Limits::digits - 1);
  return std::fabs(value) < static_cast<Extended>(Limits::max()) + halfStep;
}
// To the nearest integer: Round takes halves to the even neighbour, RoundAway away from zero (as
// the C library's lround); Trunc goes toward zero. All raise EInvalidOp for values outside the
// 64-bit range and for NaN.
std::int64_t Round(Extended value);
std::int64_t RoundAway(Extended value);
std::int64_t Trunc(Extended value);
Extended Int(Extended value);   // integral part, toward zero
Extended Frac(Extended value);  // value - Int(value)

// ---- Floats to text
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The general form with 15 significant digits: "0.1", "1E20", "-1.5E-7".
String FloatToStr(Extended value);
// `precision` significant digits (at most 18); `digits` is the minimum exponent width for
// ffGeneral/ffExponent and the number of decimals for ffFixed/ffNumber/ffCurrency.
String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits);
// Patterns of "0 # . , E+ E- e+ e-" and quoted text, with ";" sections for positive, negative
// and zero values. An empty pattern gives FloatToStr.
String FormatFloat(StringView format, Extended value);
// A currency amount in the general form with at most four decimals.
String CurrToStr(Extended value);

// ---- Text to floats
// Strict: the whole text (leading and trailing blanks allowed) with the locale's decimal
// separator and an optional exponent. Bad text raises EConvertError
// "'%s' is not a valid floating point value".
Extended StrToFloat(StringView text);
bool TryStrToFloat(StringView text, Extended& value);
bool TryStrToFloat(StringView text, double& value);
Extended StrToFloatDef(StringView text, Extended fallback);

// ---- Format
// One argument of Format, built implicitly from the value: Format(u"%d items", {n}).
// Strings are held by reference: an argument lives only as long as the call it is built for.
class TVarRec {
 public:
  enum TKind { vtInteger, vtInt64, vtExtended, vtString, vtChar, vtPointer, vtBoolean };

  template <std::integral T>
  TVarRec(T value) {  // NOLINT: implicit by design
    if constexpr (std::same_as<T, bool>) {
      FKind = vtBoolean;
      FInteger = value;
    } else if constexpr (std::same_as<T, char16_t> || std::same_as<T, char>) {
      FKind = vtChar;
      FChar = static_cast<Char>(static_cast<std::make_unsigned_t<T>>(value));
    } else if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      FKind = vtInteger;
      FInteger = value;
    } else {
      FKind = vtInt64;
      FInt64 = static_cast<std::int64_t>(value);
    }
  }
  template <std::floating_point T>
  TVarRec(T value) : FKind(vtExtended), FExtended(value) {}  // NOLINT
  TVarRec(const String& value) : FKind(vtString), FString(value) {}  // NOLINT
  TVarRec(StringView value) : FKind(vtString), FString(value) {}     // NOLINT
  TVarRec(const char16_t* value) : FKind(vtString), FString(value ? value : u"") {}  // NOLINT
  TVarRec(const void* value) : FKind(vtPointer), FPointer(value) {}  // NOLINT
  TVarRec(std::nullptr_t) : FKind(vtPointer), FPointer(nullptr) {}   // NOLINT
  TVarRec(const char*) = delete;  // narrow text would print as a pointer: convert it first

  TKind Kind() const { return FKind; }
  std::int32_t AsInteger() const { return FInteger; }  // vtInteger, vtBoolean
  std::int64_t AsInt64() const { return FInt64; }
  Extended AsExtended() const { return FExtended; }
  StringView AsString() const { return FString; }
  Char AsChar() const { return FChar; }
  const void* AsPointer() const { return FPointer; }

 private:
  TKind FKind;
  union {
    std::int32_t FInteger;
    std::int64_t FInt64;
    Extended FExtended;
    Char FChar;
    const void* FPointer;
  };
  StringView FString;
};

// Directives: "%" [index ":"] ["-"] [width] ["." precision] type, where index, width and
// precision may be "*" (taken from the next argument) and type is one of d u x s e f g n m p;
// "%%" is a percent sign. A directive that does not fit its argument raises EConvertError
// "Format '%s' invalid or incompatible with argument"; a missing argument "No argument for
// format '%s'".
String Format(StringView format, std::initializer_list<TVarRec> args);
String Format(StringView format, std::span<const TVarRec> args);
