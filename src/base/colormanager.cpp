// Row conversion, gamma and palettes of the colour manager.
#include "base/colormanager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Exchanges the two bytes of a 16-bit value, for example 0x1234 becomes 0x3412; callers pass
// values below 0x10000.
std::uint32_t Swap16(std::uint32_t v) { return ((v & 0xFF) << 8) | (v >> 8); }

// 16-bit unsigned scaling: (a * b) div c with the quotient kept to 16 bits.
std::uint32_t Scale(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Two 16-bit factors fit in 32 bits, so the product cannot overflow. Example: Scale(200, 65535,
  // 255) is 13107000 / 255 = 51400, widening an 8-bit sample to 16 bits.
  return (a * b / c) & 0xFFFF;
}

// Schemes whose pixels carry an alpha sample; ChooseRowConversion sets or clears coAlpha on each
// side from this.
bool HasAlpha(TColorScheme scheme) {
  return scheme == csGA || scheme == csRGBA || scheme == csBGRA;
}

// Schemes are grouped by channel order, with or without alpha. ChooseRowConversion picks RgbOrder
// when source and target fall in the same group, and SwapRedBlue otherwise.
bool IsRgb(TColorScheme s) { return s == csRGB || s == csRGBA; }
bool IsBgr(TColorScheme s) { return s == csBGR || s == csBGRA; }

// Walks the pixels of a row: pixel i is converted when its bit, 0x80 first and rotating right,
// is set in mask. Calls convert(targetIndex) for those.
template <typename Convert>
void ForMaskedPixels(std::uint32_t count, std::uint8_t mask, Convert convert) {
  // After bit 0x01 the bit returns to 0x80, so the mask pattern repeats every eight pixels. Mask
  // 0xFF converts every pixel; 0xAA converts pixels 0, 2, 4, 6, 8 and so on. The index passed on
  // is the target pixel index.
  std::uint8_t bit = 0x80;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (mask & bit) convert(i);
    bit = static_cast<std::uint8_t>(bit == 1 ? 0x80 : bit >> 1);
  }
}

// The samples of a source row, interleaved (one pointer) or in planes (one pointer a sample, each
// advancing one sample a pixel). 16-bit samples are read in the machine's order and swapped when
// asked.
class TSourceSamples {
 public:
  // Given more than one pointer, the samples are planar and each pointer steps by one sample.
  // Given one pointer, it steps over a whole pixel: 16-bit RGB interleaved steps 6 bytes. At most
  // four planes are kept.
  TSourceSamples(std::span<const Byte* const> sources, std::size_t samplesPerPixel,
                 std::size_t bytesPerSample, bool swap)
      : FPlanar(sources.size() > 1), FPlanes(std::min<std::size_t>(sources.size(), 4)),
        FStep(FPlanar ? bytesPerSample : samplesPerPixel * bytesPerSample), FBytes(bytesPerSample),
        FSwap(swap) {
    // Only the first FPlanes pointers are copied; the remaining slots stay null.
    std::copy_n(sources.begin(), FPlanes, FAt.begin());
  }
  // In planes, sample n is read from plane n. Interleaved, it is read at offset n times the sample
  // size within the current pixel. A 16-bit sample is copied into the low bytes of v in host
  // order, then swapped if the constructor asked for it.
  std::uint32_t operator[](std::size_t sample) const {
    const Byte* p = FPlanar ? FAt[sample] : FAt[0] + sample * FBytes;
    if (FBytes == 1) return p[0];
    std::uint32_t v = 0;
    std::memcpy(&v, p, 2);
    return FSwap ? Swap16(v) : v;
  }
  void Next() {
    // Interleaved rows advance only the single pointer; planar rows advance every kept plane.
    for (std::size_t i = 0; i < (FPlanar ? FPlanes : 1); ++i) FAt[i] += FStep;
  }

 private:
  bool FPlanar;
  std::size_t FPlanes;
  std::size_t FStep;
  std::size_t FBytes;
  bool FSwap;
  // Current read position in each plane, or in slot 0 for interleaved rows.
  std::array<const Byte*, 4> FAt{};
};

// The cast truncates after clamping, so callers that want rounding round first, as the Lab path
// does with nearbyint.
Byte ClampByte(double v) { return static_cast<Byte>(std::clamp(v, 0.0, 255.0)); }
Byte ClampByte(std::int32_t v) { return static_cast<Byte>(std::clamp(v, 0, 255)); }

