/*
 * Tests TPicture's stored form, a one-byte name length, the graphic's class name, a 4-byte size
 * and then the graphic's own bytes, together with its shared registry of graphic classes by class
 * name and file extension. The stored bytes are built by hand so reading and writing can be
 * compared byte for byte. Registering in one test is undone at its end because the registry is
 * static and seen by every test. Loading by file extension, change notification, copying and the
 * bitmap access that replaces another graphic are checked too.
 */
#include "ui/picture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/exceptions.h"
#include "base/files.h"
#include "base/bmp_builder.h"
#include "ui/icon.h"
#include "ui/jpeg.h"
#include "ui/metafile.h"
#include "ui/pngimage.h"

namespace {

// A picture class of the tests' own, stored like a bitmap.
class TTestGraphic : public TBitmap {
  VELMORA_CLASS(TTestGraphic, TBitmap)
};

struct TChangeCounter : TObject {
  int Count = 0;
  void Changed(TObject*) { ++Count; }
};

// For "TTestGraphic" the BMP follows 1 + 12 + 4 bytes: the length byte, the name and the BMP's
// size written in host byte order.
Bytes StoredBitmapPicture(const char* className) {
  TBmpBuilder b;
  b.Pixels = Bytes{0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0};
  Bytes bmp = b.Build();
  Bytes stored;
  stored += static_cast<Byte>(std::strlen(className));
  stored.append(reinterpret_cast<const Byte*>(className), std::strlen(className));
  std::uint32_t size = static_cast<std::uint32_t>(bmp.size());
  stored.append(reinterpret_cast<const Byte*>(&size), 4);
  return stored + bmp;
}

// Until its class is registered the read fails naming the class and leaves the picture with no
// graphic.
TEST(Picture, StoredPictureOfAnUnregisteredClassNamesIt) {
  const Bytes stored = StoredBitmapPicture("TTestGraphic");
  TPicture picture;
  try {
    TBytesStream stream(stored);
    picture.ReadData(stream);
    FAIL() << "no exception";
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), u"Picture class TTestGraphic is not registered");
  }
  EXPECT_EQ(picture.Graphic(), nullptr);

  // Registering with an extension makes the class findable by its name, so the same bytes now read
  // and the whole stream is consumed.
  TPicture::RegisterFileFormat(u"tst", u"Test pictures", TTestGraphic::StaticClass());
  TBytesStream stream(stored);
  picture.ReadData(stream);
  ASSERT_NE(dynamic_cast<TTestGraphic*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(0, 1), clRed);
  EXPECT_EQ(stream.Position(), stream.Size());

  // Written back, the stored form is the same bytes.
  TBytesStream written;
  picture.WriteData(written);
  // Writing produces the same layout, so the bytes match what was read.
  EXPECT_EQ(written.GetBytes(), stored);

  // Unregistering removes both the class-name and the extension lookups.
  TPicture::UnregisterGraphicClass(TTestGraphic::StaticClass());
  EXPECT_EQ(TPicture::FindClassName(u"TTestGraphic"), nullptr);
  EXPECT_EQ(TPicture::FindExtension(u"tst"), nullptr);
}

TEST(Picture, ClassNamesAreExactAndExtensionsIgnoreCase) {
  EXPECT_NE(TPicture::FindClassName(u"TBitmap"), nullptr);
  // Class names match exactly, while extensions match in any case.
  EXPECT_EQ(TPicture::FindClassName(u"tbitmap"), nullptr);
  EXPECT_EQ(TPicture::FindExtension(u"JPG"), TJPEGImage::StaticClass());
  EXPECT_EQ(TPicture::FindExtension(u"wmf"), TMetafile::StaticClass());
  EXPECT_EQ(TPicture::FindExtension(u"ico"), TIcon::StaticClass());
  EXPECT_EQ(TPicture::FindExtension(u"png"), TPngImage::StaticClass());
}

TEST(Picture, EmptyPictureStoresAZeroLengthName) {
  TPicture picture;
  TBytesStream written;
  picture.WriteData(written);
  // An empty picture stores only a zero name length; reading that back drops the bitmap made in
  // between and leaves no graphic.
  EXPECT_EQ(written.GetBytes(), Bytes{0});
  picture.Bitmap()->SetSize(1, 1);
  written.SetPosition(0);
  picture.ReadData(written);
  EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST(Picture, FilesByExtensionAndCopies) {
  String folder = IncludeTrailingPathDelimiter(GetTempDirectory());
  String file = folder + u"velmora_picture_test.jpg";
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(8, 8);
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  jpeg.SaveToFile(file);

  TPicture picture;
  TChangeCounter changes;
  // One load raises one change notification.
  picture.SetOnChange(TNotifyEvent(&changes, &TChangeCounter::Changed));
  picture.LoadFromFile(file);
  EXPECT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 8);
  EXPECT_EQ(changes.Count, 1);
  DeleteFile(file);

  TPicture copy;
  copy.Assign(&picture);
  // The copy holds a graphic object of its own, not the source's.
  EXPECT_NE(copy.Graphic(), picture.Graphic());
  EXPECT_EQ(copy.Height(), 8);

  try {
    // The extension picks the graphic class, and none is registered for .xyz.
    picture.LoadFromFile(folder + u"nothing.xyz");
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), u"Unknown picture file extension (.xyz)");
  }

  // Asking for the bitmap of a picture holding something else replaces it.
  TBitmap* b = picture.Bitmap();
  EXPECT_TRUE(b->Empty());
  EXPECT_EQ(picture.Graphic(), b);
}

}  // namespace
