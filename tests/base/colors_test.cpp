/*
 * Checks how colours change form. ColorToRGB turns system colours into RGB values, which off
 * Windows come from a fixed table, and passes every other value through. Further checks cover the
 * order of the name table and the round trip between a TColor and its text.
 */
#include "base/colors.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"

namespace {

// The system's own colours on Windows: colors_win_test.cpp.
TEST(Colors, SystemColoursResolveAndOthersPassThrough) {
#ifndef _WIN32
  EXPECT_EQ(ColorToRGB(clBtnFace), TColor(0xC8D0D4));
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  // An index with no entry in the table comes out black.
  EXPECT_EQ(ColorToRGB(TColor(clSystemColor | 0xFE)), clBlack);
#endif
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(ColorToRGB(TColor(0x123456)), TColor(0x123456));
  // clNone and clDefault pass through unchanged, just like plain RGB values.
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clDefault), clDefault);
}

TEST(Colors, NameTableHasTheScriptOrder) {
  auto names = ColorNames();
  ASSERT_EQ(names.size(), 52u);
  EXPECT_EQ(String(names[0].Name), u"clBlack");
  EXPECT_EQ(String(names[15].Name), u"clWhite");
  EXPECT_EQ(String(names[19].Name), u"clMedGray");
  EXPECT_EQ(String(names[20].Name), u"clActiveBorder");
  EXPECT_EQ(String(names[29].Name), u"clDefault");
  EXPECT_EQ(String(names[45].Name), u"clNone");
  EXPECT_EQ(String(names[51].Name), u"clWindowText");
  EXPECT_EQ(clRed, TColor(255));
  // clBtnFace is the system flag 0xFF000000 plus index 0x0F.
  EXPECT_EQ(clBtnFace, TColor(0xFF00000F));
}

TEST(Colors, TextRoundTrips) {
  struct Case {
    TColor Value;
    const char16_t* Text;
  };
  const Case cases[] = {
      {clRed, u"clRed"},
      {clBtnFace, u"clBtnFace"},
      {clNone, u"clNone"},
      {clDefault, u"clDefault"},
      {TColor(0x00123456), u"$00123456"},
      {TColor(0xFF000019), u"$FF000019"},  // a system colour without a name
      {TColor(0x02FFFFFF), u"$02FFFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToString(c.Value), c.Text);
    EXPECT_EQ(StringToColor(c.Text), c.Value) << StringToUtf8(c.Text);
  }
}

TEST(Colors, StringToColorAcceptsNamesInAnyCaseAndNumbers) {
  EXPECT_EQ(StringToColor(u"CLBTNFACE"), clBtnFace);
  EXPECT_EQ(StringToColor(u"255"), clRed);
  // 0xFF00000F read as a signed 32-bit integer is 4278190095 - 4294967296 = -16777201, so decimal
  // text can name a system colour.
  EXPECT_EQ(StringToColor(u"-16777201"), clBtnFace);
  EXPECT_EQ(StringToColor(u"$00FF00FF"), clFuchsia);
  TColor color = clBlack;
  // On an unknown name IdentToColor returns false and leaves its output untouched. StringToColor
  // throws instead, as it also does on empty text.
  EXPECT_FALSE(IdentToColor(u"clNoSuchColour", color));
  EXPECT_EQ(color, clBlack);
  EXPECT_THROW(StringToColor(u"clNoSuchColour"), EConvertError);
  EXPECT_THROW(StringToColor(u""), EConvertError);
}

}  // namespace
