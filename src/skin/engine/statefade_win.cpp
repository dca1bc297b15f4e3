// State fades of skinned controls and the fade of their glow windows, run by the animation
// timer's steps.
#include "skin/engine/statefade.h"

#include <algorithm>
#include <cmath>

#include "skin/engine/commondata.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/stdctrls.h"
#include "ui/wincontrol.h"

namespace {

// Halves go to the even neighbour; the level is kept to 0..255.
Byte Level(double value) {
  // Worked: 126.5 becomes 126 and 127.5 becomes 128, while a Glow that has stepped below zero, say
  // -12, gives 0, so the byte never wraps.
  return static_cast<Byte>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

// A fade needs all of these: a cache bitmap to start from, no skin change or shutdown under way,
// no pending background change, and a manager whose effects allow animation. If any one fails,
// StartStateAnimation repaints at once instead.
bool FadesAllowed(const TsCommonData& data) {
  if (SkinChangeInProgress || ShutdownQueried || !data.FCacheBmp || data.BGChanged) return false;
  TsSkinManager* manager = data.ReadSkinManager();
  return manager != nullptr && manager->Effects()->AllowAnimation;
}

// These three classes and their descendants are the ones dynamic_cast accepts. StartStateFade uses
// this to decide whether child controls must be painted into the rebuilt cache.
bool IsButtonControl(const TControl* control) {
  return dynamic_cast<const TButton*>(control) != nullptr ||
         dynamic_cast<const TCheckBox*>(control) != nullptr ||
         dynamic_cast<const TRadioButton*>(control) != nullptr;
}

// Every end of a fade that drops the glow, and the case where the mouse is not above the control,
// goes through here.
void HideGlow(TsCommonData& data) { SkinLayerRoutines().HideGlowWindow(data.GlowID, false); }

// The live skin data a step was started for, with a timer that is not being freed.
TsCommonData* FadingData(TObject* object) {
  auto data = dynamic_cast<TsCommonData*>(object);
  // A null answer makes both step functions return false before they touch the timer.
  if (!TsCommonData::IsLive(data) || data->AnimTimer == nullptr || data->AnimTimer->Destroyed)
    return nullptr;
  return data;
}

// The window a step paints on and its size.
HWND FadeWindow(const TsCommonData& data, TPoint& size) {
  // A windowed owner is measured by its own Width and Height. Without an allocated handle there is
  // nothing to paint on this step.
  if (auto win = dynamic_cast<TWinControl*>(data.FOwnerControl)) {
    if (!win->HandleAllocated()) return nullptr;
    size = {win->Width(), win->Height()};
    return win->Handle();
  }
  // Other owners are measured through their handle's window rectangle. Only its width and height
  // are kept, because painting starts at the window's corner.
  const HWND wnd = data.OwnerHandle();
  RECT r{};
  if (wnd == nullptr || !::GetWindowRect(wnd, &r)) return nullptr;
  size = {r.right - r.left, r.bottom - r.top};
  return wnd;
}

void PaintOnWindow(HWND wnd, TBitmap& bmp) {
  // A window DC covers the frame too, so the picture is laid from the window's top-left corner
  // with the non-client area included.
  HDC dc = ::GetWindowDC(wnd);
  if (dc == nullptr) return;
  // The picture is already in reading order; a mirrored DC would turn it round again.
  if (Application != nullptr && Application->UseRightToLeftReading()) SetDCLayout(dc, 0);
  ::BitBlt(dc, 0, 0, bmp.Width(), bmp.Height(), bmp.Canvas()->Handle(), 0, 0, SRCCOPY);
  ::ReleaseDC(wnd, dc);
}

}  // namespace

// Chooses between a timed fade and an immediate repaint. A glow window is only made for a state
// below 100 and only when none exists yet, which GlowID < 0 shows.
void StartStateAnimation(TsCommonData* data, std::int32_t state, TacAnimProc stepProc,
                         bool showGlow, bool fast, bool animate) {
  if (data == nullptr) return;
  // An unskinned control just repaints; no glow or timer is touched.
  if (!data->Skinned()) {
    data->Invalidate(false);
    return;
  }
  // BGChanged is set before the fade so that StartStateFade asks the owner to rebuild its cache
  // for the new state, after it has copied the old picture.
  if (animate && FadesAllowed(*data)) {
    if (showGlow && state < 100 && data->GlowID < 0)
      data->UpdateGlow(false, data->OwnerHandle(), -1, false, 0);
    data->BGChanged = true;
    StartStateFade(data, state, stepProc, fast);
    return;
  }
  // Without animation the control repaints at once. The glow is hidden when the mouse is not above
  // the control; otherwise one is made when none exists, with 255 as its last argument where the
  // animated path passes 0.
  data->Invalidate(false);
  if (!showGlow) return;
  if (!data->FMouseAbove)
    HideGlow(*data);
  else if (state < 100 && data->GlowID < 0)
    data->UpdateGlow(false, data->OwnerHandle(), -1, false, 255);
}

// Sets up a cross-fade from the cache as it is now (BmpFrom) to the cache rebuilt for state
// (BmpTo). It then calls the timer's TimeHandler directly instead of waiting for the first tick.
void StartStateFade(TsCommonData* data, std::int32_t state, TacAnimProc stepProc, bool fast) {
  if (data == nullptr || !data->FCacheBmp) return;
  // The count PrepareAnimTimer returns is handed to InitData below. The third argument only says
  // whether the new state is nonzero.
  const std::int32_t remaining =
      PrepareAnimTimer(data->AnimTimer, data->FOwnerControl, state != 0);
  TacThreadedTimer* timer = data->AnimTimer;
  if (timer == nullptr) return;
  // The timer clears the data's link to it when it is freed first (with its owner control).
  timer->AnimData = data;
  // A fade already heading for the same state is left running. A timer whose State is -1 never
  // counts as a match.
  if (timer->State != -1 && timer->State == state) return;
  TBitmap& cache = *data->FCacheBmp;
  // An output bitmap whose size differs from the cache is dropped, and StateFadeStep then makes a
  // new one.
  if (timer->BmpOut &&
      (timer->BmpOut->Width() != cache.Width() || timer->BmpOut->Height() != cache.Height()))
    timer->BmpOut.reset();
  const TRect whole = Rect(0, 0, cache.Width(), cache.Height());
  // The old picture must be taken before the cache is rebuilt below, because the rebuild draws
  // over the same bitmap.
  TacThreadedTimer::CopyFrom(timer->BmpFrom, cache, whole);
  if (data->BGChanged) {
    const LRESULT failed =
        data->FOwnerControl != nullptr
            ? SendSkinCommandToControl(data->FOwnerControl, SKINCMD_PREPARECACHE, 0)
            : SendSkinCommand(data->OwnerHandle(), SKINCMD_PREPARECACHE, 0);
    // A nonzero answer to SKINCMD_PREPARECACHE disables the timer.
    if (failed != 0) timer->SetEnabled(false);
    auto win = dynamic_cast<TWinControl*>(data->FOwnerControl);
    // Buttons, check boxes and radio buttons that have child controls get those children painted
    // into the new cache. The canvas is locked while they draw.
    if (win != nullptr && IsButtonControl(win) && win->ControlCount() > 0 && data->FCacheBmp) {
      TCanvas* canvas = data->FCacheBmp->Canvas();
      canvas->Lock();
      PaintGraphicChildren(canvas->Handle(), win, true, TPoint{0, 0});
      canvas->Unlock();
    }
  }
  // The rebuild can leave the data without a cache; no fade is set up then.
  if (!data->FCacheBmp) return;
  TacThreadedTimer::CopyFrom(timer->BmpTo, *data->FCacheBmp,
                             Rect(0, 0, data->FCacheBmp->Width(), data->FCacheBmp->Height()));
  timer->InitData(data, remaining, fast, state, stepProc);
  timer->TimeHandler();
}

// Rebuilds BmpOut from BmpFrom, moves Glow by the state's rule, blends BmpTo over BmpOut with that
// level and paints the result straight onto the window. It returns true while the timer should go
// on.
bool StateFadeStep(TObject* object, std::int32_t iteration) {
  TsCommonData* data = FadingData(object);
  if (data == nullptr) return false;
  TacThreadedTimer& timer = *data->AnimTimer;
  TPoint size;
  const HWND wnd = FadeWindow(*data, size);
  if (wnd == nullptr) return false;
  if (timer.Iterations > 0 && timer.BmpFrom && timer.BmpTo) {
    // BmpOut is made at the window's size the first time and afterwards kept at the cache's size.
    if (!timer.BmpOut)
      timer.BmpOut = NewDibBitmap32(size.X, size.Y);
    else if (data->FCacheBmp)
      timer.BmpOut->SetSize(data->FCacheBmp->Width(), data->FCacheBmp->Height());
    if (!timer.BmpOut) return false;
    ::BitBlt(timer.BmpOut->Canvas()->Handle(), 0, 0, timer.BmpOut->Width(),
             timer.BmpOut->Height(), timer.BmpFrom->Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  // Worked: for a state other than 0, 1 or 2, step 5 of 20 gives 255 - 5/20*255 = 191.25, which
  // Level makes 191.
  switch (timer.State) {
    case 0:
    case 2:
      timer.Glow -= timer.GlowStep;
      break;
    case 1:
      timer.Glow += timer.GlowStep;
      break;
    default:
      timer.Glow = 255.0 - static_cast<double>(iteration) / std::max(1, timer.Iterations) * 255.0;
  }
  const Byte g = Level(timer.Glow);
  if (timer.BmpOut && timer.BmpTo) {
    const TRect all = Rect(0, 0, timer.BmpOut->Width(), timer.BmpOut->Height());
    // The blend level is inverted in state 1, so a g of 200 there hands 55 to BlendBitmapRect.
    BlendBitmapRect(PixelViewOf(*timer.BmpOut), PixelViewOf(*timer.BmpTo),
                    timer.State == 1 ? static_cast<Byte>(255 - g) : g, all, TPoint{0, 0});
    PaintOnWindow(wnd, *timer.BmpOut);
  }
  TSkinLayerRoutines& layers = SkinLayerRoutines();
  if (iteration < timer.Iterations) {
    if (data->GlowID >= 0) layers.SetGlowAlpha(data->GlowID, g);
    // In state 0 a glow that has dropped below 10 is hidden early and Glow is snapped to 0. Later
    // steps then clamp to 0 through Level.
    if (timer.State == 0 && g < 10) {
      timer.Glow = 0;
      HideGlow(*data);
    }
    return true;
  }
  // Trace: Iterations is 10, iteration 10 arrives and g is 40 in state 0. Iteration is set to 9,
  // and the repeated step lowers Glow again and returns true, so the timer keeps running until a
  // final step finds g at 0.
  if (timer.State == 0 && g != 0) {
    // The image is not fully back yet: one more step.
    if (data->GlowID >= 0) layers.SetGlowAlpha(data->GlowID, g);
    timer.Iteration = iteration - 1;
    return StateFadeStep(object, timer.Iteration);
  }
  // Only state 0 stops the timer here, and only state 1 keeps its glow window shown.
  if (timer.State == 0) StopAnimation(&timer);
  if (timer.State != 1) HideGlow(*data);
  return false;
}

// Fades only the glow window. Each step moves Glow by GlowStep, up in state 1 and down in any
// other state, and sets the clamped level as the window's alpha; the control itself is not
// repainted.
bool GlowFadeStep(TObject* object, std::int32_t iteration) {
  TsCommonData* data = FadingData(object);
  if (data == nullptr || data->FOwnerControl == nullptr ||
      data->FOwnerControl->ComponentState().Contains(csDestroying))
    return false;
  TacThreadedTimer& timer = *data->AnimTimer;
  // With no iterations the fade ends at once, without hiding the glow.
  if (timer.Iterations <= 0) return false;
  if (iteration >= timer.Iterations) {
    const std::int32_t state = timer.State;
    if (state != 1) HideGlow(*data);
    if (state == 0) StopAnimation(&timer);
    return false;
  }
  // Without a glow window there is nothing to set, but true keeps the timer running to its last
  // iteration.
  if (data->GlowID < 0) return true;
  timer.Glow += timer.State == 1 ? timer.GlowStep : -timer.GlowStep;
  SkinLayerRoutines().SetGlowAlpha(data->GlowID, Level(timer.Glow));
  return true;
}
