// The show animation of a form through a provider double whose PaintAll fills its cache; each
// frame is recorded where the animations put it into a layered window.
#include "skin/engine/formshow.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinconstants.h"
#include "provider_stub.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"

namespace {

constexpr COLORREF Blue = RGB(0, 128, 255);

// One recorded frame holds its alpha, its tick and a copy of the picture, because the observer is
// only handed a reference to the frame bitmap.
struct TShowFrame {
  Byte Alpha;
  std::uint32_t Tick;
  std::unique_ptr<TBitmap> Picture;
};

class FormShow : public testing::Test {
 protected:
  void SetUp() override {
    LayeredFrameObserver = [this](HWND, TBitmap& frame, Byte alpha, std::uint32_t tick) {
      auto copy = NewDibBitmap32(frame.Width(), frame.Height());
      ::BitBlt(copy->Canvas()->Handle(), 0, 0, frame.Width(), frame.Height(),
               frame.Canvas()->Handle(), 0, 0, SRCCOPY);
      frames.push_back({alpha, tick, std::move(copy)});
    };
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(20, 20, 320, 320);
    form->SetColor(static_cast<TColor>(Blue));
    provider = std::make_unique<TPaintingProvider>(form.get());
    provider->OnAfterAnimation = TacAfterAnimation(&animations, &TAnimationEvents::After);
  }
  void TearDown() override {
    LayeredFrameObserver = nullptr;
    provider.reset();
    form.reset();
  }
  std::vector<Byte> Alphas() const {
    std::vector<Byte> result;
    for (const TShowFrame& f : frames) result.push_back(f.Alpha);
    return result;
  }
  COLORREF At(std::size_t frame, int x, int y) const {
    // The top byte is masked off so that only the colour is compared.
    return ::GetPixel(frames[frame].Picture->Canvas()->Handle(), x, y) & 0xFFFFFF;
  }