// Packed samples of 1 to 8 bits, most significant bit first: the sample at a bit position
// written, the other bits of its byte kept.
void PutPacked(Byte* target, std::size_t targetBit, unsigned bits, std::uint32_t value) {
  // The shift places the sample most significant bit first: with 2 bits at bit position 6 the
  // shift is 0 (the lowest two bits); at position 0 it is 6. A value above max would spill into
  // the neighbouring samples of the byte.
  const std::uint32_t max = (1u << bits) - 1;
  const unsigned shift = 8 - bits - targetBit % 8;
  Byte& b = target[targetBit / 8];
  b = static_cast<Byte>((b & ~(max << shift)) | (value << shift));
}

}  // namespace

// Builds the initial gamma table from the default depths of 8 bits.
TColorManager::TColorManager() { SetGamma(1.0f, 2.2f); }

// Every conversion failure goes through this throw; it never returns, so callers do not check a
// result after calling it.
void TColorManager::Error(const String& message) const { throw EColorConversionError(message); }

// Packed samples must tile a byte: a 3-, 5-, 6- or 7-bit sample would straddle two bytes, which
// the packing cannot write. Depths above 8 are whole bytes only at 16.
void TColorManager::CheckBitsPerSample(std::uint8_t value) {
  // Any other depth throws before the field changes, so a failed set leaves the previous depth in
  // place.
  if (value != 1 && value != 2 && value != 4 && value != 8 && value != 16)
    throw EColorConversionError(u"Color depth is invalid. Bits per sample must be 1, 2, 4, 8 or 16.");
}

void TColorManager::SetSourceBitsPerSample(std::uint8_t value) {
  CheckBitsPerSample(value);
  // FChanged makes the next ConvertRow choose the conversion again; setting the same value leaves
  // it alone.
  if (value != FSourceBPS) FSourceBPS = value, FChanged = true;
}

void TColorManager::SetTargetBitsPerSample(std::uint8_t value) {
  CheckBitsPerSample(value);
  if (value != FTargetBPS) FTargetBPS = value, FChanged = true;
}

// The alpha flag follows the scheme (ChooseRowConversion sets it): options given between rows
// must not change how many samples a pixel takes.
void TColorManager::SetSourceOptions(TConvertOptions value) {
  // The caller's coAlpha bit is dropped and the current one is kept.
  FSourceOptions = static_cast<TConvertOptions>((value & ~coAlpha) | (FSourceOptions & coAlpha));
}

void TColorManager::SetTargetOptions(TConvertOptions value) {
  FTargetOptions = static_cast<TConvertOptions>((value & ~coAlpha) | (FTargetOptions & coAlpha));
}

void TColorManager::SetSourceSamplesPerPixel(std::uint8_t value) {
  // Only 1 to 4 samples are accepted; the scheme itself is not checked against the count here.
  if (value == 0 || value > 4)
    throw EColorConversionError(
        u"Sample count per pixel does not correspond to the given color scheme.");
  if (value != FSourceSPP) FSourceSPP = value, FChanged = true;
}

void TColorManager::SetTargetSamplesPerPixel(std::uint8_t value) {
  if (value == 0 || value > 4)
    throw EColorConversionError(
        u"Sample count per pixel does not correspond to the given color scheme.");
  if (value != FTargetSPP) FTargetSPP = value, FChanged = true;
}

void TColorManager::SetSourceColorScheme(TColorScheme value) {
  // A new scheme also forces the conversion to be chosen again.
  if (value != FSourceScheme) FSourceScheme = value, FChanged = true;
}

void TColorManager::SetTargetColorScheme(TColorScheme value) {
  if (value != FTargetScheme) FTargetScheme = value, FChanged = true;
}

