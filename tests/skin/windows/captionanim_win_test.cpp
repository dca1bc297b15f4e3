// Caption-button fades on a skinned form under the "Counter" skin, read through the layered
// frames the overlay is given and driven tick by tick by the test.
#include "skin/windows/captionanim_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/counterskin_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/harness.h"

namespace {

// Counts the form's WM_MOUSELEAVE.
class TLeaveCounter : public TObject {
 public:
  // The hook wraps the control's window procedure, so every message the form gets passes through
  // See first.
  explicit TLeaveCounter(TControl* control)
      : Hook(control, TWndMethod(this, &TLeaveCounter::See)) {}
  void See(TMessage& message) {
    if (message.Msg == WM_MOUSELEAVE) ++Leaves;
    // See only counts, then hands every message on to the previous procedure, so the form still
    // handles the leave itself.
    Hook.CallPrevious(message);
  }
  int Leaves = 0;
  TWindowProcHook Hook;
};

// Each test gets a fresh "Counter" skin manager, a 320 x 220 form and its provider, and records
// the alpha of each layered frame shown on the overlay.
class CaptionAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = NewCounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(80, 80, 320, 220);
    provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    form->Show();
    // Alphas are pushed in the order the frames are shown, so the tests can compare whole fade
    // sequences.
    LayeredFrameObserver = [this](HWND, TBitmap&, Byte alpha, std::uint32_t) {
      alphas.push_back(alpha);
    };
  }
  void TearDown() override {
    // The observer is cleared before the form goes, so no frame shown during teardown reaches a
    // lambda that captures this fixture.
    LayeredFrameObserver = nullptr;
    form.reset();
    manager.reset();
    harness.ProcessMessages();
  }
  // The close button at (250, 6) of the form window, hot.
  TsCaptionButton& HotClose() {
    TsCaptionButton& b = provider->ButtonClose;
    // The rectangle is 20 wide (250 to 270) in window coordinates; the press test checks that
    // width.
    b.cpRect = {250, 6, 270, 24};
    b.cpHitCode = HTCLOSE;
    b.cpGlyphType = tgClose;
    b.cpState = 1;
    return b;
  }
  // The cursor lands 5 pixels inside the button's top left corner; dx moves it right, so dx 60
  // puts it at window x 315, past the button's right edge of 270 but still inside the 320-wide
  // form.
  void PointAt(const TsCaptionButton& b, std::int32_t dx = 0) {
    RECT r{};
    ::GetWindowRect(form->Handle(), &r);
    ::SetCursorPos(r.left + b.cpRect.Left + 5 + dx, r.top + b.cpRect.Top + 5);
  }
  void Animate(TsCaptionButton& b, std::int32_t iterations, bool fadeIn) {
    // The button's current cpState is passed as the state to fade to, so callers set cpState
    // before each call.
    SkinLayerRoutines().AnimateCaptionButton(b, b.cpState, iterations, nullptr, provider, fadeIn);
  }
  static TacSBAnimation& AnimationOf(TsCaptionButton& b) {
    // The caller must make sure cpTimer is set; a null or differently typed timer is dereferenced
    // here.
    return *dynamic_cast<TacSBAnimation*>(b.cpTimer);
  }
  // Ticks while the timer runs, at most n.
  void Tick(TsCaptionButton& b, int n) {
    // n is only an upper bound: the loop stops once the timer is gone or disabled, and it checks
    // cpTimer before AnimationOf so a missing timer is never dereferenced.
    for (int i = 0; i < n && b.cpTimer != nullptr && AnimationOf(b).Enabled(); ++i)
      AnimationOf(b).OnAnimTimer(nullptr);
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TsSkinProvider* provider = nullptr;
  std::vector<int> alphas;
};

}  // namespace

