// Caption-button fade levels.
#include "skin/windows/captionfade.h"

#include <algorithm>

namespace {

std::int32_t FadeAlpha(std::int32_t step, std::int32_t level) {
  return std::clamp(step * level, 0, 255);
}

}  // namespace

// Returns an empty action and leaves the timer alone when the state repeats, so a second report of
// the same hover starts no fade.
TacFadeAction TacCaptionFade::Start(std::int32_t newState, bool toUp) {
  TacFadeAction a;
  if (newState == CurrentState) return a;
  CurrentState = newState;
  if (newState != 0) {
    // A press shows a freshly made image.
    a.DropImage = newState == 2;
    CurrentLevel = 1;
    Up = toUp;
    a.Show = true;
    a.Alpha = std::min(Step(), 255);
    ++CurrentLevel;
  } else {
    Up = false;
    // A fade-out from Start steps one level down from wherever the level stands and shows one
    // step's alpha at once.
    --CurrentLevel;
    a.Show = true;
    a.Alpha = std::min(Step(), 255);
  }
  // With a single iteration the one step shown is the whole fade, so no timer runs.
  TimerOn = MaxIterations > 1;
  return a;
}

TacFadeAction TacCaptionFade::Renew(std::int32_t buttonState, std::int32_t iterations, bool toUp,
                                    bool allowAnimation) {
  TacFadeAction a;
  if (toUp) CurrentState = buttonState;
  SetIterations(iterations);
  Up = toUp;
  TimerOn = true;
  a.RebuildImage = buttonState == 2;
  // A fade-out starts from the full level; a renewed hover reaches it at the next tick.
  CurrentLevel = std::max(1, allowAnimation ? MaxIterations : 0);
  return a;
}

TacFadeAction TacCaptionFade::Tick() {
  TacFadeAction a;
  if (!TimerOn) return a;
  if (Up) {
    // Fade-in example: with 4 iterations the step is 63. Start shows 63 and leaves level 2, then
    // ticks show 126 and 189. The next tick reaches the full level.
    if (CurrentLevel < MaxIterations) {
      a.Show = true;
      a.Alpha = FadeAlpha(Step(), CurrentLevel);
      ++CurrentLevel;
      return a;
    }
    a.CheckMouseLeave = true;
    // Setting MaxIterations to -1 marks the fade-in done and makes Step() 0. Later ticks only ask
    // for the mouse-leave check and never redraw.
    if (MaxIterations != -1) {
      MaxIterations = -1;
      a.Show = true;
      a.Alpha = 255;
    }
    return a;
  }
  if (CurrentLevel > 0) {
    a.Show = true;
    a.Alpha = FadeAlpha(Step(), CurrentLevel);
    --CurrentLevel;
    return a;
  }
  // Setting the state to -1 lets a later Start with state 0 get past the repeat check.
  CurrentState = -1;
  TimerOn = false;
  a.Remove = true;
  return a;
}
