// Skin drawing routines over class-library bitmaps and device contexts.
#include "skin/graphics/bitmapops_win.h"

#include <cstring>

#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/blur.h"
#include "skin/graphics/glyphs.h"
#include "skin/graphics/resample.h"
#include "skin/graphics/rotate.h"
#include "base/colors.h"
#include "ui/gdi_handles.h"

namespace {

// A class-library bitmap holding the pixels of a buffer.
std::unique_ptr<TBitmap> BitmapOf(TPixelBuffer& buffer) {
  // Rows are copied one by one because the DIB's rows need not lie where the buffer's rows do.
  std::unique_ptr<TBitmap> bmp = NewDibBitmap32(buffer.Width(), buffer.Height());
  TPixelView view = PixelViewOf(*bmp);
  for (std::int32_t y = 0; y < view.Height; ++y)
    std::memcpy(view.Row(y), &buffer.Pixel(0, y), static_cast<std::size_t>(view.Width) * 4);
  return bmp;
}

}  // namespace

std::unique_ptr<TBitmap> NewBitmap32Like(const TBitmap& bmp) {
  return NewDibBitmap32(bmp.Width(), bmp.Height());
}

void StretchBitmapFiltered(TBitmap& src, TBitmap& dst, std::int32_t newWidth, std::int32_t newHeight,
                           Byte filter) {
  // Nothing happens when source and target are the same bitmap, or when any requested or source
  // side is 1 or less. In those cases dst keeps its old size and pixels.
  if (&src == &dst || newWidth <= 1 || newHeight <= 1 || src.Width() <= 1 || src.Height() <= 1) return;
  // The source is converted to 32-bit in place, so the caller's bitmap changes format.
  src.SetPixelFormat(pf32bit);
  TPixelBuffer result;
  StretchBitmapFiltered(PixelViewOf(src), result, newWidth, newHeight, filter);
  // A failed resample leaves dst untouched. Only after success is dst reshaped to the new size and
  // filled.
  if (result.Empty()) return;
  dst.SetPixelFormat(pf32bit);
  dst.SetHandleType(bmDIB);
  dst.SetSize(newWidth, newHeight);
  TPixelView view = PixelViewOf(dst);
  for (std::int32_t y = 0; y < view.Height; ++y)
    std::memcpy(view.Row(y), &result.Pixel(0, y), static_cast<std::size_t>(newWidth) * 4);
}

std::unique_ptr<TBitmap> RotateBitmapQuarterTurn(std::unique_ptr<TBitmap>& bmp, std::uint16_t angle,
                                                 bool freeSource) {
  TPixelBuffer turned;
  if (bmp) turned = RotateBitmapQuarterTurn(PixelViewOf(*bmp), angle);
  // With freeSource the bitmap is released even when the turn produced nothing.
  if (freeSource) bmp.reset();
  if (turned.Empty()) return nullptr;
  return BitmapOf(turned);
}

void RotateBitmapOntoDC(HDC dc, TBitmap& bmp, TPoint center, std::int32_t angle) {
  // The angle is reversed and brought into 0..359. This holds for angles from -359 to 720: for
  // example 90 becomes 270 and -30 becomes 30.
  std::int32_t a = 360 - angle;
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  const std::int32_t w = bmp.Width(), h = bmp.Height();
  // The bitmap is centred on center. The corners run top-left, top-right, bottom-right,
  // bottom-left.
  const std::int32_t x0 = center.X - w / 2, y0 = center.Y - h / 2;
  const TPoint corners[] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
  TPrlgram shape(corners);
  shape.Rotate(static_cast<std::uint16_t>(a));
  // A parallelogram blit takes the targets of the source's upper-left, upper-right and lower-left
  // corners. Passing the turned top-right, bottom-right and top-left corners lays the top edge
  // down the right side, which is the quarter turn.
  const std::array<TPoint, 3> corners3{shape.GetPoint(1), shape.GetPoint(2), shape.GetPoint(0)};
  // Wine's parallelogram blit does not turn the picture, only stretches and mirrors it: onto a
  // 32-bit DIB section we draw the parallelogram ourselves.
  DIBSECTION section{};
  HGDIOBJ target = ::GetCurrentObject(dc, OBJ_BITMAP);
  TPixelView source = PixelViewOf(bmp);
  // Direct drawing is only used when the DC holds a 32-bit DIB section whose bits are reachable.
  if (!source.Empty() && target != nullptr && ::GetObjectW(target, sizeof(section), &section) == sizeof(section) &&
      section.dsBm.bmBitsPixel == 32 && section.dsBm.bmBits != nullptr) {
    ::GdiFlush();
    const std::int32_t height = std::abs(section.dsBmih.biHeight);
    const std::ptrdiff_t stride = section.dsBm.bmWidthBytes;
    Byte* bits = static_cast<Byte*>(section.dsBm.bmBits);
    // Bottom-up unless the header's height is negative.
    TPixelView view = section.dsBmih.biHeight > 0
                          ? TPixelView{section.dsBm.bmWidth, height, -stride, bits + (height - 1) * stride}
                          : TPixelView{section.dsBm.bmWidth, height, stride, bits};
    // The viewport origin is added because writing pixels directly skips the DC's coordinate
    // mapping.
    POINT origin{};
    ::GetViewportOrgEx(dc, &origin);
    std::array<TPoint, 3> moved = corners3;
    for (TPoint& p : moved) p = {p.X + origin.x, p.Y + origin.y};
    DrawIntoParallelogram(view, source, moved);
    return;
  }
  POINT points[3];
  for (int i = 0; i < 3; ++i) points[i] = {corners3[static_cast<std::size_t>(i)].X, corners3[static_cast<std::size_t>(i)].Y};
  ::PlgBlt(dc, points, bmp.Canvas()->Handle(), 0, 0, w, h, nullptr, 0, 0);
}

