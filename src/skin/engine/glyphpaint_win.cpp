// Glyphs of image lists and glyph strips drawn for skinned tool bars, menus and buttons.
#include "skin/engine/glyphpaint.h"

#include <algorithm>

#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/alphadraw_win.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/bitmaps32.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/canvas.h"

namespace {

// Key colour for image lists without a background colour.
constexpr TColor Fuchsia = 0xFF00FF;
constexpr Byte EffectHalfTransparent = 1;
constexpr Byte EffectGrey = 2;

void DrawFromImageList(TacGlyphPaintParams& p, std::int32_t part, TColor tint) {
  TCustomImageList* list = p.ImageList;
  if (p.ImageIndex < 0 || p.ImageIndex >= GetImageCount(list)) return;
  if (dynamic_cast<TsAlphaImageList*>(list) != nullptr) {
    // Transparency applies only in the normal state. A disabled glyph with the half-transparent
    // bit set gets at least 50: Blend 30 gives 50, and any state other than normal gives 0 before
    // that rule.
    std::int32_t transparency = p.State == 0 ? p.Blend : 0;
    if (!p.Enabled && (p.Effects & EffectHalfTransparent) != 0)
      transparency = std::max(transparency, 50);
    if (p.DstBmp != nullptr) {
      TPoint size;
      DrawListImageToBitmap(list, *p.DstBmp, p.R.Left, p.R.Top, p.ImageIndex, transparency, tint,
                            part, p.NumGlyphs, p.Reflected, size);
    } else if (p.Canvas != nullptr) {
      DrawListImageToDC(list, p.Canvas->Handle(), p.R.Left, p.R.Top, p.ImageIndex, transparency,
                        tint, part, p.NumGlyphs, p.Reflected);
    }
    return;
  }
  if (p.DstBmp == nullptr) {
    if (p.Canvas != nullptr) list->Draw(*p.Canvas, p.R.Left, p.R.Top, p.ImageIndex, true);
    return;
  }
  // A plain list is drawn onto a 32-bit bitmap filled with its key colour, and then copied leaving
  // out the keyed pixels.
  const TColor background = list->BkColor() == clNone ? Fuchsia : list->BkColor();
  std::unique_ptr<TBitmap> img = NewDibBitmap32(GetImageWidth(list), GetImageHeight(list));
  if (img->Empty()) return;
  img->Canvas()->Brush()->SetColor(background);
  img->Canvas()->FillRect(Rect(0, 0, img->Width(), img->Height()));
  list->Draw(*img->Canvas(), 0, 0, p.ImageIndex, true);
  const TPixelView src = PixelViewOf(*img);
  const TPixelView dst = PixelViewOf(*p.DstBmp);
  // Greying keeps the colour of the top-left pixel, which is taken as the background.
  if (p.Grayed && (!p.Enabled || p.State == 0))
    GrayscaleBitmapExceptKey(src, static_cast<TColor>(src.Pixel(0, 0) & 0xFFFFFF));
  const TRect whole = Rect(0, 0, img->Width(), img->Height());
  if (p.Enabled) {
    // Hot and pressed glyphs, and a Blend below 1, are copied opaque; a normal glyph is blended at
    // Blend.
    if (p.State != 0 || p.Blend < 1) {
      CopyOpaqueSkipKey(dst, src, p.R.Left, p.R.Top, background);
    } else {
      BlendBitmapRectKeyed(dst, p.R.Left, p.R.Top, src, whole, static_cast<std::uint8_t>(p.Blend),
                           0x00FF00FF);
    }
  } else if ((p.Effects & EffectHalfTransparent) != 0) {
    BlendBitmapRectKeyed(dst, p.R.Left, p.R.Top, src, whole, 127, 0x00FF00FF);
  } else {
    CopyOpaqueSkipKey(dst, src, p.R.Left, p.R.Top, background);
  }
}

void DrawFromStrip(TacGlyphPaintParams& p, std::int32_t part, TColor tint) {
  TBitmap* src = p.SrcBmp;
  if (src == nullptr || src->Empty()) return;
  const TsSkinManager* defaultManager = TsSkinManager::DefaultManager();
  const bool thirtyTwo = src->PixelFormat() == pf32bit;
  // DDB strips, disabled drawing, and 32-bit strips when CheckEmptyAlpha is set or there is no
  // default manager are turned into DIBs. The change handler is detached while this runs and
  // restored afterwards.
  if (src->HandleType() == bmDDB || !p.Enabled ||
      (thirtyTwo && (defaultManager == nullptr ||
                     defaultManager->Options()->GetBoolOption(TacOptions::CheckEmptyAlpha)))) {
    // An alpha channel that is 0 everywhere is no alpha: such a strip is drawn opaque.
    const TNotifyEvent onChange = src->OnChange();
    src->SetOnChange(nullptr);
    src->SetHandleType(bmDIB);
    if (src->PixelFormat() == pf32bit && !HasAlpha(PixelViewOf(*src))) src->SetPixelFormat(pf24bit);
    src->SetOnChange(onChange);
  }
  if (src->PixelFormat() == pf32bit) {
    const std::int32_t width = p.R.Right - p.R.Left;
    // One glyph is as wide as R, and the part is clamped to the strip. With width 16, part 2 and 3
    // glyphs the source is x 32–48; with a single glyph it is always part 0.
    const std::int32_t k = std::max(0, std::min(part, p.NumGlyphs - 1));
    const TRect source = Rect(k * width, 0, (k + 1) * width, src->Height());
    if (p.DstBmp != nullptr) {
      BlendBitmapByAlpha(p.R, source, PixelViewOf(*p.DstBmp), PixelViewOf(*src), EmptyCacheView,
                         false, tint, p.State == 0 ? p.Blend : 0, p.Reflected);
      return;
    }
    if (p.Canvas == nullptr) return;
    std::unique_ptr<TBitmap> tmp = NewDibBitmap32(width, src->Height());
    if (tmp->Empty()) return;
    ::BitBlt(tmp->Canvas()->Handle(), 0, 0, width, src->Height(), src->Canvas()->Handle(),
             source.Left, 0, SRCCOPY);
    std::int32_t f = p.Blend;
    if (!p.Enabled && (p.Effects & EffectHalfTransparent) != 0) f = std::max(f, 50);
    const TPixelView view = PixelViewOf(*tmp);
    // In the normal state each alpha is scaled by f percent: alpha 200 with f 30 becomes 60.
    if (p.State == 0 && f != 0) {
      for (std::int32_t y = 0; y < view.Height; ++y)
        for (std::int32_t x = 0; x < view.Width; ++x) {
          std::uint32_t& pixel = view.Pixel(x, y);
          pixel = (pixel & 0xFFFFFF) | (((pixel >> 24) * static_cast<std::uint32_t>(f) / 100) << 24);
        }
    }
    if ((!p.Enabled && (p.Effects & EffectGrey) != 0) || (p.Grayed && p.State == 0))
      GrayscaleBitmap(view);
    DrawBitmapAlphaStretched(*p.Canvas, *tmp, p.R, p.Reflected);
    return;
  }
  // Strips that are not 32-bit go through DrawGlyphFromStrip. On a canvas, the area under R is
  // copied out, drawn over, and copied back, so the glyph lies on what is already there.
  const Byte down = p.Down ? 1 : 0;
  if (p.DstBmp != nullptr) {
    DrawGlyphFromStrip(*src, *p.DstBmp, p.R, p.NumGlyphs, p.Enabled, part, p.Blend, down,
                       p.Reflected);
    return;
  }
  if (p.Canvas == nullptr) return;
  const std::int32_t width = p.R.Right - p.R.Left, height = p.R.Bottom - p.R.Top;
  std::unique_ptr<TBitmap> area = NewDibBitmap32(width, height);
  if (area->Empty()) return;
  ::BitBlt(area->Canvas()->Handle(), 0, 0, width, height, p.Canvas->Handle(), p.R.Left, p.R.Top,
           SRCCOPY);
  DrawGlyphFromStrip(*src, *area, Rect(0, 0, width, height), p.NumGlyphs, p.Enabled, part,
                     p.Blend, down, p.Reflected);
  ::BitBlt(p.Canvas->Handle(), p.R.Left, p.R.Top, width, height, area->Canvas()->Handle(), 0, 0,
           SRCCOPY);
}

}  // namespace

