// Stored bitmap pictures: the logo's 32-bit and the splash picture's 4-bit data load; every kind
// of damage raises the bitmap error instead of reading past the data.
#include "skin/graphics/storedpicture.h"

#include <gtest/gtest.h>

namespace {

// Writes v as two little-endian bytes at b[at].
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<Byte>(v), b[at + 1] = static_cast<Byte>(v >> 8);
}
// Writes the low half first, so the four bytes are little-endian as in a BMP file.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF), Put16(b, at + 2, v >> 16);
}

// A BMP file with a 40-byte header, bottom-up unless height is negative; pixel bytes run 0, 1, ...
Bytes MakeBmp(std::int32_t width, std::int32_t height, int bits, std::uint32_t colors = 0) {
  // Palette entries are the colours-used count if given, else 2^bits for up to 8 bits, and none
  // above that; 4 bits with colors 3 gives 3, and 8 bits with colors 0 gives 256.
  std::uint32_t entries = bits <= 8 ? (colors ? colors : 1u << bits) : 0;
  // Rows are padded to whole 32-bit words: width 5 at 4 bits is 20 bits, and (20 + 31) / 32 × 4 =
  // 4 bytes.
  std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  std::size_t rows = static_cast<std::size_t>(height < 0 ? -height : height);
  // A 14-byte file header and a 40-byte info header come first, then 4 bytes per palette entry.
  std::size_t offBits = 14 + 40 + 4 * entries;
  Bytes b(offBits + stride * rows, 0);
  b[0] = 'B', b[1] = 'M';
  // The offsets are 2 file size, 10 pixel offset, 14 header size, 18 width, 22 height, 26 planes,
  // 28 bit count and 46 colours used; compression at 30 stays 0.
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(offBits));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<std::uint32_t>(bits));
  Put32(b, 46, colors);
  for (std::uint32_t i = 0; i < entries; ++i) Put32(b, 54 + 4 * i, 0x00010203u * i);
  // Pixel bytes count up from 0 and wrap at 256, so each pixel's value tells where it sits in the
  // data.
  for (std::size_t i = offBits; i < b.size(); ++i) b[i] = static_cast<Byte>(i - offBits);
  return b;
}

// The layout is one byte of name length, the name, a 32-bit little-endian length, then the BMP
// bytes. The length can differ from the BMP's size, so damaged data can be built.
Bytes Stored(const Bytes& bmp, std::uint32_t length) {
  const std::string name = "TPNGGraphic";
  Bytes data{static_cast<Byte>(name.size())};
  data += Bytes(name.begin(), name.end());
  Bytes len(4, 0);
  Put32(len, 0, length);
  return data + len + bmp;
}

TStoredPicture Read(const Bytes& data) {
  TBytesStream stream(data);
  return ReadStoredPicture(stream);
}

}  // namespace

TEST(StoredPicture, ThirtyTwoBitAndFourBitPicturesLoad) {
  Bytes logo = MakeBmp(3, 2, 32);
  TStoredPicture p = Read(Stored(logo, static_cast<std::uint32_t>(logo.size())));
  EXPECT_EQ(p.ClassName, u"TPNGGraphic");
  ASSERT_EQ(p.Image.BitsPerPixel(), 32);
  // Bottom-up in the file: the file's first row is the picture's last.
  EXPECT_EQ(p.Image.PixelValue(0, 1), 0x03020100u);
  // Row 0 is the file's second row, starting at byte 12, so x = 2 reads bytes 20 to 23:
  // 0x17161514.
  EXPECT_EQ(p.Image.PixelValue(2, 0), 0x17161514u);

  Bytes splash = MakeBmp(5, -2, 4, 3);  // top-down, three colours
  TStoredPicture s = Read(Stored(splash, static_cast<std::uint32_t>(splash.size())));
  ASSERT_EQ(s.Image.BitsPerPixel(), 4);
  // Only the three entries named by the colours-used field are read, entry i being i × 0x00010203.
  EXPECT_EQ(s.Image.Palette(), (TPalette{0, 0x00010203, 0x00020406}));
  // Pixel 1 of row 0 is the low nibble of byte 0, which is 0.
  EXPECT_EQ(s.Image.PixelValue(1, 0), 0u);
  EXPECT_EQ(s.Image.PixelValue(3, 1), 5u);  // byte 5 of the rows, low nibble
}

TEST(StoredPicture, DamagedDataRaisesTheBitmapError) {
  Bytes good = MakeBmp(4, 4, 8);
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  // Each case damages one field of a valid 4 x 4, 8-bit file or cuts the data short. Height 5 asks
  // for five 4-byte rows where four are present, and 14 bytes are the length byte, the 11 name
  // bytes and half of the length.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"length beyond the data", Stored(good, static_cast<std::uint32_t>(good.size() + 1))},
      {"negative length", Stored(good, 0xFFFFFFF0u)},
      {"no BM", Stored(with([](Bytes& b) { b[1] = 'X'; }), static_cast<std::uint32_t>(good.size()))},
      {"unknown header", Stored(with([](Bytes& b) { Put32(b, 14, 20); }), static_cast<std::uint32_t>(good.size()))},
      {"depth 16", Stored(with([](Bytes& b) { Put16(b, 28, 16); }), static_cast<std::uint32_t>(good.size()))},
      {"depth 2", Stored(with([](Bytes& b) { Put16(b, 28, 2); }), static_cast<std::uint32_t>(good.size()))},
      {"run-length compression", Stored(with([](Bytes& b) { Put32(b, 30, 1); }), static_cast<std::uint32_t>(good.size()))},
      {"257 colours", Stored(with([](Bytes& b) { Put32(b, 46, 257); }), static_cast<std::uint32_t>(good.size()))},
      {"pixels past the end", Stored(with([](Bytes& b) { Put32(b, 22, 5); }), static_cast<std::uint32_t>(good.size()))},
      {"offset past the end", Stored(with([](Bytes& b) { Put32(b, 10, 0x7FFFFFFF); }), static_cast<std::uint32_t>(good.size()))},
      {"zero width", Stored(with([](Bytes& b) { Put32(b, 18, 0); }), static_cast<std::uint32_t>(good.size()))},
      {"huge size", Stored(with([](Bytes& b) { Put32(b, 18, 0x7FFFFFFF); }), static_cast<std::uint32_t>(good.size()))},
      {"cut in the name", Bytes{11, 'T', 'P'}},
      {"cut in the length", Stored(good, 0).substr(0, 14)},
  };
  // Every case must raise EInvalidGraphic with this message; any other exception escapes and fails
  // the test.
  for (const auto& [what, data] : cases) {
    SCOPED_TRACE(what);
    try {
      Read(data);
      ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), u"Bitmap image is not valid.");
    }
  }
  // Cut anywhere, the data fails the same way.
  Bytes whole = Stored(good, static_cast<std::uint32_t>(good.size()));
  // Every shorter prefix, down to no bytes at all, must raise the same error.
  for (std::size_t n = 0; n < whole.size(); ++n) EXPECT_THROW(Read(whole.substr(0, n)), EInvalidGraphic) << n;
}
