// Section fills over the parent's background, corner images, border elements, colour effects.
#include "skin/engine/sectionpainters.h"

#include <algorithm>

#include "skin/engine/elementpainters.h"
#include "skin/engine/pixelblit.h"
#include "skin/engine/texturelayout.h"
#include "skin/graphics/bitmaps32.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/pixelops.h"

namespace {

// A first gradient point with mode bit 0x20 is painted over the finished fill instead of being
// mixed into it. An empty array is never an overlay.
bool IsOverlayGradient(const TsGradArray& points) {
  return !points.empty() && (points[0].Mode & 0x20) != 0;
}

// Clamps state first to the section's last state, then to 0..2, the range Props is read with. For
// example, state 3 with States 2 gives 1, and state 4 with States 5 gives 2. States 0 turns any
// state into -1 and then 0.
std::int32_t LastState(const TsGeneralData& section, std::int32_t state) {
  if (state >= section.States) state = section.States - 1;
  return std::clamp(state, 0, 2);
}

// Integer truncation: 50 gives 127, 100 gives 255. Percents below 0 or above 100 clamp to 0 or
// 255.
Byte PercentWeight(std::int32_t percent) {
  return static_cast<Byte>(std::clamp(percent * 255 / 100, 0, 255));
}

// Shifts the cache origin by offset, so painters that read the parent's cache at r's coordinates
// read the matching parent pixels.
TCacheView Moved(const TCacheView& ci, TPoint offset) {
  TCacheView out = ci;
  out.X += offset.X;
  out.Y += offset.Y;
  return out;
}

// Two views are the same bitmap when they share the pixel pointer.
bool SameBitmap(const TPixelView& a, const TPixelView& b) { return a.Bits == b.Bits; }

// The values of one state that the fills mix.
struct TFillValues {
  TColor Fill = 0;
  std::int32_t Transp = 0;
  // Img and Grad are the texture and gradient percents of the fill. Their sum against 100 chooses
  // PaintOwnFill's closing step. Texture -1 means none.
  std::int32_t Img = 0;
  std::int32_t Grad = 0;
  std::int32_t Texture = -1;
  const TsGradArray* Points = nullptr;  // nil: no gradient is painted
};

// Colour, texture and gradient of a state into R of Target. First is the one-pass
// gradient-over-texture path; PlainRule the section painter's simpler closing fill.
void PaintOwnFill(const TPixelView& target, TRect r, const TFillValues& v, const TCacheView& ci,
                  TacSkinContent& skin, bool onePass, bool plain) {
  // A sum of 100 leaves the state colour out. A sum between 1 and 99 blends the colour in by that
  // weight afterwards.
  const std::int32_t sum = v.Img + v.Grad;
  const bool textureValid = skin.IsValidImgIndex(v.Texture);
  const TsGradArray empty;
  const TsGradArray& points = v.Points ? *v.Points : empty;
  // One pass only for an exact split such as 40 image plus 60 gradient, a draw-mode-0 texture and
  // a first gradient point of mode below 2. Gradient and texture are then drawn together at image
  // weight 102 (40 percent), and no other step runs.
  if (onePass && sum == 100 && v.Grad >= 1 && v.Grad <= 99 && textureValid &&
      skin.ma[v.Texture].DrawMode == 0 && !points.empty() && points[0].Mode < 2) {
    const TsMaskData& t = skin.ma[v.Texture];
    PaintGradientWithTexture(target, r, points, ElementSource(t, skin), t.R, PercentWeight(v.Img), 255);
    return;
  }
  bool textured = false;
  // Masked textures are tiled through the cache, others are painted directly. Both painters may
  // change area.
  if (v.Img > 0 && textureValid) {
    const TsMaskData& t = skin.ma[v.Texture];
    TRect area = r;
    if (t.MaskType != 0)
      TileTextureIntoBitmap(target, area, ci, t, static_cast<Byte>(t.DrawMode), &skin);
    else
      PaintTextureOnCanvas(target, area, t, static_cast<Byte>(t.DrawMode), &skin);
    textured = true;
    // When the painter leaves area.Right non-negative, that area takes the fill colour. In the
    // plain rule, r also shrinks to it for the later steps.
    if (area.Right >= 0) {
      FillRectArgb(target, area, v.Fill, 255);
      if (plain) r = area;
    }
  }
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  // Over a texture, the gradient is drawn into a separate layer the size of r and blended at r's
  // corner by the image weight, so the texture still shows. Without a texture it goes straight
  // into r. Without points, the fill colour stands in for the gradient.
  if (v.Grad > 0) {
    if (textured) {
      TPixelBuffer layer = NewBitmap32(w, h);
      if (!points.empty())
        PaintGradientArray(layer.View(), TRect{0, 0, w, h}, points, 0);
      else
        FillRectArgb(layer.View(), TRect{0, 0, w, h}, v.Fill, 255);
      BlendBitmapRect(target, layer.View(), PercentWeight(v.Img), TRect{0, 0, w, h}, TPoint{r.Left, r.Top});
    } else if (!points.empty()) {
      PaintGradientArray(target, r, points, 0);
    } else {
      FillRectArgb(target, r, v.Fill, 255);
    }
  }
  // The blend stops one pixel short of r's right and bottom edges.
  if (sum > 0 && sum < 100) {
    BlendColorIntoRect(target, TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}, PercentWeight(sum), v.Fill);
  } else if (!plain && sum == 0) {
    // Fuchsia means nothing is known of the parent: nothing to mix with.
    const bool mixed = !ci.Ready && ci.FillColor != clFuchsia && v.Transp >= 1 && v.Transp <= 99;
    // Only when the parent is unknown but its fill colour is known is the state colour mixed with
    // that colour. For example, transparency 30 mixes with weight 76; transparency 0 or 100 paints
    // the state colour plain.
    FillRectArgb(target, r, mixed ? MixColorsByWeight(v.Fill, ci.FillColor, PercentWeight(v.Transp)) : v.Fill, 255);
  } else if (plain && sum != 100) {
    // The plain rule: a fully transparent state over a cache that is not ready takes the parent's
    // fill colour, anything else the state colour.
    FillRectArgb(target, r, !ci.Ready && v.Transp == 100 ? ci.FillColor : v.Fill, 255);
  }
}

