// A skinned form with extended borders as its user handles it under the "Counter" skin: the
// caption buttons clicked, the frame dragged and double-clicked through the border window, the
// option that draws the frame switched at run time. After each step the border window's rectangle
// is held against the form's, and the screen where the form was is read back.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/borderform_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/userinput_win.h"
#include "ui/bitmap.h"
#include "ui/windowcapture.h"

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
  // The screen's area as it shows now, kept in a file of that name.
  String Shot(const RECT& area, const char16_t* name) const {
    const String file = CompositedShotFile(name);
    EXPECT_TRUE(CaptureScreenImage(area, file));
    return file;
  }
  static String CompositedShotFile(const char16_t* name) {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    return String(reinterpret_cast<const Char*>(temp)) + name;
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TsSkinProvider* provider = nullptr;
};

}  // namespace

TEST_F(ExtendedBordersAsUsed, TheBorderWindowHugsTheFormThroughEveryStateAndLeavesNothingBehind) {
  ASSERT_TRUE(BorderHugsForm()) << "shown";
  // The bare screen, read where the form never lies but when maximized.
  const RECT bare{0, 600, 200, 660};
  const String empty = Shot(bare, u"extborders_empty.png");

  UserClick(harness, ButtonPoint(provider->ButtonMax));
  ASSERT_TRUE(::IsZoomed(form->Handle())) << "maximized by its button";
  EXPECT_TRUE(BorderHugsForm()) << "maximized";

  UserClick(harness, ButtonPoint(provider->ButtonMax));
  ASSERT_FALSE(::IsZoomed(form->Handle())) << "restored by the same button";
  EXPECT_TRUE(BorderHugsForm()) << "restored";
  EXPECT_EQ(CountDifferentPixels(Shot(bare, u"extborders_restored.png"), empty), 0)
      << "nothing of the maximized frame stays on the screen";

  UserClick(harness, ButtonPoint(provider->ButtonMin));
  ASSERT_TRUE(::IsIconic(form->Handle())) << "minimized by its button";
  EXPECT_TRUE(BorderWindow() == nullptr || !::IsWindowVisible(BorderWindow()))
      << "a minimized form shows no border window";
  DeliverWindowMessage(form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);  // as the task bar does
  HandleUserInput(harness);
  ASSERT_FALSE(::IsIconic(form->Handle()));
  EXPECT_TRUE(BorderHugsForm()) << "back from minimized";

  const RECT before = WindowRectOf(form->Handle());
  // The frame's corner, where it meets the shadow.
  const RECT frame = WindowRectOf(BorderWindow());
  const TRect shadow = Border()->ShadowSize();
  const POINT corner{frame.right - shadow.Right + 1, frame.bottom - shadow.Bottom + 1};
  UserDrag(harness, corner, {corner.x + 60, corner.y + 40});
  const RECT sized = WindowRectOf(form->Handle());
  EXPECT_EQ(sized.right - sized.left, before.right - before.left + 60) << "sized by its corner";
  EXPECT_EQ(sized.bottom - sized.top, before.bottom - before.top + 40);
  EXPECT_TRUE(BorderHugsForm()) << "sized";

  const RECT frameBefore = WindowRectOf(BorderWindow());
  const POINT grip = CaptionPoint();
  UserDrag(harness, grip, {grip.x + 330, grip.y + 200});
  const RECT moved = WindowRectOf(form->Handle());
  EXPECT_EQ(moved.left, sized.left + 330) << "moved by its caption";
  EXPECT_EQ(moved.top, sized.top + 200);
  EXPECT_TRUE(BorderHugsForm()) << "moved";
  // Where the caption lay before the move the screen is bare again.
  const RECT vacated{frameBefore.left, frameBefore.top, frameBefore.left + 200, frameBefore.top + 60};
  ASSERT_LT(vacated.right, WindowRectOf(BorderWindow()).left);
  EXPECT_EQ(CountDifferentPixels(Shot(vacated, u"extborders_vacated.png"), empty), 0)
      << "no stale frame where the form was";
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

TEST_F(ExtendedBordersAsUsed, DrawingTheFrameSwitchedOffAndOnTakesTheBorderWindowAwayAndBack) {
  ASSERT_TRUE(BorderHugsForm());
  provider->SetBoolOption(1, false);
  HandleUserInput(harness);
  EXPECT_EQ(provider->BorderForm, nullptr);
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(::GetWindowRgn(form->Handle(), region), ERROR) << "the form is whole again";
  ::DeleteObject(region);
  EXPECT_NE(::GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_SYSMENU, 0);

  provider->SetBoolOption(1, true);
  HandleUserInput(harness);
  EXPECT_TRUE(BorderHugsForm()) << "back";
  // The frame drawn again takes the input: its maximize button works.
  UserClick(harness, ButtonPoint(provider->ButtonMax));
  EXPECT_TRUE(::IsZoomed(form->Handle()));
}
