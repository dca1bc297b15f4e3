// The hide animation stepped by the test through its timer, each frame recorded where the
// animations put it into a layered window.
#include "skin/engine/formhide.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/engine/glowform.h"
#include "skin/engine/skinmanager.h"
#include "provider_stub.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

// One recorded frame holds the target window, its alpha and four pixels on the diagonal. Frame k
// samples (k, k) and (k + 1, k + 1), and mirrors them at (319 - k, 319 - k) and (318 - k, 318 -
// k).
struct THideFrame {
  HWND Wnd;
  Byte Alpha;
  COLORREF Corner;  // at (k, k) for the frame's number k
  COLORREF Inside;  // at (k + 1, k + 1)
  COLORREF FarCorner, FarInside;  // the same from the bottom-right corner of a 320 x 320 frame
};

class FormHide : public testing::Test {
 protected:
  void SetUp() override {
    // k is the number of frames recorded so far, so the sample points move one pixel inward with
    // each frame.
    LayeredFrameObserver = [this](HWND wnd, TBitmap& frame, Byte alpha, std::uint32_t) {
      const int k = static_cast<int>(frames.size());
      const HDC dc = frame.Canvas()->Handle();
      frames.push_back({wnd, alpha, ::GetPixel(dc, k, k), ::GetPixel(dc, k + 1, k + 1),
                        ::GetPixel(dc, 319 - k, 319 - k), ::GetPixel(dc, 318 - k, 318 - k)});
    };
    // Owns the windows that NewWindow makes; its component count shows whether a hide freed its
    // window.
    owner = std::make_unique<TComponent>(nullptr);
  }
  void TearDown() override {
    // The hide timer is deleted here and by no test itself, so every test leaves it to TearDown.
    delete FormHideTimer;
    LayeredFrameObserver = nullptr;
  }

  TacGlowForm* NewWindow() {
    auto wnd = new TacGlowForm(owner.get());
    wnd->SetBounds(40, 40, 320, 320);
    wnd->HandleNeeded();
    return wnd;
  }
  // Fills a 320 x 320 32-bit bitmap with one colour, using a temporary brush that is deleted once
  // drawn.
  static std::unique_ptr<TBitmap> Image(COLORREF color) {
    auto bmp = NewDibBitmap32(320, 320);
    HBRUSH brush = ::CreateSolidBrush(color);
    RECT r{0, 0, 320, 320};
    ::FillRect(bmp->Canvas()->Handle(), &r, brush);
    ::DeleteObject(brush);
    return bmp;
  }
  std::vector<Byte> Alphas() const {
    std::vector<Byte> result;
    for (const THideFrame& f : frames) result.push_back(f.Alpha);
    return result;
  }

  std::unique_ptr<TComponent> owner;
  std::vector<THideFrame> frames;
};

// 60 ms at 12 ms per tick gives 5 steps, and alpha falls by 255 / 5 = 51 per step. The start
// writes 255 and then 204 at once.
TEST_F(FormHide, FadesOutFromAFirstFrameAtOnceAndEndsOnTheTickAfterTheLast) {
  TacGlowForm* wnd = NewWindow();
  const HWND handle = wnd->Handle();
  StartHideAnimation(wnd, Image(RGB(0, 128, 255)), 60, nullptr, atFading, 255);
  ASSERT_NE(FormHideTimer, nullptr);
  EXPECT_EQ(FormHideTimer->Interval(), 12u);
  // The image goes in at the given alpha, then the first frame.
  EXPECT_EQ(Alphas(), (std::vector<Byte>{255, 204}));
  frames.clear();
  for (int i = 0; i < 5; ++i) FormHideTimer->Tick(nullptr);
  // Five ticks write 153, 102, 51, 0 and then 0 again.
  EXPECT_EQ(Alphas(), (std::vector<Byte>{153, 102, 51, 0, 0}));
  for (const THideFrame& f : frames) {
    EXPECT_EQ(f.Wnd, handle);
    EXPECT_EQ(f.Inside, RGB(0, 128, 255));
  }
  // The window still exists while frames are being drawn.
  EXPECT_EQ(owner->ComponentCount(), 1);
  // The sixth tick draws nothing. It frees the window and both bitmaps, clears Form and sets the
  // interval to 65535.
  FormHideTimer->Tick(nullptr);
  EXPECT_EQ(frames.size(), 5u);
  EXPECT_EQ(FormHideTimer->Form, nullptr);
  EXPECT_EQ(owner->ComponentCount(), 0);
  EXPECT_FALSE(FormHideTimer->SrcBmp);
  EXPECT_FALSE(FormHideTimer->DstBmp);
  EXPECT_EQ(FormHideTimer->Interval(), 65535u);
}

// A second hide finishes the first and frees its window, so one component remains. 120 ms gives 10
// steps, and the first frame from alpha 200 is 200 - 200 / 10 = 180.
TEST_F(FormHide, ASecondHideEndsTheFirst) {
  StartHideAnimation(NewWindow(), Image(RGB(0, 128, 255)), 60, nullptr, atFading, 255);
  TacGlowForm* second = NewWindow();
  StartHideAnimation(second, Image(RGB(0, 128, 255)), 120, nullptr, atFading, 200);
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(FormHideTimer->Form, second);
  EXPECT_EQ(FormHideTimer->StepCount, 10);
  EXPECT_EQ(frames.back().Alpha, 180);
}

// 11 ms is less than one 12 ms step, so the window is freed at once and no frame is drawn.
TEST_F(FormHide, BelowOneStepTheWindowGoesAtOnce) {
  StartHideAnimation(NewWindow(), Image(RGB(0, 128, 255)), 11, nullptr, atFading, 255);
  EXPECT_EQ(owner->ComponentCount(), 0);
  EXPECT_TRUE(frames.empty());
}

