// A skinned form with extended borders as its user handles it under the "Counter" skin: the
// caption buttons clicked, the frame dragged and double-clicked through the border window, the
// option that draws the frame switched at run time. After each step the border window's rectangle
// is held against the form's, and the screen where the form was is read back.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/borderform_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/screenparts_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/userinput_win.h"

namespace {

RECT WindowRectOf(HWND wnd) {
  RECT r{};
  ::GetWindowRect(wnd, &r);
  return r;
}

class ExtendedBordersAsUsed : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    manager->SetExtendedBorders(true);
    // The steps are judged when they are done, not while an animation plays them.
    manager->Effects()->AllowAnimation = false;
    manager->AnimEffects()->BlendOnMoving->FActive = false;
    manager->AnimEffects()->Minimizing->FActive = false;
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(200, 150, 320, 240);
    form->SetCaption(u"Counter");
    provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    form->Show();
    HandleUserInput(harness);
  }
  void TearDown() override {
    form.reset();
    manager.reset();
    harness.ProcessMessages();
  }

  TacBorderForm* Border() const { return dynamic_cast<TacBorderForm*>(provider->BorderForm); }
  HWND BorderWindow() const {
    TacBorderForm* border = Border();
    return border != nullptr && border->AForm != nullptr && border->AForm->HandleAllocated()
               ? border->AForm->Handle()
               : nullptr;
  }
  // The border window shows the form's frame image placed so that the image's form part lies on
  // the form: its offsets before the form's corner, the image's size, the form inside it.
  ::testing::AssertionResult BorderHugsForm() const {
    const HWND border = BorderWindow();
    if (border == nullptr || !::IsWindowVisible(border))
      return ::testing::AssertionFailure() << "no border window shown";
    const RECT f = WindowRectOf(form->Handle());
    const RECT b = WindowRectOf(border);
    const TPoint offset = Border()->Offsets();
    const TBitmap* cache = provider->FCommonData->FCacheBmp.get();
    if (b.left + offset.X != f.left || b.top + offset.Y != f.top || b.right < f.right ||
        b.bottom < f.bottom || cache == nullptr || b.right - b.left != cache->Width() ||
        b.bottom - b.top != cache->Height())
      return ::testing::AssertionFailure()
             << "form (" << f.left << ", " << f.top << ", " << f.right << ", " << f.bottom
             << ") border (" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom
             << ") offsets " << offset.X << ", " << offset.Y;
    return ::testing::AssertionSuccess();
  }
  // A caption button's middle on the screen: the buttons lie in the border window's image.
  POINT ButtonPoint(const TsCaptionButton& button) const {
    const RECT b = WindowRectOf(BorderWindow());
    return {b.left + (button.cpRect.Left + button.cpRect.Right) / 2,
            b.top + (button.cpRect.Top + button.cpRect.Bottom) / 2};
  }
  POINT CaptionPoint() const {
    const RECT f = WindowRectOf(form->Handle());
    return {f.left + 60, f.top + provider->CaptionHeight(true) / 2 + 2};
  }
  // A band of the caption on the screen, left of the buttons, equals the frame image the provider
  // painted last: no earlier frame shows through or over it.
  ::testing::AssertionResult CaptionShownAsPainted() const {
    const RECT f = WindowRectOf(form->Handle());
    const RECT b = WindowRectOf(BorderWindow());
    const LONG left = std::max<LONG>(f.left, 0) + 4, top = std::max<LONG>(f.top, 0) + 2;
    const RECT band{left, top, left + (f.right - f.left) / 3, top + 12};
    TBitmap* cache = provider->FCommonData->FCacheBmp.get();
    if (cache == nullptr) return ::testing::AssertionFailure() << "no frame image";
    const std::int64_t differ = CountDifferentPixels(
        ScreenPart(band, u"extborders_caption_shown.png"),
        ImagePart(*cache, TRect(band.left - b.left, band.top - b.top, band.right - b.left, band.bottom - b.top),
                  u"extborders_caption_painted.bmp"));
    if (differ != 0) return ::testing::AssertionFailure() << differ << " pixels of the caption differ";
    return ::testing::AssertionSuccess();
  }
  // Nothing but the desktop shows in the area.
  static ::testing::AssertionResult Bare(const RECT& area) {
    const std::int64_t differ =
        CountDifferentPixels(ScreenPart(area, u"extborders_vacated.png"),
                             BareScreenPart(area.right - area.left, area.bottom - area.top, u"extborders_bare.png"));
    if (differ != 0) return ::testing::AssertionFailure() << differ << " pixels left of a frame";
    return ::testing::AssertionSuccess();
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TsSkinProvider* provider = nullptr;
};

}  // namespace

