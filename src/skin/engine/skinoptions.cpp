// The manager's option groups: their defaults, stored properties and index accessors.
#include "skin/engine/skinoptions.h"

#include "skin/engine/sysredirect.h"

#include "skin/graphics/glyphs.h"

// Index 0 selects slot 0 (AllowOuterEffects) and any nonzero index selects slot 1, so SetEffect(5,
// v) writes DiscoloredGlyphs. Writing the value a slot already holds returns early, so the manager
// hears ocEffect only on a real change, and only when Manager is set.
void TacSkinEffects::SetEffect(int index, bool value) {
  if (FEffects[index != 0] == value) return;
  FEffects[index != 0] = value;
  if (Manager != nullptr) OptionsChanged(Manager, ocEffect);
}

void TacSkinEffects::Published(TPublished<TacSkinEffects>& p) {
  p.Property(u"AllowGlowing", &TacSkinEffects::AllowGlowing).Default(true);
  p.Property(u"AllowAnimation", &TacSkinEffects::AllowAnimation).Default(true);
  p.Property(u"AllowAeroBluring", &TacSkinEffects::AllowAeroBluring).Default(true);
  // These two go through SetEffect so that a stored value which differs from the current one also
  // notifies the manager. The three above are plain fields with no notification.
  p.Property(u"AllowOuterEffects", &TacSkinEffects::AllowOuterEffects,
             [](TacSkinEffects& e, bool v) { e.SetEffect(0, v); })
      .Default(true);
  p.Property(u"DiscoloredGlyphs", &TacSkinEffects::DiscoloredGlyphs,
             [](TacSkinEffects& e, bool v) { e.SetEffect(1, v); })
      .Default(false);
}

void TacFormAnimation::Assign(const TPersistent* source) {
  // Takes time, active and mode from any TacFormAnimation, subclasses included. A TacBlendOnMoving
  // source therefore passes on its timing but not its BlendValue. Any other source falls to
  // TPersistent::Assign.
  if (auto other = dynamic_cast<const TacFormAnimation*>(source)) {
    FTime = other->FTime;
    FActive = other->FActive;
    FMode = other->FMode;
    return;
  }
  TPersistent::Assign(source);
}

void TacFormAnimation::Published(TPublished<TacFormAnimation>& p) {
  // The base class publishes no Mode. Each subclass made by the macro in the header publishes its
  // own defaults instead.
  p.Property(u"Active", &TacFormAnimation::FActive).Default(true);
  p.Property(u"Time", &TacFormAnimation::FTime).Default(0);
}

void TacBlendOnMoving::Published(TPublished<TacBlendOnMoving>& p) {
  p.Property(u"Active", &TacBlendOnMoving::FActive).Default(false);
  // These defaults equal what the constructor sets (false, 1000) and the field initialiser of
  // BlendValue, so a fresh object stores none of them.
  p.Property(u"Time", &TacBlendOnMoving::FTime).Default(1000);
  p.Property(u"BlendValue", &TacBlendOnMoving::BlendValue).Default(170);
}

void TacBtnEffects::Published(TPublished<TacBtnEffects>& p) {
  p.Property(u"Events", &TacBtnEffects::Events)
      .Default(TacBtnEvents{beMouseEnter, beMouseLeave, beMouseDown, beMouseUp});
}

TacAnimEffects::TacAnimEffects() {
  BlendOnMoving = new TacBlendOnMoving();
  Buttons = new TacBtnEffects();
  DialogShow = new TacDialogShow();
  FormShow = new TacFormShow();
  FormHide = new TacFormHide();
  // DialogHide is a second TacFormHide, which gives it the same defaults as FormHide. Each object
  // made here is owned by the group and deleted in the destructor.
  DialogHide = new TacFormHide();
  Minimizing = new TacMinimizing();
  PageChange = new TacPageChange();
  SkinChanging = new TacSkinChanging();
}

TacAnimEffects::~TacAnimEffects() {
  delete BlendOnMoving;
  delete Buttons;
  delete DialogShow;
  delete FormShow;
  delete FormHide;
  delete DialogHide;
  delete Minimizing;
  delete PageChange;
  delete SkinChanging;
}

