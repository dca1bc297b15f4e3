// Small skins for the painter tests: a master bitmap whose every pixel tells its own position,
// elements added with MakeNewItem, and destinations with a guard frame that must stay untouched.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "skin/engine/skindata.h"
#include "base/pixelview.h"
#include "skin_fixture.h"

// Opaque, and unique for positions below 256: blue is the column, green the row.
constexpr std::uint32_t PositionPixel(std::int32_t x, std::int32_t y) {
  return 0xFF000000u | static_cast<std::uint32_t>(y) << 8 | static_cast<std::uint32_t>(x);
}

inline TPixelBuffer PositionBitmap(std::int32_t width, std::int32_t height) {
  TPixelBuffer out(width, height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) out.Pixel(x, y) = PositionPixel(x, y);
  return out;
}

// A destination filled with Fill, its outer Guard pixels on each side kept apart by the tests.
struct TGuardedBitmap {
  static constexpr std::uint32_t Guard = 0x12345678u;
  TPixelBuffer Buffer;
  std::int32_t Margin;
  TGuardedBitmap(std::int32_t width, std::int32_t height, std::uint32_t fill, std::int32_t margin = 2)
      : Buffer(width + 2 * margin, height + 2 * margin), Margin(margin) {
    for (std::int32_t y = 0; y < Buffer.Height(); ++y)
      for (std::int32_t x = 0; x < Buffer.Width(); ++x)
        Buffer.Pixel(x, y) = Inside(x, y) ? fill : Guard;
  }
  bool Inside(std::int32_t x, std::int32_t y) const {
    return x >= Margin && y >= Margin && x < Buffer.Width() - Margin && y < Buffer.Height() - Margin;
  }
  // The inner area as a view of its own: its neighbours in memory are the guard pixels.
  TPixelView View() {
    TPixelView all = Buffer.View();
    TPixelView v = all;
    v.Width = all.Width - 2 * Margin;
    v.Height = all.Height - 2 * Margin;
    v.Bits = all.Bits + Margin * all.Stride + Margin * 4;
    return v;
  }
  std::uint32_t At(std::int32_t x, std::int32_t y) { return Buffer.Pixel(x + Margin, y + Margin); }
  bool GuardsIntact() const {
    for (std::int32_t y = 0; y < Buffer.Height(); ++y)
      for (std::int32_t x = 0; x < Buffer.Width(); ++x)
        if (!Inside(x, y) && Buffer.Pixels()[static_cast<std::size_t>(y) * Buffer.Width() + x] != Guard)
          return false;
    return true;
  }
};

// An element of the test skin at R with frames of width x height.
inline std::int32_t AddElement(TTestSkin& skin, const TRect& r, std::int32_t imageCount,
                               std::int32_t maskType, std::int32_t width, std::int32_t height,
                               TRect borders = {}, std::int32_t drawMode = 0) {
  std::int32_t i = skin.MakeNewItem(-1, u"ELEMENT", u"TEST", itisaBorder, r, imageCount,
                                    drawMode, maskType);
  TsMaskData& m = skin.ma[i];
  m.Width = width;
  m.Height = height;
  m.WL = static_cast<std::int16_t>(borders.Left);
  m.WT = static_cast<std::int16_t>(borders.Top);
  m.WR = static_cast<std::int16_t>(borders.Right);
  m.WB = static_cast<std::int16_t>(borders.Bottom);
  return i;
}
