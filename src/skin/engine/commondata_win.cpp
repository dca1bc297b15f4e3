// The per-control skin state: its links and window property, the section and its indexes, the
// update bracket, invalidation, the skin's colours on the owner, and the hot state.
#include "skin/engine/commondata.h"
#include "skin/engine/outereffects.h"

#include <unordered_map>
#include <unordered_set>

#include "skin/engine/animtimer.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "base/strutils.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/wincontrol.h"

namespace {

// Kept as objects, so that any object a timer animates can be tested before it is looked at.
std::unordered_set<const TObject*>& LiveData() {
  // Pointers are held as TObject so that ClearTimerLink can test the raw object a timer hands it
  // before casting.
  static std::unordered_set<const TObject*> live;
  return live;
}

// Maps a window handle to the data that last set "ACSDATA" on it; OfWindow reads only this map.
std::unordered_map<HWND, TsCommonData*>& DataOfWindows() {
  static std::unordered_map<HWND, TsCommonData*> windows;
  return windows;
}

void ForgetWindowsOf(const TsCommonData* data) {
  // Drops every handle mapped to data, since one object may have registered more than one handle
  // over its life.
  std::erase_if(DataOfWindows(), [data](const auto& entry) { return entry.second == data; });
}

// The timer's back link goes when the timer is freed first.
void ClearTimerLink(TObject* data, TacThreadedTimer* timer) {
  // Only an object still in the live set is cast, and its link is cleared only if it still points
  // at the timer being freed.
  if (LiveData().count(data) == 0) return;  // not skin data, or freed already
  auto owner = static_cast<TsCommonData*>(data);
  if (owner->AnimTimer == timer) owner->AnimTimer = nullptr;
}

const bool TimerLinkHooked = [] {
  TacThreadedTimer::ClearAnimDataLink = ClearTimerLink;
  return true;
}();

}  // namespace

bool BeingDestroyed(const TComponent* c) {
  return c != nullptr && c->ComponentState().Contains(csDestroying);
}

TsCommonData::TsCommonData(TObject* owner, bool createCacheBmp) : FOwnerObject(owner) {
  (void)TimerLinkHooked;
  // The object is registered as live before anything else, so it can be found as soon as it
  // exists.
  LiveData().insert(this);
  FOwnerControl = dynamic_cast<TControl*>(owner);
  // For a windowed owner, the window procedure it has at construction is kept in WndProc.
  if (auto win = dynamic_cast<TWinControl*>(FOwnerControl)) WndProc = win->WindowProc();
  if (createCacheBmp) FCacheBmp = NewDibBitmap32(0, 0);
  // This does nothing yet when the owner has no window handle; Loaded calls it again later.
  InitCommonProp();
}

TsCommonData::~TsCommonData() {
  // The property is removed while the owner links still exist, because OwnerHandle needs them to
  // find the window. The links are cleared only afterwards.
  RemoveCommonProp();
  SkinIndex = -1;
  FSkinManager = nullptr;
  ClearLinks();
  if (AnimTimer != nullptr && !AnimTimer->Destroyed) {
    TacThreadedTimer* timer = AnimTimer;
    // AnimTimer is cleared before the delete, so a ClearTimerLink callback made while the timer is
    // freed finds no match. A timer already marked Destroyed is not deleted again.
    AnimTimer = nullptr;
    delete timer;
  }
  FCacheBmp.reset();
  // No glow outlives the skin data that showed it.
  SkinLayerRoutines().HideGlowWindow(GlowID, false);
  // RemoveCommonProp returns early while the application terminates, so the map entries are
  // dropped here as well.
  ForgetWindowsOf(this);
  LiveData().erase(this);
}

bool TsCommonData::IsLive(const TsCommonData* data) {
  return data != nullptr && LiveData().count(static_cast<const TObject*>(data)) != 0;
}

TsCommonData* TsCommonData::OfWindow(HWND wnd) {
  auto it = DataOfWindows().find(wnd);
  return it == DataOfWindows().end() ? nullptr : it->second;
}

