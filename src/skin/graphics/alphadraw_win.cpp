// Alpha drawing of bitmaps on canvases and the soft rounded tint.
#include "skin/graphics/alphadraw_win.h"

#include <algorithm>

#include "base/numbers.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps32.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/utils.h"
#include "base/colors.h"

namespace {

// An 8-bit bitmap whose index i is the grey i: the system's copies between two of them keep
// every byte, which the halftone colours of a plain 8-bit bitmap would not.
std::unique_ptr<TBitmap> NewGreyPlane(int width, int height) {
  struct {
    WORD Version = 0x300;
    WORD Count = 256;
    PALETTEENTRY Entries[256];
  } grey;
  for (int i = 0; i < 256; ++i) {
    const BYTE level = static_cast<BYTE>(i);
    grey.Entries[i] = {level, level, level, 0};
  }
  auto plane = std::make_unique<TBitmap>();
  plane->SetPixelFormat(pf8bit);
  plane->SetSize(width, height);
  plane->SetPalette(GdiCheck(::CreatePalette(reinterpret_cast<LOGPALETTE*>(&grey))));
  return plane;
}

void StretchInto(TBitmap& dst, TBitmap& src) {
  HDC dc = dst.Canvas()->Handle();
  ::SetStretchBltMode(dc, COLORONCOLOR);
  ::StretchBlt(dc, 0, 0, dst.Width(), dst.Height(), src.Canvas()->Handle(), 0, 0, src.Width(),
               src.Height(), SRCCOPY);
}

// A 32-bit copy of Bmp at another size. The colour and the alpha are stretched apart by the same
// pixel picking, so that every pixel keeps the alpha that belongs to its colour.
std::unique_ptr<TBitmap> StretchedWithAlpha(TBitmap& bmp, int width, int height) {
  std::unique_ptr<TBitmap> result = NewDibBitmap32(width, height);
  if (result->Empty()) return result;
  StretchInto(*result, bmp);
  std::unique_ptr<TBitmap> alpha = NewGreyPlane(bmp.Width(), bmp.Height());
  CopyChannelWith8Bit(PixelViewOf(bmp), PlaneViewOf(*alpha), 3, true);
  std::unique_ptr<TBitmap> stretchedAlpha = NewGreyPlane(width, height);
  StretchInto(*stretchedAlpha, *alpha);
  CopyChannelWith8Bit(PixelViewOf(*result), PlaneViewOf(*stretchedAlpha), 3, false);
  return result;
}

}  // namespace

void DrawBitmapAlphaStretched(TCanvas& canvas, TBitmap& bmp, const TRect& r, bool reflection) {
  if (bmp.PixelFormat() != pf32bit) {
    bmp.TBitmap::Draw(canvas, r);
    return;
  }
  if (bmp.Empty()) return;
  const std::int32_t w = ClampedRectWidth(r, false), h = ClampedRectHeight(r, false);
  // The background under the picture and under the reflection is composited off-screen.
  std::unique_ptr<TBitmap> work = NewDibBitmap32(w, h + (reflection ? h / 2 : 0));
  if (work->Empty()) return;
  HDC target = canvas.Handle();
  HDC workDC = work->Canvas()->Handle();
  ::BitBlt(workDC, 0, 0, work->Width(), work->Height(), target, r.Left, r.Top, SRCCOPY);
  const TRect all = MakeSizeRect(w, h, 0, 0);
  if (w == bmp.Width() && h == bmp.Height()) {
    BlendBitmapByAlpha(all, all, PixelViewOf(*work), PixelViewOf(bmp), EmptyCacheView, false,
                       clNone, 0, reflection);
  } else {
    // A scaled picture gets no reflection: those rows keep the canvas's pixels.
    std::unique_ptr<TBitmap> stretched = StretchedWithAlpha(bmp, w, h);
    BlendBitmapByAlpha(all, all, PixelViewOf(*work), PixelViewOf(*stretched), EmptyCacheView,
                       false, clNone, 0, false);
  }
  ::BitBlt(target, r.Left, r.Top, work->Width(), work->Height(), workDC, 0, 0, SRCCOPY);
}

void PaintSoftRoundRect(TBitmap& bmp, const TRect& r, std::int32_t percent, TColor color,
                        std::int32_t edgeWidth, std::int32_t radius) {
  const std::int32_t w = ClampedRectWidth(r, true), h = ClampedRectHeight(r, true);
  std::unique_ptr<TBitmap> copy = NewDibBitmap32(w, h), mask = NewDibBitmap32(w, h);
  if (copy->Empty() || mask->Empty() || bmp.Empty()) return;
  ::BitBlt(copy->Canvas()->Handle(), 0, 0, w, h, bmp.Canvas()->Handle(), r.Left, r.Top, SRCCOPY);

  // Rings of grey from white at the edge down to the middle's level: white keeps the bitmap.
  const std::int32_t f = std::min({w / 2, h / 2, edgeWidth});
  const std::int32_t rad = std::min({w / 2, h / 2, radius});
  const std::int32_t middle = percent * 255 / 100;
  const double step = f >= 0 ? (255.0 - middle) / (f + 1) : 0;
  TCanvas* canvas = mask->Canvas();
  canvas->Pen()->SetStyle(psClear);
  canvas->Brush()->SetStyle(bsSolid);
  std::int32_t grey = 255;
  for (std::int32_t i = 0; i <= f; ++i) {
    canvas->Brush()->SetColor(RGB(grey, grey, grey));
    canvas->RoundRect(i, i, w - i, h - i, rad, rad);
    grey = static_cast<std::int32_t>(Round((f - i) * step)) + middle;
  }
  canvas->Brush()->SetColor(RGB(grey, grey, grey));
  canvas->RoundRect(f, f, w - f, h - f, f, f);

  BlendColorThroughMask(PixelViewOf(*copy), PixelViewOf(*mask), ColorToRGB(color));
  ::BitBlt(bmp.Canvas()->Handle(), r.Left, r.Top, w, h, copy->Canvas()->Handle(), 0, 0, SRCCOPY);
}
