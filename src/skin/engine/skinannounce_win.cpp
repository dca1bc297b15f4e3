// Telling forms and controls about the skin: a new skin, a removed one, a refresh, a changed
// section; the update bracket that holds the telling back; the Active write and the
// adjustments that reload the skin.
#include <algorithm>

#include "base/strutils.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "ui/dialogs.h"

namespace {

// Builds an SM_SKINCMD message with the command in WParam's high word and the sending manager's
// pointer as LParam.
TMessage SkinMessage(TSkinCommand command, TsSkinManager* manager) {
  TMessage m;
  m.Msg = SM_SKINCMD;
  m.WParam = SkinCommandWParam(command);
  m.LParam = reinterpret_cast<LPARAM>(manager);
  return m;
}

}  // namespace

void TsSkinManager::SendNewSkin(bool repaint) {
  if (DesigningOrLoading()) return;
  if (IsDefault()) SkinLayerRoutines().ClearGlowEffects(false);
  // With repaint, forms are frozen before the broadcast and repainted by RepaintForms(false) at
  // the end; without it this method neither freezes nor repaints.
  if (repaint) FreezeFormsForSkinChange(this);
  if (FSkinableMenus) FSkinableMenus->FSkinBorderWidth = -1;
  // CommonSkinData.Active reads false while the forms handle SKINCHANGED, and true again before
  // the hook goes in and the forms repaint.
  CommonSkinData.Active = false;
  TMessage m = SkinMessage(SKINCMD_SKINCHANGED, this);
  BroadcastToForms(m);
  CommonSkinData.Active = true;
  InstallHook();
  if (repaint) RepaintForms(false);
}

void TsSkinManager::SendRemoveSkin() {
  // SkinRemoving stays true for the whole removal. The hook is removed and Active cleared before
  // SKINREMOVED goes out. The skin elements and gd are freed only after every form has had the
  // message, so handlers can still read the old sections.
  SkinRemoving = true;
  SkinLayerRoutines().ClearGlowEffects(false);
  UnInstallHook();
  CommonSkinData.Active = false;
  TMessage m = SkinMessage(SKINCMD_SKINREMOVED, this);
  BroadcastToForms(m);
  FreeSkinElements();
  gd.clear();
  SkinRemoving = false;
}

void TsSkinManager::RepaintForms(bool doLockForms) {
  // STOPANIMATION goes to every form first. While loading, the refresh reaches only skinned forms.
  // With doLockForms it runs inside a LockForms/UnlockForms bracket, and UnlockForms is passed
  // !NoAutoUpdate. Otherwise every form gets it plainly. Visible skinned dialogs are then redrawn
  // in full.
  const bool loading = ComponentState().Contains(csLoading);
  TMessage stop = SkinMessage(SKINCMD_STOPANIMATION, this);
  BroadcastToForms(stop);
  TMessage refresh = SkinMessage(SKINCMD_SKINREFRESH, this);
  if (loading) {
    BroadcastToSkinnedForms(refresh);
  } else if (doLockForms) {
    LockForms(this);
    BroadcastToForms(refresh);
    UnlockForms(this, !NoAutoUpdate);
  } else {
    BroadcastToForms(refresh);
  }
  for (HWND dialog : SkinLayerRoutines().VisibleSkinnedDialogs())
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}

void TsSkinManager::UpdateSkin(bool repaint) {
  // Does nothing while FActive is false, whatever repaint asks.
  if (FActive) SendNewSkin(repaint);
}

void TsSkinManager::UpdateSkinSection(const String& sectionName) {
  const String upper = UpperCase(sectionName);
  TMessage m;
  m.Msg = SM_SKINCMD;
  m.WParam = SkinCommandWParam(SKINCMD_SECTIONCHANGED);
  // LParam carries the upper-cased name, not the manager. The pointer is valid only until this
  // method returns.
  m.LParam = reinterpret_cast<LPARAM>(upper.c_str());
  BroadcastToForms(m);
}

// A plain flag with no counter: nested brackets end at the first EndUpdate.
void TsSkinManager::BeginUpdate() { NoAutoUpdate = true; }

void TsSkinManager::EndUpdate(bool repaint, bool allowAnimation) {
  NoAutoUpdate = false;
  TacFormAnimation& changing = *FAnimEffects->SkinChanging;
  const bool animated = changing.FActive;
  // Clearing SkinChanging's FActive holds only for this UpdateSkin call. It is put back
  // afterwards, so the form's own animation setting survives.
  if (!allowAnimation) changing.FActive = false;
  UpdateSkin(repaint);
  changing.FActive = animated;
  OnAfterChange(this);
}

void TsSkinManager::ReloadAndRepaint() {
  if (!FActive || DesigningOrLoading()) return;
  // SkinChangeInProgress is cleared again if the reload throws, and the exception goes on to the
  // caller.
  SkinChangeInProgress = true;
  try {
    if (PackedFileExists()) ReloadPackedSkin();
    else ReloadSkin();
  } catch (...) {
    SkinChangeInProgress = false;
    throw;
  }
  SendNewSkin(true);
  SkinChangeInProgress = false;
  // Inside an update bracket, OnAfterChange and the final repaint are left to EndUpdate.
  if (!NoAutoUpdate) {
    OnAfterChange(this);
    RepaintForms(true);
  }
}

