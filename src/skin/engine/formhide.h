// The hide animation of skinned forms: a layered window showing the form's last image fades (or
// shrinks) out on the 12 ms ticks of one process-wide timer, and every frame put into a layered
// window by the form animations passes one place that tests can watch.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "skin/engine/animtimer.h"
#include "skin/engine/skinoptions.h"
#include "ui/win32.h"

class TBitmap;
class TacGlowForm;
class TacBorderFormBase;
class TacProviderBase;

// Alpha levels and image rectangles of the form animations become whole numbers this way:
// halves go to the even neighbour.
inline std::int32_t NearestEven(double value) {
  return static_cast<std::int32_t>(std::nearbyint(value));
}

// Each frame the form animations put into a layered window: the window, the picture, its
// constant alpha and the tick it was put in at. Empty in a running program.
inline std::function<void(HWND wnd, TBitmap& frame, Byte alpha, std::uint32_t tick)>
    LayeredFrameObserver;
// Puts frame into the layered window wnd with the constant alpha (from its top-left corner).
void PutLayeredFrame(HWND wnd, TBitmap& frame, Byte alpha);
// Stretches all of image into (x, y, w, h) of frame, each pixel taking its nearest source pixel
// (the picture of COLORONCOLOR).
void StretchFrameImage(TBitmap& frame, TBitmap& image, std::int32_t x, std::int32_t y,
                       std::int32_t w, std::int32_t h);

class TacHideTimer : public TacThreadedTimer {
  VELMORA_CLASS(TacHideTimer, TacThreadedTimer)

 public:
  explicit TacHideTimer(TComponent* owner);
  ~TacHideTimer() override;

  HWND ParentWnd = nullptr;  // its skin provider hears of the end; nil for dialogs
  TacGlowForm* Form = nullptr;  // owned
  SIZE FBmpSize{};
  Byte FBlend = 0;
  double Trans = 0;
  double p = 0;
  double dx = 0, dy = 0;
  double l = 0, t = 0, r = 0, b = 0;
  std::int32_t i = 0;
  std::int32_t StartBlendValue = 255;
  std::int32_t StepCount = 0;
  TacAnimType AnimType = atFading;
  bool EventCalled = false;
  std::unique_ptr<TBitmap> SrcBmp;
  std::unique_ptr<TBitmap> DstBmp;

  void Anim_Init();
  void Anim_DoNext();
  void Anim_GoToNext();
  void OnTimerProc(TObject* sender);
  void CallEvent();

 private:
  void FreeWindow();
};

// The one hide timer of the process, made on the first hide animation.
inline TacHideTimer* FormHideTimer = nullptr;

// A 32-bit copy of a rendered image (a form's or a dialog's cache).
std::unique_ptr<TBitmap> CopyOfRenderedImage(TBitmap& cache);
// The border form's window, taken for an animation: it gets its own window procedure back and
// the border form's owner window, and the border form lets go of it.
TacGlowForm* TakeBorderWindow(TacBorderFormBase& border);

// Takes wnd and bmp and fades wnd out over time ms (time div 12 steps, the first at once) from
// alpha; a hide still running is ended first. Below 12 ms both are freed at once.
void StartHideAnimation(TacGlowForm* wnd, std::unique_ptr<TBitmap> bmp, std::int32_t time,
                        HWND parentWnd, TacAnimType animType, Byte alpha);

// The start of a form's hide: the form's last image is handed to the hide animation in its
// border window or a snapshot window, and the form itself goes invisible. Nothing for an MDI
// child or a provider without a rendered image.
void AnimateFormHide(TacProviderBase* provider);
