// The frame geometry of skinned forms, with the system metrics Wine reports (frame 4, dialog
// frame 3, caption 19, small caption 16, menu 19).
#include "skin/windows/framemetrics.h"

#include <gtest/gtest.h>

namespace {

// The caption style is the border bit and the dialog-frame bit together; sizeable styles add the
// thick-frame bit.
constexpr std::uint32_t CaptionStyle = FrameStyleBorder | FrameStyleDlgFrame;

// A form window of that border style and client size, its frame as the system makes it.
TacFrameInputs FramedForm(TacFrameStyle style, TSize client) {
  TacFrameInputs in;
  in.BorderStyle = style;
  in.ClientSize = client;
  // The window size is the client size plus what the system frame adds. None adds nothing.
  // Sizeable styles add 4 per side and other captioned styles 3 per side, plus a 19 caption or a
  // 16 small caption. A Single 588 x 128 client makes a 594 x 153 window.
  switch (style) {
    case TacFrameStyle::None:
      in.WindowSize = client;
      break;
    case TacFrameStyle::Sizeable:
    case TacFrameStyle::SizeToolWin:
      in.Style = CaptionStyle | FrameStyleThick;
      in.WindowSize = {client.cx + 8, client.cy + 8 + (style == TacFrameStyle::Sizeable ? 19 : 16)};
      break;
    default:
      in.Style = CaptionStyle;
      in.WindowSize = {client.cx + 6,
                       client.cy + 6 + (style == TacFrameStyle::ToolWindow ? 16 : 19)};
      break;
  }
  return in;
}

}  // namespace

TEST(FrameMetrics, TheRegistersFormsAndTheOtherBorderStyles) {
  struct TCase {
    const char* Name;
    TacFrameInputs In;
    std::int32_t Caption, Width, Height, Header, OffsetX, OffsetY, CaptionWidth;
  };
  // Iconic variants check that the caption height and caption width stay set while the borders can
  // be zero.
  TacFrameInputs iconicNone = FramedForm(TacFrameStyle::None, {300, 200});
  iconicNone.Iconic = true;
  TacFrameInputs iconicMain = FramedForm(TacFrameStyle::Single, {300, 200});
  iconicMain.Iconic = iconicMain.IsMainForm = true;
  // Each row gives caption, border width, border height, header, X offset, Y offset and caption
  // width. In the Single row the header is 19 + 3 = 22 and the caption width 588 + 2 x 3 = 594; in
  // the Sizeable row 19 + 4 = 23 and 560 + 8 = 568.
  const TCase cases[] = {
      {"bsSingle (TForm4)", FramedForm(TacFrameStyle::Single, {588, 128}), 19, 3, 3, 22, 3, 22,
       594},
      {"bsSizeable (TForm14)", FramedForm(TacFrameStyle::Sizeable, {560, 234}), 19, 4, 4, 23, 4, 23,
       568},
      {"bsToolWindow", FramedForm(TacFrameStyle::ToolWindow, {200, 100}), 16, 3, 3, 19, 3, 19, 206},
      {"bsSizeToolWin", FramedForm(TacFrameStyle::SizeToolWin, {200, 100}), 16, 4, 4, 20, 4, 20,
       208},
      {"bsNone", FramedForm(TacFrameStyle::None, {300, 200}), 0, 0, 0, 0, 0, 0, 300},
      {"bsNone, iconic, not the main form", iconicNone, 19, 0, 0, 0, 0, 0, 160},
      {"iconic main form", iconicMain, 19, 3, 3, 25, 3, 22, 306},
  };
  for (const TCase& c : cases) {
    // -1 means no menu row count is stored yet. FrameOffsetY takes it by reference and may fill it
    // in, so each row starts fresh.
    std::int32_t lines = -1;
    EXPECT_EQ(FrameCaptionHeight(c.In, true), c.Caption) << c.Name;
    EXPECT_EQ(FrameBorderWidth(c.In, true), c.Width) << c.Name;
    EXPECT_EQ(FrameBorderHeight(c.In, true), c.Height) << c.Name;
    EXPECT_EQ(FrameHeaderHeight(c.In), c.Header) << c.Name;
    EXPECT_EQ(FrameOffsetX(c.In), c.OffsetX) << c.Name;
    EXPECT_EQ(FrameOffsetY(c.In, lines), c.OffsetY) << c.Name;
    EXPECT_EQ(FrameCaptionWidth(c.In), c.CaptionWidth) << c.Name;
  }
}

