// The extended-border window's geometry: offsets, region, hit test, shadow and the placements of
// its drags and double clicks, with the "Counter" skin's shadow (9, 9, 9, 9).
#include "skin/windows/bordergeometry.h"

#include <gtest/gtest.h>

namespace {

// The shadow reaches 9 pixels out on each side.
constexpr TRect CounterShadow{9, 9, 9, 9};

// A 318 x 248 border window around a sizeable form: plain border 4, caption 30, no menu.
TacBorderHitInputs CounterFrame(std::int32_t drawMode, std::int32_t exBorderWidth) {
  // The border window is 318 × 248. The close, maximize and minimize buttons lie right to left,
  // each 20 × 20 and 2 pixels apart, with the caption icon at 14, 14.
  TacBorderHitInputs in;
  in.Size = {318, 248};
  in.Shadow = CounterShadow;
  in.Skin.DrawMode = drawMode;
  in.Skin.BorderWidth = exBorderWidth;
  in.WindowBorderWidth = 8;
  in.PlainBorderWidth = 4;
  in.CaptionHeight = 30;
  in.IconRect = {14, 14, 30, 30};
  in.Buttons.MaxShown = true;
  in.Buttons.MinShown = true;
  in.Buttons.Close = {280, 14, 300, 34};
  in.Buttons.Max = {258, 14, 278, 34};
  in.Buttons.Min = {236, 14, 256, 34};
  return in;
}

}  // namespace

TEST(BorderGeometry, OffsetsPlaceTheFormInsideTheBorderWindow) {
  EXPECT_EQ(BorderOffsetX(4, 8, CounterShadow), 5);
  // Caption 22 without the skin, title 30: the title's excess and the shadow lie above the form.
  EXPECT_EQ(BorderOffsetY(false, 0, CounterShadow, 30, 8, 22), 9);
  // Against the case above, the 8-pixel difference (9 − 1) is the title's excess of 30 − 22.
  EXPECT_EQ(BorderOffsetY(false, 0, CounterShadow, 30, 8, 0), 1) << "no caption, no title";
  EXPECT_EQ(BorderOffsetY(true, 10, CounterShadow, 30, 8, 22), 23) << "extra caption height";
}

TEST(BorderGeometry, HitTestAnswersBandsCaptionAndButtons) {
  // These are the Windows hit-test codes the geometry answers with.
  constexpr std::int32_t HTCAPTION = 2, HTSYSMENU = 3, HTMENU = 5, HTMINBUTTON = 8,
                         HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPRIGHT = 14,
                         HTBOTTOMRIGHT = 17, HTCLOSE = 20;
  struct Case {
    const char* Name;
    std::int32_t DrawMode, ExBorderWidth;
    TPoint P;
    std::int32_t Code;
  };
  // In mode 0, the left band reaches into the 9-pixel shadow by a depth set by the border width:
  // width 3 reaches x 3 to 8, and width 9 reaches all of it down to x 0. The right band starts at
  // the shadow's inner edge, 318 − 9 = 309.
  const Case cases[] = {
      {"mode 1: the top band is 4 deep", 1, 4, {150, 13}, HTTOP},
      {"mode 1: 5 below the edge is caption", 1, 4, {150, 14}, HTCAPTION},
      {"mode 1: left band is the frame width", 1, 4, {17, 120}, HTLEFT},
      {"mode 1: outside the outer rectangle", 1, 4, {3, 120}, -1},
      {"mode 0, width 3: 6 pixels into the shadow", 0, 3, {3, 120}, HTLEFT},
      {"mode 0, width 3: not 7", 0, 3, {2, 120}, -1},
      {"mode 0, width 9: 9 pixels", 0, 9, {0, 120}, HTLEFT},
      {"mode 0: right band from the inner edge", 0, 4, {309, 120}, HTRIGHT},
      {"mode 0: top right corner", 0, 4, {312, 5}, HTTOPRIGHT},
      {"caption icon", 1, 4, {20, 20}, HTSYSMENU},
      {"close", 1, 4, {290, 20}, HTCLOSE},
      {"minimize", 1, 4, {240, 20}, HTMINBUTTON},
      {"inside the frame, below the caption", 1, 4, {150, 120}, -1},
  };
  for (const Case& c : cases) {
    const TacBorderHitInputs in = CounterFrame(c.DrawMode, c.ExBorderWidth);
    EXPECT_EQ(BorderHitTest(in, c.P), c.Code) << c.Name;
  }
  TacBorderHitInputs menu = CounterFrame(1, 4);
  menu.MenuHeight = 20;
  // A 20-pixel menu height puts y 50 on the menu line.
  EXPECT_EQ(BorderHitTest(menu, {150, 50}), HTMENU);
  menu.Maximized = true;
  EXPECT_EQ(BorderHitTest(menu, {150, 13}), HTCAPTION) << "no resize bands when maximized";
  TacBorderHitInputs grip = CounterFrame(1, 4);
  // The grip answers only when it is shown and the skin has its image.
  grip.GripShown = grip.GripElement = true;
  grip.GripTopLeft = {290, 220};
  EXPECT_EQ(BorderHitTest(grip, {295, 225}), HTBOTTOMRIGHT);
  grip.GripElement = false;
  EXPECT_EQ(BorderHitTest(grip, {295, 225}), -1) << "a skin without the grip image";
  TacBorderHitInputs disabled = CounterFrame(1, 4);
  disabled.OwnerDisabled = true;
  // A disabled owner answers −1 on the resize band, on the close button and on the caption alike.
  for (TPoint p : {TPoint{150, 13}, TPoint{290, 20}, TPoint{150, 20}})
    EXPECT_EQ(BorderHitTest(disabled, p), -1);
}

