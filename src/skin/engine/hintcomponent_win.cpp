// The alpha-hints component: taking over the application's hints, on-demand hints, the hide and
// clean-up timers, templates and the template file.
#include "skin/engine/hintcomponent_win.h"

#include <algorithm>

#include "base/files.h"
#include "base/streams.h"
#include "base/strutils.h"
#include "skin/engine/hintwindows_win.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/dcroutines_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/frames.h"
#include "ui/screen.h"

namespace {

// A hint of HideTime 0 is watched this often for the cursor leaving its control.
constexpr std::uint32_t HintMouseLeaveInterval = 300;

}  // namespace

// The cache bitmap uses 32 bits per pixel. Any change the template collection reports is passed on
// through Changed.
TsAlphaHints::TsAlphaHints(TComponent* owner)
    : TComponent(owner), FCacheBmp(std::make_unique<TBitmap>()), FTemplates(std::make_unique<TacHintTemplates>(this)) {
  FCacheBmp->SetPixelFormat(pf32bit);
  FTemplates->OwnerChanged = [this] { Changed(); };
}

// The application's OnShowHint is dropped only while it still points here. FBeingFreed is set
// before UpdateActivation so that call gives up the default slot instead of claiming it again.
TsAlphaHints::~TsAlphaHints() {
  if (Application != nullptr) {
    if (Application->OnShowHint == TShowHintEvent(this, &TsAlphaHints::OnShowHintApp))
      Application->OnShowHint = TShowHintEvent();
    Application->SetHintWindowClass(THintWindow::StaticClass());
  }
  HintWindow.reset();
  FBeingFreed = true;
  UpdateActivation();
  ShowTimer.reset();
  HideTimer.reset();
  CheckTimer.reset();
  NewWindow.reset();
  AnimWindow.reset();
}

void TsAlphaHints::AfterConstruction() {
  TComponent::AfterConstruction();
  // An empty SkinSection becomes HINT; Loaded does the same again after streaming.
  if (SkinSection.empty()) SkinSection = u"HINT";
}

// Excluded at design time, or when IsExcludedFromSkinning accepts the component's Tag; excluded
// instances never touch the application's hint settings.
bool TsAlphaHints::ExcludedFromHints() const {
  return ComponentState().Contains(csDesigning) || IsExcludedFromSkinning(Tag());
}

void TsAlphaHints::Loaded() {
  TComponent::Loaded();
  // Only a component that is not excluded pushes its hide pause to the application and takes over
  // OnShowHint; FHintPos starts at (-1,-1).
  if (!ExcludedFromHints()) {
    Application->SetHintHidePause(FPauseHide);
    FHintPos = Point(-1, -1);
    Application->OnShowHint = TShowHintEvent(this, &TsAlphaHints::OnShowHintApp);
  }
  if (SkinSection.empty()) SkinSection = u"HINT";
  UpdateActivation();
}

// Three outcomes: an active instance that is not being freed, with layered windows available,
// becomes the default, and the application uses TacPngHintWindow. Otherwise, if it was the
// default, it clears the slot and restores THintWindow. Otherwise it only resets the current
// default's FHintLocation to (0,0).
void TsAlphaHints::UpdateActivation() {
  if (ExcludedFromHints()) return;
  if (FActive && LayeredWindowsAvailable() && !FBeingFreed) {
    DefaultAlphaHints = this;
    Application->SetHintWindowClass(TacPngHintWindow::StaticClass());
  } else if (DefaultAlphaHints == this) {
    DefaultAlphaHints = nullptr;
    if (Application != nullptr) Application->SetHintWindowClass(THintWindow::StaticClass());
  } else if (DefaultAlphaHints != nullptr) {
    DefaultAlphaHints->FHintLocation = TPoint();
  }
}

// Clears each stored control or frame pointer when that component is removed. The FreeNotification
// calls in the show paths register for these notices.
void TsAlphaHints::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == HintTimeCtrl) HintTimeCtrl = nullptr;
  if (component == HintFrame) HintFrame = nullptr;
  if (component == CurrentHintInfo.HintControl) CurrentHintInfo.HintControl = nullptr;
}

