// Hue, saturation and brightness over a loaded skin. Fuchsia pixels are the transparent key and
// keep their colour whatever their alpha, or the key would stop matching.
#include "skin/engine/skinadjust.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "skin/graphics/colormath.h"
#include "skin/graphics/pixelops.h"

namespace {

constexpr std::uint32_t KeyColor = 0xFF00FF;

void ApplyToImage(TPixelBuffer& bmp, TPixelProc proc, std::int32_t parameter) {
  if (bmp.Empty()) return;
  TPixelView view = bmp.View();
  for (std::int32_t y = 0; y < view.Height; ++y) {
    std::uint32_t* row = view.Row(y);
    for (std::int32_t x = 0; x < view.Width; ++x)
      if ((row[x] & 0xFFFFFF) != KeyColor) proc(row + x, parameter);
  }
}

// Each picture of the skin's own list once, even where entries share one.
template <class TAction>
void ForEachExternalImage(TacSkinContent& skin, TAction action) {
  std::set<const TPixelBuffer*> done;
  for (TacExtFileData& file : skin.ExtArray)
    if (file.Bmp && done.insert(file.Bmp.get()).second) action(*file.Bmp, file.MaskType);
}

// Copies the rows [top, bottom) of R, cut to both pictures, from `from` into `to`.
void CopyRows(const TPixelBuffer& from, TPixelBuffer& to, TRect r) {
  const std::int32_t left = std::max(0, r.Left);
  const std::int32_t right = std::min({r.Right, from.Width(), to.Width()});
  const std::int32_t top = std::max(0, r.Top);
  const std::int32_t bottom = std::min({r.Bottom, from.Height(), to.Height()});
  if (left >= right) return;
  for (std::int32_t y = top; y < bottom; ++y)
    std::memcpy(&to.Pixel(left, y), from.Pixels().data() + static_cast<std::size_t>(y) * from.Width() + left,
                static_cast<std::size_t>(right - left) * 4);
}

// The lower half of R: the mask row of a masked element.
TRect LowerHalf(const TRect& r) {
  return TRect{r.Left, r.Top + (r.Bottom - r.Top) / 2, r.Right, r.Bottom};
}

template <class TChange>
void ChangeColor(TColor& color, TChange change) {
  if (color != TColor(-1)) color = static_cast<TColor>(change(static_cast<std::uint32_t>(color)));
}

// Every section state's colours and gradient points; `gradientsOnlyWhenUsed` leaves the points
// of a state without a gradient share alone.
template <class TChange>
void ChangeSectionColors(TacSkinContent& skin, bool gradientsOnlyWhenUsed, TChange change) {
  for (TsGeneralData& section : skin.gd) {
    for (TsGenState& state : section.Props) {
      if (!gradientsOnlyWhenUsed || state.GradientPercent > 0)
        for (TsGradPoint& point : state.GradientArray)
          point.Color = static_cast<TColor>(change(static_cast<std::uint32_t>(point.Color)));
      ChangeColor(state.Color, change);
      ChangeColor(state.GlowColor, change);
      TsFontColor& font = state.FontColor;
      for (TColor* c : {&font.Color, &font.Left, &font.Top, &font.Right, &font.Bottom})
        ChangeColor(*c, change);
    }
  }
}

// The shadow colour and the palette but for the hot web text and the edits' status colours,
// which keep their meaning.
template <class TChange>
void ChangeSkinColors(TacSkinContent& skin, TChange change) {
  skin.CommonSkinData.Shadow1Color =
      static_cast<TColor>(change(static_cast<std::uint32_t>(skin.CommonSkinData.Shadow1Color)));
  for (int i = 0; i < PaletteColorCount; ++i) {
    if (i == pcWebTextHot || (i >= pcEditText_Ok && i <= pcEditText_Highlight3)) continue;
    skin.Palette[i] = static_cast<TColor>(change(static_cast<std::uint32_t>(skin.Palette[i])));
  }
}

}  // namespace

