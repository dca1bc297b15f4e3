// Pixel views of class-library bitmaps, bitmap factories and copies, icons from bitmaps.
#include "skin/graphics/bitmaps_win.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "skin/graphics/bitmaps32.h"
#include "ui/forms.h"

namespace {

template <class TView>
TView ViewOf(TBitmap& bmp) {
  if (bmp.Empty() || bmp.Width() <= 0 || bmp.Height() <= 0) return {};
  Byte* row0 = bmp.ScanLine(0);
  std::ptrdiff_t stride = bmp.Height() > 1 ? bmp.ScanLine(1) - row0 : bmp.Format().Stride();
  return {bmp.Width(), bmp.Height(), stride, row0};
}

}  // namespace

TPixelView PixelViewOf(TBitmap& bmp) {
  return bmp.PixelFormat() == pf32bit ? ViewOf<TPixelView>(bmp) : TPixelView{};
}

TPlaneView PlaneViewOf(TBitmap& bmp) {
  return bmp.PixelFormat() == pf8bit ? ViewOf<TPlaneView>(bmp) : TPlaneView{};
}

std::unique_ptr<TBitmap> NewDibBitmap32(std::int32_t width, std::int32_t height) {
  // As NewBitmap32: a size the system will not give comes back as an empty bitmap.
  constexpr std::int64_t maxPixels = std::int64_t{1} << 28;
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  bmp->SetHandleType(bmDIB);
  if (width <= 0 || height <= 0 || std::int64_t{width} * height > maxPixels) return bmp;
  try {
    bmp->SetSize(width, height);
  } catch (const Exception&) {
    bmp->SetSize(0, 0);
  } catch (const std::bad_alloc&) {
    bmp->SetSize(0, 0);
  }
  return bmp;
}

TPixelView TScratchBitmap32::Take(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return {};
  if (FBitmap->Empty() || FBitmap->Width() < width || FBitmap->Height() < height) {
    FBitmap =
        NewDibBitmap32(std::max(width, FBitmap->Width()), std::max(height, FBitmap->Height()));
    if (FBitmap->Empty()) return {};
  } else {
    // As TBitmap fills a new image.
    const RECT part{0, 0, width, height};
    ::FillRect(FBitmap->Canvas()->Handle(), &part,
               static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  }
  TPixelView view = PixelViewOf(*FBitmap);
  view.Width = width;
  view.Height = height;
  return view;
}

std::unique_ptr<TBitmap> NewBitmap32ForForm(const TCustomForm& form) {
  return NewDibBitmap32(form.Width(), form.Height());
}

std::unique_ptr<TBitmap> NewBitmapLike(const TBitmap& bmp) {
  auto result = std::make_unique<TBitmap>();
  result->SetSize(bmp.Width(), bmp.Height());
  result->SetPixelFormat(bmp.PixelFormat());
  return result;
}

void CopyBitmapContent(TBitmap& dst, TBitmap& src) {
  dst.SetPixelFormat(src.PixelFormat());
  dst.SetHandleType(bmDIB);
  dst.SetSize(src.Width(), src.Height());
  if (src.Empty() || dst.Empty()) return;
  ::BitBlt(dst.Canvas()->Handle(), 0, 0, src.Width(), src.Height(), src.Canvas()->Handle(), 0, 0,
           SRCCOPY);
}

HICON IconFromBitmap(TBitmap& bmp, TColor) {
  const int w = bmp.Width(), h = bmp.Height();
  if (bmp.PixelFormat() != pf32bit) {
    bmp.SetPixelFormat(pf32bit);  // every alpha byte is 0 after the conversion
    ApplyToPixels(PixelViewOf(bmp), OpaquePixelProc, 0, clFuchsia);
  }
  TBitmap mask;
  mask.SetPixelFormat(pf1bit);
  mask.SetSize(w, h);
  std::unique_ptr<TBitmap> work = NewDibBitmap32(w, h);
  TPixelView source = PixelViewOf(bmp), color = PixelViewOf(*work);
  if (source.Empty() || color.Empty()) return nullptr;
  for (int y = 0; y < h; ++y) {
    std::memcpy(color.Row(y), source.Row(y), static_cast<std::size_t>(w) * 4);
    // Bit 1 is the mask's white: the pixels the icon leaves out.
    Byte* bits = mask.ScanLine(y);
    std::memset(bits, 0, static_cast<std::size_t>(mask.Format().Stride()));
    for (int x = 0; x < w; ++x)
      if ((source.Row(y)[x] >> 24) == 0) bits[x / 8] |= static_cast<Byte>(0x80 >> (x % 8));
  }
  ICONINFO info{TRUE, 0, 0, mask.Handle(), work->Handle()};
  return ::CreateIconIndirect(&info);
}

HICON CreateIconFromBitmap(TBitmap& bmp) {
  // Converted before the key is read, so that the key is a whole pixel of what is compared with
  // it (a pixel read from a narrower bitmap would take in bytes of its neighbour).
  bmp.SetPixelFormat(pf32bit);
  const TPixelView color = PixelViewOf(bmp);
  if (color.Empty()) return nullptr;
  const std::uint32_t key = color.Pixel(0, 0);
  TBitmap mask;
  mask.SetPixelFormat(pf8bit);
  mask.SetSize(color.Width, color.Height);
  const TPlaneView plane = PlaneViewOf(mask);
  if (plane.Empty()) return nullptr;
  for (std::int32_t y = 0; y < color.Height; ++y) {
    const std::uint32_t* pixels = color.Row(y);
    Byte* bytes = plane.Row(y);
    for (std::int32_t x = 0; x < color.Width; ++x) bytes[x] = pixels[x] == key ? 255 : 0;
  }
  // Index 255 is white, which becomes the set bit: left out where the icon is drawn.
  mask.SetPixelFormat(pf1bit);
  ICONINFO info{TRUE, 0, 0, mask.Handle(), bmp.Handle()};
  return ::CreateIconIndirect(&info);
}
