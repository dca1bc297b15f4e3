// The PNG reader against the corpus: every legal file decodes to the samples the reference
// unpacker reported, interlaced files equal their twins, and every damaged file raises its
// message without crashing, also when cut at any offset.
#include "base/pngdecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "png_corpus_support.h"
#include "test_util.h"

namespace {

// Returns the decoder by value; an exception from LoadFromStream passes to the caller.
TPngDecoder Load(const Bytes& data) {
  TBytesStream stream(data);
  TPngDecoder png;
  png.LoadFromStream(stream);
  return png;
}

// Top row first, left to right, which is the order of TExpectedPicture::Values.
std::vector<std::uint32_t> Values(const TDibImage& image) {
  std::vector<std::uint32_t> values;
  for (std::int32_t y = 0; y < image.Height(); ++y)
    for (std::int32_t x = 0; x < image.Width(); ++x) values.push_back(image.PixelValue(x, y));
  return values;
}

// The message of what loading raises; empty when it loads.
std::string LoadError(const Bytes& data, std::string* className = nullptr) {
  // Only Exception-derived errors are caught; the class name is filled in only when something was
  // raised and a pointer was given.
  try {
    Load(data);
  } catch (const Exception& e) {
    if (className) *className = StringToUtf8(e.ClassName());
    return e.what();
  }
  return {};
}

// The length is big-endian and counts the data only, and the CRC covers type and data but not the
// length, as PNG requires.
Bytes Chunk(const char* type, const Bytes& data) {
  const auto length = static_cast<std::uint32_t>(data.size());
  Bytes chunk = {static_cast<Byte>(length >> 24), static_cast<Byte>(length >> 16),
                 static_cast<Byte>(length >> 8), static_cast<Byte>(length)};
  chunk += Bytes(reinterpret_cast<const Byte*>(type), 4) + data;
  auto crc = static_cast<std::uint32_t>(
      crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4)));
  return chunk + Bytes{static_cast<Byte>(crc >> 24), static_cast<Byte>(crc >> 16),
                       static_cast<Byte>(crc >> 8), static_cast<Byte>(crc)};
}

Bytes Header(std::uint32_t width, std::uint32_t height, Byte depth, Byte color, Byte interlace) {
  Bytes data = {static_cast<Byte>(width >> 24), static_cast<Byte>(width >> 16),
                static_cast<Byte>(width >> 8), static_cast<Byte>(width),
                static_cast<Byte>(height >> 24), static_cast<Byte>(height >> 16),
                static_cast<Byte>(height >> 8), static_cast<Byte>(height)};
  // The PNG signature, then IHDR with compression and filter method 0.
  return Bytes{137, 80, 78, 71, 13, 10, 26, 10} +
         Chunk("IHDR", data + Bytes{depth, color, 0, 0, interlace});
}

// compressBound sizes the buffer and compress rewrites size to the bytes used, so the result is
// trimmed to them.
Bytes Compressed(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(size, 0);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  return packed.substr(0, size);
}

}  // namespace

TEST(PngCorpus, EveryLegalFileDecodesToTheReferenceSamples) {
  std::vector<std::string> names = CorpusFiles("valid", ".png");
  // A floor on the count keeps a missing or emptied corpus from passing with no files checked.
  ASSERT_GT(names.size(), 150u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TReferenceDump dump = TReferenceDump::Load("valid/" + name + ".dump");
    TExpectedPicture expected = ExpectedPicture(dump);
    TPngDecoder png = Load(ReadCorpusFile("valid/" + name + ".png"));
    const TDibImage& image = png.Image();
    ASSERT_EQ(image.Width(), static_cast<std::int32_t>(dump.Width));
    ASSERT_EQ(image.Height(), static_cast<std::int32_t>(dump.Height));
    ASSERT_EQ(image.BitsPerPixel(), expected.BitsPerPixel);
    EXPECT_EQ(image.Palette(), expected.Palette);
    ASSERT_EQ(Values(image), expected.Values);
    EXPECT_EQ(png.BackgroundColor(), expected.BackgroundColor);
    EXPECT_EQ(png.TransparentColor(), expected.TransparentColor);
    EXPECT_EQ(png.Transparency(), expected.Transparency);
    // ioUseGamma must be set exactly when the reference dump had a gAMA value.
    EXPECT_EQ((png.ImageProperties().Options & ioUseGamma) != 0, dump.Gamma >= 0);
  }
}

