// The caption's layout, text box and hit test with Wine's metrics (frame 4, dialog frame 3,
// caption 19), in a skin without title-glyph elements (buttons 21 x 21), BIRightMargin 0,
// BISpacing 2 and BIVAlign 0.
#include "skin/windows/captionlayout.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// These style bits are shared by both test forms; LayoutForm adds FrameStyleThick only for the
// sizeable one.
constexpr std::uint32_t LayoutCaptionStyle = FrameStyleBorder | FrameStyleDlgFrame;

// TForm14: bsSizeable, 568 wide; TForm1: bsSingle without maximize, 987 wide.
TacFrameInputs LayoutForm(bool sizeable, std::int32_t width) {
  TacFrameInputs in;
  in.BorderStyle = sizeable ? TacFrameStyle::Sizeable : TacFrameStyle::Single;
  in.Style = LayoutCaptionStyle | (sizeable ? FrameStyleThick : 0);
  // The frame is 4 for sizeable and 3 for single, so 568 sizeable gives a client of 560 x 273 (300
  // - 8 - 19), and 987 single gives 981 x 275.
  const std::int32_t frame = sizeable ? 4 : 3;
  in.WindowSize = {width, 300};
  in.ClientSize = {width - 2 * frame, 300 - 2 * frame - 19};
  in.BISpacing = 2;
  in.SystemMenuMade = true;
  // Only the sizeable form shows the maximize button; the single form's Max is expected to
  // collapse.
  in.VisibleMax = sizeable;
  in.VisibleMin = true;
  in.TitleIconVisible = false;
  return in;
}

TRect LayoutRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  return TRect{l, t, r, b};
}

}  // namespace

// On the sizeable form, Close ends at 564 (568 minus the frame of 4) and is 21 wide; each further
// button sits 2 to the left of the last, so Max spans 520 to 541 and Min spans 497 to 518.
TEST(CaptionLayout, ButtonsLieRightToLeftOnTheCaptionRow) {
  TacCaptionLayout none;
  const TacCaptionLayout sizeable = LayoutCaption(LayoutForm(true, 568), none, {}, 0);
  EXPECT_EQ(sizeable.Close, LayoutRect(543, 1, 564, 22));
  EXPECT_EQ(sizeable.Max, LayoutRect(520, 1, 541, 22));
  EXPECT_EQ(sizeable.Min, LayoutRect(497, 1, 518, 22));
  EXPECT_EQ(sizeable.Help.Right, sizeable.Help.Left) << "no help icon";
  EXPECT_EQ(sizeable.MaxGlyph, tgMax);

  TacCaptionLayout old;
  old.Max = LayoutRect(700, 0, 721, 21);
  // The previous layout is passed in so that a hidden button keeps its old Left: Max was at 700
  // and becomes 700 to 700.
  const TacCaptionLayout single = LayoutCaption(LayoutForm(false, 987), old, {}, 0);
  EXPECT_EQ(single.Close, LayoutRect(962, 0, 983, 21));
  EXPECT_EQ(single.Min, LayoutRect(939, 0, 960, 21));
  EXPECT_EQ(single.Max, LayoutRect(700, 0, 700, 21)) << "collapsed where it was";

  // Help after a gap of six, then the user buttons after another; an invisible one is skipped.
  TacFrameInputs helped = LayoutForm(true, 568);
  helped.VisibleMax = false;
  helped.HelpIcon = true;
  helped.UserButtonGlyphWidths = {0, 0, 30};
  const TacCaptionLayout h = LayoutCaption(helped, none, {true, false, true}, 0);
  // With Max hidden, Min moves into its slot at 520. Help then ends at 512, which is 520 minus the
  // spacing of 2 and the gap of 6, and User[0] ends at 483 by the same sum.
  EXPECT_EQ(h.Min, LayoutRect(520, 1, 541, 22));
  EXPECT_EQ(h.Help, LayoutRect(491, 1, 512, 22));
  ASSERT_EQ(h.User.size(), 3u);
  EXPECT_EQ(h.User[0], LayoutRect(462, 1, 483, 22));
  EXPECT_FALSE(h.User[1].has_value());
  // The third user button is 32 wide, not 21, because its glyph is 30 wide; the hidden second one
  // is left out and takes no space.
  EXPECT_EQ(h.User[2], LayoutRect(428, 1, 460, 22)) << "a glyph wider than the button";

  // A maximized form: the restore glyph, the row two lower; small buttons lie without spacing.
  TacFrameInputs zoomed = LayoutForm(true, 568);
  zoomed.Zoomed = zoomed.Maximized = true;
  zoomed.BigButtons = false;
  const TacCaptionLayout z = LayoutCaption(zoomed, none, {}, 0);
  EXPECT_EQ(z.MaxGlyph, tgNormal);
  // When maximized, the row moves from top 1 to top 3 and Close ends at 562, not 564; small
  // buttons get no spacing, so Max ends exactly where Close begins.
  EXPECT_EQ(z.Close, LayoutRect(541, 3, 562, 24));
  EXPECT_EQ(z.Max.Right, z.Close.Left);

  // Without the system menu only the close button collapses.
  TacFrameInputs bare = LayoutForm(true, 568);
  bare.SystemMenuIcon = false;
  // The sizeable layout is passed as the previous one, so the collapsed Close keeps its Left of
  // 543 while Max stays the same.
  const TacCaptionLayout b = LayoutCaption(bare, sizeable, {}, 0);
  EXPECT_EQ(b.Close, LayoutRect(543, 1, 543, 22));
  EXPECT_EQ(b.Max, sizeable.Max);
}

