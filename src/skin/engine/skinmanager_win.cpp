// The skin manager as an object: its construction steps, the default-manager rule, its stored
// settings, the class lists, the skin folder and the scroll-bar sizes.
#include "skin/engine/skinmanager.h"

#include <algorithm>

#include "base/numbers.h"
#include "skin/engine/commondata.h"
#include "skin/engine/managerrules.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconvertor.h"
#include "skin/engine/sysredirect.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/system_win.h"
#include "ui/controls.h"
#include "ui/extctrls.h"

namespace {
// The process's default manager: BecomeDefault sets it, and only the destructor of the manager it
// points to resets it to nil. A manager that is no longer the default therefore leaves it alone
// when freed.
TsSkinManager* TheDefaultManager = nullptr;

// The registry's AppliedDPI value goes through SysFontScaleFromDpi. When the read raises an
// Exception the scale is 0, the same value GetScale gives in the old mode.
std::int32_t ReadSysFontScale() {
  try {
    return SysFontScaleFromDpi(ReadRegistryInteger(
        HKEY_CURRENT_USER, u"Control Panel\\Desktop\\WindowMetrics", u"AppliedDPI"));
  } catch (const Exception&) {
    return 0;  // a value of another type counts as none
  }
}


// The default manager's scale as the image lists below the engine ask for it.
class TDefaultManagerScaler : public TImageListScaler {
 public:
  // BecomeDefault installs this scaler as DefaultListScaler together with TheDefaultManager, and
  // the default's destructor clears both together. So its methods read the default manager
  // directly.
  std::int32_t GetScale() const override { return TheDefaultManager->GetScale(); }
  std::int32_t ScaleValue(std::int32_t value) const override {
    return TheDefaultManager->ScaleInt(value, 0);
  }
  bool CheckEmptyAlpha() const override {
    return TheDefaultManager->Options()->GetBoolOption(TacOptions::CheckEmptyAlpha);
  }
} DefaultManagerScaler;

}  // namespace

TsSkinManager* TsSkinManager::DefaultManager() { return TheDefaultManager; }

// The owned objects are made before the default rule is applied, because BecomeDefault publishes
// FOptions as DefaultManagerOptions along with the error routine.
TsSkinManager::TsSkinManager(TComponent* owner) : TComponent(owner) {
  FEffects = std::make_unique<TacSkinEffects>();
  FEffects->Manager = this;
  FThirdParty = std::make_unique<TsThirdPartyList>();
  SysFontScale = ReadSysFontScale();
  // Each class list starts empty and case-sensitive; AfterConstruction fills them from the
  // ThirdParty strings.
  for (auto& list : ThirdLists) {
    list = std::make_unique<TStringList>();
    list->SetCaseSensitive(true);
  }
  CommonSkinData.SysInactiveBorderColor = ::GetSysColor(COLOR_INACTIVEBORDER);
  FInternalSkins = std::make_unique<TsStoredSkins>(this);
  // Any change the stored skins report is raised as this manager's OnSkinListChanged, the same
  // event SetSkinDirectory and SetSkinsFilter raise.
  FInternalSkins->OnChanged = [this] { OnSkinListChanged(this); };
  FCommonSections = std::make_unique<TStringList>();
  FCommonSections->SetCaseSensitive(true);
  // Every section index is -1 until a skin is loaded.
  ConstData.Sections.fill(-1);
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  FMenuSupport = layers.CreateMenuSupport();
  FOptions = std::make_unique<TacOptions>(this);
  FScrollsOptions = std::make_unique<TacScrollBarsSupport>(this);
  FButtonsOptions = std::make_unique<TacButtonsSupport>(this);
  FLabelsOptions = std::make_unique<TacLabelsSupport>(this);
  FAnimEffects = std::make_unique<TacAnimEffects>();
  FAnimEffects->Manager = this;
  SkinListController = std::make_unique<TacSkinListController>(this);
  // Only the first manager of the process becomes the default and hooks the application window.
  // Later ones stay non-default until SetIsDefault(true) is called on them.
  if (TheDefaultManager == nullptr) {
    BecomeDefault();
    HookMainWindow();
  }
  FSkinableMenus = layers.CreateSkinableMenus(this);
  // The 100 ms timer drives CheckHotControl.
  TimerCheckHot = new TTimer(this);
  TimerCheckHot->SetInterval(100);
  TimerCheckHot->SetOnTimer(TNotifyEvent(this, &TsSkinManager::CheckHotControl));
  // The skin data starts empty; SetIsDefault reads an empty gd as no skin loaded.
  gd.clear();
  ma.clear();
}

