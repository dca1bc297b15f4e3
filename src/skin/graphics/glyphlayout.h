// Where a button puts its glyph and its caption: layout (glyph left, right, above or below the
// caption), horizontal and vertical alignment, margin and spacing (-1 for automatic).
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/ustring.h"

void CalcGlyphCaptionLayout(const TRect& client, TPoint glyphSize, TPoint textSize, Byte layout,
                            Byte alignment, std::int32_t margin, std::int32_t spacing,
                            TPoint& glyphPos, TRect& textBounds, std::int32_t textFlags,
                            Byte verticalAlignment);
