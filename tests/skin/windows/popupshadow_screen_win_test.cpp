// A pop-up form on a composited screen: after its reveal the form shows as its rendered image,
// and its drop shadow lies half see-through over what is behind it.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/composited_screen.h"
#include "skin/engine/formhide.h"
#include "skin/engine/texturelayout.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/windows/popupcontroller_win.h"
#include "skin/windows/popupshadow_win.h"
#include "ui/bitmap.h"

namespace {

TEST(CompositedPopup, ShowsItsImageWithItsShadowOverWhatLiesBehind) {
  // The comparison below needs the shadow picture, so without it there is nothing to check.
  ASSERT_NE(TacShadowForm::ShadowTemplate(), nullptr) << "the program's shadow picture";
  TUiHarness harness;
  TCompositedBackdrop backdrop({200, 200, 620, 520});
  ::SetForegroundWindow(backdrop.Handle());
  TForm popup(nullptr);
  popup.SetBorderStyle(bsNone);
  popup.SetColor(0x30A050);
  popup.SetBounds(0, 0, 180, 110);
  TsPopupController controller(nullptr);
  harness.ProcessMessages();

  std::unique_ptr<TBitmap> rendered;
  // Only frames drawn fully opaque are kept, and each one replaces the previous, so after the
  // reveal `rendered` holds its final image.
  LayeredFrameObserver = [&](HWND, TBitmap& frame, Byte alpha, std::uint32_t) {
    if (alpha != 255) return;
    rendered = std::make_unique<TBitmap>();
    rendered->Assign(&frame);  // the last one is the image the reveal ends with
  };
  controller.ShowFormPos(&popup, {280, 282}, 120);
  LayeredFrameObserver = nullptr;
  // The handlers' timers are stopped so nothing they trigger changes the window while the screen
  // is read back.
  for (const auto& handler : controller.FormHandlers)
    if (handler->CheckTimer) handler->CheckTimer->SetEnabled(false);
  ASSERT_TRUE(rendered);
  RECT r{};
  ::GetWindowRect(popup.Handle(), &r);
  // The window is exactly the size of its rendered image, which lets the image be laid pixel for
  // pixel over the window rectangle.
  ASSERT_EQ(r.right - r.left, rendered->Width());
  ASSERT_EQ(r.bottom - r.top, rendered->Height());

  // The shadow as the template stretched around the form, on the backdrop; the form on top.
  const TRect margin = TacShadowForm::ShadowSize();
  // The expected picture spans the form plus the shadow margin on every side.
  const std::int32_t w = rendered->Width() + margin.Left + margin.Right;
  const std::int32_t h = rendered->Height() + margin.Top + margin.Bottom;
  std::unique_ptr<TBitmap> shadow = NewDibBitmap32(w, h);
  const TPixelView shadowView = PixelViewOf(*shadow);
  FillRectArgb(shadowView, {0, 0, w, h}, 0, 0);
  TBitmap& shadowTemplate = *TacShadowForm::ShadowTemplate();
  // The template's corners are taken as half its width without the middle pixel; for example, a
  // template 21 wide gives corners of 10.
  const std::int32_t edge = (shadowTemplate.Width() - 1) / 2;
  CopyNineGrid(shadowView, PixelViewOf(shadowTemplate), {0, 0, w, h},
               {0, 0, shadowTemplate.Width(), shadowTemplate.Height()}, {edge, edge, edge, edge},
               margin, {1, 1, 1, 1}, false, false);
  std::unique_ptr<TBitmap> expected = NewDibBitmap32(w, h);
  const TPixelView expectedView = PixelViewOf(*expected);
  const TPixelView renderedView = PixelViewOf(*rendered);
  const std::uint32_t below = ColorToArgbOrder(CompositedBackdropColour);
  bool seeThrough = false;
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      // (fx, fy) is the same pixel in the form's own coordinates; it lies on the form when it
      // falls inside the rendered image.
      const std::int32_t fx = x - margin.Left, fy = y - margin.Top;
      const std::uint32_t s = GetPixel32(shadowView, x, y);
      const bool onForm = fx >= 0 && fy >= 0 && fx < rendered->Width() && fy < rendered->Height();
      // The check needs at least one shadow pixel off the form that is neither fully transparent
      // nor fully opaque. Otherwise a screen that ignored alpha would still match.
      seeThrough |= !onForm && (s >> 24) != 0 && (s >> 24) != 255;
      // On the form the rendered pixel is forced opaque; elsewhere the shadow pixel is blended
      // over the backdrop's colour, as the compositor would show it.
      PutPixel32(expectedView, x, y,
                 onForm ? GetPixel32(renderedView, fx, fy) | 0xFF000000 : CompositedOver(s, below));
    }
  ASSERT_TRUE(seeThrough) << "a shadow with partial alpha shows the compositing";
  // The screen area compared is the window rectangle widened by the shadow margins, which matches
  // the expected bitmap's size.
  const RECT area{r.left - margin.Left, r.top - margin.Top, r.right + margin.Right, r.bottom + margin.Bottom};
  EXPECT_EQ(CompositedScreenDifference(harness, area, *expected), 0);
  popup.Close();
}

}  // namespace