TEST_F(ExtendedBordersAsUsed, TheBorderWindowHugsTheFormThroughEveryStateAndLeavesNothingBehind) {
  ASSERT_TRUE(BorderHugsForm()) << "shown";
  EXPECT_TRUE(CaptionShownAsPainted()) << "shown";
  const RECT normal = WindowRectOf(BorderWindow());

  UserClick(harness, ButtonPoint(provider->ButtonMax));
  ASSERT_TRUE(::IsZoomed(form->Handle())) << "maximized by its button";
  EXPECT_TRUE(BorderHugsForm()) << "maximized";
  EXPECT_TRUE(CaptionShownAsPainted()) << "maximized";

  UserClick(harness, ButtonPoint(provider->ButtonMax));
  ASSERT_FALSE(::IsZoomed(form->Handle())) << "restored by the same button";
  EXPECT_TRUE(BorderHugsForm()) << "restored";
  EXPECT_TRUE(CaptionShownAsPainted()) << "restored";
  // Below the form, where only the maximized frame lay.
  const RECT below = WindowRectOf(BorderWindow());
  EXPECT_TRUE(Bare({below.left, below.bottom + 10, below.right, below.bottom + 80}))
      << "nothing of the maximized frame stays on the screen";

  UserClick(harness, ButtonPoint(provider->ButtonMin));
  ASSERT_TRUE(::IsIconic(form->Handle())) << "minimized by its button";
  EXPECT_TRUE(BorderWindow() == nullptr || !::IsWindowVisible(BorderWindow()))
      << "a minimized form shows no border window";
  EXPECT_TRUE(Bare(normal)) << "nothing of the frame stays where the form was";
  DeliverWindowMessage(form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);  // as the task bar does
  HandleUserInput(harness);
  ASSERT_FALSE(::IsIconic(form->Handle()));
  EXPECT_TRUE(BorderHugsForm()) << "back from minimized";
  EXPECT_TRUE(CaptionShownAsPainted()) << "back from minimized";

  // The frame's corner, where it meets the shadow, dragged out and back.
  const RECT before = WindowRectOf(form->Handle());
  const TRect shadow = Border()->ShadowSize();
  const auto corner = [&] {
    const RECT frame = WindowRectOf(BorderWindow());
    return POINT{frame.right - shadow.Right + 1, frame.bottom - shadow.Bottom + 1};
  };
  POINT grip = corner();
  UserDrag(harness, grip, {grip.x + 60, grip.y + 40});
  const RECT grown = WindowRectOf(form->Handle());
  EXPECT_EQ(grown.right - grown.left, before.right - before.left + 60) << "sized by its corner";
  EXPECT_EQ(grown.bottom - grown.top, before.bottom - before.top + 40);
  EXPECT_TRUE(BorderHugsForm()) << "grown";
  EXPECT_TRUE(CaptionShownAsPainted()) << "grown";
  const RECT large = WindowRectOf(BorderWindow());
  grip = corner();
  UserDrag(harness, grip, {grip.x - 60, grip.y - 40});
  const RECT sized = WindowRectOf(form->Handle());
  EXPECT_EQ(sized.right - sized.left, before.right - before.left) << "sized back";
  EXPECT_TRUE(BorderHugsForm()) << "shrunk";
  EXPECT_TRUE(CaptionShownAsPainted()) << "shrunk";
  const RECT small = WindowRectOf(BorderWindow());
  EXPECT_TRUE(Bare({small.right, large.top, large.right, large.bottom}))
      << "no stale frame right of the shrunk form";
  EXPECT_TRUE(Bare({large.left, small.bottom, small.right, large.bottom}))
      << "no stale frame below the shrunk form";

  grip = CaptionPoint();
  UserDrag(harness, grip, {grip.x + 330, grip.y + 200});
  const RECT moved = WindowRectOf(form->Handle());
  EXPECT_EQ(moved.left, sized.left + 330) << "moved by its caption";
  EXPECT_EQ(moved.top, sized.top + 200);
  EXPECT_TRUE(BorderHugsForm()) << "moved";
  EXPECT_TRUE(CaptionShownAsPainted()) << "moved";
  // Where the caption lay before the move the screen is bare again.
  const RECT vacated{small.left, small.top, small.left + 200, small.top + 60};
  ASSERT_LT(vacated.right, WindowRectOf(BorderWindow()).left);
  EXPECT_TRUE(Bare(vacated)) << "no stale frame where the form was";
}

