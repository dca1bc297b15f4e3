// The minimize and restore animation of a skinned form without extended borders, its steps run
// by the test through the timer's handler.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/engine/skinmanager.h"
#include "skin/engine/skinoptions.h"
#include "skin/graphics/composition.h"
#include "skin/windows/minimizeanim_win.h"
#include "skin/windows/skinprovider_win.h"
#include "counterskin_win.h"
#include "ui/application.h"
#include "ui/forms.h"

namespace {

class MinimizeAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCompositionEnabledForTesting(true);
    manager = NewCounterSkinManager();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(120, 120, 320, 240);
    provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    form->Show();
  }
  void TearDown() override {
    form.reset();
    manager.reset();
    SetCompositionEnabledForTesting(std::nullopt);
  }
  struct TRestoreCount : TObject {
    int Calls = 0;
    void Restored(TObject*) { ++Calls; }
  };
  TacMinTimer* Timer() const { return dynamic_cast<TacMinTimer*>(provider->FormTimer.get()); }
  // Steps until the flag clears; how many it took (at most `limit`).
  int RunUntilCleared(std::uint32_t flag, int limit = 40) {
    int steps = 0;
    while ((provider->FFormState & flag) != 0 && steps < limit) {
      Timer()->TimeHandler();
      ++steps;
    }
    return steps;
  }
  bool Layered() const { return (::GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TsSkinProvider* provider = nullptr;
};

TEST_F(MinimizeAnimation, ThePictureShrinksAwayAndGrowsBackBeforeTheFormShows) {
  ASSERT_TRUE(AnimateMinimize(*provider));
  ASSERT_NE(Timer(), nullptr);
  EXPECT_EQ(Timer()->StepCount, 10) << "120 ms in steps of 12";
  EXPECT_EQ(Timer()->AlphaFrom(), 63) << "a quarter of the form's alpha with composition";
  EXPECT_DOUBLE_EQ(Timer()->BlendStep, 7.0) << "down to 0 in the other nine steps";
  EXPECT_TRUE(Layered()) << "the form is hidden behind alpha 0 meanwhile";
  EXPECT_TRUE(provider->fAnimating);
  EXPECT_TRUE(AnimateMinimize(*provider)) << "asked again while it runs";
  // The first step ran at once; the picture is gone within the steps.
  EXPECT_LE(RunUntilCleared(FS_ANIMMINIMIZING), 9);
  EXPECT_TRUE(Timer()->Minimized);
  EXPECT_FALSE(provider->fAnimating);
  EXPECT_FALSE(Layered());

  TRestoreCount restores;
  Application->OnRestore = TNotifyEvent(&restores, &TRestoreCount::Restored);
  ASSERT_TRUE(AnimateRestore(*provider));
  EXPECT_NE(provider->FFormState & FS_ANIMRESTORING, 0u);
  EXPECT_EQ(manager->ShowState, saRestore);
  EXPECT_LE(RunUntilCleared(FS_ANIMRESTORING), 10);
  Application->OnRestore = nullptr;
  EXPECT_EQ(restores.Calls, 1) << "the application hears of the restore when it has ended";
  EXPECT_FALSE(Timer()->Minimized);
  EXPECT_FALSE(provider->fAnimating);
  EXPECT_TRUE(::IsWindowVisible(form->Handle()));
  EXPECT_FALSE(Layered());
}

TEST_F(MinimizeAnimation, TheEndOfTheSessionWaitsForARunningAnimation) {
  ASSERT_TRUE(AnimateMinimize(*provider));
  EXPECT_EQ(PendingAnimationCount, 1);
  // Handles messages, and so the timer's own ticks, until the animation has ended.
  ::SendMessageW(form->Handle(), WM_QUERYENDSESSION, 0, 0);
  EXPECT_EQ(PendingAnimationCount, 0);
  EXPECT_EQ(provider->FFormState & FS_ANIMMINIMIZING, 0u);
  EXPECT_TRUE(Timer()->Minimized);
  ASSERT_TRUE(AnimateRestore(*provider));
  EXPECT_EQ(PendingAnimationCount, 1);
  RunUntilCleared(FS_ANIMRESTORING);
  EXPECT_EQ(PendingAnimationCount, 0);
  // A form freed while its animation runs leaves nothing to wait for.
  ASSERT_TRUE(AnimateMinimize(*provider));
  EXPECT_EQ(PendingAnimationCount, 1);
  form.reset();
  EXPECT_EQ(PendingAnimationCount, 0);
}

TEST_F(MinimizeAnimation, WhatSwitchesItOffOrShortensIt) {
  // Without composition on Windows 6 or later nothing happens.
  SetCompositionEnabledForTesting(false);
  EXPECT_FALSE(AnimateMinimize(*provider));
  EXPECT_EQ(provider->FormTimer, nullptr);
  EXPECT_EQ(provider->FFormState & FS_ANIMMINIMIZING, 0u);
  // A restore without a minimize picture only clears the skip flag.
  provider->SkipAnimation = true;
  EXPECT_TRUE(AnimateRestore(*provider));
  EXPECT_FALSE(provider->SkipAnimation);
  EXPECT_EQ(provider->FFormState & FS_ANIMRESTORING, 0u);
  // Below 12 ms a single step, at the form's full alpha.
  SetCompositionEnabledForTesting(true);
  manager->AnimEffects()->Minimizing->FTime = 10;
  ASSERT_TRUE(AnimateMinimize(*provider));
  EXPECT_EQ(Timer()->StepCount, 1);
  EXPECT_EQ(Timer()->AlphaFrom(), 255);
  EXPECT_EQ(provider->FFormState & FS_ANIMMINIMIZING, 0u) << "done in the step run at once";
}

TEST_F(MinimizeAnimation, AMinimizeAskedDuringARestoreTurnsBackFromWhereItIs) {
  ASSERT_TRUE(AnimateMinimize(*provider));
  RunUntilCleared(FS_ANIMMINIMIZING);
  ASSERT_TRUE(AnimateRestore(*provider));
  double alphas[3] = {}, lefts[3] = {};
  for (int i = 0; i < 3; ++i) {
    Timer()->TimeHandler();
    alphas[i] = Timer()->CurrentAlpha;
    lefts[i] = Timer()->Motion.CurLeft;
  }
  ASSERT_GT(alphas[2], alphas[1]);
  ASSERT_NE(lefts[2], lefts[1]);
  ASSERT_TRUE(AnimateMinimize(*provider));
  EXPECT_EQ(provider->FFormState & FS_ANIMRESTORING, 0u);
  EXPECT_NE(provider->FFormState & FS_ANIMMINIMIZING, 0u);
  // Its first step, run at once, goes back one step from the picture as it was.
  EXPECT_DOUBLE_EQ(Timer()->CurrentAlpha, alphas[1]);
  EXPECT_DOUBLE_EQ(Timer()->Motion.CurLeft, lefts[1]);
  EXPECT_LE(RunUntilCleared(FS_ANIMMINIMIZING), 3);
  EXPECT_TRUE(Timer()->Minimized);
}

TEST_F(MinimizeAnimation, TheFormsAlignmentWaitsOnceWhateverTheStateIsSetTo) {
  ASSERT_FALSE(form->AlignDisabled());
  provider->SetFormState(provider->FFormState | FS_ANIMMINIMIZING);
  EXPECT_TRUE(form->AlignDisabled());
  provider->SetFormState(provider->FFormState | FS_ANIMMINIMIZING);
  provider->SetFormState(provider->FFormState & ~FS_ANIMMINIMIZING);
  EXPECT_FALSE(form->AlignDisabled()) << "set twice, disabled once";
}

TEST_F(MinimizeAnimation, AMaximizedFormComesBackMaximized) {
  form->SetWindowState(wsMaximized);
  ASSERT_TRUE(AnimateMinimize(*provider));
  RunUntilCleared(FS_ANIMMINIMIZING);
  ::ShowWindow(form->Handle(), SW_HIDE);
  ASSERT_TRUE(AnimateRestore(*provider));
  RunUntilCleared(FS_ANIMRESTORING);
  EXPECT_TRUE(::IsZoomed(form->Handle()));
  EXPECT_TRUE(::IsWindowVisible(form->Handle()));
}

}  // namespace