// The parent's picture under R: the cache's area (unless it is Bmp itself), else its fill colour.
void CopyParent(const TPixelView& bmp, const TRect& r, TPoint offset, const TCacheView& ci) {
  // When the cache is bmp itself, the parent's pixels are already in place and nothing is copied.
  // Bmp's r.Left,r.Top maps to the cache's X,Y plus offset.
  if (ci.Ready && !ci.Bmp.Empty()) {
    if (!SameBitmap(ci.Bmp, bmp))
      CopyPixels(bmp, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, ci.Bmp, ci.X + offset.X,
                 ci.Y + offset.Y);
  } else {
    FillRectArgb(bmp, r, ci.FillColor, 255);
  }
}

// Transparency 100 over a cache that is not ready: what lies outside its plain fill is copied,
// the rest takes the fill colour.
void CopyParentOutsideFill(const TPixelView& bmp, const TRect& r, TPoint offset, const TCacheView& ci) {
  // Fills all of r first, then overwrites each pixel whose cache point lies inside the cache but
  // outside FillRect. For example, r.Left 10, ci.X 5 and offset 0 read column 5 at x 10. The
  // 64-bit sums cannot overflow.
  FillRectArgb(bmp, r, ci.FillColor, 255);
  const TRect& f = ci.FillRect;
  const std::int32_t cx0 = ci.X + offset.X - r.Left, cy0 = ci.Y + offset.Y - r.Top;
  for (std::int32_t y = std::max(0, r.Top); y < std::min(r.Bottom, bmp.Height); ++y) {
    const std::int64_t cy = std::int64_t{cy0} + y;
    if (cy < 0 || cy >= ci.Bmp.Height) continue;
    std::uint32_t* d = bmp.Row(y);
    const std::uint32_t* s = ci.Bmp.Row(static_cast<std::int32_t>(cy));
    for (std::int32_t x = std::max(0, r.Left); x < std::min(r.Right, bmp.Width); ++x) {
      const std::int64_t cx = std::int64_t{cx0} + x;
      if (cx < 0 || cx >= ci.Bmp.Width) continue;
      const bool inFill = cx >= f.Left && cx < f.Right && cy >= f.Top && cy < f.Bottom;
      if (!inFill) d[x] = s[cx];
    }
  }
}

