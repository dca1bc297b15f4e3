/*
 * Encodes a 16 x 8 bitmap to JPEG and decodes files back, checking sizes and colours within a
 * tolerance because the format is lossy. Encoded produces the reference data that most tests load
 * through Loaded, and the damaged-data test cuts or overwrites that data. Other files come from
 * the test data directory and cover progressive, grey and CMYK encodings. Every failed load must
 * raise EJPEG and leave the picture empty.
 */
#include "ui/jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "ui/dib_surface.h"

namespace {

// VELMORA_TEST_DATA is a build-time path, and the files sit under its ui folder.
String TestFile(const char* name) { return AsciiToString(std::string(VELMORA_TEST_DATA) + "/ui/" + name); }

// Whether two colours differ by at most `tolerance` in every channel (JPEG is lossy).
bool Near(TColor a, TColor b, int tolerance = 12) {
  // The shifts 0, 8 and 16 cover the three colour bytes of a TColor.
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// 16x8: red on the left, blue on the right.
void PaintHalves(TBitmap& bitmap) {
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(16, 8);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 8, 8));
  bitmap.Canvas()->Brush()->SetColor(clBlue);
  bitmap.Canvas()->FillRect(Rect(8, 0, 16, 8));
}

// The quality must be set before Assign so that the bitmap is compressed with it.
Bytes Encoded(int quality) {
  TBitmap bitmap;
  PaintHalves(bitmap);
  TJPEGImage jpeg;
  jpeg.SetCompressionQuality(quality);
  jpeg.Assign(&bitmap);
  TBytesStream stream;
  jpeg.SaveToStream(stream);
  return stream.GetBytes();
}

std::unique_ptr<TJPEGImage> Loaded(const Bytes& data) {
  auto jpeg = std::make_unique<TJPEGImage>();
  TBytesStream stream(data);
  jpeg->LoadFromStream(stream);
  return jpeg;
}

TEST(Jpeg, EncodesABitmapAndDecodesItBack) {
  Bytes data = Encoded(90);
  ASSERT_GE(data.size(), 4u);
  // A JPEG stream starts with the marker bytes FF D8.
  EXPECT_EQ(data[0], 0xFF);
  EXPECT_EQ(data[1], 0xD8);
  // Lower quality must give smaller data for the same picture.
  EXPECT_LT(Encoded(10).size(), Encoded(95).size());

  TJPEGImage jpeg;
  TBytesStream in(data);
  jpeg.LoadFromStream(in);
  EXPECT_EQ(jpeg.Width(), 16);
  EXPECT_EQ(jpeg.Height(), 8);
  TBitmap decoded;
  decoded.Assign(&jpeg);
  EXPECT_EQ(decoded.PixelFormat(), pf24bit);
  EXPECT_TRUE(Near(decoded.Canvas()->Pixels(2, 4), clRed));
  EXPECT_TRUE(Near(decoded.Canvas()->Pixels(13, 4), clBlue));

  // Loaded data is saved back as it came.
  TBytesStream out;
  jpeg.SaveToStream(out);
  // Data that was loaded is saved back unchanged, without being encoded again.
  EXPECT_EQ(out.GetBytes(), data);

  TDibSurface s(32, 8);
  // Stretched to 32 pixels wide, the red half covers x 0 to 15 and the blue half x 16 to 31.
  s.Canvas().StretchDraw(Rect(0, 0, 32, 8), &jpeg);
  EXPECT_TRUE(Near(s.Pixel(4, 4), clRed));
  EXPECT_TRUE(Near(s.Pixel(28, 4), clBlue));
}

