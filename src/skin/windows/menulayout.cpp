/*
 * Computes pop-up menu geometry from plain numbers, with no window calls: an item's kind from its
 * caption, its height and width, the column totals from break flags, the caption's parts, the
 * system-menu glyphs and the check-mark position. Each function stands alone and keeps no state,
 * so callers may use them in any order.
 */
#include "skin/windows/menulayout.h"

#include <algorithm>

// An exact "-" is caught first, so it is a divider and never a caption. An empty caption is a
// normal item.
TsMenuItemType MenuItemKindOf(StringView caption) {
  if (caption == u"-") return smDivider;
  if (!caption.empty() && caption.front() == u'-' && caption.back() == u'-') return smCaption;
  return smNormal;
}

// For example, with Margin 2: a normal item with text 13 and glyph 16 is 16 + 4 + 2 = 22, a
// caption item is 13 + 4 + 3 = 20, and a divider is 2.
std::int32_t TacMenuMetrics::ItemHeight(TsMenuItemType kind, std::int32_t textHeight,
                                        std::int32_t glyphHeight) const {
  switch (kind) {
    case smDivider:
      return 2;
    case smCaption:
      return textHeight + 2 * Margin + 3;
    default:
      return std::max(textHeight, glyphHeight) + 2 * Margin + 2;
  }
}

// For example, glyph 16, Margin 2 and Spacing 8 give 32 + 6 + 8 = 46. Text 60 without a border
// element, with BorderWidth 3, adds 54, for 100.
std::int32_t TacMenuMetrics::ItemWidth(bool hasText, std::int32_t textWidth,
                                       std::int32_t glyphWidth, bool extraLineColumn) const {
  std::int32_t width = 2 * glyphWidth + 3 * Margin + Spacing;
  if (hasText) width += textWidth - (NoBorder ? 2 * BorderWidth : 0);
  if (extraLineColumn) width += ExtraWidth;
  return width;
}

// With a visible icon line, a line wider than Margin + Spacing puts the divider 2 past it. A
// narrower one uses Margin + Spacing.
std::int32_t TacMenuMetrics::DividerLeft(bool iconLineVisible, std::int32_t iconLineWidth) const {
  if (!iconLineVisible) return ExtraWidth + Margin;
  if (iconLineWidth > Margin + Spacing) return ExtraWidth + iconLineWidth + 2;
  return ExtraWidth + Margin + Spacing;
}

// Index 0 is never checked, and indexes past the end of breaks are ignored.
bool HasColumnBreakBefore(const std::vector<bool>& breaks, std::int32_t index) {
  for (std::int32_t i = 1; i <= index && i < static_cast<std::int32_t>(breaks.size()); ++i)
    if (breaks[static_cast<std::size_t>(i)]) return true;
  return false;
}

// A break closes the column before it, and the breaking item starts the next one. For example,
// heights 20, 20, then 30 with a break give max(40, 30) = 40.
std::int32_t ColumnsHeight(std::span<const TacMenuColumnItem> items) {
  std::int32_t tallest = 0;
  std::int32_t column = 0;
  for (const TacMenuColumnItem& item : items) {
    if (!item.Visible) continue;
    if (item.Break) {
      tallest = std::max(tallest, column);
      column = 0;
    }
    column += item.Height;
  }
  return std::max(tallest, column);
}

// For example, widths 50 and 70, then 40 with a break: the first column is 82, giving a total of
// 86, and the second is 52, for 138.
std::int32_t ColumnsWidth(std::span<const TacMenuColumnItem> items) {
  std::int32_t total = 0;
  std::int32_t column = 0;
  for (const TacMenuColumnItem& item : items) {
    if (!item.Visible) continue;
    if (item.Break) {
      total += column + 4;
      column = 0;
    }
    column = std::max(column, item.Width + 12);
  }
  return total + column;
}

TacCaptionParts SplitMenuCaption(const String& caption) {
  TacCaptionParts parts;
  // Only the first tab splits the caption; any later tabs stay in TabText.
  if (const auto tab = caption.find(u'\t'); tab != String::npos) {
    parts.Text = caption.substr(0, tab);
    parts.TabText = caption.substr(tab + 1);
    parts.Align = TacCaptionAlign::Left;
  } else if (!caption.empty() && caption.front() == Char(8)) {
    parts.Text = caption.substr(1) + u"      ";
    parts.Align = TacCaptionAlign::Right;
  } else {
    parts.Text = caption;
  }
  return parts;
}

Char SysMenuGlyphChar(std::intptr_t command) {
  switch (command) {
    case 0xF020:  // minimize
      return u'0';
    case 0xF030:  // maximize
      return u'1';
    case 0xF060:  // close
      return u'r';
    case 0xF120:  // restore
      return u'2';
    default:
      return 0;
  }
}

// Zero or negative sizes give no copy.
std::optional<TacAreaCopy> AreaCopy(TPoint dst, TPoint src, std::int32_t width,
                                    std::int32_t height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  return TacAreaCopy{dst, src, width, height};
}

// For example, a column of 20, w 10 and margin 2 give 5 + 2 = 7. Mirrored with itemWidth 100, it
// gives min(90, 100 - 5 - 10 - 2) = 83.
std::int32_t CheckMarkLeft(std::int32_t glyphColumnWidth, std::int32_t w, std::int32_t margin,
                           bool mirrored, std::int32_t itemWidth) {
  if (mirrored)
    return std::min(itemWidth - w, itemWidth - (glyphColumnWidth - w) / 2 - w - margin);
  return std::max(0, (glyphColumnWidth - w) / 2 + margin);
}
