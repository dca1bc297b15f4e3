// Inline tags of memo text: what stays of the text, the records of each character, the tags near
// the end of the text, and the measured widths of small characters.
#include "report/frxHTMLTags.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "base/numbers.h"
#include "base/textmeasure.h"

namespace {

struct TExpanded {
  String Text;
  TfrxHTMLTags Records;
};

// Expands the tags of `source` in place, starting from black, size 10 and no style. It keeps only
// the records of list[0], and an empty list leaves Records empty.
TExpanded Expand(const String& source, bool allowTags = true) {
  TfrxHTMLTagsList list;
  list.SetAllowTags(allowTags);
  // These defaults are what untagged characters carry: the cases expect clBlack and no style, and
  // the subscript test expects Size 10 after </sub>.
  list.SetDefaults(clBlack, 10, {});
  TExpanded result{source, {}};
  list.ExpandHTMLTags(result.Text);
  if (list.Count() > 0) result.Records = list[0];
  return result;
}

// Each case gives a source, the text expected after expansion, and the format expected of its
// first remaining character.
struct TTagCase {
  const char16_t* Source;
  const char16_t* Text;
  TFontStyles FirstStyle;  // of the first character left
  TColor FirstColor;
};

// The rules shown by the cases: a known tag is removed whatever its case, and an unknown bracket
// of five characters goes too. A single unknown letter, a closing or self-closing unknown tag, and
// a quoted colour name all stay as text. A hexadecimal colour is stored with its bytes reversed,
// so #102030 becomes TColor 0x302010. A text of tags only becomes one space, whose record keeps
// the default format.
TEST(HTMLTags, TagsAreRemovedAndSetTheFormatOfTheCharactersAfterThem) {
  const TTagCase cases[] = {
      {u"<b>x</b>", u"x", TFontStyles{fsBold}, clBlack},
      {u"<B>x</B>y", u"xy", TFontStyles{fsBold}, clBlack},
      {u"<u><i>x</i></u>", u"x", TFontStyles{fsUnderline, fsItalic}, clBlack},
      {u"<strike>x</strike>", u"x", TFontStyles{fsStrikeOut}, clBlack},
      {u"<q>x", u"<q>x", {}, clBlack},               // another letter than b, i, u stays
      {u"<abc>x", u"x", {}, clBlack},                // any five-character bracket goes
      {u"<nowrap>x</nowrap>", u"x", {}, clBlack},
      {u"<font color=\"#102030\">x</font>", u"x", {}, TColor(0x302010)},
      {u"<font color=red>x</font>", u"x", {}, clRed},
      {u"<font color=\"red\">x", u"<font color=\"red\">x", {}, clBlack},  // quoted names are text
      {u"<b></b>", u" ", {}, clBlack},  // tags only: one space
      {u"a<z/>b", u"a<z/>b", {}, clBlack},
      {u"</x>a", u"</x>a", {}, clBlack},
  };
  for (const TTagCase& c : cases) {
    TExpanded e = Expand(c.Source);
    EXPECT_EQ(e.Text, c.Text) << StringToUtf8(c.Source);
    // Asserted so that Records[0] below is never read from an empty list, and so that each
    // character has exactly one record.
    ASSERT_EQ(e.Records.size(), e.Text.size()) << StringToUtf8(c.Source);
    EXPECT_EQ(e.Records[0].Style, c.FirstStyle) << StringToUtf8(c.Source);
    EXPECT_EQ(e.Records[0].Color, c.FirstColor) << StringToUtf8(c.Source);
  }
}

// Position is the 1-based index in the raw source. In a<b>bc</b>d, a is at 1; <b> takes 2 to 4, so
// b is at 5 and c at 6; </b> takes 7 to 10, so d is at 11. Default is false on the first character
// after a format change (b turns bold, d turns back) and true elsewhere.
TEST(HTMLTags, RecordsCarryRawPositionsAndChangeMarks) {
  TExpanded e = Expand(u"a<b>bc</b>d");
  EXPECT_EQ(e.Text, u"abcd");
  ASSERT_EQ(e.Records.size(), 4u);
  const int positions[] = {1, 5, 6, 11};
  const bool defaults[] = {true, false, true, false};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(e.Records[i].Position, positions[i]) << i;
    EXPECT_EQ(e.Records[i].Default, defaults[i]) << i;
  }
  // Bold alone leaves DontWRAP off. Inside <nowrap> the space at index 1 has it on.
  EXPECT_TRUE(Expand(u"<b>x").Records[0].DontWRAP == false);
  EXPECT_TRUE(Expand(u"<nowrap>x y").Records[1].DontWRAP);
}