TEST_F(ExtendedBordersAsUsed, AFormStretchedByADoubleClickOnItsBorderIsGivenBackItsHeightWhenDragged) {
  ASSERT_TRUE(BorderHugsForm());
  const RECT before = WindowRectOf(form->Handle());
  const RECT b = WindowRectOf(BorderWindow());
  const TRect s = Border()->ShadowSize();
  UserDoubleClick(harness, {(before.left + before.right) / 2, b.top + s.Top - 2});
  const RECT stretched = WindowRectOf(form->Handle());
  ASSERT_NE(provider->FFormState & FS_MAXHEIGHT, 0u) << "stretched to the work area's height";
  ASSERT_GT(stretched.bottom - stretched.top, before.bottom - before.top);
  EXPECT_TRUE(BorderHugsForm()) << "stretched";

  const POINT grip = CaptionPoint();
  UserDrag(harness, grip, {grip.x + 80, grip.y + 60});
  const RECT dragged = WindowRectOf(form->Handle());
  EXPECT_EQ(provider->FFormState & FS_MAXHEIGHT, 0u);
  EXPECT_EQ(dragged.bottom - dragged.top, before.bottom - before.top) << "its own height again";
  EXPECT_EQ(dragged.right - dragged.left, before.right - before.left);
  EXPECT_TRUE(BorderHugsForm()) << "dragged";
}

TEST_F(ExtendedBordersAsUsed, AMaximizedFormDraggedByItsCaptionComesBackToItsSizeUnderThePointer) {
  const RECT normal = WindowRectOf(form->Handle());
  UserClick(harness, ButtonPoint(provider->ButtonMax));
  ASSERT_TRUE(::IsZoomed(form->Handle()));
  const RECT f = WindowRectOf(form->Handle());
  const POINT grip{f.left + 300, std::max<LONG>(f.top, 0) + provider->CaptionHeight(true) / 2 + 2};
  // Along the caption: the first move past a few pixels must find the pointer still on it.
  const POINT to{grip.x + 200, grip.y};
  UserDrag(harness, grip, to);
  ASSERT_FALSE(::IsZoomed(form->Handle())) << "restored by the drag";
  const RECT dragged = WindowRectOf(form->Handle());
  EXPECT_EQ(dragged.right - dragged.left, normal.right - normal.left) << "its own size again";
  EXPECT_EQ(dragged.bottom - dragged.top, normal.bottom - normal.top);
  EXPECT_TRUE(dragged.left < to.x && to.x < dragged.right && dragged.top <= to.y && to.y < dragged.bottom)
      << "under the pointer";
  EXPECT_TRUE(BorderHugsForm()) << "dragged";
  EXPECT_TRUE(CaptionShownAsPainted()) << "dragged";
}

TEST_F(ExtendedBordersAsUsed, AnotherTitleSectionSetAtRunTimeShowsOnTheBorderWindowAtOnce) {
  ASSERT_TRUE(CaptionShownAsPainted());
  const RECT f = WindowRectOf(form->Handle());
  const RECT band{f.left + 4, f.top + 2, f.left + 4 + (f.right - f.left) / 3, f.top + 14};
  const String before = ScreenPart(band, u"extborders_title_before.png");
  provider->SetSectionName(0, u"MAINMENU");
  EXPECT_TRUE(CaptionShownAsPainted()) << "repainted without waiting for a move";
  EXPECT_NE(CountDifferentPixels(ScreenPart(band, u"extborders_title_after.png"), before), 0)
      << "the caption looks as the new section";
  EXPECT_TRUE(BorderHugsForm());
}

