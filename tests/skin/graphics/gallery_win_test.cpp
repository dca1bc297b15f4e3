// What the skin painters draw reaches the screen unchanged: a window showing a gallery of
// gradients, arrows, glowing text and frames is read back from the display and compared with
// the gallery bitmap itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/scratch_dir.h"
#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/gradient.h"
#include "skin/graphics/glyphs.h"
#include "skin/graphics/textdraw_win.h"
#include "ui/windowcapture.h"

namespace {

std::unique_ptr<TBitmap> MakeGallery() {
  std::unique_ptr<TBitmap> gallery = NewDibBitmap32(320, 160);
  TPixelView view = PixelViewOf(*gallery);
  for (int y = 0; y < view.Height; ++y) std::fill(view.Row(y), view.Row(y) + view.Width, 0xFFF0F0F0u);
  // Every gradient kind: vertical, horizontal, four corners as triangles and as a path, raster
  // bands with alpha, and a texture mix.
  PaintGradientArray(view, {4, 4, 54, 74}, ParseGradientData(u"255;0;0;65280;50;0;16711680;100;0;C"), 0);
  PaintGradientArray(view, {58, 4, 108, 74}, ParseGradientData(u"65535;0;1;8388736;100;0;B"), 0);
  PaintGradientArray(view, {112, 4, 162, 74},
                     ParseGradientData(u"255;0;2;65280;0;0;16711680;0;0;0;0;0;16777215;100;0;E"), 0);
  PaintGradientArray(view, {166, 4, 216, 74},
                     ParseGradientData(u"4278190335;0;2;4278255360;0;16;4294901760;0;0;4278190080;0;0;4294967295;100;0;E"), 0);
  PaintGradientArray(view, {220, 4, 270, 74}, ParseGradientData(u"2147483903;0;16;2164195328;100;16;B"), 0);
  std::unique_ptr<TBitmap> texture = NewDibBitmap32(7, 5);
  TPixelView tex = PixelViewOf(*texture);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) tex.Pixel(x, y) = (x + y) % 2 ? 0xFF204080u : 0xFFC0C0C0u;
  PaintGradientWithTexture(view, {274, 4, 316, 74}, ParseGradientData(u"255;0;1;16711680;100;0;B"),
                           tex, {}, 96, 255);
  // Arrows, smooth arrows (one turned), glowing text and frames.
  for (Byte direction = 0; direction < 4; ++direction) {
    DrawArrowGlyph(view, 0xFF202020, Bounds(4 + 14 * direction, 82, 12, 12), direction);
    DrawSmoothArrow(*gallery, 0x00802020, clNone, Bounds(64 + 16 * direction, 80, 14, 14), direction, 2, 0, 5);
  }
  DrawSmoothArrow(*gallery, 0x00206020, clNone, Bounds(132, 80, 14, 14), 3, 0, 0, 5);
  gallery->Canvas()->Font()->SetName(u"Liberation Sans");
  gallery->Canvas()->Font()->SetHeight(-16);
  std::unique_ptr<TBitmap> mask;
  PaintTextGlow(*gallery, u"Glow", {160, 84, 230, 104}, DT_SINGLELINE, 15, 4, 0x0000C0FF, mask);
  DrawTextMasked32(*gallery, u"Glow", false, {160, 84, 230, 104}, DT_SINGLELINE, 0x00400000);
  std::int32_t count = 3;
  TRect frame{4, 110, 64, 150};
  DrawBevelFrames(gallery->Canvas()->Handle(), frame, clWhite, 0x00404040, count);
  DrawDottedFrame(*gallery->Canvas(), {72, 110, 132, 150}, clBlack, clNone);
  ::GdiFlush();
  // The screen shows no alpha: the reference is opaque.
  for (int y = 0; y < view.Height; ++y)
    for (int x = 0; x < view.Width; ++x) view.Pixel(x, y) |= 0xFF000000u;
  return gallery;
}

LRESULT CALLBACK GalleryProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    auto* gallery = reinterpret_cast<TBitmap*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(wnd, &ps);
    ::BitBlt(dc, 0, 0, gallery->Width(), gallery->Height(), gallery->Canvas()->Handle(), 0, 0, SRCCOPY);
    ::EndPaint(wnd, &ps);
    return 0;
  }
  return ::DefWindowProcW(wnd, msg, wParam, lParam);
}

}  // namespace

TEST(Gallery, WindowOnTheDisplayShowsTheBitmapUnchanged) {
  std::unique_ptr<TBitmap> gallery = MakeGallery();
  WNDCLASSW cls{};
  cls.lpfnWndProc = GalleryProc;
  cls.hInstance = ::GetModuleHandleW(nullptr);
  cls.lpszClassName = L"VelmoraSkinGallery";
  ::RegisterClassW(&cls);
  // In the screen's bottom-right corner, away from where other tests' windows appear.
  const int x = ::GetSystemMetrics(SM_CXSCREEN) - gallery->Width() - 8;
  const int y = ::GetSystemMetrics(SM_CYSCREEN) - gallery->Height() - 8;
  HWND wnd = ::CreateWindowExW(WS_EX_TOPMOST, L"VelmoraSkinGallery", L"Gallery", WS_POPUP, x, y,
                               gallery->Width(), gallery->Height(), nullptr, nullptr, cls.hInstance, nullptr);
  ASSERT_NE(wnd, nullptr);
  ::SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(gallery.get()));
  ::ShowWindow(wnd, SW_SHOW);
  const String shot = ProgramScratchFile(u"skin_gallery_shown.png"), expected = ProgramScratchFile(u"skin_gallery.bmp");
  TBitmap reference;
  reference.Assign(gallery.get());
  reference.SetPixelFormat(pf24bit);
  reference.SaveToFile(expected);
  // A window of another test process on the same display may cover ours for a moment: the
  // window is raised and read again a few times before the difference counts.
  std::int64_t differing = -1;
  for (int attempt = 0; attempt < 5 && differing != 0; ++attempt) {
    ::SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    MSG msg;
    for (int i = 0; i < 10; ++i) {
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
      ::Sleep(10);
    }
    ASSERT_TRUE(CaptureWindowImage(wnd, shot));
    differing = CountDifferentPixels(shot, expected);
  }
  EXPECT_EQ(differing, 0);
  // The comparison does see a difference: one pixel changed.
  reference.Canvas()->SetPixels(7, 7, clRed);
  const String changed = ProgramScratchFile(u"skin_gallery_changed.bmp");
  reference.SaveToFile(changed);
  EXPECT_EQ(CountDifferentPixels(shot, changed), 1);
  ::DestroyWindow(wnd);
  for (const String& file : {shot, expected, changed}) ::DeleteFileW(reinterpret_cast<LPCWSTR>(file.c_str()));
  ::UnregisterClassW(L"VelmoraSkinGallery", cls.hInstance);
}
