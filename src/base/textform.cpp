// Conversion between the text and binary forms of stored descriptions: a tokenizer and writer
// of the text form over the filer's value primitives.
#include "base/textform.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/filer.h"
#include "base/numbers.h"
#include "base/strutils.h"

namespace {

// ---- Binary to text

bool IsPrintable(const String& text, size_t i) {
  // A character prints inside quotes unless it is a control character or DEL. A surrogate prints
  // only as half of a proper pair, so a lone half is written as a #code and its neighbours are
  // unaffected.
  char16_t c = text[i];
  if (c < 0x20 || c == 0x7F) return false;
  if (c >= 0xD800 && c <= 0xDBFF)
    return i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
  if (c >= 0xDC00 && c <= 0xDFFF) return i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
  return true;
}

// Printable runs go inside quotes, with each quote doubled. Anything else becomes a #decimal code
// placed right against its neighbours, so "a", tab, "b" comes out as 'a'#9'b'. TParser::ReadString
// joins such adjacent parts back into one string. The empty string needs the explicit '' because
// the loop would otherwise produce no value text at all.
String QuoteString(const String& text) {
  if (text.empty()) return u"''";
  String result;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsPrintable(text, i)) {
      if (!quoted) result += u'\'';
      quoted = true;
      if (text[i] == u'\'') result += u'\'';
      result += text[i];
    } else {
      if (quoted) result += u'\'';
      quoted = false;
      result += u"#" + IntToStr(text[i]);
    }
  }
  if (quoted) result += u'\'';
  return result;
}

template <class T>
String ShortestFloat(T value) {
  // Without a format argument to_chars writes the shortest digits that read back as the same value
  // of T, so a float gets float's shortest form rather than double's.
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
  return AsciiToString(std::string_view(buffer, end - buffer));
}

// Currency is held in ten-thousandths. Negating through uint64_t keeps INT64_MIN representable,
// which signed negation could not do.
String CurrencyText(std::int64_t tenThousandths) {
  bool negative = tenThousandths < 0;
  auto magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                            : static_cast<std::uint64_t>(tenThousandths);
  String result = (negative ? u"-" : u"") + AsciiToString(std::to_string(magnitude / 10000));
  // Adding 10000 and dropping the leading 1 zero-pads the remainder to four digits. For 125000 the
  // remainder is 5000, giving "15000", then "5000", which trims to "5" and yields "12.5c". A whole
  // number gets no point: 120000 gives "12c".
  String fraction = AsciiToString(std::to_string(10000 + magnitude % 10000)).substr(1);
  while (!fraction.empty() && fraction.back() == u'0') fraction.pop_back();
  if (!fraction.empty()) result += u"." + fraction;
  return result + u"c";
}

// Reads the binary form through TReader and gathers the whole text in FText. It writes FOutput
// only once, at the end, as UTF-8, so a read error leaves the output untouched.
class TBinaryToText {
 public:
  TBinaryToText(TStream& input, TStream& output) : FReader(input), FOutput(output) {}

  void Convert() {
    // The signature must be consumed before the root object's prefix can be read.
    FReader.ReadSignature();
    ConvertObject(0);
    std::string utf8 = StringToUtf8(FText);
    FOutput.WriteBuffer(utf8.data(), static_cast<std::int64_t>(utf8.size()));
  }

 private:
  void NewLine(int indent) { FText += u"\n" + String(indent, u' '); }

  // The binary layout per object is: prefix, class name, object name, then the property list, then
  // the child list. Each list is closed by its own end marker, and the text follows that order.
  // The root at indent 0 gets no leading line break and gets a final one after its "end".
  void ConvertObject(int indent) {
    TNestingLevel level = FReader.EnterLevel();
    TFilerFlags flags;
    int childPos;
    FReader.ReadPrefix(flags, childPos);
    String className = FReader.ReadStr();
    String name = FReader.ReadStr();
    if (indent > 0) NewLine(indent);
    FText += flags.Contains(ffInherited) ? u"inherited "
             : flags.Contains(ffInline)  ? u"inline "
                                         : u"object ";
    // A nameless object is written by class alone. TTextToBinary takes a single symbol as the
    // class and only treats it as the name when a colon follows.
    FText += name.empty() ? className : name + u": " + className;
    if (flags.Contains(ffChildPos)) FText += u" [" + IntToStr(childPos) + u"]";
    while (!FReader.EndOfList()) ConvertProperty(indent + 2);
    FReader.ReadListEnd();
    while (!FReader.EndOfList()) ConvertObject(indent + 2);
    FReader.ReadListEnd();
    NewLine(indent);
    FText += u"end";
    if (indent == 0) FText += u"\n";
  }

