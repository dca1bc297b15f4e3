// Layout of skinned tab and page controls.
#include "skin/controls/tablayout.h"

#include <algorithm>

namespace {

// Moves each edge of r outward by dx horizontally and dy vertically, so a negative amount shrinks
// it; the rectangle grows by twice the amount on each axis.
void TabInflate(TRect& r, std::int32_t dx, std::int32_t dy) {
  r.Left -= dx;
  r.Right += dx;
  r.Top -= dy;
  r.Bottom += dy;
}

void TabOffset(TRect& r, std::int32_t dx, std::int32_t dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
}

bool TabSideIsVertical(TacTabSide side) {
  return side == TacTabSide::Left || side == TacTabSide::Right;
}

// The window less the tab strip (page) or less the page area (strip): they meet a little
// outside the client rectangle, on the tabs' side.
TRect TabAreaRect(TPoint size, const TRect& client, bool hasTabs, TacTabSide side, bool page) {
  // Without tabs, the page and the strip are both the whole window.
  TRect r{0, 0, size.X, size.Y};
  if (!hasTabs) return r;
  switch (side) {
    // For example, with client.Top 30 the page starts at row 26 and the strip ends there, so they
    // share that edge.
    case TacTabSide::Top: (page ? r.Top : r.Bottom) = client.Top - 4; break;
    case TacTabSide::Bottom: (page ? r.Bottom : r.Top) = client.Bottom + 2; break;
    case TacTabSide::Left: (page ? r.Left : r.Right) = client.Left - 1; break;
    case TacTabSide::Right: (page ? r.Right : r.Left) = client.Right + 1; break;
  }
  return r;
}

}  // namespace

// Bit 0x80 selects the vertical pair and bit 0x2 the second side of the pair; for example, style
// 0x82 gives Right and 0x2 gives Bottom.
TacTabSide TabSideOfStyle(std::uint32_t style) {
  const bool second = (style & 0x2) != 0;
  if (style & 0x80) return second ? TacTabSide::Right : TacTabSide::Left;
  return second ? TacTabSide::Bottom : TacTabSide::Top;
}

std::int32_t TabStyleOfStyle(std::uint32_t style) {
  // Bit 0x8 is tested first, so a style with both 0x8 and 0x100 set gives 2.
  if (style & 0x8) return 2;
  return (style & 0x100) ? 1 : 0;
}

String PageAreaSection(StringView section, bool hasTabs, TacTabSide side) {
  // This returns TRANSPARENT whenever there are no tabs, whatever section was asked for.
  if (!hasTabs) return u"TRANSPARENT";
  // Only the PAGECONTROL section gets a per-side variant; every other name is passed through
  // unchanged.
  if (section != u"PAGECONTROL") return String(section);
  switch (side) {
    case TacTabSide::Bottom: return u"PAGECONTROLBOTTOM";
    case TacTabSide::Left: return u"PAGECONTROLLEFT";
    case TacTabSide::Right: return u"PAGECONTROLRIGHT";
    case TacTabSide::Top: break;
  }
  return u"PAGECONTROL";
}

TRect TabClientRect(const TRect& display) {
  // Only the top edge moves, two pixels down; the other edges stay as in display.
  return {display.Left, display.Top + 2, display.Right, display.Bottom};
}

TRect TabPageRect(TPoint size, const TRect& client, bool hasTabs, TacTabSide side) {
  return TabAreaRect(size, client, hasTabs, side, true);
}

TRect TabStripRect(TPoint size, const TRect& client, bool hasTabs, TacTabSide side) {
  return TabAreaRect(size, client, hasTabs, side, false);
}

