// The colour manager called directly: RGB, CMYK, L*a*b*, YCbCr and Photo YCC pixels of known
// colour, 16-bit indices, sources in planes, palettes in every layout and grey ramps, the gamma
// table, pixel formats, and the formats and conversions it refuses.
#include "base/colormanager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// One row converted from interleaved 8-bit samples into 8-bit target pixels.
std::vector<Byte> Convert(TColorManager& cm, std::vector<Byte> source, std::uint32_t count,
                          std::size_t targetBytes) {
  std::vector<Byte> target(targetBytes, 0xEE);
  cm.ConvertRow(source.data(), target.data(), count, 0xFF);
  return target;
}

TColorManager Manager(TColorScheme from, TColorScheme to, std::uint8_t sourceSpp, std::uint8_t bps = 8,
                      std::uint8_t targetSpp = 3) {
  TColorManager cm;
  cm.SetSourceColorScheme(from);
  cm.SetTargetColorScheme(to);
  cm.SetSourceSamplesPerPixel(sourceSpp);
  cm.SetTargetSamplesPerPixel(targetSpp);
  cm.SetSourceBitsPerSample(bps);
  cm.SetTargetBitsPerSample(8);
  return cm;
}

}  // namespace

TEST(ColorManagerConversions, CmykPixels) {
  // C, M, Y, K -> each colour 255 - ink - K + ink * K div 255, clamped.
  TColorManager cm = Manager(csCMYK, csRGB, 4);
  EXPECT_EQ(Convert(cm, {0, 255, 255, 0, 0, 0, 0, 128, 100, 0, 255, 50}, 3, 9),
            (std::vector<Byte>{255, 0, 0, 127, 127, 127, 124, 205, 0}));
  // The target's order and its alpha, left as it was.
  cm.SetTargetColorScheme(csBGRA);
  cm.SetTargetSamplesPerPixel(4);
  EXPECT_EQ(Convert(cm, {0, 255, 255, 0}, 1, 4), (std::vector<Byte>{0, 0, 255, 0xEE}));
  // 16-bit inks: 255 - (S + K - S * K div 65535) * 255 div 65535.
  TColorManager wide = Manager(csCMYK, csRGB, 4, 16);
  const std::vector<std::uint16_t> inks{0, 0xFFFF, 0x8000, 0};
  std::vector<Byte> bytes(8);
  std::memcpy(bytes.data(), inks.data(), 8);
  EXPECT_EQ(Convert(wide, bytes, 1, 3), (std::vector<Byte>{255, 0, 128}));
}

TEST(ColorManagerConversions, LabPixels) {
  struct TCase {
    TConvertOptions Options;
    std::vector<Byte> Lab;
    std::vector<Byte> Rgb;
  };
  const TCase cases[] = {
      {0, {100, 0, 0}, {255, 255, 255}},
      {coLabByteRange, {255, 0, 0}, {255, 255, 255}},
      {coLabChromaOffset, {100, 128, 128}, {255, 255, 255}},
      {0, {5, 0, 0}, {1, 1, 1}},  // below 7.9996 the linear branch
      {0, {50, 80, 0}, {202, 0, 52}},
      {coLabChromaOffset, {50, 208, 128}, {202, 0, 52}},
  };
  for (const TCase& c : cases) {
    TColorManager cm = Manager(csCIELab, csRGB, 3);
    cm.SetSourceOptions(c.Options);
    EXPECT_EQ(Convert(cm, c.Lab, 1, 3), c.Rgb) << int(c.Lab[0]) << " " << int(c.Lab[1]) << " " << int(c.Options);
  }
  // A negative a* (signed byte -80) turns the same lightness green-blue.
  TColorManager cm = Manager(csCIELab, csRGB, 3);
  const std::vector<Byte> greenish = Convert(cm, {50, static_cast<Byte>(-80), 0}, 1, 3);
  EXPECT_LT(greenish[0], greenish[1]);
}

