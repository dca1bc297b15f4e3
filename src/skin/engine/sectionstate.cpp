// Section state painting over existing content.
#include "skin/engine/sectionstate.h"

#include <algorithm>

#include "skin/engine/elementpainters.h"
#include "skin/engine/pixelblit.h"
#include "skin/engine/texturelayout.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/gradient.h"
#include "skin/graphics/pixelops.h"

namespace {

// True only when R is exactly the bitmap's whole extent. Only then is the alpha of the area
// premultiplied or cleared.
bool CoversBitmap(const TRect& r, const TPixelView& bmp) {
  return r.Left == 0 && r.Top == 0 && r.Right == bmp.Width && r.Bottom == bmp.Height;
}

// Turns a percentage into a byte weight clamped to 0..255: 40 gives 102, 150 gives 255, and -5
// gives 0.
Byte PercentByte(std::int32_t percent) {
  return static_cast<Byte>(std::clamp(percent * 255 / 100, 0, 255));
}

}  // namespace

void PaintSectionState(std::int32_t skinIndex, std::int32_t state, const TRect& r,
                       const TPixelView& bmp, TacSkinContent* skin) {
  if (bmp.Empty() || r.Right <= r.Left || r.Bottom <= r.Top) return;
  if (skin == nullptr || !skin->IsValidSkinIndex(skinIndex)) return;
  if (r.Left < 0 || r.Top < 0 || r.Right > bmp.Width || r.Bottom > bmp.Height) return;
  const TsGeneralData& section = skin->gd[skinIndex];
  // The state is clamped to the section's state count. The background uses at most state 2, while
  // the border element receives the clamped state unchanged.
  state = std::max(0, std::min(state, section.States - 1));
  // What the bitmap held: the border's transparent pixels show it again.
  TPixelBuffer snapshot = NewBitmap32(r.Right - r.Left + 1, r.Bottom - r.Top + 1);
  // Copied from R's top-left before the background is painted over it. It is then offered to the
  // border as a cache shifted by (-R.Left, -R.Top), so the border's bitmap coordinates land on the
  // copied pixels.
  CopyPixels(snapshot.View(), 0, 0, snapshot.Width(), snapshot.Height(), bmp, r.Left, r.Top);
  PaintSectionBackground(skinIndex, std::min(state, 2), r, bmp, skin, clFuchsia);
  if (skin->IsValidImgIndex(section.BorderIndex))
    PaintBorderedMaskAlpha(bmp, r, CacheViewFor(snapshot.View(), -r.Left, -r.Top),
                           skin->ma[section.BorderIndex], state, skin);
  // A partial R keeps its alpha exactly as painted.
  if (CoversBitmap(r, bmp)) PremultiplyAlphaInRect(bmp, r);
}

