// Floats to text: decimal digits, the five standard forms and FormatFloat patterns, all with
// the separators of the process format settings.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "base/floatdecimal.h"
#include "base/formatsettings.h"

namespace {

constexpr int kMaxDigits = 18;

String Ascii(const std::string& s) { return AsciiToString(s); }

// NaN and infinities have no digits; every form writes them the same way.
bool SpecialValue(Extended value, String& out) {
  if (std::isnan(value)) {
    out = u"NAN";
  } else if (std::isinf(value)) {
    out = value < 0 ? u"-INF" : u"INF";
  } else {
    return false;
  }
  return true;
}

std::string ExponentDigits(int exponent, int minDigits) {
  std::string s = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(s.size()) < minDigits) s.insert(0, minDigits - s.size(), '0');
  return s;
}

// The digits of the integer part of `rec` ("" when it is below one).
std::string IntegerDigits(const TFloatRec& rec) {
  if (rec.Exponent <= 0) return {};
  std::string s = rec.Digits.substr(0, rec.Exponent);
  s.resize(rec.Exponent, '0');
  return s;
}

// `count` digits after the decimal point of `rec`.
std::string FractionDigits(const TFloatRec& rec, int count) {
  std::string s;
  for (int j = 0; j < count; ++j) {
    int k = rec.Exponent + j;
    s.push_back(k >= 0 && k < static_cast<int>(rec.Digits.size()) ? rec.Digits[k] : '0');
  }
  return s;
}

// Appends ASCII digits to `out` without an intermediate string (prepared pages write a
// coordinate or two for every band).
void AppendAscii(String& out, std::string_view digits) { out.append(digits.begin(), digits.end()); }

// Values from 1 to under a billion with at most four decimals (coordinates, sizes, most
// amounts) written straight from the value times 10,000, which has at most 13 digits: that text
// is the value rounded to `precision` (13 or more) digits when the value lies within a quarter
// of the last digit's unit of it. False for every other value.
bool ShortGeneralForm(Extended value, int precision, const TFormatSettings& fs, String& out) {
  const Extended magnitude = std::fabs(value);
  if (precision < 13 || !(magnitude >= 1 && magnitude < 1e9L)) return false;
  const Extended scaled = magnitude * 10000;
  // llrint rounds in the current mode without nearbyint's saving of the float environment.
  const auto units = static_cast<std::uint64_t>(std::llrint(scaled));
  const auto rounded = static_cast<Extended>(units);
  const std::uint64_t integer = units / 10000, fraction = units % 10000;
  // The value's own digits before the point, not those of its rounding (999.99999 has three).
  const auto whole = static_cast<std::uint64_t>(magnitude);
  int integerDigits = 1;
  for (std::uint64_t bound = 10; bound <= whole; bound *= 10) ++integerDigits;
  // A unit of the last digit kept, in units of the fourth decimal: 10^(digits - precision + 4).
  static constexpr Extended kUnits[] = {1e-14L, 1e-13L, 1e-12L, 1e-11L, 1e-10L,
                                        1e-9L,  1e-8L,  1e-7L,  1e-6L,  1e-5L,
                                        1e-4L,  1e-3L,  1e-2L,  1e-1L,  1};
  const int unitIndex = integerDigits - precision + 4 + 14;
  if (unitIndex < 0 || std::fabs(scaled - rounded) >= kUnits[unitIndex] / 4) return false;
  char buffer[32];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, integer).ptr;
  out.clear();
  if (value < 0) out += u'-';
  AppendAscii(out, std::string_view(buffer, end - buffer));
  if (fraction != 0) {
    out += fs.DecimalSeparator;
    std::uint64_t rest = fraction;
    int places = 4;
    while (rest % 10 == 0) {
      rest /= 10;
      --places;
    }
    char decimals[4];
    for (int i = places - 1; i >= 0; --i, rest /= 10) decimals[i] = static_cast<char>('0' + rest % 10);
    AppendAscii(out, std::string_view(decimals, static_cast<size_t>(places)));
  }
  return true;
}