TEST_F(FormHide, AeroShrinksByOnePixelPerSideAndStep) {
  StartHideAnimation(NewWindow(), Image(RGB(0, 128, 255)), 120, nullptr, atAero, 255);
  // The start's frames are dropped so that k counts ticks. The sampled corner (k, k) then lies
  // just outside the shrunken image, and (k + 1, k + 1) just inside it.
  frames.clear();
  for (int i = 0; i < 4; ++i) FormHideTimer->Tick(nullptr);
  ASSERT_EQ(frames.size(), 4u);
  // After k + 1 steps the image lies k + 1 pixels inside the frame on every side.
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(frames[k].Corner, RGB(0, 0, 0));
    EXPECT_EQ(frames[k].Inside, RGB(0, 128, 255));
    EXPECT_EQ(frames[k].FarCorner, RGB(0, 0, 0));
    EXPECT_EQ(frames[k].FarInside, RGB(0, 128, 255));
  }
}

// The start of a hide from a provider: the form's last image in the window it hands over.
class FormHideStart : public FormHide {
 protected:
  // The manager sets the hide to 60 ms of fading. The form is shown with its provider, so
  // AnimateFormHide has an image to take.
  void SetUp() override {
    FormHide::SetUp();
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->AnimEffects()->FormHide->FTime = 60;
    manager->AnimEffects()->FormHide->FMode = atFading;
    form = std::make_unique<TProvidedForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(40, 40, 320, 320);
    form->SetColor(static_cast<TColor>(RGB(0, 128, 255)));
    provider = std::make_unique<TPaintingProvider>(form.get());
    provider->OnAfterAnimation = TacAfterAnimation(&animations, &TAnimationEvents::After);
    form->Provider = provider.get();
    form->Show();
  }
  void TearDown() override {
    // The base teardown deletes the hide timer before the provider, the form and the manager are
    // released.
    FormHide::TearDown();
    provider.reset();
    form.reset();
    manager.reset();
  }

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TProvidedForm> form;
  std::unique_ptr<TPaintingProvider> provider;
  TAnimationEvents animations;
};

TEST_F(FormHideStart, TheCoverWindowFadesTheFormsImageOutWithItsCornersCleared) {
  TacGlowForm* cover = NewWindow();
  provider->CoverForm = cover;
  // This one-pixel rectangle at (0, 0) is cleared in the image, so the first frame is black there
  // and keeps the form's colour at (1, 1).
  provider->Rects = {Rect(0, 0, 1, 1)};
  AnimateFormHide(provider.get());
  EXPECT_EQ(Alphas(), (std::vector<Byte>{255, 204}));
  EXPECT_EQ(frames[0].Wnd, cover->Handle());
  EXPECT_EQ(frames[0].Corner, RGB(0, 0, 0));
  EXPECT_EQ(frames[0].Inside, RGB(0, 128, 255));
  // The cover window is taken from the provider, which is left null, and becomes the timer's
  // window.
  EXPECT_EQ(provider->CoverForm, nullptr);
  EXPECT_EQ(FormHideTimer->Form, cover);
  EXPECT_EQ(provider->Paints, 1);
  EXPECT_FALSE(::IsWindowVisible(form->Handle()));
  EXPECT_FALSE(FormAnimationRunning);
  // Six ticks at 60 ms end the hide, which fires one Hiding event and frees the cover window.
  for (int i = 0; i < 6; ++i) FormHideTimer->Tick(nullptr);
  EXPECT_EQ(animations.Events, std::vector<TacAnimEvent>{aeHiding});
  EXPECT_EQ(owner->ComponentCount(), 0);
}

TEST_F(FormHideStart, BelowOneStepNoImageIsPaintedAndTheCoverGoes) {
  // At 11 ms the cover window is freed without a paint or a frame.
  manager->AnimEffects()->FormHide->FTime = 11;
  provider->CoverForm = NewWindow();
  AnimateFormHide(provider.get());
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(provider->Paints, 0);
  EXPECT_EQ(provider->CoverForm, nullptr);
  EXPECT_EQ(owner->ComponentCount(), 0);
  EXPECT_FALSE(FormAnimationRunning);
}

TEST_F(FormHideStart, AnExtendedBorderHandsItsWindowOver) {
  TBorderStub border(owner.get());
  border.CreateNewForm();
  // The border's window is taken from the border and becomes the timer's window.
  TacGlowForm* window = border.AForm;
  provider->BorderForm = &border;
  // The main form hidden at the program's end shows what it last painted.
  provider->FFormState = 0x200;
  AnimateFormHide(provider.get());
  EXPECT_EQ(border.AForm, nullptr);
  EXPECT_EQ(FormHideTimer->Form, window);
  EXPECT_EQ(frames.front().Wnd, window->Handle());
  EXPECT_EQ(provider->Paints, 0);
  EXPECT_FALSE(::IsWindowVisible(form->Handle()));
  // Cleared before the border, a local object, goes out of scope.
  provider->BorderForm = nullptr;
}

TEST_F(FormHideStart, NothingForAFormWithoutImage) {
  // Without a cache bitmap, nothing is drawn and the form stays visible.
  provider->Data.FCacheBmp.reset();
  AnimateFormHide(provider.get());
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(::IsWindowVisible(form->Handle()));
  EXPECT_FALSE(FormAnimationRunning);
  // A null provider is accepted and draws nothing.
  AnimateFormHide(nullptr);
  EXPECT_TRUE(frames.empty());
}

}  // namespace