void PaintSectionBackground(std::int32_t skinIndex, std::int32_t state, const TRect& r,
                            const TPixelView& bmp, TacSkinContent* skin, TColor color) {
  if (skin == nullptr || !skin->IsValidSkinIndex(skinIndex) || bmp.Empty()) return;
  // The state is clamped to 0..2 here as well. The texture index counts only when the state has an
  // image share.
  const TsGenState& st = skin->gd[skinIndex].Props[std::clamp(state, 0, 2)];
  std::int32_t transparency = st.Transparency, ip = st.ImagePercent, gp = st.GradientPercent;
  TColor k = st.Color;
  const TsGradArray& ga = st.GradientArray;
  const std::int32_t ti = ip > 0 ? st.TextureIndex : -1;
  // For a fully transparent state, nothing is filled. R becomes transparent black only when it
  // covers the whole bitmap; otherwise the existing pixels stay.
  if (transparency == 100) {
    if (CoversBitmap(r, bmp)) FillRectArgb(bmp, r, 0, 0);
    return;
  }
  // A custom colour drops the texture, the gradient and the transparency, which leaves only the
  // final plain-colour path, filling R opaque with the colour. This check comes after the 100%
  // transparency return, so a fully transparent state paints no custom colour either.
  if (color != clFuchsia) {
    ip = gp = transparency = 0;
    k = color;
  }
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  // An R lying wholly outside the bitmap paints nothing.
  if (w <= 0 || h <= 0 || r.Left >= bmp.Width || r.Top >= bmp.Height || r.Right <= 0 || r.Bottom <= 0)
    return;
  const bool points = gp > 0 && !ga.empty();
  // When texture and gradient share the whole fill (for example 60 + 40), the gradient is mode 0
  // or 1 and the texture has draw mode 0, one combined pass paints the gradient with the texture
  // at PercentByte(ip), where 60 gives 153. The last argument is 255 below 50% transparency and 0
  // otherwise.
  if (ip + gp == 100 && gp >= 1 && gp <= 99 && points && ga[0].Mode < 2 &&
      skin->IsValidImgIndex(ti) && skin->ma[ti].DrawMode == 0) {
    const TsMaskData& t = skin->ma[ti];
    PaintGradientWithTexture(bmp, r, ga, ElementSource(t, *skin), t.R, PercentByte(ip),
                             transparency < 50 ? 255 : 0);
    return;
  }
  // The texture is tiled or painted according to its mask type. The painters receive area and may
  // change it; the state colour is then filled opaque over whatever area holds, unless its Right
  // has become negative.
  if (ip > 0) {
    TRect area = r;
    if (skin->IsValidImgIndex(ti)) {
      const TsMaskData& t = skin->ma[ti];
      if (t.MaskType > 0)
        TileTextureIntoBitmap(bmp, area, EmptyCacheView, t, static_cast<Byte>(t.DrawMode), skin);
      else
        PaintTextureOnCanvas(bmp, area, t, static_cast<Byte>(t.DrawMode), skin);
    }
    if (area.Right >= 0) FillRectArgb(bmp, area, k, 255);
  }
  if (gp > 0) {
    // When a texture is present, the gradient, or the flat colour when there are no points, goes
    // into a separate layer. That layer is blended over R with weight PercentByte(ip); for
    // example, 30 gives 76.
    if (ip > 0) {
      TPixelBuffer layer = NewBitmap32(w, h);
      if (points)
        PaintGradientArray(layer.View(), TRect{0, 0, w, h}, ga, 0);
      else
        FillRectArgb(layer.View(), TRect{0, 0, w, h}, k, 255);
      BlendBitmapRect(bmp, layer.View(), PercentByte(ip), TRect{0, 0, w, h}, TPoint{r.Left, r.Top});
    } else if (points) {
      PaintGradientArray(bmp, r, ga, 0);
    } else {
      // A gradient share without points is a flat opaque fill, and the paint ends here without the
      // colour mix below.
      FillRectArgb(bmp, r, k, 255);
      return;
    }
  }
  // A combined share from 1 to 99 mixes the state colour in with weight PercentByte(e) (25 gives
  // 63) and ends. Any other nonzero total ends with no mix at all.
  const std::int32_t e = gp + ip;
  if (e >= 1 && e <= 99) {
    BlendColorIntoRect(bmp, TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}, PercentByte(e), k);
    return;
  }
  if (e != 0) return;
  // Only a plain colour fill reaches this point. Cover is the opacity left by the transparency: a
  // transparency of 30 gives PercentByte(70) = 178.
  const Byte cover = PercentByte(100 - transparency);
  // R's first pixel decides the mix. A zero pixel (transparent black) takes the colour at cover
  // alpha, and an opaque state overwrites. Otherwise the colour is mixed in by percent, with alpha
  // set to the larger of that pixel's alpha and cover.
  const std::uint32_t p = bmp.Pixel(std::max(0, r.Left), std::max(0, r.Top));
  if (p == 0)
    FillRectArgb(bmp, r, k, cover);
  else if (transparency == 0)
    FillRectArgb(bmp, r, k, 255);
  else
    MixColorIntoRectPercent(bmp, r, k, 100 - transparency, std::max<Byte>(static_cast<Byte>(p >> 24), cover));
}
