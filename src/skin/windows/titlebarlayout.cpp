// Title-bar items measured, laid out and scaled.
#include "skin/windows/titlebarlayout.h"

#include <algorithm>

#include "base/muldiv.h"

namespace {

// No item is drawn smaller than this, spacers apart.
constexpr std::int32_t TitleItemMinSize = 16;

}  // namespace

// Only a menu button keeps 4 pixels on each side. MeasureTitleItem counts this twice in the outer
// width, inside the items margin.
std::int32_t TitleItemXMargin(TacBtnStyle style) { return style == bsMenu ? 4 : 0; }

// The content starts as the image list's size, or else one glyph of the strip, and then grows by
// the caption and the drop-down arrow. The outer size adds the margins on both sides and never
// falls below TitleItemMinSize.
TacItemSize MeasureTitleItem(const TacItemMeasure& m) {
  TSize c{0, 0};
  if (m.ListImage) {
    c = *m.ListImage;
  } else if (m.Glyph.cx > 0 && m.Glyph.cy > 0) {
    // A glyph strip with no count given is one glyph, not a division by zero.
    c = {m.Glyph.cx / std::max(1, m.NumGlyphs), m.Glyph.cy};
  }
  if (m.Caption) {
    // Spacing only separates a picture from its caption. A caption with no picture starts at the
    // content's left edge.
    if (c.cx != 0) c.cx += m.Spacing;
    c.cx += m.Caption->cx + (m.Style == bsTab ? 4 : 0);
    c.cy = std::max(c.cy, m.Caption->cy);
  }
  if (m.DropdownArrow && (m.Style == bsButton || m.Style == bsMenu))
    c.cx += (m.Style == bsMenu ? 4 : 1) + *m.DropdownArrow;
  if (m.Style == bsMenu || m.Style == bsTab) c.cy += 1;
  // Example: a 48 x 16 strip of 3 glyphs gives 16 x 16. A 40 x 13 caption with Spacing 4 makes 60
  // x 16. A bsButton with ItemsMargin 3 then comes out 66 x 22.
  const TSize outer{
      std::max(TitleItemMinSize, 2 * (TitleItemXMargin(m.Style) + m.ItemsMargin) + c.cx),
      std::max(TitleItemMinSize, 2 * m.ItemsMargin + c.cy)};
  return {c, outer};
}

TacBarLayout LayoutTitleBar(const std::vector<TacBarItem>& items, const TRect& bar,
                            std::int32_t fullRight, std::int32_t vCenter,
                            std::int32_t rightSpacing) {
  TacBarLayout l;
  // Because it starts at rightSpacing, the right group ends that far short of bar.Right.
  l.RightWidth = rightSpacing;
  for (const TacBarItem& item : items) {
    if (!item.Visible) continue;
    switch (item.Align) {
      case tbaLeft:
        l.LeftWidth += item.Width;
        break;
      case tbaRight:
        l.RightWidth += item.Width;
        break;
      case tbaCenter:
        l.CenterWidth += item.Width;
        break;
      case tbaCenterInSpace:
        l.CenterWidthS += item.Width;
        break;
    }
  }
  // The start x for each alignment, indexed in the enum's order: left, right, centre,
  // centre-in-space. Centre-in-space items are centred between the left and right groups. For a
  // bar 0..200 with LeftWidth 40, RightWidth 50 and CenterWidthS 30, they start at 40 + (200 - 50
  // - 40 - 30) / 2 = 80.
  std::int32_t pos[4] = {
      bar.Left, bar.Right - l.RightWidth, bar.Left + (fullRight - bar.Left - l.CenterWidth) / 2,
      bar.Left + l.LeftWidth +
          (bar.Right - bar.Left - l.RightWidth - l.LeftWidth - l.CenterWidthS) / 2};
  l.Rects.assign(items.size(), std::nullopt);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TacBarItem& item = items[i];
    if (!item.Visible) continue;
    // Items sit centred on vCenter, except menu buttons, which hang from the bar's top, and tabs,
    // which stand on its bottom.
    std::int32_t top = vCenter - item.Height / 2;
    if (item.Style == bsMenu) top = bar.Top;
    if (item.Style == bsTab) top = bar.Bottom - item.Height;
    // Taken by reference, so each placed item pushes the next item of the same alignment to its
    // right.
    std::int32_t& x = pos[static_cast<int>(item.Align)];
    l.Rects[i] = TRect{x, top, x + item.Width, top + item.Height};
    x += item.Width;
  }
  return l;
}

// Font height and spacing always scale by newValue / oldValue through SysMulDiv. Width and Height
// scale only when the item does not size itself.
TacItemScale ScaleTitleItem(const TacItemScale& v, bool autoSize, std::int32_t newValue,
                            std::int32_t oldValue) {
  TacItemScale s = v;
  s.FontHeight = SysMulDiv(v.FontHeight, newValue, oldValue);
  s.Spacing = SysMulDiv(v.Spacing, newValue, oldValue);
  if (!autoSize) {
    s.Width = SysMulDiv(v.Width, newValue, oldValue);
    s.Height = SysMulDiv(v.Height, newValue, oldValue);
  }
  return s;
}