TEST(Jpeg, FilesOfOtherWritersDecode) {
  struct Case {
    const char* File;
    int Width;
    TColor Left;
    TColor Right;
  };
  const Case cases[] = {
      {"progressive.jpg", 16, clRed, clBlue},
      {"gray.jpg", 8, TColor(0x808080), TColor(0x808080)},
      {"cmyk.jpg", 8, clLime, clLime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    TJPEGImage jpeg;
    jpeg.LoadFromFile(TestFile(c.File));
    EXPECT_EQ(jpeg.Width(), c.Width);
    TBitmap bitmap;
    bitmap.Assign(&jpeg);
    EXPECT_TRUE(Near(bitmap.Canvas()->Pixels(1, 4), c.Left)) << bitmap.Canvas()->Pixels(1, 4);
    // Width - 2 samples inside the right edge, where the right colour is expected.
    EXPECT_TRUE(Near(bitmap.Canvas()->Pixels(c.Width - 2, 4), c.Right));
  }
}

TEST(Jpeg, EightBitPixelFormatGivesAnIndexedBitmap) {
  auto jpeg = Loaded(Encoded(90));
  jpeg->SetPixelFormat(jf8Bit);
  TBitmap bitmap;
  bitmap.Assign(jpeg.get());
  EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
  // The 8-bit conversion is allowed a wider tolerance of 40 per channel.
  EXPECT_TRUE(Near(bitmap.Canvas()->Pixels(2, 4), clRed, 40));
  EXPECT_TRUE(Near(bitmap.Canvas()->Pixels(13, 4), clBlue, 40));
}

TEST(Jpeg, StoredDataCarriesItsLengthAndTheSizeIsFixed) {
  Bytes data = Encoded(75);
  TBytesStream stored;
  Loaded(data)->WriteData(stored);
  std::int32_t length;
  std::memcpy(&length, stored.GetBytes().data(), 4);
  // Here the stored length is the size of the JPEG data alone, without the 4 length bytes.
  EXPECT_EQ(length, static_cast<std::int32_t>(data.size()));
  stored.SetPosition(0);
  TJPEGImage copy;
  copy.ReadData(stored);
  EXPECT_EQ(copy.Width(), 16);
  try {
    copy.SetWidth(3);
    FAIL();
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), u"Cannot change the size of a JPEG image");
  }
}

TEST(Jpeg, DamagedDataRaisesAndLeavesThePictureEmpty) {
  const Bytes good = Encoded(90);
  auto cut = [&](std::size_t length) { return good.substr(0, length); };
  auto poke = [&](std::size_t at, Byte value) {
    Bytes data = good;
    data[at] = value;
    return data;
  };
  // The frame header's height and width sit 5 and 7 bytes after its marker.
  std::size_t sof = good.find(Bytes{0xFF, 0xC0});
  ASSERT_NE(sof, Bytes::npos);
  Bytes huge = good;
  // Sets both dimensions to 0xFFDC (65500) and then drops the last 20 bytes, so the header
  // promises far more pixels than the data holds.
  huge[sof + 5] = huge[sof + 7] = 0xFF;
  huge[sof + 6] = huge[sof + 8] = 0xDC;
  huge = huge.substr(0, good.size() - 20);
  const struct {
    const char* Name;
    Bytes Data;
  } cases[] = {
      {"not a JPEG", Bytes{'B', 'M', 0, 0, 0, 0}},
      {"start marker only", cut(2)},
      {"cut in the headers", cut(sof + 4)},
      {"cut in the picture data", cut(good.size() - 10)},
      {"end marker missing", cut(good.size() - 2)},
      {"zero height", poke(sof + 6, 0)},
      {"huge dimensions, little data", huge},
      {"unsupported coding process", poke(3, 0xC8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TJPEGImage jpeg;
    try {
      TBytesStream stream(c.Data);
      jpeg.LoadFromStream(stream);
      ADD_FAILURE() << "no exception";
    } catch (const EJPEG& e) {
      // Only the first 12 characters, "JPEG error #", are compared; the rest of the message is not
      // checked.
      EXPECT_EQ(e.Message().substr(0, 12), u"JPEG error #");
    }
    EXPECT_TRUE(jpeg.Empty());
  }
  // Every length from 1 upward in steps of 7 must fail, whether the cut falls in the headers or in
  // the picture data.
  for (std::size_t length = 1; length < good.size(); length += 7) {
    EXPECT_THROW(Loaded(cut(length)), EJPEG) << length;
  }
}

}  // namespace
