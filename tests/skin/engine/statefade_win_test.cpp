// State fades of a skinned button on the skin-state test form: the timer is stepped by the
// test, the glow window is a double that records the alphas it gets, and the button's cache is
// black before the change and white once the button renders it anew.
#include "skin/engine/statefade.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/seam.h"
#include "skin_state_fixture.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

// Renders the cache of `data` white when the control is asked to, as a skinned painter would.
class TWhitePainter : public TObject {
 public:
  TWhitePainter(TControl* control, TsCommonData*& data)
      : FData(data), FHook(control, TWndMethod(this, &TWhitePainter::See)) {}
  int Renders = 0;

 private:
  void See(TMessage& message) {
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_PREPARECACHE &&
        FData != nullptr) {
      ++Renders;
      TBitmap& cache = *FData->FCacheBmp;
      ::PatBlt(cache.Canvas()->Handle(), 0, 0, cache.Width(), cache.Height(), WHITENESS);
      FData->BGChanged = false;
      message.Result = 0;
      return;
    }
    FHook.CallPrevious(message);
  }
  TsCommonData*& FData;
  TWindowProcHook FHook;
};

class StateFade : public SkinState {
 protected:
  void SetUp() override {
    SkinState::SetUp();
    saved = SkinLayerRoutines();
    TSkinLayerRoutines& layers = SkinLayerRoutines();
    layers.ShowGlowWindow = [this](const TRect&, const String&, const String&, TsCommonData*,
                                   HWND, Byte alpha, std::int32_t) {
      shown.push_back(alpha);
      return 3;
    };
    layers.HideGlowWindow = [this](std::int32_t& id, bool) {
      if (id >= 0) ++hides;
      id = -1;
    };
    layers.SetGlowAlpha = [this](std::int32_t, Byte alpha) { alphas.push_back(alpha); };
    manager->gd[button].GlowCount = 1;
    painter = std::make_unique<TWhitePainter>(buttonControl, data);
    owned = std::make_unique<TsCommonData>(buttonControl, true);
    data = owned.get();
    data->FSkinManager = manager.get();
    data->SkinIndex = button;
    data->Loading = false;
    data->FMouseAbove = true;
    data->FCacheBmp->SetSize(80, 24);
    ::PatBlt(data->FCacheBmp->Canvas()->Handle(), 0, 0, 80, 24, BLACKNESS);
    data->BGChanged = false;
  }
  void TearDown() override {
    owned.reset();
    data = nullptr;
    painter.reset();
    SkinLayerRoutines() = saved;
    SkinChangeInProgress = false;
    ShutdownQueried = false;
    SkinState::TearDown();
  }

  // Runs timer ticks until the fade ends; the number of ticks that ran a step.
  int RunToEnd() {
    int steps = 0;
    for (int i = 0; i < 50 && data->AnimTimer != nullptr && data->AnimTimer->Enabled(); ++i) {
      const std::size_t before = alphas.size();
      data->AnimTimer->Tick(nullptr);
      if (alphas.size() != before) ++steps;
    }
    return steps;
  }
  int OutLevel() const {
    return GetRValue(::GetPixel(data->AnimTimer->BmpOut->Canvas()->Handle(), 40, 12));
  }

  TSkinLayerRoutines saved;
  std::unique_ptr<TWhitePainter> painter;
  std::unique_ptr<TsCommonData> owned;
  TsCommonData* data = nullptr;
  std::vector<Byte> shown;
  std::vector<Byte> alphas;
  int hides = 0;
};

TEST_F(StateFade, HotFadeBlendsOntoTheWindowWhileTheGlowFollows) {
  StartStateAnimation(data, 1, StateFadeStep, true, false, true);
  ASSERT_NE(data->AnimTimer, nullptr);
  EXPECT_EQ(shown, std::vector<Byte>{0});  // the glow is shown at once, invisible
  EXPECT_EQ(painter->Renders, 1);
  EXPECT_EQ(data->AnimTimer->Interval(), 12u);
  EXPECT_EQ(data->AnimTimer->Iterations, 6);
  EXPECT_LE(std::abs(OutLevel() - 42), 1);  // one step of six at once
  std::vector<int> levels{OutLevel()};
  for (int i = 0; i < 4; ++i) {
    data->AnimTimer->Tick(nullptr);
    levels.push_back(OutLevel());
  }
  for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_GT(levels[i], levels[i - 1]);
  RunToEnd();
  EXPECT_EQ(alphas, (std::vector<Byte>{42, 85, 128, 170, 212, 255}));
  EXPECT_EQ(data->AnimTimer->BmpOut ? OutLevel() : -1, 255);
  EXPECT_EQ(hides, 0);  // a hot control keeps its glow
  EXPECT_FALSE(data->AnimTimer->Enabled());
}

