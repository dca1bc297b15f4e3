// See-through windows of skinned forms on a composited screen: the extended border's frame image
// around the form, the snapshot standing in for a form and a control's glow, each over what is
// behind.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "skin/composited_screen.h"
#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/windows/borderform_win.h"
#include "skin/windows/counterskin_win.h"
#include "skin/windows/formimages_win.h"
#include "skin/windows/glowwindows_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/bitmap.h"

TEST(CompositedBorderForm, TheFrameImageLiesSeeThroughOverTheDesktopAroundTheHole) {
  TUiHarness harness;
  auto manager = NewCounterSkinManager();
  manager->SetExtendedBorders(true);
  ASSERT_TRUE(manager->CommonSkinData.Active);
  // The backdrop covers the screen from 150, 150 to 650, 550, around the form and its border
  // window, so each see-through pixel lies over a known colour.
  TCompositedBackdrop backdrop({150, 150, 650, 550});
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(260, 240, 200, 140);
  auto* provider = new TsSkinProvider(&form);
  provider->AfterConstruction();
  form.Show();
  ::SetForegroundWindow(form.Handle());
  auto* border = new TacBorderForm(provider);
  border->SkinData = provider->FCommonData;
  provider->BorderForm = border;
  // A half see-through frame image (premultiplied), darker at the top rows.
  const std::int32_t w = form.Width() + 2 * border->OffsetX();
  // The frame image takes the size of the form grown by the border offsets on each side; the
  // border window's width is checked against it below.
  const std::int32_t h = form.Height() + 2 * border->OffsetY();
  provider->FCommonData->FCacheBmp = NewDibBitmap32(w, h);
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  const TPixelView view = PixelViewOf(cache);
  // Rows 0 to 3 get a larger alpha in the top byte than the rest, so a frame shown upside down or
  // without its alpha would differ.
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) PutPixel32(view, x, y, y < 4 ? 0xC0100810 : 0x80402010);
  // Marks the cache painted above as current.
  provider->FCommonData->BGChanged = false;
  border->UpdateExBordersPos(true, 255);
  // Lets the layered window reach the screen before the screen is read.
  harness.ProcessMessages();

  RECT r{};
  ::GetWindowRect(border->AForm->Handle(), &r);
  ASSERT_EQ(r.right - r.left, w);
  // The client hole in the border window's coordinates, starting at the border offsets.
  const TRect hole{border->OffsetX(), border->OffsetY(), border->OffsetX() + form.ClientWidth(),
                   border->OffsetY() + form.ClientHeight()};
  // The frame around the hole; what the form paints inside is its own.
  EXPECT_EQ(CompositedFrameDifferences(harness, view, {r.left, r.top}, hole), (std::array<std::int64_t, 4>{}));
  // The provider's link is cleared before the border is deleted, so it never points at a freed
  // border.
  provider->BorderForm = nullptr;
  delete border;
}

TEST(CompositedSnapshot, TheCornersCutFromTheFormsSectionLetTheDesktopThrough) {
  TUiHarness harness;
  auto manager = NewCounterSkinManager();
  TCompositedBackdrop backdrop({150, 150, 650, 550});
  TForm form(nullptr);
  form.SetBounds(260, 240, 200, 140);
  auto* provider = new TsSkinProvider(&form);
  provider->AfterConstruction();
  form.Show();
  harness.ProcessMessages();
  RECT r{};
  ::GetWindowRect(form.Handle(), &r);
  // Half the window's size, in the window-relative coordinates that GetWindowDC uses; a 200 × 140
  // window gives 100, 70.
  const std::int32_t cx = (r.right - r.left) / 2, cy = (r.bottom - r.top) / 2;
  HDC dc = ::GetWindowDC(form.Handle());
  // Read before the snapshot is made: this is the colour the snapshot must show in its middle.
  const TColor middleColour = ::GetPixel(dc, cx, cy);
  ::ReleaseDC(form.Handle(), dc);
  // The snapshot belongs to the test and is freed when it ends.
  std::unique_ptr<TacGlowForm> snapshot = CreateSnapshotForm(form.Handle());
  form.SetBounds(900, 700, 200, 140);  // out of the way: only the snapshot lies there now
  // Makes a one-pixel picture of one colour, to compare a single screen pixel against.
  auto solid = [](TColor colour) {
    std::unique_ptr<TBitmap> picture = NewDibBitmap32(1, 1);
    picture->Canvas()->SetPixels(0, 0, colour);
    return picture;
  };
  // The window's outermost top-left pixel, in screen coordinates.
  const RECT corner{r.left, r.top, r.left + 1, r.top + 1};
  EXPECT_EQ(CompositedScreenDifference(harness, corner, *solid(CompositedBackdropColour)), 0)
      << "the corner is see-through";
  const RECT middle{r.left + cx, r.top + cy, r.left + cx + 1, r.top + cy + 1};
  EXPECT_EQ(CompositedScreenDifference(harness, middle, *solid(middleColour)), 0)
      << "the form as it was shown";
}

TEST(CompositedGlow, TheGlowPictureLiesSeeThroughOverWhatIsBehind) {
  TUiHarness harness;
  auto manager = NewCounterSkinManager();
  TCompositedBackdrop backdrop({150, 150, 650, 550});
  TsCommonData data(&backdrop, false);
  data.FSkinManager = manager.get();
  // Returns an id, by which GlowEffectOf finds the effect and HideGlowWindow removes it.
  std::int32_t id = ShowGlowWindow({300, 300, 380, 325}, u"BUTTON", u"GLOW", 3, 255, backdrop.Handle(), &data);
  TacGlowEffect* glow = GlowEffectOf(id);
  ASSERT_NE(glow, nullptr);
  ASSERT_NE(glow->Wnd, nullptr);
  RECT r{};
  ::GetWindowRect(glow->Wnd->Handle(), &r);
  const TPixelView picture = PixelViewOf(*glow->AlphaBmp);
  std::unique_ptr<TBitmap> expected = NewDibBitmap32(picture.Width, picture.Height);
  const TPixelView expectedView = PixelViewOf(*expected);
  // The backdrop's colour in the pixel order that CompositedOver takes.
  const std::uint32_t below = ColorToArgbOrder(CompositedBackdropColour);
  std::int32_t clear = 0, covering = 0;
  // Builds the expected screen by laying each picture pixel over the backdrop colour. It also
  // counts pixels whose alpha is zero apart from the rest.
  for (std::int32_t y = 0; y < picture.Height; ++y)
    for (std::int32_t x = 0; x < picture.Width; ++x) {
      const std::uint32_t pixel = GetPixel32(picture, x, y);
      (pixel >> 24 == 0 ? clear : covering) += 1;
      PutPixel32(expectedView, x, y, CompositedOver(pixel, below));
    }
  // Without both kinds, the comparison would not show the see-through and covering parts each in
  // place.
  ASSERT_GT(clear, 0) << "the glow's picture is see-through around its shape";
  ASSERT_GT(covering, 0);
  EXPECT_EQ(CompositedScreenDifference(harness, r, *expected), 0);
  HideGlowWindow(id, false);
}