  void ConvertProperty(int indent) {
    NewLine(indent);
    // The property's name comes first in the stream, then its value, which ConvertValue reads on
    // the same line.
    FText += FReader.ReadStr() + u" = ";
    ConvertValue(indent);
  }

  void ConvertValue(int indent) {
    switch (FReader.NextValue()) {
      // Each element goes on its own line two columns deeper, and ")" follows the last element
      // directly.
      case vaList: {
        FReader.ReadListBegin();
        TNestingLevel level = FReader.EnterLevel();
        FText += u"(";
        while (!FReader.EndOfList()) {
          NewLine(indent + 2);
          ConvertValue(indent + 2);
        }
        FReader.ReadListEnd();
        FText += u")";
        break;
      }
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        // Every integer width is read as 64 bits, so the text keeps only the number and not its
        // stored width.
        FText += IntToStr(FReader.ReadInt64());
        break;
      case vaExtended:
        FText += ShortestFloat(Finite(FReader.ReadFloat()));
        break;
      case vaDouble:
        FText += ShortestFloat(Finite(FReader.ReadDouble()));
        break;
      case vaSingle:
        // The suffixes s, d and c mark single, date and currency values. TParser::ReadNumber reads
        // them back into FloatSuffix, and ConvertFloat chooses the writer from them.
        FText += ShortestFloat(Finite(FReader.ReadSingle())) + u"s";
        break;
      case vaDate:
        FText += ShortestFloat(Finite(FReader.ReadDate())) + u"d";
        break;
      case vaCurrency:
        FText += CurrencyText(FReader.ReadCurrency());
        break;
      case vaString:
      case vaWString:
        FText += QuoteString(FReader.ReadString());
        break;
      case vaIdent:
      case vaFalse:
      case vaTrue:
      case vaNil:
      case vaNull:  // a property's value: lists end before reading one
        FText += FReader.ReadIdent();
        break;
      case vaBinary:
        ConvertBinary(indent);
        break;
      case vaSet: {
        // ReadValue consumes the set's marker. The elements follow as strings up to an empty one,
        // which is the same terminator TTextToBinary writes after the last element.
        FReader.ReadValue();
        FText += u"[";
        String separator;
        for (String element = FReader.ReadStr(); !element.empty(); element = FReader.ReadStr()) {
          FText += separator + element;
          separator = u", ";
        }
        FText += u"]";
        break;
      }
      case vaCollection: {
        // A collection is written as a sequence of items. Each item is a property list closed by
        // its own end marker, and the whole collection is closed by one more.
        FReader.ReadValue();
        TNestingLevel level = FReader.EnterLevel();
        FText += u"<";
        while (!FReader.EndOfList()) {
          NewLine(indent + 2);
          FText += u"item";
          FReader.ReadListBegin();
          while (!FReader.EndOfList()) ConvertProperty(indent + 4);
          FReader.ReadListEnd();
          NewLine(indent + 2);
          FText += u"end";
        }
        FReader.ReadListEnd();
        FText += u">";
        break;
      }
      default:
        throw EReadError(u"Invalid stream format");
    }
  }

  // Infinity and NaN would come out as identifiers.
  template <class T>
  static T Finite(T value) {
    if (!std::isfinite(value)) throw EReadError(u"Invalid property value");
    return value;
  }

  void ConvertBinary(int indent) {
    // Each byte becomes two uppercase hex digits, with a new line every 32 bytes (64 digits).
    // Empty data gives "{}". ReadHexBlock ignores the blanks and line breaks between digits.
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    Bytes data = FReader.ReadBinary();
    FText += u"{";
    for (size_t i = 0; i < data.size(); ++i) {
      if (i % 32 == 0) NewLine(indent + 2);
      FText += kHex[data[i] >> 4];
      FText += kHex[data[i] & 15];
    }
    FText += u"}";
  }

  TReader FReader;
  TStream& FOutput;
  String FText;
};

// ---- Text to binary

enum TToken { toEOF, toSymbol, toString, toInteger, toFloat, toChar };