TEST(CaptionLayout, TheIconSitsOnTheCaptionRowAndACustomGlyphScalesToIt) {
  TacFrameInputs in = LayoutForm(true, 568);
  in.TitleIconVisible = true;
  in.BILeftMargin = 2;
  const TacCaptionLayout l = LayoutCaption(in, {}, {}, 0);
  // The icon's left of 6 is the frame of 4 plus BILeftMargin 2; the 16 x 16 icon from 3 to 19
  // gives VCenter (3 + 19) / 2 = 11.
  EXPECT_EQ(l.Icon, LayoutRect(6, 3, 22, 19));
  EXPECT_EQ(l.VCenter, 11);

  EXPECT_EQ(CustomTitleGlyphWidth(32, 22, 1), 27);
  // A header no higher than the top margin and two rows leaves nothing to divide by.
  EXPECT_EQ(CustomTitleGlyphWidth(32, 3, 1), SnapIconSize(0));
  EXPECT_EQ(CustomTitleGlyphWidth(32, 1, 1), SnapIconSize(-2));
}

TEST(CaptionLayout, TheCaptionTextBoxAndItsAlignment) {
  const TacFrameInputs in = LayoutForm(true, 568);
  TacCaptionTextInputs t;
  t.CacheWidth = 568;
  t.TitleBottom = 23;
  t.VCenter = 11;
  t.IconWidth = 16;
  t.TextHeight = 14;
  t.CaptionTextWidth = 100;
  // Left of the buttons (3 x 21 + 2 x 2 wide), twelve further left.
  const TRect box = CaptionTextBox(in, t);
  // The buttons take 67 (3 x 21 + 2 x 2), so the right edge is 568 - 67 - 12 = 489; the left edge
  // is the frame of 4, plus the icon width, plus 4.
  EXPECT_EQ(box, LayoutRect(4 + 16 + 4, 2, 568 - 67 - 12, 23));
  // The 14-high text is centred on VCenter 11, so it runs from 11 - 7 = 4 to 11 + 7 = 18.
  EXPECT_EQ(AlignCaptionText(box, t), LayoutRect(24, 4, 489, 18));
  t.RightAligned = true;
  EXPECT_EQ(AlignCaptionText(box, t).Left, 489 - 104);
  t.RightAligned = false;
  t.Centered = true;
  const TRect centred = CaptionTextBox(in, t);
  EXPECT_EQ(centred.Left, 4);
  // A centred box starts at the frame of 4, with no room kept for the icon. The 100-wide text sits
  // at (568 - 100) / 2 = 234, which is centred on the whole cache width.
  EXPECT_EQ(AlignCaptionText(centred, t), LayoutRect(4 + 230, 4, 4 + 230 + 100, 18));
}

