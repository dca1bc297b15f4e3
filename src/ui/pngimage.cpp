// PNG pictures: decoding into a 32-bit bitmap with premultiplied alpha, stored data, drawing.
#include "ui/pngimage.h"

#include "base/exceptions.h"
#include "base/pngdecoder.h"

TPngImage::TPngImage() = default;
TPngImage::~TPngImage() = default;

// A null source empties the image through LoadData. Another PNG image is copied by decoding its
// data again, so each copy has its own bitmap.
void TPngImage::Assign(const TPersistent* persistent) {
  auto* source = dynamic_cast<const TPngImage*>(persistent);
  if (persistent != nullptr && source == nullptr) return inherited::Assign(persistent);
  if (source == this) return;
  LoadData(source ? source->FData : Bytes());
}

void TPngImage::AssignTo(TPersistent* dest) const {
  if (auto* bitmap = dynamic_cast<TBitmap*>(dest))
    bitmap->Assign(FBitmap.get());
  else
    inherited::AssignTo(dest);
}

int TPngImage::Width() const { return FBitmap ? FBitmap->Width() : 0; }
int TPngImage::Height() const { return FBitmap ? FBitmap->Height() : 0; }

void TPngImage::SetWidth(int) {
  throw EInvalidGraphicOperation(u"Cannot change the size of a PNG image");
}
void TPngImage::SetHeight(int) {
  throw EInvalidGraphicOperation(u"Cannot change the size of a PNG image");
}

namespace {

// The alpha of each stored value of an indexed or grey picture with tRNS alphas. The decoder
// widens 2-bit pictures to 4 bits (file index n stored as 5n): the alpha is the file index's.
Byte IndexAlpha(const TPngDecoder& png, int bitsPerPixel, std::uint32_t value) {
  const std::vector<Byte>& alphas = png.Transparency();
  if (alphas.empty()) return 255;
  const std::uint32_t levels = (1u << bitsPerPixel) - 1;
  const std::uint32_t fileMax = (1u << png.BitDepth()) - 1;
  // Maps a stored value back to the file index: the 2-bit value 10, stored in 4 bits, gives 10 * 3
  // / 15 = 2. For 8-bit files, levels and fileMax match and the index is the value.
  const std::uint32_t index = value * fileMax / levels;
  // Indexes past the end of the tRNS list are opaque.
  return index < alphas.size() ? alphas[index] : 255;
}

}  // namespace

void TPngImage::Decode() {
  TMemoryStream stream;
  // The decoder reads from a stream, so the kept bytes are copied into one.
  stream.WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
  stream.SetPosition(0);
  TPngDecoder png;
  try {
    png.LoadFromStream(stream);
  } catch (const EReadError&) {  // data that ends early is damaged data like any other
    throw EInvalidGraphic(u"PNG image is not valid");
  }
  const TDibImage& image = png.Image();
  if (image.Empty()) throw EInvalidGraphic(u"PNG image is not valid");

  const int bits = image.BitsPerPixel();
  // tRNS colours are TColor values (0x00BBGGRR); pixels are compared as 0x00RRGGBB.
  const TColor key = png.TransparentColor();
  const std::uint32_t keyRgb =
      key == clNone ? 0xFFFFFFFFu : (key & 0xFF) << 16 | (key & 0xFF00) | (key >> 16 & 0xFF);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(image.Width(), image.Height());
  bool hasAlpha = false;
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bitmap->ScanLine(y));
    for (std::int32_t x = 0; x < image.Width(); ++x) {
      const std::uint32_t value = image.PixelValue(x, y);
      std::uint32_t rgb = value & 0xFFFFFFu;
      std::uint32_t alpha = value >> 24;
      // Palette and grey pictures take their colour from the palette and their alpha from tRNS.
      // 24-bit pixels carry no alpha byte and are opaque. Other depths keep the top byte as alpha.
      if (bits <= 8) {
        rgb = image.PaletteColor(value);
        alpha = IndexAlpha(png, bits, value);
      } else if (bits == 24) {
        alpha = 255;
      }
      if (rgb == keyRgb) alpha = 0;
      hasAlpha = hasAlpha || alpha != 255;
      // AlphaBlend takes premultiplied colours.
      const std::uint32_t r = (rgb >> 16 & 0xFF) * alpha / 255;
      const std::uint32_t g = (rgb >> 8 & 0xFF) * alpha / 255;
      const std::uint32_t b = (rgb & 0xFF) * alpha / 255;
      row[x] = alpha << 24 | r << 16 | g << 8 | b;
    }
  }
  // The bitmap and the flag are set only once every row is done.
  FBitmap = std::move(bitmap);
  FHasAlpha = hasAlpha;
}

void TPngImage::LoadData(Bytes data) {
  FData = std::move(data);
  FBitmap.reset();
  FHasAlpha = false;
  // An empty buffer skips decoding and leaves an empty picture. On any failure the data is dropped
  // too, listeners still hear of the change, and the exception goes on to the caller.
  try {
    if (!FData.empty()) Decode();
  } catch (...) {
    FData.clear();
    FBitmap.reset();
    Changed(this);
    throw;
  }
  Changed(this);
}

void TPngImage::LoadFromStream(TStream& stream) {
  Bytes data(static_cast<std::size_t>(stream.Size() - stream.Position()), 0);
  stream.ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));
  LoadData(std::move(data));
}

void TPngImage::SaveToStream(TStream& stream) {
  stream.WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
}

void TPngImage::Draw(TCanvas& canvas, const TRect& rect) {
  if (!FBitmap) return;
  if (!FHasAlpha) {
    canvas.StretchDraw(rect, FBitmap.get());
    return;
  }
  // Brings the canvas into a usable state before its Handle is passed to AlphaBlend.
  canvas.RequiredState(csAllValid);
  // Source-over blending with the per-pixel alpha and no extra constant opacity, which needs the
  // premultiplied colours that Decode stores.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::AlphaBlend(canvas.Handle(), rect.Left, rect.Top, rect.Right - rect.Left,
               rect.Bottom - rect.Top, FBitmap->Canvas()->Handle(), 0, 0, FBitmap->Width(),
               FBitmap->Height(), blend);
}
