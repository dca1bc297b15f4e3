// The animation step timer over the class library's timer, and the routines that start, stop
// and finish an animation from outside.
#include "skin/engine/animtimer.h"

#include <algorithm>
#include <cmath>

#include "skin/graphics/bitmaps_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/extctrls.h"

namespace {
// Halves go to the even neighbour.
std::int32_t RoundEven(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }
}  // namespace

bool ApplicationTerminating() { return Application != nullptr && Application->Terminated(); }

// Starts enabled at 1000 ms, but UpdateTimer leaves the inner timer off until OnTimer or AnimProc
// is set.
TacThreadedTimer::TacThreadedTimer(TComponent* owner) : TComponent(owner) {
  // While the application ends no inner timer is made, so such a timer never ticks.
  if (ApplicationTerminating()) return;
  FEnabled = true;
  FInterval = 1000;
  FTimerThread = new TTimer(this);
  FTimerThread->SetInterval(static_cast<int>(FInterval));
  FTimerThread->SetOnTimer(TNotifyEvent(this, &TacThreadedTimer::Tick));
  UpdateTimer();
}

TacThreadedTimer::TacThreadedTimer(TComponent* owner, bool changeEvent)
    : TacThreadedTimer(owner) {
  // Leaves the timer idle until InitData or SetEnabled(true).
  SetEnabled(false);
  FOwner = owner;
  if (changeEvent) SetOnTimer(TNotifyEvent(this, &TacThreadedTimer::RunTimeHandler));
}

TacThreadedTimer::~TacThreadedTimer() {
  SetEnabled(false);
  // The animated object drops its back link while this timer still exists.
  if (AnimData != nullptr && ClearAnimDataLink != nullptr) ClearAnimDataLink(AnimData, this);
  // Destroyed makes the teardown run once and makes the other routines ignore this timer.
  if (!Destroyed) {
    Destroyed = true;
    if (FTimerThread != nullptr) FTimerThread->SetEnabled(false);
    delete FTimerThread;
    FTimerThread = nullptr;
    BmpFrom.reset();
    BmpTo.reset();
    BmpOut.reset();
  }
}

void TacThreadedTimer::UpdateTimer() {
  if (FTimerThread == nullptr) return;
  // The inner timer comes back on only with a nonzero interval, FEnabled set and an OnTimer
  // handler or step procedure to run.
  FTimerThread->SetEnabled(false);
  if (FInterval != 0 && FEnabled && (FOnTimer || AnimProc != nullptr))
    FTimerThread->SetEnabled(true);
}

void TacThreadedTimer::SetEnabled(bool value) {
  // An unchanged value leaves the inner timer untouched.
  if (value == FEnabled) return;
  FEnabled = value;
  UpdateTimer();
}

void TacThreadedTimer::SetInterval(std::uint32_t value) {
  if (value == FInterval) return;
  FInterval = value;
  if (FTimerThread != nullptr) FTimerThread->SetInterval(static_cast<int>(value));
  UpdateTimer();
}

void TacThreadedTimer::SetOnTimer(const TNotifyEvent& value) {
  FOnTimer = value;
  UpdateTimer();
}

void TacThreadedTimer::Reset() {
  delete FTimerThread;
  FTimerThread = new TTimer(this);
  FTimerThread->SetInterval(static_cast<int>(FInterval));
  FTimerThread->SetOnTimer(TNotifyEvent(this, &TacThreadedTimer::Tick));
  UpdateTimer();
}

void TacThreadedTimer::Tick(TObject*) {
  // Executing blocks a nested tick while a step still runs.
  if (FTimerThread == nullptr || !FTimerThread->Enabled() || Executing || Destroyed) return;
  Executing = true;
  if (FEnabled && !Destroyed) {
    if (AnimProc != nullptr) {
      // Iteration grows first: with Iterations 6 and Iteration 0, ticks one to six run steps 1 to
      // 6 and the seventh disables. The step's result is ignored here.
      ++Iteration;
      if (Iteration > Iterations)
        SetEnabled(false);
      else
        AnimProc(AnimData, Iteration);
    } else if (FOnTimer) {
      FOnTimer(this);
    }
  }
  Executing = false;
}

void TacThreadedTimer::RunTimeHandler(TObject*) { TimeHandler(); }

void TacThreadedTimer::TimeHandler() {
  if (!FEnabled || AnimProc == nullptr || Destroyed) return;
  // Unlike Tick, Iteration is not advanced here.
  if (!AnimProc(AnimData, Iteration)) {
    SetEnabled(false);
    State = -1;
  }
}

