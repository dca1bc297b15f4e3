// TsAlphaHints: takes over the application's hints while it is active and layered windows exist.
// Every hint is then made in a layered, per-pixel alpha hint window and drawn from a hint
// template (a picture with a soft shadow and arrow corners) or from the skin's "HINT" section,
// in plain text or mini-HTML, or shows a frame of controls. Hints can also be shown on demand at
// a control, a point or from a record; a hide timer closes them and a clean-up timer frees the
// windows once no hint shows. At most one component serves the application: DefaultAlphaHints,
// on which the hint windows and timers work.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/component.h"
#include "base/graphtypes.h"
#include "base/typinfo.h"
#include "skin/engine/hintgeometry.h"
#include "skin/engine/hinttemplates_win.h"
#include "skin/engine/skindata.h"
#include "ui/application.h"
#include "ui/stdctrls.h"

class TBitmap;
class TControl;
class TCustomForm;
class TCustomFrame;
class THintWindow;
class TMemoryStream;
class TacThreadedTimer;
class TsShowTimer;

VELMORA_ENUM(TacHintState, hsNormal, hsInit);

VELMORA_EVENT(TacShowHintEvent,
              void(String& HintStr, bool& CanShow, THintInfo& HintInfo, TCustomFrame*& Frame));
VELMORA_EVENT(TacMeasureEvent, void(const String& HintStr, const THintInfo& HintInfo,
                                    std::int32_t& NewWidth, std::int32_t& NewHeight));
VELMORA_EVENT(TacPaintEvent, void(const String& HintStr, const THintInfo& HintInfo, TRect ARect,
                                  TBitmap* ABmp, bool& DefaultDraw));

// A hint described by a record: a content area of Width x Height (Width 0: no record) with a
// caption and a picture on one of its sides, at a screen point or at a control.
struct TacShowHintData {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  TPoint Position;
  String Caption;
  TControl* Control = nullptr;
  TBitmap* Image = nullptr;
  TacSide ImageAlignment = asLeft;
};

class TsAlphaHints : public TComponent {
  VELMORA_CLASS(TsAlphaHints, TComponent)

 public:
  explicit TsAlphaHints(TComponent* owner);
  ~TsAlphaHints() override;
  void AfterConstruction() override;

  bool Active() const { return FActive; }
  void SetActive(bool value);
  bool AutoAlignment() const { return FAutoAlignment; }
  void SetAutoAlignment(bool value);
  std::int32_t PauseHide() const { return FPauseHide; }
  void SetPauseHide(std::int32_t value);
  const String& TemplateName() const { return FTemplateName; }
  void SetTemplateName(const String& value);
  TacHintTemplates* Templates() const { return FTemplates.get(); }
  void SetTemplates(const TacHintTemplates* value) { FTemplates->Assign(value); }
  std::int32_t TemplateIndex() const { return FTemplateIndex; }
  TacMousePosition DefaultMousePos() const { return FDefaultMousePos; }
  void SetDefaultMousePos(TacMousePosition value) { FDefaultMousePos = value; }

  bool Animated = true;
  std::int32_t MaxWidth = 120;
  TAlignment TextAlignment = taCenter;
  bool HTMLMode = false;
  String SkinSection;
  bool UseSkinData = false;
  TacShowHintEvent OnShowHint;
  TNotifyEvent OnHideHint;
  TacMeasureEvent OnMeasure;
  TacPaintEvent OnPaint;
  // Called by Changed; not part of the stored description.
  TNotifyEvent OnChange;

  static void Published(TPublished<TsAlphaHints>& p);

