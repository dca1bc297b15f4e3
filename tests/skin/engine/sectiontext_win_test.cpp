// Section-coloured text in Liberation Mono: without a section the canvas colours draw once,
// disabled text takes the normal state's muted colour whatever the state, contours of -1 add
// nothing, a hot web button's caption is underlined, and bitmap text draws its contours first.
#include "skin/engine/sectiontext_win.h"

#include <gtest/gtest.h>

#include "base/colors.h"
#include "skin/engine/commondata.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/textdraw_win.h"
#include "skin_state_fixture.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

// An 80 by 24 32-bit bitmap filled white, with the canvas font set to 12-point Liberation Mono in
// black. Every drawing in these tests starts from this same blank, so two results can be compared
// pixel for pixel.
std::unique_ptr<TBitmap> TextBitmap() {
  auto bmp = NewDibBitmap32(80, 24);
  bmp->Canvas()->Brush()->SetColor(0xFFFFFF);
  bmp->Canvas()->FillRect(TRect{0, 0, 80, 24});
  bmp->Canvas()->Font()->SetName(u"Liberation Mono");
  bmp->Canvas()->Font()->SetSize(12);
  bmp->Canvas()->Font()->SetColor(0x000000);
  return bmp;
}

// Pixels are read row by row from the top with the top byte masked off. Two bitmaps compare equal
// only when every pixel's colour matches, whatever their alpha.
std::vector<std::uint32_t> SectionPixelsOf(TBitmap& bmp) {
  TPixelView v = PixelViewOf(bmp);
  std::vector<std::uint32_t> out;
  for (std::int32_t y = 0; y < v.Height; ++y)
    for (std::int32_t x = 0; x < v.Width; ++x) out.push_back(v.Pixel(x, y) & 0xFFFFFF);
  return out;
}

// The same text drawn directly in one colour.
std::vector<std::uint32_t> PlainText(TColor color) {
  auto bmp = TextBitmap();
  // The reference draws straight through GDI on the bitmap's DC, with a transparent background, so
  // that only the glyphs change the white fill.
  HDC dc = bmp->Canvas()->Handle();
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, color);
  RECT rc{2, 2, 78, 22};
  ::DrawTextW(dc, L"Skin", 4, &rc, DT_LEFT);
  return SectionPixelsOf(*bmp);
}

TEST_F(SkinState, SectionTextColours) {
  TRect r{2, 2, 78, 22};
  auto none = TextBitmap();
  // Section -1 stands for no section, so the text is expected in the canvas font's own black,
  // drawn once.
  DrawTextBySection(*none->Canvas(), u"Skin", true, r, DT_LEFT, -1, 0, manager.get());
  EXPECT_EQ(SectionPixelsOf(*none), PlainText(0x000000));
  // Without this, two results that drew nothing at all would also pass the comparison above.
  EXPECT_NE(SectionPixelsOf(*none), SectionPixelsOf(*TextBitmap())) << "the text shows";

  TsGeneralData& g = manager->gd[button];
  // States 0 and 1 get different main colours so that the result shows which state was used. All
  // four contours are TColor(-1).
  g.Props[0].FontColor = TsFontColor{0x0000C0, TColor(-1), TColor(-1), TColor(-1), TColor(-1)};
  g.Props[1].FontColor = TsFontColor{0xC00000, TColor(-1), TColor(-1), TColor(-1), TColor(-1)};
  auto hot = TextBitmap();
  DrawTextBySection(*hot->Canvas(), u"Skin", true, r, DT_LEFT, button, 1, manager.get());
  EXPECT_EQ(SectionPixelsOf(*hot), PlainText(0xC00000)) << "contours of -1 draw nothing";

  auto disabled = TextBitmap();
  // Disabled with state 1: the expected colour is built from state 0's font and background colours
  // mixed by DisabledBlendValue. State 1's colour plays no part.
  DrawTextBySection(*disabled->Canvas(), u"Skin", false, r, DT_LEFT, button, 1, manager.get());
  const TColor muted = MixColorsByWeight(0x0000C0, g.Props[0].Color, DisabledBlendValue);
  EXPECT_EQ(disabled->Canvas()->Font()->Color(), muted);
  EXPECT_EQ(SectionPixelsOf(*disabled), PlainText(muted));
  // The rectangle passed in comes back unchanged.
  EXPECT_EQ(r, (TRect{2, 2, 78, 22}));
}

TEST_F(SkinState, AHotWebButtonCaptionIsUnderlined) {
  // The new section is registered as the web button section, so captions of controls skinned with
  // it are drawn as web buttons.
  const std::int32_t web = manager->AddNewSection(u"WEBBUTTON", -1, 0, 0xFFFFFF, 0, 3);
  manager->ConstData.Sections[ssWebButton] = web;
  TsCommonData data(buttonControl, false);
  data.SkinIndex = web;
  auto bmp = TextBitmap();
  TRect r{2, 2, 78, 22};
  // The font style stays on the canvas after each call, so the checks read it there: state 0
  // leaves it plain, and state 1 underlines it.
  DrawControlCaptionText(*bmp->Canvas(), u"Skin", true, r, DT_LEFT, data, 0);
  EXPECT_FALSE(bmp->Canvas()->Font()->Style().Contains(fsUnderline));
  DrawControlCaptionText(*bmp->Canvas(), u"Skin", true, r, DT_LEFT, data, 1);
  EXPECT_TRUE(bmp->Canvas()->Font()->Style().Contains(fsUnderline));
}

TEST_F(SkinState, BitmapTextDrawsItsContoursFirst) {
  // Only the main font colour and the left contour are set, so the expected drawing is one contour
  // pass plus the text.
  manager->gd[button].Props[0].FontColor = TsFontColor{0x0000FF, 0x00FF00, TColor(-1), TColor(-1), TColor(-1)};
  const TRect r{4, 2, 78, 22};
  auto got = TextBitmap(), contourFirst = TextBitmap(), textFirst = TextBitmap();
  DrawSectionText(*got, u"Skin", true, r, DT_LEFT, button, 0, manager.get());
  // The left contour is the same text with its rectangle shifted one pixel left (4 to 3, 78 to
  // 77). It is drawn before the text, so the text covers it where glyphs overlap.
  DrawTextMasked32(*contourFirst, u"Skin", true, TRect{3, 2, 77, 22}, DT_LEFT, 0x00FF00);
  DrawTextMasked32(*contourFirst, u"Skin", true, r, DT_LEFT, 0x0000FF);
  DrawTextMasked32(*textFirst, u"Skin", true, r, DT_LEFT, 0x0000FF);
  DrawTextMasked32(*textFirst, u"Skin", true, TRect{3, 2, 77, 22}, DT_LEFT, 0x00FF00);
  EXPECT_EQ(SectionPixelsOf(*got), SectionPixelsOf(*contourFirst));
  // The two orders give different pixels, so the equality above proves the order.
  EXPECT_NE(SectionPixelsOf(*got), SectionPixelsOf(*textFirst));
  auto empty = TextBitmap();
  // An empty string and a zero-width rectangle (left and right both 4) must each leave the bitmap
  // blank.
  DrawSectionText(*empty, u"", true, r, DT_LEFT, button, 0, manager.get());
  DrawSectionText(*empty, u"Skin", true, TRect{4, 2, 4, 22}, DT_LEFT, button, 0, manager.get());
  EXPECT_EQ(SectionPixelsOf(*empty), SectionPixelsOf(*TextBitmap()));
}

}  // namespace