TEST(CaptionLayout, HitCodesOfButtonsBordersCaptionAndGrip) {
  // TForm14's buttons; a user button over the close button, an item beside it.
  const TRect close = LayoutRect(543, 1, 564, 22), max = LayoutRect(520, 1, 541, 22),
              min = LayoutRect(497, 1, 518, 22), help = LayoutRect(470, 1, 491, 22),
              user = LayoutRect(550, 5, 560, 15), item = LayoutRect(400, 1, 450, 22),
              spacer = LayoutRect(300, 1, 350, 22), disabled = LayoutRect(250, 1, 270, 22);
  // Every case builds its inputs afresh; closeCode sets the close element's code, which is 20
  // normally and 2 when disabled.
  const auto form = [&](std::int32_t closeCode) {
    TacHitInputs in;
    in.Elements = {{close, closeCode, TacHitKind::Close},
                   {max, 9},
                   {min, 8},
                   {help, 21},
                   {user, 1003},
                   {disabled, 1},
                   {item, 2001},
                   {spacer, 1, TacHitKind::Spacer}};
    in.FormSize = {568, 300};
    in.Sizeable = true;
    in.BorderWidth = in.PlainWidthSkin = in.PlainWidthSystem = 4;
    in.StdCaption = in.CaptionPlain = 19;
    in.IconRect = LayoutRect(6, 3, 22, 19);
    in.Grip = TPoint{551, 283};
    return in;
  };
  struct TCase {
    const char* Name;
    TPoint P;
    std::int32_t Code;
  };
  const TCase cases[] = {
      {"close", {545, 10}, 20},
      {"user button over close", {555, 10}, 1003},
      {"maximize", {530, 10}, 9},
      {"minimize", {500, 10}, 8},
      {"help", {480, 10}, 21},
      {"item", {420, 10}, 2001},
      {"spacer", {320, 10}, 2},
      {"disabled user button", {260, 10}, 2},
      {"icon", {10, 10}, 3},
      {"caption", {200, 10}, 2},
      {"left", {1, 100}, 10},
      {"right", {566, 100}, 11},
      {"top", {200, 1}, 12},
      {"top left", {1, 1}, 13},
      {"top right", {566, 2}, 14},
      {"bottom", {200, 298}, 15},
      {"bottom left", {2, 298}, 16},
      {"bottom right", {566, 298}, 17},
      {"grip", {555, 290}, 17},
      {"client", {200, 100}, 1},
      {"first client row", {200, 23}, 1},
  };
  for (const TCase& c : cases) {
    TacHitInputs in = form(20);
    in.P = c.P;
    EXPECT_EQ(CaptionHitTest(in), c.Code) << c.Name;
  }

  TacHitInputs disabledClose = form(2);
  disabledClose.P = {545, 10};
  EXPECT_EQ(CaptionHitTest(disabledClose), 2);

  TacHitInputs zoomed = form(20);
  zoomed.Maximized = true;
  zoomed.Grip.reset();
  for (TPoint p : {TPoint{1, 100}, TPoint{200, 1}, TPoint{566, 298}}) {
    zoomed.P = p;
    // With the form maximized and no grip, the borders give no sizing codes; every answer is below
    // 10.
    EXPECT_LT(CaptionHitTest(zoomed), 10) << p.X << "," << p.Y;
  }

  TacHitInputs menu = form(20);
  menu.MenuHeight = 19;
  menu.MenuLines = 2;
  for (std::int32_t y : {23, 40, 61}) {
    menu.P = {200, y};
    // Two menu lines of 19 cover y 23 to 61, which answer 5; y 62 is the client again.
    EXPECT_EQ(CaptionHitTest(menu), 5) << y;
  }
  menu.P = {200, 62};
  EXPECT_EQ(CaptionHitTest(menu), 1);

  // A maximized MDI child's buttons on the last menu row; the rest of the row stays the menu's.
  menu.MenuLineButtons = {{{540, 45, 556, 59}, 101}, {{523, 45, 539, 59}, 102}, {{506, 45, 522, 59}, 103}};
  // The MDI buttons lie within y 45 to 59 on the second menu line; x 560 is past the right edge of
  // 556, so it stays the menu's 5.
  for (auto [x, code] : {std::pair{545, 101}, {530, 102}, {510, 103}, {560, 5}, {200, 5}}) {
    menu.P = {x, 50};
    EXPECT_EQ(CaptionHitTest(menu), code) << x;
  }
}
