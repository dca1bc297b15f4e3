// The pieces of difference texts (what prepared pages store of an object): attributes written as
// a blank, a name, "=" and the quoted value, and coordinates that differ by more than 0.0001.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/graphtypes.h"
#include "base/numbers.h"
#include "base/ustring.h"

inline bool DiffersBy(Extended a, Extended b) { return std::fabs(a - b) > 0.0001; }

// Appends ` name="value"` to `out`; the value is written as it is (already escaped).
inline void AppendDiff(String& out, StringView name, StringView value) {
  out.reserve(out.size() + name.size() + value.size() + 4);
  out += u' ';
  out += name;
  out += u"=\"";
  out += value;
  out += u'"';
}

inline String DiffAttribute(StringView name, StringView value) {
  String result;
  AppendDiff(result, name, value);
  return result;
}

// Colours as signed decimal values.
inline String ColorText(TColor color) { return IntToStr(static_cast<std::int32_t>(color)); }