// Right and bottom corners are set back by the image size; r.Right 100 with an 8-wide image draws
// at x 92. The cache view is bmp itself, so glyphs blend over the fill already painted. Invalid
// indexes are skipped.
void PaintCornerImages(const TsGeneralData& section, std::int32_t state, const TRect& r,
                       const TPixelView& bmp, TacSkinContent& skin) {
  const TCacheView own = CacheViewFor(bmp, 0, 0);
  auto corner = [&](std::int32_t index, bool right, bool bottom) {
    if (!skin.IsValidImgIndex(index)) return;
    const TsMaskData& m = skin.ma[index];
    PaintMaskGlyph(bmp, TPoint{right ? r.Right - m.Width : r.Left, bottom ? r.Bottom - m.Height : r.Top},
                   state, 1, m, own, &skin);
  };
  corner(section.ImgTL, false, false);
  corner(section.ImgTR, true, false);
  corner(section.ImgBL, false, true);
  corner(section.ImgBR, true, true);
}

// Callers that check this paint nothing for a rect that leaves the bitmap; they do not clip it.
bool RectInside(const TRect& r, const TPixelView& bmp) {
  return r.Left >= 0 && r.Top >= 0 && r.Right <= bmp.Width && r.Bottom <= bmp.Height;
}

}  // namespace

void RenderSectionFill(std::int32_t skinIndex, const TCacheView& ci, std::int32_t state,
                       const TRect& r, TPoint offset, const TPixelView& bmp, TacSkinContent* skin,
                       std::int32_t textureIndex, std::int32_t hotTextureIndex,
                       TColor customColor) {
  // A null skin, an invalid section or an empty bitmap paints nothing.
  if (skin == nullptr || !skin->IsValidSkinIndex(skinIndex) || bmp.Empty()) return;
  const TsGeneralData& section = skin->gd[skinIndex];
  state = LastState(section, state);
  const TsGenState& st = section.Props[state];
  const bool overlay = IsOverlayGradient(st.GradientArray);
  TFillValues v;
  // clFuchsia means the state's own values are used. Any other colour is painted with transparency
  // and percents 0, so it comes out opaque and plain.
  if (customColor == clFuchsia) {
    v.Fill = st.Color;
    v.Transp = st.Transparency;
    // A fully transparent state keeps both percents at 0. An overlay keeps Grad 0 because it is
    // painted last.
    if (v.Transp < 100) {
      v.Img = st.ImagePercent;
      if (!overlay) v.Grad = st.GradientPercent;
    }
    // The state's texture is used only when the caller passed none.
    if (v.Img > 0 && textureIndex < 0) textureIndex = st.TextureIndex;
    if (v.Grad > 0 || overlay) v.Points = &st.GradientArray;
  } else {
    v.Fill = customColor;
  }
  v.Texture = textureIndex;
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  if (w <= 0 || h <= 0) return;
  // Four cases. An unknown parent (not ready, fill colour fuchsia) or an opaque state paints its
  // own fill. Transparency 100 shows the parent. A ready cache, or a texture or gradient, is
  // blended as a layer over the parent copy. A plain colour becomes one mixed colour; for example,
  // transparency 25 mixes at weight 63.
  if ((!ci.Ready && ci.FillColor == clFuchsia) || v.Transp <= 0) {
    PaintOwnFill(bmp, r, v, ci, *skin, true, false);
  } else if (v.Transp >= 100) {
    // A cache that is not ready but has pixels gives only what lies outside its FillRect.
    if (!ci.Bmp.Empty() && !ci.Ready)
      CopyParentOutsideFill(bmp, r, offset, ci);
    else
      CopyParent(bmp, r, offset, ci);
  } else if (ci.Ready || v.Img + v.Grad != 0) {
    TPixelBuffer layer = NewBitmap32(w, h);
    PaintOwnFill(layer.View(), TRect{0, 0, w, h}, v, ci, *skin, true, false);
    CopyParent(bmp, r, offset, ci);
    BlendBitmapRect(bmp, layer.View(), PercentWeight(v.Transp), TRect{0, 0, w, h}, TPoint{r.Left, r.Top});
  } else {
    FillRectArgb(bmp, r, MixColorsByWeight(ci.FillColor, v.Fill, PercentWeight(v.Transp)), 255);
  }
  // The overlay gradient goes over whatever the branches above produced.
  if (overlay && customColor == clFuchsia) PaintGradientArray(bmp, r, st.GradientArray, 0);
  if (textureIndex < 0) textureIndex = st.TextureIndex;
  // State 0 uses the normal texture, every other state the hot one. Only masked textures with draw
  // mode 10 are tiled here, over the finished fill, through the cache moved by offset.
  const std::int32_t used = state == 0 ? textureIndex : hotTextureIndex;
  if (skin->IsValidImgIndex(used) && skin->ma[used].MaskType > 0 && skin->ma[used].DrawMode == 10) {
    TRect area = r;
    TileTextureIntoBitmap(bmp, area, Moved(ci, offset), skin->ma[used], 10, skin);
  }
}

