// The minimized form's picture on its way to the task bar and back.
#include "skin/windows/minimizegeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(MinimizeGeometry, StepsAndTheTaskBarSide) {
  EXPECT_EQ(MinimizeStepCount(120, 12), 10);
  EXPECT_EQ(MinimizeStepCount(11, 12), 1);
  const TPoint centre{400, 300};
  const struct {
    TRect Tray;
    TPoint Expected;
  } sides[] = {
      {TRect{0, 728, 1024, 768}, {400, 728}},   // bottom
      {TRect{-2, 728, 1024, 768}, {400, 728}},  // bottom, a little off the left edge
      {TRect{984, 0, 1024, 768}, {984, 300}},   // right: top 0, left not 0
      {TRect{0, 0, 1024, 40}, {400, 40}},       // top: wider than high
      {TRect{0, 0, 40, 768}, {40, 300}},        // left
  };
  for (const auto& s : sides)
    EXPECT_EQ(TaskbarEdgeTarget(s.Tray, centre), (TRect{s.Expected.X, s.Expected.Y, s.Expected.X, s.Expected.Y}));
}

TEST(MinimizeGeometry, ThePictureReachesTheTargetInItsStepsAndComesBackTheSameWay) {
  TMinimizeMotion m;
  const TRect form{100, 100, 500, 400}, button{600, 728, 640, 768};
  m.Aim(form, button, 10);
  m.Place(form);
  for (int i = 0; i < 10; ++i) m.StepToTarget();
  EXPECT_NEAR(m.CurLeft, 600, 1e-9);
  EXPECT_NEAR(m.CurTop, 728, 1e-9);
  EXPECT_NEAR(m.CurRight, 640, 1e-9);
  EXPECT_NEAR(m.CurBottom, 768, 1e-9);
  // Half way back: the picture is drawn centred in the frame, placed about the moving centre.
  for (int i = 0; i < 5; ++i) m.StepToForm();
  EXPECT_EQ(m.Stretch(400, 300), (TRect{90, 65, 310, 235}));  // 220 x 170
  EXPECT_EQ(m.Position(400, 300), (TPoint{260, 349}));  // centre (460, 499)
  for (int i = 0; i < 5; ++i) m.StepToForm();
  EXPECT_EQ(m.Stretch(400, 300), (TRect{0, 0, 400, 300}));
  EXPECT_EQ(m.Position(400, 300), (TPoint{100, 100}));
}

}  // namespace
