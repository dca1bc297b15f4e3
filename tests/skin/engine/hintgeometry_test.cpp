// The hint's arrow corner near the monitor's edges, and the show animation's ticks: a fade in
// place, a slide by fifths with cross-fading, and the final opacity of a transparent section.
#include "skin/engine/hintgeometry.h"

#include <gtest/gtest.h>

#include "skin/engine/skindata.h"

namespace {

// The monitor is 1024 x 768 with its origin at (0, 0); each body placed on it is 100 x 40.
const TRect Monitor{0, 0, 1024, 768};

TEST(HintGeometry, TheArrowCornerTurnsToKeepTheBodyOnItsMonitor) {
  const struct {
    TPoint p;
    TacMousePosition preferred;
    TacHintPicture picture;
    TacMousePosition corner;
    // At (200, 763) a 40-high body cannot go below the point, so it flips above it: the top is 763
    // - 40 = 723 with corner images, and 728 for the skinned and single-image pictures. At (1000,
    // 763) the body flips both ways, so its left is 1000 - 100 = 900.
    TPoint topLeft;
  } cases[] = {
      {{200, 100}, mpLeftTop, TacHintPicture::CornerImages, mpLeftTop, {200, 100}},
      {{200, 763}, mpLeftTop, TacHintPicture::CornerImages, mpLeftBottom, {200, 723}},
      {{200, 763}, mpLeftTop, TacHintPicture::Skinned, mpLeftBottom, {200, 728}},
      {{200, 763}, mpLeftTop, TacHintPicture::SingleImage, mpLeftBottom, {200, 728}},
      {{1000, 763}, mpLeftTop, TacHintPicture::CornerImages, mpRightBottom, {900, 723}},
      {{5, 5}, mpRightBottom, TacHintPicture::CornerImages, mpLeftTop, {0, 0}},
      {{500, 300}, mpRightBottom, TacHintPicture::CornerImages, mpRightBottom, {400, 260}},
  };
  for (const auto& c : cases) {
    TRect r = Bounds(c.p.X, c.p.Y, 100, 40);
    EXPECT_EQ(GetArrowPos(r, c.p, TRect{}, c.preferred, Monitor, c.picture), c.corner) << c.p.X << "," << c.p.Y;
    EXPECT_EQ(r, Bounds(c.topLeft.X, c.topLeft.Y, 100, 40)) << c.p.X << "," << c.p.Y;
  }
  TRect r = Bounds(200, 763, 100, 40);
  // With no monitor given, nothing is adjusted, and the preferred corner stays even at y 763.
  EXPECT_EQ(GetArrowPos(r, {200, 763}, TRect{}, mpRightTop, std::nullopt, TacHintPicture::Skinned), mpRightTop);
}

TEST(HintGeometry, ShadowMarginsStayOutsideTheBodyThatIsPlaced) {
  // A 120 x 60 picture with a 10-pixel shadow all round: the 100 x 40 body is what must fit.
  TRect r = Bounds(190, 718, 120, 60);
  // The body spans y 728 to 768 and just fits, so neither the corner nor the rect changes.
  EXPECT_EQ(GetArrowPos(r, {200, 728}, TRect{10, 10, 10, 10}, mpLeftTop, Monitor, TacHintPicture::Skinned),
            mpLeftTop);
  EXPECT_EQ(r, Bounds(190, 718, 120, 60));
  TRect low = Bounds(190, 750, 120, 60);
  // Here the body would span y 760 to 800, so the picture flips up to 718, which puts the body at
  // 728 to 768.
  EXPECT_EQ(GetArrowPos(low, {200, 760}, TRect{10, 10, 10, 10}, mpLeftTop, Monitor, TacHintPicture::Skinned),
            mpLeftBottom);
  EXPECT_EQ(low, Bounds(190, 718, 120, 60));
}

TEST(HintGeometry, BorderWidthsComeFromMarginsElseAThirdOfTheFrame) {
  // A null mask gives 0.
  EXPECT_EQ(SkinBorderWidth(nullptr, 0), 0);
  TsMaskData e;
  e.R = Rect(0, 0, 90, 60);
  e.ImageCount = 3;
  e.MaskType = 1;
  e.Width = 30;
  e.Height = 30;
  e.WT = 7;
  const std::int32_t widths[4] = {10, 7, 10, 10};
  // The frame is 90 wide with 3 images, so it is 30 wide. Sides without their own margin take a
  // third of that, 10; side 1 takes WT, 7.
  for (std::int32_t side = 0; side < 4; ++side) EXPECT_EQ(SkinBorderWidth(&e, side), widths[side]) << side;
  // Without frames or masks the frame is empty, not a division by zero.
  TsMaskData none;
  none.R = Rect(0, 0, 90, 60);
  none.MaskType = -1;
  for (std::int32_t side = 0; side < 4; ++side) EXPECT_EQ(SkinBorderWidth(&none, side), 0) << side;
}

TEST(HintGeometry, AHintAtTheSamePlaceOnlyFadesIn) {
  // Both bounds are the same, so there is no move. The section is not skinned, so its 40 percent
  // does not count.
  TacShowAnimation fade(Bounds(10, 10, 80, 30), Bounds(10, 10, 80, 30), mpLeftTop, false, 40);
  std::int32_t last = 0;
  for (int i = 0; i < TacShowAnimation::StepCount; ++i) {
    const TacShowStep s = fade.Tick();
    ASSERT_FALSE(s.Done);
    EXPECT_FALSE(s.Moving);
    // The opacity rises strictly on every tick before the last one.
    EXPECT_GT(s.Opacity, last);
    last = s.Opacity;
  }
  const TacShowStep end = fade.Tick();
  EXPECT_TRUE(end.Done);
  EXPECT_EQ(end.Opacity, 255);  // without a skin the section's transparency does not count
}

TEST(HintGeometry, ATransparentSectionEndsTheFadeBelowFullOpacity) {
  const struct {
    bool skinned;
    std::int32_t percent;
    std::uint8_t final;
  } cases[] = {{true, 40, 153}, {true, 100, 255}, {true, 0, 255}, {false, 40, 255}};
  for (const auto& c : cases) {
    TacShowAnimation a(Bounds(0, 0, 10, 10), Bounds(0, 0, 10, 10), mpLeftTop, c.skinned, c.percent);
    TacShowStep s;
    int ticks = 0;
    while (!(s = a.Tick()).Done) ++ticks;
    EXPECT_EQ(ticks, TacShowAnimation::StepCount) << c.percent;
    EXPECT_EQ(s.Opacity, c.final) << c.percent;
  }
}

TEST(HintGeometry, AHintElsewhereSlidesByFifthsWhileCrossFading) {
  TacShowAnimation slide(Bounds(0, 0, 80, 30), Bounds(100, 50, 80, 30), mpLeftTop, false, 0);
  TacShowStep s = slide.Tick();
  EXPECT_TRUE(s.Moving);
  // The first tick covers a fifth of the way: 100 / 5 = 20 across and 50 / 5 = 10 down.
  EXPECT_EQ(s.X, 20);
  EXPECT_EQ(s.Y, 10);
  EXPECT_EQ(s.Opacity + s.OldOpacity, 255);
  s = slide.Tick();
  // Each later tick covers a fifth of what remains: 20 + (100 - 20) / 5 = 36 and 10 + (50 - 10) /
  // 5 = 18.
  EXPECT_EQ(s.X, 36);
  EXPECT_EQ(s.Y, 18);
  while (!s.Done) s = slide.Tick();
  // The last step lands exactly on the target.
  EXPECT_EQ(s.X, 100);
  EXPECT_EQ(s.Y, 50);

  // A right corner starts its first fifth the other way.
  TacShowAnimation right(Bounds(0, 0, 80, 30), Bounds(100, 0, 80, 30), mpRightTop, false, 0);
  // With a right corner, the first fifth goes the other way, to -20 instead of 20.
  EXPECT_EQ(right.Tick().X, -20);
}

}  // namespace
