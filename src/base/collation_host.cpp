// Portable collation and case mapping for host builds. Comparison works in three levels, as the
// system's does: base letters first (case and accents ignored), then accents, then case; as in
// the system's word sort, hyphens and apostrophes count only when all else is equal.
#include <algorithm>
#include <vector>

#include "base/collation.h"

namespace {

// Latin-1 capitals C0-DE except the multiplication sign; paired Latin Extended-A letters, whose
// capital is even in 0x100-0x137 and 0x14A-0x177 and odd in 0x139-0x148 and 0x179-0x17E; Greek
// capitals, skipping the unassigned 0x3A2; Cyrillic А-Я (+32) and Ѐ-Џ (+80).
Char LowerChar(Char c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return 'i';
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

// Mirrors LowerChar and also maps dotless i to 'I' and long s to 'S'. LowerChar does not map these
// back, so upper then lower gives "i" and "s".
Char UpperChar(Char c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return 'I';
  if (c == 0x17F) return 'S';
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x3B1 && c <= 0x3CB) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

// Lower-case letters of Latin-1 and Latin Extended-A as their base letters and an accent rank
// (the combining mark's offset from U+02FF; 128 and up for strokes, dots and other marks).
struct TDecomposition {
  Char letter;
  // A null-terminated base, one or two letters long; "ss" for ß expands to two collation elements.
  const char16_t* base;
  // 0 means no accent, so ß equals "ss" at the primary and accent levels.
  unsigned accent;
};

// Kept sorted by letter, because FindDecomposition binary-searches it.
constexpr TDecomposition kDecompositions[] = {
    {0x00DF, u"ss", 0}, {0x00E0, u"a", 1}, {0x00E1, u"a", 2}, {0x00E2, u"a", 3}, {0x00E3, u"a", 4},
    {0x00E4, u"a", 9}, {0x00E5, u"a", 11}, {0x00E6, u"ae", 0}, {0x00E7, u"c", 40},
    {0x00E8, u"e", 1}, {0x00E9, u"e", 2}, {0x00EA, u"e", 3}, {0x00EB, u"e", 9}, {0x00EC, u"i", 1},
    {0x00ED, u"i", 2}, {0x00EE, u"i", 3}, {0x00EF, u"i", 9}, {0x00F0, u"d", 128},
    {0x00F1, u"n", 4}, {0x00F2, u"o", 1}, {0x00F3, u"o", 2}, {0x00F4, u"o", 3}, {0x00F5, u"o", 4},
    {0x00F6, u"o", 9}, {0x00F8, u"o", 128}, {0x00F9, u"u", 1}, {0x00FA, u"u", 2},
    {0x00FB, u"u", 3}, {0x00FC, u"u", 9}, {0x00FD, u"y", 2}, {0x00FE, u"th", 0}, {0x00FF, u"y", 9},
    {0x0101, u"a", 5}, {0x0103, u"a", 7}, {0x0105, u"a", 41}, {0x0107, u"c", 2}, {0x0109, u"c", 3},
    {0x010B, u"c", 8}, {0x010D, u"c", 13}, {0x010F, u"d", 13}, {0x0111, u"d", 128},
    {0x0113, u"e", 5}, {0x0115, u"e", 7}, {0x0117, u"e", 8}, {0x0119, u"e", 41},
    {0x011B, u"e", 13}, {0x011D, u"g", 3}, {0x011F, u"g", 7}, {0x0121, u"g", 8},
    {0x0123, u"g", 40}, {0x0125, u"h", 3}, {0x0127, u"h", 128}, {0x0129, u"i", 4},
    {0x012B, u"i", 5}, {0x012D, u"i", 7}, {0x012F, u"i", 41}, {0x0131, u"i", 129},
    {0x0133, u"ij", 0}, {0x0135, u"j", 3}, {0x0137, u"k", 40}, {0x0138, u"k", 128},
    {0x013A, u"l", 2}, {0x013C, u"l", 40}, {0x013E, u"l", 13}, {0x0140, u"l", 130},
    {0x0142, u"l", 128}, {0x0144, u"n", 2}, {0x0146, u"n", 40}, {0x0148, u"n", 13},
    {0x0149, u"n", 131}, {0x014B, u"n", 128}, {0x014D, u"o", 5}, {0x014F, u"o", 7},
    {0x0151, u"o", 12}, {0x0153, u"oe", 0}, {0x0155, u"r", 2}, {0x0157, u"r", 40},
    {0x0159, u"r", 13}, {0x015B, u"s", 2}, {0x015D, u"s", 3}, {0x015F, u"s", 40},
    {0x0161, u"s", 13}, {0x0163, u"t", 40}, {0x0165, u"t", 13}, {0x0167, u"t", 128},
    {0x0169, u"u", 4}, {0x016B, u"u", 5}, {0x016D, u"u", 7}, {0x016F, u"u", 11},
    {0x0171, u"u", 12}, {0x0173, u"u", 41}, {0x0175, u"w", 3}, {0x0177, u"y", 3},
    {0x017A, u"z", 2}, {0x017C, u"z", 8}, {0x017E, u"z", 13}, {0x017F, u"s", 128},
};

// Callers pass lower-case letters, so capitals find their entry through LowerChar; a letter
// without an entry gets nullptr.
const TDecomposition* FindDecomposition(Char lower) {
  auto it = std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), lower,
                             [](const TDecomposition& d, Char c) { return d.letter < c; });
  return it != std::end(kDecompositions) && it->letter == lower ? it : nullptr;
}

