// Picture views: formats told by their signatures behind an optional database header, the
// rectangle a picture is drawn into, and the difference text.
#include "report/frxPictureView.h"

#include <gtest/gtest.h>

#include "base/streams.h"

namespace {

// Writes value at offset at, lowest byte first.
void Put32(Bytes& bytes, size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(PictureFormats, ToldBySignature) {
  Bytes bitmap(20, 0);
  bitmap[0] = 'B';
  bitmap[1] = 'M';
  Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0};
  Bytes placeable(22, 0);
  Put32(placeable, 0, 0x9AC6CDD7u);
  Bytes emf(100, 0);
  Put32(emf, 40, 0x464D4520u);
  // An 8-byte header whose 32-bit field at offset 4 holds the length of the bitmap that follows
  // (20); a length of 21 leaves the same data unrecognised.
  Bytes headed(8, 0);
  headed[0] = 1;
  headed[3] = 1;
  Put32(headed, 4, 20);
  headed.insert(headed.end(), bitmap.begin(), bitmap.end());
  Bytes wrongLength = headed;
  Put32(wrongLength, 4, 21);
  const struct {
    const char* Name;
    Bytes Data;
    TfrxPictureFormat Format;
    std::int64_t Start;
  } cases[] = {
      {"bitmap", bitmap, pfBitmap, 0},
      // Too short for a bitmap, its zero second word makes it an icon.
      {"short bitmap", Bytes(bitmap.begin(), bitmap.begin() + 13), pfIcon, 0},
      {"jpeg", {0xFF, 0xD8}, pfJPEG, 0},
      {"png", png, pfPNG, 0},
      {"placeable metafile", placeable, pfMetafile, 0},
      {"enhanced metafile", emf, pfMetafile, 0},
      {"icon", {0, 0, 1, 0, 1, 0}, pfIcon, 0},
      {"bitmap behind the header", headed, pfBitmap, 8},
      {"header with a wrong length", wrongLength, pfNone, 0},
      {"text", {'h', 'e', 'l', 'l', 'o', '!', '!'}, pfNone, 0},
      {"empty", {}, pfNone, 0},
  };
  for (const auto& c : cases) {
    TMemoryStream stream;
    if (!c.Data.empty()) stream.WriteBuffer(c.Data.data(), static_cast<std::int64_t>(c.Data.size()));
    stream.SetPosition(0);
    // start begins at -1 so the checks see that detection writes it in every case; the stream is
    // left at that offset, 8 past a header and 0 otherwise.
    std::int64_t start = -1;
    EXPECT_EQ(frxDetectPictureFormat(stream, start), c.Format) << c.Name;
    EXPECT_EQ(start, c.Start) << c.Name;
    EXPECT_EQ(stream.Position(), c.Start) << c.Name;
  }
}

TEST(PictureView, TheRectangleThePictureIsDrawnInto) {
  TfrxPictureView view(nullptr);
  view.SetBounds(10, 20, 100, 100);
  // Scale 1 and no offset, so the draw area equals the bounds, from (10, 20) to (110, 120).
  view.SetupDrawArea(nullptr, 1, 1, 0, 0);
  view.Center = true;
  // Stretched with the aspect kept: 100 × 50, moved down by 25.
  EXPECT_EQ(view.PictureRect(200, 100), Rect(10, 45, 110, 95));
  view.Center = false;
  // Not centred, a 100 by 200 picture scales by 0.5 to 50 by 100 at the area's top-left corner.
  EXPECT_EQ(view.PictureRect(100, 200), Rect(10, 20, 60, 120));
  view.KeepAspectRatio = false;
  // Without the aspect kept, the picture fills the whole area.
  EXPECT_EQ(view.PictureRect(200, 100), Rect(10, 20, 110, 120));
  // At its own size, centred, at scale 2.
  view.Stretched = false;
  view.Center = true;
  view.SetupDrawArea(nullptr, 2, 2, 0, 0);
  // At scale 2 the area is (20, 40) to (220, 240) and the 40 by 30 picture becomes 80 by 60, so
  // centring gives left 20 + 60 = 80 and top 40 + 70 = 110.
  EXPECT_EQ(view.PictureRect(40, 30), Rect(80, 110, 160, 170));
}

TEST(PictureView, DifferenceTextAlwaysHoldsTheImageIndex) {
  TfrxPictureView reference(nullptr), view(nullptr);
  view.ImageIndex = 3;
  // ImageIndex is written even against a default reference, while transparency appears only once
  // it differs, with the colour written as its number.
  EXPECT_NE(view.Diff(&reference).find(u" ImageIndex=\"3\""), String::npos);
  EXPECT_EQ(view.Diff(&reference).find(u"Transparent"), String::npos);
  view.Transparent = true;
  view.TransparentColor = clRed;
  EXPECT_NE(view.Diff(&reference).find(u" Transparent=\"1\" TransparentColor=\"255\""), String::npos);
}

}  // namespace
