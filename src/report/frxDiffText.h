// The pieces of difference texts (what prepared pages store of an object): attributes written as
// a blank, a name, "=" and the quoted value, and coordinates that differ by more than 0.0001.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/graphtypes.h"
#include "base/numbers.h"
#include "base/ustring.h"

inline bool DiffersBy(Extended a, Extended b) { return std::fabs(a - b) > 0.0001; }

inline String DiffAttribute(StringView name, const String& value) {
  return u" " + String(name) + u"=\"" + value + u"\"";
}

// Colours as signed decimal values.
inline String ColorText(TColor color) { return IntToStr(static_cast<std::int32_t>(color)); }
