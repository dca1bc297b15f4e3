// The text layout engine's portable side: wrapping, the syllable breaker, heights and widths,
// and splitting off what does not fit. Widths are given as the number of characters of a
// monospaced 10 pt font that fit, so that the cases hold with the host's plain measure and with
// the system's fonts alike.
#include "report/frxDrawText.h"

#include <gtest/gtest.h>

#include "base/textmeasure.h"
#include "report/frxTextWrap.h"
#include "text_layout_fixture.h"

namespace {

// A rectangle width in pixels into which the first `chars` characters of `text` fit, and not one
// more.
int FitWidth(const String& text, size_t chars) {
  std::vector<std::int32_t> extents;
  MeasureTextExtents(LayoutFont(), text, extents);
  return static_cast<int>(Round((extents[chars - 1] + extents[chars]) / 2.0L / 6.25L));
}

struct TLayout {
  TfrxDrawText Engine;
  TStringList Text;

  TLayout(const String& text, int width, int height = 1000, bool wordBreak = false,
          bool tags = false, Extended lineSpacing = 2) {
    TFont font;
    font.SetName(u"Courier New");
    font.SetSize(10);
    Engine.SetFont(font);
    Engine.SetOptions(true, tags, false, wordBreak, true, true, 0);
    Engine.SetGaps(0, 0, lineSpacing);
    Engine.SetDimensions(1, 1, 1, Rect(0, 0, width, height), Rect(0, 0, width, height));
    Text.SetText(text);
    Engine.SetText(Text);
  }

