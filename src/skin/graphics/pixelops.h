// Small per-pixel routines on 32-bit pixels: alpha fix-ups, byte-order swaps, single-pixel
// access, rectangle fills and tints, alpha set by key, and the mixing of text coverage.
#pragma once

#include <cstdint>
#include <vector>

#include "base/graphtypes.h"
#include "skin/graphics/colormath.h"
#include "base/pixelview.h"

// The disabled look of controls: the blend towards the background and the saturation change.
inline constexpr Byte DisabledBlendValue = 100;
inline constexpr std::int32_t DisabledSaturationPercent = -90;

// A colour value (0x00BBGGRR, its top byte kept) as a pixel (0xAARRGGBB) and back.
constexpr std::uint32_t ColorToArgbOrder(std::uint32_t value) { return SwapRedBlue(value); }

// Every pixel exactly 0x00FFFFFF (transparent white) becomes 0.
void ClearWhiteAlphaPixels(const TPixelView& bmp);
// Colour channels times alpha >> 8, inside R clipped to the bitmap; transparent white becomes 0.
// Without desktop composition near-white pixels stay at 244 or below.
void PremultiplyAlphaInRect(const TPixelView& bmp, const TRect& r);
void PremultiplyBitmap(const TPixelView& bmp);

std::uint32_t SwapBytes32(std::uint32_t value);
void SwapBytesArray32(std::uint32_t* values, std::int32_t count);
void FillDwords(std::uint32_t* cells, std::int32_t count, std::uint32_t value);

// No bounds checks: callers walk known sizes.
std::uint32_t GetPixel32(const TPixelView& bmp, std::int32_t x, std::int32_t y);
std::uint32_t* SetPixel32(const TPixelView& bmp, std::int32_t x, std::int32_t y, std::uint32_t value);
void PutPixel32(const TPixelView& bmp, std::int32_t x, std::int32_t y, std::uint32_t value);

// Right and Bottom are inclusive once clamped to the bitmap, so the size rectangle covers it
// exactly. Color is an RGB value (system colours resolved by the caller).
void BlendColorIntoRect(const TPixelView& bmp, TRect r, Byte weight, TColor color);
// R clipped to the bitmap gets Color with the given alpha.
void FillRectArgb(const TPixelView& bmp, const TRect& r, TColor color, Byte alpha);
// Each colour channel moves percent of the way to Color's; alpha becomes Alpha.
void MixColorIntoRectPercent(const TPixelView& bmp, const TRect& r, TColor color,
                             std::int32_t percent, Byte alpha);
// The alpha of every pixel of R (clipped to the bitmap) whose value differs from Key; clNone
// as the key sets them all.
void SetAlphaInRect(const TPixelView& bmp, const TRect& r, Byte alpha, std::uint32_t key);

// Text drawn black on white into `coverage` (0x00FFFFFF where nothing is drawn), mixed into Bmp
// with its top-left corner at (x, y) in Color (RGB); AlphaMode keeps the alpha channel meaningful.
void MixTextCoverage(const TPixelView& bmp, const TPixelView& coverage, std::int32_t x,
                     std::int32_t y, bool alphaMode, TColor color);

// A blurred glow mask (255 where nothing shows, lower towards the text) laid over Bmp with its
// top-left corner at (x, y): the glow colour (RGB) mixed in by 255 - m, alpha raised as much.
void MixGlowMask(const TPixelView& bmp, const TPlaneView& mask, std::int32_t x, std::int32_t y,
                 TColor glowColor);

// One rectangle per horizontal run of pixels equal to Color (the whole 32-bit value), appended
// after the entries already in Rects, row by row and left to right; a run never spans rows.
void CollectColorRuns(std::vector<TRect>& rects, const TPixelView& bmp, std::uint32_t color);