// A tokenizer with one token of lookahead. The constructor already reads the first token, so
// Token, Text and Line describe the current token until Next replaces it.
class TParser {
 public:
  explicit TParser(String text) : FText(std::move(text)) { Next(); }

  TToken Token() const { return FToken; }
  // toSymbol: the identifier (dots included); toString: the decoded text; toInteger, toFloat:
  // the digits; toChar: the character.
  const String& Text() const { return FTokenText; }
  char16_t FloatSuffix() const { return FSuffix; }
  int Line() const { return FTokenLine; }

  // FTokenText[0] always exists here, because a toChar token is exactly one character.
  bool IsChar(char16_t c) const { return FToken == toChar && FTokenText[0] == c; }
  bool IsSymbol(StringView symbol) const {
    return FToken == toSymbol && SameText(FTokenText, symbol);
  }
  [[noreturn]] void Error(const String& what) const {
    // Errors report the line where the current token began, not where scanning has reached.
    throw EParserError(u"Line " + IntToStr(FTokenLine) + u": " + what);
  }
  void CheckChar(char16_t c) {
    if (!IsChar(c)) Error(u"'" + String(1, c) + u"' expected");
    Next();
  }
  String CheckSymbol() {
    if (FToken != toSymbol) Error(u"Identifier expected");
    String result = FTokenText;
    Next();
    return result;
  }

  // FTokenLine is taken after blanks are skipped, so it is the line the token starts on. A sign
  // starts a number only when a digit follows right away; "- 5" gives a toChar "-".
  void Next() {
    SkipBlanks();
    FTokenLine = FLine;
    FTokenText.clear();
    FSuffix = 0;
    if (FPos >= FText.size()) {
      FToken = toEOF;
      return;
    }
    char16_t c = FText[FPos];
    if (IsLetter(c)) {
      while (FPos < FText.size() &&
             (IsLetter(FText[FPos]) || IsDigit(FText[FPos]) || FText[FPos] == u'.'))
        FTokenText += FText[FPos++];
      FToken = toSymbol;
    } else if (c == u'\'' || c == u'#') {
      ReadString();
    } else if (IsDigit(c) ||
               ((c == u'-' || c == u'+') && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]))) {
      ReadNumber();
    } else {
      FToken = toChar;
      FTokenText = String(1, c);
      ++FPos;
    }
  }

  // A hexadecimal block up to "}", blanks and line breaks ignored.
  Bytes ReadHexBlock() {
    // This is called while '{' is the current token. Next has already moved FPos past it, so the
    // block is read directly from the raw text. An odd number of digits is an error, and the Next
    // at the end restores the lookahead after '}'.
    Bytes data;
    int high = -1;
    for (;; ++FPos) {
      if (FPos >= FText.size()) Error(u"'}' expected");
      char16_t c = FText[FPos];
      if (c == u'}') break;
      // Line breaks are counted even inside the block so that later errors report the right line.
      if (c == u'\n') ++FLine;
      if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') continue;
      int digit = HexDigit(c);
      if (digit < 0) Error(u"Invalid binary value");
      if (high < 0) {
        high = digit;
      } else {
        data.push_back(static_cast<Byte>(high * 16 + digit));
        high = -1;
      }
    }
    if (high >= 0) Error(u"Invalid binary value");
    ++FPos;
    Next();
    return data;
  }

 private:
  static bool IsLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
  }
  static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
  static int HexDigit(char16_t c) {
    if (IsDigit(c)) return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
  }

  // U+FEFF is skipped wherever a blank may stand, so a byte order mark left in the text does no
  // harm.
  void SkipBlanks() {
    while (FPos < FText.size()) {
      char16_t c = FText[FPos];
      if (c == u'\n')
        ++FLine;
      else if (c != u' ' && c != u'\t' && c != u'\r' && c != 0xFEFF)
        break;
      ++FPos;
    }
  }

  // Quoted parts and #codes follow each other with no blanks and are joined into one token. Inside
  // quotes a doubled quote stands for one quote, and a line break ends the string with an error.
  void ReadString() {
    FToken = toString;
    for (;;) {
      if (FPos < FText.size() && FText[FPos] == u'\'') {
        for (++FPos;; ++FPos) {
          if (FPos >= FText.size() || FText[FPos] == u'\n') Error(u"Unterminated string");
          if (FText[FPos] == u'\'') {
            if (FPos + 1 < FText.size() && FText[FPos + 1] == u'\'') {
              FTokenText += u'\'';
              ++FPos;
              continue;
            }
            ++FPos;
            break;
          }
          FTokenText += FText[FPos];
        }
      } else if (FPos < FText.size() && FText[FPos] == u'#') {
        ++FPos;
        std::uint32_t code = 0;
        size_t start = FPos;
        // Digits stop being read once the code passes 0xFFFF, so a long run of digits cannot
        // overflow the uint32_t before the range check rejects it.
        while (FPos < FText.size() && IsDigit(FText[FPos]) && code <= 0xFFFF)
          code = code * 10 + (FText[FPos++] - u'0');
        if (FPos == start || code > 0xFFFF) Error(u"Invalid character code");
        FTokenText += static_cast<char16_t>(code);
      } else {
        // "+" joins the parts of a string across lines.
        size_t pos = FPos;
        int line = FLine;
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == u'+') {
          ++FPos;
          SkipBlanks();
          if (FPos < FText.size() && (FText[FPos] == u'\'' || FText[FPos] == u'#')) continue;
        }
        FPos = pos;
        FLine = line;
        return;
      }
    }
  }

  // A fraction is taken only when a digit follows the dot. Otherwise the dot stays for the next
  // token. An exponent must have digits.
  void ReadNumber() {
    FToken = toInteger;
    if (FText[FPos] == u'-' || FText[FPos] == u'+') FTokenText += FText[FPos++];
    auto digits = [&] {
      while (FPos < FText.size() && IsDigit(FText[FPos])) FTokenText += FText[FPos++];
    };
    digits();
    if (FPos + 1 < FText.size() && FText[FPos] == u'.' && IsDigit(FText[FPos + 1])) {
      FToken = toFloat;
      FTokenText += FText[FPos++];
      digits();
    }
    if (FPos < FText.size() && (FText[FPos] == u'e' || FText[FPos] == u'E')) {
      FToken = toFloat;
      FTokenText += FText[FPos++];
      if (FPos < FText.size() && (FText[FPos] == u'-' || FText[FPos] == u'+'))
        FTokenText += FText[FPos++];
      if (FPos >= FText.size() || !IsDigit(FText[FPos])) Error(u"Invalid number");
      digits();
    }
    // A suffix makes the token toFloat even without a fraction, so "5c" is a currency value. The
    // suffix is kept apart from the digits in FTokenText.
    if (FPos < FText.size() &&
        (FText[FPos] == u's' || FText[FPos] == u'd' || FText[FPos] == u'c')) {
      FToken = toFloat;
      FSuffix = FText[FPos++];
    }
    // A letter or digit right after the number, as in "12x", is rejected rather than read as a
    // second token.
    if (FPos < FText.size() && (IsLetter(FText[FPos]) || IsDigit(FText[FPos])))
      Error(u"Invalid number");
  }

  String FText;
  size_t FPos = 0;
  int FLine = 1;
  TToken FToken = toEOF;
  String FTokenText;
  char16_t FSuffix = 0;
  // This is the line where the current token began, while FLine follows the scanning position.
  int FTokenLine = 1;
};