// With the minimize animation on, the border window may have been left out of place while the
// application was away: its coming back puts it around the form again.
TEST_F(ExtendedBordersAsUsed, TheApplicationComingBackPutsTheBorderWindowBackAroundTheForm) {
  manager->AnimEffects()->Minimizing->FActive = true;
  ASSERT_TRUE(BorderHugsForm());
  const RECT b = WindowRectOf(BorderWindow());
  ::SetWindowPos(BorderWindow(), nullptr, b.left + 40, b.top + 30, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SendMessageW(form->Handle(), WM_ACTIVATEAPP, 0, 0);
  EXPECT_FALSE(BorderHugsForm()) << "the application going away leaves it";
  ::SendMessageW(form->Handle(), WM_ACTIVATEAPP, 1, 0);
  HandleUserInput(harness);
  EXPECT_TRUE(BorderHugsForm());
  EXPECT_TRUE(CaptionShownAsPainted());
}

TEST_F(ExtendedBordersAsUsed, DrawingTheFrameSwitchedOffAndOnTakesTheBorderWindowAwayAndBack) {
  ASSERT_TRUE(BorderHugsForm());
  const RECT framed = WindowRectOf(BorderWindow());
  const RECT f = WindowRectOf(form->Handle());
  ASSERT_LT(framed.left, f.left) << "the frame's shadow lies left of the form";
  provider->SetBoolOption(1, false);
  HandleUserInput(harness);
  EXPECT_EQ(provider->BorderForm, nullptr);
  EXPECT_TRUE(Bare({framed.left, framed.top, f.left, framed.bottom})) << "its shadow is gone from the screen";
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(::GetWindowRgn(form->Handle(), region), ERROR) << "the form is whole again";
  ::DeleteObject(region);
  EXPECT_NE(::GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_SYSMENU, 0);

  provider->SetBoolOption(1, true);
  HandleUserInput(harness);
  EXPECT_TRUE(BorderHugsForm()) << "back";
  EXPECT_TRUE(CaptionShownAsPainted()) << "back";
  // The frame drawn again takes the input: its maximize button works.
  UserClick(harness, ButtonPoint(provider->ButtonMax));
  EXPECT_TRUE(::IsZoomed(form->Handle()));
}

TEST_F(ExtendedBordersAsUsed, ExtendedBordersDisallowedAndAllowedAgainTakeTheBorderWindowAwayAndBack) {
  ASSERT_TRUE(BorderHugsForm());
  const RECT framed = WindowRectOf(BorderWindow());
  const RECT f = WindowRectOf(form->Handle());
  provider->SetBoolOption(0, false);
  HandleUserInput(harness);
  EXPECT_EQ(provider->BorderForm, nullptr);
  EXPECT_TRUE(Bare({framed.left, framed.top, f.left, framed.bottom})) << "its shadow is gone from the screen";

  provider->SetBoolOption(0, true);
  HandleUserInput(harness);
  EXPECT_TRUE(BorderHugsForm()) << "back";
  EXPECT_TRUE(CaptionShownAsPainted()) << "back";
}

// Without a compositing manager the display shows a window's constant alpha as opaque.
class CompositedExtendedBorders : public ExtendedBordersAsUsed {};

// A glued form fades while the form it is glued to moves (the library's alpha command): its frame,
// on the border window, fades with it.
TEST_F(CompositedExtendedBorders, AFormGivenAnAlphaGivesItToItsFrame) {
  ASSERT_TRUE(BorderHugsForm());
  const RECT framed = WindowRectOf(BorderWindow());
  const RECT f = WindowRectOf(form->Handle());
  const RECT shadow{framed.left, framed.top, f.left, framed.bottom};
  ::SendMessageW(form->Handle(), SM_SKINCMD, MAKEWPARAM(0, SKINCMD_SETALPHA), 0);
  HandleUserInput(harness);
  EXPECT_TRUE(Bare(shadow)) << "the frame went out of sight with the form";
  ::SendMessageW(form->Handle(), SM_SKINCMD, MAKEWPARAM(0, SKINCMD_SETALPHA), 255);
  HandleUserInput(harness);
  EXPECT_FALSE(Bare(shadow)) << "and came back";
  EXPECT_TRUE(CaptionShownAsPainted());
}
