// The skin change of a locked form through a provider double whose PaintAll paints the new look
// into its cache, with and without a border-form double; every layered frame is recorded where
// the animations put it, and the frames of the route without layered windows where it draws.
#include "skin/engine/skinchange.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinmanager.h"
#include "provider_stub.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"

namespace {

// The form's colour. The provider double paints the new look in it, so a frame whose middle pixel
// equals it shows the new look.
constexpr COLORREF ChangeBlue = RGB(0, 128, 255);

// Tells when it is freed.
class TWatchedBitmap : public TBitmap {
 public:
  // Freed is set false on construction and true in the destructor, so a test can see that the
  // bitmap it handed over has been destroyed.
  explicit TWatchedBitmap(bool& freed) : Freed(freed) { Freed = false; }
  ~TWatchedBitmap() override { Freed = true; }
  bool& Freed;
};

// One recorded frame: the window, its alpha (or the cross-fade weight), and the colour at the
// picture's centre.
struct TFrame {
  HWND Wnd;
  Byte Alpha;
  COLORREF Middle;
};

class SkinChange : public testing::Test {
 protected:
  void SetUp() override {
    // The layered-frame observer records every frame; its last argument is ignored.
    LayeredFrameObserver = [this](HWND wnd, TBitmap& frame, Byte alpha, std::uint32_t) {
      frames.push_back({wnd, alpha, PixelAt(frame)});
    };
    // The cross-fade observer also keeps each tick, so the pacing between frames can be checked.
    CrossFadeFrameObserver = [this](HWND wnd, TBitmap& picture, Byte weight, std::uint32_t tick) {
      mixes.push_back({wnd, weight, PixelAt(picture)});
      ticks.push_back(tick);
    };
    owner = std::make_unique<TComponent>(nullptr);
    form = std::make_unique<TProvidedForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(40, 40, 320, 320);
    form->SetColor(static_cast<TColor>(ChangeBlue));
    provider = std::make_unique<TPaintingProvider>(form.get());
    provider->FDrawNonClientArea = true;
    form->Provider = provider.get();
    form->Show();
  }
  // The observers capture this fixture, so they are cleared before the provider and the form are
  // freed.
  void TearDown() override {
    LayeredFrameObserver = nullptr;
    CrossFadeFrameObserver = nullptr;
    provider.reset();
    form.reset();
  }
  static COLORREF PixelAt(TBitmap& bmp) {
    // The mask drops the top byte, which leaves only the RGB part to compare with ChangeBlue.
    return ::GetPixel(bmp.Canvas()->Handle(), bmp.Width() / 2, bmp.Height() / 2) & 0xFFFFFF;
  }
  std::vector<Byte> AlphasOf(HWND wnd) const {
    std::vector<Byte> result;
    for (const TFrame& f : frames)
      if (f.Wnd == wnd) result.push_back(f.Alpha);
    return result;
  }
  // A border form whose current window shows the old look.
  TBorderStub& GiveBorder() {
    // The border form is owned by the owner component. The tests count that component's children
    // to see which border windows survive.
    border = std::make_unique<TBorderStub>(owner.get());
    border->CreateNewForm();
    provider->BorderForm = border.get();
    return *border;
  }

