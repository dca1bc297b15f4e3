// Parent-background references, blend records and messages.
#include "skin/graphics/utils_win.h"

#include "skin/graphics/bitmaps_win.h"

TCacheInfo CacheInfoFor(TBitmap* bmp, std::int32_t x, std::int32_t y) {
  TCacheInfo info;
  info.Bmp = bmp;
  info.X = x;
  info.Y = y;
  // Ready is set even for a nil bmp; FillColor and FillRect keep their defaults, clFuchsia and an
  // empty rectangle.
  info.Ready = true;
  return info;
}

TCacheView CacheViewOf(const TCacheInfo& info) {
  TCacheView view;
  // Without a bitmap the view's Bmp stays default-constructed.
  if (info.Bmp != nullptr) view.Bmp = PixelViewOf(*info.Bmp);
  view.X = info.X;
  view.Y = info.Y;
  view.FillColor = info.FillColor;
  view.FillRect = info.FillRect;
  view.Ready = info.Ready;
  return view;
}

// AC_SRC_ALPHA makes the system use each source pixel's alpha, which must then be premultiplied,
// on top of the constant alpha.
BLENDFUNCTION InitBlendFunction(Byte alpha) { return {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA}; }

TMessage MakeMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT result) {
  return {msg, wParam, lParam, result};
}
