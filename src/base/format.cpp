// The Format routine: directives with index, width, precision and left justification over a
// list of TVarRec arguments.
#include <algorithm>
#include <cstdint>

#include "base/exceptions.h"
#include "base/formatsettings.h"
#include "base/numbers.h"

namespace {

// Walks the format once from left to right, copying literal text into FOut and passing each '%' to
// Directive. FNext moves through FArgs as directives consume arguments, so a '*' width or
// precision takes its argument before the value it formats.
class TFormatter {
 public:
  TFormatter(StringView format, std::span<const TVarRec> args) : FFormat(format), FArgs(args) {}

  String Run() {
    size_t i = 0;
    while (i < FFormat.size()) {
      // Each pass copies the text before the next '%', then Directive returns the index just past
      // that directive, so "a%db" with 5 gives "a5b". A trailing lone '%' reaches Directive at the
      // end of the format and throws.
      size_t percent = FFormat.find(u'%', i);
      if (percent == StringView::npos) {
        FOut += FFormat.substr(i);
        break;
      }
      FOut += FFormat.substr(i, percent - i);
      i = Directive(percent + 1);
    }
    return std::move(FOut);
  }

 private:
  StringView FFormat;
  std::span<const TVarRec> FArgs;
  size_t FNext = 0;  // the argument the next directive takes
  String FOut;

  [[noreturn]] void Invalid() const {
    String message = u"Format '";
    message += FFormat;
    message += u"' invalid or incompatible with argument";
    throw EConvertError(message);
  }

  // Throws when the directives ask for more arguments than were passed. An index set by "n:" can
  // also point past the end and fail here.
  const TVarRec& NextArg() {
    if (FNext >= FArgs.size()) {
      String message = u"No argument for format '";
      message += FFormat;
      message += u"'";
      throw EConvertError(message);
    }
    return FArgs[FNext++];
  }

  // A decimal number or "*" (the next argument, which must be an integer); -1 when absent.
  int Number(size_t& i) {
    if (i < FFormat.size() && FFormat[i] == u'*') {
      ++i;
      const TVarRec& arg = NextArg();
      if (arg.Kind() != TVarRec::vtInteger) Invalid();
      return arg.AsInteger();
    }
    if (i >= FFormat.size() || FFormat[i] < u'0' || FFormat[i] > u'9') return -1;
    int value = 0;
    while (i < FFormat.size() && FFormat[i] >= u'0' && FFormat[i] <= u'9') {
      // Clamping at 1 << 20 (1048576) keeps a long run of digits from overflowing int, so
      // "%99999999999d" asks for a width of 1048576.
      value = std::min(value * 10 + (FFormat[i] - u'0'), 1 << 20);
      ++i;
    }
    return value;
  }

  // Parses [index ':'] ['-'] [width] ['.' precision] type after the '%'. The first number is read
  // before it is known to be an index or a width, and a following ':' decides. "%%" writes one '%'
  // and consumes no argument.
  size_t Directive(size_t i) {
    if (i < FFormat.size() && FFormat[i] == u'%') {
      FOut += u'%';
      return i + 1;
    }
    int width = Number(i);
    if (i < FFormat.size() && FFormat[i] == u':') {
      if (width < 0) Invalid();
      // Setting FNext makes this directive and the ones after it read from that index onward, so
      // "%1:s %s" with ("a", "b", "c") gives "b c".
      FNext = static_cast<size_t>(width);
      ++i;
      width = -1;
    }
    bool left = false;
    if (i < FFormat.size() && FFormat[i] == u'-') {
      left = true;
      ++i;
    }
    if (width < 0) width = Number(i);
    int precision = -1;
    if (i < FFormat.size() && FFormat[i] == u'.') {
      ++i;
      precision = Number(i);
    }
    if (i >= FFormat.size()) Invalid();
    Char type = FFormat[i];
    // Adding 32 folds an upper-case type letter to lower case, so %D behaves like %d.
    if (type >= u'A' && type <= u'Z') type += 32;
    String text = Convert(type, NextArg(), precision);
    // Width only pads with spaces and never truncates, so "%-4d" with 7 gives "7   ".
    if (width > static_cast<int>(text.size())) {
      String pad(width - text.size(), u' ');
      text = left ? text + pad : pad + text;
    }
    FOut += text;
    return i + 1;
  }

