// The line breaker and the syllable breaker of memo text: pure functions of a line, its
// cumulative advances and its tag records, so that they run and are fuzzed on host.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/ustring.h"
#include "report/frxHTMLTags.h"

struct TfrxWrapWidths {
  std::int32_t First = 0;  // for the first wrapped line (the paragraph's indent taken off)
  std::int32_t Rest = 0;
};

// Wraps the line `s` (tags already removed; its records are the last line of `tags`) whose
// cumulative advances are `advances`, appending the wrapped lines to `lines` and splitting the
// tag line the same way. Breaks at spaces whose record allows it; a word wider than the line is
// cut where it overflows, or with `wordBreak` at a syllable and a hyphen.
void WrapLine(StringView s, std::span<const std::int32_t> advances, TfrxWrapWidths widths,
              bool wordBreak, TfrxHTMLTagsList& tags, std::vector<String>& lines);

// The longest leading part of the word starting at `start` that may end in a hyphen and has
// fewer characters than `fits`; the word ends at the first of " .,-;" from `overflow` on. Empty
// when the word has no such break.
String BreakWord(StringView s, size_t start, size_t overflow, size_t fits);