void TsCommonData::InitCommonProp() {
  const HWND handle = OwnerHandle();
  if (handle == nullptr) return;
  // A WndProc captured in the constructor is kept; it is read from the control only when still
  // empty.
  if (!WndProc)
    if (auto win = dynamic_cast<TWinControl*>(FOwnerControl)) WndProc = win->WindowProc();
  ::SetPropW(handle, L"ACSDATA", this);
  // A later call for the same handle from another object replaces the entry, so the last caller
  // wins.
  DataOfWindows()[handle] = this;
}

void TsCommonData::RemoveCommonProp() {
  if (ApplicationTerminating()) return;
  const HWND handle = OwnerHandle();
  // The property is removed only if it still points at this object, so data that took the window
  // over keeps its own.
  if (handle != nullptr && ::GetPropW(handle, L"ACSDATA") == this)
    ::RemovePropW(handle, L"ACSDATA");
  ForgetWindowsOf(this);
}

void TsCommonData::ClearLinks() {
  FOwnerControl = nullptr;
  FOwnerObject = nullptr;
  FSWHandle = nullptr;
}

HWND TsCommonData::OwnerHandle() const {
  // With no owner control, or while that control is being destroyed, the stored FSWHandle is used.
  // A graphic control otherwise has no handle and gets nullptr.
  if (FOwnerControl == nullptr || BeingDestroyed(FOwnerControl)) return FSWHandle;
  auto win = dynamic_cast<TWinControl*>(FOwnerControl);
  return win != nullptr && win->HandleAllocated() ? win->Handle() : nullptr;
}

void TsCommonData::Loaded(bool updateColors) {
  Loading = false;
  ResolveSection();
  if (Skinned() && FOwnerControl != nullptr && FOwnerControl->Parent() != nullptr &&
      !FOwnerControl->ComponentState().Contains(csLoading)) {
    // Adoption is requested only for windowed controls that are skinned, have a parent and are not
    // loading.
    if (dynamic_cast<TWinControl*>(FOwnerControl) != nullptr) RequestControlAdoption(FOwnerControl);
    if (updateColors) ApplySkinColors(false);
  }
  InitCommonProp();
}

TsSkinManager* TsCommonData::ReadSkinManager() const {
  return FSkinManager != nullptr ? FSkinManager : TsSkinManager::DefaultManager();
}

bool TsCommonData::Skinned(bool checkSkinActive) const {
  TsSkinManager* manager = ReadSkinManager();
  // This is false when there is no manager, the manager or the owner component is being destroyed,
  // or SkinIndex is not a valid index of the manager. With checkSkinActive, the skin must also be
  // active.
  if (manager == nullptr || BeingDestroyed(manager) || !manager->IsValidSkinIndex(SkinIndex))
    return false;
  if (auto owner = dynamic_cast<TComponent*>(FOwnerObject); BeingDestroyed(owner)) return false;
  return !checkSkinActive || manager->CommonSkinData.Active;
}

bool TsCommonData::IsAnimating() const { return AnimTimer != nullptr && AnimTimer->Enabled(); }

void TsCommonData::EmptyCache() {
  if (FCacheBmp) FCacheBmp->SetSize(0, 0);
}

