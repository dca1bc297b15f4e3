// The skin manager's groups of settings, stored as nested properties of the manager: effects,
// animations, scroll-bar, button and label options, general options and the class lists of
// other vendors' controls. Each group is owned by its manager. Writes that repaint or redirect
// colours act through the manager once skins load; here they store their value.
#pragma once

#include <array>
#include <cstdint>

#include "base/persistent.h"
#include "base/ustring.h"

class TsSkinManager;

VELMORA_ENUM(TacAnimType, atFading, atAero, atDropDown);
VELMORA_ENUM(TacBtnEvent, beMouseEnter, beMouseLeave, beMouseDown, beMouseUp);
VELMORA_SET(TacBtnEvents, TacBtnEvent);
VELMORA_ENUM(TacScaleMode, sm100, sm125, sm150, sm200, smAuto, smOldMode);
VELMORA_ENUM(TacOptimizingPriority, opSpeed, opMemory);

// The option writes that act: the manager repaints its forms after an effect or the scroll
// buttons' size changed, and tells them their frames changed with the scroll-bar size. The window
// side acts; the host has no forms.
VELMORA_ENUM(TacOptionsChange, ocEffect, ocButtonsSize, ocScrollSize);
void OptionsChanged(TsSkinManager* manager, TacOptionsChange change);

class TacSkinEffects : public TPersistent {
  VELMORA_CLASS(TacSkinEffects, TPersistent)

 public:
  TsSkinManager* Manager = nullptr;

  bool AllowGlowing = true;
  bool AllowAnimation = true;
  bool AllowAeroBluring = true;
  // Index 0 AllowOuterEffects, 1 DiscoloredGlyphs.
  bool GetEffect(int index) const { return FEffects[index != 0]; }
  void SetEffect(int index, bool value);
  bool AllowOuterEffects() const { return FEffects[0]; }
  bool DiscoloredGlyphs() const { return FEffects[1]; }

  static void Published(TPublished<TacSkinEffects>& p);

 private:
  std::array<bool, 2> FEffects{true, false};
};

// One form or dialog animation: whether it runs, how long, how.
class TacFormAnimation : public TPersistent {
  VELMORA_CLASS(TacFormAnimation, TPersistent)

 public:
  TacFormAnimation() = default;
  TacFormAnimation(bool active, std::uint16_t time, TacAnimType mode)
      : FTime(time), FActive(active), FMode(mode) {}
  void Assign(const TPersistent* source) override;

  std::uint16_t FTime = 0;
  bool FActive = true;
  TacAnimType FMode = atAero;

  static void Published(TPublished<TacFormAnimation>& p);
};

// The published Mode differs by kind; the kinds without one keep it at atAero.
#define VELMORA_FORM_ANIMATION(Name, Active, Time, Mode, PublishMode)           \
  class Name : public TacFormAnimation {                                        \
    VELMORA_CLASS(Name, TacFormAnimation)                                       \
   public:                                                                      \
    Name() : TacFormAnimation(Active, Time, Mode) {}                            \
    static void Published(TPublished<Name>& p) {                                \
      p.Property(u"Active", &Name::FActive).Default(Active);                    \
      p.Property(u"Time", &Name::FTime).Default(Time);                          \
      if (PublishMode) p.Property(u"Mode", &Name::FMode).Default(Mode);         \
    }                                                                           \
  };

VELMORA_FORM_ANIMATION(TacFormShow, true, 0, atAero, true)
VELMORA_FORM_ANIMATION(TacFormHide, true, 0, atAero, true)
VELMORA_FORM_ANIMATION(TacDialogShow, true, 0, atAero, true)
VELMORA_FORM_ANIMATION(TacPageChange, true, 0, atAero, false)
VELMORA_FORM_ANIMATION(TacMinimizing, true, 120, atAero, false)
VELMORA_FORM_ANIMATION(TacSkinChanging, true, 100, atFading, true)
#undef VELMORA_FORM_ANIMATION

class TacBlendOnMoving : public TacFormAnimation {
  VELMORA_CLASS(TacBlendOnMoving, TacFormAnimation)

 public:
  TacBlendOnMoving() : TacFormAnimation(false, 1000, atAero) {}
  Byte BlendValue = 170;

  static void Published(TPublished<TacBlendOnMoving>& p);
};

class TacBtnEffects : public TPersistent {
  VELMORA_CLASS(TacBtnEffects, TPersistent)

 public:
  TacBtnEvents Events{beMouseEnter, beMouseLeave, beMouseDown, beMouseUp};

  static void Published(TPublished<TacBtnEffects>& p);
};

class TacAnimEffects : public TPersistent {
  VELMORA_CLASS(TacAnimEffects, TPersistent)