String GeneralForm(Extended value, int precision, int digits, const TFormatSettings& fs) {
  if (String out; ShortGeneralForm(value, precision, fs, out)) return out;
  TFloatRec rec = FloatToDecimal(value, precision, INT_MAX / 2);
  if (rec.Digits.empty()) return u"0";
  const std::string_view d = rec.Digits;
  String out;
  out.reserve(d.size() + 8);
  if (rec.Negative) out += u'-';
  const int n = static_cast<int>(d.size());
  if (rec.Exponent > precision || rec.Exponent < -3) {
    out += static_cast<Char>(d[0]);
    if (n > 1) {
      out += fs.DecimalSeparator;
      AppendAscii(out, d.substr(1));
    }
    out += u'E';
    if (rec.Exponent - 1 < 0) out += u'-';
    AppendAscii(out, ExponentDigits(rec.Exponent - 1, digits));
    return out;
  }
  if (rec.Exponent <= 0) {
    out += u'0';
    out += fs.DecimalSeparator;
    out.append(static_cast<size_t>(-rec.Exponent), u'0');
    AppendAscii(out, d);
    return out;
  }
  AppendAscii(out, d.substr(0, std::min(n, rec.Exponent)));
  if (rec.Exponent > n) out.append(static_cast<size_t>(rec.Exponent - n), u'0');
  if (n > rec.Exponent) {
    out += fs.DecimalSeparator;
    AppendAscii(out, d.substr(rec.Exponent));
  }
  return out;
}

String ExponentForm(Extended value, int precision, int digits, const TFormatSettings& fs) {
  TFloatRec rec = FloatToDecimal(value, precision, INT_MAX / 2);
  std::string d = rec.Digits;
  d.resize(precision, '0');
  int exponent = rec.Digits.empty() ? 0 : rec.Exponent - 1;
  String out = rec.Negative ? u"-" : u"";
  out += static_cast<Char>(d[0]);
  if (precision > 1) {
    out += fs.DecimalSeparator;
    out += Ascii(d.substr(1));
  }
  out += exponent < 0 ? u"E-" : u"E+";
  out += Ascii(ExponentDigits(exponent, digits));
  return out;
}

String CurrencyForm(const String& amount, bool negative, const TFormatSettings& fs) {
  const String& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 1: return amount + c;
      case 2: return c + u" " + amount;
      case 3: return amount + u" " + c;
      default: return c + amount;
    }
  }
  switch (fs.NegCurrFormat) {
    case 1: return u"-" + c + amount;
    case 2: return c + u"-" + amount;
    case 3: return c + amount + u"-";
    case 4: return u"(" + amount + c + u")";
    case 5: return u"-" + amount + c;
    case 6: return amount + u"-" + c;
    case 7: return amount + c + u"-";
    case 8: return u"-" + amount + u" " + c;
    case 9: return u"-" + c + u" " + amount;
    case 10: return amount + u" " + c + u"-";
    case 11: return c + u" " + amount + u"-";
    case 12: return c + u" -" + amount;
    case 13: return amount + u"- " + c;
    case 14: return u"(" + c + u" " + amount + u")";
    case 15: return u"(" + amount + u" " + c + u")";
    default: return u"(" + c + amount + u")";
  }
}