void TsCommonData::WriteSkinSection(const String& value) {
  // The incoming value is compared before upper-casing, so assigning "edit" over "EDIT" still runs
  // the whole refresh. The old glow is hidden first because it belongs to the previous section.
  if (value == FSkinSection) return;
  SkinLayerRoutines().HideGlowWindow(GlowID, false);
  FSkinSection = UpperCase(value);
  TsSkinManager* manager = ReadSkinManager();
  if (manager != nullptr && !manager->gd.empty())
    UpdateIndexes(true);
  else
    SkinIndex = -1;
  TControl* owner = FOwnerControl;
  // An owner that is not yet placed, is loading or reading, or is being destroyed gets no
  // messages. A provider only has its background marked changed.
  if (owner == nullptr || owner->Parent() == nullptr ||
      owner->ComponentState().Contains(csLoading) ||
      owner->ComponentState().Contains(csReading) || BeingDestroyed(owner)) {
    if (dynamic_cast<TacProviderBase*>(FOwnerObject) != nullptr) BGChanged = true;
    return;
  }
  // A windowed control's cache is emptied, and every child is told its background changed, since
  // they paint from it.
  if (auto win = dynamic_cast<TWinControl*>(owner)) {
    EmptyCache();
    TMessage message{SM_SKINCMD, SkinCommandWParam(SKINCMD_SETBGCHANGED, 1), 0, 0};
    BroadcastToChildControls(win, message);
  }
  // With neither an update nor loading under way, the owner gets a refresh command when the new
  // index is valid and a removal command otherwise, with the manager in lParam. During an update
  // only the state colours are applied.
  if (!FUpdating && !Loading) {
    const bool refresh = manager != nullptr && !manager->gd.empty() && manager->IsValidSkinIndex(SkinIndex);
    owner->Perform(SM_SKINCMD,
                   SkinCommandWParam(refresh ? SKINCMD_SKINREFRESH : SKINCMD_SKINREMOVED, refresh ? 1 : 0),
                   reinterpret_cast<LPARAM>(manager));
  } else if (!Loading) {
    ApplyStateColors(false);
  }
}

void TsCommonData::WriteSkinManager(TsSkinManager* value) {
  if (value == FSkinManager) return;
  // The default manager is stored as nil, so ReadSkinManager keeps following whichever manager is
  // the default.
  FSkinManager = value == TsSkinManager::DefaultManager() ? nullptr : value;
  // While the owner loads, only the manager is stored; Loaded resolves the indexes later.
  if (FOwnerControl != nullptr && FOwnerControl->ComponentState().Contains(csLoading)) return;
  if (value != nullptr && !value->gd.empty())
    UpdateIndexes(true);
  else
    SkinIndex = -1;
  // Skin providers are not sent the refresh or removal command.
  if (dynamic_cast<TacProviderBase*>(FOwnerObject) != nullptr) return;
  if (FOwnerControl != nullptr && FOwnerControl->Parent() != nullptr && !BeingDestroyed(FOwnerControl)) {
    const bool refresh = value != nullptr && !value->gd.empty() && value->IsValidSkinIndex(SkinIndex);
    FOwnerControl->Perform(SM_SKINCMD, SkinCommandWParam(refresh ? SKINCMD_SKINREFRESH : SKINCMD_SKINREMOVED),
                           reinterpret_cast<LPARAM>(value));
  }
}

void TsCommonData::ResolveSection() {
  // An explicit section is looked up directly.
  if (!FSkinSection.empty()) {
    UpdateIndexes(true);
    return;
  }
  // Kinds that name their default section themselves, and those with a fixed one.
  static const std::pair<int, int> OwnDefault[] = {
      {2, 10},   {12, 14},  {32, 34},  {51, 51},  {53, 54},  {57, 59},   {74, 76},
      {78, 78},  {81, 85},  {92, 94},  {132, 141}, {143, 143}, {151, 151}, {161, 161},
      {165, 165}, {226, 227}};
  // For a kind in one of these ranges the empty section is kept, and UpdateIndexes asks the
  // control for its default section; COC 83, for example, falls in 81..85.
  for (auto [first, last] : OwnDefault)
    if (COC >= first && COC <= last) {
      UpdateIndexes(true);
      return;
    }
  static const std::pair<int, const char16_t*> Fixed[] = {
      {18, u"COMBOBOX"}, {19, u"BAR"},        {20, u"BARTITLE"},   {50, u"CHECKBOX"},
      {152, u"CHECKBOX"}, {56, u"DRAGBAR"},   {98, u"TOOLBUTTON"}, {230, u"EDIT"}};
  for (auto [kind, name] : Fixed)
    if (COC == kind) {
      // For example, COC 50 and 152 both take the "CHECKBOX" section through WriteSkinSection. Any
      // other kind uses its owner's class name.
      WriteSkinSection(name);
      return;
    }
  if (FOwnerObject != nullptr) WriteSkinSection(FOwnerObject->ClassName());
}