// The parser's tokens drive the writer directly, in the same order TBinaryToText reads them.
// FDepth counts the nesting for EnterLevel.
class TTextToBinary {
 public:
  TTextToBinary(String text, TStream& output) : FParser(std::move(text)), FWriter(output) {}

  void Convert() {
    FWriter.WriteSignature();
    ConvertObject();
    // After the root object's "end", only the end of the text may follow.
    if (FParser.Token() != toEOF) FParser.Error(u"End of text expected");
  }

 private:
  bool AtObject() const {
    return FParser.IsSymbol(u"object") || FParser.IsSymbol(u"inherited") ||
           FParser.IsSymbol(u"inline");
  }

  TNestingLevel EnterLevel() {
    // FDepth is handed to TNestingLevel, which each caller keeps for the whole nested conversion
    // of an object, list or collection.
    if (FDepth >= kMaxNestingDepth) FParser.Error(u"Nesting too deep");
    return TNestingLevel(FDepth);
  }

  void ConvertObject() {
    if (!AtObject()) FParser.Error(u"'object' expected");
    TNestingLevel level = EnterLevel();
    TFilerFlags flags;
    // "object" sets no flag. "inherited" and "inline" set the flag that TBinaryToText turns back
    // into the same keyword.
    if (FParser.IsSymbol(u"inherited")) flags.Include(ffInherited);
    if (FParser.IsSymbol(u"inline")) flags.Include(ffInline);
    FParser.Next();
    String name;
    // The first symbol is taken as the class. If a colon follows, it was the name, and the class
    // comes next.
    String className = FParser.CheckSymbol();
    if (FParser.IsChar(u':')) {
      FParser.Next();
      name = className;
      className = FParser.CheckSymbol();
    }
    int childPos = 0;
    if (FParser.IsChar(u'[')) {
      FParser.Next();
      childPos = ParseInteger();
      flags.Include(ffChildPos);
      FParser.CheckChar(u']');
    }
    FWriter.WritePrefix(flags, childPos);
    FWriter.WriteStr(className);
    FWriter.WriteStr(name);
    // Every symbol up to an object keyword or "end" is taken as a property name. The properties'
    // end marker must come before the children's, to match the reader.
    while (FParser.Token() == toSymbol && !AtObject() && !FParser.IsSymbol(u"end"))
      ConvertProperty();
    FWriter.WriteListEnd();
    while (AtObject()) ConvertObject();
    FWriter.WriteListEnd();
    if (!FParser.IsSymbol(u"end")) FParser.Error(u"'end' expected");
    FParser.Next();
  }