TRect SkinTabRect(const TRect& item, TacTabSide side, std::int32_t tabStyle, bool active,
                  std::int32_t tabsCovering) {
  TRect r = item;
  // Tab styles 1 and 2 and zero-width items are returned as given, without the adjustments below.
  if (tabStyle == 1 || tabStyle == 2 || r.Left == r.Right) return r;
  const std::int32_t a = active ? 1 : 0;
  if (active) {
    // Example for the Top side: active item {10,0,60,20} becomes {8,-2,62,22}; inactive, it
    // becomes {10,0,59,24}.
    r.Bottom -= 1;
  } else {
    r.Bottom += 3;
    r.Right -= 1;
  }
  switch (side) {
    case TacTabSide::Top:
      TabInflate(r, 2 * a, 2 * a);
      r.Bottom += 1;
      break;
    case TacTabSide::Bottom:
      TabInflate(r, 2 * a, a);
      r.Top -= 2;
      r.Bottom += active ? 1 : -3;
      break;
    case TacTabSide::Left:
      TabInflate(r, 0, 1);
      r.Right += 2;
      if (active) {
        TabInflate(r, 1, 1);
      } else {
        r.Bottom -= 4;
        r.Right += 2;
      }
      break;
    case TacTabSide::Right:
      TabInflate(r, 1, 0);
      TabOffset(r, -1, -1);
      if (active) {
        TabInflate(r, 1, 1);
        r.Bottom += 3;
      } else {
        r.Bottom -= 2;
      }
      break;
  }
  // With tabsCovering 3, the first edge comes back to where it was and the far edge moves 6
  // further.
  if (tabsCovering > 0) {
    // The tab keeps its first edge and grows toward the next tab.
    if (TabSideIsVertical(side)) {
      TabOffset(r, 0, tabsCovering);
      TabInflate(r, 0, tabsCovering);
    } else {
      TabOffset(r, tabsCovering, 0);
      TabInflate(r, tabsCovering, 0);
    }
  }
  return r;
}

std::int32_t TabRow(const TRect& tab, const TRect& strip, std::int32_t rows, TacTabSide side) {
  // Single-row controls put every tab in row 1.
  if (rows < 2) return 1;
  const std::int32_t w = tab.Right - tab.Left, h = tab.Bottom - tab.Top;
  // A tab the control could not place (or does not show) has no size to divide by.
  if ((TabSideIsVertical(side) ? w : h) <= 0) return 1;
  switch (side) {
    // Rows count from the strip's outer edge toward the page; for example, h 20 and Bottom 40 give
    // (10+40)/20 = 2.
    case TacTabSide::Top: return (h / 2 + tab.Bottom) / h;
    case TacTabSide::Left: return (w / 2 + tab.Right) / w;
    // The count is mirrored, so the row nearest the page gets the highest number, as on Bottom.
    case TacTabSide::Right: return rows - (tab.Right - strip.Left + w / 2) / w + 1;
    case TacTabSide::Bottom: break;
  }
  return rows - (tab.Bottom - strip.Top + h / 2) / h + 1;
}

std::vector<std::int32_t> InactiveTabPaintOrder(const std::vector<TRect>& tabs,
                                                const TRect& strip, std::int32_t rows,
                                                TacTabSide side, std::int32_t activeIndex) {
  std::vector<std::int32_t> order;
  const std::int32_t count = static_cast<std::int32_t>(tabs.size());
  // max makes at least one pass, so with zero or one row every inactive tab is listed in index
  // order; a tab whose row falls outside 1..rows is not listed.
  for (std::int32_t row = 1; row <= std::max(rows, 1); ++row)
    for (std::int32_t i = 0; i < count; ++i)
      if (i != activeIndex && TabRow(tabs[i], strip, rows, side) == row) order.push_back(i);
  return order;
}

StringView RotatedTabFontFace(StringView face) {
  // The comparison is an exact string match; any other face is returned unchanged.
  return face == u"MS Sans Serif" ? StringView(u"Arial") : face;
}

std::int32_t TabCaptionEscapement(TacTabSide side) {
  switch (side) {
    // The values are GDI escapements in tenths of a degree, and the horizontal sides return 0, so
    // their captions are not rotated.
    case TacTabSide::Left: return -2700;
    case TacTabSide::Right: return -900;
    case TacTabSide::Top:
    case TacTabSide::Bottom: break;
  }
  return 0;
}
