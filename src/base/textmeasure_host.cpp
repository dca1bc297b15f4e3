// Host side of text measuring: a fixed measure derived from the font's height alone.
#include "base/textmeasure.h"

#include <cstdlib>

TSize MeasureText(TFont& font, StringView text) {
  int height = std::abs(font.Height());
  int advance = (height + 1) / 2;
  return {static_cast<std::int32_t>(text.size()) * advance, height};
}

void MeasureTextExtents(TFont& font, StringView text, std::vector<std::int32_t>& extents) {
  std::int32_t advance = (std::abs(font.Height()) + 1) / 2;
  extents.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) extents[i] = static_cast<std::int32_t>(i + 1) * advance;
}

String TextFace(TFont& font, StringView) { return font.Name(); }