void TsAlphaHints::SetActive(bool value) {
  FActive = value;
  // Switching off hides every hint window and frame, except during destruction, and then
  // re-decides the default.
  if (!value && !FBeingFreed) HideAll();
  UpdateActivation();
}

void TsAlphaHints::SetAutoAlignment(bool value) {
  FAutoAlignment = value;
  FHintLocation = TPoint();
}

void TsAlphaHints::SetPauseHide(std::int32_t value) {
  // An unchanged value returns early, so the application's pause is not set again.
  if (FPauseHide == value) return;
  FPauseHide = value;
  if (!ExcludedFromHints()) Application->SetHintHidePause(value);
}

void TsAlphaHints::SetTemplateName(const String& value) {
  // The index stays -1 unless a template's name matches case-insensitively; the first match wins.
  // The name is kept even when nothing matches.
  FTemplateIndex = -1;
  FTemplateName = value;
  for (std::int32_t i = 0; i < FTemplates->Count(); ++i)
    if (UpperCase(FTemplates->Items(i)->Name) == UpperCase(value)) {
      FTemplateIndex = i;
      break;
    }
}

void TsAlphaHints::AssignTo(TPersistent* dest) const {
  auto* other = dynamic_cast<TsAlphaHints*>(dest);
  if (other == nullptr) return TComponent::AssignTo(dest);
  // Templates are cleared and copied one by one. The setters then refresh the destination's
  // template index, hint location and application hide pause.
  other->FTemplates->Clear();
  for (std::int32_t i = 0; i < FTemplates->Count(); ++i) other->FTemplates->Add()->Assign(FTemplates->Items(i));
  other->SetTemplateName(FTemplateName);
  other->Animated = Animated;
  other->SetAutoAlignment(FAutoAlignment);
  other->FDefaultMousePos = FDefaultMousePos;
  other->HTMLMode = HTMLMode;
  other->SetPauseHide(FPauseHide);
  other->SkinSection = SkinSection;
  other->UseSkinData = UseSkinData;
}

void TsAlphaHints::Published(TPublished<TsAlphaHints>& p) {
  using P = TsAlphaHints;
  p.Property(u"Active", &P::Active, &P::SetActive).Default(true);
  p.Property(u"AutoAlignment", &P::AutoAlignment, &P::SetAutoAlignment).Default(false);
  p.Property(u"Animated", &P::Animated).Default(true);
  p.Property(u"MaxWidth", &P::MaxWidth).Default(120);
  p.Property(u"Templates", &P::Templates, [](P& hints, TacHintTemplates* value) { hints.SetTemplates(value); });
  p.Property(u"TemplateName", &P::TemplateName, &P::SetTemplateName);
  p.Property(u"TextAlignment", &P::TextAlignment).Default(taCenter);
  p.Property(u"HTMLMode", &P::HTMLMode).Default(false);
  p.Property(u"PauseHide", &P::PauseHide, &P::SetPauseHide).Default(5000);
  p.Property(u"SkinSection", &P::SkinSection);
  p.Property(u"UseSkinData", &P::UseSkinData).Default(false);
  p.Property(u"OnShowHint", &P::OnShowHint);
  p.Property(u"OnHideHint", &P::OnHideHint);
  p.Property(u"OnMeasure", &P::OnMeasure);
  p.Property(u"OnPaint", &P::OnPaint);
}

