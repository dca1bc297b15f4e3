/*
 * Builds icon files and metafiles in memory, then checks how they load, draw, save and reject
 * damaged input. IconFile assembles a one-image icon byte by byte with Le, and the damaged-file
 * cases overwrite single fields of that layout through poke. Load and Save pass any graphic
 * through a byte stream. Record draws the one metafile that every metafile test starts from, so
 * the pixel checks and the damaged-data offsets all depend on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "base/exceptions.h"
#include "ui/dib_surface.h"
#include "ui/icon.h"
#include "ui/metafile.h"
#include "test_util.h"

namespace {

// Writes v little-endian in `bytes` bytes, padding past the fourth with zeros; Le(0x0102, 3) gives
// 02 01 00.
Bytes Le(std::uint32_t v, int bytes) {
  Bytes out;
  for (int i = 0; i < bytes; ++i) out += static_cast<Byte>(i < 4 ? v >> (8 * i) : 0);  // a shift past 31 is undefined
  return out;
}

// An icon file with one 4x4 32-bit image: red with its top-left pixel transparent in the mask.
Bytes IconFile() {
  Bytes image = Le(40, 4) + Le(4, 4) + Le(8, 4) + Le(1, 2) + Le(32, 2) + Le(0, 4) + Le(0, 4) +
                Le(0, 16);
  // Rows are stored bottom-up, so i == 12 is the first pixel of the last stored row, which is the
  // picture's top-left corner.
  for (int i = 0; i < 16; ++i) image += Le(i == 12 ? 0x00000000 : 0xFFFF0000, 4);  // bottom-up
  // Each mask row takes 4 bytes; row 3 is the top row, and 0x80 sets its leftmost bit.
  for (int row = 0; row < 4; ++row) image += Le(row == 3 ? 0x80 : 0, 4);          // AND rows
  // The directory is 6 bytes and its one entry 16, so the image data starts at offset 22. That is
  // also where the image header's size field sits, which the damaged cases below target.
  return Le(0, 2) + Le(1, 2) + Le(1, 2) + Bytes{4, 4, 0, 0} + Le(1, 2) + Le(32, 2) +
         Le(static_cast<std::uint32_t>(image.size()), 4) + Le(22, 4) + image;
}

template <class G>
void Load(G& graphic, const Bytes& data) {
  TBytesStream stream(data);
  graphic.LoadFromStream(stream);
}

template <class G>
Bytes Save(G& graphic) {
  TBytesStream stream;
  graphic.SaveToStream(stream);
  return stream.GetBytes();
}

TEST(Icon, LoadsDrawsThroughItsMaskAndSavesTheFileBack) {
  TIcon icon;
  Load(icon, IconFile());
  EXPECT_EQ(icon.Width(), 4);
  EXPECT_EQ(icon.Height(), 4);
  EXPECT_TRUE(icon.Transparent());
  // The icon covers surface pixels 1 to 4; (5, 5) shows the surface's own white.
  TDibSurface s(6, 6);
  s.Canvas().Draw(1, 1, &icon);
  EXPECT_EQ(s.Pixel(1, 1), clWhite);  // masked out
  EXPECT_EQ(s.Pixel(2, 1), clRed);
  EXPECT_EQ(s.Pixel(4, 4), clRed);
  EXPECT_EQ(s.Pixel(5, 5), clWhite);
  // Saving an icon that was loaded from a file must give back the same bytes.
  EXPECT_EQ(Save(icon), IconFile());

  // An icon given as a handle is saved as a file that loads the same picture.
  TIcon copy;
  copy.SetHandle(::CopyIcon(icon.Handle()));
  TIcon again;
  Load(again, Save(copy));
  TDibSurface t(6, 6);
  t.Canvas().Draw(1, 1, &again);
  EXPECT_EQ(t.Pixel(1, 1), clWhite);
  EXPECT_EQ(t.Pixel(2, 1), clRed);
  // An icon's size comes from its image and cannot be set.
  EXPECT_THROW(icon.SetWidth(8), EInvalidGraphicOperation);
}

TEST(Icon, DamagedFilesRaise) {
  const Bytes good = IconFile();
  auto poke = [&](std::size_t at, Bytes value) {
    Bytes d = good;
    d.replace(at, value.size(), value);
    return d;
  };
  // Offsets follow the layout built by IconFile: entry size at 14, entry offset at 18, image
  // header at 22, its height at 30 and its bit count at 36. The real image is 40 + 64 + 16 = 120
  // bytes, so a size of 100 cuts the pixels short.
  const struct {
    const char* Name;
    Bytes Data;
  } cases[] = {
      {"empty", Bytes()},
      {"cursor, not icon", poke(2, Le(2, 2))},
      {"no images", poke(4, Le(0, 2))},
      {"directory cut short", good.substr(0, 12)},
      {"image past the end", poke(18, Le(1000, 4))},
      {"image size past the end", poke(14, Le(5000, 4))},
      {"image header of another size", poke(22, Le(12, 4))},
      {"odd image height", poke(30, Le(7, 4))},
      {"9 bits per pixel", poke(36, Le(9, 2))},
      {"pixels cut short", poke(14, Le(100, 4))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TIcon icon;
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { Load(icon, c.Data); }),
              u"Icon image is not valid");
    // A failed load leaves the icon empty.
    EXPECT_TRUE(icon.Empty());
  }
}

// A metafile of 40x30 pixels with a blue rectangle from (10, 5) to (30, 25).
void Record(TMetafile& metafile) {
  metafile.SetWidth(40);
  metafile.SetHeight(30);
  TMetafileCanvas canvas(&metafile, nullptr);
  canvas.Brush()->SetColor(clBlue);
  canvas.Pen()->SetStyle(psClear);
  canvas.Rectangle(10, 5, 31, 26);
}

TEST(Metafile, RecordsAndPlaysWhereDrawn) {
  TMetafile metafile;
  Record(metafile);
  ASSERT_FALSE(metafile.Empty());
  EXPECT_EQ(metafile.Width(), 40);
  EXPECT_EQ(metafile.Height(), 30);
  TDibSurface s(40, 30);
  s.Canvas().Draw(0, 0, &metafile);
  EXPECT_EQ(s.Pixel(20, 15), clBlue);
  EXPECT_EQ(s.Pixel(11, 6), clBlue);
  EXPECT_EQ(s.Pixel(28, 23), clBlue);
  EXPECT_EQ(s.Pixel(8, 15), clWhite);
  EXPECT_EQ(s.Pixel(20, 3), clWhite);
  EXPECT_EQ(s.Pixel(32, 15), clWhite);

  // Stretched to twice the size.
  TDibSurface big(80, 60);
  // Scaled by two, the rectangle's left edge 10 lands at 20, so x 16 is outside it and x 24
  // inside.
  big.Canvas().StretchDraw(Rect(0, 0, 80, 60), &metafile);
  EXPECT_EQ(big.Pixel(40, 30), clBlue);
  EXPECT_EQ(big.Pixel(16, 30), clWhite);
  EXPECT_EQ(big.Pixel(24, 30), clBlue);
}

TEST(Metafile, SavedEnhancedOrPlaceableAndLoadedBack) {
  for (bool enhanced : {true, false}) {
    SCOPED_TRACE(enhanced);
    TMetafile metafile;
    Record(metafile);
    metafile.SetEnhanced(enhanced);
    TBytesStream stored;
    metafile.WriteData(stored);
    // The first 4 bytes written hold the stored length; the metafile's count includes those 4
    // bytes.
    std::int32_t length;
    std::memcpy(&length, stored.GetBytes().data(), 4);
    EXPECT_EQ(length, stored.Size());  // the length counts itself
    stored.SetPosition(0);
    TMetafile loaded;
    loaded.ReadData(stored);
    EXPECT_EQ(loaded.Enhanced(), enhanced);
    // Only the width is checked, and it may differ by one pixel after the stored data is read
    // back.
    EXPECT_NEAR(loaded.Width(), 40, 1);
    TDibSurface s(40, 30);
    s.Canvas().StretchDraw(Rect(0, 0, 40, 30), &loaded);
    EXPECT_EQ(s.Pixel(20, 15), clBlue);
    EXPECT_EQ(s.Pixel(5, 15), clWhite);
  }
}

TEST(Metafile, DamagedDataRaises) {
  TMetafile metafile;
  Record(metafile);
  // The same recording is saved once in each form, so every case damages a real file of its kind.
  const Bytes emf = Save(metafile);
  metafile.SetEnhanced(false);
  const Bytes wmf = Save(metafile);
  auto poke = [](Bytes d, std::size_t at, Bytes value) {
    d.replace(at, value.size(), value);
    return d;
  };
  const struct {
    const char* Name;
    Bytes Data;
  } cases[] = {
      {"empty", Bytes()},
      {"neither kind", Bytes(40, 7)},
      {"enhanced, cut short", emf.substr(0, emf.size() - 4)},
      {"enhanced, header only", emf.substr(0, 88)},
      {"enhanced, record of length 0", poke(emf, emf.size() - 16, Le(0, 4))},
      {"enhanced, length past the end", poke(emf, 48, Le(100000, 4))},
      {"placeable, cut short", wmf.substr(0, wmf.size() - 6)},
      {"placeable, zero units per inch", poke(wmf, 14, Le(0, 2))},
      {"placeable, record past the end", poke(wmf, 22 + 18, Le(100000, 4))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMetafile loaded;
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { Load(loaded, c.Data); }),
              u"Metafile is not valid");
    EXPECT_TRUE(loaded.Empty());
  }
}

}  // namespace
