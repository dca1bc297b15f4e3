// Glow windows and the process-wide table of live glows.
#include "skin/windows/glowwindows_win.h"

#include <algorithm>

#include "skin/engine/animtimer.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/statefade.h"
#include "skin/graphics/bitmaps32.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/utils_win.h"
#include "skin/windows/glowgeometry.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/gdi_handles.h"

namespace {

// A function-local static, built on first use; every id the show routines give out indexes this
// one table.
TacGlowSlots<TacGlowEffect>& GlowEffects() {
  static TacGlowSlots<TacGlowEffect> slots;
  return slots;
}

// Set while a glow window is freed or released: freeing a window may run messages that would
// clear the table under the caller.
bool GlowWindowFreeing = false;

// True when a glow window may be deleted directly: the application is ending, there is no manager,
// or the manager is being destroyed. Otherwise ReleaseWindow leaves the window to the message
// loop.
bool GlowWindowsMayBeFreedNow(TsSkinManager* manager) {
  return ApplicationTerminating() || manager == nullptr || BeingDestroyed(manager);
}

// The table takes the effect before Show runs, so the id is returned even when Show makes no
// window (invalid mask, empty bounds).
std::int32_t AddShownGlow(std::unique_ptr<TacGlowEffect> effect, const TRect& realRect,
                          std::int32_t maskIndex, std::int32_t margin, Byte alpha,
                          HWND wndHandle) {
  effect->Margin = margin;
  effect->MaskIndex = maskIndex;
  TacGlowEffect* glow = effect.release();
  const std::int32_t id = GlowEffects().Add(glow);
  glow->Show(realRect, alpha, wndHandle);
  return id;
}

// A glow needs layered windows, skin data with a manager, and no window holding the mouse capture.
bool GlowMayShow(TsCommonData* skinData) {
  return LayeredWindowsAvailable() && skinData != nullptr && ::GetCapture() == nullptr &&
         skinData->ReadSkinManager() != nullptr;
}

}  // namespace

TacGlowEffect::TacGlowEffect(TsCommonData* skinData, TsSkinManager* manager)
    : SkinManager(manager), SkinData(skinData) {}

TacGlowEffect::~TacGlowEffect() {
  Destroyed = true;
  ReleaseWindow();
}

void TacGlowEffect::ReleaseWindow() {
  // Wnd is cleared before the window is freed, so a call made again while it is being freed finds
  // no window and returns.
  TacGlowForm* wnd = Wnd;
  if (wnd == nullptr) return;
  Wnd = nullptr;
  // The flag is saved and restored rather than cleared, so a nested free leaves an outer one still
  // marked; while it is set, ClearGlowEffects returns at once.
  const bool wasFreeing = GlowWindowFreeing;
  GlowWindowFreeing = true;
  if (GlowWindowsMayBeFreedNow(SkinManager)) {
    delete wnd;
  } else {
    // Out of sight at once; the message loop frees it.
    if (wnd->HandleAllocated()) ::ShowWindow(wnd->Handle(), SW_HIDE);
    wnd->Release();
  }
  GlowWindowFreeing = wasFreeing;
}

void TacGlowEffect::CreateAlphaBmp(std::int32_t width, std::int32_t height) {
  // Negative sizes become 0. The whole bitmap is filled first, so parts the mask does not paint
  // keep the fill.
  AlphaBmp = NewDibBitmap32(std::max(width, 0), std::max(height, 0));
  if (AlphaBmp == nullptr) return;
  const TPixelView view = PixelViewOf(*AlphaBmp);
  FillRectArgb(view, {0, 0, AlphaBmp->Width(), AlphaBmp->Height()}, 0, 0);
  if (SkinManager != nullptr && SkinManager->IsValidImgIndex(MaskIndex))
    PaintBorderedMask(view, {0, 0, AlphaBmp->Width(), AlphaBmp->Height()}, EmptyCacheView,
                      SkinManager->ma[static_cast<std::size_t>(MaskIndex)], 0, false,
                      SkinManager);
  // The control's colour adjustments; its cache's corners are no business of the glow.
  if (SkinData == nullptr) return;
  // Each colour adjustment runs only when its setting differs from the neutral value.
  if (SkinData->FColorTone != clNone)
    ApplyToPixels(view, TonePixelProc, static_cast<std::int32_t>(SkinData->FColorTone), clFuchsia);
  if (SkinData->FHUEOffset != 0) ApplyToPixels(view, HuePixelProc, SkinData->FHUEOffset, clFuchsia);
  // Saturation is a percentage scaled to the range -255..255: 50 gives 12750/100 = 127, and 150
  // gives 382, which is clamped to 255.
  if (SkinData->FSaturation != 0)
    ApplyToPixels(view, SaturatePixelProc, std::clamp(SkinData->FSaturation * 255 / 100, -255, 255),
                  clFuchsia);
}

