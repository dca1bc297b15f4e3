// For the tests that read partial alpha back from a composited screen (suites named Composited*,
// run under tools/with-compositor): what the screen shows of a see-through pixel, and an area of
// the screen compared with a picture once the compositing manager has caught up.
#pragma once

#include "ui/win32.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "base/graphtypes.h"
#include "base/scratch_dir.h"
#include "base/ustring.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/windowcapture.h"

// A premultiplied pixel (0xAARRGGBB) "over" an opaque one, channel by channel, rounded as the
// X server's renderer rounds x / 255.
inline std::uint32_t CompositedOver(std::uint32_t source, std::uint32_t below) {
  const std::uint32_t inverse = 255 - (source >> 24);
  std::uint32_t out = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t t = ((below >> shift) & 0xFF) * inverse + 0x80;
    out |= std::min<std::uint32_t>(255, ((source >> shift) & 0xFF) + ((t + (t >> 8)) >> 8)) << shift;
  }
  return out;
}

// What lies behind the see-through windows: a borderless form of one colour (0x00BBGGRR), shown.
inline constexpr TColor CompositedBackdropColour = 0x4080C0;
class TCompositedBackdrop : public TForm {
 public:
  explicit TCompositedBackdrop(const TRect& bounds) : TForm(nullptr) {
    SetBorderStyle(bsNone);
    SetColor(CompositedBackdropColour);
    SetBounds(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
    Show();
  }
};

// The number of pixels in which the screen's area differs from the picture (its colours; -1 when
// the screen cannot be read). The compositing manager paints what changed a moment later: the
// area is read again until they agree, a second at most.
inline std::int64_t CompositedScreenDifference(TUiHarness& harness, const RECT& area, TBitmap& picture) {
  const String shot = ProgramScratchFile(u"composited_shown.png");
  const String reference = ProgramScratchFile(u"composited_expected.bmp");
  picture.SetPixelFormat(pf24bit);
  picture.SaveToFile(reference);
  std::int64_t differing = -1;
  for (int attempt = 0; attempt < 20 && differing != 0; ++attempt) {
    harness.ProcessMessages();
    ::Sleep(50);
    if (!CaptureScreenImage(area, shot)) break;
    differing = CountDifferentPixels(shot, reference);
  }
  for (const String& file : {shot, reference}) ::DeleteFileW(reinterpret_cast<LPCWSTR>(file.c_str()));
  return differing;
}

// How many pixels of the screen differ from a see-through window's image (premultiplied, its
// top-left at `at` on the screen) composited over the backdrop colour, in the four bands around
// `hole` (top, bottom, left, right): what lies inside the hole is the window's own painting.
inline std::array<std::int64_t, 4> CompositedFrameDifferences(TUiHarness& harness, const TPixelView& image,
                                                              POINT at, const TRect& hole) {
  const std::int32_t w = image.Width, h = image.Height;
  const std::uint32_t below = ColorToArgbOrder(CompositedBackdropColour);
  const TRect bands[] = {{0, 0, w, hole.Top},
                         {0, hole.Bottom, w, h},
                         {0, hole.Top, hole.Left, hole.Bottom},
                         {hole.Right, hole.Top, w, hole.Bottom}};
  std::array<std::int64_t, 4> differing{};
  for (std::size_t i = 0; i < differing.size(); ++i) {
    const TRect& band = bands[i];
    std::unique_ptr<TBitmap> expected = NewDibBitmap32(band.Right - band.Left, band.Bottom - band.Top);
    const TPixelView expectedView = PixelViewOf(*expected);
    for (std::int32_t y = band.Top; y < band.Bottom; ++y)
      for (std::int32_t x = band.Left; x < band.Right; ++x)
        PutPixel32(expectedView, x - band.Left, y - band.Top, CompositedOver(GetPixel32(image, x, y), below));
    const RECT area{at.x + band.Left, at.y + band.Top, at.x + band.Right, at.y + band.Bottom};
    differing[i] = CompositedScreenDifference(harness, area, *expected);
  }
  return differing;
}