  std::unique_ptr<TComponent> owner;
  std::unique_ptr<TProvidedForm> form;
  std::unique_ptr<TPaintingProvider> provider;
  std::unique_ptr<TBorderStub> border;
  std::vector<TFrame> frames;
  std::vector<TFrame> mixes;
  std::vector<std::uint32_t> ticks;
};

TEST_F(SkinChange, AnExtendedBorderFadesItsOldWindowOutOnlyAsTheNewOneArrives) {
  TBorderStub& b = GiveBorder();
  const HWND oldWnd = b.AForm->Handle();
  bool coverFreed = false;
  provider->CoverBmp = std::make_unique<TWatchedBitmap>(coverFreed);
  provider->CoverBmp->SetSize(320, 320);
  AnimateSkinChange(form.get(), 120, 255, false);

  ASSERT_NE(b.AForm, nullptr);
  const HWND newWnd = b.AForm->Handle();
  ASSERT_NE(newWnd, oldWnd);
  const std::vector<Byte> news = AlphasOf(newWnd);
  const std::vector<Byte> olds = AlphasOf(oldWnd);
  // The new window rises in eleven steps from 0 to 255, and then gets one more full-alpha frame.
  EXPECT_EQ(news, (std::vector<Byte>{0, 26, 51, 76, 102, 128, 153, 178, 204, 230, 255, 255}));
  ASSERT_EQ(olds.size(), 11u);  // one for each frame of the new window
  // Old frame i pairs with new frame i + 1. The old window stays at 255 while the new one is at
  // 170 or less, and is at 0 once the new one is full.
  for (std::size_t i = 0; i < olds.size(); ++i) {
    SCOPED_TRACE(i);
    if (news[i + 1] <= 170) {
      EXPECT_EQ(olds[i], 255);
    }
    if (news[i + 1] == 255) {
      EXPECT_EQ(olds[i], 0);
    }
  }
  // The second-to-last frame belongs to the new window and already shows the new look.
  EXPECT_EQ(frames[frames.size() - 2].Wnd, newWnd);
  EXPECT_EQ(frames[frames.size() - 2].Middle, ChangeBlue);
  // The old window and the cover picture are gone, the new window stays the border window.
  EXPECT_TRUE(coverFreed);
  EXPECT_FALSE(provider->CoverBmp);
  EXPECT_FALSE(::IsWindow(oldWnd));
  // After the change, the new border window is the owner's only component.
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(b.PositionUpdates, 1);
  EXPECT_FALSE(FormAnimationRunning);
  EXPECT_EQ(form->Redraws, std::vector<WPARAM>{1});
}

TEST_F(SkinChange, WithoutABorderTheNewLookGrowsInAWindowOfItsOwnThatGoesAfterwards) {
  // With the last flag true and no border, all 12 frames go to a separate overlay window. That
  // window is destroyed and AnimationOverlay is reset afterwards.
  AnimateSkinChange(form.get(), 120, 255, true);
  ASSERT_EQ(frames.size(), 12u);
  const HWND overlay = frames.front().Wnd;
  EXPECT_EQ(AlphasOf(overlay).size(), 12u);
  EXPECT_FALSE(::IsWindow(overlay));
  EXPECT_EQ(AnimationOverlay, nullptr);
  EXPECT_EQ(frames.back().Middle, ChangeBlue);
  EXPECT_EQ(form->Redraws, std::vector<WPARAM>{1});

  // Time 0: the new image at once at full alpha.
  frames.clear();
  // A time of 0 gives a single frame of the new image at full alpha.
  AnimateSkinChange(form.get(), 0, 255, false);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Alpha, 255);
  EXPECT_EQ(frames[0].Middle, ChangeBlue);
}

TEST_F(SkinChange, EndsEarlyWithoutCacheFreeingTheCoverItTook) {
  GiveBorder();
  bool coverFreed = false;
  provider->CoverBmp = std::make_unique<TWatchedBitmap>(coverFreed);
  // The double loses its cache during the change. The change then stops without frames, still
  // frees the cover it took over, and keeps the border window.
  provider->LosesCache = true;
  AnimateSkinChange(form.get(), 120, 255, false);
  EXPECT_TRUE(coverFreed);
  EXPECT_TRUE(frames.empty());
  EXPECT_FALSE(FormAnimationRunning);
  EXPECT_EQ(owner->ComponentCount(), 1) << "the border window stays";
}

TEST_F(SkinChange, HiddenOrMinimizedFormsAreNotAnimated) {
  // Both a minimized form and a hidden one must produce no frames and leave no animation running.
  form->SetWindowState(wsMinimized);
  AnimateSkinChange(form.get(), 120, 255, false);
  form->SetWindowState(wsNormal);
  form->Hide();
  AnimateSkinChange(form.get(), 120, 255, false);
  EXPECT_TRUE(frames.empty());
  EXPECT_FALSE(FormAnimationRunning);
}

