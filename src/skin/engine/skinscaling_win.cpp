// Display scaling: a new ScaleMode rescales the library's metrics, every alpha image list and
// the controls of every skinned form, each from the percentage it is at to the manager's.
#include "skin/engine/skinmanager.h"

#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "skin/graphics/glyphs.h"
#include "ui/forms.h"
#include "ui/screen.h"
#include "ui/wincontrol.h"

namespace {

// Gives an index into ScalePercents: smAuto takes the system font scale clamped to 0..3 (5 gives
// 3), smOldMode gives 0, and any other mode gives its own ordinal.
std::int32_t StepOfMode(TacScaleMode mode, std::int32_t sysFontScale) {
  switch (mode) {
    case smAuto: return std::clamp(sysFontScale, 0, 3);
    case smOldMode: return 0;
    default: return static_cast<std::int32_t>(mode);
  }
}

// The bits a frozen provider adds to FFormState; the release clears both.
constexpr std::uint32_t FrozenForScaling = 0x1180;
constexpr std::uint32_t LockedForScaling = 0x10000;

// While the forms are rescaled they neither paint nor animate; released, they paint anew.
void FreezeProviderForScaling(TacProviderBase* provider, std::intptr_t release) {
  if (release == 0) {
    provider->SetFormState(provider->FFormState | FrozenForScaling);
    provider->SetFormState(provider->FFormState | LockedForScaling);
    if (provider->BorderForm != nullptr) provider->BorderForm->UpdateExBordersPos(false, 255);
    provider->FInAnimation = true;
  } else {
    provider->SetFormState(provider->FFormState & ~(FrozenForScaling | LockedForScaling));
    if (provider->FCommonData != nullptr) provider->FCommonData->BGChanged = true;
    if (provider->Form != nullptr && provider->Form->HandleAllocated())
      SendSkinCommand(provider->Form->Handle(), SKINCMD_PREPARECACHE, 0);
    provider->SetFormState(0);
  }
  // Ex-borders are marked as showing only while frozen, and redraw is off for just that time.
  if (provider->BorderForm != nullptr) provider->BorderForm->ExBorderShowing = release == 0;
  if (provider->Form != nullptr && provider->Form->HandleAllocated())
    SetWindowRedraw(provider->Form->Handle(), release == 0 ? FALSE : TRUE);
}


}  // namespace

void ScaleModeWritten(TacOptions& options, TsSkinManager* owner, TacScaleMode value) {
  if (owner != nullptr && owner->Options() == &options) {
    owner->ChangeScaleMode(value);
  } else {
    options.StoreScaleMode(value);
  }
}

void TsSkinManager::ChangeScaleMode(TacScaleMode value) {
  // The same mode returns at once, with no event and no rescale.
  if (value == FOptions->ScaleMode()) return;
  const TacScaleMode oldMode = FOptions->ScaleMode();
  // Taken before the new mode is stored, so it is the percentage in effect now.
  const std::int32_t oldPercent = ScalePercents[std::clamp(GetScale(), 0, 3)];
  const std::int32_t newPercent = ScalePercents[StepOfMode(value, SysFontScale)];
  if (OnScaleModeChange) {
    TScaleChangeData data{oldMode, value, oldPercent, newPercent};
    OnScaleModeChange(this, data);
  }
  FOptions->StoreScaleMode(value);
  // At design time only the mode is stored. Library metrics are rescaled only for the default
  // manager, and while loading nothing more is done.
  if (ComponentState().Contains(csDesigning)) return;
  if (IsDefault()) RescaleLibraryMetrics(oldPercent, newPercent);
  if (ComponentState().Contains(csLoading)) return;
  BeginUpdate();
  // Forms are frozen first, then image lists and forms are rescaled and the skin repainted, then
  // they are released. The release turns redraw back on and has the caches rebuilt.
  ForEachSkinnedForm(this, FreezeProviderForScaling, 0);
  UpdateAllScale();
  ReloadAndRepaint();
  ForEachSkinnedForm(this, FreezeProviderForScaling, 1);
  EndUpdate(true, false);
}