namespace {
// A nested group as a stored property: read in place, assigned when written.
template <class C, class T>
auto Nested(T* C::*field) {
  // The getter hands out the member pointer itself. The setter copies the written object's state
  // into the existing member through Assign, so the member the group owns keeps its identity.
  return std::make_pair([field](const C& c) { return c.*field; },
                        [field](C& c, T* value) { (c.*field)->Assign(value); });
}
}  // namespace

void TacAnimEffects::Published(TPublished<TacAnimEffects>& p) {
  auto add = [&p](const char16_t* name, auto field) {
    auto [get, set] = Nested(field);
    p.Property(name, get, set);
  };
  add(u"BlendOnMoving", &TacAnimEffects::BlendOnMoving);
  add(u"DialogShow", &TacAnimEffects::DialogShow);
  add(u"FormShow", &TacAnimEffects::FormShow);
  add(u"FormHide", &TacAnimEffects::FormHide);
  add(u"DialogHide", &TacAnimEffects::DialogHide);
  add(u"Minimizing", &TacAnimEffects::Minimizing);
  add(u"PageChange", &TacAnimEffects::PageChange);
  add(u"SkinChanging", &TacAnimEffects::SkinChanging);
  p.Property(u"Buttons", [](const TacAnimEffects& a) { return a.Buttons; },
             [](TacAnimEffects& a, TacBtnEffects* value) {
               // Buttons is written by copying only its Events set. A null value leaves the
               // current events unchanged.
               if (value != nullptr) a.Buttons->Events = value->Events;
             });
}

void TacScrollBarsSupport::SetScrollSize(std::int32_t value) {
  if (value == FScrollSize) return;
  FScrollSize = value;
  // The owner is told its frames changed only when the size really differs and an owner exists.
  if (FOwner != nullptr) OptionsChanged(FOwner, ocScrollSize);
}

void TacScrollBarsSupport::SetButtonsSize(std::int32_t value) {
  if (value == FButtonsSize) return;
  FButtonsSize = value;
  if (FOwner != nullptr) OptionsChanged(FOwner, ocButtonsSize);
}

void TacScrollBarsSupport::Published(TPublished<TacScrollBarsSupport>& p) {
  // The default of -1 matches the field initialiser, which stands for the system's size.
  p.Property(u"ScrollSize", &TacScrollBarsSupport::ScrollSize, &TacScrollBarsSupport::SetScrollSize)
      .Default(-1);
  p.Property(u"ButtonsSize", &TacScrollBarsSupport::ButtonsSize,
             &TacScrollBarsSupport::SetButtonsSize)
      .Default(-1);
}

void TacButtonsSupport::Published(TPublished<TacButtonsSupport>& p) {
  p.Property(u"ShowFocusRect", &TacButtonsSupport::ShowFocusRect).Default(true);
  p.Property(u"ShiftContentOnClick", &TacButtonsSupport::ShiftContentOnClick).Default(true);
}

void TacLabelsSupport::Published(TPublished<TacLabelsSupport>& p) {
  p.Property(u"TransparentAlways", &TacLabelsSupport::TransparentAlways).Default(true);
}

bool TacOptions::GetBoolOption(int index) const {
  // A negative index reads false. Any index above StdImgTransparency (5) reads slot
  // ChangeSysColors (4), so GetBoolOption(9) returns the ChangeSysColors flag.
  if (index < 0) return false;
  return FBools[index > StdImgTransparency ? ChangeSysColors : index];
}

void TacOptions::SetBoolOption(int index, bool value) {
  // Writes outside 0..5 are dropped. changed is taken before the store, so that
  // ChangeSysColorsWritten below fires only on a real change.
  if (index < 0 || index > StdImgTransparency) return;
  const bool changed = FBools[index] != value;
  FBools[index] = value;
  // On the default manager's options, every write of StdGlyphsOrder re-derives the global glyph
  // order, whether or not the value changed.
  if (index == StdGlyphsOrder && this == DefaultManagerOptions) FollowDefaultGlyphOrder();
  if (index == ChangeSysColors && changed) ChangeSysColorsWritten(*this, value);
}