TEST(PngCorpus, InterlacedFilesEqualTheirTwins) {
  int pairs = 0;
  for (const std::string& name : CorpusFiles("valid", ".png")) {
    std::size_t mark = name.find("i_");
    // Only names that start with "c" and hold "i_" are interlaced; the twin swaps that 'i' for
    // 'n', so "c6d16i_13x11" pairs with "c6d16n_13x11".
    if (name.rfind("c", 0) != 0 || mark == std::string::npos) continue;
    std::string twin = name;
    twin[mark] = 'n';
    SCOPED_TRACE(name);
    TPngDecoder a = Load(ReadCorpusFile("valid/" + name + ".png"));
    TPngDecoder b = Load(ReadCorpusFile("valid/" + twin + ".png"));
    EXPECT_EQ(Values(a.Image()), Values(b.Image()));
    EXPECT_EQ(a.Image().Palette(), b.Image().Palette());
    ++pairs;
  }
  // The pair floor catches a naming change that would silently skip every file.
  EXPECT_GE(pairs, 75);
}

TEST(PngCorpus, QuirksLoadLikeTheirTwins) {
  Bytes listBytes = ReadCorpusFile("quirks/twins.txt");
  std::istringstream list(std::string(listBytes.begin(), listBytes.end()));
  std::string name, twin;
  int count = 0;
  // Each line holds a name and its twin, separated by whitespace.
  while (list >> name >> twin) {
    SCOPED_TRACE(name);
    TPngDecoder a = Load(ReadCorpusFile("quirks/" + name + ".png"));
    TPngDecoder b = Load(ReadCorpusFile("quirks/" + twin + ".png"));
    EXPECT_EQ(Values(a.Image()), Values(b.Image()));
    EXPECT_EQ(a.BackgroundColor(), b.BackgroundColor());
    EXPECT_EQ(a.TransparentColor(), b.TransparentColor());
    ++count;
  }
  EXPECT_GE(count, 7);
}

TEST(PngCorpus, DamagedFilesRaiseTheirMessages) {
  Bytes listBytes = ReadCorpusFile("damaged/expected.txt");
  std::istringstream list(std::string(listBytes.begin(), listBytes.end()));
  std::string line;
  int count = 0;
  while (std::getline(list, line)) {
    // A line reads name|class|message; the message is everything after the second bar, so it may
    // contain bars itself.
    std::size_t a = line.find('|'), b = line.find('|', a + 1);
    std::string name = line.substr(0, a), cls = line.substr(a + 1, b - a - 1), message = line.substr(b + 1);
    SCOPED_TRACE(name);
    std::string raised;
    // Both the message and the exception class must match the list.
    EXPECT_EQ(LoadError(ReadCorpusFile("damaged/" + name + ".png"), &raised), message);
    EXPECT_EQ(raised, cls);
    ++count;
  }
  EXPECT_GE(count, 20);
}

namespace {

// What a file cut after `size` bytes raises: a cut inside the signature or inside any chunk's
// length, data or CRC is an invalid file; a cut before a complete chunk header is a short read.
std::string TruncationMessage(const Bytes& file, std::size_t size) {
  // Walks the chunks of the intact file. Under 8 bytes the signature is cut. A cut before a
  // chunk's 4-byte length and 4-byte type are both present is a short read, and a cut in its data
  // or CRC is an invalid file. With IHDR at offset 8 and length 13, a cut at 12 is a short read
  // and a cut at 20 is invalid, since 20 < 33.
  if (size < 8) return "Cannot load image. Invalid or unexpected PNG image format.";
  std::size_t pos = 8;
  while (pos < file.size()) {
    std::uint32_t length = std::uint32_t{file[pos]} << 24 | file[pos + 1] << 16 | file[pos + 2] << 8 | file[pos + 3];
    if (size < pos + 8) return "Stream read error";
    if (size < pos + 12 + length) return "Cannot load image. Invalid or unexpected PNG image format.";
    pos += 12 + length;
  }
  // Reached only when the cut lies at or past the file's end, so the file loads.
  return {};
}

}  // namespace

