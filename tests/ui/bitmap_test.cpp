/*
 * Exercises the bitmap class through the byte streams it loads from and saves to: a bitmap-file
 * builder produces small 2x2 (or 3x2) pictures in each supported depth, header and compression,
 * and the tests check the pixel format, the corner colours and that saving and reloading keeps
 * them. Damaged and truncated files must raise the invalid-graphic error and leave the bitmap
 * empty. Further tests cover the length-prefixed stored form, sizing, scan-line layout,
 * pixel-format conversion, transparency, assignment, handle hand-over and palettes.
 */
#include "ui/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "base/exceptions.h"
#include "base/bmp_builder.h"
#include "ui/dib_surface.h"
#include "test_util.h"

namespace {

// Packs each value little-endian into bytesEach bytes, low byte first, the byte order of bitmap
// files; Le({0x0000FF}, 3) gives FF 00 00, which a 24-bit file reads as blue, green, red, so blue.
Bytes Le(std::initializer_list<std::uint32_t> values, int bytesEach) {
  Bytes out;
  for (std::uint32_t v : values)
    for (int i = 0; i < bytesEach; ++i) out += static_cast<Byte>(v >> (8 * i));
  return out;
}

// Writes the whole bitmap into an in-memory stream and returns its bytes, so a test can compare
// them with the file it loaded.
Bytes Save(TBitmap& bitmap) {
  TBytesStream stream;
  bitmap.SaveToStream(stream);
  return stream.GetBytes();
}

// Loads from an in-memory stream over data; any error from LoadFromStream passes straight to the
// caller.
void Load(TBitmap& bitmap, const Bytes& data) {
  TBytesStream stream(data);
  bitmap.LoadFromStream(stream);
}

// Pixels top-left, top-right, bottom-left, bottom-right of a 2x2 bitmap.
std::vector<TColor> Corners(TBitmap& bitmap) {
  TCanvas* c = bitmap.Canvas();
  return {c->Pixels(0, 0), c->Pixels(1, 0), c->Pixels(0, 1), c->Pixels(1, 1)};
}

TBmpBuilder Rgb24() {
  TBmpBuilder b;
  // Bottom row first: blue, white; then red, lime. Rows padded to 8 bytes.
  b.Pixels = Le({0x0000FF, 0xFFFFFF}, 3) + Le({0}, 2) + Le({0xFF0000, 0x00FF00}, 3) + Le({0}, 2);
  return b;
}

// The corners in the order Corners returns them: top-left red, top-right lime, bottom-left blue,
// bottom-right white, which is what Rgb24 stores.
const std::vector<TColor> kCorners = {clRed, clLime, clBlue, clWhite};

TEST(Bitmap, ThirtyTwoBitsWithAlphaLoadAndSaveByteIdentically) {
  TBmpBuilder b;
  b.Bits = 32;
  b.Width = 3;
  b.PelsPerMeter = 3780;
  // With the default height of 2, the first three values are the bottom row and the last three the
  // top row; the alpha bytes differ per pixel so that dropping or changing them would show.
  b.Pixels = Le({0x80FF0000, 0x00000000, 0xFF0000FF, 0x4000FF00, 0x01FFFFFF, 0xFE123456}, 4);
  Bytes file = b.Build();
  TBitmap bitmap;
  Load(bitmap, file);
  EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
  EXPECT_EQ(bitmap.HandleType(), bmDIB);
  EXPECT_EQ(bitmap.Width(), 3);
  std::uint32_t top[3];
  // ScanLine(0) is the top row, so it holds the last three values: 0x4000FF00, 0x01FFFFFF,
  // 0xFE123456.
  std::memcpy(top, bitmap.ScanLine(0), sizeof(top));
  EXPECT_EQ(top[0], 0x4000FF00u);
  EXPECT_EQ(top[2], 0xFE123456u);
  // Saving must give back every byte of the loaded file, alpha and the resolution field included.
  EXPECT_EQ(Save(bitmap), file);
}

TEST(Bitmap, FormatsLoadWithTheirPixelFormatAndColours) {
  const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // Each case starts from Rgb24 and only Setup changes the builder; Expected is the four corners
  // in Corners order.
  struct Case {
    const char* Name;
    std::function<void(TBmpBuilder&)> Setup;
    TPixelFormat Format;
    std::vector<TColor> Expected;
  };
  const Case cases[] = {
      {"24 bits", [](TBmpBuilder&) {}, pf24bit, kCorners},
      {"24 bits top-down",
       [](TBmpBuilder& b) {
         // A negative height stores the top row first, so the red-lime row comes before the
         // blue-white row here and the corners must still match kCorners.
         b.Height = -2;
         b.Pixels = Le({0xFF0000, 0x00FF00}, 3) + Le({0}, 2) + Le({0x0000FF, 0xFFFFFF}, 3) + Le({0}, 2);
       },
       pf24bit, kCorners},
      {"32 bits", [](TBmpBuilder& b) {
         b.Bits = 32;
         // Four bytes per pixel makes each row 8 bytes, already aligned, so no padding follows;
         // the fourth byte of each value is zero.
         b.Pixels = Le({0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00}, 4);
       },
       pf32bit, kCorners},
      {"32 bits, version 5 header with an alpha mask",
       [](TBmpBuilder& b) {
         b.HeaderSize = 124;
         b.Bits = 32;
         b.Compression = BI_BITFIELDS;
         b.Masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
         b.Pixels = Le({0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00}, 4);
       },
       pf32bit, kCorners},
      {"15 bits", [](TBmpBuilder& b) {
         b.Bits = 16;
         // A 16-bit file without bit fields is read as 5 bits each of red, green and blue: 0x001F
         // is full blue, 0x7FFF white, 0x7C00 red and 0x03E0 green, giving pf15bit.
         b.Pixels = Le({0x001F, 0x7FFF, 0x7C00, 0x03E0}, 2);
       },
       pf15bit, kCorners},
      {"16 bits", [](TBmpBuilder& b) {
         b.Bits = 16;
         b.Compression = BI_BITFIELDS;
         b.Masks = {0xF800, 0x07E0, 0x001F};
         // With these 5-6-5 masks 0xF800 is red, 0x07E0 green and 0x001F blue, and 0xFFFF fills
         // all three, which yields pf16bit rather than pf15bit.
         b.Pixels = Le({0x001F, 0xFFFF, 0xF800, 0x07E0}, 2);
       },
       pf16bit, kCorners},
      {"8 bits", [&](TBmpBuilder& b) {
         b.Bits = 8;
         b.Palette = palette;
         b.ClrUsed = 4;
         // The palette gives index 0 red, 1 lime, 2 blue and 3 white; each 2-byte row is padded to
         // 4, so the bottom row is indices 2, 3 and the top row 0, 1.
         b.Pixels = Bytes{2, 3, 0, 0, 0, 1, 0, 0};
       },
       pf8bit, kCorners},
      {"4 bits", [&](TBmpBuilder& b) {
         b.Bits = 4;
         b.Palette = palette;
         b.ClrUsed = 4;
         // High nibble first: 0x23 is index 2 then 3 (blue, white) for the bottom row and 0x01 is
         // red, lime for the top row; each row is one byte padded to four.
         b.Pixels = Bytes{0x23, 0, 0, 0, 0x01, 0, 0, 0};
       },
       pf4bit, kCorners},
      {"1 bit", [](TBmpBuilder& b) {
         b.Bits = 1;
         b.Palette = {0x000000, 0xFFFF00};
         // The high bit is the left pixel: bottom row 0x40 is bits 0, 1 (black, yellow) and top
         // row 0x80 is bits 1, 0 (yellow, black), so the corners read yellow, black, black,
         // yellow.
         b.Pixels = Bytes{0x40, 0, 0, 0, 0x80, 0, 0, 0};
       },
       pf1bit, {clYellow, clBlack, clBlack, clYellow}},
      {"OS/2 header, 1 bit", [](TBmpBuilder& b) {
         b.HeaderSize = 12;
         b.Bits = 1;
         b.Palette = {0x000000, 0xFFFFFF};
         // A 12-byte header is the OS/2 form; the same bits as the 1-bit case with white as entry
         // 1 give white, black, black, white.
         b.Pixels = Bytes{0x40, 0, 0, 0, 0x80, 0, 0, 0};
       },
       pf1bit, {clWhite, clBlack, clBlack, clWhite}},
      {"RLE 8", [&](TBmpBuilder& b) {
         b.Bits = 8;
         b.Compression = BI_RLE8;
         b.Palette = palette;
         b.ClrUsed = 4;
         // Runs of one pixel: blue, white, end of line, red, lime, end of bitmap.
         b.Pixels = Bytes{1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1};
       },
       pf8bit, kCorners},
      {"RLE 4", [&](TBmpBuilder& b) {
         b.Bits = 4;
         b.Compression = BI_RLE4;
         b.Palette = palette;
         b.ClrUsed = 4;
         // Each pair is a count and a byte whose two nibbles alternate: {2, 0x23} paints blue then
         // white, {0, 0} ends the line, {2, 0x01} paints red then lime and {0, 1} ends the bitmap.
         b.Pixels = Bytes{2, 0x23, 0, 0, 2, 0x01, 0, 1};
       },
       pf4bit, kCorners},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh Rgb24 builder per case so one case's Setup never leaks into the next.
    TBmpBuilder b = Rgb24();
    c.Setup(b);
    TBitmap bitmap;
    Load(bitmap, b.Build());
    EXPECT_EQ(bitmap.PixelFormat(), c.Format);
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(Corners(bitmap), c.Expected);
    // Saved and loaded again, the pictures agree.
    TBitmap again;
    // The reload checks that saving keeps the format as well as the colours, for compressed and
    // palette files as much as for direct colour.
    Load(again, Save(bitmap));
    EXPECT_EQ(again.PixelFormat(), c.Format);
    EXPECT_EQ(Corners(again), c.Expected);
  }
}

TEST(Bitmap, DamagedFilesRaiseInvalidGraphic) {
  struct Case {
    const char* Name;
    std::function<void(TBmpBuilder&)> Setup;
    std::function<void(Bytes&)> Damage;
  };
  auto none = [](TBmpBuilder&) {};
  auto keep = [](Bytes&) {};
  // Overwrites four bytes at a byte offset little-endian, for damage that the builder cannot
  // express.
  auto putU32 = [](Bytes& f, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<Byte>(v >> (8 * i));
  };
  // Offsets into the built file: byte 1 is the second letter of the BM signature, 14 is the first
  // field after the 14-byte file header, the info-header size, and 26 is the plane count, after
  // the size, width and height fields.
  const Case cases[] = {
      {"not BM", none, [](Bytes& f) { f[1] = 'X'; }},
      {"unknown header size", [](TBmpBuilder& b) { b.HeaderSize = 20; }, keep},
      {"header size past the data", none, [&](Bytes& f) { putU32(f, 14, 100); }},
      {"zero width", [](TBmpBuilder& b) { b.Width = 0; }, keep},
      {"negative width", [](TBmpBuilder& b) { b.Width = -2; }, keep},
      {"zero height", [](TBmpBuilder& b) { b.Height = 0; }, keep},
      {"two planes", none, [](Bytes& f) { f[26] = 2; }},
      {"7 bits per pixel", [](TBmpBuilder& b) { b.Bits = 7; }, keep},
      {"JPEG compression", [](TBmpBuilder& b) { b.Compression = BI_JPEG; }, keep},
      {"RLE 8 with 24 bits", [](TBmpBuilder& b) { b.Compression = BI_RLE8; }, keep},
      {"bit fields with 24 bits", [](TBmpBuilder& b) {
         b.Compression = BI_BITFIELDS;
         b.Masks = {0xFF0000, 0xFF00, 0xFF};
       }, keep},
      {"zero mask", [](TBmpBuilder& b) {
         b.Bits = 16;
         b.Compression = BI_BITFIELDS;
         // A zero green mask must be refused.
         b.Masks = {0xF800, 0, 0x001F};
       }, keep},
      {"overlapping masks", [](TBmpBuilder& b) {
         b.Bits = 16;
         b.Compression = BI_BITFIELDS;
         // 0x0FE0 shares bit 0x0800 with the red mask 0xF800, so the masks overlap.
         b.Masks = {0xF800, 0x0FE0, 0x001F};
       }, keep},
      {"mask wider than the pixel", [](TBmpBuilder& b) {
         b.Bits = 16;
         b.Compression = BI_BITFIELDS;
         // 0xF8000 has bits above the 16 bits a pixel holds.
         b.Masks = {0xF8000, 0x07E0, 0x001F};
       }, keep},
      {"more colours than the depth allows", [](TBmpBuilder& b) {
         b.Bits = 1;
         // Three colours claimed for a depth of 1 bit, which can index only 2.
         b.ClrUsed = 3;
         b.Palette = {0, 0xFFFFFF, 0xFF};
       }, keep},
      {"colour table cut short", [](TBmpBuilder& b) {
         b.Bits = 8;
         // 200 colours claimed but only 2 entries written and no pixel bytes, so the table runs
         // past the end of the file.
         b.ClrUsed = 200;
         b.Palette = {0, 0xFFFFFF};
         b.Pixels.clear();
       }, keep},
      {"pixels cut short", none, [](Bytes& f) { f.pop_back(); }},
      {"huge dimensions", [](TBmpBuilder& b) {
         // 60000 times 60000 pixels at 4 bytes is 14.4 billion bytes, more than a 32-bit size can
         // hold.
         b.Width = 60000;
         b.Height = 60000;
         b.Bits = 32;
       }, keep},
      {"top-down run-length data", [](TBmpBuilder& b) {
         b.Bits = 8;
         // Run-length data combined with a negative (top-down) height must be refused even though
         // {0, 1} is a well-formed end of bitmap.
         b.Height = -2;
         b.Compression = BI_RLE8;
         b.Pixels = Bytes{0, 1};
       }, keep},
      {"run-length data without its end", [](TBmpBuilder& b) {
         b.Bits = 8;
         b.Compression = BI_RLE8;
         // A run of two pixels then an end of line, with no end-of-bitmap marker before the data
         // stops.
         b.Pixels = Bytes{2, 0, 0, 0};
       }, keep},
      {"run-length absolute run past the data", [](TBmpBuilder& b) {
         b.Bits = 8;
         b.Compression = BI_RLE8;
         // Escape 0 with a count of 200 starts an absolute run of 200 indices, but only two bytes
         // follow.
         b.Pixels = Bytes{0, 200, 1, 2};
       }, keep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBmpBuilder b = Rgb24();
    c.Setup(b);
    Bytes file = b.Build();
    // Damage is applied to the built bytes, after the builder has written its consistent header.
    c.Damage(file);
    TBitmap bitmap;
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { Load(bitmap, file); }),
              u"Bitmap image is not valid");
    // A failed load leaves the bitmap empty rather than half-loaded.
    EXPECT_TRUE(bitmap.Empty());
  }
}