void TsCommonData::UpdateIndexes(bool updateMain) {
  // A frame being designed shows its controls unskinned.
  if (auto component = dynamic_cast<TComponent*>(FOwnerObject);
      component != nullptr && component->ComponentState().Contains(csDesigning) &&
      GetOwnerFrame(component) != nullptr) {
    // Controls on a frame being designed stay unskinned whatever their section.
    SkinIndex = -1;
    return;
  }
  BGChanged = true;
  TsSkinManager* manager = ReadSkinManager();
  if (updateMain) {
    if (manager == nullptr || !manager->Active()) {
      SkinIndex = -1;
    } else if (!FSkinSection.empty()) {
      SkinIndex = manager->GetSkinIndex(FSkinSection);
    } else if (FOwnerControl != nullptr) {
      // The control answers its default section as index plus one, so an answer of 0 gives -1, no
      // section.
      SkinIndex = QuerySkinCommand(FOwnerControl, SKINCMD_GETDEFSECTION) - 1;
    } else {
      SkinIndex = -1;
    }
  }
  UpdateBGType();
  // BorderIndex follows the section's own border index, and is -1 whenever SkinIndex is not a
  // valid index.
  BorderIndex = SkinIndex < 0 || manager == nullptr || !manager->IsValidSkinIndex(SkinIndex)
                    ? -1
                    : manager->gd[SkinIndex].BorderIndex;
}

void TsCommonData::SelectFirstSection(std::initializer_list<StringView> names) {
  TsSkinManager* manager = ReadSkinManager();
  if (manager == nullptr) {
    SkinIndex = -1;
    return;
  }
  // Names are tried in order, skipping empty ones, and the first that the manager knows is taken.
  // If none is found, SkinIndex keeps the last lookup's answer and UpdateIndexes is not run.
  for (StringView name : names) {
    if (name.empty()) continue;
    SkinIndex = manager->GetSkinIndex(name);
    if (SkinIndex >= 0) {
      UpdateIndexes(false);
      return;
    }
  }
}

void TsCommonData::UpdateBGType() {
  TsSkinManager* manager = ReadSkinManager();
  BGType = manager == nullptr ? 0 : SectionBGType(*manager, SkinIndex);
}

void TsCommonData::NotifyOwner(std::uint32_t command) {
  if (auto provider = dynamic_cast<TacProviderBase*>(FOwnerObject))
    provider->ProcessMessage(SM_SKINCMD, SkinCommandWParam(command), 0);
  else if (FOwnerControl != nullptr)
    FOwnerControl->Perform(SM_SKINCMD, SkinCommandWParam(command), 0);
}

void TsCommonData::BeginUpdate() {
  // Calls nest through FUpdateCount; bit 0x800 of CtrlSkinState marks the bracket for code that
  // reads the state bits.
  ++FUpdateCount;
  FUpdating = true;
  CtrlSkinState |= 0x800;
  NotifyOwner(SKINCMD_BEGINUPDATE);
}

void TsCommonData::EndUpdate(bool repaint) {
  --FUpdateCount;
  FUpdating = false;
  CtrlSkinState &= ~0x800;
  // The owner is told that the update ended, and repainted, only when the count falls to zero or
  // below.
  if (FUpdateCount > 0) return;
  NotifyOwner(SKINCMD_ENDUPDATE);
  if (repaint) Invalidate(true);
}

