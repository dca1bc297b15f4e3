// Resampling a 32-bit bitmap to a new size with one of seven reconstruction filters: separable
// passes over 16.16 fixed-point weights, mirrored at the edges and not normalised, so that skins
// scaled by the library look the same on every machine.
#pragma once

#include <cstdint>
#include <vector>

#include "base/ustring.h"
#include "base/pixelview.h"

// Filter kinds: 0 box, 1 triangle, 2 Hermite, 3 bell, 4 cubic B-spline, 5 windowed sine,
// 6 Mitchell. Other kinds weigh every pixel 0.
constexpr Byte ResampleMitchell = 6;
constexpr Byte ResampleHermite = 2;

// One source pixel's share in a destination pixel: its index along the line and its 16.16 weight.
struct TContribution {
  std::int32_t Index;
  std::int32_t Weight;
};

// The contributions of every destination index; those of index i are Items[First[i]] up to
// Items[First[i + 1]] (exclusive). Weights that round to 0 are left out, as they add nothing.
struct TContributionList {
  std::vector<std::int32_t> First;
  std::vector<TContribution> Items;
};

TContributionList BuildContributions(std::int32_t dstSize, std::int32_t srcSize, Byte filter);

// Dst becomes Src resampled to newWidth x newHeight. Nothing happens when either size or either
// side of Src is 1 or less; the same size copies Src unchanged.
void StretchBitmapFiltered(const TPixelView& src, TPixelBuffer& dst, std::int32_t newWidth,
                           std::int32_t newHeight, Byte filter);
