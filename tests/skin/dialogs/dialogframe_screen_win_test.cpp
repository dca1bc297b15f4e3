// What a skinned dialog's frame shows on the display: the frame bands of its cache, read back
// from the screen.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/scratch_dir.h"
#include "skin/dialogs/autoskin_win.h"
#include "skin/dialogs/dialogtemplate_win.h"
#include "skin/dialogs/dialogwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/screen_capture.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pnggraphic_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "ui/bitmap.h"

namespace {

// The capture as a 32-bit bitmap the cache can be compared with.
std::unique_ptr<TBitmap> ReadCapture(const String& fileName) {
  TPNGGraphic png;
  png.LoadFromFile(fileName);
  // The PNG is copied into a 32-bit DIB so its pixels read the same way as the cache's.
  auto copy = NewDibBitmap32(png.Width(), png.Height());
  ::BitBlt(copy->Canvas()->Handle(), 0, 0, png.Width(), png.Height(), png.Canvas()->Handle(), 0, 0,
           SRCCOPY);
  ::GdiFlush();
  // The flush before returning makes sure GDI's batched blit has landed in the DIB before its
  // pixels are read.
  return copy;
}

// Rectangles are half-open: Right and Bottom themselves lie outside.
bool InAnyRect(const std::vector<TRect>& rects, int x, int y) {
  for (const TRect& r : rects)
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
  return false;
}

// Pixels of the frame bands that differ between the capture and the cache.
std::int64_t FrameDifferences(TacDialogWnd& dlg, const TPixelView& screen) {
  const TPixelView cache = PixelViewOf(*dlg.SkinData->FCacheBmp);
  // -1 marks a capture whose size differs from the cache.
  if (screen.Width != cache.Width || screen.Height != cache.Height) return -1;
  const int header = dlg.HeaderHeight(), side = dlg.BorderWidth(true), bottom = dlg.BorderHeight();
  std::int64_t differing = 0;
  for (int y = 0; y < cache.Height; ++y)
    for (int x = 0; x < cache.Width; ++x) {
      // A pixel counts when it lies in the header, either side band or the bottom band. With a
      // header of 30 and sides of 4, (2, 100) is checked and (10, 100) is not.
      const bool band = y < header || x < side || x >= cache.Width - side || y >= cache.Height - bottom;
      // Areas listed in ArOR are left out of the comparison.
      if (!band || InAnyRect(dlg.ArOR, x, y)) continue;
      // Only the low 24 bits are compared, so alpha is ignored.
      if ((screen.Pixel(x, y) & 0xFFFFFFu) != (cache.Pixel(x, y) & 0xFFFFFFu)) ++differing;
    }
  return differing;
}

TEST(DialogFrameScreen, TheFrameOnTheScreenIsTheFrameOfTheCache) {
  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager = CounterSkinManager();
  manager->Effects()->AllowGlowing = false;
  std::vector<WORD> words = DialogTemplateWords(
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Frame", {});
  HWND wnd = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                          reinterpret_cast<LPCDLGTEMPLATEW>(words.data()), nullptr,
                                          PlainDialogProc, 0);
  ASSERT_NE(wnd, nullptr);
  ::ShowWindow(wnd, SW_SHOW);
  TacProvider* provider = FindAutoProvider(wnd);
  ASSERT_NE(provider, nullptr);
  TacDialogWnd& dlg = *provider->ListSW;
  TScratchDir scratch;
  const String shot = scratch / u"skin_dialog_frame.png";
  std::int64_t differing = -1;
  // The screen is captured again, up to five times, until no frame pixel differs from the cache.
  for (int attempt = 0; attempt < 5 && differing != 0; ++attempt) {
    ASSERT_TRUE(CaptureRaisedWindow(wnd, shot));
    std::unique_ptr<TBitmap> shotBitmap = ReadCapture(shot);
    differing = FrameDifferences(dlg, PixelViewOf(*shotBitmap));
    // A size mismatch stops the test at once instead of retrying.
    ASSERT_GE(differing, 0) << "the capture has the cache's size";
  }
  EXPECT_EQ(differing, 0);
  ::DestroyWindow(wnd);
  PurgeClosedProviders();
}

TEST(DialogFrameScreen, AMessageBoxOpenDuringASkinChangeShowsTheNewSkinsFrame) {
  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager = CounterSkinManager();
  manager->Effects()->AllowGlowing = false;
  TScratchDir scratch;
  const String shot = scratch / u"skin_box_change.png";
  bool skinned = false;
  std::int32_t sectionBefore = -1, sectionAfter = -1, expectedAfter = -1;
  std::int64_t changedFromBefore = 0, differing = -1;
  const auto find = [] { return ::FindWindowW(L"#32770", L"Change"); };
  // The callback runs from the message box's own loop once the box exists, while MessageBoxW below
  // is blocked.
  harness.PostWhen(u"the message box \"Change\"", [&] { return find() != nullptr; }, [&] {
    HWND box = find();
    TacProvider* provider = FindAutoProvider(box);
    if (provider != nullptr && provider->ListSW != nullptr) {
      skinned = true;
      TacDialogWnd& dlg = *provider->ListSW;
      sectionBefore = dlg.SkinData->SkinIndex;
      std::unique_ptr<TBitmap> before;
      if (CaptureRaisedWindow(box, shot)) before = ReadCapture(shot);
      // The skin changes while the box is open. The box's skin index must then equal the one the
      // manager gives for its section.
      manager->SetSkinName(u"Flat");
      sectionAfter = dlg.SkinData->SkinIndex;
      expectedAfter = manager->GetSkinIndex(dlg.SkinData->SkinSection());
      for (int attempt = 0; attempt < 5 && differing != 0; ++attempt) {
        if (!CaptureRaisedWindow(box, shot)) continue;
        std::unique_ptr<TBitmap> after = ReadCapture(shot);
        differing = FrameDifferences(dlg, PixelViewOf(*after));
        // Pixels changed from the old capture are counted only when the new frame matches the
        // cache and an old capture exists.
        if (before != nullptr && differing == 0) {
          const TPixelView a = PixelViewOf(*after), b = PixelViewOf(*before);
          changedFromBefore = 0;
          for (int y = 0; y < std::min(a.Height, b.Height); ++y)
            for (int x = 0; x < std::min(a.Width, b.Width); ++x)
              if ((a.Pixel(x, y) & 0xFFFFFFu) != (b.Pixel(x, y) & 0xFFFFFFu)) ++changedFromBefore;
        }
      }
    }
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  // MessageBoxW returns IDOK once the command posted by the callback closes the box.
  EXPECT_EQ(::MessageBoxW(nullptr, L"Carnet", L"Change", MB_OK), IDOK);
  ASSERT_TRUE(skinned);
  EXPECT_EQ(manager->SkinName(), u"Flat");
  EXPECT_EQ(sectionAfter, expectedAfter) << "the box re-read its section (before: " << sectionBefore << ")";
  EXPECT_EQ(differing, 0) << "the screen shows the box's frame as painted for the new skin";
  EXPECT_GT(changedFromBefore, 100) << "and that frame is not the old skin's";
  PurgeClosedProviders();
}

}  // namespace
