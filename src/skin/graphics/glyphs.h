// Small drawings of skinned controls on 32-bit pixels: the solid and the smooth arrow, glyph
// strips chosen by state with their fading reflection.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "base/pixelview.h"

// The solid arrow's size and the smooth arrow's default size; rescaled with the skin scale.
inline std::int32_t ArrowGlyphWidth = 7;
inline std::int32_t ArrowGlyphHeight = 4;
inline std::int32_t SmoothArrowSize = 5;

// True while the glyph strips follow the standard order (a part of its own for the hot state
// only when the skin manager says otherwise); the skin engine keeps it equal to the default
// manager's setting.
inline bool StandardGlyphOrder = true;

// Directions: 0 left, 1 up, 2 right, 3 down.
// A solid arrow centred in R; nothing when it would touch the bitmap's last column or row.
void DrawArrowGlyph(const TPixelView& bmp, TColor color, const TRect& r, Byte direction);
// The anti-aliased chevron centred in R, upright. With lineWidth <= 0 it is filled with Color
// and one pixel smaller; fillColor clNone leaves an outlined one hollow.
void PaintSmoothArrow(const TPixelView& bmp, TColor color, TColor fillColor, const TRect& r,
                      Byte direction, std::int32_t lineWidth, std::int32_t size);

// The part of a strip of numGlyphs equal parts that a button state shows (-1 for none).
std::int32_t GlyphStripPart(std::int32_t numGlyphs, bool enabled, std::int32_t state, Byte down,
                            bool fourBitGlyph);
// The chosen part of Glyph drawn at R's top-left, its bottom-left pixel's colour left out;
// disabled parts are blended by Blend percent. Reflected draws a fading mirror image below.
void DrawGlyphFromStrip(const TPixelView& glyph, bool fourBitGlyph, const TPixelView& dst, TRect r,
                        std::int32_t numGlyphs, bool enabled, std::int32_t state,
                        std::int32_t blend, Byte down, bool reflected);
// SrcRect is inclusive; the mirror image of it fades out downwards from Pos.
void ReflectGlyphPart(const TPixelView& dst, const TPixelView& src, TPoint pos, TRect srcRect,
                      TColor key, std::int32_t blend);
