// The tokenizer: white space and comments, words, numbers, strings, report expressions and
// line/column positions.
#include "script/fs_parser.h"

#include <algorithm>

#include "base/numbers.h"

namespace {

bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

bool IsHexDigit(Char c) {
  return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Precondition: c is a hexadecimal digit; setting bit 0x20 folds 'A'..'F' onto 'a'..'f', so both
// 'C' and 'c' give 12.
int HexValue(Char c) {
  if (IsDigit(c)) return c - u'0';
  return (c | 0x20) - u'a' + 10;
}

// The printable ASCII characters that are not letters, digits or space.
bool IsPunctuation(Char c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
         (c >= 123 && c <= 126);
}

// A character that ends a string before its closing quote: a control character other than tab.
bool IsStringStop(Char c) { return c < 32 && c != 9; }

// Codes above 0xFFFF become a UTF-16 surrogate pair: 0x1F600 leaves 0xF600 after the subtraction,
// giving 0xD83D and 0xDE00. Callers pass only codes up to 0x10FFFF.
void AppendCode(String& text, std::uint32_t code) {
  if (code > 0xFFFF) {
    code -= 0x10000;
    text += static_cast<Char>(0xD800 + (code >> 10));
    text += static_cast<Char>(0xDC00 + (code & 0x3FF));
  } else {
    text += static_cast<Char>(code);
  }
}

// "{,}" gives "{" and "}"; without a comma the whole text is the opening mark and the closing mark
// is empty.
void SplitPair(const String& pair, String& open, String& close) {
  size_t comma = pair.find(u',');
  open = pair.substr(0, comma);
  close = comma == String::npos ? String() : pair.substr(comma + 1);
}

}  // namespace

// Sorting and duplicate handling are set once here, since Clear only empties the keyword list;
// SetText({}) leaves an empty text so the position helpers work before any text is set.
TfsParser::TfsParser() {
  FKeywords.SetSorted(true);
  FKeywords.SetDuplicates(dupIgnore);
  Clear();
  SetText({});
}

void TfsParser::Clear() {
  FKeywords.Clear();
  FSpecStrChar = false;
  FCaseSensitive = false;
  FCommentLine1 = u"//";
  FCommentLine2.clear();
  SetCommentBlock1(u"{,}");
  SetCommentBlock2(u"(*,*)");
  FHexSequence = u"$";
  FIdentifierCharset.reset();
  for (Char c = u'0'; c <= u'9'; ++c) FIdentifierCharset.set(c);
  for (Char c = u'A'; c <= u'Z'; ++c) FIdentifierCharset.set(c);
  for (Char c = u'a'; c <= u'z'; ++c) FIdentifierCharset.set(c);
  FIdentifierCharset.set(u'_');
  FSkipChar.clear();
  FSkipEOL = true;
  FStringQuotes = u"'";
  FSkipSpace = true;
}

void TfsParser::ConstructCharset(StringView chars) {
  FIdentifierCharset.reset();
  // A code above 255 sets the bit of its value modulo 256; InWord accepts codes of 127 and above
  // regardless.
  for (Char c : chars) FIdentifierCharset.set(c % 256);
}

void TfsParser::SetCommentBlock1(const String& value) {
  FCommentBlock1 = value;
  SplitPair(value, FCommentBlock11, FCommentBlock12);
}

void TfsParser::SetCommentBlock2(const String& value) {
  FCommentBlock2 = value;
  SplitPair(value, FCommentBlock21, FCommentBlock22);
}

void TfsParser::SetText(const String& text) {
  FSource = text;
  FText = text + Char{0};
  FSize = static_cast<int>(text.size());
  FPosition = FLastPosition = 1;
  // FYList holds the 0-based offset at which each line starts: for "ab\ncd" it is {0, 3}.
  FYList.assign(1, 0);
  for (int i = 0; i < FSize; ++i)
    if (text[i] == u'\n') FYList.push_back(i + 1);
}

// Every control character and the space count as white space; when line ends are not skipped only
// the carriage return (13) is kept, a line feed is still skipped.
bool TfsParser::IsSpace(Char c) const { return c <= 32 && (FSkipEOL || c != 13); }

bool TfsParser::MarkAt(const String& mark) const {
  return !mark.empty() && FPosition <= FSize &&
         FText.compare(FPosition - 1, mark.size(), mark) == 0;
}

bool TfsParser::InWord(Char c) const { return c >= 127 || FIdentifierCharset.test(c); }

// A line-comment mark that ends like a word ("rem") starts no comment inside a longer word
// ("remainder").
bool TfsParser::CommentLineAt(const String& mark) const {
  return MarkAt(mark) &&
         (!InWord(mark.back()) || !InWord(At(FPosition + static_cast<int>(mark.size()))));
}

void TfsParser::SkipSpaces() {
  for (;;) {
    while (FPosition <= FSize && IsSpace(Current())) ++FPosition;
    // A continuation character skips itself and, through GetEOL, any white space and the line ends
    // after it.
    if (!FSkipChar.empty() && FPosition <= FSize && Current() == FSkipChar[0]) {
      ++FPosition;
      GetEOL();
      continue;
    }
    // Comments are looked for only while at least two characters remain, so a one-character mark
    // on the last character starts none.
    if (FPosition < FSize) {
      if (CommentLineAt(FCommentLine1) || CommentLineAt(FCommentLine2)) {
        // A comment after code keeps its line end for grammars that see line ends; one that
        // begins a line swallows it, so comment-only lines produce none.
        bool beginsLine = FPosition == 1 || At(FPosition - 1) == u'\n';
        while (FPosition <= FSize && Current() != u'\n' &&
               (FSkipEOL || beginsLine || Current() != u'\r'))
          ++FPosition;
        continue;
      }
      const String* close = MarkAt(FCommentBlock11)   ? &FCommentBlock12
                            : MarkAt(FCommentBlock21) ? &FCommentBlock22
                                                      : nullptr;
      if (close != nullptr) {
        // Blocks do not nest; one without a closing mark runs to the end of the text.
        if (close->empty()) {
          FPosition = FSize + 1;
        } else {
          // The advance uses the closing mark's length, not the opening mark's, so with "(*,*)"
          // the text "(*)" does not close itself.
          FPosition += static_cast<int>(close->size());
          while (FPosition <= FSize && !MarkAt(*close)) ++FPosition;
          // Past the closing mark, clamped to one past the end when the search ran out.
          FPosition = std::min(FPosition + static_cast<int>(close->size()), FSize + 1);
        }
        continue;
      }
    }
    break;
  }
  // FLastPosition is where the next token starts; GetWord and GetNumber cut their text from it.
  FLastPosition = FPosition;
}

bool TfsParser::GetEOL() {
  SkipSpaces();
  if (Current() != u'\r' && Current() != u'\n') return false;
  while (Current() == u'\r' || Current() == u'\n') ++FPosition;
  return true;
}

String TfsParser::GetWord() {
  if (FSkipSpace) SkipSpaces();
  Char c = Current();
  // A word cannot start with a digit: at "2x" GetWord gives nothing and GetNumber can take the 2.
  if (FPosition > FSize || !InWord(c) || IsDigit(c)) return {};
  while (FPosition <= FSize && InWord(Current())) ++FPosition;
  return FText.substr(FLastPosition - 1, FPosition - FLastPosition);
}

String TfsParser::GetIdent() {
  String word = GetWord();
  return IsKeyWord(word) ? String() : word;
}

bool TfsParser::IsKeyWord(const String& word) const {
  // The case-sensitive path compares every keyword exactly; otherwise the sorted list's Find
  // decides.
  if (FCaseSensitive) {
    for (int i = 0; i < FKeywords.Count(); ++i)
      if (FKeywords[i] == word) return true;
    return false;
  }
  int index;
  return FKeywords.Find(word, index);
}

String TfsParser::GetChar() {
  Char c = Current();
  if (FPosition > FSize || !IsPunctuation(c)) return {};
  ++FPosition;
  return String(1, c);
}

int TfsParser::SkipDigits(bool hex) {
  int start = FPosition;
  while (FPosition <= FSize && (hex ? IsHexDigit(Current()) : IsDigit(Current()))) ++FPosition;
  return FPosition - start;
}

// The integer part of a number: the hexadecimal prefix and hexadecimal digits, or decimal
// digits. An empty prefix matches everywhere.
bool TfsParser::ReadInteger() {
  int start = FPosition;
  // When the prefix matches but no hexadecimal digit follows, the whole number fails rather than
  // falling back to decimal.
  bool hex = FHexSequence.empty() || MarkAt(FHexSequence);
  if (hex) FPosition += static_cast<int>(FHexSequence.size());
  if (SkipDigits(hex) > 0) return true;
  FPosition = start;
  return false;
}

String TfsParser::GetNumber() {
  if (FSkipSpace) SkipSpaces();
  if (!ReadInteger()) return {};
  int integerEnd = FPosition;
  bool fractionOk = true;
  if (Current() == u'.') {
    ++FPosition;
    fractionOk = SkipDigits(false) > 0;
  }
  if (!fractionOk) {
    FPosition = integerEnd;  // "1." is the integer 1 and a point; "3..5" a range
  } else if (Current() == u'E' || Current() == u'e') {
    int mark = FPosition++;
    if (Current() == u'+' || Current() == u'-') ++FPosition;
    // An exponent mark without digits is left unread: "1e+" gives "1" and the position rests on
    // the "e".
    if (SkipDigits(false) == 0) FPosition = mark;
  }
  String result = FText.substr(FLastPosition - 1, FPosition - FLastPosition);
  // With the prefix "0x", "0x1F" comes back as "$1F".
  if (!FHexSequence.empty() && FHexSequence != u"$") {
    for (size_t at = result.find(FHexSequence); at != String::npos;
         at = result.find(FHexSequence, at + 1))
      result.replace(at, FHexSequence.size(), u"$");
  }
  return result;
}

// A quoted piece; when it reaches a string stop before its closing quote it is no piece and
// the position returns to its opening quote.
bool TfsParser::ReadQuoted(String& piece) {
  const Char quote = FStringQuotes.empty() ? Char{0} : FStringQuotes[0];
  const int open = FPosition++;
  String text;
  for (;;) {
    Char c = Current();
    // Precondition: the position is on the opening quote; a line end or the end of the text before
    // the closing quote abandons the whole piece.
    if (FPosition > FSize || IsStringStop(c)) {
      FPosition = open;
      return false;
    }
    if (FSpecStrChar && c == u'\\') {
      Char escaped = At(FPosition + 1);
      if (FPosition + 1 > FSize || IsStringStop(escaped)) {
        FPosition = open;
        return false;
      }
      FPosition += 2;
      if (escaped == u'n' || escaped == u'N') {
        text += u'\n';
      } else if (escaped == u'r' || escaped == u'R') {
        text += u'\r';
      } else if (escaped == u'x' || escaped == u'X') {
        std::uint32_t code = 0;
        bool any = false;
        while (FPosition <= FSize && IsHexDigit(Current())) {
          // The code saturates at 0x110000 so long digit runs cannot overflow; a code above
          // 0x10FFFF, or \x without digits, adds nothing.
          code = std::min<std::uint32_t>(code * 16 + HexValue(Current()), 0x110000);
          any = true;
          ++FPosition;
        }
        if (any && code <= 0x10FFFF) AppendCode(text, code);
      } else {
        text += escaped;
      }
      continue;
    }
    ++FPosition;
    if (c == quote) {
      // With escapes on, a quote always closes the piece.
      if (FSpecStrChar || Current() != quote) break;
      ++FPosition;  // a doubled quote stands for one
    }
    text += c;
  }
  piece += text;
  return true;
}

// After "#", ReadInteger reads a decimal or prefixed hexadecimal code, so "#65" and "#$41" both
// append one character; too large a code or no digits returns to the "#".
bool TfsParser::ReadCharCode(String& piece) {
  const int start = FPosition++;
  const int digitsStart = FPosition;
  if (ReadInteger()) {
    StringView digits = StringView(FText).substr(digitsStart - 1, FPosition - digitsStart);
    bool hex = FHexSequence.empty() || digits.starts_with(FHexSequence);
    if (hex) digits.remove_prefix(FHexSequence.size());
    std::uint32_t code = 0;
    // HexValue serves decimal digits as well, and the same saturation as in ReadQuoted applies.
    for (Char c : digits) code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + HexValue(c), 0x110000);
    if (code <= 0x10FFFF) {
      AppendCode(piece, code);
      return true;
    }
  }
  FPosition = start;
  return false;
}

