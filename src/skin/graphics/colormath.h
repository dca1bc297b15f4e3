// Arithmetic on single colours and 32-bit pixels: brightness, saturation, hue, tone and mixing,
// and the per-pixel procedures that the painters hand to ApplyToPixels.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"

// A pixel read as one little-endian value is 0xAARRGGBB ("pixel order"); a TColor is 0x00BBGGRR
// ("colour order"). Converting exchanges bytes 0 and 2 and keeps bytes 1 and 3.
constexpr std::uint32_t SwapRedBlue(std::uint32_t value) {
  return (value & 0xFF00FF00u) | ((value & 0xFFu) << 16) | ((value >> 16) & 0xFFu);
}

// Byte `index` (0 lowest) of a 32-bit value.
constexpr std::uint32_t ByteOf(std::uint32_t value, int index) { return (value >> (8 * index)) & 0xFF; }

// Fuchsia with alpha 0: the only pixel value that counts as the transparent key.
constexpr std::uint32_t KeyPixel = 0x00FF00FF;

// Bytes 0 and 2 exchanged; callers pass colours whose top byte is 0.
std::uint32_t ReverseRGBOrder(std::uint32_t color);
std::uint32_t ChangeColorBrightness(std::uint32_t color, std::int32_t amount);
std::uint32_t ChangeColorSaturation(std::uint32_t color, std::int32_t amount);
// The luminance weights apply to bytes 2, 1, 0 of the value handed in, whatever its order.
std::uint32_t SaturatePixel(std::int32_t amount, std::uint32_t color);
std::uint32_t ChangeColorHue(std::int32_t degrees, TColor color);
std::uint32_t RotatePixelHue(std::int32_t degrees, std::uint32_t pixel);
// The tone's byte order is reversed against the colour's: a pixel takes a colour-order tone.
std::uint32_t ApplyColorTone(std::uint32_t color, std::uint32_t tone);
std::uint32_t MixColorsByWeight(std::uint32_t a, std::uint32_t b, std::uint8_t weight);
// Rounded 0.299 byte 2 + 0.587 byte 1 + 0.114 byte 0.
std::uint8_t GrayLevel(std::uint32_t pixel);

using TPixelProc = void (*)(std::uint32_t* pixel, std::int32_t parameter);
void BrightenPixelProc(std::uint32_t* pixel, std::int32_t amount);
void SaturatePixelProc(std::uint32_t* pixel, std::int32_t amount);
void HuePixelProc(std::uint32_t* pixel, std::int32_t degrees);
void TonePixelProc(std::uint32_t* pixel, std::int32_t tone);
void OpaquePixelProc(std::uint32_t* pixel, std::int32_t);