void TacOptions::SetScaleMode(TacScaleMode value) {
  // The value is not stored here: ScaleModeWritten gets the options, the owner and the new mode,
  // and nothing happens when the mode is unchanged.
  if (value != FScaleMode) ScaleModeWritten(*this, FOwner, value);
}

void FollowDefaultGlyphOrder() {
  // With no default manager the standard order is true; otherwise it follows that manager's
  // StdGlyphsOrder flag.
  StandardGlyphOrder = DefaultManagerOptions == nullptr ||
                       DefaultManagerOptions->GetBoolOption(TacOptions::StdGlyphsOrder);
}

void TacOptions::Published(TPublished<TacOptions>& p) {
  static constexpr const char16_t* Names[] = {u"CheckEmptyAlpha",        u"NoMouseHover",
                                              u"NativeBordersMaximized", u"StdGlyphsOrder",
                                              u"ChangeSysColors",        u"StdImgTransparency"};
  // Each of the six flags is published under the name at its enum index, and reads and writes go
  // through Get/SetBoolOption.
  for (int i = 0; i <= StdImgTransparency; ++i)
    p.Property(Names[i], [i](const TacOptions& o) { return o.GetBoolOption(i); },
               [i](TacOptions& o, bool v) { o.SetBoolOption(i, v); })
        .Default(false);
  p.Property(u"ScaleMode", &TacOptions::ScaleMode, &TacOptions::SetScaleMode).Default(smOldMode);
  p.Property(u"OptimizingPriority", &TacOptions::OptimizingPriority).Default(opSpeed);
}

// There are 23 entries in the order of the property names below: index 1 (ThirdButtons) holds
// "TButton" and every other entry holds a single blank.
const std::array<StringView, ThirdPartyKindCount> DefaultThirdPartyLists = {
    u" ", u"TButton", u" ", u" ", u" ", u" ", u" ", u" ", u" ", u" ", u" ", u" ",
    u" ", u" ",       u" ", u" ", u" ", u" ", u" ", u" ", u" ", u" ", u" "};

void TsThirdPartyList::GetString(int index, String& value) const {
  // An index outside 0..22 leaves value holding what it had, so the String-returning overload
  // gives an empty string.
  if (index >= 0 && index < ThirdPartyKindCount) value = FLists[index];
}

String TsThirdPartyList::GetString(int index) const {
  String value;
  GetString(index, value);
  return value;
}

void TsThirdPartyList::SetString(int index, const String& value) {
  if (index >= 0 && index < ThirdPartyKindCount) FLists[index] = value;
}

void TsThirdPartyList::Published(TPublished<TsThirdPartyList>& p) {
  static constexpr const char16_t* Names[ThirdPartyKindCount] = {
      u"ThirdEdits",       u"ThirdButtons",       u"ThirdBitBtns",      u"ThirdCheckBoxes",
      u"ThirdComboBoxes",  u"ThirdGrids",         u"ThirdGroupBoxes",   u"ThirdListViews",
      u"ThirdPanels",      u"ThirdTreeViews",     u"ThirdWWEdits",      u"ThirdGridEh",
      u"ThirdVirtualTrees", u"ThirdPageControl",  u"ThirdTabControl",   u"ThirdToolBar",
      u"ThirdStatusBar",   u"ThirdSpeedButton",   u"ThirdScrollControl", u"ThirdUpDown",
      u"ThirdScrollBar",   u"ThirdStaticText",    u"ThirdNativePaint"};
  // Every list is published under its kind's name and bound to its index, so Names must stay in
  // the same order as FLists.
  for (int i = 0; i < ThirdPartyKindCount; ++i)
    p.Property(Names[i], [i](const TsThirdPartyList& l) { return l.GetString(i); },
               [i](TsThirdPartyList& l, const String& v) { l.SetString(i, v); });
}