  std::vector<String> Lines() const {
    std::vector<String> lines;
    for (const TfrxWrappedLine& line : Engine.Lines()) lines.push_back(line.Text);
    return lines;
  }
};

using TLines = std::vector<String>;

TEST(DrawTextLayout, WrapsAtSpacesAndCutsWordsWiderThanTheLine) {
  struct TCase {
    String Text;
    int Width;
    TLines Lines;
  } cases[] = {
      {kFox, FitWidth(kFox, 14), {u"The quick", u"brown fox", u"jumps over the", u"lazy dog"}},
      {kFox, FitWidth(kFox, 5), {u"The", u"quick", u"brown", u"fox", u"jumps", u"over", u"the", u"lazy", u"dog"}},
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", FitWidth(kFox, 14), {u"ABCDEFGHIJKLMN", u"OPQRSTUVWXYZ"}},
      {u"Hi Supercalifragilistic end", FitWidth(kFox, 14), {u"Hi", u"Supercalifragi", u"listic end"}},
      {u"x", 1, {u"x"}},
      {u"xy", 1, {u"x", u"y"}},  // a character wider than the line is a line by itself
      {u"", 100, {}},
      {u"a\n\nb", 100, {u"a", u" ", u"b"}},  // an empty line is one space
  };
  for (const TCase& c : cases) {
    TLayout layout(c.Text, c.Width);
    EXPECT_EQ(layout.Lines(), c.Lines) << StringToUtf8(c.Text) << " at " << c.Width;
  }
}

TEST(DrawTextLayout, ParagraphFlagsMarkFirstAndLastLines) {
  TLayout layout(kFox + u"\nend", FitWidth(kFox, 14));
  std::vector<int> flags;
  for (const TfrxWrappedLine& line : layout.Engine.Lines()) flags.push_back(line.Flags);
  EXPECT_EQ(flags, (std::vector<int>{1, 0, 0, 2, 3}));
  layout.Engine.SetParaBreaks(true, true);
  EXPECT_EQ(layout.Engine.Lines().front().Flags, 0);
  EXPECT_EQ(layout.Engine.Lines().back().Flags, 1);
}

TEST(DrawTextLayout, NoWrapTagsKeepTheirSpaces) {
  TLayout layout(u"The <nowrap>quick brown</nowrap> fox", FitWidth(kFox, 14), 1000, false, true);
  EXPECT_EQ(layout.Lines(), (TLines{u"The", u"quick brown", u"fox"}));
}

TEST(DrawTextLayout, HeightsAndWidthsInScreenPixels) {
  TLayout one(u"The quick", 1000);
  EXPECT_NEAR(one.Engine.TextHeight(), 13.28, 1e-9);
  EXPECT_NEAR(one.Engine.LineHeight(), 15.28, 1e-9);
  EXPECT_NEAR(one.Engine.CalcHeight(), 15.28, 1e-9);
  EXPECT_NEAR(one.Engine.CalcWidth(), 9 * Advance() / 6.25, 1e-9);
  TLayout four(kFox, FitWidth(kFox, 14));
  EXPECT_NEAR(four.Engine.CalcHeight(), 4 * 15.28, 1e-9);
  TLayout negative(u"a\nb", 100, 1000, false, false, -3);
  EXPECT_NEAR(negative.Engine.CalcHeight(), 2 * (13.28 - 3) + 3, 1e-9);
  TLayout empty(u"", 100);
  EXPECT_EQ(empty.Engine.CalcHeight(), 0);
}

TEST(DrawTextLayout, SplittingKeepsWhatFitsAndReturnsTheRest) {
  // 40 high with a gap of 1 above and below: a rectangle 39 high holds two lines of 15.28.
  TLayout layout(kFox, FitWidth(kFox, 14), 39);
  EXPECT_NEAR(layout.Engine.UnusedSpace(), 40 - 2 * 15.28, 1e-9);
  bool paraBreak = false;
  EXPECT_EQ(layout.Engine.GetOutBoundsText(paraBreak), u"jumps over the lazy dog\r\n");
  EXPECT_TRUE(paraBreak);
  EXPECT_EQ(layout.Lines(), (TLines{u"The quick", u"brown fox"}));
  EXPECT_EQ(layout.Engine.GetInBoundsText(), u"The quick brown fox");

  TLayout fits(u"a\nb", 100, 999);  // no cut
  EXPECT_EQ(fits.Engine.GetOutBoundsText(paraBreak), u"");
  EXPECT_FALSE(paraBreak);
  TLayout paragraphs(u"a\nb\nc", 100, 30);  // the cut falls between paragraphs
  EXPECT_EQ(paragraphs.Engine.GetOutBoundsText(paraBreak), u"c\r\n");
  EXPECT_FALSE(paraBreak);
}

TEST(DrawTextLayout, AWordCutAcrossPartsIsNotRepeated) {
  TLayout layout(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", FitWidth(kFox, 14), 20);
  bool paraBreak = false;
  EXPECT_EQ(layout.Engine.GetOutBoundsText(paraBreak), u"OPQRSTUVWXYZ\r\n");
  EXPECT_TRUE(paraBreak);
  EXPECT_EQ(layout.Engine.GetInBoundsText(), u"ABCDEFGHIJKLMN");
}

TEST(DrawTextLayout, TheRestStartsInTheFormatItWasCutIn) {
  TLayout layout(u"ab <b><i>cd <font color=\"#FF0000\">ef</font> gh", FitWidth(u"ab cd", 2), 20,
                 false, true);
  ASSERT_EQ(layout.Lines(), (TLines{u"ab", u"cd", u"ef", u"gh"}));
  bool paraBreak = false;
  EXPECT_EQ(layout.Engine.GetOutBoundsText(paraBreak),
            u"<font color=\"#000000\"><i><b>cd <font color=\"#FF0000\">ef</font> gh\r\n");
  EXPECT_TRUE(paraBreak);
}

TEST(DrawTextLayout, LinesThatFillTheRectangleLeaveATinyUnusedSpace) {
  TLayout layout(u"a", 100, 14);
  TFont font;
  font.SetSize(9);  // 75 units at 600 dpi: 12 pixels exactly, and a pitch of 15
  layout.Engine.SetFont(font);
  layout.Engine.SetGaps(0, 0, 3);
  layout.Engine.SetText(layout.Text);
  EXPECT_EQ(layout.Engine.LineHeight(), 15);
  EXPECT_EQ(layout.Engine.UnusedSpace(), TfrxDrawText::ExactFit);
  TLayout none(u"a", 100, 5);
  EXPECT_EQ(none.Engine.UnusedSpace(), 0);
}

TEST(DrawTextLayout, ALineSpacingAsLargeAsTheTextCountsOnePixelALine) {
  TLayout layout(kFox, FitWidth(kFox, 14), 9, false, false, -13.28);
  EXPECT_NEAR(layout.Engine.UnusedSpace(), 0.0001, 1e-12);  // 10 lines of one pixel
  bool paraBreak = false;
  EXPECT_EQ(layout.Engine.GetOutBoundsText(paraBreak), u"");
  TLayout deeper(kFox, FitWidth(kFox, 14), 1, false, false, -40);
  EXPECT_EQ(deeper.Lines().size(), 4u);
  EXPECT_EQ(deeper.Engine.GetOutBoundsText(paraBreak), u"jumps over the lazy dog\r\n");
  EXPECT_EQ(deeper.Lines().size(), 2u);
}

TEST(DrawTextLayout, ASourceLineOfFortyThousandCharactersWraps) {
  String text(40000, u'x');
  for (size_t i = 7; i < text.size(); i += 8) text[i] = u' ';
  TLayout layout(text, FitWidth(text, 19));
  EXPECT_EQ(layout.Lines().size(), 40000u / 16);
  EXPECT_EQ(layout.Lines().front(), u"xxxxxxx xxxxxxx");
}

TEST(SyllableBreaker, BreaksOnlyBetweenSyllablesThatHaveAVowel) {
  // V = U+0628, K = U+0627: the word VKVKVKVK may break after its 3rd and 5th letters.
  const String word = u"\u0628\u0627\u0628\u0627\u0628\u0627\u0628\u0627";
  struct TCase {
    size_t Fits;
    size_t Length;
  } cases[] = {{8, 5}, {6, 5}, {5, 3}, {4, 3}, {3, 0}};
  for (const TCase& c : cases)
    EXPECT_EQ(BreakWord(word, 0, c.Fits, c.Fits).size(), c.Length) << c.Fits;
  EXPECT_EQ(BreakWord(u"\u0628\u0627\u0628", 0, 3, 3), u"");  // three letters never break
  EXPECT_EQ(BreakWord(u"Supercalifragilistic", 0, 12, 12), u"");  // no letters of the classes
  EXPECT_EQ(BreakWord(u"x", 5, 5, 5), u"");
}

TEST(DrawTextLayout, WordBreakHyphenatesAtASyllable) {
  // 8 characters fit, 5 of them the word's, which may break after its 3rd letter.
  const String word = u"\u0628\u0627\u0628\u0627\u0628\u0627\u0628\u0627\u0628\u0627";
  TLayout layout(u"ab " + word, FitWidth(u"ab " + word, 8), 1000, true);
  ASSERT_EQ(layout.Lines().size(), 2u);
  EXPECT_EQ(layout.Lines()[0], u"ab " + word.substr(0, 3) + u"-");
  EXPECT_EQ(layout.Lines()[1], word.substr(3));
}

TEST(DrawTextLayout, DeleteTagsLeavesThePlainText) {
  TLayout layout(u"", 100, 100, false, true);
  EXPECT_EQ(layout.Engine.DeleteTags(u"<b>bold</b> and <i>italic</i>"), u"bold and italic");
}

}  // namespace