void TsAlphaHints::Changed() {
  // No change is reported while the component is loading.
  if (OnChange && !ComponentState().Contains(csLoading)) OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// Hints on demand

void TsAlphaHints::EndShowAnimation() {
  // Acts only while the show timer runs: the window being shown becomes the animated one, and the
  // timer is dropped.
  if (!ShowTimer || !ShowTimer->Enabled()) return;
  AnimWindow = std::move(NewWindow);
  ShowTimer.reset();
}

void TsAlphaHints::EnsureHintWindow() {
  // Created lazily; HideHint destroys it, so a hint shown after a hide gets a new window.
  if (!HintWindow) HintWindow = std::make_unique<TacPngHintWindow>(nullptr);
}

// A MaxWidth below 1 means the screen width; MaxWidth 0 on a 1920-wide screen measures at 1920.
std::int32_t TsAlphaHints::MeasureWidth() const { return MaxWidth < 1 ? Screen->Width() : MaxWidth; }

// With an OnShowHint handler, the handler may change the text and the rectangle. Without one, a
// non-empty text is measured again, and an empty text keeps the caller's r. The default's location
// is cleared after showing.
void TsAlphaHints::ActivateOnDemand(TControl* control, const String& hintText, TRect r, std::uint16_t hideTime) {
  String text = hintText;
  if (OnShowHint)
    AskOnShowHint(control, text, r);
  else if (!hintText.empty())
    r = HintWindow->CalcHintRect(MeasureWidth(), text);
  HintWindow->ActivateHint(r, text);
  if (DefaultAlphaHints != nullptr) DefaultAlphaHints->FHintLocation = TPoint();
  StartHideTimer(hideTime);
}

// Any earlier frame is freed before the handler may supply a new one. The rectangle is measured
// again only when the text changed or a frame came back. The handler's HintPos is read back into
// FHintLocation.
void TsAlphaHints::AskOnShowHint(TControl* control, String& text, TRect& r) {
  bool canShow = true;
  THintInfo info;
  info.HintControl = control;
  info.HintPos = FHintLocation;
  HintWindow->SetText(text);
  ReleaseHintFrame();
  const String asked = text;
  OnShowHint(text, canShow, info, HintFrame);
  if (HintFrame != nullptr) HintFrame->FreeNotification(this);
  if (text != asked || HintFrame != nullptr) r = HintWindow->CalcHintRect(MeasureWidth(), text);
  // A hint at a point leaves the application's hint information alone.
  if (control != nullptr) CurrentHintInfo = info;
  FHintLocation = info.HintPos;
}

void TsAlphaHints::ShowHint(TControl* theControl, const String& hintText, std::uint16_t hideTime) {
  EndShowAnimation();
  if (theControl == nullptr) return;
  HintTimeCtrl = theControl;
  theControl->FreeNotification(this);
  EnsureHintWindow();
  TRect r = HintWindow->CalcHintRect(MeasureWidth(), hintText);
  // The location is the control's horizontal centre, a third of the way down. A 90x30 control
  // whose client origin is at screen (100,200) gives (145,210).
  FHintLocation = theControl->ClientToScreen(Point(theControl->Width() / 2, theControl->Height() / 3));
  ActivateOnDemand(theControl, hintText, r, hideTime);
}

void TsAlphaHints::ShowHint(TPoint position, const String& hintText, std::uint16_t hideTime) {
  EndShowAnimation();
  TControl* atCursor = ControlAtCursor();
  // A hint that belongs to a different control than the one under the cursor is hidden first. A
  // null control is passed on, so CurrentHintInfo stays as the application set it.
  if (atCursor != HintTimeCtrl) HideAll();
  HintTimeCtrl = atCursor;
  if (atCursor != nullptr) atCursor->FreeNotification(this);
  EnsureHintWindow();
  FHintLocation = position;
  ActivateOnDemand(nullptr, hintText, HintWindow->CalcHintRect(MeasureWidth(), hintText), hideTime);
}

void TsAlphaHints::ShowHint(const TacShowHintData& showHintData, std::uint16_t hideTime) {
  EndShowAnimation();
  // Needs a default alpha-hints instance. A hint tied to a control gets location (0,0); otherwise
  // it gets the data's Position.
  if (DefaultAlphaHints == nullptr) return;
  HintTimeCtrl = showHintData.Control != nullptr ? showHintData.Control : ControlAtCursor();
  if (HintTimeCtrl != nullptr) HintTimeCtrl->FreeNotification(this);
  TmpShowData = showHintData;
  const TPoint p = TmpShowData.Control != nullptr ? TPoint() : showHintData.Position;
  EnsureHintWindow();
  static_cast<TacCustomHintWindow*>(HintWindow.get())->SetMousePos(DefaultAlphaHints->FDefaultMousePos);
  FHintLocation = p;
  const TRect r = HintWindow->CalcHintRect(TmpShowData.Width, TmpShowData.Caption, &TmpShowData);
  HintWindow->ActivateHint(r, String());
  DefaultAlphaHints->FHintLocation = TPoint();
  StartHideTimer(hideTime);
  // TmpShowData holds the caller's data only while the hint is measured and activated.
  TmpShowData = TacShowHintData();
}

void TsAlphaHints::HideHint() {
  HintFrame = nullptr;
  HintWindow.reset();
  HintTimeCtrl = nullptr;
}

// Beyond HideHint, this also frees the hint frame and both animation windows.
void TsAlphaHints::HideAll() {
  ReleaseHintFrame();
  HideHint();
  AnimWindow.reset();
  NewWindow.reset();
}

void TsAlphaHints::KillTimer() {
  if (!ShowTimer) return;
  ShowTimer->SetEnabled(false);
  ShowTimer.reset();
}

// HintFrame is cleared before the delete, so during the deletion it already reads null. The
// default's HintShowing is reset even when there was no frame.
void TsAlphaHints::ReleaseHintFrame() {
  if (HintFrame != nullptr) {
    TCustomFrame* frame = HintFrame;
    HintFrame = nullptr;
    delete frame;
  }
  if (DefaultAlphaHints != nullptr) DefaultAlphaHints->HintShowing = false;
}

// The handler is asked again with the shown text and the current hint info, and only the info is
// kept. It receives a copy of the frame pointer, so HintFrame itself stays unchanged.
void TsAlphaHints::RepaintHint() {
  if (!HintWindow || !HintShowing) return;
  if (OnShowHint) {
    bool canShow = true;
    THintInfo info = CurrentHintInfo;
    String text = static_cast<TacCustomHintWindow*>(HintWindow.get())->Text;
    TCustomFrame* frame = HintFrame;
    OnShowHint(text, canShow, info, frame);
    CurrentHintInfo = info;
  }
  if (CurrentHintWindow != nullptr) CurrentHintWindow->UpdateWnd(0, 0);
}

// True only with a default instance that uses skin data, a skin manager, and a non-empty section
// that the manager can find.
bool TsAlphaHints::Skinned() {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  return DefaultAlphaHints != nullptr && manager != nullptr && DefaultAlphaHints->UseSkinData &&
         !DefaultAlphaHints->SkinSection.empty() && manager->GetSkinIndex(DefaultAlphaHints->SkinSection) >= 0;
}

// Uses the template at FTemplateIndex when it is in range, else the default template. The image
// follows FDefaultMousePos unless the position is left-top or the template uses a single image.
void TsAlphaHints::InitTemplate() {
  CurrentTemplate = FTemplateIndex >= 0 && FTemplateIndex < FTemplates->Count() ? FTemplates->Items(FTemplateIndex)
                                                                                : DefaultHintTemplate();
  if (CurrentTemplate == nullptr) {
    CurrentHintImage = nullptr;
    return;
  }
  CurrentHintImage = CurrentTemplate->ImageDefault();
  if (FDefaultMousePos == mpLeftTop || CurrentTemplate->SingleImageUsed()) return;
  CurrentHintImage = FDefaultMousePos == mpLeftBottom  ? CurrentTemplate->Img_LeftBottom()
                     : FDefaultMousePos == mpRightTop ? CurrentTemplate->Img_RightTop()
                                                      : CurrentTemplate->Img_RightBottom();
}

// A windowed control with a handle gives its window rect. Any other control is offset from its
// parent's window rect; without a parent handle, the offset starts at (0,0).
TRect HintControlScreenRect(TControl* control) {
  if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed != nullptr && windowed->HandleAllocated()) {
    RECT r{};
    ::GetWindowRect(windowed->Handle(), &r);
    return Rect(r.left, r.top, r.right, r.bottom);
  }
  TWinControl* parent = control->Parent();
  RECT r{};
  if (parent != nullptr && parent->HandleAllocated()) ::GetWindowRect(parent->Handle(), &r);
  return Bounds(r.left + control->Left(), r.top + control->Top(), control->Width(), control->Height());
}

