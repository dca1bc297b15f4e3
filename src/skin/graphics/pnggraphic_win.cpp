// The PNG picture class over the PNG reader, its drawing and registration, and the 32-bit copy.
#include "skin/graphics/pnggraphic_win.h"

#include <algorithm>
#include <cstring>

#include "skin/graphics/alphadraw_win.h"
#include "skin/graphics/bitmaps32.h"
#include "skin/graphics/bitmaps_win.h"
#include "base/pngbitmap32.h"
#include "ui/picture.h"

void TPNGGraphic::Assign(const TPersistent* source) {
  const auto* png = dynamic_cast<const TPNGGraphic*>(source);
  if (png != nullptr) FImageProperties = png->FImageProperties;
  inherited::Assign(source);
  if (png != nullptr) FDecoded = png->FDecoded;
}

void TPNGGraphic::Changed(TObject* sender) {
  FDecoded.reset();
  inherited::Changed(sender);
}

void TPNGGraphic::ShowDecoded(const TPngDecoder& png) {
  FImageProperties = png.ImageProperties();
  const TDibImage& image = png.Image();
  if (image.Empty()) {
    inherited::Assign(nullptr);
  } else {
    TDibFormat format;
    format.Width = image.Width();
    format.Height = image.Height();
    format.BitCount = image.BitsPerPixel();
    for (std::uint32_t color : image.Palette())
      format.ColorTable.push_back({static_cast<BYTE>(color), static_cast<BYTE>(color >> 8),
                                   static_cast<BYTE>(color >> 16), 0});
    Byte* bits = nullptr;
    TBitmapHandle handle = CreateDibSection(format, bits);
    // The section is stored bottom-up, the decoded picture top-down; both pad rows alike.
    const std::size_t stride = static_cast<std::size_t>(format.Stride());
    for (std::int32_t y = 0; y < format.Height; ++y)
      std::memcpy(bits + static_cast<std::size_t>(format.Height - 1 - y) * stride, image.Row(y),
                  stride);
    SetHandle(handle.Release());
  }
  if (png.TransparentColor() != clNone) {
    SetTransparentColor(png.TransparentColor());
    SetTransparent(true);
  }
}

void TPNGGraphic::LoadFromStream(TStream& stream) {
  auto png = std::make_shared<TPngDecoder>();
  try {
    png->LoadFromStream(stream);
  } catch (...) {
    ShowDecoded(*png);
    throw;
  }
  ShowDecoded(*png);
  FDecoded = std::move(png);
}

void TPNGGraphic::ReadData(TStream& stream) {
  std::int64_t start = stream.Position();
  std::int32_t length = 0;
  if (stream.Read(&length, 4) != 4 || length > stream.Size() - stream.Position())
    throw EInvalidGraphic(u"Bitmap image is not valid");
  stream.SetPosition(start);
  inherited::ReadData(stream);
}

void TPNGGraphic::Draw(TCanvas& canvas, const TRect& rect) {
  DrawBitmapAlphaStretched(canvas, *this, rect, FReflected);
}

void AssignPngToBitmap32(TBitmap& bitmap, TPNGGraphic& png) {
  const bool transparent = bitmap.Transparent();
  std::shared_ptr<const TPngDecoder> decoded = png.Decoded();
  bitmap.Assign(&png);
  if (bitmap.Empty()) return;
  if (decoded) {
    // The decoded rows go straight into the bitmap's own, with no 32-bit copy between.
    const TDibImage& image = decoded->Image();
    bitmap.SetPixelFormat(pf32bit);
    const TPixelView target = PixelViewOf(bitmap);
    if (target.Empty() || image.Empty()) return;
    const TPngBitmap32Rows rows(*decoded, image.BitsPerPixel(), image.Palette(), transparent);
    const std::int32_t width = std::min(target.Width, image.Width());
    for (std::int32_t y = 0; y < std::min(target.Height, image.Height()); ++y)
      rows.Convert(image.Row(y), target.Row(y), width);
    rows.Finish(target);
    return;
  }
  // Pixels that did not come from PNG data (a stored bitmap, or changed since decoding) have no
  // transparency information: they become opaque, but for the key colour of a transparent copy.
  if (bitmap.PixelFormat() == pf32bit) return;
  TColor key = transparent ? bitmap.Canvas()->Pixels(0, bitmap.Height() - 1) : clNone;
  bitmap.SetPixelFormat(pf32bit);  // every alpha byte is 0 after the conversion
  ApplyToPixels(PixelViewOf(bitmap), OpaquePixelProc, 0, key);
}

void RegisterPngGraphic() {
  if (TPicture::FindClassName(TPNGGraphic::StaticClass()->ClassName()) != nullptr) return;
  TPicture::RegisterFileFormat(u"png", u"Portable network graphics (TesseraSkin)",
                               TPNGGraphic::StaticClass());
}

void UnregisterPngGraphic() { TPicture::UnregisterGraphicClass(TPNGGraphic::StaticClass()); }
