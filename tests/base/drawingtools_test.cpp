// Fonts, pens and brushes: their properties, names for streaming, change notices, and text
// measuring where the font is all that is known.
#include "base/drawingtools.h"

#include <gtest/gtest.h>

#include "base/colors.h"
#include "base/textmeasure.h"
#include "base/typinfo.h"

namespace {

// Counts OnChange calls. Changed has the TNotifyEvent shape so it can be bound to a font or pen.
struct TChangeCounter : TObject {
  int Count = 0;
  void Changed(TObject*) { ++Count; }
};

// The names come in GetPropList order, and the expected lists depend on that order.
std::vector<String> PropertyNames(TClass aClass) {
  std::vector<String> names;
  for (const TPropInfo* prop : GetPropList(aClass)) names.push_back(prop->Name());
  return names;
}

TEST(DrawingTools, FontSizeAndHeightConvertAtThePixelsPerInch) {
  struct Case {
    int PixelsPerInch;
    int Size;
    int Height;  // what SetSize gives
    int SizeBack;
  };
  // The height is minus the size times PixelsPerInch over 72, rounded. For 10 pt at 96 that is
  // 13.33, giving -13, and -13 reads back as 9.75, giving 10. At 600 it is 83.33, giving -83.
  const Case cases[] = {
      {96, 8, -11, 8},   {96, 10, -13, 10}, {96, 7, -9, 7},
      {96, 12, -16, 12}, {72, 9, -9, 9},    {600, 10, -83, 10},
  };
  for (const Case& c : cases) {
    TFont font;
    font.SetPixelsPerInch(c.PixelsPerInch);
    font.SetSize(c.Size);
    EXPECT_EQ(font.Height(), c.Height) << c.Size << " at " << c.PixelsPerInch;
    EXPECT_EQ(font.Size(), c.SizeBack);
  }
  TFont font;
  // Read at the default 96 per inch. A positive height gives a negative size.
  font.SetHeight(-14);  // 10.5 points: halves go away from zero, as the system rounds
  EXPECT_EQ(font.Size(), 11);
  font.SetHeight(14);
  EXPECT_EQ(font.Size(), -11);
}

TEST(DrawingTools, ChangesAreToldOnceAndOnlyForRealChanges) {
  TFont font;
  TChangeCounter changes;
  font.SetOnChange(TNotifyEvent(&changes, &TChangeCounter::Changed));
  font.SetStyle({fsBold, fsUnderline});
  // Setting the same style again and setting an empty name add nothing to the count.
  font.SetStyle({fsBold, fsUnderline});
  font.SetName(u"");  // ignored
  font.SetName(u"Tahoma");
  EXPECT_EQ(changes.Count, 1);
  font.SetColor(clRed);
  font.SetCharset(178);
  font.SetOrientation(900);
  EXPECT_EQ(changes.Count, 4);

  TPen pen;
  pen.SetOnChange(TNotifyEvent(&changes, &TChangeCounter::Changed));
  // A width of 1 equals the pen's default, so it is no change either.
  pen.SetWidth(-1);  // ignored
  pen.SetWidth(1);
  EXPECT_EQ(changes.Count, 4);
  pen.SetStyle(psDot);
  EXPECT_EQ(changes.Count, 5);
}

TEST(DrawingTools, AssignKeepsThePointSizeAcrossResolutions) {
  TFont screen;
  screen.SetName(u"Arial");
  screen.SetSize(10);
  screen.SetStyle({fsItalic});
  TFont printer;
  printer.SetPixelsPerInch(600);
  // Assign carries the point size, not the height, so at 600 per inch the 10 points become -83.
  printer.Assign(&screen);
  EXPECT_EQ(printer.Name(), u"Arial");
  EXPECT_EQ(printer.Height(), -83);
  EXPECT_EQ(printer.Size(), 10);
  EXPECT_EQ(printer.Style(), TFontStyles{fsItalic});
  TPen pen;
  EXPECT_THROW(printer.Assign(&pen), EConvertError);
}

TEST(DrawingTools, ClearBrushTurnsSolidWhenGivenAColour) {
  TBrush brush;
  brush.SetColor(clRed);
  // While the brush is clear, its colour reads white. Setting a colour makes it solid again.
  brush.SetStyle(bsClear);
  EXPECT_EQ(brush.Color(), clWhite);
  brush.SetColor(clBlue);
  EXPECT_EQ(brush.Style(), bsSolid);
}

TEST(DrawingTools, PublishedPropertiesWithColourAndCharsetNames) {
  EXPECT_EQ(PropertyNames(TFont::StaticClass()),
            (std::vector<String>{u"Charset", u"Color", u"Height", u"Name", u"Orientation", u"Pitch",
                                 u"Size", u"Style"}));
  EXPECT_EQ(PropertyNames(TPen::StaticClass()),
            (std::vector<String>{u"Color", u"Mode", u"Style", u"Width"}));
  EXPECT_EQ(PropertyNames(TBrush::StaticClass()), (std::vector<String>{u"Color", u"Style"}));

  TFont font;
  EXPECT_FALSE(GetPropInfo(&font, u"Size")->IsStored(&font));
  EXPECT_EQ(GetPropInfo(&font, u"Pitch")->Default(), fpDefault);
  EXPECT_EQ(GetPropInfo(TPen::StaticClass(), u"Width")->Default(), 1);
  EXPECT_EQ(GetPropInfo(TBrush::StaticClass(), u"Color")->Default(), clWhite);

  // Colour values with a name convert to and from identifiers, with any letter case accepted. A
  // value with no name gives false.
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
  EXPECT_EQ(font.Charset(), 178);
  ASSERT_TRUE(IntToIdent(charset->PropType(), 1, ident));
  EXPECT_EQ(ident, u"DEFAULT_CHARSET");
  SetStrProp(&font, u"Name", u"Liberation Mono");
  SetSetProp(&font, u"Style", u"[fsBold,fsItalic]");
  EXPECT_EQ(GetSetProp(&font, u"Style", true), u"[fsBold,fsItalic]");
  EXPECT_EQ(font.Name(), u"Liberation Mono");
}

// Every character of a monospace font has the same advance, so ten characters measure ten times
// one M.
TEST(TextMeasure, AMonospaceFontMeasuresInWholeCharacters) {
  TFont font;
  font.SetName(u"Liberation Mono");
  font.SetHeight(-13);
  TSize one = MeasureText(font, u"M");
  EXPECT_GT(one.cx, 0);
  EXPECT_GT(one.cy, 0);
  EXPECT_EQ(MeasureText(font, u"Velmora 12").cx, 10 * one.cx);
  EXPECT_EQ(MeasureText(font, u"iiii").cx, MeasureText(font, u"MMMM").cx);
  EXPECT_EQ(MeasureText(font, u"").cx, 0);
  font.SetHeight(-26);
  EXPECT_GT(MeasureText(font, u"M").cx, one.cx);  // the new handle, not the cached one
}

TEST(TextMeasure, CumulativeExtentsAgreeWithWholeMeasures) {
  TFont font;
  font.SetName(u"Liberation Sans");
  font.SetHeight(-83);
  // The vector starts with the wrong length and stale values, to show that it is resized to the
  // text's length and every entry is rewritten. Each entry is the width of the text up to and
  // including that character.
  std::vector<std::int32_t> extents{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  const String text = u"Wide iiii";
  MeasureTextExtents(font, text, extents);
  ASSERT_EQ(extents.size(), text.size());
  for (size_t i = 0; i < text.size(); ++i)
    EXPECT_EQ(extents[i], MeasureText(font, StringView(text).substr(0, i + 1)).cx) << i;
  MeasureTextExtents(font, u"", extents);
  EXPECT_TRUE(extents.empty());
}

}  // namespace