void DrawListGlyph(TacGlyphPaintParams& p) {
  const TColor tint = p.Grayed ? p.BlendColor : clNone;
  std::int32_t part = p.State;
  const TsSkinManager* defaultManager = TsSkinManager::DefaultManager();
  if (defaultManager != nullptr &&
      defaultManager->Options()->GetBoolOption(TacOptions::StdGlyphsOrder)) {
    // The class library's order: no parts of their own for hot and pressed in short strips.
    if (p.State > 0 && (p.State == 1 || p.NumGlyphs < 3)) {
      part = 0;
    } else if (p.State == 0 && !p.Enabled) {
      part = 1;
    }
  }
  if (p.ImageList != nullptr) {
    // Down adds one to the image-list part: pressed and down with 4 glyphs draws part 3.
    DrawFromImageList(p, (p.Down ? 1 : 0) + part, tint);
  } else {
    DrawFromStrip(p, part, tint);
  }
}

TRect ToolButtonGlyphRect(TToolBar& bar, TToolButton& button, TCanvas& canvas) {
  const std::int32_t imageWidth = GetImageWidth(bar.Images());
  const std::int32_t imageHeight = GetImageHeight(bar.Images());
  TRect r;
  if (bar.List()) {
    r.Left = 5;
    r.Top = (button.Height() - imageHeight) / 2;
  } else {
    // A drop-down button keeps room for its arrow on the right.
    const std::int32_t arrow = button.Style() == tbsDropDown ? 8 : 0;
    r.Left = (button.Width() - imageWidth) / 2 - arrow + 1;
    const std::int32_t caption = bar.ShowCaptions() ? canvas.TextHeight(u"A") + 3 : 0;
    r.Top = (button.Height() - imageHeight - caption) / 2;
  }
  r.Right = r.Left + imageWidth;
  r.Bottom = r.Top + imageHeight;
  return r;
}

