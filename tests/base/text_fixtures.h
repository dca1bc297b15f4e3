// Small helpers for tests of texts and lists of lines.
#pragma once

#include <string_view>
#include <vector>

#include "base/stringlist.h"

// The lines of a list, to compare as a whole.
inline std::vector<String> Lines(const TStrings& list) {
  std::vector<String> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// The bytes of a literal, as written.
inline Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// -1, 0 or 1: the sign of a comparison's result.
inline int Sign(int value) { return (value > 0) - (value < 0); }
