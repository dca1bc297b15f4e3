// Line breaking at spaces and syllables over precomputed advances.
#include "report/frxTextWrap.h"

#include <algorithm>

#include "base/strutils.h"

namespace {

// The letter classes of the syllable rules: V breaks after itself, K before a V, S and Y are the
// letters a break may not precede.
constexpr Char kClassV[] = {0x06C1, 0x0625, 0x00A8, 0x0628, 0x062E,
                            0x0633, 0x063A, 0x0641, 0x0642, 0x0643};
constexpr Char kClassK[] = {0x0621, 0x0622, 0x0623, 0x0624, 0x0626, 0x0627, 0x0629, 0x062A,
                            0x062B, 0x062C, 0x062D, 0x062F, 0x0630, 0x0631, 0x0632, 0x0634,
                            0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0640, 0x0639};
constexpr Char kClassS[] = {0x0640, 0x0639};
constexpr Char kClassY[] = {0x0629};

template <size_t N>
bool In(const Char (&table)[N], Char c) {
  return std::find(std::begin(table), std::end(table), c) != std::end(table);
}

bool HasV(StringView part) {
  return std::any_of(part.begin(), part.end(), [](Char c) { return In(kClassV, c); });
}

}  // namespace

// Classes are tested on the upper-cased word, but the result is cut from `s` in its own case.
// Words of three characters or fewer never break.
String BreakWord(StringView s, size_t start, size_t overflow, size_t fits) {
  if (start >= s.size()) return {};
  size_t end = s.find_first_of(u" .,-;", std::max(overflow, start));
  if (end == StringView::npos) end = s.size();
  const String word = AnsiUpperCase(s.substr(start, end - start));
  const size_t length = word.size();
  if (length <= 3) return {};
  size_t best = 0;
  // p counts the characters before a break, and p < fits keeps that part within the room left.
  // After K a break needs no V or S next; after V it needs no Y next and not a doubled K before a
  // V. Both parts need two characters and a V, and the last such p wins.
  for (size_t p = 1; p <= length && p < fits; ++p) {
    const Char c = word[p - 1];
    const bool hasNext = p < length;
    const Char next = hasNext ? word[p] : Char(0);
    bool breaks = false;
    if (In(kClassK, c)) {
      breaks = !hasNext || (!In(kClassV, next) && !In(kClassS, next));
    } else if (In(kClassV, c)) {
      breaks = !hasNext || !In(kClassY, next);
      if (breaks && p + 2 < length)
        breaks = !(In(kClassK, word[p]) && word[p] == word[p + 1] && In(kClassV, word[p + 2]));
    }
    if (!breaks || p < 2 || length - p < 2) continue;
    StringView view(word);
    if (HasV(view.substr(0, p)) && HasV(view.substr(p))) best = p;
  }
  return best > 0 ? String(s.substr(start, best)) : String();
}

void WrapLine(StringView s, std::span<const std::int32_t> advances, TfrxWrapWidths widths,
              bool wordBreak, TfrxHTMLTagsList& tags, std::vector<String>& lines) {
  const size_t length = std::min(s.size(), advances.size());
  const bool useTags = tags.AllowTags() && tags.Count() > 0;
  // The tag line is cut once at the end, so that a long line costs one pass over its records.
  std::vector<TfrxTagSplit> splits;
  auto forbidsWrap = [&](size_t i) {
    if (!useTags) return false;
    const TfrxHTMLTags& records = tags.Last();
    return i < records.size() && records[i].DontWRAP;
  };
  size_t lineStart = 0;
  size_t candidate = 0;  // equal to lineStart: no space to break at yet
  std::int32_t offset = 0;
  std::int32_t limit = widths.First;
  size_t i = 0;
  while (i < length) {
    // The space is noted before the width test, so a space that itself overflows is still a break.
    if (s[i] == u' ' && !forbidsWrap(i)) candidate = i;
    // Advances are cumulative, so the line's width is advances[i] minus offset, the advance where
    // the previous line ended. Example: "ab cd" with advances 10 to 50 and First 35: 40 overflows
    // at i = 3, "ab" is emitted, and offset becomes 30.
    if (advances[i] - offset <= limit) {
      ++i;
      continue;
    }
    size_t breakAt;
    bool hyphen = false;
    if (candidate == lineStart) {
      // Not even the first character fits: it takes a line alone, so the loop always moves on.
      if (i == lineStart) {
        lines.emplace_back(s.substr(i, 1));
        breakAt = i;
      } else {
        String prefix = wordBreak ? BreakWord(s, lineStart, i, i - lineStart) : String();
        if (!prefix.empty()) {
          hyphen = true;
          breakAt = lineStart + prefix.size() - 1;
          lines.push_back(prefix + u"-");
        } else {
          // Without a syllable break the word is cut before the overflowing character.
          breakAt = i - 1;
          lines.emplace_back(s.substr(lineStart, i - lineStart));
        }
      }
    } else {
      String prefix = wordBreak && i > candidate + 1
                          ? BreakWord(s, candidate + 1, i, i - candidate - 1)
                          : String();
      if (!prefix.empty()) {
        hyphen = true;
        // The line keeps the space, the word's first syllables and a hyphen; without them it ends
        // before the space, which is dropped.
        lines.push_back(String(s.substr(lineStart, candidate + 1 - lineStart)) + prefix + u"-");
        breakAt = candidate + prefix.size();
      } else {
        lines.emplace_back(s.substr(lineStart, candidate - lineStart));
        breakAt = candidate;
      }
    }
    // The split counts every character consumed, a dropped space included, so tag records stay
    // aligned with the text.
    splits.push_back({static_cast<int>(breakAt - lineStart + 1), hyphen});
    offset = advances[breakAt];
    lineStart = candidate = i = breakAt + 1;
    limit = widths.Rest;
  }
  // Characters past the end of `advances` are never measured and go on the last line.
  if (lineStart < s.size()) lines.emplace_back(s.substr(lineStart));
  if (!splits.empty()) tags.WrapAll(splits);
}