void DrawToolButtonGlyph(TToolBar& bar, TToolButton& button, TCustomDrawState flags,
                         TBitmap& bitmap) {
  TacGlyphPaintParams p;
  // Selected and checked both map to the pressed state, and selected takes precedence over hot.
  if (flags.Contains(cdsSelected)) {
    p.State = 2;
  } else if (flags.Contains(cdsHot)) {
    p.State = 1;
  } else if (flags.Contains(cdsChecked)) {
    p.State = 2;
  }
  auto* data = reinterpret_cast<TsCommonData*>(
      bar.Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETSKINDATA), 0));
  if (TsCommonData::IsLive(data) && data->Skinned()) {
    p.Manager = data->ReadSkinManager();
    p.Grayed = p.State == 0 && p.Manager != nullptr && p.Manager->Effects()->DiscoloredGlyphs();
    p.SkinIndex = data->SkinIndex;
    // A normal glyph on a fully transparent section takes the section that ResolveFontSection
    // returns for the bar.
    if (p.State == 0 && bar.Parent() != nullptr && p.Manager != nullptr &&
        p.Manager->IsValidSkinIndex(p.SkinIndex) &&
        p.Manager->gd[static_cast<std::size_t>(p.SkinIndex)].Props[0].Transparency == 100)
      p.SkinIndex = ResolveFontSection(&bar, p.SkinIndex, p.Manager, 0);
  }
  // Disabled images are used whenever the button is drawn disabled; hot images are used only in
  // the hot state. Otherwise, or when those lists are missing, the regular images are used.
  if (flags.Contains(cdsDisabled) && bar.DisabledImages() != nullptr) {
    p.ImageList = bar.DisabledImages();
  } else if (p.State == 1 && bar.HotImages() != nullptr) {
    p.ImageList = bar.HotImages();
  } else {
    p.ImageList = bar.Images();
  }
  p.ImageIndex = button.ImageIndex();
  p.R = ToolButtonGlyphRect(bar, button, *bitmap.Canvas());
  p.NumGlyphs = 1;
  p.Enabled = bar.Enabled();
  p.Down = p.State == 2;
  p.SrcBmp = &bitmap;
  p.Canvas = bitmap.Canvas();
  if (p.Grayed) {
    p.Effects = EffectGrey;
    if (p.Manager != nullptr && p.Manager->IsValidSkinIndex(p.SkinIndex))
      p.BlendColor = p.Manager->gd[static_cast<std::size_t>(p.SkinIndex)].Props[0].Color;
  }
  // A pressed glyph moves one pixel right and down, unless the manager's button options turn
  // ShiftContentOnClick off.
  if (p.State == 2 && (p.Manager == nullptr || p.Manager->ButtonsOptions()->ShiftContentOnClick))
    p.R = Rect(p.R.Left + 1, p.R.Top + 1, p.R.Right + 1, p.R.Bottom + 1);
  DrawListGlyph(p);
}
