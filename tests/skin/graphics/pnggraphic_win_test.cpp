// The PNG picture class with the picture registry: stored pictures naming it load and paint by
// their alpha, every PNG of the corpus loads by its extension into the decoded pixels, damaged
// data raises the picture error, and the 32-bit copies carry the PNG's transparency.
#include "skin/graphics/pnggraphic_win.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "base/png_corpus_support.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps_win.h"
#include "test_util.h"
#include "base/bmp_builder.h"
#include "ui/dib_surface.h"
#include "ui/picture.h"

namespace {

// Every test starts by registering the PNG class, whatever an earlier test left.
class PngGraphic : public testing::Test {
 protected:
  void SetUp() override { RegisterPngGraphic(); }
};

// Lays out a stored picture: one byte with the class name's length, the 11 name bytes, a 4-byte
// data length in the machine's byte order, then the data, so the data starts at byte 16. The
// length is passed separately so that cases can make it disagree with the data.
Bytes Stored(const Bytes& data, std::uint32_t length) {
  const std::string name = "TPNGGraphic";
  Bytes stored{static_cast<Byte>(name.size())};
  stored.append(reinterpret_cast<const Byte*>(name.data()), name.size());
  stored.append(reinterpret_cast<const Byte*>(&length), 4);
  return stored + data;
}

Bytes Stored(const Bytes& bmp) { return Stored(bmp, static_cast<std::uint32_t>(bmp.size())); }

// A 32-bit logo, bottom-up: an opaque white middle with a soft edge around it, black where it
// is fully transparent.
constexpr int LogoWidth = 8, LogoHeight = 6;
// d is the distance to the nearest edge. Ring 0 is fully transparent black (0), ring 1 is white at
// alpha 0x80, and everything further in is opaque white; e.g. (1, 1) gives 0x80FFFFFF and (3, 2)
// gives 0xFFFFFFFF.
std::uint32_t LogoPixel(int x, int y) {
  int d = std::min({x, y, LogoWidth - 1 - x, LogoHeight - 1 - y});
  std::uint32_t alpha = d == 0 ? 0 : d == 1 ? 0x80 : 0xFF;
  return alpha == 0 ? 0 : alpha << 24 | 0xFFFFFF;
}

Bytes LogoBmp() {
  TBmpBuilder b;
  b.Width = LogoWidth;
  b.Height = LogoHeight;
  b.Bits = 32;
  // Rows go from the bottom up because a bitmap with a positive height stores its last row first;
  // each pixel's four bytes are copied as they sit in memory.
  for (int row = LogoHeight - 1; row >= 0; --row)
    for (int x = 0; x < LogoWidth; ++x) {
      std::uint32_t p = LogoPixel(x, row);
      b.Pixels.append(reinterpret_cast<const Byte*>(&p), 4);
    }
  return b.Build();
}

// The data of the first picture stored in a window description of the application.
Bytes StoredPictureOfForm(const std::string& form) {
  std::ifstream in(std::string(VELMORA_RESOURCES) + "/forms/" + form, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The 16 skipped characters are the marker itself. Only hex digits up to the first '}' count, so
  // line breaks and spaces in the form text are ignored, and the pairing loop drops an odd last
  // digit. An absent marker gives empty data.
  std::size_t start = text.find("Picture.Data = {"), end = text.find('}', start);
  if (start == std::string::npos || end == std::string::npos) return {};
  std::string hex;
  for (std::size_t i = start + 16; i < end; ++i)
    if (std::isxdigit(static_cast<unsigned char>(text[i]))) hex += text[i];
  Bytes data;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    data += static_cast<Byte>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return data;
}

std::string CorpusFileName(const std::string& relative) { return CorpusPath(relative); }

std::unique_ptr<TPNGGraphic> LoadPng(const std::string& relative) {
  auto png = std::make_unique<TPNGGraphic>();
  png->LoadFromFile(Utf8ToString(CorpusFileName(relative)));
  return png;
}

TPngDecoder Decode(const std::string& relative) {
  Bytes file = ReadCorpusFile(relative);
  TBytesStream stream(file);
  TPngDecoder png;
  png.LoadFromStream(stream);
  return png;
}

// Every stored pixel value of a bitmap: a palette index, or 0xAARRGGBB.
std::vector<std::uint32_t> Values(TBitmap& bmp) {
  std::vector<std::uint32_t> values;
  const int bits = bmp.Format().BitCount;
  for (int y = 0; y < bmp.Height(); ++y) {
    const Byte* row = bmp.ScanLine(y);
    for (int x = 0; x < bmp.Width(); ++x) {
      // One- and 4-bit pixels are read from the high bits of each byte first. 24-bit pixels pack
      // their blue, green and red bytes into 0xRRGGBB, and any other depth is read as a whole
      // 32-bit value.
      switch (bits) {
        case 1: values.push_back(row[x / 8] >> (7 - x % 8) & 1); break;
        case 4: values.push_back(row[x / 2] >> (x % 2 ? 0 : 4) & 15); break;
        case 8: values.push_back(row[x]); break;
        case 24: values.push_back(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16); break;
        default: values.push_back(reinterpret_cast<const std::uint32_t*>(row)[x]); break;
      }
    }
  }
  return values;
}

std::vector<std::uint32_t> Values(const TDibImage& image) {
  std::vector<std::uint32_t> values;
  for (std::int32_t y = 0; y < image.Height(); ++y)
    for (std::int32_t x = 0; x < image.Width(); ++x) values.push_back(image.PixelValue(x, y));
  return values;
}

TPalette ColorTable(const TBitmap& bmp) {
  TPalette table;
  for (const TRgbQuad& q : bmp.Format().ColorTable)
    table.push_back(std::uint32_t{q.rgbRed} << 16 | std::uint32_t{q.rgbGreen} << 8 | q.rgbBlue);
  return table;
}

}  // namespace

TEST_F(PngGraphic, RegisteredByClassNameAndExtension) {
  RegisterPngGraphic();  // a second call registers nothing twice
  EXPECT_EQ(TPicture::FindClassName(u"TPNGGraphic"), TPNGGraphic::StaticClass());
  EXPECT_EQ(TPicture::FindExtension(u"PNG"), TPNGGraphic::StaticClass());

  // Reading stored data that names an unregistered class fails with EClassNotFound and this
  // message; registering again at the end restores the state that SetUp made.
  UnregisterPngGraphic();
  EXPECT_EQ(TPicture::FindClassName(u"TPNGGraphic"), nullptr);
  TPicture picture;
  TBytesStream stream(Stored(LogoBmp()));
  EXPECT_EQ(MessageOf<EClassNotFound>([&] { picture.ReadData(stream); }),
            u"Picture class TPNGGraphic is not registered");
  RegisterPngGraphic();
}

TEST_F(PngGraphic, StoredLogoLoadsAndPaintsStretchedByItsAlpha) {
  TPicture picture;
  TBytesStream stream(Stored(LogoBmp()));
  // The stored data is a 32-bit BMP under the PNG class name, yet it must come back as pf32bit
  // with every logo pixel unchanged.
  picture.ReadData(stream);
  auto* logo = dynamic_cast<TPNGGraphic*>(picture.Graphic());
  ASSERT_NE(logo, nullptr);
  ASSERT_EQ(logo->PixelFormat(), pf32bit);
  TPixelView view = PixelViewOf(*logo);
  for (int y = 0; y < LogoHeight; ++y)
    for (int x = 0; x < LogoWidth; ++x) ASSERT_EQ(view.Pixel(x, y), LogoPixel(x, y));

  // Each paint of the image control: stretched three times over a coloured background.
  const std::uint32_t background = 0x00306090;
  // The surface is three times the logo's size, so drawn pixel (x, y) comes from logo pixel (x /
  // 3, y / 3).
  TDibSurface surface(LogoWidth * 3, LogoHeight * 3);
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) surface.Raw(x, y) = background;
  surface.Canvas().StretchDraw(TRect{0, 0, LogoWidth * 3, LogoHeight * 3}, picture.Graphic());
  auto channel = [](std::uint32_t v, int shift) { return v >> shift & 0xFF; };
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) {
      std::uint32_t source = LogoPixel(x / 3, y / 3), drawn = surface.Raw(x, y);
      for (int shift = 0; shift < 24; shift += 8)
        ASSERT_EQ(channel(drawn, shift), BlendByte(channel(background, shift), channel(source, shift), source >> 24))
            << x << ", " << y;
    }
  // The half-transparent edge is the mean of white and the background: no dark fringe.
  EXPECT_EQ(surface.Raw(4, 4) & 0xFFFFFF, 0x0097AFC7u);
}