TsSkinManager::~TsSkinManager() {
  // Every form and control is told the skin is gone while the skin data still exists, so that
  // none keeps painting with a skin that no longer does.
  if (CommonSkinData.Active) SetActive(false);
  UnInstallHook();
  FActive = false;
  FExtendedBorders = false;
  FAnimEffects.reset();
  FInternalSkins.reset();
  FSkinableMenus.reset();
  delete TimerCheckHot;
  TimerCheckHot = nullptr;
  FEffects.reset();
  ShdaTemplate = TPixelBuffer();
  ShdiTemplate = TPixelBuffer();
  FCommonSections.reset();
  FMenuSupport.reset();
  FOptions.reset();
  FScrollsOptions.reset();
  FButtonsOptions.reset();
  FLabelsOptions.reset();
  SkinListController.reset();
  FreeSkinElements();
  // Only the default's destructor clears the process-wide pointers, the colour redirections and
  // the error routine. A non-default manager leaves the current default's state untouched.
  if (TheDefaultManager == this) {
    // Nothing may reach the palette of a manager that is gone.
    RemoveSysColorRedirects();
    FreeSysColorBrushes();
    SkinErrorRoutine() = nullptr;
    UnhookMainWindow();
    TheDefaultManager = nullptr;
    DefaultManagerOptions = nullptr;
    DefaultListScaler = nullptr;
    FollowDefaultGlyphOrder();
  }
  // The working lists are written back into ThirdParty before they are freed, which is why
  // FThirdParty is the last object reset.
  StoreThirdPartyLists();
  for (auto& list : ThirdLists) list.reset();
  // The brush is deleted only when one was made.
  if (WindowBrush != nullptr) ::DeleteObject(WindowBrush);
  FThirdParty.reset();
}

// Every process-wide pointer to the default is set in one place, and loading errors go to this
// manager's ShowLoadError. The previous default is not told, and its destructor no longer clears
// these pointers since they point elsewhere.
void TsSkinManager::BecomeDefault() {
  TheDefaultManager = this;
  DefaultManagerOptions = FOptions.get();
  DefaultListScaler = &DefaultManagerScaler;
  FollowDefaultGlyphOrder();
  SkinErrorRoutine() = [this](const String& text) { ShowLoadError(text); };
}

// Kinds whose ThirdParty string is empty get their default class list, and every kind's text is
// copied into ThirdLists. An empty SkinDirectory gets the fixed default folder.
void TsSkinManager::AfterConstruction() {
  SyncThirdPartyLists(false);
  if (FSkinDirectory.empty()) FSkinDirectory = u"c:\\Skins";
}

// Only a request for False while some default exists is ignored, so SetIsDefault(false) in a
// process with no default still makes this manager the default. After taking over, an inactive
// manager tells the forms the skin is removed, while an active one with loaded data sends the skin
// with a repaint.
void TsSkinManager::SetIsDefault(bool value) {
  if (!value && TheDefaultManager != nullptr) return;
  BecomeDefault();
  if (!FActive) SendRemoveSkin();
  else if (!gd.empty()) SendNewSkin(true);  // a manager without a skin has nothing to tell
}

// The stored property reads FExtendedBorders directly (see Published), so the setting survives on
// systems without layered windows while this getter reports False there.
bool TsSkinManager::ExtendedBorders() const { return FExtendedBorders && LayeredWindowsAvailable(); }

// An unchanged value does nothing. Otherwise the absolute path is stored in
// CommonSkinData.SkinPath, the skin list is rebuilt and OnSkinListChanged is raised.
void TsSkinManager::SetSkinDirectory(const String& value) {
  if (value == FSkinDirectory) return;
  FSkinDirectory = value;
  CommonSkinData.SkinPath = GetFullSkinDirectory();
  SkinListController->UpdateData(true);
  OnSkinListChanged(this);
}

// There is no equality check, so assigning the same filter still rebuilds the list and raises the
// event.
void TsSkinManager::SetSkinsFilter(TacSkinsFilter value) {
  FSkinsFilter = value;
  SkinListController->UpdateData(true);
  OnSkinListChanged(this);
}

String TsSkinManager::SkinInfo() const {
  if (!CommonSkinData.Active) return u"N/A";
  // The point as decimal separator, whatever the locale.
  String text = FloatToStr(CommonSkinData.Version);
  std::replace(text.begin(), text.end(), u',', u'.');
  return text;
}

