// The owning 32-bit buffer and the bitmap factory.
#include "base/pixelview.h"

#include <cassert>
#include <new>


// A width or height of zero or less leaves the buffer empty at 0 x 0, so Empty() and View() agree.
TPixelBuffer::TPixelBuffer(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return;
  // The product is taken in size_t, so large sizes do not overflow int32 before the allocation.
  FPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  FWidth = width;
  FHeight = height;
}

TPixelBuffer::TPixelBuffer(std::int32_t width, std::int32_t height, TPixels pixels)
    : FWidth(width), FHeight(height), FPixels(std::move(pixels)) {
  assert(FPixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // A buffer given no pixels reads as 0 x 0, whatever sizes were passed.
  if (FPixels.empty()) FWidth = FHeight = 0;
}

TPixelView TPixelBuffer::View() {
  if (FPixels.empty()) return {};
  // Rows are packed top-down, so the stride is four bytes per pixel: 10 pixels wide gives 40.
  return {FWidth, FHeight, static_cast<std::ptrdiff_t>(FWidth) * 4,
          reinterpret_cast<Byte*>(FPixels.data())};
}

bool GetRowAccess(const TPixelView& bmp, Byte*& row0, std::ptrdiff_t& step) {
  if (bmp.Bits == nullptr || bmp.Height <= 0) return false;
  row0 = bmp.Bits;
  // A single row reports step 0, so callers never step past it.
  step = bmp.Height >= 2 ? bmp.Stride : 0;
  return true;
}

TPixelBuffer NewBitmap32(std::int32_t width, std::int32_t height) {
  // A bitmap the system cannot allocate comes back empty, as painting code expects.
  constexpr std::int64_t maxPixels = std::int64_t{1} << 28;
  // The cap of 2^28 pixels is checked in 64 bits, so 70000 x 70000 is refused instead of
  // overflowing.
  if (width <= 0 || height <= 0 || std::int64_t{width} * height > maxPixels) return {};
  try {
    return TPixelBuffer(width, height);
  } catch (const std::bad_alloc&) {
    return {};
  }
}
