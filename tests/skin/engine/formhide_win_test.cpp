// The hide animation stepped by the test through its timer, each frame recorded where the
// animations put it into a layered window.
#include "skin/engine/formhide.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/engine/glowform.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

struct TFrame {
  HWND Wnd;
  Byte Alpha;
  COLORREF Corner;  // at (k, k) for the frame's number k
  COLORREF Inside;  // at (k + 1, k + 1)
};

class FormHide : public testing::Test {
 protected:
  void SetUp() override {
    LayeredFrameObserver = [this](HWND wnd, TBitmap& frame, Byte alpha, std::uint32_t) {
      const int k = static_cast<int>(frames.size());
      const HDC dc = frame.Canvas()->Handle();
      frames.push_back({wnd, alpha, ::GetPixel(dc, k, k), ::GetPixel(dc, k + 1, k + 1)});
    };
    owner = std::make_unique<TComponent>(nullptr);
  }
  void TearDown() override {
    delete FormHideTimer;
    LayeredFrameObserver = nullptr;
  }

  TacGlowForm* NewWindow() {
    auto wnd = new TacGlowForm(owner.get());
    wnd->SetBounds(40, 40, 320, 320);
    wnd->HandleNeeded();
    return wnd;
  }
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
    for (const TFrame& f : frames) result.push_back(f.Alpha);
    return result;
  }

  std::unique_ptr<TComponent> owner;
  std::vector<TFrame> frames;
};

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
  EXPECT_EQ(Alphas(), (std::vector<Byte>{153, 102, 51, 0, 0}));
  for (const TFrame& f : frames) {
    EXPECT_EQ(f.Wnd, handle);
    EXPECT_EQ(f.Inside, RGB(0, 128, 255));
  }
  EXPECT_EQ(owner->ComponentCount(), 1);
  FormHideTimer->Tick(nullptr);
  EXPECT_EQ(frames.size(), 5u);
  EXPECT_EQ(FormHideTimer->Form, nullptr);
  EXPECT_EQ(owner->ComponentCount(), 0);
  EXPECT_FALSE(FormHideTimer->SrcBmp);
  EXPECT_FALSE(FormHideTimer->DstBmp);
  EXPECT_EQ(FormHideTimer->Interval(), 65535u);
}

TEST_F(FormHide, ASecondHideEndsTheFirst) {
  StartHideAnimation(NewWindow(), Image(RGB(0, 128, 255)), 60, nullptr, atFading, 255);
  TacGlowForm* second = NewWindow();
  StartHideAnimation(second, Image(RGB(0, 128, 255)), 120, nullptr, atFading, 200);
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(FormHideTimer->Form, second);
  EXPECT_EQ(FormHideTimer->StepCount, 10);
  EXPECT_EQ(frames.back().Alpha, 180);
}

TEST_F(FormHide, BelowOneStepTheWindowGoesAtOnce) {
  StartHideAnimation(NewWindow(), Image(RGB(0, 128, 255)), 11, nullptr, atFading, 255);
  EXPECT_EQ(owner->ComponentCount(), 0);
  EXPECT_TRUE(frames.empty());
}

TEST_F(FormHide, AeroShrinksByOnePixelPerSideAndStep) {
  StartHideAnimation(NewWindow(), Image(RGB(0, 128, 255)), 120, nullptr, atAero, 255);
  frames.clear();
  for (int i = 0; i < 4; ++i) FormHideTimer->Tick(nullptr);
  ASSERT_EQ(frames.size(), 4u);
  // After k + 1 steps the image lies k + 1 pixels inside the frame on every side.
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(frames[k].Corner, RGB(0, 0, 0));
    EXPECT_EQ(frames[k].Inside, RGB(0, 128, 255));
  }
}

}  // namespace
