// Header item placement: the text is pushed right by the image, the arrow follows the text.
#include "skin/controls/headergeometry.h"

// The text starts inset 4 left and right and 1 top and bottom. Example: item 100x24, text 40 wide,
// left aligned, image 16 wide: imageOffset 20, text runs 24 to 69, arrow at x 75, image at x 4.
TacHeaderItemLayout LayoutHeaderItem(const TacHeaderItemInput& item) {
  TacHeaderItemLayout layout;
  TRect text{4, 1, item.ItemSize.cx - 4, item.ItemSize.cy - 1};
  const std::int32_t textHeight = text.Bottom - text.Top;
  layout.HasImage = item.ImageSize.cx > 0 && (item.Format & (HeaderFormatImage | HeaderFormatOwnerDraw)) != 0;
  const std::int32_t imageOffset = layout.HasImage ? item.ImageSize.cx + 4 : 0;

  // Sort down wins when both sort bits are set; the arrow is the glyph's width plus 6, or 6x3 for
  // the solid arrow.
  if ((item.Format & HeaderFormatSortDown) != 0) layout.ArrowSide = 3;
  else if ((item.Format & HeaderFormatSortUp) != 0) layout.ArrowSide = 1;
  TSize arrow{0, 0};
  if (layout.ArrowSide != 0)
    arrow = item.ArrowGlyph.cx > 0 ? TSize{item.ArrowGlyph.cx + 6, item.ArrowGlyph.cy} : TSize{6, 3};

  const std::int32_t width = item.TextWidth + 5;
  // Only the low byte holds the alignment; any value other than right or center lays out as left.
  switch (item.Format & 0xFF) {
    case HeaderFormatRight:
      text.Right -= arrow.cx;
      text.Left = text.Right - width;
      break;
    case HeaderFormatCenter:
      text.Left += imageOffset + (text.Right - text.Left - width - arrow.cx - imageOffset) / 2;
      text.Right = text.Left + width;
      break;
    default:
      text.Left += imageOffset;
      text.Right = text.Left + width;
      break;
  }
  // Worked out before the pressed shift, so the arrow does not move when the item is pressed.
  layout.Arrow = {text.Right + 6, (textHeight - arrow.cy) / 2};
  if (item.Pressed && item.ShiftContent) {
    text.Left += 1;
    text.Right += 1;
    text.Top += 1;
    text.Bottom += 1;
  }
  layout.Text = text;
  // The image's x follows text.Left and so moves with a shifted text, while its one-pixel drop
  // depends on Pressed alone.
  if (layout.HasImage)
    layout.Image = {text.Left - imageOffset, (textHeight - item.ImageSize.cy) / 2 + (item.Pressed ? 1 : 0)};
  return layout;
}