TEST(Bitmap, EveryTruncationOfAFileRaises) {
  TBmpBuilder b = Rgb24();
  b.Bits = 8;
  b.ClrUsed = 2;
  b.Palette = {0, 0xFFFFFF};
  b.Pixels = Bytes{0, 1, 0, 0, 1, 0, 0, 0};
  Bytes file = b.Build();
  // Every prefix from 1 byte up to one short of the whole file must raise; a file of length 0 is
  // handled separately below.
  for (std::size_t length = 1; length < file.size(); ++length) {
    TBitmap bitmap;
    EXPECT_THROW(Load(bitmap, file.substr(0, length)), EInvalidGraphic) << length;
  }
  TBitmap empty;
  // An empty stream is not an error: it loads as an empty bitmap.
  Load(empty, Bytes());
  EXPECT_TRUE(empty.Empty());
}

TEST(Bitmap, StoredDataCarriesItsLength) {
  TBitmap bitmap;
  Load(bitmap, Rgb24().Build());
  TBytesStream stored;
  // WriteData writes a 4-byte length followed by the file itself; the "tail" after it checks that
  // ReadData stops at that length.
  bitmap.WriteData(stored);
  stored.Write("tail", 4);
  Bytes data = stored.GetBytes();
  std::int32_t length;
  // The length field counts only the file bytes, so it equals the size of the built file, not
  // including its own 4 bytes.
  std::memcpy(&length, data.data(), 4);
  EXPECT_EQ(length, static_cast<std::int32_t>(Rgb24().Build().size()));

  stored.SetPosition(0);
  TBitmap copy;
  // Reading back from position 0 consumes the length and exactly that many bytes.
  copy.ReadData(stored);
  EXPECT_EQ(Corners(copy), kCorners);
  EXPECT_EQ(stored.Position(), 4 + length);  // the data after it stays unread

  TBitmap empty;
  TBytesStream none;
  empty.WriteData(none);
  // An empty bitmap stores only a zero length: four zero bytes.
  EXPECT_EQ(none.GetBytes(), Le({0}, 4));

  // A length past the end of the data is damage, however large it claims to be.
  for (std::uint32_t claimed : {500u, 200000000u}) {
    // Both claimed lengths are larger than the bytes that follow, so each read must raise instead
    // of reading on.
    TBytesStream overlong(Le({claimed}, 4) + Rgb24().Build());
    EXPECT_THROW(copy.ReadData(overlong), EInvalidGraphic) << claimed;
  }
}