TEST(FrameMetrics, AChildWindowWithoutBorderStyleStillHasAFrame) {
  TacFrameInputs in = FramedForm(TacFrameStyle::None, {100, 100});
  in.Style = FrameStyleChild | CaptionStyle;
  // With the child bit and the caption bits set, the form has a frame even though its border style
  // is None.
  EXPECT_TRUE(FormHasFrame(in));
  EXPECT_EQ(FrameCaptionHeight(in, true), 19);
}

TEST(FrameMetrics, ExtendedBordersWidenTheImageAndLeaveOnlyTheFormsBorderVertically) {
  TacFrameInputs in = FramedForm(TacFrameStyle::Sizeable, {560, 234});
  in.HasBorderForm = in.BorderFormHasManager = true;
  in.FrameAnswer = 4;
  in.ExBorderWidth = 6;
  in.ExTitleHeight = 30;
  in.ExMaxHeight = 24;
  in.FormBorderWidth = 2;
  in.FormShadowSize = {5, 3, 7, 9};
  in.BorderFormCaptionSkin = 40;
  in.BorderFormCaptionPlain = 19;
  // The border width with extended borders counts 6 + the form's 2; without them it is the 6
  // alone. Vertically only the form's 2 is left.
  EXPECT_EQ(FrameBorderWidth(in, true), 8);
  EXPECT_EQ(FrameBorderWidth(in, false), 6);
  EXPECT_EQ(FrameBorderHeight(in, true), 2);
  EXPECT_EQ(ExtraBorderWidth(in), 2);
  // The extra caption is the skinned caption 40 less the plain 19 and the frame answer 4: 17.
  EXPECT_EQ(ExtraCaptionHeight(in), 40 - 19 - 4);
  EXPECT_EQ(FrameCaptionHeight(in, true), 30);
  EXPECT_EQ(FrameCaptionHeight(in, false), 19);
  EXPECT_EQ(FrameHeaderHeight(in), 30);
  // The left offset adds the left shadow 5 to the border 8. The top offset adds the top shadow 3
  // to the title 30 and the form border 2. The caption width adds both side shadows, 5 and 7, to
  // the window width and two form borders.
  EXPECT_EQ(FrameOffsetX(in), 8 + 5);
  std::int32_t lines = -1;
  EXPECT_EQ(FrameOffsetY(in, lines), 30 + 2 + 3);
  EXPECT_EQ(FrameCaptionWidth(in), 568 + 2 * 2 + 5 + 7);
  in.Zoomed = true;
  EXPECT_EQ(FrameCaptionHeight(in, true), 24);
  in.SysExHeight = true;
  // With the system's extended height the caption takes the larger of ExMaxHeight and the system
  // caption + 4. Here that is 24 against 23; with 20 against 23 it is 23.
  EXPECT_EQ(FrameCaptionHeight(in, true), 24) << "at least the system caption + 4";
  in.ExMaxHeight = 20;
  EXPECT_EQ(FrameCaptionHeight(in, true), 23);
}

TEST(FrameMetrics, ASizeableFrameWithABorderFormButNoManagerCountsFourMoreFromWindows8) {
  TacFrameInputs in = FramedForm(TacFrameStyle::Sizeable, {100, 100});
  in.HasBorderForm = true;
  // Four more are counted only from version level 8, and only when the first flag is set; the
  // plain border width is then 0.
  EXPECT_EQ(WindowBorderWidth(in, true, true), 4);
  in.VersionLevel = 8;
  EXPECT_EQ(WindowBorderWidth(in, true, true), 8);
  EXPECT_EQ(WindowBorderWidth(in, false, true), 4);
  EXPECT_EQ(PlainBorderWidth(in, true), 0);
}

TEST(FrameMetrics, TheFormsOwnSkinnedScrollBarsTakeTheirPlace) {
  TacFrameInputs in = FramedForm(TacFrameStyle::Sizeable, {560, 234});
  in.Skinned = true;
  in.HorzBarShown = in.VertBarShown = true;
  in.HorzBarThickness = in.VertBarThickness = 17;
  // The window's client area has lost the bars' room to its non-client part.
  in.ClientSize = {560 - 17, 234 - 17};
  std::int32_t lines = -1;
  EXPECT_EQ(FrameOffsetX(in), 4);
  EXPECT_EQ(FrameOffsetY(in, lines), 23);
  EXPECT_EQ(FrameHeaderHeight(in), 23);
}

