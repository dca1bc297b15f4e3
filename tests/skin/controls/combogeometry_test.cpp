// The combo box's button and text rectangles for each kind of combo and button side.
#include "skin/controls/combogeometry.h"

#include <gtest/gtest.h>

namespace {

// Each case is a 145 x 24 combo with bars 18 wide and a margin of 2. The plain button spans
// 123..143, 20 wide. A dialog drop-down's spans 125..143, 18 wide. A dialog simple combo gets an
// empty rectangle at the right margin, 143..143.
TEST(ComboGeometry, TheButtonRectangleOfEachKindOfCombo) {
  // 145 x 24, the skin's bars 18 wide and its margin 2.
  struct TCase {
    const char* Name;
    std::uint32_t Style;
    bool Left, Dialog;
    TRect Button;
  } cases[] = {
      {"plain", ComboDropDown, false, false, {123, 2, 143, 22}},
      {"button on the left", ComboDropDown, true, false, {2, 2, 22, 22}},
      {"dialog drop-down", ComboDropDown, false, true, {125, 2, 143, 22}},
      {"dialog drop-down list", ComboDropDownList, false, true, {123, 2, 143, 22}},
      {"dialog simple", ComboSimple, false, true, {143, 2, 143, 22}},
  };
  for (const TCase& c : cases) {
    TacComboBoxGeometry combo{145, 24, c.Style, c.Left, c.Dialog, 18, 2};
    EXPECT_EQ(ComboButtonRect(combo), c.Button) << c.Name;
  }
  TacComboBoxGeometry left{145, 24, ComboDropDown, true, false, 18, 2};
  // With the button on the left, the text starts at the button's right edge (22) and stops one
  // inside the right margin (142). Its top and bottom sit one inside the margin, 3..21.
  EXPECT_EQ(ComboTextRect(left, ComboButtonRect(left)), (TRect{22, 3, 142, 21}));
  TacComboBoxGeometry plain{145, 24, ComboDropDown, false, false, 18, 2};
  // With the button on the right, the text runs from 3 to the button's left edge (123).
  EXPECT_EQ(ComboTextRect(plain, ComboButtonRect(plain)), (TRect{3, 3, 123, 21}));
}

TEST(ComboGeometry, AComboWithAChildListUsesTheSystemBarWidth) {
  // The width comes from the third argument, not the skin: 145 - 2 - 16 = 127, giving 127..143.
  // With the fifth argument true the same 16 sit at the left margin, 2..18. With the fourth
  // argument false the rectangle is empty at 143.
  EXPECT_EQ(ChildListComboButtonRect(145, 24, 16, true, false), (TRect{127, 2, 143, 22}));
  EXPECT_EQ(ChildListComboButtonRect(145, 24, 16, true, true), (TRect{2, 2, 18, 22}));
  EXPECT_EQ(ChildListComboButtonRect(145, 24, 16, false, false), (TRect{143, 2, 143, 22}));
}

}  // namespace