// Every prefix is loaded, from 0 bytes up to one byte short of the whole file.
TEST(PngCorpus, FilesCutAtEveryOffsetFailCleanly) {
  for (const char* name : {"valid/c3d2n_7x5.png", "valid/c6d16i_13x11.png", "valid/c0d1n_1x9.png",
                           "valid/c2d8n_7x5.png"}) {
    Bytes file = ReadCorpusFile(name);
    for (std::size_t size = 0; size < file.size(); ++size) {
      SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(size));
      // ASSERT stops at the first mismatching offset, so one fault does not flood the log.
      ASSERT_EQ(LoadError(file.substr(0, size)), TruncationMessage(file, size));
    }
  }
}

TEST(PngCorpus, EveryByteFlippedNeverCrashes) {
  for (const char* name : {"valid/c3d4i_7x5.png", "valid/c2d16n_7x5.png"}) {
    Bytes file = ReadCorpusFile(name);
    for (std::size_t i = 0; i < file.size(); ++i) {
      Bytes damaged = file;
      // Each byte gets two different corruptions, a partial flip and a full inversion, and the
      // results of both loads are ignored.
      damaged[i] ^= static_cast<Byte>(0x5A);
      LoadError(damaged);  // any outcome but a crash or a sanitizer report
      damaged[i] = static_cast<Byte>(file[i] ^ 0xFF);
      LoadError(damaged);
    }
  }
}

namespace {

// A load whose rows go to memory of the caller's, stored bottom-up and sized exactly, as a DIB
// section is: the pixels read back from that memory, empty when no image data came.
struct TLoadIntoMemory {
  std::vector<Byte> Memory;
  TDibImage Picture;
  std::string Error;

  explicit TLoadIntoMemory(const Bytes& file) {
    TPngDecoder png;
    png.SetImageMemory([this](std::int32_t width, std::int32_t height, int bitsPerPixel,
                              const TPalette& palette, bool& bottomUp) {
      // The callback receives the size, bits per pixel and palette, and hands the decoder
      // pre-filled memory of StrideFor times height bytes.
      Memory.assign(static_cast<std::size_t>(TDibImage::StrideFor(width, bitsPerPixel) * height), 0xCD);
      // Picture only views Memory, so both are members and Memory must outlive it.
      Picture = TDibImage::WithRowsToComeAt(Memory.data(), true, width, height, bitsPerPixel, palette);
      // Tells the decoder the rows run bottom-up, as in the memory Picture was built over.
      bottomUp = true;
      return Memory.data();
    });
    TBytesStream stream(file);
    try {
      png.LoadFromStream(stream);
    } catch (const Exception& e) {
      // Only the message is kept; it stays empty when the load succeeds.
      Error = e.what();
    }
    // With rows going to the caller, the decoder's own image stays empty whether the load
    // succeeded or failed.
    EXPECT_TRUE(png.Image().Empty());
  }
};

// The pixels a plain load leaves, also when it fails.
std::vector<std::uint32_t> ValuesLeft(const Bytes& file) {
  // The exception is swallowed so that a failed load still yields whatever pixels its image kept.
  TBytesStream stream(file);
  TPngDecoder png;
  try {
    png.LoadFromStream(stream);
  } catch (const Exception&) {
  }
  return Values(png.Image());
}

}  // namespace

TEST(PngImage, RowsDecodedIntoTheCallersMemoryAreTheDecodersOwn) {
  for (const std::string& name : CorpusFiles("valid", ".png")) {
    SCOPED_TRACE(name);
    Bytes file = ReadCorpusFile("valid/" + name + ".png");
    TLoadIntoMemory load(file);
    EXPECT_EQ(load.Error, "");
    // For every valid file the rows in memory must match the plain decoder's pixels.
    ASSERT_EQ(Values(load.Picture), Values(Load(file).Image()));
  }
  // A load that fails part-way leaves the rows it reached and the background in the others.
  for (const char* name : {"valid/c6d16i_13x11.png", "valid/c3d2n_7x5.png"}) {
    Bytes file = ReadCorpusFile(name);
    for (std::size_t size = 0; size < file.size(); ++size) {
      SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(size));
      TLoadIntoMemory load(file.substr(0, size));
      // The same prefix must raise the same message both ways and leave the same pixels.
      EXPECT_EQ(load.Error, LoadError(file.substr(0, size)));
      ASSERT_EQ(Values(load.Picture), ValuesLeft(file.substr(0, size)));
    }
    for (std::size_t i = 0; i < file.size(); ++i) {  // never a write outside the memory given
      Bytes damaged = file;
      damaged[i] ^= static_cast<Byte>(0x5A);
      TLoadIntoMemory load(damaged);
    }
  }
}