  void ConvertProperty() {
    FWriter.WriteStr(FParser.CheckSymbol());
    FParser.CheckChar(u'=');
    ConvertValue();
  }

  int ParseInteger() {
    if (FParser.Token() != toInteger) FParser.Error(u"Integer expected");
    int value;
    if (!TryStrToInt(FParser.Text(), value)) FParser.Error(u"Invalid number");
    FParser.Next();
    return value;
  }

  void ConvertValue() {
    switch (FParser.Token()) {
      case toInteger: {
        std::int64_t value;
        // A number outside the int64 range is rejected rather than wrapped.
        if (!TryStrToInt64(FParser.Text(), value)) FParser.Error(u"Invalid number");
        FWriter.WriteInteger(value);
        FParser.Next();
        return;
      }
      case toFloat:
        ConvertFloat();
        FParser.Next();
        return;
      case toString:
        FWriter.WriteString(FParser.Text());
        FParser.Next();
        return;
      case toSymbol:
        FWriter.WriteIdent(FParser.Text());
        FParser.Next();
        return;
      case toChar:
        break;
      case toEOF:
        FParser.Error(u"Value expected");
    }
    char16_t c = FParser.Text()[0];
    if (c == u'[') {
      FParser.Next();
      FWriter.WriteValue(vaSet);
      // An empty "[]" writes only the terminator. Both paths stop with "]" as the current token,
      // which the Next after the terminator consumes.
      if (!FParser.IsChar(u']')) {
        for (;;) {
          FWriter.WriteStr(FParser.CheckSymbol());
          if (FParser.IsChar(u']')) break;
          FParser.CheckChar(u',');
        }
      }
      FWriter.WriteStr(u"");
      FParser.Next();
    } else if (c == u'(') {
      TNestingLevel level = EnterLevel();
      FParser.Next();
      FWriter.WriteListBegin();
      while (!FParser.IsChar(u')')) ConvertValue();
      FWriter.WriteListEnd();
      FParser.Next();
    } else if (c == u'<') {
      TNestingLevel level = EnterLevel();
      FParser.Next();
      FWriter.WriteValue(vaCollection);
      while (!FParser.IsChar(u'>')) {
        if (!FParser.IsSymbol(u"item")) FParser.Error(u"'item' expected");
        FParser.Next();
        FWriter.WriteListBegin();
        while (!FParser.IsSymbol(u"end")) ConvertProperty();
        FWriter.WriteListEnd();
        FParser.Next();
      }
      FWriter.WriteListEnd();
      FParser.Next();
    } else if (c == u'{') {
      FWriter.WriteBinary(FParser.ReadHexBlock());
    } else {
      FParser.Error(u"Invalid value");
    }
  }

