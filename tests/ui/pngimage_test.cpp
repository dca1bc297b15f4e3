/*
 * Builds PNG files in memory with zlib, a signature, chunks with their CRCs and one IDAT of
 * unfiltered rows, and checks that TPngImage decodes each colour type and blends alpha over white
 * when drawn. Saving must give back the loaded bytes unchanged. Damaged data must raise and leave
 * the picture empty, and copies and bitmaps must take the decoded pixels.
 */
#include "ui/pngimage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "base/exceptions.h"
#include "ui/picture.h"

namespace {

// PNG integers are big-endian: 258 is written 00 00 01 02.
void PutBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<Byte>(value >> shift));
}

// The length counts the data only, while the CRC covers the type and the data, which is why the
// type is put into body first.
void PutChunk(Bytes& out, const char* type, const Bytes& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG file of `width` x rows.size() at 8 bits per sample; each row is given unfiltered.
Bytes MakePng(int width, Byte colorType, const std::vector<Bytes>& rows, const Bytes& palette = {},
              const Bytes& trns = {}) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(rows.size()));
  // Bit depth 8, the colour type, then compression, filter method and interlace all 0.
  header.insert(header.end(), {8, colorType, 0, 0, 0});
  PutChunk(out, "IHDR", header);
  if (!palette.empty()) PutChunk(out, "PLTE", palette);
  if (!trns.empty()) PutChunk(out, "tRNS", trns);
  Bytes raw;
  for (const Bytes& row : rows) {
    // Each row starts with filter byte 0, so the rows stay exactly as given.
    raw.push_back(0);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // compressBound is the worst case; compress sets size to the bytes it wrote, and the buffer is
  // cut to that.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(size, 0);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(size);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

void Load(TPngImage& png, const Bytes& data) {
  TBytesStream stream(data);
  png.LoadFromStream(stream);
}

// The picture drawn at its own size over white.
std::vector<TColor> DrawnOverWhite(TPngImage& png) {
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(png.Width(), png.Height());
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, png.Width(), png.Height()));
  png.Draw(*target.Canvas(), Rect(0, 0, png.Width(), png.Height()));
  std::vector<TColor> pixels;
  for (int x = 0; x < png.Width(); ++x) pixels.push_back(target.Canvas()->Pixels(x, 0));
  return pixels;
}

struct PngCase {
  const char* Name;
  Bytes Data;
  bool HasAlpha;
  std::vector<TColor> Drawn;  // the pixels of row 0 drawn over white
};

TEST(PngImage, DecodesEachColourTypeAndDrawsBlendedByItsAlpha) {
  // Colour types 2 (RGB), 6 (RGBA), 3 (palette) and 0 (grey). A worked blend: the third RGBA pixel
  // is green at alpha 128, so over white red and blue become about 255 × 127 / 255 = 127 while
  // green stays 255, giving 0x7FFF7F; alpha 0 shows plain white.
  const std::vector<PngCase> cases = {
      {"rgb", MakePng(2, 2, {{255, 0, 0, 0, 0, 255}}), false, {clRed, clBlue}},
      {"rgba", MakePng(3, 6, {{255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 128}}), true,
       {clRed, clWhite, TColor(0x7FFF7F)}},
      {"palette with tRNS alphas", MakePng(2, 3, {{0, 1}}, {0, 128, 0, 9, 9, 9}, {255, 0}), true,
       {TColor(0x008000), clWhite}},
      {"grey with a tRNS colour", MakePng(2, 0, {{0, 200}}, {}, {0, 200}), true,
       {clBlack, clWhite}},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPngImage png;
    Load(png, c.Data);
    EXPECT_EQ(png.Width(), static_cast<int>(c.Drawn.size()));
    EXPECT_EQ(png.Height(), 1);
    EXPECT_EQ(png.HasAlpha(), c.HasAlpha);
    std::vector<TColor> drawn = DrawnOverWhite(png);
    // Each channel is compared on its own with a tolerance of 2 for rounding in the blend.
    for (std::size_t i = 0; i < drawn.size(); ++i)
      for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(drawn[i] >> shift & 0xFF, c.Drawn[i] >> shift & 0xFF, 2) << "pixel " << i;
    // The data it was loaded from is what it saves, byte for byte.
    TBytesStream saved;
    png.SaveToStream(saved);
    EXPECT_EQ(saved.GetBytes(), c.Data);
  }
}

TEST(PngImage, DamagedDataRaisesAndLeavesAnEmptyPicture) {
  Bytes good = MakePng(2, 2, {{255, 0, 0, 0, 0, 255}});
  // The signature and IHDR take 33 bytes, so cutting at 40 ends inside the IDAT chunk; byte 29 is
  // the first of the IHDR's CRC.
  Bytes truncated(good.begin(), good.begin() + 40);
  Bytes badCrc = good;
  badCrc[29] ^= 0xFF;  // inside the IHDR's CRC
  for (const Bytes& data : {truncated, badCrc, Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}}) {
    TPngImage png;
    // A good image is loaded first, so the check shows that a failed load empties a picture that
    // held pixels.
    Load(png, good);
    TBytesStream stream(data);
    EXPECT_THROW(png.LoadFromStream(stream), EInvalidGraphic);
    EXPECT_TRUE(png.Empty());
    EXPECT_EQ(png.Width(), 0);
  }
  // An empty stream loads without raising and leaves the picture empty.
  TPngImage png;
  TBytesStream empty;
  png.LoadFromStream(empty);
  EXPECT_TRUE(png.Empty());
}

TEST(PngImage, CopiesAndBitmapsTakeThePixels) {
  TPngImage png;
  Load(png, MakePng(2, 2, {{255, 0, 0, 0, 0, 255}}));
  TPngImage copy;
  copy.Assign(&png);
  EXPECT_EQ(copy.Width(), 2);
  TBitmap bitmap;
  bitmap.Assign(&png);
  EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), clBlue);
  // A PNG image cannot be resized, so setting the width raises.
  EXPECT_THROW(png.SetWidth(5), EInvalidGraphicOperation);
  EXPECT_EQ(TPicture::FindExtension(u"PNG"), TPngImage::StaticClass());
}

}  // namespace