TEST_F(PngGraphic, TheMainWindowLogoPaintsStretchedWithSoftEdgesAndNoDarkFringe) {
  TPicture picture;
  // The first stored picture of the main window form, 164 x 190, is drawn into 201 x 153, so it is
  // stretched in one direction and shrunk in the other.
  TBytesStream stream(StoredPictureOfForm("unit1_main_window.form"));
  picture.ReadData(stream);
  auto* logo = dynamic_cast<TPNGGraphic*>(picture.Graphic());
  ASSERT_NE(logo, nullptr);
  ASSERT_EQ(logo->PixelFormat(), pf32bit);
  ASSERT_EQ(logo->Width(), 164);
  ASSERT_EQ(logo->Height(), 190);

  // Drawn into the image control's 201 x 153 over a coloured background, each pixel is one of
  // the logo's pixels over the background by that pixel's own alpha.
  const std::uint32_t background = 0x00D8C8A0;
  auto over = [&](std::uint32_t p) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8)
      result |= BlendByte(background >> shift & 0xFF, p >> shift & 0xFF, p >> 24) << shift;
    return result;
  };
  // possible holds each logo pixel composited over the background. A drawn colour outside that
  // set, such as one averaged from neighbours or darkened at a soft edge, counts as foreign.
  std::set<std::uint32_t> possible;
  int soft = 0;
  TPixelView view = PixelViewOf(*logo);
  for (int y = 0; y < view.Height; ++y)
    for (int x = 0; x < view.Width; ++x) {
      possible.insert(over(view.Pixel(x, y)));
      std::uint32_t alpha = view.Pixel(x, y) >> 24;
      soft += alpha > 0 && alpha < 255;
    }
  EXPECT_GT(soft, 100);  // the edges are soft
  TDibSurface surface(201, 153);
  for (int y = 0; y < 153; ++y)
    for (int x = 0; x < 201; ++x) surface.Raw(x, y) = background;
  surface.Canvas().StretchDraw(TRect{0, 0, 201, 153}, logo);
  int foreign = 0, opaque = 0;
  for (int y = 0; y < 153; ++y)
    for (int x = 0; x < 201; ++x) {
      std::uint32_t drawn = surface.Raw(x, y) & 0xFFFFFF;
      foreign += possible.count(drawn) == 0;
      opaque += drawn != background;
    }
  EXPECT_EQ(foreign, 0);
  // More than a quarter of the 30753 pixels, over 7688, must differ from the background, so the
  // logo must actually have been drawn.
  EXPECT_GT(opaque, 201 * 153 / 4);
}

