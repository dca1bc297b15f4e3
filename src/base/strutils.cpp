// String routines: 1-based searching and slicing, trimming, case, comparison, replacing, quoting.
#include "base/strutils.h"

#include <algorithm>

#include "base/collation.h"

namespace {

// Shifts only the ASCII letters by 32, the distance between 'a' and 'A'. Every other code unit,
// including accented letters, passes through unchanged.
Char AsciiUpper(Char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
Char AsciiLower(Char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Whether the two views are equal ignoring case by the locale; only for equal lengths.
bool LocaleEqualIgnoringCase(StringView a, StringView b) {
  // The length test comes first, so texts of unequal length answer false without a locale
  // comparison.
  return a.size() == b.size() && LocaleCompare(a, b, true) == 0;
}

}  // namespace

int Pos(StringView subStr, StringView s) { return PosEx(subStr, s, 1); }

int PosEx(StringView subStr, StringView s, int offset) {
  // PosEx("b", "abcb", 3) searches from index 2 and finds index 3, returning 4. An offset past the
  // last character gives 0 rather than searching.
  if (subStr.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
  size_t found = s.find(subStr, static_cast<size_t>(offset - 1));
  return found == StringView::npos ? 0 : static_cast<int>(found) + 1;
}

String Copy(StringView s, int index, int count) {
  // A start below 1 is raised to 1, so Copy("hello", 0, 2) gives "he". substr clamps the count, so
  // Copy("hello", 4, 10) gives "lo".
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<size_t>(index) > s.size()) return {};
  return String(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

void Delete(String& s, int index, int count) {
  if (index < 1 || count <= 0 || static_cast<size_t>(index) > s.size()) return;
  // erase clamps the count to what remains, so a count past the end removes just the tail.
  s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(StringView source, String& s, int index) {
  // Insert("x", s, 9) with s = "ab" clamps the index to 3, giving "abx".
  size_t at = static_cast<size_t>(std::clamp(index, 1, static_cast<int>(s.size()) + 1) - 1);
  s.insert(at, source);
}

// A negative count is treated as zero, giving an empty string.
String StringOfChar(Char ch, int count) { return String(static_cast<size_t>(std::max(count, 0)), ch); }

String Trim(StringView s) { return TrimRight(TrimLeft(s)); }

String TrimLeft(StringView s) {
  size_t i = 0;
  while (i < s.size() && s[i] <= u' ') ++i;
  return String(s.substr(i));
}

String TrimRight(StringView s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] <= u' ') --n;
  return String(s.substr(0, n));
}

String UpperCase(StringView s) {
  String result(s);
  for (Char& c : result) c = AsciiUpper(c);
  return result;
}

String LowerCase(StringView s) {
  String result(s);
  for (Char& c : result) c = AsciiLower(c);
  return result;
}

String AnsiUpperCase(StringView s) { return LocaleUpperCase(s); }

String AnsiLowerCase(StringView s) { return LocaleLowerCase(s); }

int CompareStr(StringView a, StringView b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The result is the difference of the first unequal code units, so "a" against "b" gives -1.
    // Equal prefixes fall through to the length difference, so "ab" against "abc" gives -1.
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

int CompareText(StringView a, StringView b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Folding to lower case puts '_' (95) before every letter, since letters compare as 97 to 122.
    Char x = AsciiLower(a[i]), y = AsciiLower(b[i]);
    if (x != y) return static_cast<int>(x) - static_cast<int>(y);
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

int AnsiCompareStr(StringView a, StringView b) { return LocaleCompare(a, b, false); }

int AnsiCompareText(StringView a, StringView b) { return LocaleCompare(a, b, true); }

bool AnsiSameText(StringView a, StringView b) { return LocaleCompare(a, b, true) == 0; }

bool StartsText(StringView subText, StringView text) {
  return subText.size() <= text.size() &&
         LocaleEqualIgnoringCase(text.substr(0, subText.size()), subText);
}

bool EndsText(StringView subText, StringView text) {
  // The size test runs first, so the subtraction in substr cannot wrap around.
  return subText.size() <= text.size() &&
         LocaleEqualIgnoringCase(text.substr(text.size() - subText.size()), subText);
}

bool ContainsText(StringView text, StringView subText) {
  // Both sides are upper-cased by the locale, then searched code unit by code unit.
  return subText.empty() || Pos(LocaleUpperCase(subText), LocaleUpperCase(text)) > 0;
}

String StringReplace(StringView s, StringView oldPattern, StringView newPattern,
                     TReplaceFlags flags) {
  if (oldPattern.empty()) return String(s);
  // Case mapping keeps lengths, so positions in the mapped text are positions in s.
  String searchText, pattern;
  if (flags & rfIgnoreCase) {
    searchText = LocaleUpperCase(s);
    pattern = LocaleUpperCase(oldPattern);
  } else {
    searchText = String(s);
    pattern = String(oldPattern);
  }
  String result;
  size_t from = 0;
  for (;;) {
    // The search runs in the mapped text, but the copying takes from s, so unmatched parts keep
    // their original case.
    size_t found = searchText.find(pattern, from);
    if (found == String::npos) break;
    result.append(s.substr(from, found - from)).append(newPattern);
    // The search resumes after each match, so matches never overlap and the inserted newPattern is
    // not searched again. With rfReplaceAll, "aaa" with "aa" replaced by "b" gives "ba".
    from = found + pattern.size();
    if (!(flags & rfReplaceAll)) break;
  }
  // The tail after the last match is appended here, or all of s when nothing matched.
  result.append(s.substr(from));
  return result;
}

String QuotedStr(StringView s) { return AnsiQuotedStr(s, u'\''); }

String AnsiQuotedStr(StringView s, Char quote) {
  String result(1, quote);
  for (Char c : s) {
    result.push_back(c);
    // For example, "it's" with the quote ' becomes 'it''s'.
    if (c == quote) result.push_back(quote);
  }
  result.push_back(quote);
  return result;
}

String AnsiDequotedStr(StringView s, Char quote) {
  if (s.empty() || s[0] != quote) return String(s);
  String result;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] == quote) {
      // A doubled quote skips its first half and keeps the second. A lone quote ends the text, so
      // 'it''s' x gives it's. An unclosed 'ab gives ab.
      if (i + 1 < s.size() && s[i + 1] == quote) {
        ++i;
      } else {
        break;
      }
    }
    result.push_back(s[i]);
  }
  return result;
}

String DequotedStr(StringView s, Char quote) { return AnsiDequotedStr(s, quote); }
