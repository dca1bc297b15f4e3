// TsCommonData's side of the backgrounds: what a child finds behind it when it asks this
// control, the colour the control shows, the parent's background under it, its cache bitmap and
// the corners of the cache that show the parent through the border element.
#include <algorithm>

#include "base/colors.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/pixelops.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/wincontrol.h"

namespace {

bool HasCorners(const TsGeneralData& section) {
  return section.ImgTL >= 0 || section.ImgBL >= 0 || section.ImgBR >= 0 || section.ImgTR >= 0;
}

bool CacheFilled(const TsCommonData& data) {
  return data.FCacheBmp != nullptr && !data.FCacheBmp->Empty() && data.FCacheBmp->Width() > 0 &&
         data.FCacheBmp->Height() > 0;
}

// The cache handed to the asker: drawn into its DC when it asked for that, else the bitmap with
// this control's origin at (0, 0).
void HandOutCache(TsCommonData& data, TacBackgroundQuery& query) {
  query.BgType = 2;
  if (query.PleaseDraw) {
    const TRect& r = query.DrawRect;
    if (CacheFilled(data))
      ::BitBlt(query.DrawDC, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top,
               data.FCacheBmp->Canvas()->Handle(), query.OffsetX, query.OffsetY, SRCCOPY);
    return;
  }
  query.Bmp = data.FCacheBmp.get();
  query.OffsetX = 0;
  query.OffsetY = 0;
}

void Prepare(TsCommonData& data) {
  if (data.FOwnerControl != nullptr) SendSkinCommandToControl(data.FOwnerControl, SKINCMD_PREPARECACHE, 0);
}

// The form of a skin provider that owns data; nil for the data of a control or window.
TCustomForm* ProviderForm(const TsCommonData& data) {
  auto provider = dynamic_cast<TacProviderBase*>(data.FOwnerObject);
  return provider != nullptr ? provider->Form : nullptr;
}

// The control whose place and parent count for data: its owner control or its provider's form.
TControl* PlacedControl(const TsCommonData& data) {
  if (data.FOwnerControl != nullptr) return data.FOwnerControl;
  return ProviderForm(data);
}

// Rebuilds an opaque cache whose background changed. A form being moved with the blended move
// keeps the picture it moves with: rebuilding it would show the form unblended half-way.
void RebuildCache(TsCommonData& data) {
  data.BGChanged = true;
  if (data.FOwnerControl != nullptr) {
    data.EmptyCache();
    Prepare(data);
    return;
  }
  auto provider = dynamic_cast<TacProviderBase*>(data.FOwnerObject);
  if (provider == nullptr || (provider->FFormState & 0x80) != 0) return;
  data.EmptyCache();
  if (provider->Form != nullptr) SendSkinCommandToControl(provider->Form, SKINCMD_PREPARECACHE, 0);
}

TColor OwnerColor(const TsCommonData& data) {
  return data.FOwnerControl != nullptr ? data.FOwnerControl->Color() : clBtnFace;
}

// The colour behind the owner: its parent control's or its parent window's; Own without either.
TColor ParentColor(const TsCommonData& data, HWND wnd, TColor own) {
  if (data.FOwnerControl != nullptr)
    return data.FOwnerControl->Parent() != nullptr ? ControlBackgroundColor(data.FOwnerControl->Parent()) : own;
  if (wnd != nullptr) return WindowBackgroundColor(::GetParent(wnd));
  return own;
}

}  // namespace