namespace {

// The form's own commands, as its caption buttons and the task bar give them.
TEST_F(MinimizeAnimation, AFormTheAnimationMinimizedIsMaximizedStraightFromTheTaskBar) {
  ASSERT_EQ(Application->MainForm(), nullptr) << "a secondary form animates its minimizing";
  ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_NE(Timer(), nullptr);
  RunUntilCleared(FS_ANIMMINIMIZING);
  ASSERT_TRUE(Timer()->Minimized);
  ASSERT_TRUE(::IsIconic(form->Handle()));

  ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(provider->FFormState & FS_MAXIMIZING, 0u);
  RunUntilCleared(FS_ANIMRESTORING);
  EXPECT_FALSE(Timer()->Minimized) << "grown back by the animation";
  EXPECT_TRUE(::IsZoomed(form->Handle()));
  EXPECT_TRUE(::IsWindowVisible(form->Handle()));
}

// A new work area (the task bar moved) moves the minimized picture's target with it.
TEST_F(MinimizeAnimation, ANewWorkAreaGivesTheMinimizedPictureItsNewPlace) {
  ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  RunUntilCleared(FS_ANIMMINIMIZING);
  ASSERT_TRUE(Timer()->Minimized);
  const TRect target = Timer()->GetRectTo();
  Timer()->RectTo = TRect{5, 6, 7, 8};
  Timer()->Motion.Place(TRect{5, 6, 7, 8});
  ::SendMessageW(form->Handle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  EXPECT_EQ(Timer()->RectTo, target);
  const TMinimizeMotion& m = Timer()->Motion;
  EXPECT_EQ((TRect{static_cast<std::int32_t>(m.CurLeft), static_cast<std::int32_t>(m.CurTop),
                   static_cast<std::int32_t>(m.CurRight), static_cast<std::int32_t>(m.CurBottom)}),
            target);
}

}  // namespace
