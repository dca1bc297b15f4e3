// Painting a skin section's state into a rectangle of a 32-bit bitmap: the fill of colour,
// gradient and texture mixed over the parent's background by the state's transparency, the four
// corner images, the border element, and a control's colour effects.
// R of Bmp lies over the parent background at Offset: pixel (x, y) of R over cache pixel
// (CacheInfo.X + Offset.X + x - R.Left, CacheInfo.Y + Offset.Y + y - R.Top). The skin argument
// is the manager; nil or an invalid section index paints nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graphtypes.h"
#include "skin/engine/skindata.h"
#include "skin/graphics/alphablend.h"

// CustomColor clFuchsia means none; another colour replaces the state's fill, opaque.
void RenderSectionFill(std::int32_t skinIndex, const TCacheView& ci, std::int32_t state,
                       const TRect& r, TPoint offset, const TPixelView& bmp, TacSkinContent* skin,
                       std::int32_t textureIndex, std::int32_t hotTextureIndex,
                       TColor customColor);
void RenderSectionFillPlain(std::int32_t skinIndex, std::int32_t textureIndex,
                            const TCacheView& ci, std::int32_t state, const TRect& r,
                            TPoint offset, const TPixelView& bmp, TacSkinContent* skin);
void RenderSection(std::int32_t skinIndex, const TCacheView& ci, std::int32_t state,
                   const TRect& r, TPoint offset, const TPixelView& bmp, TacSkinContent* skin,
                   std::int32_t textureIndex = -1, std::int32_t hotTextureIndex = -1);
void RenderSectionWithBorder(std::int32_t skinIndex, std::int32_t borderIndex,
                             std::int32_t textureIndex, const TCacheView& ci,
                             std::int32_t state, const TRect& r, TPoint offset,
                             const TPixelView& bmp, TacSkinContent* skin);

// What a control's skin state gives its paint.
struct TControlSkinLook {
  std::int32_t SkinIndex = -1;
  std::int32_t BorderIndex = -1;
  TColor ColorTone = clNone;
  std::int32_t HueOffset = 0;
  std::int32_t Saturation = 0;
  TColor CustomColor = clFuchsia;  // the control's own colour when it asks for it
};
void RenderControlFill(const TControlSkinLook& look, const TCacheView& ci, std::int32_t state,
                       const TRect& r, TPoint offset, const TPixelView& bmp, TacSkinContent* skin);
void RenderControlSkin(const TControlSkinLook& look, const TCacheView& ci, std::int32_t state,
                       const TRect& r, TPoint offset, const TPixelView& bmp, bool borderFlag,
                       TacSkinContent* skin);
// The transparent corner runs of the section's border element for a width x height window:
// its top strip at y 0 and its bottom strip at height - WB. None without a border element.
std::vector<TRect> SectionCornerRuns(std::int32_t skinIndex, std::int32_t width,
                                     std::int32_t height, TacSkinContent* skin);
// Those runs of Bmp cleared to transparent black.
void ClearSectionCorners(std::int32_t skinIndex, const TPixelView& bmp, TacSkinContent* skin);

// The tone, hue and saturation of a control over the whole bitmap, fuchsia pixels skipped.
void ApplyControlColorEffects(const TControlSkinLook& look, const TPixelView& bmp);
