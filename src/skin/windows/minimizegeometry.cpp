// The path of a minimized form's picture.
#include "skin/windows/minimizegeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds in the current floating-point rounding mode, so with the default mode a tie goes to the
// even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t NearestStepPixel(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

// Whole steps only: 300 ms at 12 ms gives 25, and 10 ms at 12 ms gives 0, which is raised to 1; an
// interval of zero or less also gives 1.
std::int32_t MinimizeStepCount(std::int32_t time, std::int32_t interval) {
  return std::max(1, interval > 0 ? time / interval : 1);
}

// The cases follow from the tray rectangle's coordinates: a nonzero Top with Left between -4 and 0
// takes the top edge below the centre, and any other nonzero Top or Left takes the left edge
// beside it; at the origin, a tray wider than tall takes its bottom edge, otherwise its right
// edge.
TRect TaskbarEdgeTarget(const TRect& tray, TPoint centre) {
  TPoint p;
  if (tray.Top != 0)
    p = tray.Left >= -4 && tray.Left <= 0 ? TPoint{centre.X, tray.Top} : TPoint{tray.Left, centre.Y};
  else if (tray.Left != 0)
    p = TPoint{tray.Left, centre.Y};
  else if (tray.Right - tray.Left > tray.Bottom - tray.Top)
    p = TPoint{centre.X, tray.Bottom};
  else
    p = TPoint{tray.Right, centre.Y};
  return TRect{p.X, p.Y, p.X, p.Y};
}

void TMinimizeMotion::Aim(const TRect& from, const TRect& to, std::int32_t steps) {
  // Held as a double so that each delta keeps its fraction; zero or negative steps count as one.
  const double n = std::max(1, steps);
  // Centres use integer halves: a width of 401 puts the centre 200 pixels in.
  const std::int32_t xFrom = from.Left + (from.Right - from.Left) / 2, yFrom = from.Top + (from.Bottom - from.Top) / 2;
  const std::int32_t xTo = to.Left + (to.Right - to.Left) / 2, yTo = to.Top + (to.Bottom - to.Top) / 2;
  DeltaX = (xTo - xFrom) / n;
  DeltaY = (yTo - yFrom) / n;
  // Halved because each step moves both opposite edges. From {0,0,400,300} to {100,500,120,520} in
  // 10 steps: DeltaX -9, DeltaY 36, DeltaW 19, DeltaH 14.
  DeltaW = ((from.Right - from.Left) - (to.Right - to.Left)) / (2 * n);
  DeltaH = ((from.Bottom - from.Top) - (to.Bottom - to.Top)) / (2 * n);
}

void TMinimizeMotion::Place(const TRect& r) {
  CurLeft = r.Left;
  CurTop = r.Top;
  CurRight = r.Right;
  CurBottom = r.Bottom;
}

void TMinimizeMotion::StepToTarget() {
  // With the example deltas, Left goes from 0 to 10 and Right from 400 to 372, so the width drops
  // by 2*DeltaW (38); after `steps` calls the rectangle reaches the target, up to floating-point
  // error.
  CurLeft += DeltaX + DeltaW;
  CurTop += DeltaY + DeltaH;
  CurRight += DeltaX - DeltaW;
  CurBottom += DeltaY - DeltaH;
}

void TMinimizeMotion::StepToForm() {
  // The exact inverse of StepToTarget, so the same number of calls leads back to the starting
  // rectangle.
  CurLeft -= DeltaX + DeltaW;
  CurTop -= DeltaY + DeltaH;
  CurRight -= DeltaX - DeltaW;
  CurBottom -= DeltaY - DeltaH;
}

TRect TMinimizeMotion::Stretch(std::int32_t frameWidth, std::int32_t frameHeight) const {
  // A size that has gone past zero counts as zero, so the rectangle is never inverted.
  const std::int32_t w = NearestStepPixel(std::max(CurRight - CurLeft, 0.0));
  const std::int32_t h = NearestStepPixel(std::max(CurBottom - CurTop, 0.0));
  // Example: in a 400x300 frame a current size of 362x272 gives {19,14,381,286}.
  const std::int32_t left = (frameWidth - w) / 2, top = (frameHeight - h) / 2;
  return TRect{left, top, left + w, top + h};
}

TPoint TMinimizeMotion::Position(std::int32_t frameWidth, std::int32_t frameHeight) const {
  const double w = std::max(CurRight - CurLeft, 0.0), h = std::max(CurBottom - CurTop, 0.0);
  // Puts the frame's centre on the current rectangle's centre: CurLeft 10 with width 362 gives 191
  // - 200 = -9.
  return TPoint{NearestStepPixel(CurLeft + w / 2 - frameWidth / 2), NearestStepPixel(CurTop + h / 2 - frameHeight / 2)};
}
