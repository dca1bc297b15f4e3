// Views of pixel memory that the bitmap routines work on, and an owning 32-bit buffer. A GDI
// bitmap lends a view of its DIB section; tests and decoders use TPixelBuffer directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/graphtypes.h"
#include "base/ustring.h"

// 32-bit pixels: byte 0 blue, 1 green, 2 red, 3 alpha (straight, not premultiplied). Row y starts
// at Bits + y * Stride; Stride is negative for bottom-up storage. An empty view stands for a nil
// bitmap: every routine does nothing for it.
struct TPixelView {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::ptrdiff_t Stride = 0;
  Byte* Bits = nullptr;

  bool Empty() const { return Bits == nullptr || Width <= 0 || Height <= 0; }
  std::uint32_t* Row(std::int32_t y) const {
    return reinterpret_cast<std::uint32_t*>(Bits + y * Stride);
  }
  std::uint32_t& Pixel(std::int32_t x, std::int32_t y) const { return Row(y)[x]; }
};

// One byte per pixel (an 8-bit bitmap's indices, an alpha plane).
struct TPlaneView {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::ptrdiff_t Stride = 0;
  Byte* Bits = nullptr;

  bool Empty() const { return Bits == nullptr || Width <= 0 || Height <= 0; }
  Byte* Row(std::int32_t y) const { return Bits + y * Stride; }
};

// Leaves elements it makes without a value uninitialised: a decoder that writes every pixel of
// the rows it adds would otherwise clear their memory first, one more pass over all of it.
template <typename T>
struct TUninitializedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TUninitializedAllocator<U>;
  };
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using TPixels = std::vector<std::uint32_t, TUninitializedAllocator<std::uint32_t>>;

// A top-down 32-bit bitmap in memory, zero-filled.
class TPixelBuffer {
 public:
  TPixelBuffer() = default;
  TPixelBuffer(std::int32_t width, std::int32_t height);
  // Takes width x height pixels, row after row.
  TPixelBuffer(std::int32_t width, std::int32_t height, TPixels pixels);

  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  bool Empty() const { return FPixels.empty(); }
  TPixelView View();
  std::uint32_t& Pixel(std::int32_t x, std::int32_t y) {
    return FPixels[static_cast<std::size_t>(y) * FWidth + x];
  }
  const TPixels& Pixels() const { return FPixels; }

 private:
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  TPixels FPixels;
};

// The first row and the distance to the next; False (outputs untouched) when there are no rows.
// Step is 0 for a single row.
bool GetRowAccess(const TPixelView& bmp, Byte*& row0, std::ptrdiff_t& step);

// A new zeroed 32-bit bitmap; empty (never an exception) when the size is not positive or the
// memory cannot be had.
TPixelBuffer NewBitmap32(std::int32_t width, std::int32_t height);