TEST(BorderGeometry, OverlappingSideBandsLetTheRightOneDecide) {
  TacBorderHitInputs in = CounterFrame(1, 4);
  // At 12 pixels wide with a 2-pixel shadow, the left and right bands overlap. The right one wins:
  // 11, 14 and 17 are its side, top corner and bottom corner.
  in.Size = {12, 200};
  in.Shadow = {2, 2, 2, 2};
  // No buttons and no system menu, so nothing but the bands answers at y 3.
  in.Buttons = {};
  in.Buttons.HasSystemMenu = false;
  EXPECT_EQ(BorderHitTest(in, {5, 100}), 11);
  EXPECT_EQ(BorderHitTest(in, {5, 3}), 14);
  EXPECT_EQ(BorderHitTest(in, {5, 197}), 17);
}

TEST(BorderGeometry, CaptionButtonsAreNumberedInOrder) {
  TacCaptionButtons b;
  b.MaxShown = b.MinShown = true;
  b.Close = {80, 0, 100, 20};
  b.Max = {60, 0, 80, 20};
  b.Min = {40, 0, 60, 20};
  // A hidden title button still takes its number: the next one answers 1001, not 1000.
  b.TitleButtons = {{{20, 0, 40, 20}, false, true},
                    {{20, 0, 40, 20}, true, true},
                    {{0, 0, 20, 20}, true, false}};
  // Title items are numbered from 2000; the second item's last flag marks it as down.
  b.Items = {{{100, 0, 120, 20}, true, true}, {{120, 0, 140, 20}, true, true, true}};
  EXPECT_EQ(CaptionButtonHit(b, {25, 5}), 1001);
  EXPECT_EQ(CaptionButtonHit(b, {5, 5}), -1) << "disabled";
  EXPECT_EQ(CaptionButtonHit(b, {105, 5}), 2000);
  EXPECT_EQ(CaptionButtonHit(b, {125, 5}), -1) << "a tab item that is down";
  b.CloseEnabled = false;
  // Without a close, the same point answers the caption code 2.
  EXPECT_EQ(CaptionButtonHit(b, {85, 5}), 2) << "a disabled close is caption";
  b.MaxEnabled = false;
  // With maximize disabled, 9 still answers because restore is enabled; with both disabled, the
  // point is caption.
  EXPECT_EQ(CaptionButtonHit(b, {65, 5}), 9) << "restore still enabled";
  b.RestoreEnabled = false;
  EXPECT_EQ(CaptionButtonHit(b, {65, 5}), 2);
  // Without maximize the minimize button takes number 2.
  b.MaxShown = false;
  EXPECT_EQ(CaptionButtonHit(b, {45, 5}), 8);
  b.Dialog = true;
  // In a dialog, a disabled close answers 0 instead of the caption.
  EXPECT_EQ(CaptionButtonHit(b, {85, 5}), 0) << "a dialog's disabled close is nowhere";
  EXPECT_EQ(CaptionButtonHit(b, {105, 5}), -1) << "dialogs have no title items";
}

TEST(BorderGeometry, ShadowPointsAreOutsideTheResizeReach) {
  const TacExBorderSkin mode0{0, 3};
  // In mode 0 with width 3, x 2 lies past the resize reach and is shadow, while x 3 is within
  // reach.
  EXPECT_TRUE(PointAboveTheShadow({318, 248}, CounterShadow, mode0, false, {2, 120}));
  EXPECT_FALSE(PointAboveTheShadow({318, 248}, CounterShadow, mode0, false, {3, 120}));
  EXPECT_FALSE(PointAboveTheShadow({318, 248}, CounterShadow, mode0, true, {0, 0}))
      << "a maximized form has no shadow";
  const TacExBorderSkin mode1{1, 4, 0, 2, 2, 2, 2};
  // In mode 1, (7, 7) is not shadow, while (6, 120) on the left side is.
  EXPECT_FALSE(PointAboveTheShadow({318, 248}, CounterShadow, mode1, false, {7, 7}));
  EXPECT_TRUE(PointAboveTheShadow({318, 248}, CounterShadow, mode1, false, {6, 120}));
}

