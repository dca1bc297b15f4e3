// What the tests of the register's skinned windows share: a scratch register of 30 requests, a
// form's skin provider, and the frame a skinned window shows against the frame its skin data cached
// (the window read back whole, and the pixels of its header, side and bottom bands that differ
// from the cache, leaving out the corners its region cuts away).
#pragma once

#include "ui/win32.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "app/skinned_register.h"
#include "base/graphtypes.h"
#include "base/numbers.h"
#include "data/scratch_register.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinforms.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"

// The skin provider of a form, or nullptr.
inline TsSkinProvider* SkinProviderOf(TCustomForm* form) {
  return dynamic_cast<TsSkinProvider*>(ProviderOf(form));
}

struct TFrameBands {
  int Header = 0;
  int Side = 0;
  int Bottom = 0;
  std::vector<TRect> LeftOut;  // corners outside the window's region
};

// Pixels of the frame bands in which the window differs from `cache`; -1 when their sizes differ.
inline std::int64_t FrameBandDifferences(HWND wnd, TBitmap& cache, const TFrameBands& bands) {
  std::unique_ptr<TBitmap> shot = CaptureWholeWindow(wnd);
  if (shot->Width() != cache.Width() || shot->Height() != cache.Height()) return -1;
  const TPixelView screen = PixelViewOf(*shot), cached = PixelViewOf(cache);
  const auto leftOut = [&bands](int x, int y) {
    for (const TRect& r : bands.LeftOut)
      if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
    return false;
  };
  std::int64_t differing = 0;
  for (int y = 0; y < cached.Height; ++y)
    for (int x = 0; x < cached.Width; ++x) {
      const bool band = y < bands.Header || x < bands.Side || x >= cached.Width - bands.Side ||
                        y >= cached.Height - bands.Bottom;
      if (band && !leftOut(x, y) && (screen.Pixel(x, y) & 0xFFFFFFu) != (cached.Pixel(x, y) & 0xFFFFFFu))
        ++differing;
    }
  return differing;
}

// The form repainted whole, then what its frame bands show against its provider's cache.
inline std::int64_t FormFrameDifferences(TCustomForm* form, TsSkinProvider& provider) {
  ::RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  TBitmap* cache = provider.FCommonData->FCacheBmp.get();
  if (cache == nullptr) return -1;
  provider.BuildRegionRects();
  return FrameBandDifferences(form->Handle(), *cache,
                              {provider.HeaderHeight(), provider.BorderWidth(true),
                               provider.BorderHeight(true), provider.Rects});
}