void RenderSectionFillPlain(std::int32_t skinIndex, std::int32_t textureIndex,
                            const TCacheView& ci, std::int32_t state, const TRect& r,
                            TPoint offset, const TPixelView& bmp, TacSkinContent* skin) {
  if (skin == nullptr || !skin->IsValidSkinIndex(skinIndex) || bmp.Empty()) return;
  const TsGeneralData& section = skin->gd[skinIndex];
  // Indexes Props with the state clamped to 0..2 only; RenderSectionWithBorder clamps to States
  // first. No custom colour is taken, and the texture comes only from the caller.
  const TsGenState& st = section.Props[std::clamp(state, 0, 2)];
  const bool overlay = IsOverlayGradient(st.GradientArray);
  TFillValues v;
  v.Fill = st.Color;
  v.Img = st.ImagePercent;
  v.Grad = overlay ? 0 : st.GradientPercent;
  v.Transp = st.Transparency;
  v.Texture = textureIndex;
  if (v.Grad > 0) v.Points = &st.GradientArray;
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  if (w <= 0 || h <= 0) return;
  // Uses exact 0 and 100 tests. A cache that is not ready always takes the own fill, whose plain
  // closing rule supplies the parent's fill colour.
  if (!ci.Ready || v.Transp == 0) {
    PaintOwnFill(bmp, r, v, ci, *skin, false, true);
  } else if (v.Transp == 100) {
    CopyParent(bmp, r, offset, ci);
  } else {
    TPixelBuffer layer = NewBitmap32(w, h);
    PaintOwnFill(layer.View(), TRect{0, 0, w, h}, v, ci, *skin, false, true);
    CopyParent(bmp, r, offset, ci);
    BlendBitmapRect(bmp, layer.View(), PercentWeight(v.Transp), TRect{0, 0, w, h}, TPoint{r.Left, r.Top});
  }
  if (overlay) PaintGradientArray(bmp, r, st.GradientArray, 0);
}

void RenderSection(std::int32_t skinIndex, const TCacheView& ci, std::int32_t state,
                   const TRect& r, TPoint offset, const TPixelView& bmp, TacSkinContent* skin,
                   std::int32_t textureIndex, std::int32_t hotTextureIndex) {
  // An empty bitmap, an empty rect, or a rect outside the bitmap paints nothing.
  if (bmp.Empty() || r.Right <= r.Left || r.Bottom <= r.Top || skin == nullptr ||
      !skin->IsValidSkinIndex(skinIndex) || !RectInside(r, bmp))
    return;
  const TsGeneralData& section = skin->gd[skinIndex];
  // States 0 yields -1 here, which is then raised to 0.
  state = std::max(0, std::min(state, section.States - 1));
  RenderSectionFill(skinIndex, ci, state, r, offset, bmp, skin, textureIndex, hotTextureIndex, clFuchsia);
  // The order is fill, corner images, then the border, so the border lies over the corners.
  PaintCornerImages(section, state, r, bmp, *skin);
  if (skin->IsValidImgIndex(section.BorderIndex))
    PaintBorderedMask(bmp, r, Moved(ci, offset), skin->ma[section.BorderIndex], state, true, skin);
}

