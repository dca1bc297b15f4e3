// Host side of text measuring: a fixed measure derived from the font's height alone.
#include "base/textmeasure.h"

#include <cstdlib>

TSize MeasureText(TFont& font, StringView text) {
  int height = std::abs(font.Height());
  int advance = (height + 1) / 2;
  return {static_cast<std::int32_t>(text.size()) * advance, height};
}