TEST(FrameMetrics, MenuRowsAreCountedOnceUntilTheCacheIsReset) {
  TacFrameInputs in = FramedForm(TacFrameStyle::Sizeable, {400, 200});
  in.HasMenu = true;
  in.MenuItemCount = 12;
  in.MenuHasVisibleItem = true;
  in.FormTop = 100;
  // Three rows of 19 - 1: the client starts below the third.
  in.WindowSize.cy += 3 * 18;
  in.MenuItem0Bottom = 100 + 4 + 19 + 18;
  std::int32_t lines = -1;
  EXPECT_EQ(MenuLinesCount(in, lines), 3);
  EXPECT_EQ(lines, 3);
  // While `lines` holds a count, the item's position is not asked again. Resetting it to -1 makes
  // the count be worked out again from bottom 1000, which gives 1.
  in.MenuItem0Bottom = 1000;
  EXPECT_EQ(MenuLinesCount(in, lines), 3) << "cached";
  lines = -1;
  EXPECT_EQ(MenuLinesCount(in, lines), 1);
  EXPECT_EQ(MenuHeight(in), 18);
  // With no first item to ask, the count is 0 and `lines` keeps -1.
  in.MenuItem0Bottom.reset();
  lines = -1;
  EXPECT_EQ(MenuLinesCount(in, lines), 0);
  EXPECT_EQ(lines, -1) << "nothing stored when the item cannot be asked";
  in.BorderStyle = TacFrameStyle::Dialog;
  EXPECT_FALSE(HasMenuLine(in));
  EXPECT_FALSE(MenuPresent(in));
  EXPECT_EQ(MenuHeight(in), 0);
}

TEST(FrameMetrics, CaptionButtonsWithoutElementsAndWithSpacing) {
  TacFrameInputs in = FramedForm(TacFrameStyle::Single, {300, 200});
  // Without skin elements the caption buttons are 21 square and MDI buttons 16.
  EXPECT_EQ(CaptionButtonWidth(in, tgClose), 21);
  EXPECT_EQ(CaptionButtonHeight(in), 21);
  EXPECT_EQ(MDIButtonWidth(in), 16);
  EXPECT_EQ(MDIButtonHeight(in), 16);
  EXPECT_EQ(CaptionButtonWidth(in, tgNone), 21);

  in.BIRightMargin = 2;
  in.BISpacing = 2;
  in.SystemMenuMade = true;
  in.VisibleMax = in.VisibleMin = true;
  in.UserButtonGlyphWidths = {0, 0};  // two user buttons of 21, visible or not
  EXPECT_EQ(CaptionButtonsWidth(in), 121);
  EXPECT_EQ(SysButtonsCount(in), 3);
  EXPECT_EQ(TitleBarElementWidth(in, 10), 141);
  in.BigButtons = false;
  // Without big buttons the width is 2 + five buttons of 21 + 6 between them: 113.
  EXPECT_EQ(CaptionButtonsWidth(in), 2 + 21 + 21 + 21 + 6 + 21 + 21);
  in.SystemMenuIcon = false;
  EXPECT_EQ(SysButtonsCount(in), 0);

  // Skin elements now set the sizes. Close is 25 x 18 and the small close gives MDI buttons 14.
  in.TitleGlyphs[tgClose] = {25, 18, true};
  in.TitleGlyphs[tgSmallClose] = {14, 12, true};
  in.UserButtonElement = {60, 20, true};
  in.UserButtonImageCount = 3;
  in.UserButtonGlyphWidths = {30};
  EXPECT_EQ(CaptionButtonWidth(in, tgClose), 25);
  EXPECT_EQ(CaptionButtonHeight(in), 18);
  EXPECT_EQ(MDIButtonWidth(in), 14);
  EXPECT_EQ(UserButtonWidth(in, 0), 32) << "the glyph + 2 beats 60 / 3";
}