// The first kMaxDigits significant digits of `magnitude` (positive, finite), correctly rounded
// (ties to even) as the library's conversion gives them, with the decimal exponent of
// 0.digits. Computed exactly in 128-bit integers for the values coordinates and amounts take
// (below 1e15, at most 120 binary places): the library converts a long double through printf,
// which took a good part of writing prepared pages. False for other values.
bool ExactDigits(Extended magnitude, std::string& digits, int& exponent) {
  static_assert(std::numeric_limits<Extended>::digits <= 64);
  if (magnitude >= 1e15L) return false;
  int binaryExponent = 0;
  const Extended fraction = std::frexp(magnitude, &binaryExponent);
  const int shift = 64 - binaryExponent;  // magnitude = significand / 2^shift
  if (shift > 120) return false;
  using Wide = unsigned __int128;
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const Wide one = Wide(1) << shift;
  Wide rest = Wide(significand) & (one - 1);
  const std::uint64_t integer = shift >= 64 ? 0 : significand >> shift;
  digits.clear();
  exponent = 0;
  if (integer != 0) {
    char buffer[24];
    digits.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, integer).ptr);
    exponent = static_cast<int>(digits.size());
  }
  while (static_cast<int>(digits.size()) < kMaxDigits) {
    rest *= 10;
    const auto digit = static_cast<char>('0' + static_cast<int>(rest >> shift));
    rest &= one - 1;
    if (digits.empty() && digit == '0') {
      --exponent;
      continue;
    }
    digits.push_back(digit);
  }
  const Wide twice = rest * 2;
  if (twice > one || (twice == one && (digits.back() - '0') % 2 == 1)) {
    int i = kMaxDigits - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  return true;
}

}  // namespace

TFloatRec FloatToDecimal(Extended value, int precision, int decimals) {
  TFloatRec rec;
  if (value == 0) return rec;
  const Extended magnitude = std::fabs(value);
  std::string digits;
  int exponent = 0;
  if (!ExactDigits(magnitude, digits, exponent)) {
    char buffer[64];
    // Both conversions round the exact value correctly; a value a double holds exactly
    // converts several times faster as a double.
    const auto asDouble = static_cast<double>(magnitude);
    auto result = asDouble == magnitude
                      ? std::to_chars(buffer, buffer + sizeof buffer, asDouble,
                                      std::chars_format::scientific, kMaxDigits - 1)
                      : std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, kMaxDigits - 1);
    std::string text(buffer, result.ptr);
    size_t e = text.find('e');
    digits = text.substr(0, 1) + text.substr(2, e - 2);
    exponent = std::stoi(text.substr(e + 1)) + 1;
  }

  long long keep = std::min<long long>(precision, static_cast<long long>(exponent) + decimals);
  if (keep < 0) return rec;
  if (keep < kMaxDigits) {
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int i = static_cast<int>(keep) - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) return rec;
  rec.Digits = std::move(digits);
  rec.Exponent = exponent;
  rec.Negative = value < 0;
  return rec;
}

String GroupThousands(const std::string& integerDigits, Char separator) {
  String out;
  const int n = static_cast<int>(integerDigits.size());
  for (int i = 0; i < n; ++i) {
    out += static_cast<Char>(integerDigits[i]);
    int left = n - 1 - i;
    if (separator != 0 && left > 0 && left % 3 == 0) out += separator;
  }
  return out;
}

String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits) {
  String special;
  if (SpecialValue(value, special)) return special;
  const TFormatSettings& fs = FormatSettings();
  precision = std::clamp(precision, 1, kMaxDigits);
  switch (format) {
    case ffGeneral:
      return GeneralForm(value, precision, std::clamp(digits, 0, 4), fs);
    case ffExponent:
      return ExponentForm(value, precision, std::clamp(digits, 0, 4), fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      digits = std::clamp(digits, 0, kMaxDigits);
      TFloatRec rec = FloatToDecimal(value, kMaxDigits, digits);
      if (rec.Exponent > precision) return GeneralForm(value, precision, 0, fs);
      std::string integer = IntegerDigits(rec);
      if (integer.empty()) integer = "0";
      String amount = format == ffFixed ? Ascii(integer)
                                        : GroupThousands(integer, fs.ThousandSeparator);
      if (digits > 0) {
        amount += fs.DecimalSeparator;
        amount += Ascii(FractionDigits(rec, digits));
      }
      if (format == ffCurrency) return CurrencyForm(amount, rec.Negative, fs);
      return rec.Negative ? u"-" + amount : amount;
    }
  }
  return {};
}