  // On demand: pointing into a control, at a screen point, or described by a record.
  void ShowHint(TControl* theControl, const String& hintText, std::uint16_t hideTime);
  void ShowHint(TPoint position, const String& hintText, std::uint16_t hideTime);
  void ShowHint(const TacShowHintData& showHintData, std::uint16_t hideTime);
  // The frame forgotten (not freed), the on-demand hint window freed.
  void HideHint();
  // The frame freed, the hint hidden and the picture windows freed.
  void HideAll();
  // A running show animation stopped and freed.
  void KillTimer();
  // The showing hint rendered again in place.
  void RepaintHint();
  // Hints are drawn from the skin: a default component that asks for it, a default manager and
  // the component's section in its skin.
  static bool Skinned();
  // CurrentTemplate and CurrentHintImage for the template and the preferred corner.
  void InitTemplate();
  // The hint point at the edge of the hint's control, as the template's alignment says.
  void CheckAutoHintPos();
  void StartHideTimer(std::int32_t hideTime);
  void StartCheckTimer();
  void Changed();
  // The application's show-hint handler while this component serves it.
  void OnShowHintApp(String& hintStr, bool& canShow, THintInfo& hintInfo);
  // The frame handed over by OnShowHint freed; the default component's hint no longer shows.
  void ReleaseHintFrame();

  // The current template in the "AShh" file, and a template read from one added to Templates
  // (nil, with "Unknown file format" shown, for damaged data).
  void SaveToStream(TMemoryStream& stream);
  TacHintTemplate* LoadFromStream(TMemoryStream& stream);
  void SaveToFile(const String& fileName);
  // Named after the file: without folder and from the first "." on.
  TacHintTemplate* LoadFromFile(const String& fileName);

  // 4 scaled by the default manager.
  static std::int32_t ScaledHintMargin();
  static void ScaleHintFont(TFont& font);

  // Shared with the hint windows.
  std::int32_t FOldHintPause = 0;
  TPoint FHintPos{-1, -1};
  TacShowHintData TmpShowData;
  TControl* HintTimeCtrl = nullptr;
  std::unique_ptr<TacThreadedTimer> HideTimer;
  std::unique_ptr<TacThreadedTimer> CheckTimer;
  std::unique_ptr<TBitmap> FCacheBmp;
  std::unique_ptr<TBitmap> OldAlphaBmp;
  double Blend = 0;
  TacHintState State = hsNormal;
  std::unique_ptr<TsShowTimer> ShowTimer;
  THintInfo CurrentHintInfo;
  std::unique_ptr<TCustomForm> NewWindow;
  std::unique_ptr<TCustomForm> AnimWindow;
  TPoint FHintLocation;
  bool HintShowing = false;
  TCustomFrame* HintFrame = nullptr;
  std::unique_ptr<THintWindow> HintWindow;
  TRect NewBounds;

 protected:
  void Loaded() override;
  void AssignTo(TPersistent* dest) const override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void UpdateActivation();
  void HideTimerTick(TObject* sender);
  void MouseLeaveTick(TObject* sender);
  void CheckTimerTick(TObject* sender);
  // Ends a running show animation, keeping the incoming window as the current one.
  void EndShowAnimation();
  bool ExcludedFromHints() const;
  void EnsureHintWindow();
  std::int32_t MeasureWidth() const;
  // The end of an on-demand hint: OnShowHint (CanShow not consulted), the window and the hide
  // timer. control is nil for a hint at a point.
  void ActivateOnDemand(TControl* control, const String& hintText, TRect r, std::uint16_t hideTime);
  // The on-demand OnShowHint call; the text and rectangle follow the handler's changes.
  void AskOnShowHint(TControl* control, String& text, TRect& r);

  bool FActive = true;
  bool FBeingFreed = false;
  bool FAutoAlignment = false;
  std::int32_t FPauseHide = 5000;
  String FTemplateName;
  std::int32_t FTemplateIndex = -1;
  TacMousePosition FDefaultMousePos = mpLeftTop;
  std::unique_ptr<TacHintTemplates> FTemplates;
};

// The component serving the application's hints; nil when none does.
inline TsAlphaHints* DefaultAlphaHints = nullptr;
// The template and picture of the hint being made (InitTemplate).
inline TacHintTemplate* CurrentTemplate = nullptr;
inline TacHintImage* CurrentHintImage = nullptr;

// The window rectangle of a windowed control; a graphic one's place in its parent's window.
TRect HintControlScreenRect(TControl* control);