TEST(FrameMetrics, TheCaptionIconSnapsToItsSizes) {
  struct TCase {
    std::int32_t Height, Size;
  };
  // Heights snap to icon sizes in bands: 9 to 16 give 8, 17 to 47 give 16, 48 to 64 give 24 and 65
  // gives 32, while 8 gives 1.
  const TCase snaps[] = {{8, 1}, {9, 8}, {16, 8}, {17, 16}, {47, 16}, {48, 24}, {64, 24}, {65, 32}};
  for (const TCase& c : snaps) EXPECT_EQ(SnapIconSize(c.Height), c.Size) << c.Height;

  TacFrameInputs in = FramedForm(TacFrameStyle::Single, {300, 200});
  // A caption of 22 with a top margin of 4 gives an icon height of 16.
  in.CyCaption = 22;
  in.BITopMargin = 4;
  EXPECT_EQ(FrameTitleIconHeight(in), 16);
  EXPECT_EQ(FrameTitleIconWidth(in), 16) << "an empty glyph";
  in.TitleIconGlyphWidth = 16;
  EXPECT_EQ(FrameTitleIconWidth(in), 12) << "16 x 16 / 22 = 11.64";
  in.TitleIconGlyphWidth = 11;  // 16 x 11 / 22 = 8, exactly
  EXPECT_EQ(FrameTitleIconWidth(in), 8);
  in.CyCaption = 20;
  in.BITopMargin = 0;
  in.TitleIconGlyphWidth = 5;  // 16 x 5 / 20 = 4
  EXPECT_EQ(FrameTitleIconWidth(in), 4);
  in.TitleIconGlyphWidth = 25;  // 16 x 25 / 20 = 20
  EXPECT_EQ(FrameTitleIconWidth(in), 20);
  in.CyCaption = 32;
  in.TitleIconGlyphWidth = 6;  // 16 x 6 / 32 = 3
  EXPECT_EQ(FrameTitleIconWidth(in), 3);
  in.CyCaption = 48;
  in.TitleIconGlyphWidth = 3;  // 24 x 3 / 48 = 1.5: the even neighbour
  EXPECT_EQ(FrameTitleIconWidth(in), 2);
  in.TitleIconGlyphWidth = 5;  // 2.5
  EXPECT_EQ(FrameTitleIconWidth(in), 2);
  in.TitleIconGlyphWidth = 7;  // 3.5
  EXPECT_EQ(FrameTitleIconWidth(in), 4);

  // Explicit icon sizes replace the scaled ones.
  in.TitleIconWidth = 20;
  in.TitleIconHeight = 18;
  EXPECT_EQ(FrameTitleIconWidth(in), 20);
  EXPECT_EQ(FrameTitleIconHeight(in), 18);

  // Each lambda hides the icon in one way, and each is tried on its own copy of the inputs. The
  // unary + turns each lambda into a plain function pointer, so the list has one element type.
  for (auto hide : {+[](TacFrameInputs& i) { i.TitleIconVisible = false; },
                    +[](TacFrameInputs& i) { i.ShowAppIcon = false; },
                    +[](TacFrameInputs& i) { i.WindowHasSystemMenu = false; },
                    +[](TacFrameInputs& i) { i.BorderStyle = TacFrameStyle::Dialog; }}) {
    TacFrameInputs hidden = in;
    hide(hidden);
    EXPECT_EQ(FrameTitleIconWidth(hidden), 0);
    EXPECT_EQ(FrameTitleIconHeight(hidden), 0);
  }
}

TEST(FrameMetrics, AnIconStillShownAfterTheCaptionStyleWentKeepsItsSnappedSize) {
  TacFrameInputs in = FramedForm(TacFrameStyle::Single, {300, 200});
  in.Style = 0;  // the caption style removed; the icon still counts as visible
  in.TitleIconGlyphWidth = 16;
  // With the caption style gone the caption height is 0, yet the icon counts as visible and takes
  // the size snapped from 0.
  ASSERT_EQ(FrameCaptionHeight(in, true), 0);
  EXPECT_EQ(FrameTitleIconWidth(in), SnapIconSize(0));
}

TEST(FrameMetrics, TheGripSitsInTheCornerInsideTheFrame) {
  TacFrameInputs in = FramedForm(TacFrameStyle::Sizeable, {292, 173});
  EXPECT_EQ(GripPosition(in, TSize{300, 200}, {10, 10}), (TPoint{285, 185}));
  // Without a window size the grip lies at the origin.
  EXPECT_EQ(GripPosition(in, std::nullopt, {10, 10}), (TPoint{0, 0}));
}

TEST(FrameMetrics, SnapDistanceAndTheBorderWidthAnswer) {
  // The signed distance is returned while it lies within the buffer, both ends included: 107 - 100
  // = 7, 110 gives 10 and 90 gives -10. At 111 it is 0.
  EXPECT_EQ(SnapDistance(107, 100, 10), 7);
  EXPECT_EQ(SnapDistance(110, 100, 10), 10);
  EXPECT_EQ(SnapDistance(90, 100, 10), -10);
  EXPECT_EQ(SnapDistance(111, 100, 10), 0);

  EXPECT_EQ(BorderWidthAnswer(0, 608, 600, 0, 99), 4);
  EXPECT_EQ(BorderWidthAnswer(0, 608, 600, 1, 99), 3);
  EXPECT_EQ(BorderWidthAnswer(6, 608, 600, 1, 99), 5) << "the bars' edge first";
  // A window width equal to the client width means no frame, so the asked metric, 99, comes back.
  EXPECT_EQ(BorderWidthAnswer(0, 600, 600, 0, 99), 99) << "no frame: the asked metric";
}