void TsAlphaHints::CheckAutoHintPos() {
  TsAlphaHints* def = DefaultAlphaHints;
  if (def == nullptr || !def->FAutoAlignment || def->CurrentHintInfo.HintControl == nullptr ||
      CurrentTemplate == nullptr || CurrentHintImage == nullptr)
    return;
  // With control rect (100,200,180,230), haVertCenter and a right-side image, the point is
  // (100,215). A right shadow of 3 then moves it to (97,215), before the image's offsets are
  // added.
  const TRect r = HintControlScreenRect(def->CurrentHintInfo.HintControl);
  const bool rightImage =
      CurrentHintImage == CurrentTemplate->Img_RightTop() || CurrentHintImage == CurrentTemplate->Img_RightBottom();
  const bool bottomImage =
      CurrentHintImage == CurrentTemplate->Img_RightBottom() || CurrentHintImage == CurrentTemplate->Img_LeftBottom();
  // The result goes into the default instance's FHintPos and FHintLocation, not into this
  // instance's own fields.
  TPoint& pos = def->FHintPos;
  if (CurrentTemplate->HintAlign == haVertCenter) {
    pos.Y = r.Top + (r.Bottom - r.Top) / 2;
    pos.X = rightImage ? r.Left : r.Right;
  } else {
    pos.X = r.Left + (r.Right - r.Left) / 2;
    pos.Y = bottomImage ? r.Top : r.Bottom;
  }
  const TacBordersSizes& shadow = *CurrentHintImage->ShadowSizes();
  pos.X += rightImage ? -shadow.Right() : shadow.Left();
  pos.Y += bottomImage ? -shadow.Bottom() : shadow.Top();
  pos.X += CurrentHintImage->OffsetHorz();
  pos.Y += CurrentHintImage->OffsetVert();
  def->FHintLocation = pos;
}

