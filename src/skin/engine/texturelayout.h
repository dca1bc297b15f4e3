// Laying skin pictures out over rectangles of 32-bit bitmaps: a source cut into nine parts and
// copied to another size, texture elements tiled or stretched by their draw mode, and the
// transparent corner runs of a border element collected for window regions.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graphtypes.h"
#include "skin/engine/skindata.h"
#include "skin/graphics/alphablend.h"

// S of Src into D of Dst; M are the source's border widths, Limit caps them in the destination,
// Modes chooses per side 0 tile or 1 stretch.
void CopyNineGrid(const TPixelView& dst, const TPixelView& src, const TRect& d, const TRect& s,
                  const TRect& m, const TRect& limit, const TRect& modes, bool stretchCenter,
                  bool drawCenter);

// A texture element laid out over R by Mode. R comes back as the area left for the caller to
// fill, or (-1, -1, -1, -1) when none is left; a texture of no width or height paints nothing
// and leaves R as it was.
void PaintTextureOnCanvas(const TPixelView& bmp, TRect& r, const TsMaskData& mask, Byte mode,
                          TacSkinContent* skin);
// A masked texture (picture above its mask) tiled into R in mode 0 or 10; other modes leave R.
void TileTextureIntoBitmap(const TPixelView& bmp, TRect& r, const TCacheView& ci,
                           const TsMaskData& mask, Byte mode, TacSkinContent* skin);

// Appends the fuchsia runs of the element's top (or bottom) corner strips, each row's runs as
// rectangles one row high at Y + row; the right corner's runs line up with a Width-wide window.
void CollectTransparentRects(std::vector<TRect>& rects, std::int32_t width,
                             const TsMaskData& mask, std::int32_t y, bool bottom,
                             TacSkinContent* skin);