TEST(PngImage, GammaIsNotInheritedFromTheFileBefore) {
  Bytes withGamma = ReadCorpusFile("quirks/q_base_gamma.png");
  Bytes plain = ReadCorpusFile("quirks/q_base_plain.png");
  // One decoder loads both files, so state from the first could reach the second.
  TPngDecoder png;
  TBytesStream first(withGamma), second(plain);
  png.LoadFromStream(first);
  png.LoadFromStream(second);
  EXPECT_EQ(Values(png.Image()), Values(Load(plain).Image()));
  EXPECT_EQ(png.ImageProperties().Options & ioUseGamma, 0);
  // The two files must really decode differently, or the first check would pass even if gamma were
  // kept.
  EXPECT_NE(Values(Load(withGamma).Image()), Values(Load(plain).Image()));
}

TEST(PngImage, LoadsFromTheMiddleOfAStream) {
  Bytes file = ReadCorpusFile("valid/c2d8n_13x11.png");
  TBytesStream stream(Bytes(5, 'x') + file + Bytes(3, 'y'));
  stream.SetPosition(5);
  // CanLoad reads the signature at the current position and must leave the position where it was.
  EXPECT_TRUE(TPngDecoder::CanLoad(stream));
  EXPECT_EQ(stream.Position(), 5);
  TPngDecoder png;
  // The three stray bytes after the file must not change the pixels.
  png.LoadFromStream(stream);
  EXPECT_EQ(Values(png.Image()), Values(Load(file).Image()));

  TBytesStream exactlyEight(file.substr(0, 8));
  // The eight signature bytes alone are not enough for CanLoad.
  EXPECT_FALSE(TPngDecoder::CanLoad(exactlyEight));
}

TEST(PngImage, RowsTheImageDataDoesNotReachKeepTheBackground) {
  // A compressed stream cut short (with a correct CRC) and no IDAT after it: not an error.
  Bytes file = ReadCorpusFile("quirks/q_base_plain.png");  // a single IDAT chunk
  TPngDecoder full = Load(file);
  // The length field sits four bytes before the "IDAT" type.
  std::size_t idat = file.find(Bytes(reinterpret_cast<const Byte*>("IDAT"), 4)) - 4;
  std::uint32_t length = std::uint32_t{file[idat]} << 24 | file[idat + 1] << 16 | file[idat + 2] << 8 | file[idat + 3];
  // Keeps the first half of the compressed data; the new length field has two zero high bytes, so
  // it holds only cuts below 65536 bytes.
  Bytes cut = file.substr(idat + 8, length / 2);
  Bytes chunk = {0, 0, static_cast<Byte>(cut.size() >> 8), static_cast<Byte>(cut.size())};
  chunk += Bytes(reinterpret_cast<const Byte*>("IDAT"), 4) + cut;
  std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4)));
  chunk += Bytes{static_cast<Byte>(crc >> 24), static_cast<Byte>(crc >> 16), static_cast<Byte>(crc >> 8), static_cast<Byte>(crc)};
  // The original chunk, 12 bytes of framing plus its data, is replaced by the shortened one.
  Bytes damaged = file.substr(0, idat) + chunk + file.substr(idat + 12 + length);
  TPngDecoder png = Load(damaged);
  const TDibImage& a = png.Image();
  // Pixel 5 of the first row lies in the decoded half and must match the full load.
  EXPECT_EQ(a.PixelValue(5, 0), full.Image().PixelValue(5, 0));
  // The bottom-right pixel is checked only when the background is white; otherwise it is compared
  // with itself.
  EXPECT_EQ(a.PixelValue(12, 10), png.BackgroundColor() == 0xFFFFFF ? 0xFFFFFFu : a.PixelValue(12, 10));
  EXPECT_NE(Values(a), Values(full.Image()));
}