void BlurGrayMask(TBitmap& bmp, double radius) {
  // Only DIB bitmaps are blurred. Any other handle type leaves the bitmap unchanged.
  if (bmp.HandleType() != bmDIB) return;
  BlurGrayMask(PlaneViewOf(bmp), radius);
}

void DrawSmoothArrow(TBitmap& bmp, TColor color, TColor fillColor, const TRect& r, Byte direction,
                     std::int32_t lineWidth, std::int32_t angle, std::int32_t size) {
  // The arrow is painted upright first. With an angle of 0, or an empty bitmap, it stays upright.
  PaintSmoothArrow(PixelViewOf(bmp), color, fillColor, r, direction, lineWidth, size);
  if (angle == 0 || bmp.Empty()) return;
  // A copy of its own pixels: a shared image would be drawn onto itself.
  auto copy = std::make_unique<TBitmap>();
  CopyBitmapContent(*copy, bmp);
  ::GdiFlush();
  // Ninety is taken off because RotateBitmapOntoDC already turns by a quarter at angle 0. An angle
  // of 90 therefore passes 0 and gives exactly a quarter turn.
  RotateBitmapOntoDC(bmp.Canvas()->Handle(), *copy, {bmp.Width() / 2, bmp.Height() / 2}, angle - 90);
  ::GdiFlush();
}

void DrawGlyphFromStrip(TBitmap& glyph, TBitmap& dst, const TRect& r, std::int32_t numGlyphs,
                        bool enabled, std::int32_t state, std::int32_t blend, Byte down,
                        bool reflected) {
  // The 4-bit format is noted before the copy is converted, since the strip routine treats those
  // glyphs differently.
  const bool fourBit = glyph.PixelFormat() == pf4bit;
  TBitmap copy;
  // The work is done on a copy so the caller's glyph keeps its pixel format.
  copy.Assign(&glyph);
  copy.SetPixelFormat(pf32bit);
  DrawGlyphFromStrip(PixelViewOf(copy), fourBit, PixelViewOf(dst), r, numGlyphs, enabled, state,
                     blend, down, reflected);
}

void DrawBevelFrames(HDC dc, TRect& r, TColor topLeftColor, TColor bottomRightColor,
                     std::int32_t& count) {
  TPenHandle light(::CreatePen(PS_SOLID, 1, ColorToRGB(topLeftColor)));
  // The far sides' colour goes to the system as it is, system colour values included.
  TPenHandle dark(::CreatePen(PS_SOLID, 1, bottomRightColor));
  TSelectGuard brush(dc, ::GetStockObject(NULL_BRUSH));
  TSelectGuard pen(dc, light.Get());
  // Right and Bottom are pulled in by one so the lines sit on the last pixel inside r. They are
  // restored after the loop.
  r.Right -= 1;
  r.Bottom -= 1;
  while (count > 0) {
    --count;
    ::SelectObject(dc, light.Get());
    POINT nearSide[] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
    ::Polyline(dc, nearSide, 3);
    ::SelectObject(dc, dark.Get());
    // Polyline leaves out its final point, so ending at Left - 1 makes the bottom line reach
    // r.Left.
    POINT farSide[] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}};
    ::Polyline(dc, farSide, 3);
    // Each frame shrinks r by one on every side. For example, count 3 on (0,0,10,10) leaves r at
    // (3,3,7,7) once the right and bottom edges are restored.
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
  r.Right += 1;
  r.Bottom += 1;
}

void DrawDottedFrame(TCanvas& canvas, const TRect& r, TColor oddColor, TColor evenColor) {
  // b and rt are the last row and the last column inside r.
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top, b = r.Bottom - 1, rt = r.Right - 1;
  auto put = [&](std::int32_t x, std::int32_t y, TColor color) {
    if (color != clNone) canvas.SetPixels(x, y, color);
  };
  // Offsets run down from w rounded down to even: w 5 gives 4, 3, 2, 1. Even offsets take
  // evenColor and odd offsets take oddColor, and offset 0 is not set by this loop.
  for (std::int32_t k = w / 2; k >= 1; --k) {
    put(r.Left + 2 * k, r.Top, evenColor);
    put(r.Left + 2 * k, b, evenColor);
    put(r.Left + 2 * k - 1, r.Top, oddColor);
    put(r.Left + 2 * k - 1, b, oddColor);
  }
  for (std::int32_t k = h / 2; k >= 1; --k) {
    put(r.Left, r.Top + 2 * k, evenColor);
    put(rt, r.Top + 2 * k, evenColor);
    put(r.Left, r.Top + 2 * k - 1, oddColor);
    put(rt, r.Top + 2 * k - 1, oddColor);
  }
}