void RenderSectionWithBorder(std::int32_t skinIndex, std::int32_t borderIndex,
                             std::int32_t textureIndex, const TCacheView& ci,
                             std::int32_t state, const TRect& r, TPoint offset,
                             const TPixelView& bmp, TacSkinContent* skin) {
  // Unlike RenderSection, this draws no corner images, and the border mask is the caller's rather
  // than the section's.
  if (skin == nullptr || !skin->IsValidSkinIndex(skinIndex) || !RectInside(r, bmp)) return;
  state = std::max(0, std::min(state, skin->gd[skinIndex].States - 1));
  RenderSectionFillPlain(skinIndex, textureIndex, ci, state, r, offset, bmp, skin);
  if (skin->IsValidImgIndex(borderIndex))
    PaintBorderedMask(bmp, r, Moved(ci, offset), skin->ma[borderIndex], state, true, skin);
}

void RenderControlFill(const TControlSkinLook& look, const TCacheView& ci, std::int32_t state,
                       const TRect& r, TPoint offset, const TPixelView& bmp, TacSkinContent* skin) {
  if (skin == nullptr || !skin->IsValidSkinIndex(look.SkinIndex)) return;
  state = std::max(0, std::min(state, skin->gd[look.SkinIndex].States - 1));
  // Texture indexes -1, so RenderSectionFill takes the state's texture, and the look's custom
  // colour replaces the state values unless it is clFuchsia.
  RenderSectionFill(look.SkinIndex, ci, state, r, offset, bmp, skin, -1, -1, look.CustomColor);
}

void RenderControlSkin(const TControlSkinLook& look, const TCacheView& ci, std::int32_t state,
                       const TRect& r, TPoint offset, const TPixelView& bmp, bool borderFlag,
                       TacSkinContent* skin) {
  if (skin == nullptr || bmp.Empty() || !skin->IsValidSkinIndex(look.SkinIndex) || !RectInside(r, bmp))
    return;
  const TsGeneralData& section = skin->gd[look.SkinIndex];
  state = std::max(0, std::min(state, section.States - 1));
  RenderControlFill(look, ci, state, r, offset, bmp, skin);
  PaintCornerImages(section, state, r, bmp, *skin);
  // A border mask whose draw mode has bit 2 set is left out in state 0.
  const bool border = skin->IsValidImgIndex(look.BorderIndex) &&
                      !(state == 0 && (skin->ma[look.BorderIndex].DrawMode & 2) != 0);
  // Colour effects run after the border. Without a border they run only when the state is opaque
  // (transparency 0).
  if (border) {
    PaintBorderedMask(bmp, r, Moved(ci, offset), skin->ma[look.BorderIndex], state, borderFlag, skin);
    ApplyControlColorEffects(look, bmp);
  } else if (section.Props[std::min(state, 2)].Transparency == 0) {
    ApplyControlColorEffects(look, bmp);
  }
}

void ApplyControlColorEffects(const TControlSkinLook& look, const TPixelView& bmp) {
  // Each effect runs only when it is not neutral, and always over the whole bitmap. The order is
  // tone, then hue, then saturation.
  if (look.ColorTone != clNone) ApplyToPixels(bmp, TonePixelProc, static_cast<std::int32_t>(look.ColorTone), clFuchsia);
  if (look.HueOffset != 0) ApplyToPixels(bmp, HuePixelProc, look.HueOffset, clFuchsia);
  if (look.Saturation != 0) ApplyToPixels(bmp, SaturatePixelProc, look.Saturation, clFuchsia);
}

std::vector<TRect> SectionCornerRuns(std::int32_t skinIndex, std::int32_t width,
                                     std::int32_t height, TacSkinContent* skin) {
  std::vector<TRect> runs;
  if (skin == nullptr || !skin->IsValidSkinIndex(skinIndex)) return runs;
  const std::int32_t border = skin->gd[skinIndex].BorderIndex;
  if (!skin->IsValidImgIndex(border)) return runs;
  const TsMaskData& m = skin->ma[border];
  // Transparent runs of the border mask's top edge at y 0 and bottom edge at height minus its WB.
  // The result is empty when there is no valid section or border.
  CollectTransparentRects(runs, width, m, 0, false, skin);
  CollectTransparentRects(runs, width, m, height - m.WB, true, skin);
  return runs;
}

void ClearSectionCorners(std::int32_t skinIndex, const TPixelView& bmp, TacSkinContent* skin) {
  // Each run is set to 0 with alpha 0, leaving those corner pixels fully transparent.
  for (const TRect& run : SectionCornerRuns(skinIndex, bmp.Width, bmp.Height, skin))
    FillRectArgb(bmp, run, 0, 0);
}
