// The measures of a skinned pop-up menu, free of windows: what kind an item is by its caption,
// its height and width from its text and glyph sizes, the columns a menu's breaks make, the
// icon line's width, the caption's parts around a tab, and where the check mark, the glyph and
// the divider line go inside an item.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/typinfo.h"
#include "base/graphtypes.h"
#include "base/ustring.h"

// The kind of item last measured or painted, told to the painter's OnDrawItem.
VELMORA_ENUM(TsMenuItemType, smCaption, smDivider, smNormal, smTopLine);

// "-" is a separator; a caption that begins and ends with "-" is a caption item.
TsMenuItemType MenuItemKindOf(StringView caption);

// The painter's settings and what the skin gives them: Margin, Spacing, BorderWidth, whether the
// menu border element is missing, and the extra line's width for the pop-up (0 when none).
struct TacMenuMetrics {
  std::int32_t Margin = 2;
  std::int32_t Spacing = 8;
  std::int32_t BorderWidth = 3;
  bool NoBorder = false;
  std::int32_t ExtraWidth = 0;

  // BorderWidth, or 0 without a border element.
  std::int32_t RealBorderWidth() const { return NoBorder ? 0 : BorderWidth; }
  // The strip on the left that carries the item glyphs.
  std::int32_t IconLineWidth(std::int32_t glyphColumnWidth) const {
    return RealBorderWidth() + Margin + glyphColumnWidth + Spacing - BorderWidth;
  }
  std::int32_t ItemHeight(TsMenuItemType kind, std::int32_t textHeight,
                          std::int32_t glyphHeight) const;
  // No text (a separator) leaves the text width out; an item of the first column of a pop-up
  // with the extra line makes room for it.
  std::int32_t ItemWidth(bool hasText, std::int32_t textWidth, std::int32_t glyphWidth,
                         bool extraLineColumn) const;
  // Where an item's caption starts, and a divider's line starts and ends, in the item.
  std::int32_t TextLeft(std::int32_t glyphWidth) const { return glyphWidth + 2 * Margin + Spacing; }
  std::int32_t DividerLeft(bool iconLineVisible, std::int32_t iconLineWidth) const;
};

// One item of a pop-up as the column layout sees it.
struct TacMenuColumnItem {
  bool Visible = true;
  bool Break = false;  // starts a new column
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// Whether an item at `index` follows a break: any item from 1 up to it breaks.
bool HasColumnBreakBefore(const std::vector<bool>& breaks, std::int32_t index);
// The tallest column of the visible items.
std::int32_t ColumnsHeight(std::span<const TacMenuColumnItem> items);
// The columns' widths (their widest item + 12), with 4 between columns.
std::int32_t ColumnsWidth(std::span<const TacMenuColumnItem> items);

// A caption as painted: the part before a tab (left aligned) and the part after it; a caption
// that begins with character 8 without it, six spaces after, right aligned.
enum class TacCaptionAlign { Own, Left, Right };
struct TacCaptionParts {
  String Text;
  String TabText;
  TacCaptionAlign Align = TacCaptionAlign::Own;
};
TacCaptionParts SplitMenuCaption(const String& caption);

// The Webdings character of a system-menu command, 0 for none.
Char SysMenuGlyphChar(std::intptr_t command);

// A copy between two places of one size; none when the size is empty or negative (a negative
// extent would mirror the copy).
struct TacAreaCopy {
  TPoint Dst;
  TPoint Src;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};
std::optional<TacAreaCopy> AreaCopy(TPoint dst, TPoint src, std::int32_t width,
                                    std::int32_t height);

// The left of a check mark w wide in an item `itemWidth` wide.
std::int32_t CheckMarkLeft(std::int32_t glyphColumnWidth, std::int32_t w, std::int32_t margin,
                           bool mirrored, std::int32_t itemWidth);
