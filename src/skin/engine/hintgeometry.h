// Where a hint's body goes and how its window moves in: the arrow corner that keeps the body on
// its monitor, and the show animation's steps (a fade, or a slide by fifths of the remaining
// distance while the old picture fades out and the new one in). Portable: windows and timers
// stay with the caller, which applies each step.
#pragma once

#include <cstdint>
#include <optional>

#include "base/graphtypes.h"
#include "base/typinfo.h"

// The corner of the hint body that lies at the hint point.
VELMORA_ENUM(TacMousePosition, mpLeftTop, mpLeftBottom, mpRightTop, mpRightBottom);

// How a corrected hint is put back on its monitor: a skinned body against the monitor's edge;
// a template with a single picture by the distance it overshot; corner pictures by the body's
// size from the hint point.
enum class TacHintPicture { Skinned, SingleImage, CornerImages };

// Rect (shadow included, margins m outside the body) is placed so that its preferred corner
// lies at mPos, then moved back onto the monitor when it overshoots; without a monitor the
// preferred corner stands. Only Rect's Left and Top change.
TacMousePosition GetArrowPos(TRect& rect, TPoint mPos, const TRect& m, TacMousePosition preferred,
                             const std::optional<TRect>& monitor, TacHintPicture picture);

struct TsMaskData;

// The width of side 0 left, 1 top, 2 right, 3 bottom of a skinned hint's border element: its
// margin when set, else a third of its frame size (0 for an element without frames); 0 without
// an element.
std::int32_t SkinBorderWidth(const TsMaskData* border, std::int32_t side);

// One tick of the show animation.
struct TacShowStep {
  bool Done = false;     // the picture stands at NewBounds with the final opacity
  bool Moving = false;   // the old and new pictures cross-fade at (X, Y)
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::uint8_t Opacity = 0;     // of the new picture
  std::uint8_t OldOpacity = 0;  // of the outgoing one while moving
};

// The show animation: 20 steps and a closing tick. A section's transparency (percent) lowers the
// final opacity; a hint at the same place only fades in.
class TacShowAnimation {
 public:
  static constexpr std::int32_t StepCount = 20;
  static constexpr std::int32_t IntervalMs = 12;

  // transparencyPercent counts only for a skinned hint whose section is not fully transparent.
  TacShowAnimation(const TRect& srcRect, const TRect& newBounds, TacMousePosition corner, bool skinned,
                   std::int32_t transparencyPercent);

  TacShowStep Tick();
  std::int32_t Transparency() const { return FTransparency; }
  std::int32_t Step() const { return FStep; }

 private:
  TRect FNewBounds;
  double FX, FY, FDX, FDY, FStepB, FBlend = 0;
  std::int32_t FStep = 0;
  std::int32_t FTransparency = 0;
};
