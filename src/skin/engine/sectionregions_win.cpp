// Section regions and the colour adjustments of a control cache.
#include "skin/engine/sectionregions_win.h"

#include <algorithm>

#include "skin/engine/commondata.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps32.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "ui/bitmap.h"

// Starts from the full rectangle and subtracts each corner run as its own rectangle region,
// deleting each temporary region after it is combined. A missing manager, an invalid section or a
// BorderIndex that is not a valid image returns nullptr before anything is created.
HRGN CreateSectionRegion(std::int32_t skinIndex, TPoint size, TsSkinManager* manager) {
  if (manager == nullptr || !manager->IsValidSkinIndex(skinIndex) ||
      !manager->IsValidImgIndex(manager->gd[skinIndex].BorderIndex))
    return nullptr;
  HRGN region = ::CreateRectRgn(0, 0, size.X, size.Y);
  for (const TRect& run : SectionCornerRuns(skinIndex, size.X, size.Y, manager)) {
    HRGN cut = ::CreateRectRgn(run.Left, run.Top, run.Right, run.Bottom);
    ::CombineRgn(region, region, cut, RGN_DIFF);
    ::DeleteObject(cut);
  }
  return region;
}

// Adapts a class-library bitmap to the pixel-view version.
void ClearSectionCorners(std::int32_t skinIndex, TBitmap& bmp, TsSkinManager* manager) {
  ClearSectionCorners(skinIndex, PixelViewOf(bmp), manager);
}

// Each effect runs only when it is set, and each skips fuchsia pixels. Saturation is scaled from
// percent to -255..255, so 50 gives 127. The corners are refilled after all the effects, so the
// effects never recolour them.
void ApplyColorAdjustments(TBitmap& bmp, TsCommonData& data, std::int32_t state) {
  const TPixelView view = PixelViewOf(bmp);
  if (data.FColorTone != clNone) ApplyToPixels(view, TonePixelProc, static_cast<std::int32_t>(data.FColorTone), clFuchsia);
  if (data.FHUEOffset != 0) ApplyToPixels(view, HuePixelProc, data.FHUEOffset, clFuchsia);
  if (data.FSaturation != 0)
    ApplyToPixels(view, SaturatePixelProc, std::clamp(data.FSaturation * 255 / 100, -255, 255), clFuchsia);
  data.FillCorners(state, 15);
}