bool TsCommonData::ReadUpdating() const {
  TsSkinManager* manager = ReadSkinManager();
  // At design time nothing ever counts as updating. Otherwise the object's own flag wins, then a
  // parent still preparing its background.
  if (manager == nullptr || manager->ComponentState().Contains(csDesigning)) return false;
  if (FUpdating) return true;
  if (FOwnerControl != nullptr) {
    if (BeingDestroyed(FOwnerControl) || FOwnerControl->Parent() == nullptr) return false;
    return QuerySkinCommand(FOwnerControl->Parent(), SKINCMD_ISBGPENDING) != 0;
  }
  if (auto provider = dynamic_cast<TacProviderBase*>(FOwnerObject))
    if (provider->Form != nullptr && provider->Form->Parent() != nullptr)
      return QuerySkinCommand(provider->Form->Parent(), SKINCMD_ISBGPENDING) != 0;
  return false;
}

bool TsCommonData::RefreshUpdating(bool clearFirst) {
  if (clearFirst) FUpdating = false;
  const bool updating = ReadUpdating();
  // A pending update found here sets FUpdating; it is cleared only when clearFirst is passed.
  if (updating) FUpdating = true;
  return updating;
}

void TsCommonData::Invalidate(bool updateNow) {
  if (Loading) return;
  // The two flag sets differ only by RDW_UPDATENOW (0x100), so with updateNow the window is
  // repainted before RedrawWindow returns.
  const UINT flags = updateNow ? 0x585 : 0x485;
  if (FOwnerControl != nullptr) {
    if (FOwnerControl->ComponentState().Contains(csLoading) || BeingDestroyed(FOwnerControl)) return;
    BGChanged = true;
    if (!CanRepaintControl(FOwnerControl)) return;
    if (auto win = dynamic_cast<TWinControl*>(FOwnerControl)) {
      if (win->HandleAllocated()) ::RedrawWindow(win->Handle(), nullptr, nullptr, flags);
    } else if (COC == 92) {
      FOwnerControl->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_INVALIDATE), 0);
    } else {
      FOwnerControl->Repaint();
    }
  } else if (auto provider = dynamic_cast<TacProviderBase*>(FOwnerObject)) {
    BGChanged = true;
    if (provider->Form != nullptr && provider->Form->HandleAllocated())
      ::RedrawWindow(provider->Form->Handle(), nullptr, nullptr, flags);
  }
}

namespace {
TColor Adjusted(TColor color, std::int32_t hue, std::int32_t saturation) {
  // Hue is shifted first and saturation changed on the result.
  return ChangeColorSaturation(ChangeColorHue(hue, color), saturation);
}
}  // namespace

void TsCommonData::ApplySkinColors(bool repaint) {
  auto win = dynamic_cast<TWinControl*>(FOwnerControl);
  if (FOwnerControl == nullptr || (win != nullptr && !win->HandleAllocated())) return;
  TsSkinManager* manager = ReadSkinManager();
  // Only kinds in the edit-colour set take the skin's colours. Nothing is set when both state 0
  // and state 2 are fully transparent, and kind 10 keeps its font colour.
  if (Skinned() && KindInSet(TKindSet::EditColor, COC)) {
    const TsProps& props = manager->gd[SkinIndex].Props;
    if (!(props[0].Transparency == 100 && props[2].Transparency == 100)) {
      const TColor color = Adjusted(props[0].Color, FHUEOffset, FSaturation);
      if (!FCustomColor && FOwnerControl->Color() != color) FOwnerControl->SetColor(color);
      const TColor font = Adjusted(props[0].FontColor.Color, FHUEOffset, FSaturation);
      if (!FCustomFont && COC != 10 && FOwnerControl->Font()->Color() != font)
        FOwnerControl->Font()->SetColor(font);
    }
  }
  if (repaint) Invalidate(true);
}