  std::unique_ptr<TForm> form;
  std::unique_ptr<TPaintingProvider> provider;
  std::vector<TShowFrame> frames;
  TAnimationEvents animations;
};

TEST_F(FormShow, FadesInThroughElevenFramesTwelveMillisecondsApart) {
  AnimateFormShow(provider.get(), 120, 255, atFading);
  // The image goes in invisible, then the frames, then the final image.
  EXPECT_EQ(Alphas(), (std::vector<Byte>{0, 26, 51, 76, 102, 128, 153, 178, 204, 230, 255, 255,
                                         255}));
  // The 12 ms gaps are checked from frame 1 to frame 11 only, leaving out the gap after the
  // invisible image and the gap before the closing frame.
  for (std::size_t i = 2; i + 1 < frames.size(); ++i)
    EXPECT_GE(frames[i].Tick - frames[i - 1].Tick, 12u);
  EXPECT_EQ(At(frames.size() - 1, 100, 100), Blue);
  EXPECT_EQ(provider->Paints, 1);
  EXPECT_FALSE(FormAnimationRunning);
  EXPECT_TRUE(::IsWindowVisible(form->Handle()));
  // The form ends visible and without the layered style, after one paint and one Showing event.
  EXPECT_EQ(::GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(animations.Events, std::vector<TacAnimEvent>{aeShowing});
}

TEST_F(FormShow, AeroGrowsByOnePixelPerSideAndFrame) {
  AnimateFormShow(provider.get(), 120, 255, atAero);
  ASSERT_EQ(frames.size(), 13u);
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    // Frame k + 1 lies 10 - k pixels inside on each side, so (9 - k, 9 - k) is empty and (10 - k,
    // 10 - k) is blue. The far edge reaches 309 + k, and frame 11 fills from (0, 0).
    EXPECT_EQ(At(k + 1, 9 - k, 9 - k), 0u);
    EXPECT_EQ(At(k + 1, 10 - k, 10 - k), Blue);
    EXPECT_EQ(At(k + 1, 309 + k, 309 + k), Blue);
  }
  EXPECT_EQ(At(11, 0, 0), Blue);
}

TEST_F(FormShow, DropDownOpensFromTheTopLeftCorner) {
  AnimateFormShow(provider.get(), 120, 255, atDropDown);
  ASSERT_EQ(frames.size(), 13u);
  EXPECT_EQ(At(1, 0, 0), 0u);  // the first frame is empty
  // Each step covers half of what remains of the 320 pixels, so the edge lies near 160, 240 and
  // 280 in frames 2, 3 and 4.
  EXPECT_EQ(At(2, 159, 159), Blue);
  EXPECT_EQ(At(2, 161, 161), 0u);
  EXPECT_EQ(At(3, 239, 239), Blue);
  EXPECT_EQ(At(3, 241, 241), 0u);
  EXPECT_EQ(At(4, 279, 279), Blue);
  EXPECT_EQ(At(4, 281, 281), 0u);
}

TEST_F(FormShow, NoFramesBelowOneStepAndNoAnimationWhenMinimized) {
  // Below one step the final image goes in at once at the full alpha, through a cover window
  // that is gone afterwards; the form keeps its own alpha.
  const int components = Application->ComponentCount();
  // The form's own alpha of 200 is the animation's alpha, and the form keeps it afterwards.
  form->SetAlphaBlend(true);
  form->SetAlphaBlendValue(200);
  AnimateFormShow(provider.get(), 11, 200, atFading);
  EXPECT_EQ(Alphas(), (std::vector<Byte>{200, 200}));
  EXPECT_EQ(At(0, 100, 100), Blue);
  EXPECT_EQ(Application->ComponentCount(), components);
  EXPECT_TRUE(::IsWindowVisible(form->Handle()));
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_TRUE(::GetLayeredWindowAttributes(form->Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 200);
  EXPECT_FALSE(FormAnimationRunning);
  EXPECT_EQ(animations.Events, std::vector<TacAnimEvent>{aeShowing});
  frames.clear();
  ::ShowWindow(form->Handle(), SW_HIDE);
  // A minimized form is not animated, and neither is a provider whose common data is null.
  form->SetWindowState(wsMinimized);
  AnimateFormShow(provider.get(), 120, 255, atFading);
  EXPECT_TRUE(frames.empty());
  TPaintingProvider bare(form.get());
  bare.FCommonData = nullptr;
  AnimateFormShow(&bare, 120, 255, atFading);
  EXPECT_TRUE(frames.empty());
}

// A form that loses its visible style once it is placed under another window, as one system
// version leaves it.
class TStyleLosingForm : public TForm {
 public:
  using TForm::TForm;
  void WndProc(TMessage& m) override {
    TForm::WndProc(m);
    // After the base handling, the first z-order change that names a window to insert after clears
    // WS_VISIBLE directly. Lost keeps this to a single time.
    if (m.Msg != WM_WINDOWPOSCHANGED || Lost) return;
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
    if ((pos->flags & SWP_NOZORDER) != 0 || pos->hwndInsertAfter == nullptr) return;
    Lost = true;
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, ::GetWindowLongPtrW(Handle(), GWL_STYLE) & ~WS_VISIBLE);
  }
  bool Lost = false;
};

TEST_F(FormShow, OnlyVersionSixZeroGivesTheFormItsVisibleStyleBack) {
  const std::uint32_t major = WindowsMajorVersion, minor = WindowsMinorVersion;
  // The form loses its style at both versions, but only at 6.0 does the show give it back. The
  // version globals are restored afterwards so that later tests see the real values.
  for (auto [maj, min, visible] : {std::tuple{6u, 0u, true}, std::tuple{6u, 1u, false}}) {
    SCOPED_TRACE(min);
    WindowsMajorVersion = maj;
    WindowsMinorVersion = min;
    TStyleLosingForm losing(nullptr);
    losing.SetBorderStyle(bsNone);
    losing.SetBounds(20, 20, 120, 120);
    TPaintingProvider shown(&losing);
    // 24 ms is two 12 ms steps, enough for the show to place the form under another window.
    AnimateFormShow(&shown, 24, 255, atFading);
    EXPECT_TRUE(losing.Lost);
    EXPECT_EQ(::IsWindowVisible(losing.Handle()) != 0, visible);
  }
  WindowsMajorVersion = major;
  WindowsMinorVersion = minor;
}

}  // namespace

namespace {

TEST_F(FormShow, EndsEarlyWithoutCacheFreeingTheWindowItMade) {
  const int components = Application->ComponentCount();
  provider->LosesCache = true;
  // When the provider loses its cache, the show stops before any frame and frees the window it
  // made, leaving the application's component count unchanged.
  AnimateFormShow(provider.get(), 120, 255, atFading);
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(Application->ComponentCount(), components);
  EXPECT_FALSE(FormAnimationRunning);
}

}  // namespace