void TsCommonData::ProvideBackground(TacBackgroundQuery& query, std::int32_t state, HWND wnd) {
  if (query.PleaseDraw) {
    if (BGChanged) Prepare(*this);
    if (!BGChanged) HandOutCache(*this, query);
    query.BgType = 2;
    return;
  }
  query.Bmp = nullptr;
  if (!Skinned() || FCustomColor) {
    query.BgType = 1;
    if (TControl* placed = PlacedControl(*this)) query.Color = ColorToRGB(placed->Color());
    return;
  }
  TsSkinManager* manager = ReadSkinManager();
  const TsGeneralData& section = manager->gd[SkinIndex];
  const std::int32_t s = std::clamp(std::min(state, section.States - 1), 0, 2);
  const TsGenState& props = section.Props[s];
  const std::int32_t t = props.Transparency;
  if (t == 0) {
    if (props.GradientPercent <= 0 && props.ImagePercent <= 0 && !HasCorners(section) &&
        !OuterEffectsAllowed()) {
      query.BgType = 1;
      query.Color = GetStateColor(state, nullptr);
      if (manager->IsValidImgIndex(section.BorderIndex) &&
          (manager->ma[section.BorderIndex].DrawMode & 2) == 0) {
        const TsMaskData& border = manager->ma[section.BorderIndex];
        query.FillRect = TRect{border.WL, border.WT, border.WR, border.WB};
        query.Bmp = FCacheBmp.get();
        query.OffsetX = query.OffsetY = 0;
      }
      return;
    }
    query.Color = manager->GetGlobalColor();
    const bool sized = FOwnerControl == nullptr ||
                       (CacheFilled(*this) && FCacheBmp->Width() == FOwnerControl->Width() &&
                        FCacheBmp->Height() == FOwnerControl->Height());
    if (!BGChanged && CacheFilled(*this) && sized) {
      HandOutCache(*this, query);
      return;
    }
    RebuildCache(*this);
    if (!CacheFilled(*this))
      query.BgType = 3;
    else
      HandOutCache(*this, query);
    return;
  }
  if (t >= 100) {
    if (FCacheBmp != nullptr) {
      // An emptied cache is built before it is handed out: an empty picture shows the asker
      // nothing of what lies behind this control.
      if (BGChanged || !CacheFilled(*this)) Prepare(*this);
      if (BGChanged || !CacheFilled(*this)) {
        query.BgType = 1;
        query.OffsetX = query.OffsetY = 0;
        query.Color = GetStateColor(0, nullptr);
      } else {
        HandOutCache(*this, query);
      }
      return;
    }
    // See-through without a cache of its own: the parent answers, moved by this position.
    TControl* owner = PlacedControl(*this);
    if (owner != nullptr && owner->Parent() != nullptr) {
      QueryControlBackground(query, owner->Parent(), query.PleaseDraw);
      if (query.Bmp != nullptr) {
        query.OffsetX += owner->Left();
        query.OffsetY += owner->Top();
        query.FillRect.Left -= owner->Left();
        query.FillRect.Top -= owner->Top();
      }
    } else if (wnd != nullptr && ::GetParent(wnd) != nullptr) {
      HWND parent = ::GetParent(wnd);
      QueryWindowBackground(query, parent, false);
      if (query.BgType == 2) {
        RECT r{};
        ::GetWindowRect(wnd, &r);
        POINT p{r.left, r.top};
        ::ScreenToClient(parent, &p);
        query.OffsetX += p.x;
        query.OffsetY += p.y;
      }
    } else {
      TsSkinManager* def = TsSkinManager::DefaultManager();
      query.BgType = 1;
      query.Color = def != nullptr ? def->GetGlobalColor() : clBtnFace;
    }
    return;
  }
  if (FCacheBmp == nullptr) {
    query.Color = clFuchsia;
    query.BgType = 1;
    return;
  }
  if (!CacheFilled(*this)) {
    if (BGChanged) Prepare(*this);
    if (!CacheFilled(*this)) {
      FUpdating = true;
      query.BgType = 3;
      return;
    }
  }
  HandOutCache(*this, query);
}

TColor TsCommonData::GetStateColor(std::int32_t state, HWND wnd) {
  if (!Skinned()) return OwnerColor(*this);
  const TsGeneralData& section = ReadSkinManager()->gd[SkinIndex];
  const TsGenState& props = section.Props[state > 0 && section.States > 1 ? 1 : 0];
  const std::int32_t t = props.Transparency;
  if (t == 0) return FCustomColor ? OwnerColor(*this) : props.Color;
  if (t >= 100) return ParentColor(*this, wnd, props.Color);
  if (FOwnerControl == nullptr && wnd == nullptr) return clBtnFace;
  const TColor parent = ColorToRGB(ParentColor(*this, wnd, props.Color));
  return MixColorsByWeight(parent, props.Color, static_cast<std::uint8_t>(std::clamp(t * 255 / 100, 0, 255)));
}

void TsCommonData::GetParentCacheInfo(TCacheInfo& info) {
  info = TCacheInfo{};
  info.X = info.Y = 0;
  if (!Skinned() || FOwnerControl == nullptr) {
    info.FillColor = GetStateColor(0, nullptr);
    return;
  }
  TacBackgroundQuery query;
  if (FOwnerControl->Parent() != nullptr) {
    QueryControlBackground(query, FOwnerControl->Parent(), false);
  } else if (auto win = dynamic_cast<TWinControl*>(FOwnerControl); win != nullptr && win->HandleAllocated()) {
    QueryWindowBackground(query, ::GetParent(win->Handle()), false);
  } else {
    info.FillColor = GetStateColor(0, nullptr);
    return;
  }
  if (query.BgType == 3) {
    info.FillColor = clFuchsia;
    return;
  }
  BackgroundToCacheInfo(query, info);
}