void TsSkinManager::UpdateCommonDialogsSwitch() {
  if (!IsDefault()) return;
  // Only the default manager writes the switch. It is false only when srStdDialogs is set and the
  // manager is active.
  UseLatestCommonDialogs = !(FSkinningRules.Contains(srStdDialogs) && FActive);
}

void TsSkinManager::SetActive(bool value) {
  if (value != FActive) {
    if (value) {
      FActive = true;
      SetSkinName(FSkinName);
      return;  // the write told the skin list
    }
    // Turning off with no skin name clears FActive and tells the skin list, but sends no removal
    // and fires no OnDeactivate.
    FActive = false;
    if (!FSkinName.empty()) {
      if (!ComponentState().Contains(csLoading)) SendRemoveSkin();
      InitConstantIndexes();
      UpdateCommonDialogsSwitch();
      if (!ComponentState().Contains(csDesigning)) OnDeactivate(this);
    }
  }
  // Also reached when value equals FActive, so the skin list is told even when nothing changed.
  SkinListController->SendSkinChanged();
}

void TsSkinManager::Loaded() {
  TComponent::Loaded();
  // Active is read before the new skin is sent, so OnActivate fires only when this load is what
  // made the skin active.
  const bool wasActive = CommonSkinData.Active;
  if (FOptions->ScaleMode() != smOldMode && SetProcessDPIAwareProc != nullptr) SetProcessDPIAwareProc();
  if (FSkinDirectory.empty()) FSkinDirectory = u"c:\\Skins";
  if (FMenuSupport && FMenuSupport->IcoLineSkin().empty()) FMenuSupport->SetIcoLineSkin(u"ICOLINE");
  SyncThirdPartyLists(false);
  if (FActive && !FSkinName.empty()) SendNewSkin(false);
  UpdateCommonDialogsSwitch();
  SkinListController->UpdateData(true);
  SkinListController->SendSkinChanged();
  if (CommonSkinData.Active && !wasActive && !ComponentState().Contains(csDesigning)) OnActivate(this);
}

void TsSkinManager::SetSkinnedPopups(bool value) {
  FSkinnedPopups = value;
  // Menus already made take the skin when it is switched on; switching off leaves them be.
  if (value && IsDefault() && !ComponentState().Contains(csDesigning) && FSkinableMenus)
    FSkinableMenus->UpdateMenus();
}

void OptionsChanged(TsSkinManager* manager, TacOptionsChange change) {
  // Nothing is sent while loading. A scroll-size change sends only FRAMECHANGED. A button-size
  // change repaints even inside an update bracket, and any other change repaints only outside one.
  if (manager->ComponentState().Contains(csLoading)) return;
  if (change == ocScrollSize) {
    TMessage m = SkinMessage(SKINCMD_FRAMECHANGED, manager);
    BroadcastToForms(m);
  } else if (change == ocButtonsSize || !manager->NoAutoUpdate) {
    manager->RepaintForms(false);
  }
}

void TsSkinManager::SetBrightness(std::int32_t value) {
  // The value is clamped before the comparison: 150 while FBrightness is already 100 does nothing.
  // Hue and saturation are not clamped here.
  value = std::clamp(value, -100, 100);
  if (value == FBrightness) return;
  FBrightness = value;
  ReloadAndRepaint();
}

void TsSkinManager::SetHueOffset(std::int32_t value) {
  if (value == FHueOffset) return;
  FHueOffset = value;
  ReloadAndRepaint();
}

void TsSkinManager::SetSaturation(std::int32_t value) {
  if (value == FSaturation) return;
  FSaturation = value;
  ReloadAndRepaint();
}

void TsSkinManager::SetCommonSections(TStringList* value) {
  FCommonSections->Clear();
  if (value != nullptr) {
    // Lines are kept without blanks, comments (";") as they are.
    for (int i = 0; i < value->Count(); ++i) {
      String line = value->Strings(i);
      // Every space is removed from a line not starting with ';': " Color = 1" becomes "Color=1".
      // Empty lines are kept.
      if (!line.empty() && line[0] != u';') std::erase(line, u' ');
      FCommonSections->Add(line);
    }
  }
  // Rewriting the skin name reloads the skin with the new sections.
  SetSkinName(FSkinName);
}

void TsSkinManager::SetExtendedBorders(bool value) {
  if (value == FExtendedBorders) return;
  FExtendedBorders = value;
  // While the skin is not active only the field changes; the reload waits for the next load.
  if (!CommonSkinData.Active) return;
  SkinChangeInProgress = true;
  // The packed flag is refreshed before CheckShadows and the reload that both depend on it.
  SkinIsPacked = PackedFileExists();
  CheckShadows();
  try {
    if (SkinIsPacked) ReloadPackedSkin();
    else ReloadSkin();
  } catch (...) {
    SkinChangeInProgress = false;
    throw;
  }
  SkinChangeInProgress = false;
  const auto& state = ComponentState();
  if (!state.Contains(csLoading) && !state.Contains(csDesigning) && !state.Contains(csDestroying)) RepaintForms(true);
}
