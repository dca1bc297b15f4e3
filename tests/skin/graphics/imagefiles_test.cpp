// The alpha image list's decisions without the system: file formats by their first bytes and
// names, image names, list colours, the alpha of images without one and glyph strip parts.
#include "skin/graphics/imagefiles.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/scratch_dir.h"
#include "base/streams.h"

namespace {

// Creates or truncates the file and writes only when there are bytes, so the empty case leaves a
// zero-length file.
void WriteFile(const String& path, const std::vector<Byte>& bytes) {
  TFileStream file(path, fmCreate);
  if (!bytes.empty()) file.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

TEST(ImageFiles, FormatByFirstBytesAndName) {
  const std::vector<Byte> png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<Byte> pngAndOne = png;
  pngAndOne.push_back(0);
  struct Case {
    const char16_t* Name;
    std::vector<Byte> Bytes;
    bool Known;
    TsImageFormat Format;
  };
  // Per the cases, the eight-byte signature alone is not recognised but one more byte is; .ico
  // matches whatever the case of the extension; a cursor header or "BM" with nothing after it is
  // unknown.
  const Case cases[] = {
      {u"exact.png", png, false, ifPNG},  // nothing after the signature
      {u"nine.png", pngAndOne, true, ifPNG},
      {u"icon.ico", {0, 0, 1, 0}, true, ifICO},
      {u"icon.ICO", {0, 0, 1, 0}, true, ifICO},
      {u"arrow.cur", {0, 0}, false, ifPNG},
      {u"arrow2.cur", {0, 0, 2, 0}, false, ifPNG},
      {u"picture.bmp", {'B', 'M', 0}, true, ifBMP32},
      {u"two.bmp", {'B', 'M'}, false, ifPNG},
      {u"text.png", {'h', 'e', 'l', 'l', 'o'}, false, ifPNG},
      {u"empty.png", {}, false, ifPNG},
  };
  TScratchDir dir;
  for (const Case& c : cases) {
    const String path = dir / c.Name;
    WriteFile(path, c.Bytes);
    // Reset before every call; the result is compared only for known formats.
    TsImageFormat format = ifPNG;
    EXPECT_EQ(DetectImageFileFormat(path, format), c.Known) << StringToUtf8(c.Name);
    if (c.Known) {
      EXPECT_EQ(format, c.Format) << StringToUtf8(c.Name);
    }
  }
}

// Exactly four characters are cut after the folder: "save.jpeg" (9) keeps "save.", and "a.b" (3)
// keeps nothing.
TEST(ImageFiles, NameWithoutFolderAndLastFourCharacters) {
  const String folder = String(u"glyphs") + PathDelim;
  EXPECT_EQ(ImageNameOf(folder + u"open.png"), u"open");
  EXPECT_EQ(ImageNameOf(u"open.png"), u"open");
  EXPECT_EQ(ImageNameOf(folder + u"save.jpeg"), u"save.");
  EXPECT_EQ(ImageNameOf(u"a.b"), u"");
}

// Top byte 0xFF: 0xFF000000 maps to clDefault and 0xFFFFFFFF to clNone; other values pass through
// unchanged.
TEST(ImageFiles, ListColours) {
  EXPECT_EQ(ImageListColorToColor(0xFF000000), clDefault);
  EXPECT_EQ(ImageListColorToColor(0xFFFFFFFF), clNone);
  EXPECT_EQ(ImageListColorToColor(0x00123456), TColor(0x00123456));
}

TEST(ImageFiles, MissingAlphaFilledExceptTheBottomLeftColour) {
  // Bottom-left pixel (0, 1) is the key.
  TPixelBuffer bmp(2, 2, {0x00112233, 0x00445566, 0x00AABBCC, 0x00445566});
  FillMissingAlpha(bmp.View());
  EXPECT_EQ(bmp.Pixels(), (TPixels{0xFF112233, 0xFF445566, 0x00AABBCC, 0xFF445566}));

  // One pixel already has alpha, so nothing changes, not even the zero-alpha pixel.
  TPixelBuffer withAlpha(2, 1, {0x80112233, 0x00445566});
  FillMissingAlpha(withAlpha.View());
  EXPECT_EQ(withAlpha.Pixels(), (TPixels{0x80112233, 0x00445566}));
}

TEST(ImageFiles, ZeroAlphaImageBecomesOpaqueButFuchsia) {
  TPixelBuffer bmp(3, 1, {0x00FF00FF, 0x00000000, 0x00123456});
  // True because pixels changed; fuchsia keeps alpha 0, so the second call finds alpha and returns
  // false.
  EXPECT_TRUE(OpaqueUnlessFuchsia(bmp.View()));
  EXPECT_EQ(bmp.Pixels(), (TPixels{0x00FF00FF, 0xFF000000, 0xFF123456}));
  EXPECT_FALSE(OpaqueUnlessFuchsia(bmp.View())) << "it has alpha now";
}

TEST(ImageFiles, GlyphPartOfAState) {
  struct Case {
    std::int32_t NumGlyphs, State;
    TRect Source;
  };
  const Case cases[] = {
      {0, 0, Rect(0, 0, 64, 16)},    // no count: one glyph
      {0, 3, Rect(0, 0, 64, 16)},
      {4, 7, Rect(48, 0, 64, 16)},   // above the count: the last
      {4, -1, Rect(0, 0, 16, 16)},   // negative: the first, never left of the image
      {4, 2, Rect(32, 0, 48, 16)},
  };
  for (const Case& c : cases) {
    // A 64-wide image with 4 glyphs has 16-wide parts: state 2 covers 32 to 48, state 7 clamps to
    // part 3 (48 to 64), and state -1 clamps to part 0.
    const TGlyphPart part = GlyphPartOf(64, 16, c.NumGlyphs, c.State);
    EXPECT_EQ(part.Source, c.Source) << c.NumGlyphs << " " << c.State;
  }
}

}  // namespace
