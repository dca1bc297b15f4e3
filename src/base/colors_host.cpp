// System colours on host: the classic Windows scheme, fixed, so that portable code that paints or
// compares colours gives the same answer on every run.
#include "base/colors.h"

#include <cstdint>
#include <iterator>

namespace {

constexpr TColor kClassicScheme[] = {
    0xC8D0D4, 0x000000, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0x6A240A, 0xC8D0D4};

}  // namespace

TColor ColorToRGB(TColor color) {
  if ((color & 0xFF000000u) != clSystemColor) return color;
  std::uint32_t index = color & 0xFF;
  return index < std::size(kClassicScheme) ? kClassicScheme[index] : TColor(0);
}