TEST(HTMLTags, SubscriptIsSmallerAndLowered) {
  // 10 / 1.5 is 6.67, stored as 7. The subscript is lowered by AddY 1, the superscript is not
  // lowered, and the size returns to 10 after </sub>.
  TExpanded sub = Expand(u"<sub>2</sub>x");
  ASSERT_EQ(sub.Text, u"2x");
  EXPECT_EQ(sub.Records[0].Size, 7);  // 10 / 1.5
  EXPECT_EQ(sub.Records[0].AddY, 1);
  EXPECT_TRUE(sub.Records[0].Small);
  EXPECT_EQ(sub.Records[0].SubType, ssSubscript);
  EXPECT_EQ(sub.Records[1].Size, 10);
  EXPECT_FALSE(sub.Records[1].Small);
  TExpanded sup = Expand(u"<sup>2</sup>");
  EXPECT_EQ(sup.Records[0].AddY, 0);
  EXPECT_EQ(sup.Records[0].SubType, ssSuperscript);
}

// With tags off no bracket is parsed, so no character marks a format change.
TEST(HTMLTags, WithTagsOffEveryBracketStays) {
  TExpanded e = Expand(u"<b>x</b>", false);
  EXPECT_EQ(e.Text, u"<b>x</b>");
  for (const TfrxHTMLTag& tag : e.Records) EXPECT_TRUE(tag.Default);
}

// Every source here ends inside a tag, even after `color="#`. The text stays whole and still gets
// one record per character.
TEST(HTMLTags, TagsCutShortByTheEndOfTheTextAreText) {
  for (const char16_t* source : {u"<", u"x<", u"<b", u"<su", u"<nowra", u"<strik", u"<font color=",
                                 u"<font color=red", u"</fon", u"</", u"</b", u"</strike",
                                 u"<font color=\"#"}) {
    TExpanded e = Expand(source);
    EXPECT_EQ(e.Text, source) << StringToUtf8(source);
    EXPECT_EQ(e.Records.size(), e.Text.size());
  }
}

// The conversion error from the bad hexadecimal digits passes out of ExpandHTMLTags without being
// caught.
TEST(HTMLTags, AColourThatIsNotHexadecimalIsAConversionError) {
  EXPECT_THROW(Expand(u"<font color=\"#zz\">x"), EConvertError);
}

TEST(HTMLTags, WrappingCarriesTheFormatToTheNextLine) {
  TfrxHTMLTagsList list;
  list.SetDefaults(clBlack, 10, {});
  String text = u"ab <b>cd";
  list.ExpandHTMLTags(text);  // "ab cd": records at 1, 2, 3, 7, 8
  // A width of 3 leaves three records on the first line and moves two to a new line.
  list.Wrap(3, false);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].size(), 3u);
  ASSERT_EQ(list[1].size(), 2u);
  EXPECT_FALSE(list[1][0].Default);  // a change mark keeps its own record
  EXPECT_EQ(list[1][0].Position, 7);
  // With the second argument true, a line that is split gains a hyphen, and the count goes from 2
  // lines to 3.
  list.Wrap(1, true);
  ASSERT_EQ(list.Count(), 3);
  ASSERT_EQ(list[1].size(), 2u);  // the hyphen's record, a copy of the one before it
  EXPECT_EQ(list[1][1].Style, TFontStyles{fsBold});
  list.Wrap(5, false);  // not that long: nothing happens
  EXPECT_EQ(list.Count(), 3);
}

// Passing 3 adds 3 to each character's width, and a small character counts (advance + 3) / 1.5.
// Say advance is 10: widths are 13, 9 (8.67 rounded) and 13, and the total returned is 35.
TEST(HTMLTags, MeasuringCountsSmallCharactersTwoThirds) {
  TfrxHTMLTagsList list;
  list.SetDefaults(clBlack, 10, {});
  String text = u"a<sub>b</sub>c";
  list.ExpandHTMLTags(text);
  TFont font;
  font.SetName(u"Courier New");
  font.SetHeight(-84);
  const std::int32_t advance = MeasureText(font, u"x").cx;
  const auto small = static_cast<std::int32_t>(Round((advance + 3) / 1.5L));
  std::vector<std::int32_t> widths;
  EXPECT_EQ(list.MeasureLine(widths, text, font, 3, 0, false, false), 2 * (advance + 3) + small);
  EXPECT_EQ(widths, (std::vector<std::int32_t>{advance + 3, small, advance + 3}));
  // With spacing 0 and the flag true, widths become running totals. With advance 10 they are 10,
  // 17 and 27.
  list.MeasureLine(widths, text, font, 0, 0, true, false);
  const auto smallPlain = static_cast<std::int32_t>(Round(advance / 1.5L));
  EXPECT_EQ(widths, (std::vector<std::int32_t>{advance, advance + smallPlain,
                                               2 * advance + smallPlain}));
}

}  // namespace
