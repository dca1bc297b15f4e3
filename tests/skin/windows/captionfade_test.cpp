// The levels a caption button's fade steps through, tick by tick.
#include "skin/windows/captionfade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The alphas shown by ticks until the timer stops or a held fade asks about the mouse.
std::vector<std::int32_t> RunFade(TacCaptionFade& fade, bool* held = nullptr) {
  std::vector<std::int32_t> shown;
  for (int i = 0; i < 40 && fade.TimerOn; ++i) {
    const TacFadeAction a = fade.Tick();
    if (a.Show) shown.push_back(a.Alpha);
    if (a.CheckMouseLeave) {
      if (held != nullptr) *held = true;
      break;
    }
  }
  return shown;
}

}  // namespace

TEST(CaptionFade, HoverFadesInByTenthsAndLeavingFadesOut) {
  TacCaptionFade fade;
  fade.SetIterations(10);
  const TacFadeAction first = fade.Start(1, true);
  ASSERT_TRUE(first.Show);
  EXPECT_EQ(first.Alpha, 25);
  EXPECT_TRUE(fade.TimerOn);
  bool held = false;
  EXPECT_EQ(RunFade(fade, &held),
            (std::vector<std::int32_t>{50, 75, 100, 125, 150, 175, 200, 225, 255}));
  EXPECT_TRUE(held);
  EXPECT_EQ(fade.MaxIterations, -1);
  // Held: every further tick only asks about the mouse.
  const TacFadeAction poll = fade.Tick();
  EXPECT_FALSE(poll.Show);
  EXPECT_TRUE(poll.CheckMouseLeave);

  fade.Renew(0, 10, false, true);
  std::vector<std::int32_t> out = RunFade(fade);
  EXPECT_EQ(out, (std::vector<std::int32_t>{250, 225, 200, 175, 150, 125, 100, 75, 50, 25}));
  EXPECT_EQ(fade.CurrentState, -1);
  EXPECT_FALSE(fade.TimerOn);
}

TEST(CaptionFade, WithoutAnimationTheHotLookShowsAtOnceAndGoesInTwoTicks) {
  TacCaptionFade fade;
  fade.SetIterations(1);
  const TacFadeAction first = fade.Start(1, true);
  EXPECT_EQ(first.Alpha, 255);
  EXPECT_FALSE(fade.TimerOn) << "no timer runs";
  fade.Renew(0, 1, false, false);
  EXPECT_EQ(fade.Tick().Alpha, 255);
  EXPECT_TRUE(fade.Tick().Remove);
  EXPECT_FALSE(fade.TimerOn);
}

TEST(CaptionFade, APressRebuildsItsImageAndShowsFullAtTheNextTick) {
  TacCaptionFade fade;
  fade.SetIterations(10);
  fade.Start(1, true);
  const TacFadeAction press = fade.Renew(2, 1, true, true);
  EXPECT_TRUE(press.RebuildImage);
  EXPECT_EQ(fade.CurrentState, 2);
  const TacFadeAction tick = fade.Tick();
  EXPECT_TRUE(tick.Show);
  EXPECT_EQ(tick.Alpha, 255);
  // A new fade that starts pressed drops whatever image it had.
  TacCaptionFade pressed;
  pressed.SetIterations(1);
  EXPECT_TRUE(pressed.Start(2, true).DropImage);
}

TEST(CaptionFade, ACountBelowOneCountsAsOne) {
  for (std::int32_t count : {0, -3}) {
    TacCaptionFade fade;
    fade.SetIterations(count);
    EXPECT_EQ(fade.MaxIterations, 1);
    EXPECT_EQ(fade.Start(1, true).Alpha, 255);
    fade.Renew(0, count, false, true);
    EXPECT_EQ(fade.Step(), 255);
  }
}