TEST(Bitmap, NewBitmapsAreDeviceBitmapsAndGrowWhite) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
  EXPECT_EQ(bitmap.HandleType(), bmDDB);
  bitmap.SetWidth(3);
  // Still empty after SetWidth alone, because its height is still zero.
  EXPECT_TRUE(bitmap.Empty());
  bitmap.SetHeight(2);
  EXPECT_FALSE(bitmap.Empty());
  EXPECT_EQ(bitmap.Canvas()->Pixels(2, 1), clWhite);
  bitmap.Canvas()->SetPixels(0, 0, clRed);
  bitmap.Canvas()->Brush()->SetColor(clBlue);
  bitmap.SetSize(4, 3);  // the old pixels stay at the top left, the new ones take the brush
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), clWhite);
  // (3, 2) and (0, 2) lie outside the old 3x2 area, so they take the blue brush; (1, 0) was white
  // and stays white.
  EXPECT_EQ(bitmap.Canvas()->Pixels(3, 2), clBlue);
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 2), clBlue);
}

TEST(Bitmap, ScanLinesRunBottomUp) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(3, 4);
  // At 32 bits a 3-pixel row is 12 bytes, and rows run bottom-up in memory, so row 1 sits 12 bytes
  // before row 0.
  EXPECT_EQ(bitmap.ScanLine(1) - bitmap.ScanLine(0), -12);
  auto* row = reinterpret_cast<std::uint32_t*>(bitmap.ScanLine(2));
  row[1] = 0x00FF0000;  // red in pixel order
  EXPECT_EQ(bitmap.Canvas()->Pixels(1, 2), clRed);
  // The height is 4, so valid indices are 0 to 3; both -1 and 4 must raise the out-of-range error.
  for (int bad : {-1, 4}) {
    try {
      bitmap.ScanLine(bad);
      ADD_FAILURE() << bad;
    } catch (const EInvalidGraphicOperation& e) {
      EXPECT_EQ(e.Message(), u"Scan line index out of range");
    }
  }
}

