// The picture decoders of skin files on Windows: BMP files through the class library's bitmap
// (converted to 32 bits), JPEG files through the JPEG codec.
#include "base/streams.h"
#include "skin/engine/skinmasks.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/jpeg_codec.h"

TPixelBuffer DecodeBmpPicture(const Bytes& data) {
  TBitmap bmp;
  TBytesStream stream(data);
  bmp.LoadFromStream(stream);
  // The format is read before SetPixelFormat, since the conversion makes every bitmap 32-bit; only
  // a picture that was already 32-bit keeps its own alpha, the others go through OpaqueExceptKey.
  const bool hasAlpha = bmp.PixelFormat() == pf32bit;
  bmp.SetPixelFormat(pf32bit);
  const TPixelView view = PixelViewOf(bmp);
  TPixelBuffer out = NewBitmap32(view.Width, view.Height);
  // A picture of zero size gives an empty buffer, which is returned without the copy or the alpha
  // pass.
  if (out.Empty()) return out;
  for (std::int32_t y = 0; y < view.Height; ++y)
    for (std::int32_t x = 0; x < view.Width; ++x) out.Pixel(x, y) = view.Pixel(x, y);
  if (!hasAlpha) OpaqueExceptKey(out);
  return out;
}

TPixelBuffer DecodeJpegPicture(const Bytes& data) {
  const TJpegPixels jpeg = DecodeJpeg(data, false);
  TPixelBuffer out = NewBitmap32(jpeg.Width, jpeg.Height);
  if (out.Empty()) return out;
  for (std::int32_t y = 0; y < jpeg.Height; ++y) {
    // Rows lie Stride bytes apart with three bytes per pixel, the first byte going to the low
    // byte: bytes 10, 20, 30 give 0x1E140A.
    const Byte* row = jpeg.Rows.data() + static_cast<std::size_t>(y) * jpeg.Stride;
    for (std::int32_t x = 0; x < jpeg.Width; ++x)
      out.Pixel(x, y) = static_cast<std::uint32_t>(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
  }
  // A decoded JPEG has no alpha of its own, so each one goes through OpaqueExceptKey.
  OpaqueExceptKey(out);
  return out;
}