void TColorManager::ChooseRowConversion() {
  // Starts as None; when no case below matches, ConvertRow raises on it.
  FRowConversion = TConversion::None;
  // Grey and grey-alpha sources count as indexed, while targets count only csIndexed and csG. Any
  // mismatch throws before the alpha flags or a conversion are set.
  bool sourceIndexed = FSourceScheme == csIndexed || FSourceScheme == csG || FSourceScheme == csGA;
  bool targetIndexed = FTargetScheme == csIndexed || FTargetScheme == csG;
  if (sourceIndexed != targetIndexed)
    throw EColorConversionError(
        u"Conversion between indexed and non-indexed pixel formats is not supported.");
  // coAlpha always follows the scheme here, so flags passed to SetSourceOptions or
  // SetTargetOptions cannot disagree with it.
  FSourceOptions = HasAlpha(FSourceScheme) ? FSourceOptions | coAlpha : FSourceOptions & ~coAlpha;
  FTargetOptions = HasAlpha(FTargetScheme) ? FTargetOptions | coAlpha : FTargetOptions & ~coAlpha;
  // Depths that are whole bytes; packed depths of 1, 2 or 4 are not wide.
  auto wide = [](std::uint8_t bps) { return bps == 8 || bps == 16; };
  switch (FSourceScheme) {
    // Example: 4-bit source indices and a 16-bit target give Index16Expand; 16 bits to 2 bits
    // gives Index16Reduce.
    case csIndexed:
      // Packed indices are 1 to 8 bits.
      if (FSourceBPS == 16 && FTargetBPS == 16) FRowConversion = TConversion::Index16Copy;
      else if (FSourceBPS == 16 && FTargetBPS <= 8) FRowConversion = TConversion::Index16Reduce;
      else if (FSourceBPS <= 8 && FTargetBPS == 16) FRowConversion = TConversion::Index16Expand;
      else if (FSourceBPS <= 8 && FTargetBPS <= 8) FRowConversion = TConversion::Packed;
      break;
    case csG:
      // 8 to 8 bits matches the Packed test first. Mixed depths such as 4 and 16 match neither
      // test and leave None.
      if (FSourceBPS <= 8 && FTargetBPS <= 8)
        FRowConversion = TConversion::Packed;
      else if (FSourceBPS >= 8 && FTargetBPS >= 8 && wide(FSourceBPS) && wide(FTargetBPS))
        FRowConversion = TConversion::Grey;
      break;
    case csGA:
      if (wide(FSourceBPS) && wide(FTargetBPS)) FRowConversion = TConversion::Grey;
      break;
    case csRGB: case csRGBA: case csBGR: case csBGRA:
      // Packed colour depths and targets outside the RGB and BGR groups leave None. Example: RGBA
      // to BGR gives SwapRedBlue.
      if (!wide(FSourceBPS) || !wide(FTargetBPS)) break;
      if (IsRgb(FTargetScheme) || IsBgr(FTargetScheme))
        FRowConversion = IsRgb(FSourceScheme) == IsRgb(FTargetScheme) ? TConversion::RgbOrder
                                                                      : TConversion::SwapRedBlue;
      break;
    case csCMYK:
      if (wide(FSourceBPS) && wide(FTargetBPS) && (IsRgb(FTargetScheme) || IsBgr(FTargetScheme)))
        FRowConversion = TConversion::Cmyk;
      break;
    case csCIELab: case csYCbCr: case csPhotoYCC:
      // These schemes need an 8-bit source and a wide RGB or BGR target.
      if (FSourceBPS != 8 || !wide(FTargetBPS) || !(IsRgb(FTargetScheme) || IsBgr(FTargetScheme))) break;
      if (FSourceScheme == csCIELab) {
        FRowConversion = TConversion::Lab;
      } else {
        // The tables are built against a chroma centre per scheme: 128 for both chroma channels of
        // YCbCr, and 137 for Cr and 156 for Cb otherwise.
        if (FSourceScheme == csYCbCr) BuildChromaTables(128, 128);
        else BuildChromaTables(137, 156);
        FRowConversion = TConversion::YCbCr;
      }
      break;
    default:
      break;
  }
  // Cleared even when None was chosen, so later rows fail at once without choosing again until a
  // setter changes something.
  FChanged = false;
}

// Precomputes, for each raw chroma byte, the signed amount added to luma for each channel, so the
// row loop needs only table lookups.
void TColorManager::BuildChromaTables(int crOffset, int cbOffset) {
  const double r = FYCbCrCoefficients[0], g = FYCbCrCoefficients[1], b = FYCbCrCoefficients[2];
  const double fr = 2 - 2 * r, fb = 2 - 2 * b;
  // Each table gets one entry for every byte value, so any raw Cr or Cb sample indexes it in
  // range.
  for (auto* table : {&FCrToRedTable, &FCbToBlueTable, &FCrToGreenTable, &FCbToGreenTable})
    table->assign(256, 0);
  auto nearest = [](double v) { return static_cast<std::int32_t>(std::nearbyint(v)); };
  for (int i = 0; i < 256; ++i) {
    const double cr = i - crOffset, cb = i - cbOffset;
    // With the default coefficients fr is 1.402. Cr 255 with offset 128 gives 1.402 * 127 =
    // 178.05, stored as 178.
    FCrToRedTable[static_cast<std::size_t>(i)] = nearest(fr * cr);
    FCbToBlueTable[static_cast<std::size_t>(i)] = nearest(fb * cb);
    // Green depends on both chroma channels; its two parts are stored separately and summed per
    // pixel.
    FCrToGreenTable[static_cast<std::size_t>(i)] = nearest(-(r * fr / g * cr));
    FCbToGreenTable[static_cast<std::size_t>(i)] = nearest(-(b * fb / g * cb));
  }
}

