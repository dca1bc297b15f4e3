// Stored pictures of form resources: the picture class name, then the class's own data, which for
// bitmap pictures is a 32-bit length followed by a BMP file. Everything is checked before use.
#pragma once

#include "base/streams.h"
#include "base/ustring.h"
#include "skin/graphics/dibimage.h"

struct TStoredPicture {
  String ClassName;
  TDibImage Image;
};

// Reads a whole stored picture whose class keeps bitmap data.
TStoredPicture ReadStoredPicture(TStream& stream);
// The bitmap data alone: the 32-bit length and the BMP file (1, 4, 8, 24 or 32 bits per pixel,
// uncompressed). Malformed data raises EInvalidGraphic "Bitmap image is not valid.".
TDibImage ReadBitmapData(TStream& stream);