void ApplyHueOffset(TacSkinContent& skin, std::int32_t degrees) {
  if (degrees == 0) return;
  std::set<const TPixelBuffer*> keep;
  const std::int32_t keepHue = skin.CommonSkinData.BIKeepHUE;
  if (keepHue < 1) {
    ApplyToImage(skin.MasterBitmap, HuePixelProc, degrees);
  } else {
    TPixelBuffer turned = skin.MasterBitmap;
    ApplyToImage(turned, HuePixelProc, degrees);
    std::vector<TRect> kept;
    std::vector<StringView> glyphs{u"BICONCLOSE", u"BICLOSEALONE", u"SICONCLOSE"};
    if (keepHue == 1)
      glyphs.insert(glyphs.end(), {u"BICONMAX", u"BICONMIN", u"BICONNORM", u"BICONHELP",
                                   u"SICONMAX", u"SICONMIN", u"SICONNORM"});
    for (StringView name : glyphs) {
      const std::int32_t i = skin.GetMaskIndex(skin.ConstData.IndexGLobalInfo, name);
      if (!skin.IsValidImgIndex(i)) continue;
      if (skin.ma[i].Bmp)
        keep.insert(skin.ma[i].Bmp.get());
      else
        kept.push_back(skin.ma[i].R);
    }
    // The kept glyphs' rectangles go back from the master as it was.
    for (const TRect& r : kept) CopyRows(skin.MasterBitmap, turned, r);
    skin.MasterBitmap = std::move(turned);
  }
  ForEachExternalImage(skin, [&](TPixelBuffer& bmp, std::int32_t) {
    if (keepHue < 1 || !keep.contains(&bmp)) ApplyToImage(bmp, HuePixelProc, degrees);
  });
  auto turn = [degrees](std::uint32_t c) { return ChangeColorHue(degrees, static_cast<TColor>(c)); };
  ChangeSectionColors(skin, true, turn);
  ChangeSkinColors(skin, turn);
}

void ApplySaturation(TacSkinContent& skin, std::int32_t amount) {
  if (amount == 0) return;
  const std::int32_t s =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{amount} * 255 / 100, -255, 255));
  ApplyToImage(skin.MasterBitmap, SaturatePixelProc, s);
  ForEachExternalImage(skin, [&](TPixelBuffer& bmp, std::int32_t) { ApplyToImage(bmp, SaturatePixelProc, s); });
  auto saturate = [s](std::uint32_t c) { return ChangeColorSaturation(c, s); };
  ChangeSectionColors(skin, false, saturate);
  ChangeSkinColors(skin, saturate);
}

void ApplyBrightness(TacSkinContent& skin, std::int32_t amount) {
  if (amount == 0) return;
  const TPixelBuffer before = skin.MasterBitmap;
  ApplyToImage(skin.MasterBitmap, BrightenPixelProc, amount);
  for (const TsMaskData& element : skin.ma)
    if (!element.Bmp && element.MaskType == 1) CopyRows(before, skin.MasterBitmap, LowerHalf(element.R));
  const bool oldSkin = skin.CommonSkinData.Version < 7.45;
  ForEachExternalImage(skin, [&](TPixelBuffer& bmp, std::int32_t maskType) {
    if (maskType != 0) {
      const TPixelBuffer saved = bmp;
      ApplyToImage(bmp, BrightenPixelProc, amount);
      CopyRows(saved, bmp, LowerHalf(TRect{0, 0, bmp.Width(), bmp.Height()}));
      return;
    }
    ApplyToImage(bmp, BrightenPixelProc, amount);
    if (amount <= 0) return;
    if (oldSkin) {
      // Old pictures mark what they leave out with transparent white; it must paint as nothing.
      const TPixelView view = bmp.View();
      for (std::int32_t y = 0; y < view.Height; ++y)
        for (std::int32_t x = 0; x < view.Width; ++x)
          if (view.Pixel(x, y) == 0x00FFFFFF) view.Pixel(x, y) = 0;
    } else {
      PremultiplyBitmap(bmp.View());
    }
  });
  ChangeSectionColors(skin, false, [amount](std::uint32_t c) { return ChangeColorBrightness(c, amount); });
}