TEST_F(PngGraphic, StoredSplashPictureKeepsItsSixteenColours) {
  TBmpBuilder b;
  b.Width = 5;
  b.Height = 2;
  b.Bits = 4;
  // Entry i has red 0x10 * i and blue 15 - i, e.g. entry 15 is 0xF00000. Each row of five 4-bit
  // pixels is padded to 4 bytes, and the first row in the data is the bottom one.
  for (std::uint32_t i = 0; i < 16; ++i) b.Palette.push_back(0x00100000u * i + 0x0F - i);
  b.Pixels = Bytes{0x01, 0x23, 0x40, 0, 0xFE, 0xDC, 0xB0, 0};
  TPicture picture;
  TBytesStream stream(Stored(b.Build()));
  picture.ReadData(stream);
  auto* splash = dynamic_cast<TPNGGraphic*>(picture.Graphic());
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->PixelFormat(), pf4bit);
  // The top row comes from the second data row (F, E, D, C, B), then the bottom row from the first
  // (0, 1, 2, 3, 4).
  EXPECT_EQ(Values(*splash), (std::vector<std::uint32_t>{15, 14, 13, 12, 11, 0, 1, 2, 3, 4}));
  EXPECT_EQ(ColorTable(*splash), b.Palette);

  // The splash window's background is such a picture.
  TPicture background;
  TBytesStream stored(StoredPictureOfForm("unit2_splash.form"));
  background.ReadData(stored);
  ASSERT_NE(dynamic_cast<TPNGGraphic*>(background.Graphic()), nullptr);
  EXPECT_EQ(background.Bitmap()->PixelFormat(), pf4bit);
  EXPECT_EQ(background.Width(), 1640);
  EXPECT_EQ(background.Height(), 624);

  // A picture of fewer than 32 bits draws as a plain bitmap.
  TDibSurface surface(10, 4);
  surface.Canvas().StretchDraw(TRect{0, 0, 10, 4}, splash);
  EXPECT_EQ(surface.Pixel(0, 0), TColor(0x0000F0));  // index 15: red 0xF0
}

