#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "base/typinfo.h"
#include "ui/canvas.h"
#include "ui/colors.h"
#include "ui/icon.h"
#include "ui/jpeg.h"

namespace {

std::vector<String> PropertyNames(TClass aClass) {
  std::vector<String> names;
  for (const TPropInfo* prop : GetPropList(aClass)) names.push_back(prop->Name());
  return names;
}

TEST(PublishedGraphics, ToolsPublishTheirProperties) {
  EXPECT_EQ(PropertyNames(TFont::StaticClass()),
            (std::vector<String>{u"Charset", u"Color", u"Height", u"Name", u"Orientation", u"Pitch",
                                 u"Size", u"Style"}));
  EXPECT_EQ(PropertyNames(TPen::StaticClass()),
            (std::vector<String>{u"Color", u"Mode", u"Style", u"Width"}));
  EXPECT_EQ(PropertyNames(TBrush::StaticClass()),
            (std::vector<String>{u"Bitmap", u"Color", u"Style"}));
  EXPECT_EQ(PropertyNames(TCanvas::StaticClass()),
            (std::vector<String>{u"Brush", u"CopyMode", u"Font", u"Pen"}));

  // Properties of other classes may take the picture enumerations.
  EXPECT_EQ(GetEnumName(TypeInfoOf<TPixelFormat>(), pf32bit), u"pf32bit");
  EXPECT_EQ(GetEnumValue(TypeInfoOf<TJPEGPixelFormat>(), u"jf8Bit"), jf8Bit);

  TFont font;
  EXPECT_FALSE(GetPropInfo(&font, u"Size")->IsStored(&font));
  EXPECT_EQ(GetPropInfo(&font, u"Pitch")->Default(), fpDefault);
  EXPECT_EQ(GetPropInfo(TPen::StaticClass(), u"Width")->Default(), 1);
  EXPECT_EQ(GetPropInfo(TBrush::StaticClass(), u"Color")->Default(), clWhite);
}

TEST(PublishedGraphics, PropertiesReachTheToolsByName) {
  TCanvas canvas;
  SetStrProp(&canvas, u"Font.Name", u"Liberation Mono");
  SetOrdProp(&canvas, u"Font.Size", 10);
  SetSetProp(&canvas, u"Font.Style", u"[fsBold,fsItalic]");
  SetEnumProp(&canvas, u"Pen.Style", u"psDot");
  SetEnumProp(&canvas, u"Brush.Style", u"bsDiagCross");
  EXPECT_EQ(canvas.Font()->Name(), u"Liberation Mono");
  EXPECT_EQ(canvas.Font()->Height(), -13);
  EXPECT_EQ(canvas.Font()->Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(canvas.Pen()->Style(), psDot);
  EXPECT_EQ(GetEnumProp(&canvas, u"Brush.Style"), u"bsDiagCross");
  EXPECT_EQ(GetSetProp(&canvas, u"Font.Style", true), u"[fsBold,fsItalic]");
}

TEST(PublishedGraphics, ColoursAndCharsetsHaveNames) {
  TFont font;
  const TPropInfo* color = GetPropInfo(&font, u"Color");
  String ident;
  ASSERT_TRUE(IntToIdent(color->PropType(), GetOrdProp(&font, u"Color"), ident));
  EXPECT_EQ(ident, u"clWindowText");
  std::int64_t value = 0;
  ASSERT_TRUE(IdentToInt(color->PropType(), u"clbtnface", value));
  SetOrdProp(&font, u"Color", value);
  EXPECT_EQ(font.Color(), clBtnFace);
  EXPECT_FALSE(IntToIdent(color->PropType(), 0x123456, ident));

  const TPropInfo* charset = GetPropInfo(&font, u"Charset");
  ASSERT_TRUE(IdentToInt(charset->PropType(), u"ARABIC_CHARSET", value));
  SetOrdProp(&font, u"Charset", value);
  EXPECT_EQ(font.Charset(), ARABIC_CHARSET);
  ASSERT_TRUE(IntToIdent(charset->PropType(), DEFAULT_CHARSET, ident));
  EXPECT_EQ(ident, u"DEFAULT_CHARSET");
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
  EXPECT_THROW(TFont().Assign(&bitmap), EConvertError);
}

}  // namespace
