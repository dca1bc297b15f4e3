// The GDI-bound small routines of the skinning library: the reference to a parent background
// over class-library bitmaps, the blend record of the system's alpha drawing, and messages.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "skin/graphics/alphablend.h"
#include "ui/bitmap.h"
#include "ui/messages.h"

// The parent background behind a control: destination pixel (x, y) lies over pixel
// (X + x, Y + y) of Bmp; FillColor stands in where there is no bitmap; Ready tells whether Bmp
// holds a valid background.
struct TCacheInfo {
  TBitmap* Bmp = nullptr;
  std::int32_t X = -99;
  std::int32_t Y = -99;
  TColor FillColor = clFuchsia;
  TRect FillRect;
  bool Ready = false;
};

// No parent background.
inline const TCacheInfo EmptyCacheInfo{};
// Bmp at offset (X, Y) as a ready background.
TCacheInfo CacheInfoFor(TBitmap* bmp, std::int32_t x, std::int32_t y);
// What the blend routines take: Bmp's pixels when it is a 32-bit bitmap, none otherwise.
TCacheView CacheViewOf(const TCacheInfo& info);

// Source over destination by per-pixel alpha, scaled by a constant alpha.
BLENDFUNCTION InitBlendFunction(Byte alpha);

TMessage MakeMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT result = 0);
