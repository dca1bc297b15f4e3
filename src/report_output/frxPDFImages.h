// Pictures in the PDF export, the parts that need no drawing: the image records that keep one
// image object per picture and page, the digest they are matched by, the plan of how a view is
// rasterized and placed, and the dictionaries of image and soft-mask objects.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/numbers.h"
#include "base/ustring.h"
#include "report/frxUtils.h"

// The MD5 digest of the data an image or mask object was made from.
using TfrxPDFXObjectHash = std::array<Byte, 16>;
TfrxPDFXObjectHash ImageHash(std::string_view data);

struct TfrxPDFXObject {
  int ObjId = 0;
  TfrxPDFXObjectHash Hash{};
};

// The image records of a document. Records are matched only within one page: at the end of a
// page they are zeroed but kept, so record indexes (the "/Im" names) never repeat in a document.
class TfrxPDFXObjects {
 public:
  // The index of the first record with this digest, or -1.
  int FindXObject(const TfrxPDFXObjectHash& hash) const;
  // Appends a record and returns its index.
  int AddXObject(int objId, const TfrxPDFXObjectHash& hash);
  int ObjId(int index) const { return FXObjects[static_cast<std::size_t>(index)].ObjId; }
  // Records record `index` as placed on the current page.
  void UseXObject(int index) { FUsedXObjects.push_back(index); }
  bool PageUsesXObjects() const { return !FUsedXObjects.empty(); }
  // The page's "/XObject << /Im<index> <ref> ... >>" entry, each image once, without line end.
  std::string PageResources() const;
  // A new page: nothing placed yet.
  void StartPage() { FUsedXObjects.clear(); }
  // The end of a page: every record's number and digest zeroed.
  void ResetXObjects();
  // A new document.
  void Clear();

 private:
  std::vector<TfrxPDFXObject> FXObjects;
  std::vector<int> FUsedXObjects;
};

// What the rasterizer needs to know of a view (lengths in report pixels).
struct TfrxPDFRasterView {
  Extended Left = 0, Top = 0, Width = 0, Height = 0;  // AbsLeft, AbsTop, Width, Height
  TfrxRect RealBounds;
  bool IsMemo = false, IsBarCode = false;
  bool SolidOrClearBrush = true;
  bool IsPicture = false;
  // Of a picture view:
  bool Transparent = false, Center = false, Stretched = true, KeepAspectRatio = true;
  int PictureWidth = 0, PictureHeight = 0;
};

// How a view becomes an image: the bitmap, the scale and offset it is drawn at, and the
// rectangle the image is placed in.
struct TfrxPDFRasterPlan {
  Extended dx = 0, dy = 0;  // the painted size
  Extended ox = 0, oy = 0;  // how far the painted rectangle reaches left of and above the view
  int Scale = 1;            // e
  int BitmapWidth = 0, BitmapHeight = 0;
  // The view drawn at Scale and this offset lands in the bitmap.
  Extended DrawOffsetX = 0, DrawOffsetY = 0;
  // The view draws itself (scaled) rather than its graphic at the bitmap's origin.
  bool DrawsView = true;
  // The placed size (report pixels); its top left corner is (Left - ox, Top - oy).
  Extended PlacedWidth = 0, PlacedHeight = 0;
  // Nothing painted, or a picture whose graphic has no pixels (an empty bitmap): no image to
  // encode, only the frame.
  bool PaintsNothing() const { return dx < 1 || dy < 1 || BitmapWidth < 1 || BitmapHeight < 1; }
};

// A view drawn and encoded: the JPEG image and, for a transparent view, its soft mask.
struct TfrxPDFRaster {
  std::string Jpeg;
  int Width = 0, Height = 0;  // of the JPEG image and of the mask
  bool Transparent = false;   // the image has a soft mask: Mask, one byte per pixel, row by row
  std::string Mask;
};

// `transparency` is the filter's Transparency, `printOptimized` its PrintOptimized.
TfrxPDFRasterPlan PlanRaster(const TfrxPDFRasterView& view, bool transparency,
                             bool printOptimized);

// The soft mask as object `n`: 8-bit grey of `width` × `height`, `length` bytes, from the header
// to the stream's data (exclusive), lines ending in CR LF.
std::string SoftMaskObjectStart(int n, int width, int height, std::size_t length);
// The JPEG image as object `n`, with soft mask object `mask` (0: none), up to its data.
std::string ImageObjectStart(int n, int width, int height, int mask, std::size_t length);
// What follows the data of either object.
inline constexpr std::string_view kImageObjectEnd = "\r\nendstream\r\nendobj\r\n";