TEST(Bitmap, PixelFormatConversions) {
  struct Case {
    TPixelFormat Format;
    TColor RedBecomes;
  };
  const Case cases[] = {
      {pf1bit, clBlack}, {pf4bit, clRed}, {pf8bit, clRed}, {pf15bit, clRed},
      {pf16bit, clRed},  {pf24bit, clRed}, {pf32bit, clRed}, {pfDevice, clRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(2, 1);
    bitmap.Canvas()->SetPixels(0, 0, clRed);
    bitmap.SetPixelFormat(c.Format);
    EXPECT_EQ(bitmap.PixelFormat(), c.Format);
    EXPECT_EQ(bitmap.HandleType(), c.Format == pfDevice ? bmDDB : bmDIB);
    // Red reduces to black at 1 bit and survives every other conversion; the white second pixel
    // survives all of them.
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), c.RedBecomes);
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), clWhite);
  }
  TBitmap bitmap;
  try {
    // pfCustom is the one format SetPixelFormat refuses.
    bitmap.SetPixelFormat(pfCustom);
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), u"Invalid pixel format");
  }
  // Setting monochrome on an empty bitmap leaves the format as pfDevice.
  bitmap.SetMonochrome(true);
  EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
  EXPECT_TRUE(bitmap.Monochrome());
}

