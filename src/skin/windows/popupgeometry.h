// Where a pop-up form opens and how its reveal grows: pure arithmetic over screen rectangles, so
// that the placement rules and every frame of the animation can be checked without windows.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graphtypes.h"
#include "base/ustring.h"

// AnimDirection bits: placed above the anchor (grows upward), pushed left by the work area's
// right edge (grows leftward from its right edge).
constexpr std::int32_t PopupAbove = 1;
constexpr std::int32_t PopupPushedLeft = 2;

struct TPopupPlacement {
  TRect Bounds;  // left, top and the form's Width and Height
  std::int32_t AnimDirection = 0;
};

// A form of `size` (its client size `client`) under the anchor rectangle: at `requested` unless
// that is (-1, -1), else at the anchor's left and two pixels above its bottom. A form that would
// pass the work area's bottom opens above the anchor (its top clamped to the work area's top); one
// that would pass its right edge is moved left, one pixel further when it opens at a point.
TPopupPlacement PlacePopup(const TRect& anchor, const TRect& workArea, TSize size, TSize client,
                           TPoint requested, bool atPoint);

// One frame of the reveal: the part of the form's image shown, in the form's coordinates, and
// the window's alpha.
struct TRevealFrame {
  TRect Part;  // Left, Top, Right, Bottom
  Byte Alpha = 0;
};

// The frames of a reveal of `animTime` ms (12 ms each, one more than animTime div 12) of a
// width x height image under a control `anchorWidth` wide: the hidden distance shrinks by 3.5 at
// each frame and the alpha grows by finalAlpha / steps. No frames below 12 ms.
std::vector<TRevealFrame> RevealFrames(std::int32_t width, std::int32_t height,
                                       std::int32_t anchorWidth, std::int32_t animDirection,
                                       std::uint32_t animTime, Byte finalAlpha);