void TColorManager::ConvertRow(std::span<const Byte* const> sources, Byte* target,
                               std::uint32_t count, std::uint8_t mask) {
  // The conversion is chosen lazily on the first row after any setting changed.
  if (FChanged) ChooseRowConversion();
  if (sources.empty() || FRowConversion == TConversion::None)
    Error(u"Color conversion failed. Could not find a proper method.");
  // Too few planes would be read past their ends or stand in for one another.
  if (sources.size() > 1 && sources.size() < PlanesNeeded())
    Error(u"Sample count per pixel does not correspond to the given color scheme.");
  // Packed, grey and index conversions read only the first pointer.
  switch (FRowConversion) {
    case TConversion::Packed: ConvertPacked(sources[0], target, count, mask); break;
    case TConversion::Grey: ConvertGrey(sources[0], target, count, mask); break;
    case TConversion::RgbOrder:
    case TConversion::SwapRedBlue: ConvertRgb(sources, target, count, mask); break;
    case TConversion::Index16Copy:
    case TConversion::Index16Reduce:
    case TConversion::Index16Expand: ConvertIndex16(sources[0], target, count, mask); break;
    case TConversion::Cmyk:
    case TConversion::Lab:
    case TConversion::YCbCr: ConvertToColor(sources, target, count, mask); break;
    case TConversion::None:
      break;
  }
}

std::size_t TColorManager::PlanesNeeded() const {
  switch (FRowConversion) {
    case TConversion::RgbOrder:
    case TConversion::SwapRedBlue:
    case TConversion::Lab:
    case TConversion::YCbCr: return (FSourceOptions & coAlpha) ? 4 : 3;
    case TConversion::Cmyk: return 4;
    // With SIZE_MAX, any multi-pointer source fails the check in ConvertRow.
    default: return SIZE_MAX;  // packed, grey and index rows are never in planes
  }
}

void TColorManager::ConvertPacked(const Byte* source, Byte* target, std::uint32_t count,
                                  std::uint8_t mask) const {
  const unsigned s = FSourceBPS, t = FTargetBPS;
  // With equal depths and every pixel wanted, the bits are copied whole, rounded up to bytes: 10
  // pixels at 1 bit copy 2 bytes.
  if (s == t && mask == 0xFF) {
    std::memcpy(target, source, (static_cast<std::size_t>(count) * s + 7) / 8);
    return;
  }
  const std::uint32_t sourceMax = (1u << s) - 1, targetMax = (1u << t) - 1;
  std::size_t sourceBit = 0;
  ForMaskedPixels(count, mask, [&](std::uint32_t i) {
    // Reads the next sample most significant bit first: 4-bit samples at bit 4 need no shift.
    std::uint32_t v = (source[sourceBit / 8] >> (8 - s - sourceBit % 8)) & sourceMax;
    // The source advances only for converted pixels, since it holds just those.
    sourceBit += s;
    // Rescales between depths: the 2-bit value 3 becomes 15 in 4 bits, and 1 becomes 5.
    v = v * targetMax / sourceMax;
    // The target position comes from the pixel index, so skipped pixels keep their target bits.
    PutPacked(target, static_cast<std::size_t>(i) * t, t, v);
  });
}

