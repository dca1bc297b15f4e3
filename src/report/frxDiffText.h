// The pieces of difference texts (what prepared pages store of an object): attributes written as
// a blank, a name, "=" and the quoted value, and coordinates that differ by more than 0.0001.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/graphtypes.h"
#include "base/numbers.h"
#include "base/ustring.h"

// The bytes that hold an Extended's value: an 80-bit x87 value leaves the rest of its slot unset.
inline constexpr size_t kExtendedValueBytes =
    std::numeric_limits<Extended>::digits == 64 ? 10 : sizeof(Extended);

// Whether `a` and `b` hold the same value bytes, told by integer loads: on the Windows target a
// memcmp of ten bytes is a call into the C library, at every coordinate of every printed object.
inline bool SameBits(const Extended& a, const Extended& b) {
  if constexpr (kExtendedValueBytes == 10) {
    std::uint64_t low[2];
    std::uint16_t high[2];
    std::memcpy(&low[0], &a, sizeof low[0]);
    std::memcpy(&low[1], &b, sizeof low[1]);
    std::memcpy(&high[0], reinterpret_cast<const char*>(&a) + sizeof low[0], sizeof high[0]);
    std::memcpy(&high[1], reinterpret_cast<const char*>(&b) + sizeof low[1], sizeof high[1]);
    return ((low[0] ^ low[1]) | static_cast<std::uint64_t>(high[0] ^ high[1])) == 0;
  } else {
    return std::memcmp(&a, &b, sizeof(Extended)) == 0;
  }
}

// Equal bits are told first: nearly every printed object keeps its template's coordinates, and
// the x87 loads and subtraction cost several times more.
inline bool DiffersBy(const Extended& a, const Extended& b) {
  return !SameBits(a, b) && std::fabs(a - b) > 0.0001;
}

// Exactly `a == b`, with equal bits told first by integer loads. Equal bits are an equal value
// unless they hold a NaN or an encoding the x87 unit refuses (exponent all ones, or an unnormal:
// exponent set without the integer bit); those, and any bits that differ (0 and -0), go to the
// floating compare. Always inlined: a frame's comparison asks it seven times per printed object.
[[gnu::always_inline]] inline bool SameExtended(const Extended& a, const Extended& b) {
  if constexpr (kExtendedValueBytes == 10) {
    if (SameBits(a, b)) {
      std::uint64_t mantissa;
      std::uint16_t signAndExponent;
      std::memcpy(&mantissa, &a, sizeof mantissa);
      std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&a) + sizeof mantissa,
                  sizeof signAndExponent);
      const unsigned exponent = signAndExponent & 0x7FFFu;
      if (exponent != 0x7FFFu && (exponent == 0 || (mantissa >> 63) != 0)) return true;
    }
  }
  return a == b;
}

// Appends ` name="value"` to `out`; the value is written as it is (already escaped).
inline void AppendDiff(String& out, StringView name, StringView value) {
  out.reserve(out.size() + name.size() + value.size() + 4);
  out += u' ';
  out += name;
  out.append(u"=\"", 2);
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
