// Row conversion between colour schemes and sample depths, with gamma correction and palette
// construction: the PNG reader converts every decoded row into the picture's scan line with it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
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
constexpr TConvertOptions coLabByteRange = 8;      // L* stored as 0..255 rather than 0..100
constexpr TConvertOptions coLabChromaOffset = 16;  // a* and b* stored offset by 128, not signed

// Palette entries as a DIB colour table holds them: 0x00RRGGBB.
using TPalette = std::vector<std::uint32_t>;

class TColorManager {
 public:
  TColorManager();

  // Converts Count target pixels from sources: one pointer for interleaved samples, or one per
  // sample plane (three, or four with alpha; four for CMYK), each advancing a sample a pixel. Of
  // every group of eight pixels only those whose bit (0x80 first) is set in mask are written;
  // the source holds only those pixels, the target all of them.
  void ConvertRow(std::span<const Byte* const> sources, Byte* target, std::uint32_t count,
                  std::uint8_t mask);
  void ConvertRow(const Byte* source, Byte* target, std::uint32_t count, std::uint8_t mask) {
    ConvertRow(std::span<const Byte* const>(&source, 1), target, count, mask);
  }
  void SetGamma(float mainGamma, float displayGamma);
  // Bits per pixel of the bitmap format matching a side: 1, 4, 8, 15, 24 or 32; 0 for none.
  int PixelFormatFor(bool targetSide) const;
  TPalette CreateGrayscalePalette(bool minimumIsWhite) const;
  // At most 256 entries read by layout: 0 8-bit triples, 1 8-bit quadruples, 2 and 3 three
  // 8-bit planes (red, green, blue), 4 16-bit triples, 5 16-bit quadruples, 6 and 7 three 16-bit
  // planes. swapOrder reads 8-bit entries as blue, green, red, and 16-bit ones as red, green,
  // blue (blue first without it). Indices are spread when the target depth differs.
  TPalette CreateColorPalette(std::span<const Byte* const> entries, int layout, std::uint32_t count,
                              bool swapOrder) const;
  [[noreturn]] void Error(const String& message) const;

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
  // Every flag but coAlpha, which the schemes decide.
  void SetSourceOptions(TConvertOptions value);
  void SetTargetOptions(TConvertOptions value);
  const std::array<Byte, 256>& GammaTable() const { return FGammaTable; }

 private:
  enum class TConversion {
    None, Packed, Grey, RgbOrder, SwapRedBlue, Index16Copy, Index16Reduce, Index16Expand, Cmyk,
    Lab, YCbCr
  };

  static void CheckBitsPerSample(std::uint8_t value);
  void ChooseRowConversion();
  // Planes a source in planes must give the chosen conversion.
  std::size_t PlanesNeeded() const;
  void BuildChromaTables(int crOffset, int cbOffset);
  void ConvertPacked(const Byte* source, Byte* target, std::uint32_t count, std::uint8_t mask) const;
  void ConvertGrey(const Byte* source, Byte* target, std::uint32_t count, std::uint8_t mask) const;
  void ConvertRgb(std::span<const Byte* const> sources, Byte* target, std::uint32_t count,
                  std::uint8_t mask) const;
  void ConvertIndex16(const Byte* source, Byte* target, std::uint32_t count, std::uint8_t mask) const;
  // CMYK, L*a*b*, YCbCr and Photo YCC: three 8-bit colour samples a pixel, in the target's order.
  void ConvertToColor(std::span<const Byte* const> sources, Byte* target, std::uint32_t count,
                      std::uint8_t mask) const;

  bool FChanged = true;
  std::uint8_t FSourceBPS = 8;
  std::uint8_t FTargetBPS = 8;
  std::uint8_t FSourceSPP = 3;
  std::uint8_t FTargetSPP = 3;
  float FMainGamma = 1.0f;
  float FDisplayGamma = 2.2f;
  std::array<Byte, 256> FGammaTable{};
  std::array<float, 3> FYCbCrCoefficients{0.299f, 0.587f, 0.114f};
  std::vector<std::int32_t> FCrToRedTable, FCbToBlueTable, FCrToGreenTable, FCbToGreenTable;
  TColorScheme FSourceScheme = csRGB;
  TColorScheme FTargetScheme = csBGR;
  TConversion FRowConversion = TConversion::None;
  TConvertOptions FSourceOptions = 0;
  TConvertOptions FTargetOptions = 0;
};