TEST(ColorManagerConversions, YCbCrAndPhotoYccPixels) {
  TColorManager cm = Manager(csYCbCr, csRGB, 3);
  // Red as stored by JPEG files, and a grey with no chroma.
  EXPECT_EQ(Convert(cm, {76, 85, 255, 128, 128, 128}, 2, 6), (std::vector<Byte>{254, 0, 0, 128, 128, 128}));
  cm.SetTargetColorScheme(csBGR);
  EXPECT_EQ(Convert(cm, {76, 85, 255}, 1, 3), (std::vector<Byte>{0, 0, 254}));
  // Photo YCC centres Cr on 137 and Cb on 156.
  TColorManager photo = Manager(csPhotoYCC, csRGB, 3);
  EXPECT_EQ(Convert(photo, {100, 156, 137}, 1, 3), (std::vector<Byte>{100, 100, 100}));
  EXPECT_EQ(Convert(photo, {100, 128, 128}, 1, 3), (std::vector<Byte>{87, 116, 50}));
}

TEST(ColorManagerConversions, RgbSamplesGammaAndAlpha) {
  // Default gamma table (1.0 on 2.2): 1 -> 21, 128 -> 186, 255 -> 255.
  auto words = [](const std::vector<Byte>& bytes) {
    std::vector<std::uint16_t> v(bytes.size() / 2);
    std::memcpy(v.data(), bytes.data(), bytes.size());
    return v;
  };
  // 8 to 16 bits: gamma first, then scaled; an alpha only the target has is left alone.
  TColorManager up = Manager(csRGB, csBGRA, 3, 8, 4);
  up.SetTargetBitsPerSample(16);
  up.SetTargetOptions(coApplyGamma);
  EXPECT_EQ(words(Convert(up, {1, 128, 255}, 1, 8)),
            (std::vector<std::uint16_t>{65535, 186 * 257, 21 * 257, 0xEEEE}));
  // A pass mask writes pixels 0 and 2 from consecutive source pixels; alpha never takes gamma.
  TColorManager masked = Manager(csRGBA, csBGRA, 4, 8, 4);
  masked.SetTargetOptions(coApplyGamma);
  std::vector<Byte> target(16, 0xEE);
  const std::vector<Byte> source{1, 128, 255, 128, 128, 128, 128, 1};
  masked.ConvertRow(source.data(), target.data(), 4, 0xA0);
  EXPECT_EQ(target, (std::vector<Byte>{255, 186, 21, 128, 0xEE, 0xEE, 0xEE, 0xEE, 186, 186, 186, 1,
                                       0xEE, 0xEE, 0xEE, 0xEE}));
  // Big-endian 16-bit samples: copied to 16 bits in the same order, reduced to 8 bits by
  // v * 255 div 65535 with the alpha dropped.
  const std::vector<Byte> big{0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x12, 0x34};
  TColorManager wide = Manager(csRGBA, csRGBA, 4, 16, 4);
  wide.SetTargetBitsPerSample(16);
  wide.SetSourceOptions(coNeedByteSwap);
  EXPECT_EQ(Convert(wide, big, 1, 8), big);
  TColorManager narrow = Manager(csRGBA, csBGR, 4, 16);
  narrow.SetSourceOptions(coNeedByteSwap);
  EXPECT_EQ(Convert(narrow, big, 1, 3), (std::vector<Byte>{255, 0, 127}));
}