void TColorManager::ConvertIndex16(const Byte* source, Byte* target, std::uint32_t count,
                                   std::uint8_t mask) const {
  const bool swap = (FSourceOptions & coNeedByteSwap) != 0;
  // A byte copy is enough only when nothing is swapped, rescaled or skipped.
  if (FRowConversion == TConversion::Index16Copy && !swap && mask == 0xFF) {
    std::memcpy(target, source, static_cast<std::size_t>(count) * 2);
    return;
  }
  // Writes the low two bytes of v, swapped again when the source option asks for it.
  auto put16 = [&](std::uint32_t i, std::uint32_t v) {
    if (swap) v = Swap16(v);
    std::memcpy(target + 2 * static_cast<std::size_t>(i), &v, 2);
  };
  // Widens packed indices to the full 16-bit range: 4-bit 15 becomes 65535, and 1 becomes 4369.
  if (FRowConversion == TConversion::Index16Expand) {
    const unsigned s = FSourceBPS;
    const std::uint32_t sourceMax = (1u << s) - 1;
    std::size_t sourceBit = 0;
    ForMaskedPixels(count, mask, [&](std::uint32_t i) {
      const std::uint32_t v = (source[sourceBit / 8] >> (8 - s - sourceBit % 8)) & sourceMax;
      sourceBit += s;
      put16(i, v * 65535 / sourceMax);
    });
    return;
  }
  // Reads one 16-bit index per converted pixel, already in host order after any swap.
  TSourceSamples samples(std::span<const Byte* const>(&source, 1), 1, 2, swap);
  ForMaskedPixels(count, mask, [&](std::uint32_t i) {
    const std::uint32_t v = samples[0];
    samples.Next();
    if (FRowConversion == TConversion::Index16Copy) {
      std::memcpy(target + 2 * static_cast<std::size_t>(i), &v, 2);  // already in target order
    } else {
      const unsigned t = FTargetBPS;
      // Rescales to the packed depth: 65535 becomes 255 for 8 bits, 3 for 2 bits.
      PutPacked(target, static_cast<std::size_t>(i) * t, t, v * ((1u << t) - 1) / 65535);
    }
  });
}

void TColorManager::ConvertToColor(std::span<const Byte* const> sources, Byte* target,
                                   std::uint32_t count, std::uint8_t mask) const {
  const bool swap = (FSourceOptions & coNeedByteSwap) != 0;
  // Bytes per sample on each side; these schemes are reached only with wide depths.
  const std::size_t sourceBytes = FSourceBPS / 8, targetBytes = FTargetBPS / 8;
  // Only three channels are written, so the alpha slot of a target with alpha is skipped and left
  // as it is.
  const std::size_t targetStep = ((FTargetOptions & coAlpha) ? 4 : 3) * targetBytes;
  const bool bgr = IsBgr(FTargetScheme);
  // Only the colour samples are read: four for CMYK, three otherwise.
  TSourceSamples samples(sources, FRowConversion == TConversion::Cmyk ? 4 : 3, sourceBytes, swap);
  auto rgbOf = [&]() -> std::array<Byte, 3> {
    switch (FRowConversion) {
      case TConversion::Cmyk: {
        // 8-bit CMYK to RGB: ink 0 and black 0 give 255; ink 128 and black 128 give 255 - 256 + 64
        // = 63.
        const std::int32_t k = static_cast<std::int32_t>(samples[3]);
        std::array<Byte, 3> rgb{};
        for (std::size_t c = 0; c < 3; ++c) {
          const std::int32_t ink = static_cast<std::int32_t>(samples[c]);
          // The 16-bit form uses 64-bit arithmetic, because ink times black alone nears 2^32, then
          // scales the result to 8 bits.
          rgb[c] = sourceBytes == 1
                       ? ClampByte(255 - ink - k + ink * k / 255)
                       : ClampByte(255 - static_cast<std::int32_t>(
                                             (std::int64_t{ink} + k - std::int64_t{ink} * k / 65535) * 255 / 65535));
        }
        return rgb;
      }
      case TConversion::Lab: {
        double l = samples[0];
        // L* is brought to 0..100 when stored as 0..255.
        if (FSourceOptions & coLabByteRange) l /= 2.55;
        const auto chroma = [&](std::size_t c) {
          // Chroma 200 reads as +72 with the offset flag, or as the signed byte -56 without it.
          const std::uint32_t v = samples[c];
          return (FSourceOptions & coLabChromaOffset) ? double(v) - 128 : double(static_cast<std::int8_t>(v));
        };
        const double a = chroma(1), b = chroma(2);
        double x, y, z;
        // Dark values use a linear formula, and lighter ones cube f. Example: L 50 gives f = 66 /
        // 116, about 0.569, and y about 0.184.
        if (l < 7.9996) {
          y = l / 903.3;
          x = y + a / 3893.5;
          z = y - b / 1557.4;
        } else {
          const double f = (l + 16) / 116;
          x = std::pow(f + a / 500, 3);
          y = f * f * f;
          z = std::pow(f - b / 200, 3);
        }
        // Each XYZ-derived channel is scaled to 0..255, rounded, then clamped.
        const auto channel = [](double v) { return ClampByte(std::nearbyint(v * 255)); };
        return {channel(2.998 * x - 1.458 * y - 0.541 * z), channel(-0.952 * x + 1.893 * y + 0.059 * z),
                channel(0.099 * x - 0.198 * y + 1.099 * z)};
      }
      default: {
        // Luma plus the table offsets for the raw chroma bytes, each clamped to 0..255.
        const std::int32_t luma = static_cast<std::int32_t>(samples[0]);
        const std::size_t cb = samples[1], cr = samples[2];
        return {ClampByte(luma + FCrToRedTable[cr]),
                ClampByte(luma + FCbToGreenTable[cb] + FCrToGreenTable[cr]),
                ClampByte(luma + FCbToBlueTable[cb])};
      }
    }
  };
  ForMaskedPixels(count, mask, [&](std::uint32_t i) {
    const std::array<Byte, 3> rgb = rgbOf();
    samples.Next();
    // The target pixel comes from the index, so skipped pixels stay untouched.
    Byte* out = target + i * targetStep;
    for (std::size_t c = 0; c < 3; ++c) {
      // BGR targets take the channels in reverse order.
      const std::uint32_t v = rgb[bgr ? 2 - c : c];
      if (targetBytes == 1) {
        out[c] = static_cast<Byte>(v);
      } else {
        // Widens to 16 bits (255 becomes 65535), swapped when coNeedByteSwap is set.
        std::uint32_t w = Scale(v, 65535, 255);
        if (swap) w = Swap16(w);
        std::memcpy(out + 2 * c, &w, 2);
      }
    }
  });
}

