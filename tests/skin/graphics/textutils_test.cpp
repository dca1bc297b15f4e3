// Word, hexadecimal and INI-text routines.
#include "skin/graphics/textutils.h"

#include <gtest/gtest.h>

TEST(SkinText, WordsAndReplacements) {
  const TCharSet semicolon = MakeCharSet(";");
  // Positions are 1-based and a run of delimiters counts as one: word 2 starts at the c, character
  // 7.
  EXPECT_EQ(WordPosition(2, u";;ab;;cd", semicolon), 7);
  EXPECT_EQ(ExtractWordByIndex(2, u";;ab;;cd", semicolon), u"cd");
  // A word index past the last word, or index 0, gives position 0 and an empty word.
  EXPECT_EQ(WordPosition(3, u";;ab;;cd", semicolon), 0);
  EXPECT_EQ(ExtractWordByIndex(3, u";;ab;;cd", semicolon), u"");
  EXPECT_EQ(WordPosition(0, u"ab", semicolon), 0);
  EXPECT_EQ(WordCount(u";;;", semicolon), 0);
  // Only characters in the set split words, so the space in "b c" does not.
  EXPECT_EQ(WordCount(u"a;b c;", semicolon), 2);
  EXPECT_EQ(WordPositionAnsi(2, ";;ab;;cd", semicolon), 7);
  EXPECT_EQ(ExtractWordAnsi(1, "x1;y", semicolon), "x1");
  EXPECT_EQ(WordCountAnsi("a;;b;c", semicolon), 3);
  // A character above 255 is never a delimiter, even one whose low byte is in the set.
  EXPECT_FALSE(ByteInSet(u'\u013B', semicolon));
  EXPECT_TRUE(ByteInSet(u';', semicolon));
  EXPECT_EQ(WordCount(u"a\u013Bb", semicolon), 1);

  EXPECT_EQ(RemoveChar(u"a-b--c", u'-'), u"abc");
  EXPECT_EQ(ReplaceAll(u"aXbXc", u"X", u""), u"abc");
  // Matches are replaced left to right without rescanning the output: the first "aa" becomes "a",
  // and the last "a" is kept, giving "aa".
  EXPECT_EQ(ReplaceAll(u"aaa", u"aa", u"a"), u"aa");
  // An empty pattern leaves the text unchanged.
  EXPECT_EQ(ReplaceAll(u"abc", u"", u"z"), u"abc");
}

TEST(SkinText, Hexadecimal) {
  struct {
    const char* Text;
    std::int64_t Value;
  } cases[] = {{"ffh", 255}, {"1G", 0}, {"", 0}, {"$1F", 0}, {"0x1F", 0}, {"7FFFFFFFFFFFFFFF", INT64_MAX},
               {"10000000000000001", 1}, {"aBcD", 0xABCD}};
  // A trailing h is accepted but a $ or 0x prefix is not, and any invalid character makes the
  // whole result 0. Case is ignored. Past 16 digits only the low 64 bits remain, so 17 digits
  // ending in 1 give 1.
  for (const auto& c : cases) EXPECT_EQ(HexAnsiToInt64(c.Text), c.Value) << c.Text;
}

TEST(SkinText, IniSections) {
  // Lines before the first header, the ;-comment and the empty line are dropped. "[T" without its
  // closing bracket stays an ordinary line of S.
  TIniSections s = SplitIniSections({u"a=1", u"[S]", u";x", u"b=2", u"", u"[T", u"c=3"});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Name, u"S");
  EXPECT_EQ(s[0].Lines, (std::vector<String>{u"b=2", u"[T", u"c=3"}));

  TIniSections v = SplitIniSections({u"[Main]", u"Hex=0x1F", u"Dollar=$1F", u"Bad=abc", u"Pad= 7 ",
                                     u"Key=first", u"KEY=second"});
  // Section and key names match without case, and values with 0x or $ are read as hexadecimal;
  // text that is not a number gives the default.
  EXPECT_EQ(IniSectionInteger(v, u"main", u"hex", -1), 31);
  EXPECT_EQ(IniSectionInteger(v, u"Main", u"Dollar", -1), 31);
  EXPECT_EQ(IniSectionInteger(v, u"Main", u"Bad", -1), -1);
  EXPECT_EQ(IniSectionInteger(v, u"Main", u"Missing", -1), -1);
  // Values come back untrimmed.
  EXPECT_EQ(IniSectionValue(v, u"Main", u"Pad", u"d"), u" 7 ");
  // When keys differ only in case, the first one wins.
  EXPECT_EQ(IniSectionValue(v, u"Main", u"key", u"d"), u"first");
  EXPECT_EQ(IniSectionValue(v, u"Other", u"Key", u"d"), u"d");
}

TEST(SkinText, TrailingBackslash) {
  struct {
    const char16_t* Path;
    const char16_t* Result;
  } cases[] = {{u"", u""}, {u"D", u"D:\\"}, {u"D:/dir/", u"D:/dir\\"}, {u"C:\\x\\", u"C:\\x\\"}, {u"C:\\x", u"C:\\x\\"}};
  // Empty stays empty, a lone letter becomes that drive's root, a trailing slash is replaced by a
  // backslash, and a trailing backslash is kept.
  for (const auto& c : cases) EXPECT_EQ(WithTrailingBackslash(c.Path), c.Result);
}
