// The text and font the text layout tests measure with.
#pragma once

#include "base/textmeasure.h"
#include "base/drawingtools.h"

inline const String kFox = u"The quick brown fox jumps over the lazy dog";

// The layout font: 10 pt at 600 dpi.
inline TFont& LayoutFont() {
  static TFont font;
  font.SetName(u"Courier New");
  font.SetHeight(-83);
  return font;
}

// The width of one character of the layout font.
inline int Advance() { return MeasureText(LayoutFont(), u"x").cx; }
