// The control kinds: their order and handler classes, and which kind a class name falls in.
#include "skin/controls/controlkinds.h"

#include <gtest/gtest.h>

namespace {

// A kind's number is its row in ControlKinds, which is why the tests below use Button as 1,
// ListView as 7 and ScrollBar as 20.
TEST(ControlKinds, TheKindsComeInTheirOrderWithTheirHandlerClasses) {
  const StringView expected[ThirdPartyKindCount][2] = {
      {u"Edit", u"TacEditWnd"},
      {u"Button", u"TacButtonWnd"},
      {u"BitBtn", u"TacBitBtnWnd"},
      {u"CheckBox", u"TacCheckBoxWnd"},
      {u"ComboBox", u"TacComboBoxWnd"},
      {u"Grid", u"TacGridWnd"},
      {u"GroupBox", u"TacGroupBoxWnd"},
      {u"ListView", u"TacListViewWnd"},
      {u"Panel", u"TacPanelWnd"},
      {u"TreeView", u"TacTreeViewWnd"},
      {u"wwEdit", u"TacWWComboBoxWnd"},
      {u"GridEh", u"TacGridEhWnd"},
      {u"VirtualTree", u"TacVirtualTreeViewWnd"},
      {u"PageControl", u"TacPageControlWnd"},
      {u"TabControl", u"TacTabControlWnd"},
      {u"ToolBar", u"TacToolBarVCLWnd"},
      {u"StatusBar", u"TacStatusBarWnd"},
      {u"SpeedButton", u"TacEditWnd"},
      {u"ScrollControl", u"TacScrollBoxWnd"},
      {u"UpDownBtn", u"TacSpinWnd"},
      {u"ScrollBar", u"TacSBWnd"},
      {u"StaticText", u"TacStaticTextWnd"},
      {u"NativePaint", u"TacNativePaint"},
  };
  for (int kind = 0; kind < ThirdPartyKindCount; ++kind) {
    EXPECT_EQ(ControlKinds[kind].Name, expected[kind][0]) << kind;
    EXPECT_EQ(ControlKinds[kind].HandlerClass, expected[kind][1]) << kind;
  }
}

TEST(ControlKinds, ByDefaultOnlyButtonsMatchAndOnlyTButton) {
  // Names match whatever their letter case, but only whole: tbutton finds kind 1, while TButtonX,
  // a blank and an empty name find none.
  EXPECT_EQ(ControlKindOfClass(u"TButton", DefaultThirdPartyLists), 1);
  EXPECT_EQ(ControlKindOfClass(u"tbutton", DefaultThirdPartyLists), 1);
  for (StringView name : {u"TEdit", u"TBitBtn", u"TListBox", u" ", u"", u"TButtonX"})
    EXPECT_EQ(ControlKindOfClass(name, DefaultThirdPartyLists), -1) << String(name).size();
}

TEST(ControlKinds, TheFirstKindInOrderWhoseListHoldsTheClassWins) {
  std::array<StringView, ThirdPartyKindCount> lists = DefaultThirdPartyLists;
  // Lists are split on CRLF or a bare LF, and a trailing CRLF still lets TScrollBar match kind 20.
  lists[0] = u"TEdit\r\nTMaskEdit";
  lists[7] = u"TListView\nTMaskEdit";
  lists[20] = u"TScrollBar\r\n";
  // TMaskEdit is in both kind 0's and kind 7's lists; the lower kind wins.
  EXPECT_EQ(ControlKindOfClass(u"TMaskEdit", lists), 0);
  EXPECT_EQ(ControlKindOfClass(u"TListView", lists), 7);
  EXPECT_EQ(ControlKindOfClass(u"TScrollBar", lists), 20);
  // A name holding a line break matches nothing, since lists are compared entry by entry, not as
  // whole text.
  EXPECT_EQ(ControlKindOfClass(u"TEdit\r\nTMaskEdit", lists), -1);
}

}  // namespace