TEST_F(StateFade, RepeatingTheSameChangeWhileItRunsChangesNothing) {
  StartStateAnimation(data, 1, StateFadeStep, false, false, true);
  data->AnimTimer->Tick(nullptr);
  const double glow = data->AnimTimer->Glow;
  const std::int32_t iteration = data->AnimTimer->Iteration;
  data->BGChanged = false;
  StartStateAnimation(data, 1, StateFadeStep, false, false, true);
  EXPECT_EQ(data->AnimTimer->Glow, glow);
  EXPECT_EQ(data->AnimTimer->Iteration, iteration);
  EXPECT_EQ(painter->Renders, 1);
}

TEST_F(StateFade, FadeBackToNormalContinuesFromTheScreenUntilTheImageIsBack) {
  StartStateAnimation(data, 1, StateFadeStep, true, false, true);
  data->AnimTimer->Tick(nullptr);
  data->AnimTimer->Tick(nullptr);  // half way in: level 127.5
  alphas.clear();
  data->BGChanged = false;
  StartStateAnimation(data, 0, StateFadeStep, true, false, true);
  EXPECT_EQ(data->AnimTimer->Iterations, 12);
  const int steps = RunToEnd();
  // Steps 6 to 12 of twelve leave level 53, so the last step repeats until it reaches 0.
  EXPECT_EQ(alphas, (std::vector<Byte>{117, 106, 96, 85, 74, 64, 53, 42, 32, 21, 11, 0}));
  EXPECT_EQ(steps, 8);
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(data->AnimTimer->State, -1);
  EXPECT_FALSE(data->AnimTimer->BmpOut);
}

TEST_F(StateFade, PlainRepaintWhenNoFadeMayRun) {
  struct Case {
    const char* name;
    void (*arrange)(TsCommonData& data, TsSkinManager& manager);
    bool animate;
  };
  const Case cases[] = {
      {"dirty cache", [](TsCommonData& d, TsSkinManager&) { d.BGChanged = true; }, true},
      {"skin loading", [](TsCommonData&, TsSkinManager&) { SkinChangeInProgress = true; }, true},
      {"log-off asked", [](TsCommonData&, TsSkinManager&) { ShutdownQueried = true; }, true},
      {"animation off",
       [](TsCommonData&, TsSkinManager& m) { m.Effects()->AllowAnimation = false; }, true},
      {"not animated", [](TsCommonData&, TsSkinManager&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data->BGChanged = false;
    data->GlowID = -1;
    manager->Effects()->AllowAnimation = true;
    SkinChangeInProgress = ShutdownQueried = false;
    shown.clear();
    c.arrange(*data, *manager);
    StartStateAnimation(data, 1, StateFadeStep, true, false, c.animate);
    EXPECT_EQ(data->AnimTimer, nullptr);
    EXPECT_EQ(painter->Renders, 0);
    EXPECT_TRUE(data->BGChanged);
    EXPECT_EQ(shown, std::vector<Byte>{255});  // the mouse is above: the glow at full strength
  }
  data->FMouseAbove = false;
  StartStateAnimation(data, 0, StateFadeStep, true, false, false);
  EXPECT_EQ(hides, 1);
}

TEST_F(StateFade, AnimatedGlowFadesInOnItsOwn) {
  data->UpdateGlow(false, buttonControl->Handle(), -1, true, 255);
  EXPECT_EQ(shown, std::vector<Byte>{0});
  ASSERT_NE(data->AnimTimer, nullptr);
  EXPECT_EQ(data->AnimTimer->ThreadType, 1);
  RunToEnd();
  EXPECT_EQ(alphas, (std::vector<Byte>{42, 85, 128, 170, 212, 255}));
  EXPECT_EQ(hides, 0);
  // Without animation the glow shows at the given alpha and no timer runs.
  data->FMouseAbove = false;
  data->UpdateGlow(false, nullptr, -1, false, 0);
  EXPECT_EQ(hides, 1);
  data->FMouseAbove = true;
  manager->Effects()->AllowAnimation = false;
  shown.clear();
  const std::int32_t iteration = data->AnimTimer->Iteration;
  data->UpdateGlow(false, nullptr, -1, true, 200);
  EXPECT_EQ(shown, std::vector<Byte>{200});
  EXPECT_EQ(data->AnimTimer->Iteration, iteration);
}

}  // namespace
