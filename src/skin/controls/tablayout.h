// Layout rules of skinned tab and page controls: the side and kind of the tabs from the
// window style, the page area's section, the page, tab-strip and client rectangles from the
// display rectangle the control reports, the rectangle a tab is painted in, the row a tab
// stands in and the order tabs are painted. Plain numbers, so the window-bound handlers and
// the host tests share them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graphtypes.h"
#include "base/ustring.h"

enum class TacTabSide : std::int32_t { Top, Bottom, Left, Right };

// From TCS_VERTICAL (0x80) and TCS_BOTTOM / TCS_RIGHT (0x2).
TacTabSide TabSideOfStyle(std::uint32_t style);
// 0 ordinary tabs, 1 buttons (TCS_BUTTONS 0x100), 2 flat buttons (TCS_FLATBUTTONS 0x8).
std::int32_t TabStyleOfStyle(std::uint32_t style);

// The page area's section: "TRANSPARENT" without tabs, a section other than "PAGECONTROL" as
// it is, else "PAGECONTROL" followed by the side for tabs not on top.
String PageAreaSection(StringView section, bool hasTabs, TacTabSide side);

// The display rectangle the control reports (TCM_ADJUSTRECT of the whole window) made the
// client rectangle.
TRect TabClientRect(const TRect& display);
// The window rectangle (0, 0, W, H) with its side toward the tabs taken from the client
// rectangle: the page area, and the strip that holds the tabs. Without tabs both are the
// whole window.
TRect TabPageRect(TPoint size, const TRect& client, bool hasTabs, TacTabSide side);
TRect TabStripRect(TPoint size, const TRect& client, bool hasTabs, TacTabSide side);

// The rectangle a tab whose item rectangle is `item` is painted in: ordinary tabs reach
// over the page edge and, with tabsCovering > 0, overlap their neighbours by that much.
TRect SkinTabRect(const TRect& item, TacTabSide side, std::int32_t tabStyle, bool active,
                  std::int32_t tabsCovering);

// The row (1 the farthest from the page) of a tab whose item rectangle is `tab` among `rows`
// rows in the strip. A tab with an empty rectangle (not shown) is in row 1.
std::int32_t TabRow(const TRect& tab, const TRect& strip, std::int32_t rows, TacTabSide side);

// The order the inactive tabs are painted in: row by row from the farthest, ascending within
// a row; the active tab is left out (it is painted last, on its own).
std::vector<std::int32_t> InactiveTabPaintOrder(const std::vector<TRect>& tabs,
                                                const TRect& strip, std::int32_t rows,
                                                TacTabSide side, std::int32_t activeIndex);

// Vertical tab captions are drawn in a rotated font; a raster face cannot be rotated.
StringView RotatedTabFontFace(StringView face);
// The escapement of a vertical tab's caption in tenths of a degree: rising on left tabs,
// falling on right tabs; 0 for horizontal tabs.
std::int32_t TabCaptionEscapement(TacTabSide side);
