// Image records, raster plans and image object dictionaries of the PDF export.
#include "report_output/frxPDFImages.h"

#include <algorithm>

#include "report_output/md5.h"

namespace {

std::string Line(std::string_view text) { return std::string(text) + "\r\n"; }

int RoundToInt(Extended value) { return static_cast<int>(Round(value)); }

// How far the painted extent `d` reaches before `start` when it differs from the view's `size`:
// centred unless its far edge is the view's.
Extended Overhang(Extended d, Extended size, Extended start, Extended realStart,
                  Extended realEnd) {
  // Example: with start 10 and size 100, a painted extent from 5 to 115 (d 110) gives (110-100)/2
  // = 5. An extent from 0 to 110 ends on the view's edge, so it gives the full 10.
  if (d == size || realStart == start) return 0;
  return realEnd != start + size ? (d - size) / 2 : d - size;
}

}  // namespace

TfrxPDFXObjectHash ImageHash(std::string_view data) {
  TfrxPDFXObjectHash hash;
  // Identical image bytes give identical hashes, which FindXObject uses to reuse an existing
  // object.
  MD5OfBuffer(data.data(), data.size(), hash.data());
  return hash;
}

int TfrxPDFXObjects::FindXObject(const TfrxPDFXObjectHash& hash) const {
  // Records with ObjId 0, as ResetXObjects leaves them, never match. The first matching index is
  // returned.
  for (std::size_t i = 0; i < FXObjects.size(); ++i)
    if (FXObjects[i].ObjId != 0 && FXObjects[i].Hash == hash) return static_cast<int>(i);
  return -1;
}

int TfrxPDFXObjects::AddXObject(int objId, const TfrxPDFXObjectHash& hash) {
  FXObjects.push_back({objId, hash});
  // The returned index is the number later written after /Im in the page's resources.
  return static_cast<int>(FXObjects.size()) - 1;
}

std::string TfrxPDFXObjects::PageResources() const {
  // A sorted, deduplicated copy lists each image once, in index order: used {3, 1, 3} gives
  // entries /Im1 and /Im3.
  std::vector<int> used = FUsedXObjects;
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  std::string resources = "/XObject << ";
  for (int index : used)
    resources += "/Im" + std::to_string(index) + " " + std::to_string(ObjId(index)) + " 0 R ";
  return resources + ">>";
}

void TfrxPDFXObjects::ResetXObjects() {
  // Records are blanked but not removed, so existing indexes still address entries. Clear drops
  // both lists.
  for (TfrxPDFXObject& record : FXObjects) record = {};
}

void TfrxPDFXObjects::Clear() {
  FXObjects.clear();
  FUsedXObjects.clear();
}

TfrxPDFRasterPlan PlanRaster(const TfrxPDFRasterView& v, bool transparency, bool printOptimized) {
  TfrxPDFRasterPlan plan;
  const TfrxRect& real = v.RealBounds;
  plan.dx = real.Right - real.Left;
  plan.dy = real.Bottom - real.Top;
  plan.ox = Overhang(plan.dx, v.Width, v.Left, real.Left, real.Right);
  plan.oy = Overhang(plan.dy, v.Height, v.Top, real.Top, real.Bottom);

  int shift = 0;
  // The scale is 3 for print-optimised output or memos with a solid or clear brush. Bar codes
  // outside print-optimised output get 2 and a 2-pixel shift. With dx 40.4 and scale 3, the bitmap
  // is Round(121.2) = 121 pixels wide.
  plan.Scale = (printOptimized || v.IsMemo) && v.SolidOrClearBrush ? 3 : 1;
  if (v.IsBarCode && !printOptimized) {
    plan.Scale = 2;
    shift = 2;  // bar codes keep their first bar clear of the bitmap's edge
  }
  const int e = plan.Scale;
  const int scaledWidth = RoundToInt(e * plan.dx);
  const int scaledHeight = RoundToInt(e * plan.dy);
  // The offsets move the view's corner, less its overhang, to the bitmap's origin in scaled
  // pixels: Left 10, ox 5 and scale 3 give -15, or -13 for a bar code.
  plan.DrawOffsetX = shift - Round((v.Left - plan.ox) * e);
  plan.DrawOffsetY = -Round((v.Top - plan.oy) * e);
  plan.BitmapWidth = scaledWidth;
  plan.BitmapHeight = scaledHeight;
  plan.PlacedWidth = plan.dx;
  plan.PlacedHeight = plan.dy;
  if (!v.IsPicture) return plan;

  const int pw = v.PictureWidth, ph = v.PictureHeight;
  // A transparent picture with transparency enabled, or a centred one, is drawn through the view
  // at the scaled size. Other pictures size the bitmap from their own pixels below.
  plan.DrawsView = (v.Transparent && transparency) || v.Center;
  if (!plan.DrawsView) {
    if (v.Stretched) {
      plan.BitmapWidth = pw;
      plan.BitmapHeight = ph;
    } else {
      // An unstretched picture keeps its own size on an axis where the area can hold it, and takes
      // the scaled area where it cannot.
      plan.BitmapWidth = plan.dx >= pw ? pw : scaledWidth;
      plan.BitmapHeight = plan.dy >= ph ? ph : scaledHeight;
    }
  }
  // The smaller ratio sets both axes. With area 200 by 100 and picture 100 by 100, kx is 2 and ky
  // is 1, so PlacedWidth becomes 100. A zero picture dimension gives a ratio of 0.
  if (v.KeepAspectRatio && v.Stretched && !v.Center) {
    const Extended kx = pw != 0 ? plan.dx / pw : 0;
    const Extended ky = ph != 0 ? plan.dy / ph : 0;
    if (kx < ky)
      plan.PlacedHeight = ph * kx;
    else
      plan.PlacedWidth = pw * ky;
  } else if (!v.Stretched) {
    // An unstretched picture is never placed larger than its own pixel size.
    if (plan.dx > pw) plan.PlacedWidth = pw;
    if (plan.dy > ph) plan.PlacedHeight = ph;
  }
  return plan;
}

// The soft mask carries no filter, so `length` must equal the raw 8-bit grey bytes that follow
// "stream".
std::string SoftMaskObjectStart(int n, int width, int height, std::size_t length) {
  return Line(std::to_string(n) + " 0 obj") + Line("<< /Type /XObject") +
         Line("/Subtype /Image") + Line("/Width " + std::to_string(width)) +
         Line("/Height " + std::to_string(height)) +
         Line("/ColorSpace /DeviceGray/Matte[ 0 0 0] ") + Line("/BitsPerComponent 8") +
         Line("/Interpolate false") + Line(" /Length " + std::to_string(length) + " >>") +
         Line("stream");
}

std::string ImageObjectStart(int n, int width, int height, int mask, std::size_t length) {
  std::string start = Line(std::to_string(n) + " 0 obj") + Line("<<") + Line("/Type /XObject") +
                      Line("/Subtype /Image") + Line("/ColorSpace /DeviceRGB") +
                      Line("/BitsPerComponent 8") + Line("/Filter /DCTDecode") +
                      Line("/Width " + std::to_string(width)) +
                      Line("/Height " + std::to_string(height));
  // A mask of 0 means no soft mask; otherwise the JPEG image refers to the mask object by number.
  if (mask != 0) start += Line("/SMask " + std::to_string(mask) + " 0 R");
  return start + Line("/Length " + std::to_string(length)) + Line(">>") + Line("stream");
}