  // Inserts zeros after any leading minus until the digit count reaches precision, so "-42" with
  // precision 4 becomes "-0042". A precision of -1 leaves the text unchanged.
  static String ZeroPad(String digits, int precision) {
    bool negative = !digits.empty() && digits[0] == u'-';
    size_t length = digits.size() - (negative ? 1 : 0);
    if (precision > static_cast<int>(length)) {
      digits.insert(negative ? 1 : 0, precision - length, u'0');
    }
    return digits;
  }

  String Convert(Char type, const TVarRec& arg, int precision) {
    const TVarRec::TKind kind = arg.Kind();
    const bool integer = kind == TVarRec::vtInteger || kind == TVarRec::vtInt64;
    switch (type) {
      case u'd':
        if (!integer) Invalid();
        return ZeroPad(IntToStr(kind == TVarRec::vtInteger ? arg.AsInteger() : arg.AsInt64()),
                       precision);
      case u'u': {
        if (!integer) Invalid();
        // A 32-bit integer is reinterpreted as unsigned 32-bit, so -1 prints as 4294967295. An
        // Int64 is reinterpreted as unsigned 64-bit.
        std::uint64_t v = kind == TVarRec::vtInteger
                              ? static_cast<std::uint32_t>(arg.AsInteger())
                              : static_cast<std::uint64_t>(arg.AsInt64());
        return ZeroPad(AsciiToString(std::to_string(v)), precision);
      }
      case u'x':
        if (!integer) Invalid();
        return kind == TVarRec::vtInteger ? IntToHex(arg.AsInteger(), precision)
                                          : IntToHex(arg.AsInt64(), precision);
      case u's': {
        String text;
        if (kind == TVarRec::vtString) {
          text = arg.AsString();
        } else if (kind == TVarRec::vtChar) {
          text = String(1, arg.AsChar());
        } else {
          Invalid();
        }
        // For strings, precision is a maximum length, so "%.2s" with "abc" gives "ab".
        if (precision >= 0 && precision < static_cast<int>(text.size())) text.resize(precision);
        return text;
      }
      case u'p':
        if (kind != TVarRec::vtPointer) Invalid();
        // The address is padded to two hex digits per pointer byte, which is 16 digits on a 64-bit
        // build.
        return IntToHex(
            static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(arg.AsPointer())),
            static_cast<int>(sizeof(void*) * 2));
      case u'e':
      case u'f':
      case u'g':
      case u'n':
      case u'm':
        if (kind != TVarRec::vtExtended) Invalid();
        return FloatDirective(type, arg.AsExtended(), precision);
      default:
        Invalid();
    }
  }

  // Without a precision, 'e' and 'g' use 15 digits and 'f' and 'n' use two decimals. 'm' reads
  // CurrencyDecimals from the process settings at call time, so an active TFormatSettingsScope
  // changes it.
  static String FloatDirective(Char type, Extended value, int precision) {
    switch (type) {
      case u'e':
        return FloatToStrF(value, ffExponent, precision < 0 ? 15 : precision, 3);
      case u'g':
        return FloatToStrF(value, ffGeneral, precision < 0 ? 15 : precision, 0);
      case u'f':
        return FloatToStrF(value, ffFixed, 18, precision < 0 ? 2 : precision);
      case u'n':
        return FloatToStrF(value, ffNumber, 18, precision < 0 ? 2 : precision);
      default:
        return FloatToStrF(value, ffCurrency, 18,
                           precision < 0 ? FormatSettings().CurrencyDecimals : precision);
    }
  }
};

}  // namespace

// Each call builds a fresh formatter, so argument numbering starts again at 0.
String Format(StringView format, std::span<const TVarRec> args) {
  return TFormatter(format, args).Run();
}

String Format(StringView format, std::initializer_list<TVarRec> args) {
  // The initializer list lives until the full expression ends, so the span over it stays valid
  // while Run works.
  return Format(format, std::span<const TVarRec>(args.begin(), args.size()));
}
