// Plain copies and nearest-neighbour stretches of 32-bit pixels.
#include "skin/engine/pixelblit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using i64 = std::int64_t;

// Destination pixels [Dst, Dst + Count) of a stretched row take the source pixels from Src on.
struct TStretchRun {
  std::int32_t Dst, Src, Count;
};

// Short runs are copied four pixels at a time: a fixed-size copy the compiler makes into one
// vector move, where a library call per run would cost more than the run.
inline void CopyStretchRun(std::uint32_t* out, const std::uint32_t* in, std::int32_t count) {
  std::int32_t k = 0;
  for (; k + 4 <= count; k += 4) std::memcpy(out + k, in + k, 4 * sizeof(std::uint32_t));
  for (; k < count; ++k) out[k] = in[k];
}

// The runs of consecutive source columns in columns, or nothing when they average under four
// pixels (an enlargement): picking pixel by pixel is quicker then.
std::vector<TStretchRun> StretchRunsOf(const std::vector<std::int32_t>& columns) {
  const std::int32_t* c = columns.data();
  const std::size_t n = columns.size();
  std::size_t breaks = 0;
  for (std::size_t k = 1; k < n; ++k) breaks += c[k] != c[k - 1] + 1;
  std::vector<TStretchRun> runs;
  if ((breaks + 1) * 4 > n) return runs;
  runs.reserve(breaks + 1);
  runs.push_back({0, c[0], 1});
  for (std::size_t k = 1; k < n; ++k) {
    if (c[k] == c[k - 1] + 1)
      ++runs.back().Count;
    else
      runs.push_back({static_cast<std::int32_t>(k), c[k], 1});
  }
  return runs;
}

}  // namespace

void CopyPixels(const TPixelView& dst, std::int32_t x, std::int32_t y, std::int32_t w,
                std::int32_t h, const TPixelView& src, std::int32_t sx, std::int32_t sy) {
  if (dst.Empty() || src.Empty() || w <= 0 || h <= 0) return;
  TPixelPair p;
  if (!ClipPixelPair(TRect{x, y, x + w, y + h}, TRect{sx, sy, sx + w, sy + h}, dst, src, p)) return;
  for (std::int32_t i = 0; i < p.Rows; ++i)
    std::copy_n(src.Row(p.SrcY + i) + p.SrcX, p.Cols, dst.Row(p.DstY + i) + p.DstX);
}

void StretchPixels(const TPixelView& dst, std::int32_t x, std::int32_t y, std::int32_t dw,
                   std::int32_t dh, const TPixelView& src, std::int32_t sx, std::int32_t sy,
                   std::int32_t sw, std::int32_t sh) {
  if (dst.Empty() || src.Empty() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // Source indices only grow with the destination's, so the columns (and rows) that read inside
  // the source form one run; the clip keeps the run inside the destination as well.
  const auto firstReading = [](i64 s0, i64 span, i64 count) {
    return s0 >= 0 ? 0 : std::min(count, (-s0 * count + span - 1) / span);
  };
  const auto endReading = [](i64 s0, i64 size, i64 span, i64 count) {
    return s0 >= size ? 0 : std::min(count, ((size - s0) * count + span - 1) / span);
  };
  const i64 i0 = std::max({i64{0}, -i64{x}, firstReading(sx, sw, dw)});
  const i64 i1 = std::min({i64{dw}, i64{dst.Width} - x, endReading(sx, src.Width, sw, dw)});
  const i64 j0 = std::max({i64{0}, -i64{y}, firstReading(sy, sh, dh)});
  const i64 j1 = std::min({i64{dh}, i64{dst.Height} - y, endReading(sy, src.Height, sh, dh)});
  if (i0 >= i1 || j0 >= j1) return;
  std::vector<std::int32_t> columns(static_cast<std::size_t>(i1 - i0));
  for (i64 i = i0; i < i1; ++i) columns[i - i0] = static_cast<std::int32_t>(sx + i * sw / dw);
  const std::size_t cols = columns.size();
  // A shrink near one to one (the grow and shrink animations) reads mostly whole runs of
  // source pixels.
  const std::vector<TStretchRun> runs = StretchRunsOf(columns);
  const std::int32_t* column = columns.data();
  i64 lastRow = -1;
  std::uint32_t* lastOut = nullptr;
  for (i64 j = j0; j < j1; ++j) {
    const i64 srow = sy + j * sh / dh;
    std::uint32_t* out = dst.Row(static_cast<std::int32_t>(y + j)) + x + i0;
    const std::uint32_t* s = src.Row(static_cast<std::int32_t>(srow));
    // A row enlarged into several repeats the one already stretched.
    if (srow == lastRow)
      std::memcpy(out, lastOut, cols * sizeof(std::uint32_t));
    else if (!runs.empty())
      for (const TStretchRun& run : runs) CopyStretchRun(out + run.Dst, s + run.Src, run.Count);
    else
      for (std::size_t k = 0; k < cols; ++k) out[k] = s[column[k]];
    lastRow = srow;
    lastOut = out;
  }
}

bool ClipPixelPair(const TRect& dstRect, const TRect& srcRect, const TPixelView& dst,
                   const TPixelView& src, TPixelPair& pair) {
  if (dst.Empty() || src.Empty()) return false;
  i64 dx = dstRect.Left, dy = dstRect.Top, sx = srcRect.Left, sy = srcRect.Top;
  i64 cols = std::min<i64>(i64{dstRect.Right} - dstRect.Left, i64{srcRect.Right} - srcRect.Left);
  i64 rows = std::min<i64>(i64{dstRect.Bottom} - dstRect.Top, i64{srcRect.Bottom} - srcRect.Top);
  const i64 shiftX = std::max<i64>(0, -std::min(dx, sx));
  const i64 shiftY = std::max<i64>(0, -std::min(dy, sy));
  dx += shiftX, sx += shiftX, cols -= shiftX;
  dy += shiftY, sy += shiftY, rows -= shiftY;
  cols = std::min({cols, i64{dst.Width} - dx, i64{src.Width} - sx});
  rows = std::min({rows, i64{dst.Height} - dy, i64{src.Height} - sy});
  if (cols <= 0 || rows <= 0) return false;
  pair = {static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy),
          static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy),
          static_cast<std::int32_t>(cols), static_cast<std::int32_t>(rows)};
  return true;
}