void TacThreadedTimer::InitData(TObject* data, std::int32_t iteration, bool fast,
                                std::int32_t state, TacAnimProc animProc) {
  // Disabling first keeps ticks out during setup and makes the final SetEnabled(true) a real
  // change that starts the inner timer.
  SetEnabled(false);
  AnimData = data;
  Value = 0;
  Glow = std::clamp(Glow, 0.0, 255.0);
  Iterations = fast ? 3 : 6;
  // Back to normal takes 12 steps, or 6 when fast: Glow 255 over 12 steps gives a GlowStep of
  // 21.25.
  if (state == 0) {
    Iterations *= 2;
    GlowStep = Glow / Iterations;
  } else if (state == 2) {
    GlowStep = Glow / Iterations;
  } else {
    // Fast is not used here: Glow 127.5 gives RoundEven(3.0) = 3 steps; Glow 255 gives 0, raised
    // to 1.
    Iterations = State > 0 ? 6 : RoundEven((255 - Glow) * 6 / 255);
    Iterations = std::max(1, Iterations);
    GlowStep = (255 - Glow) / Iterations;
  }
  ValueStep = (255 - Value) / Iterations;
  // A new fade starts from what is on screen.
  if ((state == 2 || (state == 1 && State == 2)) && BmpOut)
    CopyFrom(BmpFrom, *BmpOut, Rect(0, 0, BmpOut->Width(), BmpOut->Height()));
  // Continues a fade under way: going in (state 1) from a State below 1 with Glow 85 starts at
  // step 2; going back (state 0) from State 1 with Glow 170 and 12 steps starts at step 4.
  if (state == 1 && State < 1)
    Iteration = RoundEven(6 * Glow / 255);
  else if (state == 0 && State == 1)
    Iteration = Glow == 0 ? 0 : RoundEven((255 - Glow) * Iterations / 255);
  else
    Iteration = BmpOut ? 0 : iteration;
  SetInterval(12);
  AnimProc = animProc;
  OldState = State;
  State = state;
  // AnimProc is set before this, since UpdateTimer starts the inner timer only when there is
  // something to run.
  SetEnabled(true);
}

void TacThreadedTimer::CopyFrom(std::unique_ptr<TBitmap>& dst, TBitmap& src, const TRect& r) {
  // A reversed rectangle gives a 0 by 0 picture; a failed DIB leaves dst null and nothing is
  // copied.
  const std::int32_t width = std::max(0, r.Right - r.Left);
  const std::int32_t height = std::max(0, r.Bottom - r.Top);
  if (!dst)
    dst = NewDibBitmap32(width, height);
  else
    dst->SetSize(width, height);
  if (!dst) return;
  ::BitBlt(dst->Canvas()->Handle(), 0, 0, width, height, src.Canvas()->Handle(), r.Left, r.Top,
           SRCCOPY);
}

void TacThreadedTimer::Published(TPublished<TacThreadedTimer>& p) {
  p.Property(u"Enabled", &TacThreadedTimer::Enabled, &TacThreadedTimer::SetEnabled).Default(true);
  p.Property(u"Interval", &TacThreadedTimer::Interval, &TacThreadedTimer::SetInterval)
      .Default(1000);
  p.Property(u"OnTimer", &TacThreadedTimer::OnTimer, &TacThreadedTimer::SetOnTimer);
  p.Property(u"ThreadPriority", &TacThreadedTimer::ThreadPriority,
             &TacThreadedTimer::SetThreadPriority)
      .Default(tpNormal);
}

std::int32_t PrepareAnimTimer(TacThreadedTimer*& timer, TComponent* owner, bool keepGlow) {
  // Uses fixed totals, 12 for State 0 and 6 otherwise, not Iterations: State 0 at Iteration 5
  // leaves 7. A new timer from the first constructor has nothing to run yet.
  if (timer != nullptr)
    return std::max(0, (timer->State == 0 ? 12 : 6) - timer->Iteration);
  timer = new TacThreadedTimer(owner);
  if (!keepGlow) timer->Glow = 255;
  return 0;
}

void StopAnimation(TacThreadedTimer* timer) {
  // A timer being destroyed is left to its destructor.
  if (timer == nullptr || timer->Destroyed ||
      timer->ComponentState().Contains(csDestroying))
    return;
  timer->SetEnabled(false);
  timer->State = -1;
  timer->BmpFrom.reset();
  timer->BmpTo.reset();
  timer->BmpOut.reset();
}

void FinishAnimation(TacThreadedTimer* timer) {
  if (timer == nullptr || timer->Destroyed ||
      timer->ComponentState().Contains(csDestroying))
    return;
  // Runs the step before the last once, e.g. step 5 of 6, with Glow already at its end value.
  timer->Iteration = timer->Iterations - 1;
  timer->Glow = timer->State <= 0 ? 0 : 255;
  timer->SetEnabled(false);
  // TimeHandler runs for an enabled timer only; the step is run here directly.
  if (timer->AnimProc != nullptr) timer->AnimProc(timer->AnimData, timer->Iteration);
  timer->BmpOut.reset();
}