void TsAlphaHints::OnShowHintApp(String& hintStr, bool& canShow, THintInfo& hintInfo) {
  FHintPos = hintInfo.HintPos;
  // Auto-alignment runs first, so the user handler sees the aligned position and may override it.
  // The final info and position are stored either way.
  if (FAutoAlignment) {
    CurrentHintInfo = hintInfo;
    InitTemplate();
    CheckAutoHintPos();
    hintInfo.HintPos = FHintPos;
  }
  if (OnShowHint) {
    ReleaseHintFrame();
    OnShowHint(hintStr, canShow, hintInfo, HintFrame);
    if (HintFrame != nullptr) HintFrame->FreeNotification(this);
  }
  CurrentHintInfo = hintInfo;
  FHintPos = hintInfo.HintPos;
}

// ---------------------------------------------------------------------------------------------
// Timers

void TsAlphaHints::StartHideTimer(std::int32_t hideTime) {
  // The timer is reused and disabled while it is reconfigured. A hide time of 0 polls every 300 ms
  // for the cursor leaving; otherwise it hides once after hideTime ms.
  if (!HideTimer) HideTimer = std::make_unique<TacThreadedTimer>(nullptr);
  HideTimer->SetEnabled(false);
  HideTimer->SetInterval(hideTime == 0 ? HintMouseLeaveInterval : static_cast<std::uint32_t>(hideTime));
  HideTimer->SetOnTimer(hideTime != 0 ? TNotifyEvent(this, &TsAlphaHints::HideTimerTick)
                                      : TNotifyEvent(this, &TsAlphaHints::MouseLeaveTick));
  HideTimer->SetEnabled(true);
}

