// Colour arithmetic on 32-bit values; none of it can fail.
#include "skin/graphics/colormath.h"

#include <algorithm>
#include <cmath>

namespace {

// Byte index is replaced by the low 8 bits of b; the other three bytes are kept.
std::uint32_t WithByte(std::uint32_t value, int index, std::uint32_t b) {
  return (value & ~(0xFFu << (8 * index))) | ((b & 0xFF) << (8 * index));
}

// Always 0..255, since the weights sum to 1. In pixel order, bytes 2, 1 and 0 are red, green and
// blue.
std::int32_t Luminance(std::uint32_t value) {
  return static_cast<std::int32_t>(
      std::nearbyint(ByteOf(value, 2) * 0.299 + ByteOf(value, 1) * 0.587 + ByteOf(value, 0) * 0.114));
}

}  // namespace

// Example: 0x00112233 becomes 0x00332211.
std::uint32_t ReverseRGBOrder(std::uint32_t color) {
  return ((color & 255) << 16) + (((color >> 8) & 255) << 8) + (color >> 16);
}

// Amount is in 256ths of each channel: 64 takes 200 to 250, and -128 takes 200 to 100. Results
// clip at 0 and 255, and byte 3 is kept.
std::uint32_t ChangeColorBrightness(std::uint32_t color, std::int32_t amount) {
  if (amount == 0) return color;
  for (int i = 0; i < 3; ++i) {
    std::int32_t c = static_cast<std::int32_t>(ByteOf(color, i));
    c = amount > 0 ? std::min(255, c + ((c * amount) >> 8)) : std::max(0, c - ((c * -amount) >> 8));
    color = WithByte(color, i, static_cast<std::uint32_t>(c));
  }
  return color;
}

std::uint32_t ChangeColorSaturation(std::uint32_t color, std::int32_t amount) {
  return amount == 0 ? color : SaturatePixel(amount, color);
}

// The luminance is taken once, from the unchanged colour. Each channel becomes ((255 + amount) c -
// amount l) / 256, clipped. Example: amount -128 on bytes 2,1,0 = 255,0,0 gives l = 76 and 164,
// 38, 38.
std::uint32_t SaturatePixel(std::int32_t amount, std::uint32_t color) {
  if (amount == 0) return color;
  std::int64_t l = Luminance(color);
  for (int i = 0; i < 3; ++i) {
    std::int64_t v = (255 + std::int64_t{amount}) * ByteOf(color, i) - amount * l;
    v = std::clamp<std::int64_t>(v, 0, 65535) >> 8;
    color = WithByte(color, i, static_cast<std::uint32_t>(v));
  }
  return color;
}

// Swapped into pixel order so that RotatePixelHue reads red from byte 2, then swapped back.
std::uint32_t ChangeColorHue(std::int32_t degrees, TColor color) {
  if (degrees == 0) return color;
  return SwapRedBlue(RotatePixelHue(degrees, SwapRedBlue(color)));
}

// Hue is found from the largest channel, shifted and truncated to whole degrees, then rebuilt in
// one of six 60-degree sectors. Greys come back unchanged, and byte 3 is kept. Example: 0xFFFF0000
// turned 120 gives sector 2 with f 0, so p = t = 0 and the result is 0xFF00FF00.
std::uint32_t RotatePixelHue(std::int32_t degrees, std::uint32_t pixel) {
  double r = ByteOf(pixel, 2), g = ByteOf(pixel, 1), b = ByteOf(pixel, 0);
  double v = std::max({r, g, b});
  double d = v - std::min({r, g, b});
  double s = v > 0 ? d / v : 0;
  if (s == 0) return pixel;
  double k = 60 / d;
  double h = v == r ? (g - b) * k : v == g ? 120 + (b - r) * k : 240 + (r - g) * k;
  if (h < 0) h += 360;
  std::int64_t h2 = static_cast<std::int64_t>(std::trunc(h + degrees)) % 360;
  double f = h2 / 60.0;
  std::int64_t sector = static_cast<std::int64_t>(std::trunc(f));
  f -= static_cast<double>(sector);
  double p = std::clamp((1 - s) * v, 0.0, 255.0);
  double q = std::clamp((1 - s * f) * v, 0.0, 255.0);
  double t = std::clamp((1 - (1 - f) * s) * v, 0.0, 255.0);
  switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  auto toByte = [](double x) { return static_cast<std::uint32_t>(x) & 0xFF; };
  return (pixel & 0xFF000000u) | (toByte(r) << 16) | (toByte(g) << 8) | toByte(b);
}

// Each channel is the brightest input channel times a tone byte over 256, with tone byte 0 going
// to byte 2. A white pixel with tone 0x000080FF gives bytes 2,1,0 = 254, 127, 0.
std::uint32_t ApplyColorTone(std::uint32_t color, std::uint32_t tone) {
  std::uint32_t m = std::max({ByteOf(color, 0), ByteOf(color, 1), ByteOf(color, 2)});
  return (color & 0xFF000000u) | (((m * ByteOf(tone, 0)) >> 8) << 16) |
         (((m * ByteOf(tone, 1)) >> 8) << 8) | ((m * ByteOf(tone, 2)) >> 8);
}

// Weight 255 keeps a and weight 0 keeps b, each scaled by 255/256: 255 mixed with 0 at weight 255
// gives 254. Byte 3 comes from a.
std::uint32_t MixColorsByWeight(std::uint32_t a, std::uint32_t b, std::uint8_t weight) {
  std::uint32_t result = a & 0xFF000000u;
  for (int i = 0; i < 3; ++i)
    result |= ((ByteOf(a, i) * weight + ByteOf(b, i) * (255u - weight)) >> 8) << (8 * i);
  return result;
}

std::uint8_t GrayLevel(std::uint32_t pixel) { return static_cast<std::uint8_t>(Luminance(pixel)); }

void BrightenPixelProc(std::uint32_t* pixel, std::int32_t amount) {
  *pixel = ChangeColorBrightness(*pixel, amount);
}

void SaturatePixelProc(std::uint32_t* pixel, std::int32_t amount) {
  *pixel = SaturatePixel(amount, *pixel);
}

void HuePixelProc(std::uint32_t* pixel, std::int32_t degrees) {
  *pixel = RotatePixelHue(degrees, *pixel);
}

void TonePixelProc(std::uint32_t* pixel, std::int32_t tone) {
  *pixel = ApplyColorTone(*pixel, static_cast<std::uint32_t>(tone));
}

void OpaquePixelProc(std::uint32_t* pixel, std::int32_t) { *pixel |= 0xFF000000u; }