TEST_F(CaptionAnimation, AHoverFadesInByTenthsAndLeavingFadesOutAndRemovesTheOverlay) {
  TsCaptionButton& close = HotClose();
  PointAt(close);
  Animate(close, 10, true);
  ASSERT_NE(close.cpTimer, nullptr);
  EXPECT_EQ(AnimationOf(close).Interval(), 12u);
  Tick(close, 12);
  // Ten iterations step the alpha by a tenth of 255: 25, 50, up to 225, and the last step is
  // pinned to 255.
  EXPECT_EQ(alphas, (std::vector<int>{25, 50, 75, 100, 125, 150, 175, 200, 225, 255}));
  ASSERT_NE(AnimationOf(close).AForm, nullptr);
  const HWND overlay = AnimationOf(close).AForm->Handle();
  EXPECT_TRUE(::IsWindowVisible(overlay));
  // WS_EX_TRANSPARENT makes the layered overlay pass mouse input through to the form beneath it.
  EXPECT_NE(::GetWindowLongPtrW(overlay, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);

  alphas.clear();
  close.cpState = 0;
  Animate(close, 10, false);
  Tick(close, 20);
  // The fade out runs down from 250 in steps of 25 and ends at 25; when it finishes, the overlay
  // is gone, the state is -1 and the timer is stopped.
  EXPECT_EQ(alphas, (std::vector<int>{250, 225, 200, 175, 150, 125, 100, 75, 50, 25}));
  EXPECT_EQ(AnimationOf(close).AForm, nullptr);
  EXPECT_EQ(AnimationOf(close).Fade.CurrentState, -1);
  EXPECT_FALSE(AnimationOf(close).Enabled());
}

TEST_F(CaptionAnimation, WithoutAnimationTheHotLookShowsAtOnceAndNoTimerRuns) {
  // With animation off, one frame at full alpha is shown straight away; the timer object still
  // exists but is never enabled.
  manager->Effects()->AllowAnimation = false;
  TsCaptionButton& close = HotClose();
  PointAt(close);
  Animate(close, 1, true);
  EXPECT_EQ(alphas, std::vector<int>{255});
  EXPECT_FALSE(AnimationOf(close).Enabled());
}

TEST_F(CaptionAnimation, APressRebuildsTheImageAtOnce) {
  TsCaptionButton& close = HotClose();
  PointAt(close);
  Animate(close, 10, true);
  Tick(close, 12);
  // The pointer to the hot image is only checked for being set; the pressed image that follows is
  // a separate bitmap.
  const TBitmap* hot = AnimationOf(close).ABmp.get();
  ASSERT_NE(hot, nullptr);
  close.cpState = 2;
  Animate(close, 1, true);
  ASSERT_NE(AnimationOf(close).ABmp, nullptr);
  EXPECT_EQ(AnimationOf(close).Fade.CurrentState, 2);
  // The pressed look has no glow: the image is the button's own size.
  EXPECT_EQ(AnimationOf(close).ABmp->Width(), 20);
  alphas.clear();
  Tick(close, 1);
  // After the rebuild, a single tick shows the pressed image at full alpha.
  EXPECT_EQ(alphas, std::vector<int>{255});
}

TEST_F(CaptionAnimation, ACountOfZeroCountsAsOne) {
  TsCaptionButton& close = HotClose();
  PointAt(close);
  // A count of 0 acts as 1: the hot look appears at once at 255, and the fade out ends within the
  // three ticks allowed.
  Animate(close, 0, true);
  EXPECT_EQ(alphas, std::vector<int>{255});
  close.cpState = 0;
  Animate(close, 0, false);
  Tick(close, 3);
  EXPECT_EQ(AnimationOf(close).AForm, nullptr);
}

TEST_F(CaptionAnimation, LeavingAHeldButtonIsNoticedAtTheNextTick) {
  TLeaveCounter counter(form.get());
  TsCaptionButton& close = HotClose();
  PointAt(close);
  Animate(close, 10, true);
  Tick(close, 10);
  // After the fade in finishes, MaxIterations is -1: the timer keeps running only to watch the
  // mouse.
  EXPECT_EQ(AnimationOf(close).Fade.MaxIterations, -1) << "held";
  EXPECT_EQ(counter.Leaves, 0);
  PointAt(close, 60);
  // One tick with the cursor 60 pixels to the right notices the leave, sends the form one
  // WM_MOUSELEAVE and stops the timer.
  AnimationOf(close).OnAnimTimer(nullptr);
  EXPECT_EQ(counter.Leaves, 1);
  EXPECT_FALSE(AnimationOf(close).Enabled());
}

TEST_F(CaptionAnimation, AnIconicFormsMinimizeButtonFadesWithTheRestoreGlyph) {
  TsCaptionButton& min = provider->ButtonMin;
  min.cpRect = {200, 6, 220, 24};
  min.cpHitCode = HTMINBUTTON;
  min.cpGlyphType = tgMin;
  min.cpState = 1;
  PointAt(min);
  Animate(min, 1, true);
  const auto& glyphs = manager->ConstData.TitleGlyphs;
  // The check needs two distinct glyphs, so that the switch to the restore glyph shows up.
  ASSERT_NE(glyphs[tgMin], glyphs[tgNormal]);
  EXPECT_EQ(AnimationOf(min).GlyphIndex(), glyphs[tgMin]);
  delete min.cpTimer;
  form->SetWindowState(wsMinimized);
  ASSERT_TRUE(::IsIconic(form->Handle()));
  // Once the form is iconic, animating the minimize button again picks the restore glyph
  // (tgNormal) in place of tgMin.
  Animate(min, 1, true);
  ASSERT_NE(min.cpTimer, nullptr);
  EXPECT_EQ(AnimationOf(min).GlyphIndex(), glyphs[tgNormal]);
  // The glyph index is also an index into the skin's element array; this confirms that it points
  // at the element named BICONNORM.
  EXPECT_EQ(manager->ma[static_cast<std::size_t>(glyphs[tgNormal])].PropertyName, u"BICONNORM");
}