void TColorManager::ConvertGrey(const Byte* source, Byte* target, std::uint32_t count,
                                std::uint8_t mask) const {
  const bool swap = (FSourceOptions & coNeedByteSwap) != 0;
  // The alpha sample of grey-alpha sources is stepped over: 16-bit GA advances 4 bytes a pixel.
  const std::size_t sourceStep = (FSourceBPS / 8) * ((FSourceOptions & coAlpha) ? 2 : 1);
  ForMaskedPixels(count, mask, [&](std::uint32_t i) {
    // Without coNeedByteSwap the first byte ends up low; with it, the first byte ends up high.
    std::uint32_t v = FSourceBPS == 16 ? source[0] << 8 | source[1] : source[0];
    if (FSourceBPS == 16 && !swap) v = Swap16(v);
    source += sourceStep;
    if (FTargetBPS == 8) {
      // 16-bit grey is scaled down to 8 bits; 8-bit grey is copied. 8 to 8 is reached only from
      // grey-alpha sources, since plain grey takes Packed.
      target[i] = static_cast<Byte>(FSourceBPS == 16 ? Scale(v, 255, 65535) : v);
    } else {
      std::uint32_t w = FSourceBPS == 16 ? v : Scale(v, 65535, 255);
      if (swap) w = Swap16(w);
      std::memcpy(target + 2 * static_cast<std::size_t>(i), &w, 2);  // little-endian hosts
    }
  });
}

void TColorManager::ConvertRgb(std::span<const Byte* const> sources, Byte* target,
                               std::uint32_t count, std::uint8_t mask) const {
  const Byte* source = sources[0];
  const bool gamma = (FTargetOptions & coApplyGamma) != 0;
  const bool swapOrder = FRowConversion == TConversion::SwapRedBlue;
  const bool sourceAlpha = (FSourceOptions & coAlpha) != 0;
  const bool targetAlpha = (FTargetOptions & coAlpha) != 0;
  // Bytes per pixel on each side: 8-bit RGBA is 4, 16-bit RGB is 6.
  const std::size_t sourceStep = (sourceAlpha ? 4 : 3) * (FSourceBPS / 8);
  const std::size_t targetStep = (targetAlpha ? 4 : 3) * (FTargetBPS / 8);

  // The fast paths apply only to interleaved 8-bit rows with no gamma and every pixel wanted.
  if (sources.size() == 1 && FSourceBPS == 8 && FTargetBPS == 8 && !gamma && mask == 0xFF) {
    // The common case of every decoded picture: a plain byte shuffle.
    if (swapOrder && sourceAlpha && targetAlpha) {  // RGBA to BGRA a pixel word at a time
      std::uint32_t i = 0;
#if defined(__SSE2__)
      // Each 32-bit word is one RGBA pixel. Bytes 1 and 3 stay put, while bytes 0 and 2 trade
      // places through the shifts; 16 bytes handle four pixels.
      const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
      const __m128i low = _mm_set1_epi32(0xFF);
      for (; i + 4 <= count; i += 4) {
        const std::size_t at = 4 * static_cast<std::size_t>(i);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at));
        const __m128i redBlue = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                             _mm_slli_epi32(_mm_and_si128(v, low), 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + at),
                         _mm_or_si128(_mm_and_si128(v, greenAlpha), redBlue));
      }
