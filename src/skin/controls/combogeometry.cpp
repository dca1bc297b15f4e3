// The button and text rectangles of skinned combo boxes.
#include "skin/controls/combogeometry.h"

TRect ComboButtonRect(const TacComboBoxGeometry& combo) {
  const std::uint32_t kind = combo.Style & ComboKindMask;
  std::int32_t width = combo.ScrollSize + 2;
  // The plain dialog look draws an editable combo's button as the system does.
  if (combo.DialogMode && kind != ComboDropDownList) width = kind == ComboSimple ? 0 : combo.ScrollSize;
  const std::int32_t left = combo.LeftScrollBar ? combo.Margin : combo.Width - width - combo.Margin;
  return {left, combo.Margin, left + width, combo.Height - combo.Margin};
}

TRect ChildListComboButtonRect(std::int32_t width, std::int32_t height, std::int32_t systemScrollSize,
                               bool showButton, bool leftScrollBar) {
  const std::int32_t buttonWidth = showButton ? systemScrollSize : 0;
  const std::int32_t left = leftScrollBar ? 2 : width - buttonWidth - 2;
  return {left, 2, left + buttonWidth, height - 2};
}

TRect ComboTextRect(const TacComboBoxGeometry& combo, const TRect& button) {
  if (combo.LeftScrollBar) return {button.Right, 3, combo.Width - 3, combo.Height - 3};
  return {3, 3, button.Left, combo.Height - 3};
}
