// The form animations on a composited screen: a shown form ends as the image its provider
// rendered, and a hiding form's frame lies half see-through over what is behind it.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/engine/formhide.h"
#include "skin/engine/formshow.h"
#include "skin/engine/glowform.h"
#include "provider_stub.h"
#include "skin/composited_screen.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

class CompositedFormAnimation : public testing::Test {
 protected:
  void SetUp() override { harness.ProcessMessages(); }
  void TearDown() override { LayeredFrameObserver = nullptr; }

  TUiHarness harness;
  TCompositedBackdrop backdrop{{100, 100, 500, 500}};
};

TEST_F(CompositedFormAnimation, AShownFormEndsAsTheImageItsProviderRendered) {
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(140, 150, 240, 200);
  form.SetColor(0x30A050);
  TPaintingProvider provider(&form);
  std::unique_ptr<TBitmap> rendered;
  LayeredFrameObserver = [&](HWND, TBitmap& frame, Byte, std::uint32_t) {
    rendered = std::make_unique<TBitmap>();
    rendered->Assign(&frame);  // the last one is the final image
  };
  AnimateFormShow(&provider, 120, 255, atFading);
  LayeredFrameObserver = nullptr;
  ASSERT_TRUE(rendered);
  ASSERT_EQ(rendered->Width(), 240);
  EXPECT_EQ(CompositedScreenDifference(harness, {140, 150, 380, 350}, *rendered), 0);
}

TEST_F(CompositedFormAnimation, AHidingFormsFirstStepShowsItsImageAt153OverTheBackdrop) {
  constexpr int w = 200, h = 160;
  auto image = NewDibBitmap32(w, h);
  const TPixelView view = PixelViewOf(*image);
  for (int y = 0; y < h; ++y)  // colour steps in both directions show any shift or scaling
    for (int x = 0; x < w; ++x) PutPixel32(view, x, y, 0xFF000000 | (x * 255 / w) << 16 | (y * 255 / h) << 8 | 0x40);
  // What the screen should show: the image at constant alpha 153 made premultiplied the way
  // the system's own blend makes it, then laid "over" the backdrop as the renderer rounds.
  auto expected = NewDibBitmap32(w, h);
  const TPixelView expectedView = PixelViewOf(*expected);
  FillRectArgb(expectedView, {0, 0, w, h}, 0, 0);
  ::GdiAlphaBlend(expected->Canvas()->Handle(), 0, 0, w, h, image->Canvas()->Handle(), 0, 0, w, h,
                  BLENDFUNCTION{AC_SRC_OVER, 0, 153, AC_SRC_ALPHA});
  const std::uint32_t below = ColorToArgbOrder(CompositedBackdropColour);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) PutPixel32(expectedView, x, y, CompositedOver(GetPixel32(expectedView, x, y), below));

  TComponent owner(nullptr);
  auto* wnd = new TacGlowForm(&owner);
  wnd->SetBounds(160, 170, w, h);
  wnd->HandleNeeded();
  StartHideAnimation(wnd, std::move(image), 60, nullptr, atFading, 255);
  ASSERT_NE(FormHideTimer, nullptr);
  FormHideTimer->Tick(nullptr);
  FormHideTimer->SetEnabled(false);  // the screen is read at this step, the test's own
  EXPECT_EQ(CompositedScreenDifference(harness, {160, 170, 160 + w, 170 + h}, *expected), 0);
  delete FormHideTimer;
}

}  // namespace
