// Blurs: an 8-bit grey mask blurred by a box kernel derived from a Gaussian (the glow behind
// captions), and a 32-bit bitmap blurred by shrinking it to a quarter and enlarging it again.
#pragma once

#include <array>
#include <cstdint>

#include "base/ustring.h"
#include "base/pixelview.h"

// Weights for the offsets -16..16 (index offset + 16); only -Size..Size are used.
struct TBlurKernel {
  std::int32_t Size = 1;
  std::array<float, 33> Weights{};
  float Weight(std::int32_t offset) const { return Weights[static_cast<std::size_t>(offset + 16)]; }
};

// A radius of 0 gives the one-tap kernel, which leaves data as it is.
TBlurKernel BuildBlurKernel(double granularity, double maxData, double radius);
// Data[0..maxIndex] blurred in place through buffer (at least maxIndex + 1 bytes).
void BlurByteLine(Byte* data, std::int32_t maxIndex, const TBlurKernel& kernel, Byte* buffer);
void BlurGrayMask(const TPlaneView& mask, double radius);
// A bitmap narrower or lower than 4 pixels has no quarter to shrink to and stays as it is.
void BlurBitmapByScaling(const TPixelView& bmp);