TEST(ColorManagerConversions, OptionsGivenAfterARowKeepThePixelStride) {
  // The scheme's alpha decides the stride; gamma or byte order asked for later must not drop it.
  TColorManager cm = Manager(csRGBA, csBGRA, 4, 8, 4);
  const std::vector<Byte> source{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(Convert(cm, source, 2, 8), (std::vector<Byte>{3, 2, 1, 4, 7, 6, 5, 8}));
  cm.SetTargetOptions(coApplyGamma);
  cm.SetSourceOptions(0);
  cm.SetGamma(1, 1);
  EXPECT_EQ(Convert(cm, source, 2, 8), (std::vector<Byte>{3, 2, 1, 4, 7, 6, 5, 8}));
  EXPECT_EQ(cm.TargetOptions(), coApplyGamma | coAlpha);
}

TEST(ColorManagerConversions, SixteenBitIndexedRows) {
  auto words = [](std::vector<std::uint16_t> v) {
    std::vector<Byte> b(v.size() * 2);
    std::memcpy(b.data(), v.data(), b.size());
    return b;
  };
  TColorManager cm = Manager(csIndexed, csIndexed, 1, 16, 1);
  cm.SetTargetBitsPerSample(16);
  std::vector<Byte> target(6, 0);
  std::vector<Byte> source = words({1, 0x1234, 0xFFFF});
  cm.ConvertRow(source.data(), target.data(), 3, 0xFF);
  EXPECT_EQ(target, source) << "copied";
  cm.SetSourceOptions(coNeedByteSwap);
  cm.ConvertRow(source.data(), target.data(), 3, 0xFF);
  EXPECT_EQ(target, words({0x0100, 0x3412, 0xFFFF})) << "swapped when asked";
  // Reduced to packed 4-bit indices, most significant first.
  cm.SetSourceOptions(0);
  cm.SetTargetBitsPerSample(4);
  std::vector<Byte> packed(2, 0);
  source = words({0xFFFF, 0x8000, 0x1111});
  cm.ConvertRow(source.data(), packed.data(), 3, 0xFF);
  EXPECT_EQ(packed, (std::vector<Byte>{0xF7, 0x10}));
  // Expanded from packed 4-bit indices; a pass mask writes only its pixels.
  TColorManager up = Manager(csIndexed, csIndexed, 1, 4, 1);
  up.SetTargetBitsPerSample(16);
  std::vector<Byte> expanded = words({7, 7, 7});
  const std::vector<Byte> nibbles{0xF1};
  up.ConvertRow(nibbles.data(), expanded.data(), 3, 0xA0);  // pixels 0 and 2
  EXPECT_EQ(expanded, words({0xFFFF, 7, 0x1111}));
}

TEST(ColorManagerConversions, SourcesInPlanes) {
  const std::vector<Byte> red{10, 20}, green{30, 40}, blue{50, 60}, black{0, 255};
  TColorManager cm = Manager(csRGB, csBGR, 3);
  std::vector<Byte> target(6, 0);
  const Byte* planes[] = {red.data(), green.data(), blue.data()};
  cm.ConvertRow(planes, target.data(), 2, 0xFF);
  EXPECT_EQ(target, (std::vector<Byte>{50, 30, 10, 60, 40, 20}));
  TColorManager cmyk = Manager(csCMYK, csRGB, 4);
  const Byte* inks[] = {red.data(), green.data(), blue.data(), black.data()};
  cmyk.ConvertRow(inks, target.data(), 2, 0xFF);
  EXPECT_EQ(target, (std::vector<Byte>{245, 225, 205, 0, 0, 0}));
}

TEST(ColorManagerPalettes, EveryLayout) {
  const std::vector<Byte> rgb8{1, 2, 3, 4, 5, 6};
  const std::vector<Byte> rgbx8{1, 2, 3, 99, 4, 5, 6, 99};
  const std::vector<Byte> r8{1, 4}, g8{2, 5}, b8{3, 6};
  auto words = [](std::vector<std::uint16_t> v) {
    std::vector<Byte> b(v.size() * 2);
    std::memcpy(b.data(), v.data(), b.size());
    return b;
  };
  // 16-bit values reduce by 255 / 65535: 0x0101 is 1.
  const std::vector<Byte> bgr16 = words({0x0303, 0x0202, 0x0101, 0x0606, 0x0505, 0x0404});
  const std::vector<Byte> bgrx16 = words({0x0303, 0x0202, 0x0101, 0, 0x0606, 0x0505, 0x0404, 0});
  const std::vector<Byte> r16 = words({0x0101, 0x0404}), g16 = words({0x0202, 0x0505}), b16 = words({0x0303, 0x0606});
  const TPalette expected{0x010203, 0x040506};
  struct TCase {
    int Layout;
    std::vector<const Byte*> Entries;
    bool Swap;
  };
  const TCase cases[] = {
      {0, {rgb8.data()}, false},   {1, {rgbx8.data()}, false},
      {2, {r8.data(), g8.data(), b8.data()}, false}, {3, {r8.data(), g8.data(), b8.data()}, true},
      {4, {bgr16.data()}, false},  {5, {bgrx16.data()}, false},
      {6, {r16.data(), g16.data(), b16.data()}, false}, {7, {r16.data(), g16.data(), b16.data()}, true},
  };
  TColorManager cm;
  cm.SetSourceColorScheme(csIndexed);
  cm.SetTargetColorScheme(csIndexed);
  for (const TCase& c : cases)
    EXPECT_EQ(cm.CreateColorPalette(c.Entries, c.Layout, 2, c.Swap), expected) << "layout " << c.Layout;
  // SwapOrder turns the interleaved layouts round: 8-bit blue first, 16-bit red first.
  const Byte* bgr8[] = {rgb8.data()};
  EXPECT_EQ(cm.CreateColorPalette(bgr8, 0, 2, true), (TPalette{0x030201, 0x060504}));
  const Byte* rgb16[] = {bgr16.data()};
  EXPECT_EQ(cm.CreateColorPalette(rgb16, 4, 2, true), (TPalette{0x030201, 0x060504}));
  // Big-endian 16-bit entries are swapped first.
  cm.SetSourceOptions(coNeedByteSwap);
  const std::vector<Byte> big{0xFF, 0x00, 0, 0, 0, 0};  // 0xFF00 stored big-endian
  const Byte* bigEntries[] = {big.data()};
  EXPECT_EQ(cm.CreateColorPalette(bigEntries, 4, 1, false), (TPalette{0x0000FE}));
  EXPECT_EQ(cm.CreateColorPalette(bigEntries, 4, 1, true), (TPalette{0xFE0000}));
}

TEST(ColorManagerPalettes, GreyRamps) {
  TColorManager cm;
  cm.SetTargetBitsPerSample(2);
  cm.SetTargetSamplesPerPixel(1);
  EXPECT_EQ(cm.CreateGrayscalePalette(false), (TPalette{0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}));
  EXPECT_EQ(cm.CreateGrayscalePalette(true), (TPalette{0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000}));
  cm.SetTargetOptions(coApplyGamma);  // the levels through the table of 1.0 on 2.2
  EXPECT_EQ(cm.CreateGrayscalePalette(false), (TPalette{0x000000, 0x9B9B9B, 0xD4D4D4, 0xFFFFFF}));
  cm.SetTargetBitsPerSample(16);
  EXPECT_EQ(cm.CreateGrayscalePalette(false).size(), 256u);
}

TEST(ColorManagerFormats, PixelFormatOfEachSide) {
  struct TCase {
    std::uint8_t Samples, Bits;
    int Format;
  };
  const TCase cases[] = {{1, 1, 1},  {1, 2, 4},  {1, 4, 4},  {1, 8, 8},  {1, 16, 8}, {3, 4, 15},
                         {3, 8, 24}, {3, 16, 24}, {4, 4, 0}, {4, 8, 32}, {2, 8, 0}};
  for (const TCase& c : cases) {
    TColorManager cm;
    cm.SetSourceSamplesPerPixel(c.Samples);
    cm.SetSourceBitsPerSample(c.Bits);
    EXPECT_EQ(cm.PixelFormatFor(false), c.Format) << int(c.Samples) << " x " << int(c.Bits);
    EXPECT_EQ(cm.PixelFormatFor(true), 24) << "the target keeps 3 x 8";
  }
}

TEST(ColorManagerErrors, ErrorAndConversionsItCannotDo) {
  TColorManager cm;
  try {
    cm.Error(u"Broken sample");
    FAIL();
  } catch (const EColorConversionError& e) {
    EXPECT_EQ(e.Message(), u"Broken sample");
  }
  // Schemes and depths without a conversion: grey, colour and alpha samples below 8 bits only
  // pack when neither side is 16 bits wide.
  struct TCase {
    TColorScheme From, To;
    std::uint8_t SourceBits, TargetBits;
  };
  const TCase none[] = {
      {csCMY, csRGB, 8, 8},  {csCIELab, csRGB, 16, 8}, {csG, csG, 16, 4},
      {csG, csG, 4, 16},     {csGA, csIndexed, 4, 8},  {csRGB, csBGR, 4, 8},
  };
  for (const TCase& c : none) {
    TColorManager cm = Manager(c.From, c.To, 1, c.SourceBits, 1);
    cm.SetTargetBitsPerSample(c.TargetBits);
    std::vector<Byte> row(32, 0x5A), target(32);
    try {
      cm.ConvertRow(row.data(), target.data(), 8, 0x55);
      ADD_FAILURE() << c.From << " " << int(c.SourceBits) << " to " << int(c.TargetBits) << " converted";
    } catch (const EColorConversionError& e) {
      EXPECT_EQ(e.Message(), u"Color conversion failed. Could not find a proper method.");
    }
  }
}

TEST(ColorManagerErrors, FormatsTheManagerRefuses) {
  auto message = [](auto action) -> String {
    try {
      action();
    } catch (const EColorConversionError& e) {
      return e.Message();
    }
    return u"accepted";
  };
  const String depth = u"Color depth is invalid. Bits per sample must be 1, 2, 4, 8 or 16.";
  const String samples = u"Sample count per pixel does not correspond to the given color scheme.";
  TColorManager cm;
  // Only depths whose samples tile a byte: a 3-bit sample shifted by a negative amount before.
  for (int bits = 0; bits <= 17; ++bits) {
    const bool tiles = bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
    const auto value = static_cast<std::uint8_t>(bits);
    EXPECT_EQ(message([&] { cm.SetSourceBitsPerSample(value); }), tiles ? u"accepted" : depth) << bits;
    EXPECT_EQ(message([&] { cm.SetTargetBitsPerSample(value); }), tiles ? u"accepted" : depth) << bits;
  }
  EXPECT_EQ(message([&] { cm.SetTargetSamplesPerPixel(0); }), samples);
  EXPECT_EQ(message([&] { cm.SetSourceSamplesPerPixel(5); }), samples);

  std::vector<Byte> row(16), target(16);
  TColorManager mixed = Manager(csG, csBGR, 1);
  EXPECT_EQ(message([&] { mixed.ConvertRow(row.data(), target.data(), 1, 0xFF); }),
            u"Conversion between indexed and non-indexed pixel formats is not supported.");
  // Planes must give every sample the conversion reads: a missing alpha or black plane, or a
  // grey row split in two, would be read past its end.
  const Byte* two[] = {row.data(), row.data() + 8};
  const Byte* three[] = {row.data(), row.data() + 4, row.data() + 8};
  TColorManager rgba = Manager(csRGBA, csBGRA, 4, 8, 4);
  EXPECT_EQ(message([&] { rgba.ConvertRow(three, target.data(), 2, 0xFF); }), samples);
  TColorManager cmyk = Manager(csCMYK, csRGB, 4);
  EXPECT_EQ(message([&] { cmyk.ConvertRow(three, target.data(), 2, 0xFF); }), samples);
  TColorManager greyAlpha = Manager(csGA, csIndexed, 1, 8, 1);
  EXPECT_EQ(message([&] { greyAlpha.ConvertRow(two, target.data(), 4, 0xFF); }), samples);
}

TEST(ColorManagerGamma, TableFromBothGammasWithinItsEntries) {
  TColorManager cm;  // an image of gamma 1.0 on a display of 2.2
  const auto& table = cm.GammaTable();
  EXPECT_EQ((std::vector<int>{table[0], table[1], table[128], table[255]}), (std::vector<int>{0, 21, 186, 255}));
  cm.SetGamma(0.5f, 1.0f);  // exponent 2
  EXPECT_EQ(table[128], 64);
  cm.SetGamma(0, -1);  // gammas that are not above 0 fall back to 1.0 and 2.2
  EXPECT_EQ(table[128], 186);
  // Below 8 source bits the table runs over the target's levels.
  cm.SetSourceBitsPerSample(2);
  cm.SetTargetBitsPerSample(4);
  cm.SetGamma(1, 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(table[i], i);
  // A 16-bit target keeps the table at its 256 entries.
  cm.SetTargetBitsPerSample(16);
  cm.SetGamma(1, 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(table[i], i);
}
