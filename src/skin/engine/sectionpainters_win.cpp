// The section painters over class-library bitmaps and device contexts: a control's whole skin
// from its skin state, and sections painted into or over a DC through a temporary bitmap.
#include "skin/engine/sectionpainters_win.h"

#include "base/colors.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/gdi_handles.h"
#include "ui/controls.h"

// Copies the section, border, tone, hue and saturation straight from the common data. CustomColor
// keeps its clFuchsia default (no custom colour) unless FCustomColor is set. In that case it takes
// the owner control's colour converted to RGB, or clFuchsia again when there is no owner.
TControlSkinLook ControlSkinLookOf(const TsCommonData& data) {
  TControlSkinLook look;
  look.SkinIndex = data.SkinIndex;
  look.BorderIndex = data.BorderIndex;
  look.ColorTone = data.FColorTone;
  look.HueOffset = data.FHUEOffset;
  look.Saturation = data.FSaturation;
  if (data.FCustomColor)
    look.CustomColor = data.FOwnerControl != nullptr ? ColorToRGB(data.FOwnerControl->Color()) : clFuchsia;
  return look;
}

// Adapts a class-library bitmap to the pixel-view painter, with the look taken from the common
// data and the skin from its skin manager. A nil bitmap paints nothing.
void RenderControlSkin(TsCommonData& data, const TCacheInfo& ci, std::int32_t state, const TRect& r,
                       TPoint offset, TBitmap* bmp, bool borderFlag) {
  if (bmp == nullptr) return;
  RenderControlSkin(ControlSkinLookOf(data), CacheViewOf(ci), state, r, offset, PixelViewOf(*bmp),
                    borderFlag, data.ReadSkinManager());
}

void RenderSection(std::int32_t skinIndex, const TCacheInfo& ci, std::int32_t state, const TRect& r,
                   TPoint offset, TBitmap* bmp, TsSkinManager* manager, std::int32_t textureIndex,
                   std::int32_t hotTextureIndex) {
  // A nil manager falls back to the default one; if that is nil as well, nothing is painted.
  if (manager == nullptr) manager = TsSkinManager::DefaultManager();
  if (bmp == nullptr || manager == nullptr) return;
  RenderSection(skinIndex, CacheViewOf(ci), state, r, offset, PixelViewOf(*bmp), manager, textureIndex,
                hotTextureIndex);
}

void RenderSectionToDC(std::int32_t skinIndex, const TCacheInfo& ci, std::int32_t state,
                       const TRect& r, TPoint offset, HDC dc, TsSkinManager* manager) {
  if (manager == nullptr) manager = TsSkinManager::DefaultManager();
  // Returns before touching the DC for a missing manager, an invalid section, an empty R, or an R
  // that starts left of or above the DC origin.
  if (manager == nullptr || !manager->IsValidSkinIndex(skinIndex) || r.Right <= r.Left ||
      r.Bottom <= r.Top || r.Left < 0 || r.Top < 0)
    return;
  // From here on, every return path restores the DC's saved state.
  TSaveDCGuard saved(dc);
  // The section is painted at (0, 0) of a fresh 32-bit bitmap of R's size and then copied to R's
  // top-left. For example, R = (5, 5, 25, 15) gives a 20x10 bitmap blitted to (5, 5).
  auto bmp = NewDibBitmap32(r.Right - r.Left, r.Bottom - r.Top);
  // A failed allocation or an empty bitmap leaves the DC as it was.
  if (!bmp || bmp->Empty()) return;
  RenderSection(skinIndex, CacheViewOf(ci), state, TRect{0, 0, bmp->Width(), bmp->Height()}, offset,
                PixelViewOf(*bmp), manager, -1, -1);
  ::BitBlt(dc, r.Left, r.Top, bmp->Width(), bmp->Height(), bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

std::int32_t RenderSectionOverDC(TBitmap* bmp, std::int32_t skinIndex, std::int32_t defaultIndex,
                                 std::int32_t state, TsSkinManager* manager, const TRect& r,
                                 TColor fillColor, HDC dc) {
  // A negative index falls back to defaultIndex. The chosen index is answered even when nothing is
  // painted because the bitmap or manager is nil.
  if (skinIndex < 0) skinIndex = defaultIndex;
  if (skinIndex < 0 || bmp == nullptr) return skinIndex;
  if (manager == nullptr) manager = TsSkinManager::DefaultManager();
  TCacheInfo ci;
  ci.FillColor = fillColor;
  // With a DC, the bitmap is first filled from the DC at R's top-left and serves as its own cache
  // at (0, 0), so the section mixes over what the DC showed. Without a DC, the cache is not ready
  // and carries only FillColor.
  ci.Ready = dc != nullptr;
  if (dc != nullptr) {
    ::BitBlt(bmp->Canvas()->Handle(), 0, 0, bmp->Width(), bmp->Height(), dc, r.Left, r.Top, SRCCOPY);
    ci.Bmp = bmp;
    ci.X = ci.Y = 0;
  }
  // With no manager, not even the default, the bitmap keeps what was copied from the DC.
  if (manager != nullptr)
    RenderSection(skinIndex, CacheViewOf(ci), state, TRect{0, 0, bmp->Width(), bmp->Height()}, TPoint{},
                  PixelViewOf(*bmp), manager, -1, -1);
  return skinIndex;
}