TEST(Bitmap, TransparentColourFollowsTheBottomLeftPixel) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(3, 2);
  bitmap.Canvas()->Brush()->SetColor(clLime);
  bitmap.Canvas()->FillRect(Rect(0, 0, 3, 2));
  bitmap.Canvas()->SetPixels(0, 1, clFuchsia);
  bitmap.Canvas()->SetPixels(2, 1, clFuchsia);
  bitmap.Canvas()->SetPixels(1, 0, clRed);
  EXPECT_EQ(bitmap.TransparentMode(), tmAuto);
  // In auto mode the colour is the bottom-left pixel, (0, 1), which is fuchsia, reported with a
  // high byte of 0x02; the red pixel at the top does not count.
  EXPECT_EQ(bitmap.TransparentColor(), TColor(0x02FF00FF));
  bitmap.SetTransparentColor(clLime);
  EXPECT_EQ(bitmap.TransparentMode(), tmFixed);
  // A fixed colour is reported with the same 0x02 high byte, here lime, 0x00FF00.
  EXPECT_EQ(bitmap.TransparentColor(), TColor(0x0200FF00));
  bitmap.SetTransparentMode(tmAuto);
  // Back in auto mode the colour follows the bottom-left pixel again instead of keeping the fixed
  // value.
  EXPECT_EQ(bitmap.TransparentColor(), TColor(0x02FF00FF));

  bitmap.SetTransparent(true);
  TDibSurface s(3, 2);
  s.Canvas().Brush()->SetColor(clBlue);
  s.Canvas().FillRect(Rect(0, 0, 3, 2));
  // Drawn transparently over blue, the two fuchsia pixels let blue through, so the bottom row
  // reads "bgb" while the top row keeps lime, red, lime.
  s.Canvas().Draw(0, 0, &bitmap);
  EXPECT_EQ(s.Picture({{clBlue, 'b'}, {clLime, 'g'}, {clRed, 'r'}}), Rows({"grg", "bgb"}));

  TBitmap mono;
  mono.SetMonochrome(true);
  mono.SetSize(1, 1);
  mono.Canvas()->SetPixels(0, 0, clBlack);
  // For this monochrome bitmap the test pins the reported colour at 0x02FFFFFF even though its
  // only pixel was set to black.
  EXPECT_EQ(mono.TransparentColor(), TColor(0x02FFFFFF));
}

