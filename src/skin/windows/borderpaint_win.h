// The extended border and shadow in a skinned form's frame image: the skin's shadow template
// laid around the frame by nine parts, and the frame's corners given back from it.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"

class TBitmap;
class TsSkinManager;

struct TacExBorderPaint {
  bool Active = true;   // the form is active: the active shadow template
  bool DrawEx = false;  // the skin's border image draws the whole frame (extended draw mode 1)
  std::int32_t CaptionHeight = 0;  // the form's, with the skin
  std::int32_t TitleHeight = 0;    // the border form's caption height, with the skin
  std::int32_t BorderWidth = 0;    // the form's border width, with the skin
  TRect Shadow;
  std::int32_t TitleBorderIndex = -1;  // the border element of the title section
  std::int32_t FormBorderIndex = -1;   // the border element of the form's section
};

// Paints into cache (the whole frame image). With DrawEx the caller paints the title area and
// the caption text over it afterwards.
void PaintExtendedBorder(TBitmap& cache, TsSkinManager& manager, const TacExBorderPaint& p);
