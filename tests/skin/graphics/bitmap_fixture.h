// Test bitmaps surrounded by guard pixels, so that a routine writing outside its bitmap shows.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "base/pixelview.h"

// Keeps the picture inside a frame Guard pixels wide on every side, filled with GuardPixel. View
// covers only the inner area, but its stride is the full row in bytes (FStride * 4). A routine
// writing past any edge of the view therefore changes a guard pixel, and GuardsIntact turns false.
// A 4 x 2 bitmap has a stride of 10 and a store of 10 * 8 = 80 pixels.
class TGuardedBitmap {
 public:
  static constexpr int Guard = 3;
  static constexpr std::uint32_t GuardPixel = 0xA5C3E1F7;

  TGuardedBitmap(int width, int height)
      : FWidth(width), FHeight(height), FStride(width + 2 * Guard),
        FStore(static_cast<std::size_t>(FStride) * (height + 2 * Guard), GuardPixel) {}

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TPixelView View() {
    // The view starts at the store's inner corner (Guard, Guard), skipping the top guard rows and
    // the left guard column.
    return {FWidth, FHeight, static_cast<std::ptrdiff_t>(FStride) * 4,
            reinterpret_cast<Byte*>(&FStore[static_cast<std::size_t>(Guard) * FStride + Guard])};
  }
  std::uint32_t& At(int x, int y) {
    return FStore[static_cast<std::size_t>(y + Guard) * FStride + x + Guard];
  }
  std::uint32_t At(int x, int y) const {
    return FStore[static_cast<std::size_t>(y + Guard) * FStride + x + Guard];
  }
  void Fill(std::uint32_t value) {
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < FWidth; ++x) At(x, y) = value;
  }
  // Random pixels, with a share of fully transparent, opaque and key pixels.
  void FillRandom(std::mt19937& rng) {
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < FWidth; ++x) {
        std::uint32_t v = static_cast<std::uint32_t>(rng());
        // Each case comes about one draw in eight: fuchsia with alpha 0 (the key), an alpha below
        // 0x10, or a forced opaque alpha. Every other draw stays fully random.
        switch (rng() % 8) {
          case 0: v = 0x00FF00FF; break;
          case 1: v &= 0x0FFFFFFF; break;
          case 2: v |= 0xFF000000; break;
          default: break;
        }
        At(x, y) = v;
      }
  }
  // Walks every stored pixel, including the frame, and fails on the first frame pixel that no
  // longer equals GuardPixel.
  bool GuardsIntact() const {
    for (int y = -Guard; y < FHeight + Guard; ++y)
      for (int x = -Guard; x < FWidth + Guard; ++x) {
        bool inside = x >= 0 && y >= 0 && x < FWidth && y < FHeight;
        if (!inside && At(x, y) != GuardPixel) return false;
      }
    return true;
  }
  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> result;
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < FWidth; ++x) result.push_back(At(x, y));
    return result;
  }

 private:
  int FWidth, FHeight, FStride;
  std::vector<std::uint32_t> FStore;
};