void TsCommonData::PrepareCacheBitmap() {
  if (FCacheBmp == nullptr) {
    FCacheBmp = std::make_unique<TBitmap>();
    FCacheBmp->SetPixelFormat(pf32bit);
  }
  if (FCacheBmp->PixelFormat() != pf32bit) FCacheBmp->SetPixelFormat(pf32bit);
  if (FCacheBmp->HandleType() != bmDIB) FCacheBmp->SetHandleType(bmDIB);
  const std::int32_t w = FOwnerControl != nullptr ? std::max(0, FOwnerControl->Width()) : 0;
  const std::int32_t h = FOwnerControl != nullptr ? std::max(0, FOwnerControl->Height()) : 0;
  if (FCacheBmp->Width() != w || FCacheBmp->Height() != h) FCacheBmp->SetSize(w, h);
}

void TsCommonData::FillCorners(std::int32_t state, std::int32_t corners) {
  TsSkinManager* manager = ReadSkinManager();
  if (manager == nullptr || !manager->IsValidImgIndex(BorderIndex) || FCacheBmp == nullptr ||
      FOwnerControl == nullptr || corners == 0)
    return;
  TsMaskData border = manager->ma[BorderIndex];
  if (border.CornerType == 0) return;
  TacBackgroundQuery query;
  if (FOwnerControl->Parent() != nullptr) {
    QueryControlBackground(query, FOwnerControl->Parent(), false);
  } else if (auto win = dynamic_cast<TWinControl*>(FOwnerControl); win != nullptr && win->HandleAllocated()) {
    QueryWindowBackground(query, ::GetParent(win->Handle()), false);
  } else {
    return;
  }
  if (query.BgType == 2) {
    query.OffsetX += FOwnerControl->Left();
    query.OffsetY += FOwnerControl->Top();
  }
  if (border.ImageCount == 0 && border.Bmp) {
    // A picture of its own without frames: three masked frames over the whole picture.
    border.MaskType = 1;
    border.ImageCount = 3;
    border.R = TRect{0, 0, border.Bmp->Width(), border.Bmp->Height()};
    border.Width = border.Bmp->Width() / 3;
    border.Height = border.Bmp->Height() / 2;
  }
  const TPixelView cache = PixelViewOf(*FCacheBmp);
  const TPixelView src = ElementSource(border, *manager);
  if (cache.Empty() || src.Empty()) return;
  const TPixelView parent = query.BgType == 2 && query.Bmp != nullptr ? PixelViewOf(*query.Bmp) : TPixelView{};
  const std::uint32_t color = ColorToArgbOrder(ColorToRGB(query.Color));
  const bool masked = border.MaskType > 0;
  const std::int32_t sx = border.R.Left + ElementFrame(border, state) * border.Width, sy = border.R.Top;
  const std::int32_t bottomY = masked ? sy + border.Height : border.R.Bottom;
  const std::int32_t rightX = sx + border.Width;
  const std::int32_t w = FOwnerControl->Width(), h = FOwnerControl->Height();
  // A picture answer gives its pixels. A plain element takes the answer's colour otherwise (a
  // picture answer without its picture too) unless it is the key colour; a masked one takes the
  // colour of any other kind of answer.
  const bool fromPicture = query.BgType == 2 && !parent.Empty();
  const bool fromColour =
      !fromPicture && (masked ? query.BgType != 2 : ColorToRGB(query.Color) != clFuchsia);
  // One corner block: source pixels of the key colour take the parent's pixel (or colour).
  auto corner = [&](std::int32_t srcX, std::int32_t srcY, std::int32_t cw, std::int32_t ch,
                    std::int32_t dstX, std::int32_t dstY) {
    for (std::int32_t y = 0; y < ch; ++y) {
      const std::int32_t py = srcY + y, cy = dstY + y;
      if (py < 0 || py >= src.Height || cy < 0 || cy >= cache.Height) continue;
      for (std::int32_t x = 0; x < cw; ++x) {
        const std::int32_t px = srcX + x, cx = dstX + x;
        if (px < 0 || px >= src.Width || cx < 0 || cx >= cache.Width) continue;
        if (src.Pixel(px, py) != KeyPixel) continue;
        if (fromPicture) {
          const std::int64_t bx = std::int64_t{query.OffsetX} + cx, by = std::int64_t{query.OffsetY} + cy;
          if (bx >= parent.Width) break;
          if (bx >= 0 && by >= 0 && by < parent.Height)
            cache.Pixel(cx, cy) = parent.Pixel(static_cast<std::int32_t>(bx), static_cast<std::int32_t>(by));
        } else if (fromColour) {
          cache.Pixel(cx, cy) = color;
        }
      }
    }
  };
  if (corners & 1) corner(sx, sy, border.WL, border.WT, 0, 0);
  if (corners & 2) corner(sx, bottomY - border.WB, border.WL, border.WB, 0, h - border.WB);
  if (corners & 8) corner(rightX - border.WR, bottomY - border.WB, border.WR, border.WB, w - border.WR, h - border.WB);
  if (corners & 4) corner(rightX - border.WR, sy, border.WR, border.WT, w - border.WR, 0);
}