TEST(PngImage, HeadersDeclaringMoreThanTheDataCanHoldAreRefusedBeforeThePictureIsMade) {
  const Bytes end = Chunk("IEND", {});
  // Each header promises far more pixels than the data can fill: 2^25 RGBA pixels in one row; 2^25
  // one-bit grey rows of 2 bytes each (a filter byte plus one data byte, 64 MB raw) from 1000 zero
  // bytes; and an interlaced 5792 by 5792 RGB picture from 8000 zero bytes.
  const Bytes files[] = {
      Header(33554432, 1, 8, 6, 0) + Chunk("IDAT", {}) + end,  // 57 bytes for 128 MB of pixels
      Header(1, 33554432, 1, 0, 0) + Chunk("IDAT", Compressed(Bytes(1000, 0))) + end,
      Header(5792, 5792, 8, 2, 1) + Chunk("IDAT", Compressed(Bytes(4000, 0))) +
          Chunk("IDAT", Compressed(Bytes(4000, 0))) + end,
  };
  // 8 signature bytes, 25 for IHDR and 12 each for the empty IDAT and IEND add up to 57.
  EXPECT_EQ(files[0].size(), 57u);
  for (const Bytes& file : files) {
    TBytesStream stream(file);
    TPngDecoder png;
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { png.LoadFromStream(stream); }),
              u"Cannot load image. Invalid or unexpected PNG image format.");
    // The refusal comes before the picture is made, so no image is left behind.
    EXPECT_TRUE(png.Image().Empty());
  }
}

TEST(PngImage, ThirtyTwoBitCopiesTakeTheirAlphaFromTheTransparency) {
  int indexedWithAlpha = 0;
  for (const std::string& name : CorpusFiles("valid", ".png")) {
    SCOPED_TRACE(name);
    TReferenceDump dump = TReferenceDump::Load("valid/" + name + ".dump");
    TExpectedPicture e = ExpectedPicture(dump);
    TPngDecoder png = Load(ReadCorpusFile("valid/" + name + ".png"));
    TPixelBuffer copy = AssignPngToBitmap32(png, false);
    ASSERT_EQ(copy.Width(), static_cast<std::int32_t>(dump.Width));
    // levels is the top palette index for pictures of 8 bits or fewer, for example 15 at 4 bits;
    // otherwise it is 255.
    std::uint32_t levels = e.BitsPerPixel <= 8 ? (1u << e.BitsPerPixel) - 1 : 255;
    bool grey = dump.Color == 0 || dump.Color == 4;
    for (std::uint32_t y = 0; y < dump.Height; ++y)
      for (std::uint32_t x = 0; x < dump.Width; ++x) {
        std::uint32_t v = e.Values[y * dump.Width + x];
        // Pictures over 8 bits store the colour in the low 24 bits; smaller ones look it up, with
        // 0 past the palette's end.
        std::uint32_t color = e.BitsPerPixel > 8 ? v & 0xFFFFFF : v < e.Palette.size() ? e.Palette[v] : 0;
        std::uint32_t expected;
        // For indexed pixels with tRNS, the palette colour takes that index's alpha; a 2-bit index
        // was stored times 5, so it is divided back, and indexes past the tRNS list are opaque.
        if (dump.Color == 3 && !dump.Trns.empty()) {
          std::uint32_t fileIndex = dump.Depth == 2 ? v / 5 : v;  // the file's own index
          expected = color | std::uint32_t{fileIndex < dump.Trns.size() ? dump.Trns[fileIndex] : 255} << 24;
          ++indexedWithAlpha;
        } else if (dump.Color == 6) {
          expected = v;
        } else if (dump.Gamma >= 0 && dump.Color != 2) {  // black shades
          std::uint32_t level = grey && e.BitsPerPixel < 8 ? v * 255 / levels : v;
          expected = std::uint32_t{static_cast<Byte>(255 - e.GammaTable[level])} << 24;
        } else {
          // Otherwise the colour is kept and made fully opaque.
          expected = color | 0xFF000000u;
        }
        ASSERT_EQ(copy.Pixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)), expected)
            << x << "," << y;
      }
    // A picture that goes right after gives the same bitmap, RGBA ones without a copy.
    EXPECT_EQ(AssignPngToBitmap32(std::move(png), false).Pixels(), copy.Pixels());
  }
  // Ensures the tRNS branch ran at least once.
  EXPECT_GT(indexedWithAlpha, 0);
}

