/*
 * Checks through run-time type information that TCanvas publishes its drawing tools and that
 * picture enumerations have names. Nested properties are set and read by dotted path strings, and
 * Assign between graphic classes is accepted for some pairs and refused with EConvertError for
 * others.
 */
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "base/typinfo.h"
#include "ui/canvas.h"
#include "ui/icon.h"
#include "ui/jpeg.h"

namespace {

std::vector<String> PropertyNames(TClass aClass) {
  std::vector<String> names;
  for (const TPropInfo* prop : GetPropList(aClass)) names.push_back(prop->Name());
  return names;
}

TEST(PublishedGraphics, CanvasAndPicturesPublishTheirProperties) {
  EXPECT_EQ(PropertyNames(TCanvas::StaticClass()),
            (std::vector<String>{u"Brush", u"CopyMode", u"Font", u"Pen"}));

  // Properties of other classes may take the picture enumerations.
  EXPECT_EQ(GetEnumName(TypeInfoOf<TPixelFormat>(), pf32bit), u"pf32bit");
  EXPECT_EQ(GetEnumValue(TypeInfoOf<TJPEGPixelFormat>(), u"jf8Bit"), jf8Bit);
}

TEST(PublishedGraphics, PropertiesReachTheToolsByName) {
  TCanvas canvas;
  SetStrProp(&canvas, u"Font.Name", u"Liberation Mono");
  // Font.Size 10 reads back as Height -13: at 96 pixels per inch, 10 points is 10 × 96 / 72, about
  // 13 pixels, and the minus sign marks a character height.
  SetOrdProp(&canvas, u"Font.Size", 10);
  SetSetProp(&canvas, u"Font.Style", u"[fsBold,fsItalic]");
  SetEnumProp(&canvas, u"Pen.Style", u"psDot");
  SetEnumProp(&canvas, u"Brush.Style", u"bsDiagCross");
  EXPECT_EQ(canvas.Font()->Name(), u"Liberation Mono");
  EXPECT_EQ(canvas.Font()->Height(), -13);
  EXPECT_EQ(canvas.Font()->Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(canvas.Pen()->Style(), psDot);
  EXPECT_EQ(GetEnumProp(&canvas, u"Brush.Style"), u"bsDiagCross");
  // The true argument asks for the set written with its brackets.
  EXPECT_EQ(GetSetProp(&canvas, u"Font.Style", true), u"[fsBold,fsItalic]");
}

TEST(PublishedGraphics, AssignBetweenPictureClasses) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(4, 2);
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  TBitmap decoded;
  decoded.Assign(&jpeg);  // the JPEG image gives its pixels
  EXPECT_EQ(decoded.Width(), 4);

  TIcon icon;
  try {
    bitmap.Assign(&icon);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Cannot assign a TIcon to a TBitmap");
  }
  // A font refuses a bitmap as its source.
  EXPECT_THROW(TFont().Assign(&bitmap), EConvertError);
}

}  // namespace
