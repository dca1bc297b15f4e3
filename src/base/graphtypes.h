// Value types shared by every layer that paints: points, rectangles and colours. Portable, so
// that the pixel routines below the GDI classes build and run in the host configuration too.
#pragma once

#include <cstdint>

// Right and Bottom are exclusive; a point often carries a size (X = width, Y = height).
struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// 0x00BBGGRR: red in the low byte. A nonzero top byte names a system colour.
using TColor = std::uint32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clFuchsia = 0xFF00FF;
