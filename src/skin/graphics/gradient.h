// Colour gradients of skin section states: the text form parsed into gradient points, and the
// painters that fill a rectangle of a 32-bit bitmap with them, alone or mixed with a texture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "base/pixelview.h"

// Mode bits: the first point's bits 0-1 give the kind (0 vertical bands, 1 horizontal, 2 four
// corners and a centre, 3 nothing); 0x10 on a band's end point draws that band through the
// rasteriser's linear fill; 0x20 on the first point draws kind 2 as a path gradient.
constexpr std::int32_t GradientRasterBand = 0x10;
constexpr std::int32_t GradientPathFill = 0x20;

struct TsGradPoint {
  std::uint16_t Index = 0;
  std::int32_t Mode = 0;
  TColor Color = 0;  // red in the low byte, the top byte the alpha
  Byte Percent = 0;  // position along the gradient, 0..100
};
using TsGradArray = std::vector<TsGradPoint>;

// Five fields per point when the text ends in "0", else (last character - 64) points of three
// fields. Texts of four characters or fewer give no points; a last character below "@" other
// than "0" raises ERangeError, a field that is no number EConvertError.
TsGradArray ParseGradientData(StringView text);

std::int32_t GradientKind(const TsGradArray& data);

// R (cut to the bitmap) painted with the gradient. Kind 2 without the path flag fills the four
// triangles of GradientTriangles, each pixel its vertex colours weighted by where it lies, as the
// platform's triangle fill does; with the flag it is the rasteriser's path gradient.
void PaintGradientArray(const TPixelView& bmp, TRect r, const TsGradArray& data, std::int32_t extra);

// The five vertices (corners and centre, colours from the points) and four triangles of kind 2.
struct TGradientVertex {
  std::int32_t X;
  std::int32_t Y;
  TColor Color;
};
struct TGradientTriangles {
  std::array<TGradientVertex, 5> Vertices;
  std::array<std::array<std::uint32_t, 3>, 4> Triangles;
};
TGradientTriangles GradientTriangles(const TRect& r, const TsGradArray& data);

// Kinds 0 and 1 mixed with Texture's SrcRect (all of it when empty), tiled from the bitmap's
// origin: each colour byte ((t - g) * textureWeight + g * 256) >> 8, alpha Alpha.
void PaintGradientWithTexture(const TPixelView& bmp, TRect r, const TsGradArray& data,
                              const TPixelView& texture, TRect srcRect, Byte textureWeight,
                              Byte alpha);