void TacGlowEffect::Show(const TRect& realRect, Byte alpha, HWND wndHandle) {
  // An effect is shown once. One that already has a window is not shown again, and a missing
  // manager or invalid mask leaves it without a window.
  if (Wnd != nullptr || SkinManager == nullptr || !SkinManager->IsValidImgIndex(MaskIndex))
    return;
  const TsMaskData& mask = SkinManager->ma[static_cast<std::size_t>(MaskIndex)];
  const TRect bounds = GlowWindowBounds(realRect, mask.WL, mask.WT, mask.WR, mask.WB, Margin);
  const std::int32_t w = bounds.Right - bounds.Left;
  const std::int32_t h = bounds.Bottom - bounds.Top;
  // The bounds are empty when the margin outweighs the size: a rectangle 10 wide with zero borders
  // and margin 6 gives width -2, and nothing is shown.
  if (w <= 0 || h <= 0) return;
  CreateAlphaBmp(w, h);
  Wnd = new TacGlowForm(nullptr);
  Wnd->SetControlStyle(Wnd->ControlStyle() - TControlStyle{csCaptureMouse});
  Wnd->SetBounds(bounds.Left, bounds.Top, w, h);
  // The glow goes topmost unless it has a non-topmost window and skin data with an owner object.
  // In that case it is placed after the window above wndHandle, which puts it just above
  // wndHandle.
  HWND insertAfter = HWND_TOPMOST;
  if (wndHandle != nullptr && (::GetWindowLongPtrW(wndHandle, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0 &&
      SkinData != nullptr && SkinData->FOwnerObject != nullptr) {
    insertAfter = ::GetWindow(wndHandle, GW_HWNDPREV);
    // The glow lies just above its window; the topmost window of all has none above it.
    if (insertAfter == nullptr) insertAfter = HWND_TOP;
  }
  const HWND wnd = Wnd->Handle();
  // When the handle cannot be made, the bitmap and form stay with the effect until it is released.
  if (wnd == nullptr) return;
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE,
                      ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_LAYERED | WS_EX_TRANSPARENT);
  // The layered bitmap is set before the window is shown, so its first visible frame already has
  // the glow image. SWP_NOSIZE keeps the size from SetBounds.
  UpdateLayeredWindowBitmap(wnd, AlphaBmp.get(), alpha, nullptr);
  ::SetWindowPos(wnd, insertAfter, bounds.Left, bounds.Top, 0, 0,
                 SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW |
                     SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
}

std::int32_t ShowGlowWindow(const TRect& realRect, const String& sectionName,
                            const String& elementName, std::int32_t margin, Byte alpha,
                            HWND wndHandle, TsCommonData* skinData) {
  if (!GlowMayShow(skinData)) return -1;
  TsSkinManager* manager = skinData->ReadSkinManager();
  // Glow elements are looked up with "0" added to the element name.
  const String name = elementName + u"0";
  // When the section resolves to a skin index, the mask is looked up within that skin; otherwise
  // it is looked up by section name alone.
  const std::int32_t skinIndex = manager->GetSkinIndex(sectionName);
  const std::int32_t maskIndex = manager->IsValidSkinIndex(skinIndex)
                                     ? manager->GetMaskIndex(skinIndex, sectionName, name)
                                     : manager->GetMaskIndex(sectionName, name);
  if (!manager->IsValidImgIndex(maskIndex)) return -1;
  return AddShownGlow(std::make_unique<TacGlowEffect>(skinData, manager), realRect, maskIndex,
                      margin, alpha, wndHandle);
}

std::int32_t ShowGlowWindowByIndex(const TRect& realRect, std::span<const std::int32_t> indexes,
                                   std::int32_t margin, Byte alpha, HWND wndHandle,
                                   TsCommonData* skinData) {
  // Only the first index is used; any others are ignored.
  if (!GlowMayShow(skinData) || indexes.empty() || indexes[0] < 0) return -1;
  TsSkinManager* manager = skinData->ReadSkinManager();
  if (!manager->IsValidImgIndex(indexes[0])) return -1;
  return AddShownGlow(std::make_unique<TacGlowEffect>(skinData, manager), realRect, indexes[0],
                      margin, alpha, wndHandle);
}

TacGlowEffect* GlowEffectOf(std::int32_t id) { return GlowEffects().At(id); }

void HideGlowWindow(std::int32_t& id, bool doAnimation) {
  TacGlowEffect* glow = GlowEffects().At(id);
  if (glow == nullptr) return;
  // The skin data may have gone since the glow was shown. Data that is not live counts as null,
  // which skips both the fade and the timer stop.
  TsCommonData* data = TsCommonData::IsLive(glow->SkinData) ? glow->SkinData : nullptr;
  TsSkinManager* manager = glow->SkinManager;
  if (doAnimation && data != nullptr && manager != nullptr && !BeingDestroyed(manager) &&
      manager->Effects()->AllowAnimation && !ApplicationTerminating() &&
      (data->AnimTimer == nullptr || data->AnimTimer->ThreadType == 1)) {
    // The glow fades on its data's timer; the fade's last step hides it without animation.
    const std::int32_t remaining =
        PrepareAnimTimer(data->AnimTimer, dynamic_cast<TComponent*>(data->FOwnerObject), false);
    TacThreadedTimer* timer = data->AnimTimer;
    // On this path id is not reset. When there is no timer or its state is 0, nothing runs and the
    // glow stays shown.
    if (timer != nullptr && timer->State != 0) {
      timer->InitData(data, remaining, false, 0, GlowFadeStep);
      timer->ThreadType = 1;
      timer->TimeHandler();
    }
    return;
  }
  // The slot is emptied before the effect is deleted, and the effect's destructor releases its
  // window; the id is never given again.
  std::unique_ptr<TacGlowEffect> taken(GlowEffects().Take(id));
  taken.reset();
  id = -1;
  // Any animation still running on the skin data is stopped as well.
  if (data != nullptr && data->AnimTimer != nullptr) StopAnimation(data->AnimTimer);
}

void SetGlowAlpha(std::int32_t id, Byte alpha) {
  TacGlowEffect* glow = GlowEffects().At(id);
  if (glow == nullptr || glow->Wnd == nullptr || !glow->Wnd->HandleAllocated()) return;
  UpdateLayeredWindowBitmap(glow->Wnd->Handle(), glow->AlphaBmp.get(), alpha, nullptr);
}

void ClearGlowEffects(bool freeWindows) {
  // Returns while a glow window is being freed, because freeing may dispatch messages that call
  // here again.
  if (GlowWindowFreeing) return;
  // TakeAll empties the table and moves the numbering on before any deletion, so callbacks made
  // during deletion find an empty table.
  for (TacGlowEffect* glow : GlowEffects().TakeAll()) {
    std::unique_ptr<TacGlowEffect> owned(glow);
    // With freeWindows the form is deleted here directly. Otherwise the destructor's ReleaseWindow
    // chooses between deleting it and releasing it.
    if (freeWindows && owned->Wnd != nullptr) {
      GlowWindowFreeing = true;
      TacGlowForm* wnd = owned->Wnd;
      owned->Wnd = nullptr;
      delete wnd;
      GlowWindowFreeing = false;
    }
    // Live skin data forgets its glow id, so it holds no id for a glow that is gone.
    if (TsCommonData::IsLive(owned->SkinData)) owned->SkinData->GlowID = -1;
  }
}

void StartGlowWindowsUnit() {
  TSkinLayerRoutines& t = SkinLayerRoutines();
  // The lambdas adapt the table's parameter order (data, parent window, alpha, margin) to these
  // functions.
  t.ShowGlowWindow = [](const TRect& r, const String& sectionName, const String& elementName,
                        TsCommonData* data, HWND parentWnd, Byte alpha, std::int32_t margin) {
    return ShowGlowWindow(r, sectionName, elementName, margin, alpha, parentWnd, data);
  };
  t.HideGlowWindow = [](std::int32_t& id, bool animated) { HideGlowWindow(id, animated); };
  t.SetGlowAlpha = [](std::int32_t id, Byte alpha) { SetGlowAlpha(id, alpha); };
  t.ClearGlowEffects = [](bool freeWindows) { ClearGlowEffects(freeWindows); };
}

void StopGlowWindowsUnit() {
  // Glows are cleared without freeing their windows directly, so each window goes through
  // ReleaseWindow; then each table entry gets its default back.
  ClearGlowEffects(false);
  const TSkinLayerRoutines defaults = DefaultSkinLayerRoutines();
  TSkinLayerRoutines& t = SkinLayerRoutines();
  t.ShowGlowWindow = defaults.ShowGlowWindow;
  t.HideGlowWindow = defaults.HideGlowWindow;
  t.SetGlowAlpha = defaults.SetGlowAlpha;
  t.ClearGlowEffects = defaults.ClearGlowEffects;
}