#endif
      // Finishes the pixels the vector loop left, or all of them without SSE2, with the same word
      // shuffle.
      for (; i < count; ++i) {
        std::uint32_t v;
        std::memcpy(&v, source + 4 * static_cast<std::size_t>(i), 4);
        v = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
        std::memcpy(target + 4 * static_cast<std::size_t>(i), &v, 4);
      }
      return;
    }
    if (swapOrder && targetAlpha) {  // RGB to BGRA, each pixel's alpha kept
      for (std::uint32_t i = 0; i < count; ++i, source += 3) {
        std::uint32_t v;
        // Reads the existing target word so that its top byte, the alpha, survives; the target
        // must already hold the alpha wanted.
        std::memcpy(&v, target + 4 * static_cast<std::size_t>(i), 4);
        v = (v & 0xFF000000u) | source[2] | std::uint32_t{source[1]} << 8 |
            std::uint32_t{source[0]} << 16;
        std::memcpy(target + 4 * static_cast<std::size_t>(i), &v, 4);
      }
      return;
    }
    // Without swapping, the channels are copied in place; with swapping, red and blue trade
    // places.
    const int first = swapOrder ? 2 : 0, last = swapOrder ? 0 : 2;
    for (std::uint32_t i = 0; i < count; ++i, source += sourceStep, target += targetStep) {
      target[0] = source[first];
      target[1] = source[1];
      target[2] = source[last];
      // A target with alpha but no source alpha keeps its own alpha byte here.
      if (sourceAlpha && targetAlpha) target[3] = source[3];
    }
    return;
  }

  const bool swapBytes = (FSourceOptions & coNeedByteSwap) != 0;
  // The general path handles planes, 16-bit samples, gamma and masks, reading three samples a
  // pixel, or four with alpha.
  TSourceSamples samples(sources, sourceAlpha ? 4 : 3, FSourceBPS / 8, swapBytes);
  auto write = [&](Byte* p, std::uint32_t v) {
    if (FTargetBPS == 8) {
      p[0] = static_cast<Byte>(v);
    } else {
      if (swapBytes) v = Swap16(v);
      std::memcpy(p, &v, 2);
    }
  };
  // Depth change of one sample; colour samples also go through the gamma table.
  auto convert = [&](std::uint32_t v, bool color) -> std::uint32_t {
    // 16 to 16 bits passes values through unchanged, with no gamma, since the table holds only 256
    // entries.
    if (FSourceBPS == 16 && FTargetBPS == 16) return v;
    if (FSourceBPS == 16) v = Scale(v, 255, 65535);
    // The gamma table is indexed by the 8-bit value, so 16-bit input was scaled down first.
    if (color && gamma) v = FGammaTable[v];
    return FTargetBPS == 16 ? Scale(v, 65535, 255) : v;
  };
  const std::size_t targetSample = FTargetBPS / 8;
  ForMaskedPixels(count, mask, [&](std::uint32_t i) {
    Byte* out = target + i * targetStep;
    for (std::size_t c = 0; c < 3; ++c)
      write(out + c * targetSample, convert(samples[swapOrder ? 2 - c : c], true));
    // Alpha is copied with any depth change but never through the gamma table.
    if (sourceAlpha && targetAlpha) write(out + 3 * targetSample, convert(samples[3], false));
    samples.Next();
  });
}

void TColorManager::SetGamma(float mainGamma, float displayGamma) {
  // Non-positive gammas fall back to 1.0 and 2.2.
  FMainGamma = mainGamma > 0 ? mainGamma : 1.0f;
  FDisplayGamma = displayGamma > 0 ? displayGamma : 2.2f;
  // The combined exponent: 1.0 and 2.2 give about 0.4545.
  double exponent = 1.0 / (static_cast<double>(FMainGamma) * FDisplayGamma);
  // The table has 256 entries whatever the target depth.
  int highest = FSourceBPS >= 8 ? 255 : std::min((1 << FTargetBPS) - 1, 255);
  double scale = FTargetBPS >= 8 ? 255 : (1 << FTargetBPS) - 1;
  // Example with exponent 1/2.2 and scale 255: entry 128 is (128/255)^0.4545, about 0.731, giving
  // 186.
  for (int i = 0; i <= highest; ++i)
    FGammaTable[i] =
        static_cast<Byte>(std::nearbyint(std::pow(static_cast<double>(i) / highest, exponent) * scale));
}