String FloatToStr(Extended value) { return FloatToStrF(value, ffGeneral, 15, 0); }

String CurrToStr(Extended value) {
  // Round to the four decimals a currency holds, then write the shortest general form.
  String special;
  if (SpecialValue(value, special)) return special;
  TFloatRec rec = FloatToDecimal(value, kMaxDigits, 4);
  String out = rec.Negative ? u"-" : u"";
  std::string integer = IntegerDigits(rec);
  out += Ascii(integer.empty() ? "0" : integer);
  std::string fraction = FractionDigits(rec, 4);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) {
    out += FormatSettings().DecimalSeparator;
    out += Ascii(fraction);
  }
  return out;
}

// ---- FormatFloat

namespace {

// What a pattern section asks for, found by one pass over it.
struct TSection {
  StringView Text;
  int DigitCount = 0;     // "0" and "#" placeholders of the mantissa
  int DecimalIndex = -1;  // placeholders before the decimal point
  int FirstZero = INT_MAX;
  int LastZero = 0;       // one past the last "0" placeholder
  bool Thousands = false;
  bool Scientific = false;
};

bool IsExponentMark(StringView s, size_t i) {
  return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() &&
         (s[i + 1] == u'+' || s[i + 1] == u'-');
}

// Index just past a quoted text starting at `i`.
size_t SkipQuoted(StringView s, size_t i) {
  Char quote = s[i++];
  while (i < s.size() && s[i] != quote) ++i;
  return std::min(i + 1, s.size());
}

std::vector<StringView> SplitSections(StringView format) {
  std::vector<StringView> sections;
  size_t start = 0, i = 0;
  while (i < format.size()) {
    if (format[i] == u'"' || format[i] == u'\'') {
      i = SkipQuoted(format, i);
    } else if (format[i] == u';') {
      sections.push_back(format.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

TSection ScanSection(StringView text, Char thousandSeparator) {
  TSection s;
  s.Text = text;
  for (size_t i = 0; i < text.size();) {
    Char c = text[i];
    if (c == u'"' || c == u'\'') {
      i = SkipQuoted(text, i);
      continue;
    }
    if (c == u'0' || c == u'#') {
      if (c == u'0') {
        s.FirstZero = std::min(s.FirstZero, s.DigitCount);
        s.LastZero = s.DigitCount + 1;
      }
      ++s.DigitCount;
    } else if (c == u'.') {
      if (s.DecimalIndex < 0) s.DecimalIndex = s.DigitCount;
    } else if (c == u',') {
      s.Thousands = thousandSeparator != 0;
    } else if (IsExponentMark(text, i)) {
      s.Scientific = true;
      i += 2;
      while (i < text.size() && text[i] == u'0') ++i;  // exponent width, not mantissa digits
      continue;
    }
    ++i;
  }
  if (s.DecimalIndex < 0) s.DecimalIndex = s.DigitCount;
  return s;
}

TFloatRec SectionDigits(const TSection& s, Extended value) {
  if (s.Scientific) {
    return FloatToDecimal(value, std::clamp(s.DigitCount, 1, kMaxDigits), INT_MAX / 2);
  }
  return FloatToDecimal(value, kMaxDigits, s.DigitCount - s.DecimalIndex);
}

String RenderSection(const TSection& s, const TFloatRec& rec, bool minus,
                     const TFormatSettings& fs) {
  const int fracPlaces = s.DigitCount - s.DecimalIndex;
  const int minFrac = std::max(0, s.LastZero - s.DecimalIndex);
  std::string integer, fraction;
  int exponent = 0;
  if (s.Scientific) {
    std::string d = rec.Digits;
    d.resize(s.DigitCount, '0');
    integer = d.substr(0, s.DecimalIndex);
    fraction = d.substr(s.DecimalIndex);
    if (!rec.Digits.empty()) exponent = rec.Exponent - s.DecimalIndex;
  } else {
    integer = IntegerDigits(rec);
    int minInt = s.FirstZero < s.DecimalIndex ? s.DecimalIndex - s.FirstZero : 0;
    if (static_cast<int>(integer.size()) < minInt) integer.insert(0, minInt - integer.size(), '0');
    fraction = FractionDigits(rec, fracPlaces);
  }
  while (static_cast<int>(fraction.size()) > minFrac && fraction.back() == '0') fraction.pop_back();

  String out = minus ? u"-" : u"";
  const int n = static_cast<int>(integer.size());
  bool integerDone = false, decimalDone = false;
  // Integer digit at `position` from the right (0 = units), with its group separator.
  auto emitIntegerDigit = [&](int position) {
    if (position >= n) return;
    out += static_cast<Char>(integer[n - 1 - position]);
    if (s.Thousands && position > 0 && position % 3 == 0) out += fs.ThousandSeparator;
  };
  // Digits beyond the placeholders before the decimal point all go out at the first one.
  auto emitLeadingDigits = [&](int firstPosition) {
    for (int p = n - 1; p >= firstPosition; --p) emitIntegerDigit(p);
    integerDone = true;
  };
  int digitIndex = 0;
  const StringView text = s.Text;
  for (size_t i = 0; i < text.size();) {
    Char c = text[i];
    if (c == u'"' || c == u'\'') {
      size_t end = SkipQuoted(text, i);
      size_t close = end - 1 > i && text[end - 1] == c ? end - 1 : end;
      out += text.substr(i + 1, close - i - 1);
      i = end;
      continue;
    }
    if (c == u'0' || c == u'#') {
      if (digitIndex < s.DecimalIndex) {
        int position = s.DecimalIndex - 1 - digitIndex;
        if (!integerDone) {
          emitLeadingDigits(position);
        } else {
          emitIntegerDigit(position);
        }
      } else {
        if (!integerDone) emitLeadingDigits(0);
        size_t k = digitIndex - s.DecimalIndex;
        if (k < fraction.size()) out += static_cast<Char>(fraction[k]);
      }
      ++digitIndex;
    } else if (c == u'.') {
      if (!decimalDone) {
        if (!integerDone) emitLeadingDigits(0);
        if (!fraction.empty()) out += fs.DecimalSeparator;
        decimalDone = true;
      }
    } else if (c == u',') {
      // only switches grouping on
    } else if (IsExponentMark(text, i)) {
      out += c;
      if (text[i + 1] == u'+' || exponent < 0) out += exponent < 0 ? u'-' : u'+';
      i += 2;
      int width = 0;
      while (i < text.size() && text[i] == u'0') ++width, ++i;
      out += Ascii(ExponentDigits(exponent, std::min(width, 4)));
      continue;
    } else {
      out += c;
    }
    ++i;
  }
  return out;
}

}  // namespace

String FormatFloat(StringView format, Extended value) {
  String special;
  if (format.empty() || SpecialValue(value, special)) return FloatToStr(value);
  const TFormatSettings& fs = FormatSettings();
  std::vector<StringView> sections = SplitSections(format);
  // An absent or empty negative or zero section falls back to the first one.
  auto pick = [&](size_t i) { return i < sections.size() && !sections[i].empty() ? i : 0; };
  size_t index = value > 0 ? 0 : value < 0 ? pick(1) : pick(2);
  TSection section = ScanSection(sections[index], fs.ThousandSeparator);
  TFloatRec rec = SectionDigits(section, value);
  if (rec.Digits.empty() && value != 0 && pick(2) != index) {
    index = pick(2);
    section = ScanSection(sections[index], fs.ThousandSeparator);
    rec = SectionDigits(section, value);
  }
  // Beyond the digits a float holds, a fixed pattern would print invented zeros.
  if (!section.Scientific && rec.Exponent > kMaxDigits) return FloatToStr(value);
  return RenderSection(section, rec, rec.Negative && index == 0, fs);
}