TEST_F(SkinChange, WithoutLayeredWindowsTheScreenImageIsCrossFadedIntoTheNewOne) {
  AnimateSkinChangeWithoutLayers(form.get(), 240);
  std::vector<Byte> weights;
  for (const TFrame& f : mixes) weights.push_back(f.Alpha);
  // The weight of the screen image falls from 255 to 0 in eleven steps.
  EXPECT_EQ(weights, (std::vector<Byte>{255, 230, 204, 178, 153, 128, 102, 76, 51, 26, 0}));
  // 240 ms over ten steps gives at least 24 ms between ticks. The gap before the last tick is not
  // checked.
  for (std::size_t i = 1; i + 1 < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 24u);
  EXPECT_EQ(mixes.back().Middle, ChangeBlue);
  EXPECT_FALSE(::IsWindow(mixes.front().Wnd));
  EXPECT_EQ(AnimationOverlay, nullptr);
  EXPECT_FALSE(ScreenSnapshot);
  EXPECT_FALSE(FormAnimationRunning);
}

TEST_F(SkinChange, UnlockingWithAnimationRunsTheChangeForEachLockedForm) {
  TsSkinManager manager(nullptr);
  ASSERT_TRUE(manager.IsDefault());
  TProvidedForm plain(nullptr);
  plain.SetBorderStyle(bsNone);
  plain.SetBounds(400, 40, 100, 100);
  TPaintingProvider plainProvider(&plain);
  // Without a non-client area, this form changes at once instead of animating.
  plainProvider.FDrawNonClientArea = false;  // changes at once
  plain.Provider = &plainProvider;
  plain.Show();
  AddSkinnedForm(form.get());
  AddSkinnedForm(&plain);

  LockForms(&manager);
  UnlockForms(&manager, true);
  // SkinChanging's 100 ms: the image, then 9 frames; the other form's image at once.
  EXPECT_EQ(frames.size(), 11u);
  // After unlocking, the provider must not be left in its animation state.
  EXPECT_EQ(provider->FFormState & 0x10000u, 0u);
  EXPECT_FALSE(provider->FInAnimation);

  frames.clear();
  LockForms(&manager);
  // Unlocking without animation records no frames, but still redraws the form with wParam 1.
  UnlockForms(&manager, false);
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(plain.Redraws.back(), 1u);
  RemoveSkinnedForm(form.get());
  RemoveSkinnedForm(&plain);
}

TEST_F(SkinChange, LockingShowsTheCoverImageInTheBorderWindow) {
  TsSkinManager manager(nullptr);
  TBorderStub border(form.get());
  border.CreateNewForm();
  provider->BorderForm = &border;
  provider->CoverBmp = std::make_unique<TBitmap>();
  provider->CoverBmp->SetPixelFormat(pf32bit);
  provider->CoverBmp->SetSize(320, 320);
  const HWND wnd = border.AForm->Handle();
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
  AddSkinnedForm(form.get());
  LockForms(&manager);
  EXPECT_NE(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0) << "the cover shown layered";
  EXPECT_EQ(border.Regions, 1) << "and the border window's region set";
  UnlockForms(&manager, false);
  RemoveSkinnedForm(form.get());
  provider->BorderForm = nullptr;
}

TEST_F(SkinChange, WithNoSkinnedFormToFreezeTheChangeLeavesNoAnimationRunning) {
  TsSkinManager manager(nullptr);
  ASSERT_TRUE(manager.IsDefault());
  ASSERT_TRUE(manager.AnimEffects()->SkinChanging->FActive);
  // With no skinned form registered, freezing must not set FormAnimationRunning.
  FreezeFormsForSkinChange(&manager);
  EXPECT_FALSE(FormAnimationRunning) << "no frozen form's release would ever end it";
  AddSkinnedForm(form.get());
  // Once the form is registered, freezing marks both the global flag and the provider. UnlockForms
  // then releases them.
  FreezeFormsForSkinChange(&manager);
  EXPECT_TRUE(FormAnimationRunning);
  EXPECT_TRUE(provider->FInAnimation);
  UnlockForms(&manager, false);
  RemoveSkinnedForm(form.get());
}

}  // namespace
