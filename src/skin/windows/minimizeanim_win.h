// The minimize and restore animation of a skinned form: its picture shrinks and fades towards
// the program's task bar button, and grows back from there before the restored form is shown.
#pragma once

#include <memory>

#include "skin/engine/animtimer.h"
#include "skin/windows/minimizegeometry.h"
#include "ui/win32.h"

class TBitmap;
class TacBorderFormBase;
class TacGlowForm;
class TsSkinProvider;

// The steps, every 12 ms, held in the provider's FormTimer. Minimized: the picture is at the
// task bar end, so the next run goes towards the form.
class TacMinTimer : public TacThreadedTimer {
  VELMORA_CLASS(TacMinTimer, TacThreadedTimer)

 public:
  // The provider's FormTimer owns it; sp, set by its maker, is the provider whose form it
  // animates, and InitData prepares the first run.
  explicit TacMinTimer(TComponent* owner);
  ~TacMinTimer() override;

  void InitData();
  Byte AlphaFrom() const;
  TRect GetRectTo() const;
  void UpdateDstRect();
  void TimeHandler() override;
  // Starts or stops the steps; a running animation counts in PendingAnimationCount, so the end
  // of the session waits for it.
  void Run(bool value);

  double CurrentAlpha = 0;
  double BlendStep = 0;
  TMinimizeMotion Motion;
  std::int32_t StepCount = 1;
  TPoint From;
  Byte AlphaOrigin = 255;
  Byte AlphaTo = 0;
  TRect RectFrom;
  TRect RectTo;
  TacGlowForm* AnimForm = nullptr;
  TsSkinProvider* sp = nullptr;
  HWND FormHandle = nullptr;
  TacBorderFormBase* BorderForm = nullptr;
  std::unique_ptr<TBitmap> SavedImage;
  std::unique_ptr<TBitmap> AlphaBmp;
  bool Minimized = false;
  bool AlphaFormWasCreated = false;

 private:
  void DrawStep();
  void FinishMinimize();
  void FinishRestore();
  bool FCounted = false;
};

// Starts the minimize animation; true when it runs (or already ran). False at once on Windows 6
// or later without desktop composition.
bool AnimateMinimize(TsSkinProvider& provider);
// Starts the restore animation when a minimize left its picture; always true.
bool AnimateRestore(TsSkinProvider& provider);
// The screen rectangle of the program's button on the task bar, asked of the shell's tool bar;
// empty when it cannot be found.
TRect FindTaskbarButtonRect();
HWND FindTrayWindow();
