// The arithmetic of a form's title bar: how big an item is from its picture, caption and drop-down
// mark, where the items of each alignment lie in the bar, and how an item's sizes follow the
// scale. Plain functions, so every rule is checked without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/graphtypes.h"
#include "base/typinfo.h"

VELMORA_ENUM(TacBtnStyle, bsButton, bsMenu, bsTab, bsSpacing, bsInfo);
VELMORA_ENUM(TacItemAlign, tbaLeft, tbaRight, tbaCenter, tbaCenterInSpace);

// The room a menu button keeps on each side inside its margin.
std::int32_t TitleItemXMargin(TacBtnStyle style);

// What an item's size is measured from.
struct TacItemMeasure {
  TacBtnStyle Style = bsButton;
  std::optional<TSize> ListImage;   // the image list's size when the item's index lies in it
  TSize Glyph;                      // 0 x 0 for an empty glyph
  std::int32_t NumGlyphs = 1;
  std::optional<TSize> Caption;     // the extent of a caption that is not empty
  std::int32_t Spacing = 4;
  std::optional<std::int32_t> DropdownArrow;  // the arrow's width when a drop-down menu is set
  std::int32_t ItemsMargin = 3;
};

struct TacItemSize {
  TSize Content;
  TSize Outer;  // the item's Width and Height when it sizes itself
};
TacItemSize MeasureTitleItem(const TacItemMeasure& m);

// One item as the layout sees it.
struct TacBarItem {
  bool Visible = true;
  TacItemAlign Align = tbaLeft;
  TacBtnStyle Style = bsButton;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

struct TacBarLayout {
  std::int32_t LeftWidth = 0;
  std::int32_t RightWidth = 0;  // with the right spacing
  std::int32_t CenterWidth = 0;
  std::int32_t CenterWidthS = 0;
  std::vector<std::optional<TRect>> Rects;  // none for an invisible item
};

// bar: the room the provider gives the items; fullRight: the caption's right end; vCenter: the
// caption row's centre.
TacBarLayout LayoutTitleBar(const std::vector<TacBarItem>& items, const TRect& bar,
                            std::int32_t fullRight, std::int32_t vCenter,
                            std::int32_t rightSpacing);

// The sizes of an item that follow the scale; an autosized item keeps its Width and Height (it
// is measured again instead).
struct TacItemScale {
  std::int32_t FontHeight = 0;
  std::int32_t Spacing = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};
TacItemScale ScaleTitleItem(const TacItemScale& v, bool autoSize, std::int32_t newValue,
                            std::int32_t oldValue);
