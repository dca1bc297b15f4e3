// The path of a minimized form's picture: from the form's rectangle to its task bar button (or a
// point on the task bar's inner edge) in equal steps, shrinking about its moving centre, and
// back the same way when the form is restored.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"

// Steps of an animation of `time` ms at `interval` ms: at least one.
std::int32_t MinimizeStepCount(std::int32_t time, std::int32_t interval);

// The point on the task bar's inner edge level with the form's centre, as an empty rectangle:
// the side follows from where the tray window lies.
TRect TaskbarEdgeTarget(const TRect& tray, TPoint formCentre);

struct TMinimizeMotion {
  // The current rectangle, the centre movement and half the size change per step.
  double CurLeft = 0, CurTop = 0, CurRight = 0, CurBottom = 0;
  double DeltaX = 0, DeltaY = 0, DeltaW = 0, DeltaH = 0;

  // Deltas for going from `from` to `to` in `steps`; the current rectangle is not moved.
  void Aim(const TRect& from, const TRect& to, std::int32_t steps);
  void Place(const TRect& r);
  // One step towards the target (shrinking), or back towards the form.
  void StepToTarget();
  void StepToForm();
  // Where a step draws: the picture of frameWidth x frameHeight stretched to the current size,
  // centred in the frame (Stretch), and the frame's top-left on the screen (Position).
  TRect Stretch(std::int32_t frameWidth, std::int32_t frameHeight) const;
  TPoint Position(std::int32_t frameWidth, std::int32_t frameHeight) const;
};
