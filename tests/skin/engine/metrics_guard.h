// The library's scaled metrics at their start-up values for one test, and back afterwards: a
// scale-mode change of a default manager rescales them for the whole process.
#pragma once

#include <cstdint>

#include "skin/engine/seam.h"
#include "skin/graphics/glyphs.h"
#include "ui/screen.h"

class TStartMetrics {
 public:
  TStartMetrics()
      : FSaved{ArrowGlyphWidth, ArrowGlyphHeight, SmoothArrowSize, MenuItemSpacing,
               Screen->MessageFont()->Height()} {
    ArrowGlyphWidth = 7;
    ArrowGlyphHeight = 4;
    SmoothArrowSize = 5;
    MenuItemSpacing = 16;
  }
  ~TStartMetrics() {
    ArrowGlyphWidth = FSaved[0];
    ArrowGlyphHeight = FSaved[1];
    SmoothArrowSize = FSaved[2];
    MenuItemSpacing = FSaved[3];
    Screen->MessageFont()->SetHeight(FSaved[4]);
  }

 private:
  std::int32_t FSaved[5];
};

