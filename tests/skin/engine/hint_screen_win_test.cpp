// An alpha hint on a composited screen: after its fade the hint from the default template lies
// over the form behind it as its premultiplied picture, shadow and rounded corners included.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/composited_screen.h"
#include "skin/engine/formhide.h"
#include "skin/engine/hintcomponent_win.h"
#include "skin/engine/hintwindows_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"

namespace {

// Loaded as if read from a stored description, which is what makes it serve the application.
class TScreenHints : public TsAlphaHints {
  VELMORA_CLASS(TScreenHints, TsAlphaHints)

 public:
  explicit TScreenHints(TComponent* owner) : TsAlphaHints(owner) {
    AfterConstruction();
    Loaded();
  }
};

TEST(CompositedHint, ATemplatedHintShowsItsPictureOverTheFormBehindIt) {
  TUiHarness harness;
  TCompositedBackdrop backdrop({100, 100, 600, 500});
  harness.ProcessMessages();
  const int savedPause = Application->HintPause();

  std::unique_ptr<TBitmap> shown;
  Byte shownAlpha = 0;
  LayeredFrameObserver = [&](HWND, TBitmap& frame, Byte alpha, std::uint32_t) {
    shown = NewDibBitmap32(frame.Width(), frame.Height());
    ::BitBlt(shown->Canvas()->Handle(), 0, 0, frame.Width(), frame.Height(), frame.Canvas()->Handle(), 0, 0, SRCCOPY);
    shownAlpha = alpha;
  };
  auto hints = std::make_unique<TScreenHints>(nullptr);
  hints->ShowHint(Point(300, 300), u"A hint over the form", 0);
  for (int ticks = 0; hints->ShowTimer && hints->ShowTimer->Enabled() && ticks < 100; ++ticks)
    hints->ShowTimer->IntOnTimer(hints->ShowTimer.get());
  LayeredFrameObserver = nullptr;
  // The test reads the screen at the end of the fade: no timer may hide the hint meanwhile.
  for (TacThreadedTimer* timer : {hints->HideTimer.get(), hints->CheckTimer.get()})
    if (timer != nullptr) timer->SetEnabled(false);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(hints->AnimWindow);
  EXPECT_EQ(shownAlpha, 255);

  const TPixelView view = PixelViewOf(*shown);
  const std::uint32_t below = ColorToArgbOrder(CompositedBackdropColour);
  bool seeThrough = false;
  for (std::int32_t y = 0; y < view.Height; ++y)
    for (std::int32_t x = 0; x < view.Width; ++x) {
      const std::uint32_t p = GetPixel32(view, x, y);
      seeThrough |= (p >> 24) != 0 && (p >> 24) != 255;
      PutPixel32(view, x, y, CompositedOver(p, below));
    }
  EXPECT_TRUE(seeThrough) << "the template's shadow is partly see-through";
  RECT area{};
  ::GetWindowRect(hints->AnimWindow->Handle(), &area);
  ASSERT_EQ(area.right - area.left, view.Width);
  EXPECT_EQ(CompositedScreenDifference(harness, area, *shown), 0);
  hints.reset();
  Application->SetHintPause(savedPause);
}

}  // namespace
