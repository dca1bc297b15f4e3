// The PNG picture class over the PNG reader, its drawing and registration, and the 32-bit copy.
#include "skin/graphics/pnggraphic_win.h"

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

void TPNGGraphic::ShowDecoded(const TPngDecoder& png, TBitmapHandle section) {
  FImageProperties = png.ImageProperties();
  if (section)
    SetHandle(section.Release());
  else
    inherited::Assign(nullptr);
  if (png.TransparentColor() != clNone) {
    SetTransparentColor(png.TransparentColor());
    SetTransparent(true);
  }
}

void TPNGGraphic::LoadFromStream(TStream& stream) {
  auto png = std::make_shared<TPngDecoder>();
  TBitmapHandle section;
  // The rows are decoded straight into the section the picture paints from.
  png->SetImageMemory([&section](std::int32_t width, std::int32_t height, int bitsPerPixel,
                                 const TPalette& palette, bool& bottomUp) {
    TDibFormat format;
    format.Width = width;
    format.Height = height;
    format.BitCount = bitsPerPixel;
    for (std::uint32_t color : palette)
      format.ColorTable.push_back({static_cast<BYTE>(color), static_cast<BYTE>(color >> 8),
                                   static_cast<BYTE>(color >> 16), 0});
    Byte* bits = nullptr;
    section = CreateDibSection(format, bits);
    bottomUp = true;  // a section of positive height, as the bitmap makes them
    return bits;
  });
  try {
    png->LoadFromStream(stream);
  } catch (...) {
    ShowDecoded(*png, std::move(section));
    throw;
  }
  png->SetImageMemory({});
  ShowDecoded(*png, std::move(section));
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

namespace {

// The 32-bit section that a decoded picture of fewer bits becomes: its own rows converted, with
// the alpha from the PNG's transparency. Made apart rather than over a conversion of a copy of
// the picture, whose pixels it would all replace.
TBitmapHandle ThirtyTwoBitSection(TPNGGraphic& png, const TPngDecoder& decoded, bool transparent) {
  TDibFormat format;
  format.Width = png.Width();
  format.Height = png.Height();
  format.BitCount = 32;
  Byte* bits = nullptr;
  TBitmap result;
  result.SetHandle(CreateDibSection(format, bits).Release());
  const TPixelView target = PixelViewOf(result);
  TPalette palette;
  for (const TRgbQuad& c : png.Format().ColorTable)
    palette.push_back(std::uint32_t{c.rgbRed} << 16 | std::uint32_t{c.rgbGreen} << 8 | c.rgbBlue);
  const TPngBitmap32Rows rows(decoded, png.Format().BitCount, palette, transparent);
  for (std::int32_t y = 0; y < target.Height; ++y)
    rows.Convert(png.ScanLine(y), target.Row(y), target.Width);
  rows.Finish(target);
  return TBitmapHandle(result.ReleaseHandle());
}

}  // namespace

void AssignPngToBitmap32(TBitmap& bitmap, TPNGGraphic& png) {
  const bool transparent = bitmap.Transparent();
  std::shared_ptr<const TPngDecoder> decoded = png.Decoded();
  bitmap.Assign(&png);
  // A 32-bit picture's alpha is its own: the decoded one of an RGBA PNG.
  if (bitmap.Empty() || bitmap.PixelFormat() == pf32bit) return;
  if (decoded) {
    bitmap.SetHandle(ThirtyTwoBitSection(png, *decoded, transparent).Release());
    return;
  }
  // Pixels that did not come from PNG data (a stored bitmap, or changed since decoding) have no
  // transparency information: they become opaque, but for the key colour of a transparent copy.
  TColor key = transparent ? bitmap.Canvas()->Pixels(0, bitmap.Height() - 1) : clNone;
  bitmap.SetPixelFormat(pf32bit);  // every alpha byte is 0 after the conversion
  ApplyToPixels(PixelViewOf(bitmap), OpaquePixelProc, 0, key);
}

void AssignPngToBitmap32(TBitmap& bitmap, TPNGGraphic&& png) {
  const bool transparent = bitmap.Transparent();
  std::shared_ptr<const TPngDecoder> decoded = png.Decoded();
  if (!decoded || png.Empty()) return AssignPngToBitmap32(bitmap, png);
  // The bitmap gets the 32-bit section: the RGBA picture's own, or the one made of its rows.
  TBitmapHandle pixels;
  if (png.PixelFormat() != pf32bit) pixels = ThirtyTwoBitSection(png, *decoded, transparent);
  TBitmapHandle own(png.ReleaseHandle());
  bitmap.Assign(&png);  // the picture's settings, without a copy of its pixels
  bitmap.SetHandle((pixels ? pixels : own).Release());
}

void RegisterPngGraphic() {
  if (TPicture::FindClassName(TPNGGraphic::StaticClass()->ClassName()) != nullptr) return;
  TPicture::RegisterFileFormat(u"png", u"Portable network graphics (TesseraSkin)",
                               TPNGGraphic::StaticClass());
}

void UnregisterPngGraphic() { TPicture::UnregisterGraphicClass(TPNGGraphic::StaticClass()); }