void TsAlphaHints::HideTimerTick(TObject*) {
  HideHint();
  // Disabled after hiding, so it fires only once.
  HideTimer->SetEnabled(false);
}

void TsAlphaHints::MouseLeaveTick(TObject*) {
  // Keeps polling for as long as the cursor stays over the tracked control.
  if (HintTimeCtrl != nullptr && ControlAtCursor() == HintTimeCtrl) return;
  HideTimer->SetEnabled(false);
  HideAll();
  HintTimeCtrl = nullptr;
}

void TsAlphaHints::StartCheckTimer() {
  CheckTimer = std::make_unique<TacThreadedTimer>(nullptr);
  // The interval is the application's short pause plus 300 ms; a pause of 50 gives 350.
  CheckTimer->SetInterval(static_cast<std::uint32_t>(Application->HintShortPause() + 300));
  CheckTimer->SetOnTimer(TNotifyEvent(this, &TsAlphaHints::CheckTimerTick));
  CheckTimer->SetEnabled(true);
}

void TsAlphaHints::CheckTimerTick(TObject*) {
  TsAlphaHints* def = DefaultAlphaHints;
  // When no hint window is visible or nothing is showing, the blend and animation state is
  // cleared. The saved hint pause is restored when one was stored.
  if (def != nullptr && (CurrentHintWindow == nullptr || !CurrentHintWindow->HandleAllocated() ||
                         !::IsWindowVisible(CurrentHintWindow->Handle()) || !def->HintShowing)) {
    def->Blend = 0;
    def->AnimWindow.reset();
    def->NewWindow.reset();
    def->OldAlphaBmp.reset();
    if (def->FOldHintPause != 0) Application->SetHintPause(def->FOldHintPause);
  }
  if (CheckTimer) CheckTimer->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// The template file

void TsAlphaHints::SaveToStream(TMemoryStream& stream) {
  // Picks the template the same way InitTemplate does. Nothing is written when there is no
  // template; otherwise the stream is cleared so it holds only this template.
  CurrentTemplate = FTemplateIndex >= 0 && FTemplateIndex < FTemplates->Count() ? FTemplates->Items(FTemplateIndex)
                                                                                : DefaultHintTemplate();
  if (CurrentTemplate == nullptr) return;
  const std::string data = SaveHintTemplate(*CurrentTemplate);
  stream.Clear();
  stream.Write(data.data(), static_cast<std::int64_t>(data.size()));
}

TacHintTemplate* TsAlphaHints::LoadFromStream(TMemoryStream& stream) {
  // A view over the stream's own memory, valid only while the stream lives. The template is parsed
  // against this component's collection.
  const std::string_view data(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
  return LoadHintTemplate(*FTemplates, data);
}

void TsAlphaHints::SaveToFile(const String& fileName) {
  if (FileExists(fileName)) DeleteFile(fileName);
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SaveToFile(fileName);
}

TacHintTemplate* TsAlphaHints::LoadFromFile(const String& fileName) {
  TMemoryStream stream;
  stream.LoadFromFile(fileName);
  TacHintTemplate* loaded = LoadFromStream(stream);
  // A loaded template is named after its file; a null result is returned as it is.
  if (loaded != nullptr) loaded->Name = HintTemplateNameFromFile(fileName);
  return loaded;
}

std::int32_t TsAlphaHints::ScaledHintMargin() {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  // Scales a base margin of 4 by the default manager, or returns 4 when there is none.
  return manager != nullptr ? manager->ScaleInt(4, 0) : 4;
}

void TsAlphaHints::ScaleHintFont(TFont& font) {
  // Scales the font height in place; with no manager the font is left unchanged.
  if (TsSkinManager* manager = TsSkinManager::DefaultManager()) font.SetHeight(manager->ScaleInt(font.Height(), 0));
}
