// Outer effects: children's shadows painted into a parent's cache.
#include "skin/engine/outereffects.h"

#include <algorithm>

#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/pixelblit.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/skinoptions.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/wincontrol.h"

void TacOuterEffects::WriteVisibility(TacOuterVisibility value) {
  // An unchanged value returns at once and causes no repaint.
  if (value == FVisibility) return;
  FVisibility = value;
  // An owner without a control still repaints; only a control that is still loading is skipped.
  if (FOwner != nullptr && !(FOwner->FOwnerControl != nullptr &&
                             FOwner->FOwnerControl->ComponentState().Contains(csLoading)))
    FOwner->Invalidate(false);
}

void TacOuterEffects::Invalidate() {
  // The shadow lies in the parent's cache, so nothing can be done without an owner control and a
  // parent.
  if (FOwner == nullptr || FOwner->FOwnerControl == nullptr) return;
  TWinControl* parent = FOwner->FOwnerControl->Parent();
  if (parent == nullptr || !parent->HandleAllocated() ||
      parent->ComponentState().Contains(csLoading) || parent->ComponentState().Contains(csDestroying))
    return;
  // The parent repaints first, because the shadow is part of its cache; the owner repaints after
  // it.
  SendSkinCommand(parent->Handle(), SKINCMD_INVALIDATE, 0);
  FOwner->Invalidate(false);
}

void TacOuterEffects::Published(TPublished<TacOuterEffects>& p) {
  p.Property(u"Visibility", &TacOuterEffects::Visibility, &TacOuterEffects::WriteVisibility).Default(ovNone);
}

TacOuterEffects* TsCommonData::OuterEffects() {
  // The effects object is made on first access and belongs to this data, with this data as its
  // owner.
  if (!FOuterEffects) FOuterEffects = std::make_unique<TacOuterEffects>(this);
  return FOuterEffects.get();
}

// Each visible child that may repaint gets a message carrying one request: this control's cache,
// shifted by offset, into which that child's effect can be painted.
void TsCommonData::PaintOuterEffects(TWinControl* ownerCtrl, TPoint offset) {
  TsSkinManager* manager = ReadSkinManager();
  if (ownerCtrl == nullptr || !Skinned() || !manager->Effects()->AllowOuterEffects()) return;
  TacBackgroundQuery request;
  request.Bmp = FCacheBmp.get();
  request.OffsetX = offset.X;
  request.OffsetY = offset.Y;
  request.BgType = 2;
  for (int i = 0; i < ownerCtrl->ControlCount(); ++i) {
    TControl* child = ownerCtrl->Controls(i);
    if (child->Visible() && CanRepaintControl(child))
      child->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_PAINTOUTEREFFECT, 0), reinterpret_cast<LPARAM>(&request));
  }
}

void TsCommonData::PaintOwnOuterEffect(TacBackgroundQuery& request, std::uint16_t mode) {
  TsSkinManager* manager = ReadSkinManager();
  if (!Skinned() || !FOuterEffects || FOuterEffects->Visibility() != ovAlways) return;
  // The skin section's own OuterMask wins; otherwise OuterMode picks a shared entry counting from
  // one, so mode 1 reads entry 0. An entry out of range or with Source 0 paints nothing.
  const TsGeneralData& section = manager->gd[SkinIndex];
  if (section.OuterMode <= 0) return;
  std::int32_t mask = -1, opacity = 0;
  TRect margins;
  if (section.OuterMask >= 0) {
    mask = section.OuterMask;
    margins = section.OuterOffset;
    opacity = section.OuterOpacity;
  } else {
    const std::size_t entry = static_cast<std::size_t>(section.OuterMode - 1);
    if (entry >= manager->oe.size() || manager->oe[entry].Source == 0) return;
    const TacOutEffData& oe = manager->oe[entry];
    mask = oe.Mask;
    margins = TRect{oe.OffsetL, oe.OffsetT, oe.OffsetR, oe.OffsetB};
    opacity = oe.Opacity;
  }
  if (!manager->IsValidImgIndex(mask) || request.Bmp == nullptr || FOwnerControl == nullptr) return;
  const TRect b = FOwnerControl->BoundsRect();
  // This is the control's rectangle in the parent cache's coordinates, widened by the margins. For
  // bounds (10, 10, 50, 30), offset (0, 0) and margins of 4 on each side, it is (6, 6, 54, 34),
  // with w 48 and h 28.
  const TRect e{b.Left + request.OffsetX - margins.Left, b.Top + request.OffsetY - margins.Top,
                b.Right + request.OffsetX + margins.Right, b.Bottom + request.OffsetY + margins.Bottom};
  const std::int32_t w = e.Right - e.Left, h = e.Bottom - e.Top;
  if (w <= 0 || h <= 0) return;
  const TPixelView parent = PixelViewOf(*request.Bmp);
  const TsMaskData& element = manager->ma[mask];
  auto parentPixelsInto = [&](TBitmap& bmp) {
    // The parent's pixels under the effect are saved before anything is drawn over them.
    CopyPixels(PixelViewOf(bmp), 0, 0, w, h, parent, e.Left, e.Top);
  };
  if ((mode & 0x100) != 0 && FOuterCache) {
    // The previous background gets the effect and goes to the parent; the new one is kept.
    std::unique_ptr<TBitmap> previous = std::move(FOuterCache);
    // The new copy is taken before the old one is written back, so the cache holds the parent's
    // pixels from before this paint.
    FOuterCache = NewDibBitmap32(w, h);
    if (FOuterCache) parentPixelsInto(*FOuterCache);
    const TPixelView old = PixelViewOf(*previous);
    PaintElementBorders(old, TRect{0, 0, w, h}, EmptyCacheView, element, 0, margins, opacity, manager);
    CopyPixels(parent, e.Left, e.Top, w, h, old, 0, 0);
    return;
  }
  // Otherwise the cache is remade only when its size differs, refilled with the current
  // background, and the effect is painted straight into the parent.
  if (!FOuterCache || FOuterCache->Width() != w || FOuterCache->Height() != h) FOuterCache = NewDibBitmap32(w, h);
  if (FOuterCache) parentPixelsInto(*FOuterCache);
  PaintElementBorders(parent, e, EmptyCacheView, element, 0, margins, opacity, manager);
}
