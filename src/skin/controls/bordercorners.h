// The rounded corners of a control's border element: where the element shows the key colour,
// the control's cache takes the parent's background instead. Element rectangles come from skin
// files, so every read and write stays inside its bitmap.
#pragma once

#include <cstdint>
#include <optional>

#include "base/graphtypes.h"
#include "base/pixelview.h"

struct TacBorderCornerSource {
  TPixelView Element;  // the element's own bitmap or the skin's master bitmap
  TRect Frame;         // the frame of the state painted, inside Element (may run past it)
  std::int32_t WL = 0, WT = 0, WR = 0, WB = 0;
};

// The four corner areas of a width x height window: each key-colour pixel of the frame's corner
// makes the cache pixel at that place the parent pixel at parentOffset + place (colour channels;
// the cache's alpha is kept; places outside the parent are skipped), or fillPixel whole when
// there is no parent bitmap.
void PaintKeyedBorderCorners(const TPixelView& cache, TSize window,
                             const TacBorderCornerSource& source, const TPixelView& parent,
                             TPoint parentOffset, std::optional<std::uint32_t> fillPixel);
