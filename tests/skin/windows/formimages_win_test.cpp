// Pictures of skinned forms: the whole form rendered over its frame cache, the snapshot window
// over any window, and the task bar's thumbnail and live preview handed to the desktop, with
// the test program standing in for the desktop's library.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/dwmaccess_win.h"
#include "skin/windows/formimages_win.h"
#include "skin/windows/minimizeanim_win.h"
#include "skin/windows/skinprovider_win.h"
#include "counterskin_win.h"
#include "skin/windows/thumbnails_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"

namespace {

// What the desktop was handed: the picture's size, the flags and the form state meanwhile.
struct TIconicCall {
  std::int32_t Width = 0, Height = 0;
  DWORD Flags = 0;
  // Whether FS_THUMBNAIL was set on the provider at the moment the desktop function was called.
  bool ThumbnailStateSet = false;
};
// These globals are shared by the exported functions and the fixture. SetUp clears the calls and
// answer, and TearDown drops the provider.
std::vector<TIconicCall> IconicCalls;
// Both fake functions return this, so setting E_FAIL makes the desktop refuse a picture.
HRESULT IconicAnswer = S_OK;
TsSkinProvider* IconicProvider = nullptr;

TIconicCall RecordIconicCall(HBITMAP bitmap, DWORD flags) {
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  // The height is taken as an absolute value, since a top-down DIB reports a negative bmHeight.
  return {info.bmWidth, std::abs(info.bmHeight), flags,
          IconicProvider != nullptr && (IconicProvider->FFormState & FS_THUMBNAIL) != 0};
}

}  // namespace

// Exported from the test program under the desktop library's function names. With a loader
// override returning this module, the code under test finds these functions here.
extern "C" __declspec(dllexport) HRESULT WINAPI DwmSetIconicThumbnail(HWND, HBITMAP bitmap, DWORD flags) {
  IconicCalls.push_back(RecordIconicCall(bitmap, flags));
  return IconicAnswer;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DwmSetIconicLivePreviewBitmap(HWND, HBITMAP bitmap, POINT*,
                                                                             DWORD flags) {
  IconicCalls.push_back(RecordIconicCall(bitmap, flags));
  return IconicAnswer;
}

namespace {

// A 400 x 300 form under the Counter skin whose provider's frame cache is one colour.
class FormImages : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = NewCounterSkinManager();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(60, 60, 400, 300);
    form->SetColor(0x00FF00);
    form->HandleNeeded();
    provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    // The frame cache is replaced by a 400 x 300 32-bit DIB. BLACKNESS zeroes every byte, alpha
    // included.
    provider->FCommonData->FCacheBmp = NewDibBitmap32(400, 300);
    ::PatBlt(provider->FCommonData->FCacheBmp->Canvas()->Handle(), 0, 0, 400, 300, BLACKNESS);
    IconicProvider = provider;
    IconicCalls.clear();
    IconicAnswer = S_OK;
  }
  void TearDown() override {
    IconicProvider = nullptr;
    // The switch is global, so it is reset to keep it from reaching the next test.
    IconicPreviewSwitch = false;
    form.reset();
    manager.reset();
  }
  LRESULT Ask(UINT msg, std::int32_t maxWidth, std::int32_t maxHeight) {
    // maxWidth goes in the high word of lParam and maxHeight in the low word.
    return ::SendMessageW(form->Handle(), msg, 0, MAKELPARAM(maxHeight, maxWidth));
  }
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TsSkinProvider* provider = nullptr;
};

TEST_F(FormImages, TheFormImageHasTheCachesSizeIsOpaqueAndMayFreeTheCache) {
  std::unique_ptr<TBitmap> image = MakeFormImage(*provider, false);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 400);
  EXPECT_EQ(image->Height(), 300);
  const TPixelView pixels = PixelViewOf(*image);
  // The top byte is alpha. The cache's alpha was 0, so the 255 here is set by MakeFormImage.
  EXPECT_EQ(pixels.Pixel(0, 0) >> 24, 255u);
  EXPECT_EQ(pixels.Pixel(399, 299) >> 24, 255u);
  ASSERT_NE(provider->FCommonData->FCacheBmp, nullptr);
  // Passing true frees the provider's cache, so any later call has nothing to draw from.
  EXPECT_NE(MakeFormImage(*provider, true), nullptr);
  EXPECT_EQ(provider->FCommonData->FCacheBmp, nullptr);
  EXPECT_EQ(MakeFormImage(*provider, false), nullptr) << "no cache, no image";
}

