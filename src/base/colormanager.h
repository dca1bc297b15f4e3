// Row conversion between colour schemes and sample depths, with gamma correction and palette
// construction: the PNG reader converts every decoded row into the picture's scan line with it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/exceptions.h"
#include "base/ustring.h"

VELMORA_EXCEPTION(EColorConversionError, Exception);

enum TColorScheme {
  csUnknown, csIndexed, csG, csGA, csRGB, csRGBA, csBGR, csBGRA, csCMY, csCMYK, csCIELab,
  csYCbCr, csPhotoYCC
};

using TConvertOptions = std::uint8_t;
constexpr TConvertOptions coAlpha = 1;         // the scheme carries an alpha sample
constexpr TConvertOptions coApplyGamma = 2;    // colour samples go through the gamma table
constexpr TConvertOptions coNeedByteSwap = 4;  // 16-bit source samples are big-endian

// Palette entries as a DIB colour table holds them: 0x00RRGGBB.
using TPalette = std::vector<std::uint32_t>;

class TColorManager {
 public:
  TColorManager();

  // Converts Count target pixels from source (one interleaved row). Of every group of eight
  // pixels only those whose bit (0x80 first) is set in mask are written; the source holds only
  // those pixels, the target all of them.
  void ConvertRow(const Byte* source, Byte* target, std::uint32_t count, std::uint8_t mask);
  void SetGamma(float mainGamma, float displayGamma);
  // Bits per pixel of the bitmap format matching a side: 1, 4, 8, 15, 24 or 32; 0 for none.
  int PixelFormatFor(bool targetSide) const;
  TPalette CreateGrayscalePalette(bool minimumIsWhite) const;
  // 8-bit red, green, blue triples; indices are spread when the target depth differs.
  TPalette CreateColorPalette(const Byte* triples, std::uint32_t count) const;

  std::uint8_t SourceBitsPerSample() const { return FSourceBPS; }
  std::uint8_t TargetBitsPerSample() const { return FTargetBPS; }
  void SetSourceBitsPerSample(std::uint8_t value);
  void SetTargetBitsPerSample(std::uint8_t value);
  void SetSourceSamplesPerPixel(std::uint8_t value);
  void SetTargetSamplesPerPixel(std::uint8_t value);
  void SetSourceColorScheme(TColorScheme value);
  void SetTargetColorScheme(TColorScheme value);
  TConvertOptions SourceOptions() const { return FSourceOptions; }
  TConvertOptions TargetOptions() const { return FTargetOptions; }
  void SetSourceOptions(TConvertOptions value) { FSourceOptions = value; }
  void SetTargetOptions(TConvertOptions value) { FTargetOptions = value; }
  const std::array<Byte, 256>& GammaTable() const { return FGammaTable; }

 private:
  enum class TConversion { None, Packed, Grey, RgbOrder, SwapRedBlue };

  void ChooseRowConversion();
  void ConvertPacked(const Byte* source, Byte* target, std::uint32_t count, std::uint8_t mask) const;
  void ConvertGrey(const Byte* source, Byte* target, std::uint32_t count, std::uint8_t mask) const;
  void ConvertRgb(const Byte* source, Byte* target, std::uint32_t count, std::uint8_t mask) const;

  bool FChanged = true;
  std::uint8_t FSourceBPS = 8;
  std::uint8_t FTargetBPS = 8;
  std::uint8_t FSourceSPP = 3;
  std::uint8_t FTargetSPP = 3;
  float FMainGamma = 1.0f;
  float FDisplayGamma = 2.2f;
  std::array<Byte, 256> FGammaTable{};
  TColorScheme FSourceScheme = csRGB;
  TColorScheme FTargetScheme = csBGR;
  TConversion FRowConversion = TConversion::None;
  TConvertOptions FSourceOptions = 0;
  TConvertOptions FTargetOptions = 0;
};
