// What a skinned dialog's frame shows on the display: the frame bands of its cache, read back
// from the screen.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>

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
  auto copy = NewDibBitmap32(png.Width(), png.Height());
  ::BitBlt(copy->Canvas()->Handle(), 0, 0, png.Width(), png.Height(), png.Canvas()->Handle(), 0, 0,
           SRCCOPY);
  ::GdiFlush();
  return copy;
}

bool InAnyRect(const std::vector<TRect>& rects, int x, int y) {
  for (const TRect& r : rects)
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
  return false;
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
  const String shot = TempFileName(u"skin_dialog_frame.png");
  std::int64_t differing = -1;
  for (int attempt = 0; attempt < 5 && differing != 0; ++attempt) {
    ASSERT_TRUE(CaptureRaisedWindow(wnd, shot));
    std::unique_ptr<TBitmap> shotBitmap = ReadCapture(shot);
    const TPixelView screen = PixelViewOf(*shotBitmap);
    const TPixelView cache = PixelViewOf(*dlg.SkinData->FCacheBmp);
    ASSERT_EQ(screen.Width, cache.Width);
    ASSERT_EQ(screen.Height, cache.Height);
    const int header = dlg.HeaderHeight();
    const int side = dlg.BorderWidth(true);
    const int bottom = dlg.BorderHeight();
    differing = 0;
    for (int y = 0; y < cache.Height; ++y)
      for (int x = 0; x < cache.Width; ++x) {
        const bool band = y < header || x < side || x >= cache.Width - side ||
                          y >= cache.Height - bottom;
        if (!band || InAnyRect(dlg.ArOR, x, y)) continue;
        if ((screen.Pixel(x, y) & 0xFFFFFFu) != (cache.Pixel(x, y) & 0xFFFFFFu)) ++differing;
      }
  }
  EXPECT_EQ(differing, 0);
  ::DestroyWindow(wnd);
  PurgeClosedProviders();
}

}  // namespace