TEST_F(FormImages, ASnapshotWindowLiesTopmostOverTheWindowItCopies) {
  form->Show();
  std::unique_ptr<TacGlowForm> snapshot = CreateSnapshotForm(form->Handle());
  RECT formRect{}, shotRect{};
  ::GetWindowRect(form->Handle(), &formRect);
  ::GetWindowRect(snapshot->Handle(), &shotRect);
  EXPECT_TRUE(::EqualRect(&formRect, &shotRect));
  EXPECT_TRUE(::IsWindowVisible(snapshot->Handle()));
  const LONG_PTR exStyle = ::GetWindowLongPtrW(snapshot->Handle(), GWL_EXSTYLE);
  EXPECT_NE(exStyle & WS_EX_TOPMOST, 0);
  EXPECT_NE(exStyle & WS_EX_LAYERED, 0);
}

TEST_F(FormImages, TheThumbnailFitsTheAskedBoxAndTheWholeFormFollowsTheFrame) {
  TDwmLoaderOverride self([]() -> HMODULE { return ::GetModuleHandleW(nullptr); });
  IconicPreviewSwitch = true;
  // A 400 x 300 form scaled into a 200 x 100 box is limited by height: 300 becomes 100, and 400
  // becomes 133 after truncation.
  EXPECT_EQ(Ask(0x0323, 200, 100), 1);
  ASSERT_EQ(IconicCalls.size(), 2u) << "the frame, then the whole form";
  for (const TIconicCall& call : IconicCalls) {
    EXPECT_EQ(call.Width, 133);
    EXPECT_EQ(call.Height, 100);
    EXPECT_TRUE(call.ThumbnailStateSet);
  }
  EXPECT_EQ(provider->FFormState & FS_THUMBNAIL, 0u);
  IconicCalls.clear();
  // In a 200 x 200 box the width limits instead: 400 becomes 200, and 300 becomes 150.
  EXPECT_EQ(Ask(0x0323, 200, 200), 1);
  ASSERT_FALSE(IconicCalls.empty());
  EXPECT_EQ(IconicCalls[0].Width, 200);
  EXPECT_EQ(IconicCalls[0].Height, 150);

  // A refused picture leaves the request unanswered, and the state clear.
  IconicCalls.clear();
  IconicAnswer = E_FAIL;
  EXPECT_EQ(Ask(0x0323, 200, 100), 0);
  // After the refusal only one call is made, and the whole form is not sent.
  EXPECT_EQ(IconicCalls.size(), 1u);
  EXPECT_EQ(provider->FFormState & FS_THUMBNAIL, 0u);

  // The live preview is the whole form with its frame shown.
  IconicCalls.clear();
  IconicAnswer = S_OK;
  EXPECT_EQ(Ask(0x0326, 0, 0), 1);
  ASSERT_EQ(IconicCalls.size(), 1u);
  EXPECT_EQ(IconicCalls[0].Width, 400);
  EXPECT_EQ(IconicCalls[0].Flags, 1u);
}

TEST_F(FormImages, WhileMinimizedByTheAnimationTheTaskBarGetsThePictureTakenThen) {
  TDwmLoaderOverride self([]() -> HMODULE { return ::GetModuleHandleW(nullptr); });
  IconicPreviewSwitch = true;
  // A minimized animation timer holding a 200 x 100 saved picture. That picture is handed over for
  // both requests in place of a fresh image.
  auto timer = std::make_unique<TacMinTimer>(nullptr);
  timer->sp = provider;
  timer->SavedImage = NewDibBitmap32(200, 100);
  timer->Minimized = true;
  provider->FormTimer = std::move(timer);
  EXPECT_EQ(Ask(0x0323, 200, 100), 1);
  ASSERT_EQ(IconicCalls.size(), 1u) << "the picture alone, no whole form after it";
  EXPECT_EQ(IconicCalls[0].Width, 200);
  EXPECT_EQ(Ask(0x0326, 0, 0), 1);
  ASSERT_EQ(IconicCalls.size(), 2u);
  EXPECT_EQ(IconicCalls[1].Width, 200);
  provider->FormTimer.reset();
}

TEST_F(FormImages, WhileTheLibraryLeavesTheTaskBarPicturesAloneNothingIsHandedOver) {
  TDwmLoaderOverride self([]() -> HMODULE { return ::GetModuleHandleW(nullptr); });
  IconicPreviewSwitch = false;
  Ask(0x0323, 200, 100);
  Ask(0x0326, 0, 0);
  EXPECT_TRUE(IconicCalls.empty());
  // Without the desktop's library there is nothing to hand the pictures to.
  TDwmLoaderOverride none([]() -> HMODULE { return nullptr; });
  IconicPreviewSwitch = true;
  // With the loader returning no module, both senders report failure and FS_THUMBNAIL is never
  // left set.
  EXPECT_EQ(SendIconicThumbnail(form->Handle(), *provider, 200, 100), 0);
  EXPECT_FALSE(SendLivePreviewBitmap(form->Handle(), *provider));
  EXPECT_EQ(provider->FFormState & FS_THUMBNAIL, 0u);
}

}  // namespace