void TsCommonData::ApplyStateColors(bool keepRedraw) {
  if (FOwnerControl == nullptr) return;
  const bool visible = FOwnerControl->Visible();
  // Redrawing of a visible owner is suspended around both changes unless keepRedraw, so they show
  // as one repaint.
  if (!keepRedraw && visible) FOwnerControl->Perform(WM_SETREDRAW, 0, 0);
  TsSkinManager* manager = ReadSkinManager();
  if (SkinIndex >= 0 && manager != nullptr && manager->IsValidSkinIndex(SkinIndex)) {
    // IsControlHot yields 0 or 1, which selects the normal or hot state's colours.
    const TsGenState& state = manager->gd[SkinIndex].Props[IsControlHot(this)];
    if (!FCustomColor) FOwnerControl->SetColor(state.Color);
    if (!FCustomFont && state.FontColor.Color != FOwnerControl->Font()->Color()) {
      // Bit 0x2000 is set only while the library changes the font colour, so font-change handling
      // can tell this change from the user's.
      CtrlSkinState |= 0x2000;
      FOwnerControl->Font()->SetColor(state.FontColor.Color);
      CtrlSkinState &= ~0x2000;
    }
  }
  if (!keepRedraw && visible) FOwnerControl->Perform(WM_SETREDRAW, 1, 0);
}

void TsCommonData::SetCustomFlag(int index, bool value) {
  bool& flag = index == 0 ? FCustomColor : FCustomFont;
  if (flag == value) return;
  flag = value;
  if (FOwnerControl != nullptr && !FOwnerControl->ComponentState().Contains(csLoading) &&
      !Loading) {
    TColor& saved = index == 0 ? SavedColor : SavedFontColor;
    // Turning a custom flag on restores the colour saved earlier, if there is one. Otherwise, and
    // on turning it off, the owner's current colour is saved for a later restore.
    if (value && saved != clNone) {
      if (index == 0)
        FOwnerControl->SetColor(saved);
      else
        FOwnerControl->Font()->SetColor(saved);
    } else {
      saved = index == 0 ? FOwnerControl->Color() : FOwnerControl->Font()->Color();
    }
  }
  ApplySkinColors(true);
}

void TsCommonData::WriteColorTone(TColor value) {
  if (value == FColorTone) return;
  FColorTone = value;
  // Loaded(true) is rerun so that the skin's colours are applied again with the new tone, before a
  // deferred repaint.
  Loaded(true);
  Invalidate(false);
}

void TsCommonData::WriteAdjustment(int index, std::int32_t value) {
  std::int32_t& field = index == 0 ? FHUEOffset : FSaturation;
  if (value == field) return;
  field = value;
  Loaded(true);
  Invalidate(false);
}

std::int32_t IsControlHot(const TsCommonData* data) {
  if (data == nullptr || data->FOwnerControl == nullptr) return 0;
  const TControl* owner = data->FOwnerControl;
  // A control being designed, being destroyed or disabled is never hot. An own focus flag, or
  // holding the window focus, makes it hot, except that a focused panel stays normal.
  if (owner->ComponentState().Contains(csDesigning) || BeingDestroyed(owner) || !owner->Enabled())
    return 0;
  if (data->FFocused) return 1;
  auto win = dynamic_cast<const TWinControl*>(owner);
  if (win != nullptr && win->HandleAllocated() &&
      const_cast<TWinControl*>(win)->Handle() == ::GetFocus())
    return dynamic_cast<const TCustomPanel*>(owner) != nullptr ? 0 : 1;
  TsSkinManager* manager = data->ReadSkinManager();
  const bool noHover = manager != nullptr && manager->Options()->GetBoolOption(TacOptions::NoMouseHover);
  // Hover counts only when hover is not switched off and the kind is in neither the NoHover nor
  // the FocusHot set.
  return data->FMouseAbove && !noHover && !KindInSet(TKindSet::NoHover, data->COC) &&
                 !KindInSet(TKindSet::FocusHot, data->COC)
             ? 1
             : 0;
}

void StopAnimation(TsCommonData* data) {
  // This forwards to the timer overload with the data's AnimTimer; a nil data does nothing.
  if (data != nullptr) StopAnimation(data->AnimTimer);
}