TEST_F(PngGraphic, DamagedStoredDataRaisesThePictureError) {
  Bytes bmp = LogoBmp();
  Bytes noMagic = bmp;
  noMagic[0] = 'X';
  TBmpBuilder depth;
  depth.Bits = 7;
  depth.Pixels = Bytes(8, 0);
  TBmpBuilder colours;
  colours.Bits = 4;
  colours.ClrUsed = 17;
  colours.Palette.assign(17, 0);
  colours.Pixels = Bytes(8, 0);
  // The "no length" case keeps 14 of the 16 header bytes, cutting the 4-byte length in half. 7
  // bits is not a depth, and 17 colours exceed the 16 that a 4-bit picture holds.
  struct {
    const char* Name;
    Bytes Data;
  } cases[] = {
      {"length beyond the data", Stored(bmp, static_cast<std::uint32_t>(bmp.size() + 1))},
      {"no BM", Stored(noMagic)},
      {"unsupported depth", Stored(depth.Build())},
      {"more colours than the depth holds", Stored(colours.Build())},
      {"pixel bits cut short", Stored(bmp.substr(0, bmp.size() - 5))},
      {"header cut short", Stored(bmp.substr(0, 20))},
      {"no length", Stored(Bytes(), 0).substr(0, 14)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPicture picture;
    TBytesStream stream(c.Data);
    // The preset text makes a case that raises nothing fail with a readable value. Every case must
    // raise EInvalidGraphic and leave the picture without a graphic.
    String raised = u"(no error)";
    try {
      picture.ReadData(stream);
    } catch (const Exception& e) {
      raised = e.ClassName();
    }
    EXPECT_EQ(raised, u"EInvalidGraphic");
    EXPECT_EQ(picture.Graphic(), nullptr);
  }
}

TEST_F(PngGraphic, EveryCorpusPngLoadsByItsExtensionIntoTheDecodedPixels) {
  std::vector<std::string> names = CorpusFiles("valid", ".png");
  // The lower bound stops the loop from passing on an empty or misplaced corpus.
  ASSERT_GT(names.size(), 150u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TPicture picture;
    picture.LoadFromFile(Utf8ToString(CorpusFileName("valid/" + name + ".png")));
    auto* png = dynamic_cast<TPNGGraphic*>(picture.Graphic());
    ASSERT_NE(png, nullptr);
    TPngDecoder expected = Decode("valid/" + name + ".png");
    const TDibImage& image = expected.Image();
    ASSERT_EQ(png->Width(), image.Width());
    ASSERT_EQ(png->Height(), image.Height());
    ASSERT_EQ(png->Format().BitCount, image.BitsPerPixel());
    TPalette palette = image.Palette();  // the system lists a short colour table in full
    // resize fills the added entries with 0, e.g. the three entries of a 2-bit picture become
    // four, with black last.
    if (!palette.empty()) palette.resize(std::size_t{1} << image.BitsPerPixel());
    EXPECT_EQ(ColorTable(*png), palette);
    ASSERT_EQ(Values(*png), Values(image));
    EXPECT_EQ(png->ImageProperties().ColorScheme, expected.ImageProperties().ColorScheme);
    bool keyed = expected.TransparentColor() != clNone;
    EXPECT_EQ(png->Transparent(), keyed);
    if (keyed) {
      EXPECT_EQ(png->TransparentColor() & 0xFFFFFF, expected.TransparentColor());
    }
  }
}

TEST_F(PngGraphic, DamagedFilesRaiseTheirMessages) {
  Bytes listBytes = ReadCorpusFile("damaged/expected.txt");
  std::istringstream list(std::string(listBytes.begin(), listBytes.end()));
  std::string line;
  int count = 0;
  while (std::getline(list, line)) {
    // The name comes before the first bar and the message after the second; the field between them
    // is not read.
    std::size_t a = line.find('|'), b = line.find('|', a + 1);
    std::string name = line.substr(0, a), message = line.substr(b + 1);
    SCOPED_TRACE(name);
    TPicture picture;
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] {
                picture.LoadFromFile(Utf8ToString(CorpusFileName("damaged/" + name + ".png")));
              }),
              Utf8ToString(message));
    ++count;
  }
  // At least 20 lines must have been checked, so an empty or unreadable list does not pass.
  EXPECT_GE(count, 20);
}