String TfsParser::GetString() {
  if (FSkipSpace) SkipSpaces();
  const Char quote = FStringQuotes.empty() ? Char{0} : FStringQuotes[0];
  String text;
  bool any = false;
  for (;;) {
    if (FPosition > FSize) break;
    // Pieces of both kinds join in any order, so 'ab'#13#10'cd' is one string; reading stops at
    // the first character that starts neither.
    bool read = Current() == quote && quote != 0 ? ReadQuoted(text)
                : Current() == u'#'             ? ReadCharCode(text)
                                                : false;
    if (!read) break;
    any = true;
  }
  return any ? u"'" + text + u"'" : String();
}

String TfsParser::GetReportString() {
  // Precondition: the opening bracket was consumed, so depth starts at 1. Brackets inside either
  // kind of quote are ignored, and "<"/"[" nest together with ">"/"]": for "x[1]>" the result is
  // "x[1]" and the position rests on ">". Without a closing bracket the rest of the text is
  // returned.
  const int start = FPosition;
  int depth = 1;
  bool single = false, dbl = false;
  for (; FPosition <= FSize; ++FPosition) {
    Char c = Current();
    if (c == u'\'' && !dbl) {
      single = !single;
    } else if (c == u'"' && !single) {
      dbl = !dbl;
    } else if (!single && !dbl) {
      if (c == u'<' || c == u'[') {
        ++depth;
      } else if ((c == u'>' || c == u']') && --depth == 0) {
        break;
      }
    }
  }
  return FText.substr(start - 1, FPosition - start);
}

String TfsParser::GetXYPosition() const {
  const int offset = std::max(FPosition - 1, 0);
  auto next = std::upper_bound(FYList.begin(), FYList.end(), offset);
  int line = static_cast<int>(next - FYList.begin());  // FYList[0] is 0, so line >= 1
  int column = offset - FYList[line - 1] + 1;
  return IntToStr(line) + u':' + IntToStr(column);
}

int TfsParser::GetPlainPosition(TPoint point) const {
  if (point.Y < 1 || point.Y > static_cast<int>(FYList.size())) return -1;
  return point.X + FYList[point.Y - 1];
}
