/*
 * Checks the pure dialog rules against tables: the border style taken from a saved window style,
 * which system menu items are visible and enabled for each border style and window state, and the
 * caption hit test over fixed button rectangles. Each table row fills a fresh TacDialogState,
 * calls one rule and compares the result, and SCOPED_TRACE names the row when a check fails. The
 * caption tests share DialogBand, whose rectangles are the only geometry the hit test is given.
 */
#include "skin/dialogs/dialogrules.h"

#include <gtest/gtest.h>

namespace {

// Short aliases for the saved style bits, combined with | so each table row fits on one line.
constexpr std::uint32_t Popup = DlgStylePopup;
constexpr std::uint32_t Caption = DlgStyleCaption;
constexpr std::uint32_t SysMenu = DlgStyleSysMenu;
constexpr std::uint32_t MinBox = DlgStyleMinimizeBox;
constexpr std::uint32_t MaxBox = DlgStyleMaximizeBox;

// A popup without a caption has no border; a caption with a thick frame, or with no frame bit at
// all, is sizeable; a caption with a modal frame is a dialog border.
TEST(DialogRules, BorderStyleFollowsTheSavedStyle) {
  EXPECT_EQ(DialogBorderStyle(Popup), acbsNone);
  EXPECT_EQ(DialogBorderStyle(Popup | Caption | DlgStyleThickFrame), acbsSizeable);
  EXPECT_EQ(DialogBorderStyle(Popup | Caption | DlgStyleModalFrame), acbsDialog);
  EXPECT_EQ(DialogBorderStyle(Popup | Caption), acbsSizeable);
}

// Each row spells the six items as characters. For example, the zoomed sizeable row shows all six
// items, and its enabled string "101101" leaves restore, minimize and close enabled while move,
// size and maximize are disabled.
TEST(DialogRules, SystemMenuItemsPerBorderStyleAndState) {
  struct TRow {
    TacBorderStyle Border;
    std::uint32_t Style;
    bool Iconic, Zoomed;
    // restore, move, size, minimize, maximize, close: visible / enabled
    const char* Visible;
    const char* Enabled;
  };
  // In the first row only move and close are visible ("010001"), yet size counts as enabled
  // ("011001"): visibility and enabling are separate results.
  const TRow rows[] = {
      {acbsDialog, SysMenu, false, false, "010001", "011001"},
      {acbsDialog, SysMenu | MaxBox | MinBox, false, false, "010111", "011101"},
      {acbsSizeable, SysMenu | MaxBox | MinBox, false, false, "111111", "011111"},
      {acbsSizeable, SysMenu | MaxBox | MinBox, false, true, "111111", "101101"},
      {acbsSizeable, SysMenu | MaxBox | MinBox, true, false, "111111", "110011"},
      {acbsSingle, SysMenu | MaxBox, false, false, "111011", "010011"},
      {acbsToolWindow, SysMenu, false, false, "010001", "011001"},
      {acbsSizeToolWin, 0, false, false, "011000", "011001"},
      {acbsNone, SysMenu, false, true, "010001", "001001"},
  };
  for (const TRow& row : rows) {
    // A fresh state per row, so flags set by one row cannot carry into the next.
    TacDialogState s;
    s.Style = row.Style;
    s.BorderStyle = row.Border;
    s.Iconic = row.Iconic;
    s.Zoomed = row.Zoomed;
    const auto items = DialogSysMenuItems(s);
    std::string visible, enabled;
    for (const TacSysMenuItemState& item : items) {
      visible += item.Visible ? '1' : '0';
      enabled += item.Enabled ? '1' : '0';
    }
    // The trace is set after the items are built but before the checks, so a failing row reports
    // its border and style.
    SCOPED_TRACE(testing::Message() << "border " << row.Border << " style " << row.Style);
    EXPECT_EQ(visible, row.Visible);
    EXPECT_EQ(enabled, row.Enabled);
  }
}

// The class flag clears only the enabled state of close; the button stays visible, so it is drawn
// but cannot be used.
TEST(DialogRules, ACloseClassDisablesOnlyTheCloseButton) {
  TacDialogState s;
  s.Style = SysMenu;
  EXPECT_TRUE(s.EnabledClose());
  s.ClassNoClose = true;
  EXPECT_FALSE(s.EnabledClose());
  EXPECT_TRUE(s.VisibleClose());
}

// A 300 x 120 dialog whose 21-pixel buttons lie right to left from x 290 in a 24-pixel caption
// band under a 3-pixel border.
TacCaptionBand DialogBand() {
  TacCaptionBand band;
  band.CaptionHeight = 24;
  band.PlainBorder = 3;
  band.BorderWidth = 3;
  band.CloseHeight = 21;
  band.WindowSize = {300, 120};
  // The close rectangle spans x 269 to 290, and max, min and help follow it leftward, each 21
  // pixels wide. All four run from y 3 to 24, which equals CloseHeight, so a point at y 12 falls
  // inside whichever button's x range it hits.
  band.Close = {269, 3, 290, 24};
  band.Max = {248, 3, 269, 24};
  band.Min = {227, 3, 248, 24};
  band.Help = {206, 3, 227, 24};
  return band;
}

// The test points sit at y 12, so x 280 lands in close (269..290), 258 in max (248..269) and 237
// in min (227..248); x 10 is the system menu at the left end, and 120 is plain caption. For the
// zoomed 300 by 120 window, x 0 and 1 are transparent but 2 is not, 296 is but 295 is not (300 -
// 4), and y 116 is but 115 is not.
TEST(DialogRules, CaptionHitTable) {
  struct TRow {
    TacBorderStyle Border;
    std::uint32_t Style;
    bool Zoomed;
    TPoint P;
    std::int32_t Expected;
  };
  const TRow rows[] = {
      // The maximize slot of a dialog frame cannot maximize: it is caption.
      {acbsDialog, SysMenu | MaxBox, false, {258, 12}, DlgHitCaption},
      {acbsSizeable, SysMenu | MaxBox, false, {258, 12}, DlgHitMax},
      {acbsSizeable, SysMenu | MaxBox, false, {280, 12}, DlgHitClose},
      {acbsSizeable, SysMenu | MaxBox | MinBox, false, {237, 12}, DlgHitMin},
      {acbsSizeable, SysMenu, false, {10, 12}, DlgHitSysMenu},
      {acbsSizeable, SysMenu, false, {120, 12}, DlgHitCaption},
      // A zoomed dialog lets the mouse through within 2 pixels left and top, 4 right and bottom.
      {acbsSizeable, SysMenu | MaxBox, true, {1, 60}, DlgHitTransparent},
      {acbsSizeable, SysMenu | MaxBox, true, {2, 60}, DlgHitNoMatch},
      {acbsSizeable, SysMenu | MaxBox, true, {296, 60}, DlgHitTransparent},
      {acbsSizeable, SysMenu | MaxBox, true, {295, 60}, DlgHitNoMatch},
      {acbsSizeable, SysMenu | MaxBox, true, {150, 116}, DlgHitTransparent},
      {acbsSizeable, SysMenu | MaxBox, true, {150, 115}, DlgHitNoMatch},
      {acbsSizeable, SysMenu | MaxBox, false, {1, 60}, DlgHitNoMatch},
  };
  // Zoomed is set only from the row, so the last row shows that the same point (1, 60) is no match
  // when the dialog is not zoomed.
  for (const TRow& row : rows) {
    TacDialogState s;
    s.Style = row.Style;
    s.BorderStyle = row.Border;
    s.Zoomed = row.Zoomed;
    SCOPED_TRACE(testing::Message() << "point " << row.P.X << "," << row.P.Y);
    EXPECT_EQ(DialogCaptionHit(s, DialogBand(), row.P), row.Expected);
  }
}

// The point (280, 12) lies inside the close rectangle, yet with close disabled by the class it
// answers nowhere, not close and not caption.
TEST(DialogRules, ADisabledCloseButtonAnswersNowhere) {
  TacDialogState s;
  s.Style = SysMenu;
  s.ClassNoClose = true;
  EXPECT_EQ(DialogCaptionHit(s, DialogBand(), {280, 12}), DlgHitNowhere);
}

}  // namespace