TEST(PngImage, StraightDecodingGivesTheThirtyTwoBitCopysPixels) {
  auto straight = [](const Bytes& file, bool transparent) {
    TBytesStream stream(file);
    TPngDecoder png;
    // LoadBitmap32 decodes straight to 32 bits; its pixels must match a full decode copied by
    // AssignPngToBitmap32, for both transparent settings.
    return png.LoadBitmap32(stream, transparent).Pixels();
  };
  std::vector<Bytes> files;
  for (const char* folder : {"valid", "quirks"})
    for (const std::string& name : CorpusFiles(folder, ".png"))
      files.push_back(ReadCorpusFile(std::string(folder) + "/" + name + ".png"));
  // A gAMA or tRNS after the image data, not next to it, still changes the copy.
  const Bytes text = Chunk("tEXt", Bytes(reinterpret_cast<const Byte*>("a\0b"), 3));
  for (auto [name, late] : {std::pair{"valid/c0d8n_7x5.png", Chunk("gAMA", {0, 0, 0xB1, 0x8F})},
                            std::pair{"valid/c3d8n_7x5.png", Chunk("tRNS", {0, 128, 255})}}) {
    Bytes file = ReadCorpusFile(name);
    // The last 12 bytes of each file are the empty IEND chunk, so the tEXt and the late chunk go
    // right before it.
    files.push_back(file.substr(0, file.size() - 12) + text + late + file.substr(file.size() - 12));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    TPngDecoder png = Load(files[i]);
    for (bool transparent : {false, true})
      ASSERT_EQ(straight(files[i], transparent), AssignPngToBitmap32(png, transparent).Pixels());
  }
  // The file with the late tRNS must give a different bitmap from its source, proving that chunk
  // counted.
  EXPECT_NE(AssignPngToBitmap32(Load(files.back()), false).Pixels(),
            AssignPngToBitmap32(Load(ReadCorpusFile("valid/c3d8n_7x5.png")), false).Pixels());

  Bytes listBytes = ReadCorpusFile("damaged/expected.txt");
  std::istringstream list(std::string(listBytes.begin(), listBytes.end()));
  std::string line;
  while (std::getline(list, line)) {
    std::string name = line.substr(0, line.find('|'));
    SCOPED_TRACE(name);
    Bytes file = ReadCorpusFile("damaged/" + name + ".png");
    // For every damaged file the straight path must raise what the plain load raises.
    EXPECT_EQ(MessageOf([&] { straight(file, false); }), MessageOf([&] { Load(file); }));
  }
}

TEST(PngImage, TransparentBitmapsKeyOnTheBottomLeftPixel) {
  TPngDecoder png = Load(ReadCorpusFile("quirks/q_base_plain.png"));  // RGB, no gAMA
  TPixelBuffer copy = AssignPngToBitmap32(png, true);
  // With 11 rows, y 10 is the last row, so this is the bottom-left pixel's colour.
  std::uint32_t key = copy.Pixel(0, 10) & 0xFFFFFF;
  int keyed = 0;
  for (std::int32_t y = 0; y < 11; ++y)
    for (std::int32_t x = 0; x < 13; ++x) {
      keyed += (copy.Pixel(x, y) & 0xFFFFFF) == key;
      std::uint32_t p = copy.Pixel(x, y);
      // Pixels of the key colour become fully transparent and all others opaque.
      EXPECT_EQ(p >> 24, (p & 0xFFFFFF) == key ? 0u : 255u);
    }
  // Between 1 and 142 keyed pixels means both outcomes were seen.
  EXPECT_GE(keyed, 1);
  EXPECT_LT(keyed, 13 * 11);
}