int TColorManager::PixelFormatFor(bool targetSide) const {
  int spp = targetSide ? FTargetSPP : FSourceSPP, bps = targetSide ? FTargetBPS : FSourceBPS;
  // Examples: one 2-bit sample gives 4; three 16-bit samples give 24; two samples give 0.
  if (spp == 1) {
    if (bps == 1) return 1;
    if (bps >= 2 && bps <= 4) return 4;
    if (bps >= 8 && bps <= 16) return 8;
  } else if (spp == 3) {
    return bps >= 1 && bps <= 5 ? 15 : 24;
  } else if (spp == 4 && bps >= 8) {
    return 32;
  }
  return 0;
}

TPalette TColorManager::CreateGrayscalePalette(bool minimumIsWhite) const {
  // The entry count is 2 to the total target bits, at most 256. One 4-bit sample gives 16 entries
  // 17 apart, from 0 to 255.
  std::uint32_t n = 1u << std::min(FTargetBPS * FTargetSPP, 8);
  std::uint32_t step = 255 / (n - 1);
  TPalette palette(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t g = step * i;
    if (FTargetOptions & coApplyGamma) g = FGammaTable[g];
    // With minimumIsWhite, index 0 takes the brightest grey.
    palette[minimumIsWhite ? n - 1 - i : i] = g << 16 | g << 8 | g;
  }
  return palette;
}

TPalette TColorManager::CreateColorPalette(std::span<const Byte* const> entries, int layout,
                                           std::uint32_t count, bool swapOrder) const {
  const bool gamma = (FTargetOptions & coApplyGamma) != 0;
  // Layouts 4 to 7 hold 16-bit samples, 0 to 3 hold 8-bit ones.
  const bool wide = layout >= 4;
  const bool planes = layout == 2 || layout == 3 || layout == 6 || layout == 7;
  if (layout < 0 || layout > 7 || entries.empty() || (planes && entries.size() < 3))
    Error(u"Color conversion failed. Could not find a proper method.");
  const std::size_t bytes = wide ? 2 : 1;
  // In planes each pointer steps one sample. Interleaved entries step a whole entry: layouts 1 and
  // 5 take four samples, the others three.
  const std::size_t step = planes ? bytes : (layout % 4 == 1 ? 4 : 3) * bytes;
  // Interleaved 8-bit entries are red first unless swapped; 16-bit ones blue first unless swapped.
  const bool redFirst = planes || (wide ? swapOrder : !swapOrder);
  // Reads at most 256 entries, however many are given.
  TPalette read(std::min<std::uint32_t>(count, 256));
  for (std::size_t i = 0; i < read.size(); ++i) {
    std::uint32_t rgb[3];
    for (std::size_t c = 0; c < 3; ++c) {
      const std::size_t sample = redFirst ? c : 2 - c;
      const Byte* p = planes ? entries[sample] + i * bytes : entries[0] + i * step + sample * bytes;
      std::uint32_t v = p[0];
      if (wide) {
        // A 16-bit entry is read in host order, swapped if the source is big-endian, then scaled
        // to 8 bits.
        std::memcpy(&v, p, 2);
        v &= 0xFFFF;
        if (FSourceOptions & coNeedByteSwap) v = Swap16(v);
        v = Scale(v, 255, 65535);
      }
      // Gamma is applied per channel after the scaling to 8 bits.
      rgb[c] = gamma ? FGammaTable[v] : v;
    }
    // Packed as 0x00RRGGBB for a DIB colour table.
    read[i] = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
  }
  // No spreading is needed for targets over 8 bits or for equal depths.
  if (FTargetBPS > 8 || FSourceBPS == FTargetBPS) return read;
  // Spread the entries so that the rescaled indices (2-bit 0..3 become 0, 5, 10, 15) still find
  // the file's colours; entries the file did not give are black.
  std::uint32_t s = (1u << FSourceBPS) - 1, t = (1u << FTargetBPS) - 1;
  TPalette spread(t + 1);
  // Each target index n takes the read entry at n*s/t rounded down. With s 3 and t 15, indices 5
  // to 9 take entry 1, 10 takes entry 2 and 15 takes entry 3.
  for (std::uint32_t n = 0; n <= t; ++n) {
    std::uint32_t from = n * s / t;
    spread[n] = from < read.size() ? read[from] : 0;
  }
  return spread;
}
