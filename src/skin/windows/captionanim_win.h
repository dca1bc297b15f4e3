// The fade of a caption button between normal, hot and pressed: a small layered window over the
// button shows the button's image in its new state (with the skin's glow for minimize, maximize
// and close) at an alpha a 12 ms timer steps. The frame itself is not repainted for it.
#pragma once

#include <cstdint>
#include <memory>

#include "base/graphtypes.h"
#include "skin/engine/animtimer.h"
#include "skin/engine/seam.h"
#include "skin/windows/captionfade.h"
#include "ui/win32.h"

class TBitmap;
class TacGlowForm;
class TsSkinProvider;

class TacSBAnimation : public TacThreadedTimer {
  VELMORA_CLASS(TacSBAnimation, TacThreadedTimer)

 public:
  explicit TacSBAnimation(TComponent* owner);
  ~TacSBAnimation() override;

  void StartAnimation(std::int32_t newState, bool toUp);
  void OnAnimTimer(TObject* sender);
  // Shows the overlay with the constant alpha blend, making image and window when missing.
  void UpdateForm(Byte blend);
  void MakeImg();
  // The skin's glyph element the image shows, -1 when none.
  std::int32_t GlyphIndex();
  void MakeForm();
  // The overlay's screen rectangle.
  TRect GetFormBounds();
  // The glow margin of the hot minimize, maximize or close button, else 0.
  std::int32_t Offset();
  void CheckMouseLeave();
  // Carries out one step of the fade.
  void Apply(const TacFadeAction& action);

  TacCaptionFade Fade;
  TacBorderFormBase* BorderForm = nullptr;
  TsCommonData* SkinData = nullptr;
  HWND FormHandle = nullptr;
  TsCaptionButton* PBtnData = nullptr;
  TsSkinProvider* Provider = nullptr;  // nil for a dialog's button
  std::unique_ptr<TacGlowForm> AForm;
  std::unique_ptr<TBitmap> ABmp;

 private:
  TsSkinManager* Manager() const;
  // The window the frame is painted in: the border window when there is one, else the owner.
  HWND FrameWindow() const;
  void FreeOverlay();
};

// Fades button towards its state: iterations steps (below 1 counts as 1), fadeIn towards the
// hot or pressed look. Exactly one of dialog and provider is given.
void AnimateCaptionButton(TsCaptionButton& button, std::int32_t iterations, bool fadeIn,
                          TacProviderBase* provider, TacDialogWndBase* dialog);

// A fade overlay at r (screen) right above under (topmost when under is), never activated,
// layered and letting the mouse through; its window, nil when it has none.
HWND PlaceFadeOverlay(TacGlowForm& overlay, HWND under, const TRect& r);
// Whether the mouse lies over r, in the window coordinates of wnd.
bool MouseInWindowPart(HWND wnd, const TRect& r);

// Fills the engine's table with AnimateCaptionButton.
void StartCaptionAnimationUnit();
void StopCaptionAnimationUnit();
