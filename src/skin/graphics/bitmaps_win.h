// The class-library side of the 32-bit bitmap routines: pixel views of TBitmap, the bitmap
// factories and copies, and icons made from bitmaps.
#pragma once

#include <cstdint>
#include <memory>

#include "base/pixelview.h"
#include "ui/bitmap.h"

class TCustomForm;

// The pixels of a 32-bit bitmap as it stores them (usually bottom-up: a negative stride); empty
// for any other pixel format and for an empty bitmap, so that the pixel routines leave it alone.
TPixelView PixelViewOf(TBitmap& bmp);
// The bytes of an 8-bit bitmap; empty for any other pixel format.
TPlaneView PlaneViewOf(TBitmap& bmp);

// The class-library counterpart of NewBitmap32: a 32-bit DIB bitmap of the size, empty (never an
// exception) when the size is not positive or the system cannot make it.
std::unique_ptr<TBitmap> NewDibBitmap32(std::int32_t width, std::int32_t height);
// A 32-bit DIB bitmap kept between paints, for painting that would otherwise make one and free
// it at each paint (each costs the process system calls under Wine). Take gives its top-left
// width x height part as a new bitmap of that size starts (filled white); the bitmap grows to
// the largest size asked and is reused for the same or smaller. Bitmap() is the whole bitmap,
// for its canvas: a caller draws and copies only within the part it took.
class TScratchBitmap32 {
 public:
  // Empty when the size is not positive or the system cannot make the bitmap.
  TPixelView Take(std::int32_t width, std::int32_t height);
  TBitmap& Bitmap() { return *FBitmap; }

 private:
  std::unique_ptr<TBitmap> FBitmap = std::make_unique<TBitmap>();
};

// A 32-bit bitmap of the form's outer size.
std::unique_ptr<TBitmap> NewBitmap32ForForm(const TCustomForm& form);
// Bmp's width, height and pixel format; no pixels copied.
std::unique_ptr<TBitmap> NewBitmapLike(const TBitmap& bmp);
// Dst takes Src's pixel format and size as a DIB, then Src's pixels through the system's copy.
void CopyBitmapContent(TBitmap& dst, TBitmap& src);

// An icon whose colour is Bmp's pixels and whose mask leaves out the pixels of alpha 0; 0 when
// the system cannot make it. A Bmp that is not 32-bit is converted in place first, fuchsia
// becoming transparent. The background colour shows nowhere, since every pixel comes from Bmp;
// the image list passes its own. The caller destroys the icon.
HICON IconFromBitmap(TBitmap& bmp, TColor bgColor);
// An icon of Bmp's own pixels whose mask leaves out every pixel equal to the top-left one (the
// transparent key); 0 when the system cannot make it. Bmp is made 32-bit in place first. The
// caller destroys the icon.
HICON CreateIconFromBitmap(TBitmap& bmp);
