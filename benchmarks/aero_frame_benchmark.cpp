// Frames of the atAero show of an 800 x 600 image into a layered window, as one whole process
// (win build, under Wine), the skin library started: before it looks up UpdateLayeredWindow,
// putting a frame into the window does nothing.
//   aero_frame_benchmark aero FRAMES       each frame stretched into the frame bitmap by the
//                                          show's frame geometry, then put into the window
//   aero_frame_benchmark prepared FRAMES   the same frame, prepared once, put into the window
// aero_frame_benchmark.sh runs both alternately.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "skin/engine/formhide.h"
#include "skin/engine/formshow.h"
#include "skin/engine/glowform.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/skinlibrary_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"

namespace {

void PutFrames(bool aero, int frames) {
  constexpr int w = 800, h = 600, steps = 10;
  std::unique_ptr<TBitmap> image = NewDibBitmap32(w, h);
  const TPixelView view = PixelViewOf(*image);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) PutPixel32(view, x, y, 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x80);
  std::unique_ptr<TBitmap> frame = NewDibBitmap32(w, h);
  TacGlowForm wnd(Application);
  ::SetWindowLongPtrW(wnd.Handle(), GWL_EXSTYLE,
                      ::GetWindowLongPtrW(wnd.Handle(), GWL_EXSTYLE) | WS_EX_LAYERED | WS_EX_NOACTIVATE);
  ::SetWindowPos(wnd.Handle(), nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(wnd.Handle(), SW_SHOWNOACTIVATE);

  if (!aero) TacFrameGeometry(atAero, w, h, steps).Draw(*frame, *image, true);
  for (int i = 0; i < frames; i += steps) {
    TacFrameGeometry geometry(atAero, w, h, steps);
    for (int k = 0; k < steps && i + k < frames; ++k) {
      if (aero) {
        geometry.Draw(*frame, *image, true);
        geometry.Advance(w, h);
      }
      PutLayeredFrame(wnd.Handle(), *frame, static_cast<Byte>(25 * (k + 1)));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool aero = argc == 3 && std::strcmp(argv[1], "aero") == 0;
  if (argc != 3 || (!aero && std::strcmp(argv[1], "prepared") != 0)) {
    std::fprintf(stderr, "usage: aero_frame_benchmark (aero | prepared) FRAMES\n");
    return 2;
  }
  StartSkinLibrary();
  if (UpdateLayeredWindowEntry() == nullptr) {
    std::fprintf(stderr, "aero_frame_benchmark: the system has no UpdateLayeredWindow\n");
    return 1;
  }
  const int frames = std::atoi(argv[2]);
  PutFrames(aero, frames);
  StopSkinLibrary();
  ::GdiFlush();
  std::printf("%d frames\n", frames);
  return 0;
}
