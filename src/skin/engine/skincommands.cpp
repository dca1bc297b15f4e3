// The control-kind sets and the background-variation bits.
#include "skin/engine/skincommands.h"

#include <bitset>
#include <initializer_list>
#include <utility>

namespace {

using TKinds = std::bitset<256>;

// Sets written as the ranges and single codes they are made of.
TKinds KindsOf(std::initializer_list<std::pair<int, int>> ranges) {
  // Each pair is an inclusive range, and a single code is written {k, k}: {56, 59} sets 56, 57, 58
  // and 59.
  TKinds kinds;
  for (auto [first, last] : ranges)
    for (int k = first; k <= last; ++k) kinds.set(static_cast<std::size_t>(k));
  return kinds;
}

const TKinds& Kinds(TKindSet set) {
  // Built once on first use. The rows follow the TKindSet enumerators in order, so a new
  // enumerator needs a row at the same place.
  static const TKinds sets[] = {
      KindsOf({{19, 19}, {51, 74}, {110, 110}, {141, 161}}),
      KindsOf({{2, 18}, {76, 85}, {132, 140}, {231, 231}}),
      KindsOf({{2, 18}, {76, 84}, {132, 140}, {231, 231}}),
      KindsOf({{51, 51}, {54, 54}, {56, 59}, {74, 74}, {110, 110}, {141, 141}, {143, 143},
               {151, 151}, {161, 161}, {226, 226}}),
      KindsOf({{7, 8}, {10, 10}, {14, 14}, {78, 78}, {83, 83}, {85, 85}, {231, 231}}),
  };
  return sets[static_cast<int>(set)];
}

bool ModeIn(std::int32_t mode, std::initializer_list<int> modes) {
  for (int m : modes)
    if (m == mode) return true;
  return false;
}

}  // namespace

bool KindInSet(TKindSet set, std::int32_t coc) {
  // Codes outside 0..255 give false before test, which would throw on them.
  return coc >= 0 && coc < 256 && Kinds(set).test(static_cast<std::size_t>(coc));
}

std::uint16_t SectionBGType(const TacSkinContent& skin, std::int32_t skinIndex) {
  if (!skin.IsValidSkinIndex(skinIndex)) return 0;
  // Only Props[0], the normal state, is read.
  const TsGenState& state = skin.gd[skinIndex].Props[0];
  std::uint16_t type = 0;
  if (state.ImagePercent > 0 && skin.IsValidImgIndex(state.TextureIndex)) {
    const std::int32_t m = skin.ma[state.TextureIndex].DrawMode;
    // Worked example: draw mode 1 sets 0x04, 0x10, 0x20, 0x40 and 0x80, giving 0xF4. A gradient of
    // mode 2 adds 0x03, and gradient modes other than 0..2 add nothing.
    if (ModeIn(m, {1, 4, 5, 8, 9, 11, 12})) type |= 0x04;
    if (ModeIn(m, {0, 1, 3, 5, 10, 12})) type |= 0x10;
    if (ModeIn(m, {0, 1, 2, 4, 10, 11})) type |= 0x20;
    if (ModeIn(m, {0, 1, 7, 9, 10, 12})) type |= 0x40;
    if (ModeIn(m, {0, 1, 6, 8, 10, 11})) type |= 0x80;
  }
  if (state.GradientPercent > 0 && !state.GradientArray.empty()) {
    switch (state.GradientArray[0].Mode) {
      case 0:
        type |= 0x02;
        break;
      case 1:
        type |= 0x01;
        break;
      case 2:
        type |= 0x03;
        break;
    }
  }
  return type;
}

bool BGDependsOnHeight(std::uint16_t bgType) {
  // Draw mode 1 (0xF4) depends on both height and width. Draw mode 9 gives 0xC4, which lacks 0x10
  // for the height test and 0x20 for the width test, so it depends on neither.
  return (bgType & 0x02) != 0 || (bgType & 0x54) == 0x54;
}

bool BGDependsOnWidth(std::uint16_t bgType) {
  return (bgType & 0x01) != 0 || (bgType & 0xA4) == 0xA4;
}
