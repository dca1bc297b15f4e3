// Word, character, hexadecimal and INI-text routines.
#include "skin/graphics/textutils.h"

#include "base/numbers.h"
#include "base/strutils.h"

namespace {

template <class TChar>
bool IsDelimiter(TChar ch, const TCharSet& delims) {
  // The cast goes through the unsigned type first, so a signed ANSI byte such as -23 tests as code
  // 233 rather than as a huge value; codes above 255 are never delimiters.
  auto code = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<TChar>>(ch));
  return code <= 255 && delims.test(code);
}

// Walks words up to word n (n <= 0 counts all words); returns the 1-based position of word n,
// 0 when it is missing, and the number of words passed.
template <class TChar>
std::int32_t WalkWords(std::basic_string_view<TChar> s, const TCharSet& delims, std::int32_t n,
                       std::int32_t& count) {
  // For s = "  ab,cd" with delimiters space and comma and n = 2, the walk skips two spaces, counts
  // "ab" at index 2, skips "ab" and the comma, and counts "cd" at index 5, returning 6.
  std::size_t i = 0;
  count = 0;
  while (i < s.size()) {
    while (i < s.size() && IsDelimiter(s[i], delims)) ++i;
    if (i >= s.size()) break;
    ++count;
    // With n of 0 or less this never holds, because count is at least 1 here, so the walk runs to
    // the end and only count is of use.
    if (count == n) return static_cast<std::int32_t>(i) + 1;
    while (i < s.size() && !IsDelimiter(s[i], delims)) ++i;
  }
  return 0;
}

template <class TChar>
std::int32_t PositionOf(std::int32_t n, std::basic_string_view<TChar> s, const TCharSet& delims) {
  std::int32_t count;
  // Indices below 1 skip the walk altogether.
  return n < 1 ? 0 : WalkWords(s, delims, n, count);
}

template <class TChar>
std::basic_string<TChar> WordAt(std::int32_t n, std::basic_string_view<TChar> s,
                                const TCharSet& delims) {
  std::int32_t pos = PositionOf(n, s, delims);
  if (pos == 0) return {};
  // pos is 1-based, so the word starts at pos - 1 and runs up to the next delimiter or the end.
  std::size_t start = static_cast<std::size_t>(pos) - 1, end = start;
  while (end < s.size() && !IsDelimiter(s[end], delims)) ++end;
  return std::basic_string<TChar>(s.substr(start, end - start));
}

template <class TChar>
std::int32_t CountOf(std::basic_string_view<TChar> s, const TCharSet& delims) {
  std::int32_t count;
  WalkWords(s, delims, 0, count);
  return count;
}

}  // namespace

TCharSet MakeCharSet(std::string_view members) {
  TCharSet set;
  // Each byte is cast to unsigned char so members from 128 to 255 set their own bit, not a
  // negative index.
  for (char c : members) set.set(static_cast<unsigned char>(c));
  return set;
}

bool ByteInSet(Char ch, const TCharSet& set) { return IsDelimiter(ch, set); }

std::int32_t WordPosition(std::int32_t n, StringView s, const TCharSet& delims) {
  return PositionOf(n, s, delims);
}
std::int32_t WordPositionAnsi(std::int32_t n, std::string_view s, const TCharSet& delims) {
  return PositionOf(n, s, delims);
}
String ExtractWordByIndex(std::int32_t n, StringView s, const TCharSet& delims) {
  return WordAt(n, s, delims);
}
std::string ExtractWordAnsi(std::int32_t n, std::string_view s, const TCharSet& delims) {
  return WordAt(n, s, delims);
}
std::int32_t WordCount(StringView s, const TCharSet& delims) { return CountOf(s, delims); }
std::int32_t WordCountAnsi(std::string_view s, const TCharSet& delims) { return CountOf(s, delims); }

String RemoveChar(StringView s, Char ch) {
  String result;
  for (Char c : s)
    if (c != ch) result += c;
  return result;
}

String ReplaceAll(StringView s, StringView oldText, StringView newText) {
  // An empty oldText would be found at every position; the text is returned unchanged instead.
  if (oldText.empty()) return String(s);
  String result;
  std::size_t from = 0;
  // Searching resumes after the matched text, so "aaa" with "aa" replaced by "b" gives "ba": the
  // match at 0 is replaced, and the lone "a" left over is copied.
  for (std::size_t at = s.find(oldText); at != StringView::npos; at = s.find(oldText, from)) {
    result.append(s.substr(from, at - from)).append(newText);
    from = at + oldText.size();
  }
  result.append(s.substr(from));
  return result;
}

std::int64_t HexAnsiToInt64(std::string_view s) {
  if (s.size() > 255) s = s.substr(0, 255);  // the count is held in one byte
  // Only one trailing "h" or "H" is removed; "FFh" gives 255.
  if (!s.empty() && (s.back() == 'h' || s.back() == 'H')) s.remove_suffix(1);
  std::uint64_t value = 0;
  for (char c : s) {
    // Each digit shifts the value 4 bits up, so with more than 16 digits the first ones leave the
    // 64 bits; sixteen F digits give -1 after the final cast.
    value <<= 4;
    if (c >= '0' && c <= '9')
      value += static_cast<std::uint64_t>(c - '0');
    else if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
      value += static_cast<std::uint64_t>((c & ~0x20) - 'A' + 10);
    else
      return 0;
  }
  return static_cast<std::int64_t>(value);
}

TIniSections SplitIniSections(const std::vector<String>& lines) {
  TIniSections sections;
  for (const String& line : lines) {
    // Lines are not trimmed, so " ;note" is not a comment and " [Name]" is not a section header.
    if (line.empty() || line.front() == u';') continue;
    // A header must start with "[" and end with "]"; the name between is kept as it is, and a
    // repeated name opens another entry.
    if (line.front() == u'[' && line.back() == u']' && line.size() >= 2) {
      sections.push_back({line.substr(1, line.size() - 2), {}});
    } else if (!sections.empty()) {
      sections.back().Lines.push_back(line);
    }
  }
  return sections;
}

String IniSectionValue(const TIniSections& sections, StringView section, StringView key,
                       const String& fallback) {
  for (const TIniSection& s : sections) {
    // Only the first section of that name is searched; when its lines lack the key, the fallback
    // is returned without looking at later sections of the same name.
    if (!SameText(s.Name, section)) continue;
    for (const String& line : s.Lines) {
      std::size_t eq = line.find(u'=');
      // The key is compared with everything before the first "=", untrimmed, so "Key =1" does not
      // match "Key".
      if (eq != String::npos && SameText(StringView(line).substr(0, eq), key))
        return line.substr(eq + 1);
    }
    return fallback;
  }
  return fallback;
}

std::int32_t IniSectionInteger(const TIniSections& sections, StringView section, StringView key,
                               std::int32_t fallback) {
  String text = IniSectionValue(sections, section, key, String());
  // "0x1F" becomes "$1F" before TryStrToInt; a bare "0x" is left alone and then fails.
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
    text = u"$" + text.substr(2);
  int value = 0;
  // A missing key yields empty text and so the fallback.
  return !text.empty() && TryStrToInt(text, value) ? value : fallback;
}

String WithTrailingBackslash(StringView path) {
  // A lone "\" or a path already ending in "\" is returned unchanged.
  if (path.empty() || path.back() == u'\\') return String(path);
  if (path.back() == u'/') return String(path.substr(0, path.size() - 1)) + u'\\';
  // "C" becomes "C:\" and "dir" becomes "dir\"; a lone "/" becomes "\" in the branch above.
  return String(path) + (path.size() == 1 ? u":\\" : u"\\");
}
