/*
 * Checks that a picture property and a bitmap property survive a round trip through a stored
 * component description. Write serializes a component with TWriter, AsText turns those bytes into
 * the text form for assertions, and Read fills a fresh component with TReader. Each helper wraps
 * its own stream, so the same stored bytes can be read more than once. The second test depends on
 * the global registry of graphic classes: it registers the stored class, removes it to make
 * reading fail by name, then registers it again to make reading succeed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/filer.h"
#include "base/textform.h"
#include "ui/picture.h"

namespace {

// A component with a picture and a bitmap among its published properties, as image controls
// and buttons have.
class TTestImage : public TComponent {
  VELMORA_CLASS(TTestImage, TComponent)

 public:
  explicit TTestImage(TComponent* owner) : TComponent(owner) {}

  TPicture* Picture() const { return FPicture.get(); }
  // Assign fills the picture this component owns rather than replacing it, so the pointer returned
  // by Picture stays the same and value stays owned by the caller.
  void SetPicture(TPicture* value) { FPicture->Assign(value); }
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* value) { FGlyph->Assign(value); }

  // These property names are the prefixes that appear as "Glyph.Data" and "Picture.Data" in the
  // text form checked below.
  static void Published(TPublished<TTestImage>& p) {
    p.Property(u"Glyph", &TTestImage::Glyph, &TTestImage::SetGlyph);
    p.Property(u"Picture", &TTestImage::Picture, &TTestImage::SetPicture);
  }

 private:
  // The default member initializers create both objects, so the getters never return null and the
  // tests can dereference them directly.
  std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
  std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
};

// Adds nothing to TBitmap; its distinct class name is what gets stored with the picture and what
// the second test switches on and off in the registry.
class TStoredGraphic : public TBitmap {
  VELMORA_CLASS(TStoredGraphic, TBitmap)
};

Bytes Write(TTestImage& image) {
  TBytesStream stream;
  TWriter(stream).WriteRootComponent(&image);
  return stream.GetBytes();
}

String AsText(const Bytes& binary) {
  TBytesStream in(binary);
  TStringStream out;
  ObjectBinaryToText(in, out);
  return out.DataString();
}

void Read(TTestImage& image, const Bytes& binary) {
  TBytesStream stream(binary);
  TReader(stream).ReadRootComponent(&image);
}

// Leaves a 24-bit 2x1 bitmap with red at (0, 0) and blue at (1, 0), so either pixel can be checked
// after reading.
void PaintTwoPixels(TBitmap& bitmap) {
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(2, 1);
  bitmap.Canvas()->SetPixels(0, 0, clRed);
  bitmap.Canvas()->SetPixels(1, 0, clBlue);
}

TEST(PictureStreaming, PicturesAndBitmapsTravelThroughStoredDescriptions) {
  TTestImage image(nullptr);
  image.SetName(u"Image1");
  // Painting through Bitmap gives the picture a TBitmap graphic, which is the class name the
  // stored data starts with.
  PaintTwoPixels(*image.Picture()->Bitmap());
  PaintTwoPixels(*image.Glyph());
  Bytes stored = Write(image);
  String text = AsText(stored);
  // The picture's data starts with its class name: 07 "TBitmap".
  EXPECT_NE(text.find(u"Picture.Data = {\n    07544269746D6170"), String::npos) << StringToUtf8(text);
  EXPECT_NE(text.find(u"Glyph.Data = {"), String::npos);

  TTestImage copy(nullptr);
  Read(copy, stored);
  ASSERT_NE(dynamic_cast<TBitmap*>(copy.Picture()->Graphic()), nullptr);
  EXPECT_EQ(copy.Picture()->Bitmap()->Canvas()->Pixels(1, 0), clBlue);
  EXPECT_EQ(copy.Glyph()->Canvas()->Pixels(0, 0), clRed);

  // Empty pictures and bitmaps store nothing.
  TTestImage empty(nullptr);
  // A component whose picture and glyph were never painted writes no Data property at all.
  EXPECT_EQ(AsText(Write(empty)).find(u"Data"), String::npos);
}

TEST(PictureStreaming, AnUnregisteredClassFailsByNameUntilItIsRegistered) {
  // Registering the format makes TStoredGraphic a class the reader can find by its stored name.
  TPicture::RegisterFileFormat(u"sto", u"Stored test pictures", TStoredGraphic::StaticClass());
  TTestImage image(nullptr);
  image.SetName(u"Image1");
  auto graphic = std::make_unique<TStoredGraphic>();
  PaintTwoPixels(*graphic);
  image.Picture()->SetGraphic(graphic.get());
  Bytes stored = Write(image);
  // The class is removed after writing but before reading, so the stored bytes name a class the
  // reader can no longer resolve.
  TPicture::UnregisterGraphicClass(TStoredGraphic::StaticClass());

  TTestImage copy(nullptr);
  try {
    Read(copy, stored);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(u"Picture class TStoredGraphic is not registered"), String::npos)
        << StringToUtf8(e.Message());
  }

  // Once the class is registered again, the same bytes read back as a TStoredGraphic, not a plain
  // TBitmap.
  TPicture::RegisterFileFormat(u"sto", u"Stored test pictures", TStoredGraphic::StaticClass());
  TTestImage again(nullptr);
  Read(again, stored);
  EXPECT_NE(dynamic_cast<TStoredGraphic*>(again.Picture()->Graphic()), nullptr);
  EXPECT_EQ(again.Picture()->Bitmap()->Canvas()->Pixels(0, 0), clRed);
  // Removes the registration so no later test finds TStoredGraphic in the global registry.
  TPicture::UnregisterGraphicClass(TStoredGraphic::StaticClass());
}

}  // namespace