void TsSkinManager::RescaleLibraryMetrics(std::int32_t oldPercent, std::int32_t newPercent) {
  ArrowGlyphWidth = ::MulDiv(ArrowGlyphWidth, newPercent, oldPercent);
  // The height is half the width rounded up: width 9 going from 100 to 125 percent becomes 11, and
  // the height 6.
  ArrowGlyphHeight = ArrowGlyphWidth / 2 + ArrowGlyphWidth % 2;
  MenuItemSpacing = ::MulDiv(MenuItemSpacing, newPercent, oldPercent);
  SmoothArrowSize = ::MulDiv(SmoothArrowSize, newPercent, oldPercent);
  // This line goes through ScaleInt and does not use the two percentages.
  CommonSkinData.ArrowLineWidth = ScaleInt(CommonSkinData.ArrowLineWidth, 0);
  if (Screen != nullptr) {
    TFont* font = Screen->MessageFont();
    font->SetHeight(::MulDiv(font->Height(), newPercent, oldPercent));
  }
}

void TsSkinManager::UpdateScale(TWinControl* ctrl, std::int32_t currentScale) {
  if (ctrl == nullptr) return;
  // A reply of 0 means the control keeps no scale, so the caller's value is used. A value equal to
  // the target, or a non-positive one, stops here, which also keeps MulDiv from dividing by zero.
  std::int32_t current = static_cast<std::int32_t>(
      ctrl->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETSCALE), 0));
  if (current == 0) current = currentScale;
  const std::int32_t target = ScalePercents[std::clamp(GetScale(), 0, 3)];
  if (current == target || current <= 0) return;
  // Sizes are worked out before ChangeScale, and SetBounds keeps the old position: 300 wide going
  // from 100 to 150 becomes 450.
  const int newWidth = ::MulDiv(ctrl->Width(), target, current);
  const int newHeight = ::MulDiv(ctrl->Height(), target, current);
  const TRect oldBounds = ctrl->BoundsRect();
  RECT oldScreen{};
  const bool hasWindow = ctrl->HandleAllocated();
  // The old screen rectangle is used afterwards to repaint what a smaller control uncovers.
  if (hasWindow) ::GetWindowRect(ctrl->Handle(), &oldScreen);
  const bool allowAnimation = FEffects->AllowAnimation;
  FEffects->AllowAnimation = false;
  const bool hide = ctrl->Visible() && hasWindow;
  if (hide) ::SetWindowPos(ctrl->Handle(), nullptr, 0, 0, 0, 0, 0x97);
  ctrl->DisableAlign();
  ctrl->ChangeScale(target, current);
  ctrl->SetBounds(oldBounds.Left, oldBounds.Top, newWidth, newHeight);
  // Stores the new scale in the control, so the next SKINCMD_GETSCALE reports it and a repeated
  // call does nothing.
  ctrl->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_SETSCALE), target);
  ctrl->EnableAlign();
  if (hide) ::SetWindowPos(ctrl->Handle(), nullptr, 0, 0, 0, 0, 0x57);
  // What the control no longer covers shows the windows behind it again.
  if (target < current && hasWindow)
    ::RedrawWindow(nullptr, &oldScreen, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  FEffects->AllowAnimation = allowAnimation;
}

void TsSkinManager::UpdateAllScale() {
  ForEachAlphaImageList([](TsAlphaImageList& list, std::int32_t step) { ScaleImageList(list, step); },
                        GetScale());
  // A copy: rescaling a form may make or free skinned forms.
  const std::vector<TCustomForm*> forms = SkinnedForms();
  // 100 is used for forms that do not report a scale of their own.
  for (TCustomForm* form : forms) UpdateScale(form, 100);
}