TEST(BorderGeometry, RegionCutsTheClientHoleOrTheStripAboveTheWorkArea) {
  TacBorderRegionInputs in;
  in.Size = {318, 248};
  in.Shadow = CounterShadow;
  in.WindowBorderWidth = 4;
  in.ClientHole = {17, 52, 301, 235};
  // Without a blend move, the region is the whole window less the client hole.
  TacBorderRegion r = BorderRegion(in);
  ASSERT_FALSE(r.Empty);
  EXPECT_EQ(r.Base, (TRect{0, 0, 318, 248}));
  EXPECT_EQ(r.Cut, in.ClientHole);

  in.FormState = 0x80;  // a blend-move dragged 20 pixels above the work area
  in.Top = -20;
  r = BorderRegion(in);
  // Dragged 20 pixels above the work area, the top 20 rows are cut.
  EXPECT_EQ(r.Cut, (TRect{0, 0, 318, 20}));
  EXPECT_TRUE(r.MovRgnChanged);
  in.Top = 5;
  r = BorderRegion(in);
  // Below the work area's top nothing is cut, the region is empty and MovRgnChanged stays false.
  EXPECT_TRUE(r.Empty);
  EXPECT_FALSE(r.MovRgnChanged);

  in.FormState = 0x1000;
  in.Maximized = true;
  in.ExtraBorderWidth = 2;
  r = BorderRegion(in);
  // A maximized form's region skips the shadow and window border on each side (9 + 4 = 13 at the
  // top) and also the extra border width on the left, right and bottom sides (9 + 4 + 2 = 15), so
  // 318 − 15 = 303 and 248 − 15 = 233; there is no cut.
  EXPECT_EQ(r.Base, (TRect{15, 13, 303, 233}));
  EXPECT_FALSE(r.Cut.has_value());
}

TEST(BorderGeometry, ClientHoleFollowsTheSizeBeingMadeWhileResizing) {
  TacClientHoleInputs in;
  in.OffsetX = 17;
  in.OffsetY = 52;
  in.Client = {284, 183};
  in.Form = {300, 230};
  in.VertBarWidth = 16;
  // Right = 17 + 284 + 16 with the bar's width; bottom = 52 + 183.
  EXPECT_EQ(ProviderClientHole(in), (TRect{17, 52, 317, 235})) << "the skinned bar is inside";
  in.Sizing = true;
  in.LastClient = {300, 300};
  in.NewSize = {280, 0};
  in.MinSize = {100, 100};
  // While sizing, the new width of 280 gives a hole 264 wide. A new height of 0 leaves the client
  // height of 183.
  EXPECT_EQ(ProviderClientHole(in), (TRect{17, 52, 281, 235}));
  in.LastClient = {250, 150};
  // The hole is limited to the last client: 264 becomes 250 and 183 becomes 150.
  EXPECT_EQ(ProviderClientHole(in), (TRect{17, 52, 267, 202})) << "grown past the last client";
  in.FirstShowing = true;
  // While first showing, the sizing values are ignored.
  EXPECT_EQ(ProviderClientHole(in), (TRect{17, 52, 317, 235}));
}

TEST(BorderGeometry, DraggingAMaximizedFormRestoresItPastFivePixels) {
  // A move of 5 pixels on each axis is not enough.
  EXPECT_FALSE(DraggedRestorePosition({500, 300}, {505, 295}, 300).has_value());
  // The form is centred on the cursor with 300 / 2 = 150: 506 − 150 = 356, and its top is 300 − 8.
  EXPECT_EQ(DraggedRestorePosition({500, 300}, {506, 300}, 300), (TPoint{356, 292}));
  // A cursor y within 0 to 24 puts the top at −8.
  EXPECT_EQ(DraggedRestorePosition({500, 10}, {506, 24}, 300), (TPoint{356, -8}));
  // An odd width rounds down: 301 / 2 = 150, so x 350; a y of 25 gives 25 − 8 = 17.
  EXPECT_EQ(DraggedRestorePosition({500, 10}, {500, 25}, 301), (TPoint{350, 17}));
}

TEST(BorderGeometry, ADoubleClickStretchesAndASecondRestores) {
  const TacStretch form{120, 300};
  // The span 0 to 1024, less 2 at each end, gives Pos 2 and Size 1020.
  const TacStretch wide = ToggleStretch(form, 0, 1024, 2, 2);
  EXPECT_EQ(wide.Pos, 2);
  EXPECT_EQ(wide.Size, 1020);
  EXPECT_TRUE(wide.Stretched);
  // The stretched value carries what it needs to give back 120 and 300.
  const TacStretch back = ToggleStretch(wide, 0, 1024, 2, 2);
  EXPECT_EQ(back.Pos, 120);
  EXPECT_EQ(back.Size, 300);
  EXPECT_FALSE(back.Stretched);
}
