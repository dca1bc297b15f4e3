// Where a pop-up opens on a 1024 x 768 work area, and the frames of its reveal.
#include "skin/windows/popupgeometry.h"

#include <gtest/gtest.h>

namespace {
constexpr TRect WorkArea{0, 0, 1024, 768};
constexpr TSize Form{200, 150};
constexpr TPoint Under{-1, -1};
}  // namespace

// Each case passes the same 200 x 150 form as both sizes and checks the final rectangle and the
// direction flags; a direction of 0 means the pop-up opens below and to the right as asked.
TEST(PopupPlacement, UnderAboveAndPushedLeftByTheWorkArea) {
  struct TCase {
    const char* Name;
    TRect Anchor;
    TPoint Requested;
    bool AtPoint;
    TRect Bounds;
    std::int32_t Direction;
  };
  // Traced numbers: below the control the top is the anchor's bottom minus 2 (300 → 298, bottom
  // 448). Flipping happens because 698 + 150 passes 768, so the bottom becomes the anchor's top
  // minus 1 (679, top 529). With the anchor top at 100 the flipped top would be -51 and is clamped
  // to 0. Pushed left, the right edge meets 1024; at a point it stops at 1023.
  const TCase cases[] = {
      {"under the control", {100, 280, 220, 300}, Under, false, {100, 298, 300, 448}, 0},
      {"at the asked place", {100, 280, 220, 300}, {40, 50}, false, {40, 50, 240, 200}, 0},
      {"flipped above", {100, 680, 220, 700}, Under, false, {100, 529, 300, 679}, PopupAbove},
      {"flipped, clamped to the top", {100, 100, 220, 700}, Under, false, {100, 0, 300, 150},
       PopupAbove},
      {"pushed left", {900, 280, 1000, 300}, Under, false, {824, 298, 1024, 448},
       PopupPushedLeft},
      {"at a point, pushed left", {900, 300, 900, 300}, Under, true, {823, 298, 1023, 448},
       PopupPushedLeft},
      {"at a point, both", {900, 700, 900, 700}, Under, true, {823, 549, 1023, 699},
       PopupAbove | PopupPushedLeft},
  };
  for (const TCase& c : cases) {
    // Under as the requested point leaves the anchor to decide the place; any other point is used
    // as the top-left corner.
    const TPopupPlacement p = PlacePopup(c.Anchor, WorkArea, Form, Form, c.Requested, c.AtPoint);
    EXPECT_EQ(p.Bounds, c.Bounds) << c.Name;
    EXPECT_EQ(p.AnimDirection, c.Direction) << c.Name;
  }
}

TEST(PopupReveal, GrowingDownElevenFramesShrinkTheHiddenPartByThreeAndAHalf) {
  // Arguments as the cases read them: full width 300, height 200, starting width 120, direction
  // flags, time 120 ms and the form's alpha 255. The frame count works out as time / 12 + 1 here
  // (120 → 11, 36 → 4, 11 → none).
  const auto frames = RevealFrames(300, 200, 120, 0, 120, 255);
  ASSERT_EQ(frames.size(), 11u);
  // Alpha climbs by about 255 / 10 per frame, reaches 255 on the tenth frame, and the last frame
  // repeats it.
  const int alphas[] = {26, 51, 76, 102, 128, 153, 178, 204, 230, 255, 255};
  // The hidden height goes 200, 57, 16, 5, 1, 0, each about the previous one over 3.5. The hidden
  // width starts at 300 - 120 = 180 and goes 51, 15, 4, 1, 0.
  const int heights[] = {0, 143, 184, 195, 199, 200, 200, 200, 200, 200, 200};
  const int widths[] = {120, 249, 285, 296, 299, 300, 300, 300, 300, 300, 300};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].Alpha, alphas[i]) << i;
    EXPECT_EQ(frames[i].Part.Bottom - frames[i].Part.Top, heights[i]) << i;
    EXPECT_EQ(frames[i].Part.Right - frames[i].Part.Left, widths[i]) << i;
    EXPECT_EQ(frames[i].Part.Left, 0) << i;
    EXPECT_EQ(frames[i].Part.Top, 0) << i;
  }
}

TEST(PopupReveal, AboveAndPushedLeftGrowFromTheBottomRightCorner) {
  const auto frames = RevealFrames(300, 200, 120, PopupAbove | PopupPushedLeft, 36, 200);
  ASSERT_EQ(frames.size(), 4u);
  // The first frame is 120 wide and zero high, pinned to the right and bottom edges: 300 - 120 =
  // 180.
  EXPECT_EQ(frames[0].Part, (TRect{180, 200, 300, 200}));
  EXPECT_EQ(frames[1].Part, (TRect{86, 57, 300, 200}));  // 300 / 3.5 and 200 / 3.5 still hidden
  EXPECT_EQ(frames[3].Part.Right, 300);
  EXPECT_EQ(frames[3].Part.Bottom, 200);
  EXPECT_EQ(frames[2].Alpha, 200);  // 66.7 per frame, capped at the form's own alpha
  EXPECT_EQ(frames[3].Alpha, 200);
}

TEST(PopupReveal, BelowTwelveMillisecondsThereAreNoFrames) {
  EXPECT_TRUE(RevealFrames(300, 200, 120, 0, 11, 255).empty());
}