TEST(Bitmap, AssignCopiesAndHandlesAreTakenOver) {
  TBitmap source;
  Load(source, Rgb24().Build());
  source.SetTransparentColor(clRed);
  TBitmap copy;
  // Assign makes an independent copy: blackening the source afterwards leaves the copy's corners,
  // format and fixed transparent mode as they were.
  copy.Assign(&source);
  source.Canvas()->SetPixels(0, 0, clBlack);
  EXPECT_EQ(Corners(copy), kCorners);
  EXPECT_EQ(copy.PixelFormat(), pf24bit);
  EXPECT_EQ(copy.TransparentMode(), tmFixed);
  // Assigning null empties the bitmap.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());

  TBitmap device;
  {
    TScreenDC screen;
    HBITMAP ddb = ::CreateCompatibleBitmap(screen.Get(), 2, 2);
    TDCHandle dc(::CreateCompatibleDC(nullptr));
    // The device bitmap is selected into a temporary memory context only to set one pixel, and the
    // old object is selected back before SetHandle takes it over.
    HGDIOBJ old = ::SelectObject(dc.Get(), ddb);
    ::SetPixel(dc.Get(), 1, 1, RGB(0, 0, 255));
    ::SelectObject(dc.Get(), old);
    device.SetHandle(ddb);
  }
  EXPECT_EQ(device.HandleType(), bmDDB);
  EXPECT_EQ(device.Canvas()->Pixels(1, 1), clBlue);

  Byte* bits = nullptr;
  TDibFormat format;
  format.Width = 1;
  format.Height = 1;
  TBitmapHandle dib = CreateDibSection(format, bits);
  std::uint32_t lime = 0x0000FF00;
  // Bytes 00 FF 00 00 in blue, green, red order make green full, which reads back as lime.
  std::memcpy(bits, &lime, 4);
  TBitmap section;
  section.SetHandle(dib.Release());
  EXPECT_EQ(section.PixelFormat(), pf32bit);
  EXPECT_EQ(section.Canvas()->Pixels(0, 0), clLime);

  // A section given up, while the canvas still has it selected, goes whole to another bitmap.
  section.SetTransparentColor(clRed);
  // ReleaseHandle empties the bitmap and zeroes its width but keeps its transparent mode; the
  // released handle then carries the pixels on to another bitmap.
  TBitmapHandle given(section.ReleaseHandle());
  EXPECT_TRUE(section.Empty());
  EXPECT_EQ(section.Width(), 0);
  EXPECT_EQ(section.TransparentMode(), tmFixed);
  TBitmap taker;
  taker.SetHandle(given.Release());
  EXPECT_EQ(taker.Canvas()->Pixels(0, 0), clLime);
}

TEST(Bitmap, PaletteOfAnIndexedBitmapGivesItsColours) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf4bit);
  bitmap.SetSize(1, 1);
  *bitmap.ScanLine(0) = 0x90;  // index 9: bright red in the VGA colours
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clRed);
  PALETTEENTRY entry{};
  ::GetPaletteEntries(bitmap.Palette(), 9, 1, &entry);
  EXPECT_EQ(entry.peRed, 255);

  std::vector<Byte> block(sizeof(LOGPALETTE) + 16 * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = 16;
  // Entry i is a blue of i * 17 in PALETTEENTRY order (red, green, blue, flags), so index 9
  // becomes blue 153.
  for (int i = 0; i < 16; ++i) log->palPalEntry[i] = {0, 0, static_cast<BYTE>(i * 17), 0};
  bitmap.SetPalette(::CreatePalette(log));
  // 153 is 0x99, and a TColor holds blue in its third byte, so the pixel now reads 0x990000.
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), TColor(0x990000));
}

}  // namespace