// ThirdParty holds each kind's list as stored text and ThirdLists the parsed working copy;
// StoreThirdPartyLists copies the other way.
void TsSkinManager::SyncThirdPartyLists(bool reset) {
  for (int kind = 0; kind < ThirdPartyKindCount; ++kind) {
    if (reset || FThirdParty->GetString(kind).empty())
      FThirdParty->SetString(kind, String(DefaultThirdPartyLists[kind]));
    ThirdLists[kind]->SetText(FThirdParty->GetString(kind));
  }
}

void TsSkinManager::StoreThirdPartyLists() {
  // Lists already freed are skipped, so a call after they were reset leaves the stored text as it
  // was.
  for (int kind = 0; kind < ThirdPartyKindCount; ++kind)
    if (ThirdLists[kind]) FThirdParty->SetString(kind, ThirdLists[kind]->Text());
}

String TsSkinManager::GetFullSkinDirectory() const {
  return FullSkinDirectory(FSkinDirectory, ExecutableFolder());
}

// A negative ScrollSize means unset: with -1 the system's vertical scroll-bar width is returned,
// while 0 counts as a set size and returns 0.
std::int32_t TsSkinManager::GetScrollBarSize(const TsSkinManager* manager) {
  if (manager != nullptr && manager->ScrollsOptions()->ScrollSize() >= 0)
    return manager->ScrollsOptions()->ScrollSize();
  return ::GetSystemMetrics(SM_CXVSCROLL);
}

// The option can only widen the bar: with a system width of 17, a ScrollSize of 10 gives 17 and
// one of 20 gives 20.
std::int32_t TsSkinManager::GetScrollBarSizeAtLeastSystem(const TsSkinManager* manager) {
  return std::max<std::int32_t>(::GetSystemMetrics(SM_CXVSCROLL), GetScrollBarSize(manager));
}

// The old hot window is left only when its hot graphic control can be dropped. If that control
// still reports the mouse above it, SetActiveGraphControl keeps it and this call returns with
// nothing changed. The old window gets MOUSELEAVE before the new one gets MOUSEENTER, each with
// the manager as parameter.
void TsSkinManager::SetActiveControl(HWND value) {
  if (value == FActiveControl) return;
  if (FActiveControl != nullptr && FActiveGraphControl != nullptr) {
    SetActiveGraphControl(nullptr);
    if (FActiveGraphControl != nullptr) return;  // the graphic control is still under the mouse
  }
  const HWND old = FActiveControl;
  FActiveControl = value;
  if (old != nullptr) SendSkinCommand(old, SKINCMD_MOUSELEAVE, reinterpret_cast<LPARAM>(this));
  if (value != nullptr) SendSkinCommand(value, SKINCMD_MOUSEENTER, reinterpret_cast<LPARAM>(this));
}

// Nothing changes while the owner is being destroyed. Dropping the control asks it for its common
// data, and the control is kept while that data is live and shows the mouse above it. Otherwise
// the old control gets MOUSELEAVE; a new control gets no MOUSEENTER here.
void TsSkinManager::SetActiveGraphControl(TControl* value) {
  if ((Owner() != nullptr && Owner()->ComponentState().Contains(csDestroying)) ||
      value == FActiveGraphControl)
    return;
  if (value == nullptr && FActiveGraphControl != nullptr) {
    auto data = reinterpret_cast<TsCommonData*>(
        FActiveGraphControl->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETSKINDATA), 0));
    if (TsCommonData::IsLive(data) && data->FMouseAbove) return;
  }
  if (FActiveGraphControl != nullptr)
    FActiveGraphControl->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_MOUSELEAVE),
                                 reinterpret_cast<LPARAM>(this));
  FActiveGraphControl = value;
}

// A hot window whose rectangle still holds the cursor stays hot; when GetWindowRect fails it
// counts as left. A graphic control that survived the drop is then told MOUSELEAVE directly, with
// itself rather than the manager as parameter.
void TsSkinManager::CheckHotControl(TObject*) {
  if (FActiveControl == nullptr) return;
  RECT r{};
  const TPoint p = GetMousePosition();
  if (::GetWindowRect(FActiveControl, &r) && ::PtInRect(&r, POINT{p.X, p.Y})) return;
  SetActiveControl(nullptr);
  if (FActiveGraphControl != nullptr &&
      !FActiveGraphControl->ComponentState().Contains(csDestroying))
    FActiveGraphControl->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_MOUSELEAVE),
                                 reinterpret_cast<LPARAM>(FActiveGraphControl));
}

