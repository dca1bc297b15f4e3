// The blur kernel, the line and mask blurs and the blur by scaling.
#include "skin/graphics/blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "skin/graphics/rasterizer.h"

// Each weight is exp(-q²/2) rounded to the nearest integer, so every tap is 0 or 1 and the kernel
// is a box. Outer pairs are then dropped until the dropped weight reaches granularity / (2
// maxData), stopping at Size 1. For radius 2, offsets -2..2 get 0.2 each. The zero pairs ±16..±3
// add nothing and the ±2 pair adds 0.4, past 1/510, so Size ends at 1 with three taps of 1/3.
TBlurKernel BuildBlurKernel(double granularity, double maxData, double radius) {
  TBlurKernel kernel;
  // A zero radius would divide by zero below; it means no blur at all.
  if (radius == 0 || std::isnan(radius)) {
    kernel.Weights[16] = 1.0f;
    return kernel;
  }
  float sum = 0;
  for (int d = -16; d <= 16; ++d) {
    double q = d / radius;
    float w = static_cast<float>(std::nearbyint(std::exp(-q * q / 2)));
    kernel.Weights[static_cast<std::size_t>(d + 16)] = w;
    sum += w;
  }
  for (float& w : kernel.Weights) w /= sum;
  std::int32_t k = 16;
  double total = 0;
  while (total < granularity / (2 * maxData) && k > 1) {
    total += 2 * kernel.Weight(k);
    --k;
  }
  float inner = 0;
  for (int d = -k; d <= k; ++d) inner += kernel.Weight(d);
  for (int d = -k; d <= k; ++d) kernel.Weights[static_cast<std::size_t>(d + 16)] /= inner;
  kernel.Size = k;
  return kernel;
}

// Taps that reach past either end read the end byte again. Results go to buffer first, so each
// output reads only the original bytes, and are then copied back.
void BlurByteLine(Byte* data, std::int32_t maxIndex, const TBlurKernel& kernel, Byte* buffer) {
  if (maxIndex < 0) return;
  const std::int32_t k = kernel.Size;
  for (std::int32_t i = 0; i <= maxIndex; ++i) {
    float v = 0;
    for (std::int32_t j = -k; j <= k; ++j) {
      std::int32_t at = std::clamp(i - j, 0, maxIndex);
      v += data[at] * kernel.Weight(j);
    }
    buffer[i] = v > 255 ? 255 : v < 0 ? 0 : static_cast<Byte>(std::nearbyint(v));
  }
  std::memcpy(data, buffer, static_cast<std::size_t>(maxIndex) + 1);
}

// The blur is separable: each row is blurred in place, then each column is copied out (its bytes
// are a stride apart), blurred and written back. One buffer the size of the longer side serves
// both passes.
void BlurGrayMask(const TPlaneView& mask, double radius) {
  if (mask.Empty()) return;
  TBlurKernel kernel = BuildBlurKernel(1, 255, radius);
  std::vector<Byte> buffer(static_cast<std::size_t>(std::max(mask.Width, mask.Height)));
  for (std::int32_t y = 0; y < mask.Height; ++y)
    BlurByteLine(mask.Row(y), mask.Width - 1, kernel, buffer.data());
  std::vector<Byte> column(static_cast<std::size_t>(mask.Height));
  for (std::int32_t x = 0; x < mask.Width; ++x) {
    for (std::int32_t y = 0; y < mask.Height; ++y) column[y] = mask.Row(y)[x];
    BlurByteLine(column.data(), mask.Height - 1, kernel, buffer.data());
    for (std::int32_t y = 0; y < mask.Height; ++y) mask.Row(y)[x] = column[y];
  }
}

// Shrinking to a quarter and stretching back over the whole bitmap blurs it by the detail the
// small copy cannot hold.
void BlurBitmapByScaling(const TPixelView& bmp) {
  if (bmp.Empty()) return;
  TPixelBuffer small = NewBitmap32(bmp.Width / 4, bmp.Height / 4);
  if (small.Empty()) return;
  StretchBitmapSmooth(small.View(), bmp, 0, 0, bmp.Width - 1, bmp.Height - 1);
  StretchBitmapSmooth(bmp, small.View(), 0, 0, small.Width() - 1, small.Height() - 1);
}
