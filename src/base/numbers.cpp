// Integer text conversions, rounding and the strict text-to-float conversion.
#include "base/numbers.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "base/exceptions.h"
#include "base/formatsettings.h"

namespace {

String ReplacePercentS(const char16_t* pattern, StringView text) {
  String message = pattern;
  size_t at = message.find(u"%s");
  message.replace(at, 2, text);
  return message;
}

// Sign and magnitude of an integer text, and whether it was hexadecimal. Callers check the
// range: hexadecimal may fill every bit of the type ("$FFFFFFFF" is -1), decimal may not.
bool ParseInteger(StringView text, bool& negative, std::uint64_t& magnitude, bool& hex) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  hex = false;
  if (i < text.size() && text[i] == u'$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == u'0' &&
             (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i == text.size()) return false;
  const unsigned base = hex ? 16 : 10;
  magnitude = 0;
  for (; i < text.size(); ++i) {
    Char c = text[i];
    unsigned digit;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (hex && c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (hex && c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      return false;
    }
    if (magnitude > (UINT64_MAX - digit) / base) return false;
    magnitude = magnitude * base + digit;
  }
  return true;
}

// Whether the parsed magnitude fits a signed type whose largest value is `max`.
bool FitsSigned(bool negative, std::uint64_t magnitude, bool hex, std::uint64_t max) {
  if (hex) return magnitude <= max * 2 + 1;
  return magnitude <= (negative ? max + 1 : max);
}

[[noreturn]] void RaiseNotInteger(StringView text) {
  throw EConvertError(ReplacePercentS(u"'%s' is not a valid integer value", text));
}

// The text in the form the C++ conversions read ("-12.5e3"), or empty when it is not a number.
std::string NormalizeFloatText(StringView text, Char decimalSeparator) {
  size_t i = 0, end = text.size();
  while (i < end && text[i] == u' ') ++i;
  while (end > i && text[end - 1] == u' ') --end;
  std::string out;
  if (i < end && (text[i] == u'-' || text[i] == u'+')) {
    if (text[i] == u'-') out += '-';
    ++i;
  }
  bool digits = false, point = false;
  for (; i < end; ++i) {
    Char c = text[i];
    if (c >= u'0' && c <= u'9') {
      out += static_cast<char>(c);
      digits = true;
    } else if (c == decimalSeparator && !point) {
      out += '.';
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return {};
  if (i < end && (text[i] == u'e' || text[i] == u'E')) {
    out += 'e';
    ++i;
    if (i < end && (text[i] == u'-' || text[i] == u'+')) out += static_cast<char>(text[i++]);
    bool exponentDigits = false;
    for (; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      out += static_cast<char>(text[i]);
      exponentDigits = true;
    }
    if (!exponentDigits) return {};
  }
  if (i != end) return {};
  return out;
}

// strtold reads the C locale, which the program never changes; underflow gives zero or a
// denormal and is accepted, overflow is not.
bool ParseLongDouble(const std::string& text, Extended& value) {
  Extended v = std::strtold(text.c_str(), nullptr);
  if (std::isinf(v)) return false;
  value = v;
  return true;
}

}  // namespace

String IntToStr(std::int64_t value) { return AsciiToString(std::to_string(value)); }

String IntToHex(std::int32_t value, int digits) {
  return IntToHex(static_cast<std::int64_t>(static_cast<std::uint32_t>(value)), digits);
}

String IntToHex(std::int64_t value, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  std::uint64_t v = static_cast<std::uint64_t>(value);
  String out;
  do {
    out.insert(out.begin(), static_cast<Char>(kHex[v & 15]));
    v >>= 4;
  } while (v != 0);
  if (static_cast<int>(out.size()) < digits) out.insert(0, digits - out.size(), u'0');
  return out;
}

bool TryStrToInt(StringView text, int& value) {
  bool negative, hex;
  std::uint64_t magnitude;
  if (!ParseInteger(text, negative, magnitude, hex) ||
      !FitsSigned(negative, magnitude, hex, INT32_MAX)) {
    return false;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

bool TryStrToInt64(StringView text, std::int64_t& value) {
  bool negative, hex;
  std::uint64_t magnitude;
  if (!ParseInteger(text, negative, magnitude, hex) ||
      !FitsSigned(negative, magnitude, hex, INT64_MAX)) {
    return false;
  }
  value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
  return true;
}

bool TryStrToUInt64(StringView text, std::uint64_t& value) {
  bool negative, hex;
  std::uint64_t magnitude;
  if (!ParseInteger(text, negative, magnitude, hex) || negative) return false;
  value = magnitude;
  return true;
}

int StrToInt(StringView text) {
  int value;
  if (!TryStrToInt(text, value)) RaiseNotInteger(text);
  return value;
}

std::int64_t StrToInt64(StringView text) {
  std::int64_t value;
  if (!TryStrToInt64(text, value)) RaiseNotInteger(text);
  return value;
}

int StrToIntDef(StringView text, int fallback) {
  int value;
  return TryStrToInt(text, value) ? value : fallback;
}

std::int64_t StrToInt64Def(StringView text, std::int64_t fallback) {
  std::int64_t value;
  return TryStrToInt64(text, value) ? value : fallback;
}

// ---- Rounding

namespace {

// 2^63 as an exact long double: the first value outside the 64-bit range.
constexpr Extended kTwo63 = 9223372036854775808.0L;

// Out of line, so that the checked conversion stays small enough to be inlined: a long double
// passed to a call goes through memory.
[[noreturn]] void ThrowInvalidOp() { throw EInvalidOp(u"Invalid floating point operation"); }

// Converting a long double to an integer switches the x87 unit's rounding twice, which costs
// more than the rest of rounding a coordinate; an integral value below 2^53 goes through a double
// exactly, and that conversion switches nothing.
std::int64_t CheckedInt64(Extended integral) {
  if (std::fabs(integral) < 0x1p53L)
    return static_cast<std::int64_t>(static_cast<double>(integral));
  if (!(integral >= -kTwo63 && integral < kTwo63)) ThrowInvalidOp();
  return static_cast<std::int64_t>(integral);
}

}  // namespace

// Halves go to the even neighbour: the processor's rounding to nearest, which nothing in the
// program changes (drawing a report page rounds some 8,000 coordinates; finding the even
// neighbour by a remainder took a call each). The x87 format is rounded by its bits: the unit's
// own rounding instruction cost more than the rest of placing a coordinate.
std::int64_t Round(Extended value) {
  if constexpr (std::numeric_limits<Extended>::digits != 64) {
    return CheckedInt64(std::rint(value));
  } else {
    unsigned char bytes[10];
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t mantissa;
    std::memcpy(&mantissa, bytes, sizeof mantissa);
    const unsigned signAndExponent = bytes[8] | (unsigned{bytes[9]} << 8);
    const bool negative = (signAndExponent & 0x8000) != 0;
    // The value is mantissa × 2^-shift.
    const int shift = 16383 + 63 - static_cast<int>(signAndExponent & 0x7FFF);
    std::uint64_t magnitude;
    if (shift > 64) {
      magnitude = 0;  // below a half
    } else if (shift > 0) {
      const std::uint64_t whole = shift == 64 ? 0 : mantissa >> shift;
      const std::uint64_t rest = shift == 64 ? mantissa : mantissa & ((std::uint64_t{1} << shift) - 1);
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      magnitude = whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
    } else {
      magnitude = shift == 0 ? mantissa : ~std::uint64_t{0};  // 2^63 and more, infinities, NaNs
    }
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    if (magnitude < kLimit) {
      const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
      return negative ? -signedMagnitude : signedMagnitude;
    }
    if (negative && magnitude == kLimit) return std::numeric_limits<std::int64_t>::min();
    ThrowInvalidOp();
  }
}

// Not lround: a call that switches the x87 unit's rounding. A half, where the two roundings part,
// moves away from zero exactly.
std::int64_t RoundAway(Extended value) {
  Extended nearest = std::rint(value);
  if (std::fabs(value - nearest) == 0.5L) nearest = value + std::copysign(0.5L, value);
  return CheckedInt64(nearest);
}

std::int64_t Trunc(Extended value) { return CheckedInt64(std::trunc(value)); }

Extended Int(Extended value) { return std::trunc(value); }

Extended Frac(Extended value) { return value - std::trunc(value); }

// ---- Text to floats

bool TryStrToFloat(StringView text, Extended& value) {
  std::string normal = NormalizeFloatText(text, FormatSettings().DecimalSeparator);
  return !normal.empty() && ParseLongDouble(normal, value);
}

bool TryStrToFloat(StringView text, double& value) {
  std::string normal = NormalizeFloatText(text, FormatSettings().DecimalSeparator);
  if (normal.empty()) return false;
  double v;
  auto result = std::from_chars(normal.data(), normal.data() + normal.size(), v);
  if (result.ec == std::errc::result_out_of_range) {
    Extended wide;
    if (!ParseLongDouble(normal, wide) || std::fabs(wide) > DBL_MAX) return false;
    v = static_cast<double>(wide);
  } else if (result.ec != std::errc()) {
    return false;
  }
  value = v;
  return true;
}

Extended StrToFloat(StringView text) {
  Extended value;
  if (!TryStrToFloat(text, value)) {
    throw EConvertError(ReplacePercentS(u"'%s' is not a valid floating point value", text));
  }
  return value;
}

Extended StrToFloatDef(StringView text, Extended fallback) {
  Extended value;
  return TryStrToFloat(text, value) ? value : fallback;
}