// In other modes the result is the mode's own enumeration value. DeclareSkinElements clamps any
// scale to 0..3 to pick its suffix.
std::int32_t TsSkinManager::GetScale() const {
  if (ComponentState().Contains(csDesigning)) return 0;
  switch (FOptions->ScaleMode()) {
    case smOldMode:
      return 0;
    case smAuto:
      return SysFontScale;
    default:
      return static_cast<std::int32_t>(FOptions->ScaleMode());
  }
}

// Object properties are stored through setters that Assign into the manager's own objects, so the
// manager keeps ownership and a nil value is ignored. InternalSkins ignores the assigned value
// altogether, MenuSupport also needs its object to exist, and SkinInfo and Version have no setter.
void TsSkinManager::Published(TPublished<TsSkinManager>& p) {
  using M = TsSkinManager;
  p.Property(u"Active", &M::Active, &M::SetActive).Default(true);
  p.Property(u"AnimEffects", &M::AnimEffects, [](M& m, TacAnimEffects* v) {
    if (v) m.FAnimEffects->Assign(v);
  });
  p.Property(u"Brightness", &M::Brightness, &M::SetBrightness).Default(0);
  p.Property(u"ButtonsOptions", &M::ButtonsOptions, [](M& m, TacButtonsSupport* v) {
    if (v) m.FButtonsOptions->Assign(v);
  });
  p.Property(u"CommonSections", &M::CommonSections, &M::SetCommonSections);
  p.Property(u"Effects", &M::Effects, [](M& m, TacSkinEffects* v) {
    if (v) m.FEffects->Assign(v);
  });
  p.Property(u"ExtendedBorders", [](const M& m) { return m.FExtendedBorders; },
             &M::SetExtendedBorders)
      .Default(false);
  p.Property(u"HueOffset", &M::HueOffset, &M::SetHueOffset).Default(0);
  p.Property(u"InternalSkins", &M::InternalSkins, [](M&, TsStoredSkins*) {});
  p.Property(u"IsDefault", &M::IsDefault, &M::SetIsDefault).Default(true);
  p.Property(u"LabelsOptions", &M::LabelsOptions, [](M& m, TacLabelsSupport* v) {
    if (v) m.FLabelsOptions->Assign(v);
  });
  p.Property(u"MenuSupport", &M::MenuSupport, [](M& m, TacMenuSupportBase* v) {
    if (v && m.FMenuSupport) m.FMenuSupport->Assign(v);
  });
  p.Property(u"Options", &M::Options, [](M& m, TacOptions* v) {
    if (v) m.FOptions->Assign(v);
  });
  p.Property(u"Saturation", &M::Saturation, &M::SetSaturation).Default(0);
  p.Property(u"ScrollsOptions", &M::ScrollsOptions, [](M& m, TacScrollBarsSupport* v) {
    if (v) m.FScrollsOptions->Assign(v);
  });
  p.Property(u"SkinDirectory", &M::SkinDirectory, &M::SetSkinDirectory);
  p.Property(u"SkinInfo", &M::SkinInfo, nullptr);
  p.Property(u"SkinName", &M::SkinName, &M::SetSkinName);
  p.Property(u"SkinnedPopups", &M::SkinnedPopups, &M::SetSkinnedPopups).Default(true);
  p.Property(u"SkinningRules", &M::SkinningRules, &M::SetSkinningRules)
      .Default(TacSkinningRules{srStdForms, srStdDialogs, srThirdParty});
  p.Property(u"SkinsFilter", &M::SkinsFilter, &M::SetSkinsFilter)
      .Default(TacSkinsFilter{sfiInternal, sfiExternal});
  p.Property(u"ThirdParty", &M::ThirdParty, [](M& m, TsThirdPartyList* v) {
    if (v) m.FThirdParty->Assign(v);
  });
  p.Property(u"Version", &M::Version, nullptr);
  p.Property(u"OnActivate", &M::OnActivate);
  p.Property(u"OnAfterChange", &M::OnAfterChange);
  p.Property(u"OnBeforeChange", &M::OnBeforeChange);
  p.Property(u"OnDeactivate", &M::OnDeactivate);
  p.Property(u"OnGetMenuExtraLineData", &M::OnGetMenuExtraLineData);
  p.Property(u"OnGetPopupItemData", &M::OnGetPopupItemData);
  p.Property(u"OnSkinListChanged", &M::OnSkinListChanged);
  p.Property(u"OnSkinLoading", &M::OnSkinLoading);
  p.Property(u"OnScaleModeChange", &M::OnScaleModeChange);
  p.Property(u"OnSysDlgInit", &M::OnSysDlgInit);
}