// Symbols are ASCII characters other than letters and digits (space and controls included),
// Latin-1 below 0xC0, the two Latin-1 operator signs, and the punctuation and CJK symbol blocks.
bool IsSymbol(Char c) {
  if (c < 0x80) return !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z');
  return c < 0xC0 || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x2BFF) ||
         (c >= 0x3000 && c <= 0x303F);
}

// White space and symbols, then digits, then letters (Latin alphabetically, others after).
unsigned Primary(Char lower) {
  // Each band starts above any Char value, so the band decides first: any symbol sorts before '9'
  // (0x20039), and '9' before 'a' (0x30061). Within letters, the order follows the lowered code,
  // so Greek and Cyrillic follow Latin.
  if (IsSymbol(lower)) return 0x10000 + lower;
  if (lower >= '0' && lower <= '9') return 0x20000 + lower;
  return 0x30000 + lower;
}

// "co-op" sorts with "coop", "O'NEIL" with "ONEIL".
bool IsWordSortMark(Char c) { return c == '\'' || c == '-'; }

struct TCollationElement {
  unsigned primary;
  unsigned accent;
  bool upper;
};

std::vector<TCollationElement> Elements(StringView text) {
  std::vector<TCollationElement> elements;
  elements.reserve(text.size());
  for (Char c : text) {
    // Hyphens and apostrophes are left out here and compared only by CompareWordSortMarks.
    if (IsWordSortMark(c)) continue;
    Char lower = LowerChar(c);
    // A character counts as upper case only when LowerChar changes it; characters it does not map
    // count as lower.
    bool upper = lower != c;
    if (const TDecomposition* d = FindDecomposition(lower)) {
      for (const char16_t* b = d->base; *b; ++b) elements.push_back({Primary(*b), d->accent, upper});
    } else {
      elements.push_back({Primary(lower), 0, upper});
    }
  }
  return elements;
}

// A lexicographic comparison on a single key, where a shorter prefix sorts first: "ab" sorts
// before "abc".
template <typename Key>
int CompareLevel(const std::vector<TCollationElement>& a, const std::vector<TCollationElement>& b,
                 Key key) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto x = key(a[i]), y = key(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The last level: the marks the others skipped, by place; fewer marks sort first.
int CompareWordSortMarks(StringView a, StringView b) {
  // Each mark is recorded with its position, so the same marks in different places still differ.
  auto marks = [](StringView text) {
    std::vector<std::pair<size_t, Char>> found;
    for (size_t i = 0; i < text.size(); ++i)
      if (IsWordSortMark(text[i])) found.emplace_back(i, text[i]);
    return found;
  };
  auto x = marks(a), y = marks(b);
  // The count decides first; then the (position, character) pairs are compared in order. "coop"
  // sorts before "co-op", which has one mark to its none.
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  return x == y ? 0 : x < y ? -1 : 1;
}

// One character maps to one, so the length never changes.
String MapChars(StringView text, Char (*map)(Char)) {
  String result(text);
  for (Char& c : result) c = map(c);
  return result;
}

}  // namespace

// Levels in turn: "e" and "é" tie on primary, then 0 < 2 at accent puts "e" first; "a" and "A" tie
// until case, where false < true puts "a" first.
int LocaleCompare(StringView a, StringView b, bool ignoreCase) {
  std::vector<TCollationElement> x = Elements(a), y = Elements(b);
  if (int r = CompareLevel(x, y, [](const TCollationElement& e) { return e.primary; })) return r;
  if (int r = CompareLevel(x, y, [](const TCollationElement& e) { return e.accent; })) return r;
  // With case ignored, "abc" and "ABC" reach the mark level equal and return 0 unless their
  // hyphens or apostrophes differ.
  if (!ignoreCase) {
    if (int r = CompareLevel(x, y, [](const TCollationElement& e) { return e.upper; })) return r;
  }
  return CompareWordSortMarks(a, b);
}

String LocaleUpperCase(StringView text) { return MapChars(text, UpperChar); }

String LocaleLowerCase(StringView text) { return MapChars(text, LowerChar); }