TEST_F(PngGraphic, AFailedLoadKeepsWhatWasDecodedAndStaysUsable) {
  Bytes file = ReadCorpusFile("valid/c6d8n_13x11.png");
  TDibSurface surface(20, 20);
  // Every prefix of a valid 13 x 11 file, from 0 bytes up to one byte short of the whole, must
  // raise. The graphic is then either empty or already at its full size, holds no decoded image,
  // and must still draw.
  for (std::size_t size = 0; size < file.size(); ++size) {
    SCOPED_TRACE(size);
    TPNGGraphic png;
    TBytesStream stream(file.substr(0, size));
    EXPECT_THROW(png.LoadFromStream(stream), Exception);
    EXPECT_TRUE(png.Empty() || (png.Width() == 13 && png.Height() == 11));
    EXPECT_EQ(png.Decoded(), nullptr);
    surface.Canvas().StretchDraw(TRect{0, 0, 20, 20}, &png);
  }
}

TEST_F(PngGraphic, ThirtyTwoBitCopiesCarryThePngTransparency) {
  struct {
    const char* File;
    bool Transparent;
  } cases[] = {
      {"valid/c3d8n_13x11.png", false},  // indexed with tRNS: alphas by index
      {"valid/c3d2n_7x5.png", false},    // the same with gamma
      {"valid/c6d8n_7x5.png", false},    // RGBA: the decoded alpha
      {"valid/c0d4n_7x5.png", false},    // grey with gamma: black shades
      {"valid/c2d8n_7x5.png", false},    // RGB with gamma: opaque
      {"valid/c2d8n_13x11.png", true},   // the bottom-left colour left out
      {"valid/c2d8n_13x11.png", false},  // opaque
      {"valid/c0d8n_7x5.png", true},     // a picture with a tRNS colour
  };
  // One file appears twice, once with the bitmap's transparency on and once off. Each result is
  // compared pixel by pixel with the reference conversion of the separately decoded image.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.File << (c.Transparent ? " transparent" : ""));
    std::unique_ptr<TPNGGraphic> png = LoadPng(c.File);
    TBitmap bitmap;
    bitmap.SetTransparent(c.Transparent);
    AssignPngToBitmap32(bitmap, *png);
    ASSERT_EQ(bitmap.PixelFormat(), pf32bit);
    TPixelBuffer expected = AssignPngToBitmap32(Decode(c.File), c.Transparent);
    TPixelView view = PixelViewOf(bitmap);
    ASSERT_EQ(view.Width, expected.Width());
    ASSERT_EQ(view.Height, expected.Height());
    for (int y = 0; y < view.Height; ++y)
      for (int x = 0; x < view.Width; ++x) ASSERT_EQ(view.Pixel(x, y), expected.Pixel(x, y)) << x << ", " << y;
  }
}

TEST_F(PngGraphic, ThirtyTwoBitCopiesOfStoredBitmapsAreOpaqueButForTheKey) {
  TBmpBuilder b;
  b.Width = 3;
  b.Height = 2;
  // Each row holds three 3-byte pixels padded to 12 bytes, bottom row first. Bytes run blue,
  // green, red, so {0, 0, 255} is red and {1, 2, 3} is 0x030201.
  b.Pixels = Bytes{0, 0, 255, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 255, 7, 8, 9, 0, 0, 255, 0, 0, 0};
  TPicture picture;
  TBytesStream stream(Stored(b.Build()));
  picture.ReadData(stream);
  auto* png = dynamic_cast<TPNGGraphic*>(picture.Graphic());
  ASSERT_NE(png, nullptr);
  // Data stored as a bitmap has no decoded PNG behind it.
  EXPECT_EQ(png->Decoded(), nullptr);
  for (bool transparent : {false, true}) {
    TBitmap bitmap;
    bitmap.SetTransparent(transparent);
    AssignPngToBitmap32(bitmap, *png);
    TPixelView view = PixelViewOf(bitmap);
    // Rows bottom-up in the file: the bottom-left pixel is red, like two of the top row.
    const std::uint32_t red = transparent ? 0x00FF0000u : 0xFFFF0000u;
    EXPECT_EQ(view.Pixel(0, 1), red);
    EXPECT_EQ(view.Pixel(0, 0), red);
    EXPECT_EQ(view.Pixel(2, 0), red);
    EXPECT_EQ(view.Pixel(1, 1), 0xFF030201u);
    EXPECT_EQ(view.Pixel(1, 0), 0xFF090807u);
  }
}
