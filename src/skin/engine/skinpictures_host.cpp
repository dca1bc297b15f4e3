// The host side of the picture decoders: BMP and JPEG files are decoded by the window layer's
// readers, which the host build does not have; a skin naming one fails its load here.
#include "base/exceptions.h"
#include "skin/engine/skinmasks.h"

TPixelBuffer DecodeBmpPicture(const Bytes&) {
  throw EInvalidGraphic(u"Bitmap pictures are not decoded in this build");
}

TPixelBuffer DecodeJpegPicture(const Bytes&) {
  throw EInvalidGraphic(u"JPEG pictures are not decoded in this build");
}