 public:
  TacAnimEffects();
  ~TacAnimEffects() override;

  TsSkinManager* Manager = nullptr;
  // Made in the order BlendOnMoving, Buttons, DialogShow, FormShow, FormHide, DialogHide,
  // Minimizing, PageChange, SkinChanging, and freed in the same order.
  TacFormHide* FormHide = nullptr;
  TacFormHide* DialogHide = nullptr;
  TacFormShow* FormShow = nullptr;
  TacBtnEffects* Buttons = nullptr;
  TacPageChange* PageChange = nullptr;
  TacMinimizing* Minimizing = nullptr;
  TacDialogShow* DialogShow = nullptr;
  TacSkinChanging* SkinChanging = nullptr;
  TacBlendOnMoving* BlendOnMoving = nullptr;

  static void Published(TPublished<TacAnimEffects>& p);
};

class TacScrollBarsSupport : public TPersistent {
  VELMORA_CLASS(TacScrollBarsSupport, TPersistent)

 public:
  explicit TacScrollBarsSupport(TsSkinManager* owner) : FOwner(owner) {}
  std::int32_t ScrollSize() const { return FScrollSize; }
  void SetScrollSize(std::int32_t value);
  std::int32_t ButtonsSize() const { return FButtonsSize; }
  void SetButtonsSize(std::int32_t value);

  static void Published(TPublished<TacScrollBarsSupport>& p);

 private:
  TsSkinManager* FOwner;
  std::int32_t FScrollSize = -1;  // -1: the system's size
  std::int32_t FButtonsSize = -1;
};

class TacButtonsSupport : public TPersistent {
  VELMORA_CLASS(TacButtonsSupport, TPersistent)

 public:
  explicit TacButtonsSupport(TsSkinManager* owner) : FOwner(owner) {}
  bool ShowFocusRect = true;
  bool ShiftContentOnClick = true;

  static void Published(TPublished<TacButtonsSupport>& p);

 private:
  TsSkinManager* FOwner;
};

class TacLabelsSupport : public TPersistent {
  VELMORA_CLASS(TacLabelsSupport, TPersistent)

 public:
  explicit TacLabelsSupport(TsSkinManager* owner) : FOwner(owner) {}
  bool TransparentAlways = true;

  static void Published(TPublished<TacLabelsSupport>& p);

 private:
  TsSkinManager* FOwner;
};

class TacOptions : public TPersistent {
  VELMORA_CLASS(TacOptions, TPersistent)

 public:
  enum : int {
    CheckEmptyAlpha,
    NoMouseHover,
    NativeBordersMaximized,
    StdGlyphsOrder,
    ChangeSysColors,
    StdImgTransparency
  };

  explicit TacOptions(TsSkinManager* owner) : FOwner(owner) {}
  // An index above 5 reads ChangeSysColors.
  bool GetBoolOption(int index) const;
  void SetBoolOption(int index, bool value);
  TacScaleMode ScaleMode() const { return FScaleMode; }
  // A new mode goes through the owner's ChangeScaleMode (ScaleModeWritten).
  void SetScaleMode(TacScaleMode value);
  // The mode itself, without any rescaling.
  void StoreScaleMode(TacScaleMode value) { FScaleMode = value; }
  TacOptimizingPriority OptimizingPriority = opSpeed;

  static void Published(TPublished<TacOptions>& p);

 private:
  TsSkinManager* FOwner;
  std::array<bool, 6> FBools{};
  TacScaleMode FScaleMode = smOldMode;
};

// A changed ScaleMode of the options of owner (nil for none); the host side only stores it.
void ScaleModeWritten(TacOptions& options, TsSkinManager* owner, TacScaleMode value);

// The options of the default manager, nil while there is none. skin/graphics' standard glyph
// order follows them: True without a default manager, else its StdGlyphsOrder.
inline const TacOptions* DefaultManagerOptions = nullptr;
void FollowDefaultGlyphOrder();

// The 23 control kinds, in the order of the class lists.
constexpr int ThirdPartyKindCount = 23;
// The default class list of each kind: a single blank, except "TButton" for buttons.
extern const std::array<StringView, ThirdPartyKindCount> DefaultThirdPartyLists;

class TsThirdPartyList : public TPersistent {
  VELMORA_CLASS(TsThirdPartyList, TPersistent)

 public:
  // An index outside 0..22 reads nothing (value keeps what it held) and writes nothing.
  void GetString(int index, String& value) const;
  String GetString(int index) const;
  void SetString(int index, const String& value);

  static void Published(TPublished<TsThirdPartyList>& p);

 private:
  std::array<String, ThirdPartyKindCount> FLists;
};
