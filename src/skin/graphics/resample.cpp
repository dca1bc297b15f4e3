// The filtered resampler: contribution lists and the two passes.
#include "skin/graphics/resample.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr float FilterRadius[7] = {0.51f, 1.0f, 1.0f, 1.5f, 2.0f, 3.0f, 2.0f};

// The weight at signed distance x (r = |x| is below the radius).
double FilterWeight(Byte filter, double x) {
  double r = std::fabs(x);
  switch (filter) {
    case 0:  // box: the half-open interval (-0.5, 0.5]
      return r <= 0.5 && x != -0.5 ? 1.0 : 0.0;
    case 1:
      return 1.0 - r;
    case 2:
      return r * r * (2.0 * r - 3.0) + 1.0;
    case 3:
      return r < 0.5 ? 0.75 - r * r : 0.5 * (r - 1.5) * (r - 1.5);
    case 4:
      return r < 1.0 ? r * r * (r / 2.0 - 1.0) + 2.0 / 3.0 : (2.0 - r) * (2.0 - r) * (2.0 - r) / 6.0;
    case 5:
      return r == 0.0 ? 1.0 : std::sin(std::numbers::pi * r) * std::sin(r) / (std::numbers::pi * r * r);
    case 6:
      return r < 1.0 ? r * r * (7.0 / 6.0 * r - 2.0) + 8.0 / 9.0
                     : r * r * (-7.0 / 18.0 * r + 2.0) - 10.0 / 3.0 * r + 16.0 / 9.0;
    default:
      return 0.0;
  }
}

// Mirrored at both edges; a filter wider than the whole line could still mirror past the far
// edge, so the index is finally held inside the line rather than read from outside it.
std::int32_t MirrorIndex(std::int64_t j, std::int32_t size) {
  if (j < 0) {
    j = -j;
    if (j >= size) j = 2 * std::int64_t{size} - j - 1;
  } else if (j >= size) {
    j = 2 * std::int64_t{size} - j - 1;
  }
  if (j < 0) return 0;
  if (j >= size) return size - 1;
  return static_cast<std::int32_t>(j);
}

Byte ClampSum(std::int32_t sum) {
  if (sum < 0) return 0;
  if (sum > 0xFF0000) return 255;
  return static_cast<Byte>(sum >> 16);
}

}  // namespace

TContributionList BuildContributions(std::int32_t dstSize, std::int32_t srcSize, Byte filter) {
  TContributionList list;
  if (dstSize <= 0 || srcSize <= 0) return list;
  double radius = filter < 7 ? FilterRadius[filter] : 0.0;
  double scale = srcSize > dstSize ? static_cast<double>(dstSize) / srcSize : 1.0;
  double width = radius / scale;
  list.First.assign(static_cast<std::size_t>(dstSize) + 1, 0);
  // Built from the last destination index down, as the weights' order within a pixel does not
  // change the integer sums; stored per index in ascending order of i for the passes.
  std::vector<std::vector<TContribution>> perIndex(static_cast<std::size_t>(dstSize));
  for (std::int32_t i = dstSize - 1; i >= 0; --i) {
    double center = static_cast<double>(std::int64_t{i} * srcSize) / dstSize;
    auto high = static_cast<std::int64_t>(std::ceil(center + width));
    auto low = static_cast<std::int64_t>(std::floor(center - width));
    for (std::int64_t j = high; j >= low; --j) {
      double x = (center - static_cast<double>(j)) * scale;
      if (std::fabs(x) >= radius) continue;
      double u = FilterWeight(filter, x);
      if (u == 0.0) continue;
      auto weight = static_cast<std::int32_t>(std::nearbyint(u * scale * 65536.0));
      if (weight == 0) continue;
      perIndex[static_cast<std::size_t>(i)].push_back({MirrorIndex(j, srcSize), weight});
    }
  }
  for (std::int32_t i = 0; i < dstSize; ++i) {
    const auto& items = perIndex[static_cast<std::size_t>(i)];
    list.Items.insert(list.Items.end(), items.begin(), items.end());
    list.First[static_cast<std::size_t>(i) + 1] = static_cast<std::int32_t>(list.Items.size());
  }
  return list;
}

void StretchBitmapFiltered(const TPixelView& src, TPixelBuffer& dst, std::int32_t newWidth,
                           std::int32_t newHeight, Byte filter) {
  if (src.Empty() || src.Width <= 1 || src.Height <= 1 || newWidth <= 1 || newHeight <= 1) return;
  if (src.Width == newWidth && src.Height == newHeight) {
    TPixelBuffer copy(newWidth, newHeight);
    for (std::int32_t y = 0; y < newHeight; ++y)
      std::memcpy(&copy.Pixel(0, y), src.Row(y), static_cast<std::size_t>(newWidth) * 4);
    dst = std::move(copy);
    return;
  }

  // Horizontal pass into a buffer of newWidth x src.Height, each channel summed on its own.
  TContributionList across = BuildContributions(newWidth, src.Width, filter);
  std::vector<Byte> temp(static_cast<std::size_t>(newWidth) * src.Height * 4);
  const std::size_t tempStride = static_cast<std::size_t>(newWidth) * 4;
  for (std::int32_t y = 0; y < src.Height; ++y) {
    const Byte* row = reinterpret_cast<const Byte*>(src.Row(y));
    Byte* out = temp.data() + y * tempStride;
    for (std::int32_t x = 0; x < newWidth; ++x) {
      std::int32_t sum[4] = {0, 0, 0, 0};
      for (std::int32_t k = across.First[x]; k < across.First[x + 1]; ++k) {
        const Byte* p = row + 4 * static_cast<std::size_t>(across.Items[k].Index);
        std::int32_t w = across.Items[k].Weight;
        for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
      }
      for (int c = 0; c < 4; ++c) out[4 * x + c] = ClampSum(sum[c]);
    }
  }

  // Vertical pass, a destination row at a time: the same sums as column by column, read in
  // memory order.
  TContributionList down = BuildContributions(newHeight, src.Height, filter);
  TPixelBuffer result(newWidth, newHeight);
  std::vector<std::int32_t> sums(tempStride);
  for (std::int32_t y = 0; y < newHeight; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (std::int32_t k = down.First[y]; k < down.First[y + 1]; ++k) {
      const Byte* row = temp.data() + static_cast<std::size_t>(down.Items[k].Index) * tempStride;
      std::int32_t w = down.Items[k].Weight;
      for (std::size_t i = 0; i < tempStride; ++i) sums[i] += w * row[i];
    }
    Byte* out = reinterpret_cast<Byte*>(&result.Pixel(0, y));
    for (std::size_t i = 0; i < tempStride; ++i) out[i] = ClampSum(sums[i]);
  }
  dst = std::move(result);
}
