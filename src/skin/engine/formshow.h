// The show animation of skinned forms: the form's image fades (or grows, or drops down) in
// inside a layered window over the invisible form, which then takes over. The frames block the
// thread, 12 ms each, as the form must not paint meanwhile.
#pragma once

#include <cstdint>

#include "skin/engine/skinoptions.h"

class TBitmap;
class TacProviderBase;

// Where each frame of a show (or skin change) puts the image: a rectangle that grows for
// atAero and atDropDown, the whole image once for atFading.
struct TacFrameGeometry {
  TacAnimType Type = atFading;
  double l = 0, t = 0, r = 0, b = 0, dx = 0, dy = 0;
  bool Copied = false;

  TacFrameGeometry(TacAnimType type, std::int32_t width, std::int32_t height, std::int32_t steps);
  // Draws the current frame of image into frame; stretch takes the nearest pixels (as
  // COLORONCOLOR), without it the frame's own stretch mode applies.
  void Draw(TBitmap& frame, TBitmap& image, bool stretch);
  void Advance(std::int32_t width, std::int32_t height);
};

// Shows the provider's form through time div 12 frames up to maxAlpha; nothing for a provider
// without skin data or a minimized form.
void AnimateFormShow(TacProviderBase* provider, std::uint16_t time, Byte maxAlpha,
                     TacAnimType animType);