  void ConvertFloat() {
    std::string text = StringToUtf8(FParser.Text());
    // The "+" is skipped only for the currency path, because from_chars takes no leading plus.
    // strtold gets the whole text.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    if (FParser.FloatSuffix() == u'c') {
      ConvertCurrency(first, last);
      return;
    }
    // strtold, not from_chars: the mingw runtime's from_chars reads long doubles only to double
    // precision. The text is already checked, and the program keeps the C locale.
    char* end = nullptr;
    long double value = std::strtold(text.c_str(), &end);
    // A value past the range of its type would be stored as infinity, which has no text form.
    const char16_t suffix = FParser.FloatSuffix();
    const bool finite = suffix == u's'   ? RoundsToFinite<float>(value)
                        : suffix == u'd' ? RoundsToFinite<double>(value)
                                         : std::isfinite(value);
    // The end check makes strtold account for every character of the token.
    if (end != text.c_str() + text.size() || !finite) FParser.Error(u"Invalid number");
    switch (suffix) {
      case u's':
        FWriter.WriteSingle(static_cast<float>(value));
        break;
      case u'd':
        FWriter.WriteDate(static_cast<double>(value));
        break;
      default:
        FWriter.WriteFloat(value);
    }
  }

  // Exactly, in ten-thousandths: "12.5c" is 125000.
  void ConvertCurrency(const char* first, const char* last) {
    // For "12.5c" whole is 12, digits is 1 and fraction is 5. Padding makes it 5000, so magnitude
    // is 125000. More than four fraction digits is an error, not a rounding.
    bool negative = *first == '-';
    if (negative) ++first;
    std::uint64_t whole = 0;
    auto [end, error] = std::from_chars(first, last, whole);
    if (error != std::errc()) FParser.Error(u"Invalid number");
    std::uint64_t fraction = 0;
    int digits = 0;
    if (end < last && *end == '.') {
      for (++end; end < last && *end >= '0' && *end <= '9'; ++end, ++digits)
        if (digits < 4) fraction = fraction * 10 + (*end - '0');
      if (digits > 4) FParser.Error(u"Invalid number");
    }
    // 922337203685477 is INT64_MAX divided by 10000, so whole * 10000 + fraction stays at most
    // 9223372036854779999 and cannot overflow uint64_t before the limit check.
    if (end != last || whole > 922337203685477) FParser.Error(u"Invalid number");
    for (; digits < 4; ++digits) fraction *= 10;
    // One more ten-thousandth below zero than above: the minimum reads exactly.
    const std::uint64_t magnitude = whole * 10000 + fraction;
    // For "-922337203685477.5808c" the magnitude is INT64_MAX + 1. It passes only when negative,
    // and 0 - magnitude converts to INT64_MIN.
    const std::uint64_t limit = std::uint64_t{INT64_MAX} + (negative ? 1 : 0);
    if (magnitude > limit) FParser.Error(u"Invalid number");
    FWriter.WriteCurrency(static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude));
  }

  TParser FParser;
  TWriter FWriter;
  int FDepth = 0;
};

String ReadAllText(TStream& input) {
  // Only the bytes from the current position to the end are read, and a leading UTF-8 byte order
  // mark is dropped before decoding.
  std::int64_t size = input.Size() - input.Position();
  std::string bytes(static_cast<size_t>(size), '\0');
  input.ReadBuffer(bytes.data(), size);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  return Utf8ToString(bytes);
}

}  // namespace

void ObjectTextToBinary(TStream& input, TStream& output) {
  TTextToBinary(ReadAllText(input), output).Convert();
}

void ObjectBinaryToText(TStream& input, TStream& output) { TBinaryToText(input, output).Convert(); }

TStreamOriginalFormat TestStreamFormat(TStream& stream) {
  // The format is guessed from at most 16 bytes, and the position is restored so the caller reads
  // from the same place.
  std::int64_t position = stream.Position();
  char start[16] = {};
  std::int64_t count = stream.Read(start, sizeof(start));
  stream.SetPosition(position);
  std::string_view head(start, static_cast<size_t>(count));
  if (head.size() >= 4 && std::memcmp(start, kFilerSignature, 4) == 0) return sofBinary;
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  // Blanks are skipped only within the 16 bytes read, so text whose keyword starts beyond that
  // window answers sofUnknown.
  while (!head.empty() && (head[0] == ' ' || head[0] == '\t' || head[0] == '\r' || head[0] == '\n'))
    head.remove_prefix(1);
  for (std::string_view keyword : {"object", "inherited", "inline"}) {
    if (head.size() < keyword.size()) continue;
    bool same = true;
    // OR-ing with 0x20 lowercases ASCII capitals, so "OBJECT" or "Inherited" match. The keyword
    // need not be followed by a blank.
    for (size_t i = 0; i < keyword.size(); ++i) same = same && (head[i] | 0x20) == keyword[i];
    if (same) return sofText;
  }
  return sofUnknown;
}
