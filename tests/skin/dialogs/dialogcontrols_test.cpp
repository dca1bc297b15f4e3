/*
 * Checks DialogControlChoice, which maps a window's lower-case class name, style, extended style,
 * visibility and height to a handler kind, a skin section name and a NeedsDialogPaint flag,
 * without creating any window. One table gives each input its expected kind and section. A second
 * test checks the paint flag for edits, lists and combos.
 */
#include "skin/dialogs/dialogcontrols.h"

#include <gtest/gtest.h>

namespace {

using K = TacDlgHandlerKind;

TEST(DialogControls, EachClassAndStyleGetsTheHandlerOfItsRow) {
  struct TRow {
    const char16_t* Class;
    std::uint32_t Style;
    std::uint32_t ExStyle;
    bool Visible;
    std::int32_t Height;
    K Kind;
    const char16_t* Section;
  };
  // The same class splits by style bits, visibility and height. An invisible edit gets no handler,
  // and "directuihwnd" becomes a search box at height 24 but nothing at 25. An empty section means
  // none is expected.
  const TRow rows[] = {
      {u"static", 0x3, 0x20000, true, 20, K::Edge, u"EDIT"},
      {u"static", 0xE, 0, true, 20, K::Icon, u""},
      {u"static", 0x5, 0, true, 20, K::None, u""},
      {u"static", 0x6, 0, true, 20, K::None, u""},
      {u"static", 0xB, 0, true, 20, K::Icon, u""},
      {u"static", 0xD, 0, true, 20, K::None, u""},
      {u"static", 0x10, 0, true, 20, K::Static, u""},
      {u"static", 0x0, 0, true, 20, K::Static, u""},
      {u"#32770", 0, 0, true, 20, K::TransPanel, u""},
      {u"tpanel", 0, 0, true, 20, K::Panel, u"TRANSPARENT"},
      {u"tsilentpaintpanel", 0, 0, true, 20, K::SilentPanel, u"GROUPBOX"},
      {u"edit", 0, 0, true, 20, K::Edit, u"EDIT"},
      {u"edit", 0, 0, false, 20, K::None, u"EDIT"},
      {u"button", 0x0, 0, true, 20, K::Button, u""},
      {u"button", 0x3, 0, true, 20, K::CheckBox, u""},
      {u"button", 0x9, 0, true, 20, K::CheckBox, u""},
      {u"button", 0x7, 0, true, 20, K::GroupBox, u"GROUPBOX"},
      {u"button", 0xC, 0, true, 20, K::SplitButton, u""},
      {u"button", 0xB, 0, true, 20, K::None, u""},
      {u"button", 0xF, 0, true, 20, K::None, u""},
      {u"tbutton", 0xB, 0, true, 20, K::Button, u""},
      {u"button", 0x10, 0, true, 20, K::Button, u""},
      {u"combobox", 0, 0, true, 20, K::ComboBox, u"COMBOBOX"},
      {u"combolbox", 0, 0, true, 20, K::Edit, u"COMBOBOX"},
      {u"comboboxex32", 0, 0, true, 20, K::ComboBox, u"COMBOBOX"},
      {u"scrollbar", 0x10, 0, true, 20, K::Sizer, u""},
      {u"scrollbar", 0x1, 0, true, 20, K::None, u""},
      {u"systabcontrol32", 0, 0, true, 20, K::TabControl, u"PAGECONTROL"},
      {u"systabcontrol32", 0x2000, 0, true, 20, K::None, u""},
      {u"syslistview32", 0, 0, true, 20, K::ListView, u"EDIT"},
      {u"msctls_updown32", 0, 0, true, 20, K::Spin, u"SPEEDBUTTON_SMALL"},
      {u"msctls_trackbar32", 0, 0, true, 20, K::Track, u"TRACKBAR"},
      {u"listbox", 0, 0, true, 20, K::Edit, u"EDIT"},
      {u"syslink", 0, 0, true, 20, K::Link, u""},
      {u"link window", 0, 0, true, 20, K::Link, u""},
      {u"toolbarwindow32", 0x200, 0, true, 20, K::ToolBar, u"BAR"},
      {u"toolbarwindow32", 0, 0, true, 20, K::ToolBar, u"TRANSPARENT"},
      {u"shbrowseforfolder", 0, 0, true, 20, K::TransPanel, u""},
      {u"ctrlnotifysink", 0, 0, true, 20, K::None, u""},
      {u"msctls_progress32", 0, 0, true, 20, K::Container, u""},
      {u"breadcrumb parent", 0, 0, false, 20, K::None, u""},
      {u"directuihwnd", 0, 0, true, 24, K::Search, u""},
      {u"directuihwnd", 0, 0, true, 25, K::None, u""},
      {u"richedit20w", 0, 0, true, 20, K::None, u""},
  };
  for (const TRow& row : rows) {
    const TacDlgControlChoice choice =
        DialogControlChoice(row.Class, row.Style, row.ExStyle, row.Visible, row.Height);
    // Tracing the style tells apart the many rows that share a class.
    SCOPED_TRACE(testing::Message() << "style " << row.Style);
    // The kind is also streamed as its number in the failure message.
    EXPECT_EQ(choice.Kind, row.Kind) << static_cast<int>(choice.Kind);
    // Both sides become String, so the comparison is by text, not by pointer.
    EXPECT_EQ(String(choice.Section), String(row.Section));
  }
}

TEST(DialogControls, EditsListsAndCombosLetTheDialogPaintEvenWithoutAHandler) {
  // These are not visible, so an edit gets no handler, as in the table, yet the flag is still set.
  for (const char16_t* name : {u"edit", u"combobox", u"combolbox", u"comboboxex32", u"listbox"})
    EXPECT_TRUE(DialogControlChoice(name, 0, 0, false, 20).NeedsDialogPaint);
  EXPECT_FALSE(DialogControlChoice(u"button", 0, 0, true, 20).NeedsDialogPaint);
}

}  // namespace
