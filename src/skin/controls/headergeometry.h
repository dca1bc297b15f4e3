// The placement inside one skinned list-view header item: the text, the sort arrow beside it
// and the item's image before it, in the item's own bitmap.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"

// Header item format bits the placement reads.
constexpr std::uint32_t HeaderFormatRight = 1;
constexpr std::uint32_t HeaderFormatCenter = 2;
constexpr std::uint32_t HeaderFormatSortDown = 0x200;
constexpr std::uint32_t HeaderFormatSortUp = 0x400;
constexpr std::uint32_t HeaderFormatImage = 0x800;
constexpr std::uint32_t HeaderFormatOwnerDraw = 0x8000;

struct TacHeaderItemInput {
  TSize ItemSize;               // the item's bitmap
  std::uint32_t Format = 0;     // the item's format
  std::int32_t TextWidth = 0;   // the text's extent
  TSize ImageSize;              // the owner's small images; 0 wide without a list
  TSize ArrowGlyph;             // the skin's arrow glyph for the sort side; 0 wide without one
  bool Pressed = false;
  bool ShiftContent = false;    // a pressed item moves its content by (1, 1)
};

struct TacHeaderItemLayout {
  TRect Text;
  std::int32_t ArrowSide = 0;   // 0 none, 1 up, 3 down
  TPoint Arrow;                 // the glyph's or the solid arrow's top-left
  bool HasImage = false;
  TPoint Image;
};

TacHeaderItemLayout LayoutHeaderItem(const TacHeaderItemInput& item);
