// String routines: 1-based positions with clamping, trimming, case, comparison, replacing, quoting.
#include "base/strutils.h"

#include <gtest/gtest.h>

#include "text_fixtures.h"

TEST(StrUtils, PositionsAreOneBased) {
  struct Case {
    String sub, s;
    int offset, expected;
  } cases[] = {
      {u"b", u"abcb", 1, 2}, {u"b", u"abcb", 3, 4}, {u"b", u"abcb", 5, 0}, {u"x", u"abc", 1, 0},
      {u"", u"abc", 1, 0},   {u"abc", u"ab", 1, 0}, {u"a", u"a", 0, 0},    {u"cb", u"abcb", 2, 3},
  };
  for (const auto& c : cases) {
    // The offset counts from 1; an offset below 1 or past the end, or an empty substring, gives 0,
    // even where a match would sit at 1.
    EXPECT_EQ(PosEx(c.sub, c.s, c.offset), c.expected)
        << StringToUtf8(c.sub) << " in " << StringToUtf8(c.s) << " from " << c.offset;
  }
  EXPECT_EQ(Pos(u"lo", u"hello"), 4);
  EXPECT_EQ(Pos(u"z", u"hello"), 0);
}

TEST(StrUtils, CopyDeleteInsertClampTheirRange) {
  struct Case {
    int index, count;
    String copy, afterDelete;
  } cases[] = {
      {2, 3, u"bcd", u"aef"}, {1, 100, u"abcdef", u""},  {0, 2, u"ab", u"abcdef"},
      {-5, 1, u"a", u"abcdef"}, {6, 1, u"f", u"abcde"}, {7, 1, u"", u"abcdef"},
      {3, 0, u"", u"abcdef"}, {3, -1, u"", u"abcdef"},
  };
  for (const auto& c : cases) {
    // Copy treats an index below 1 as 1 and stops at the end; Delete ignores an index below 1, as
    // {0, 2} shows, and a count of zero or less changes nothing.
    EXPECT_EQ(Copy(u"abcdef", c.index, c.count), c.copy) << c.index << "," << c.count;
    String s = u"abcdef";
    Delete(s, c.index, c.count);
    EXPECT_EQ(s, c.afterDelete) << c.index << "," << c.count;
  }
  struct InsertCase {
    int index;
    String expected;
  } inserts[] = {{1, u"XYabc"}, {2, u"aXYbc"}, {4, u"abcXY"}, {9, u"abcXY"}, {-1, u"XYabc"}};
  for (const auto& c : inserts) {
    String s = u"abc";
    // The insertion index is clamped to 1 through length plus 1.
    Insert(u"XY", s, c.index);
    EXPECT_EQ(s, c.expected) << c.index;
  }
  EXPECT_EQ(StringOfChar(u'-', 3), u"---");
  EXPECT_EQ(StringOfChar(u'-', -1), u"");
}

TEST(StrUtils, TrimRemovesBlanksAndControlCharacters) {
  // Trim drops blanks and control characters at both ends, \x01 included.
  EXPECT_EQ(Trim(u" \t\r\n a b \x01"), u"a b");
  EXPECT_EQ(TrimLeft(u"  a "), u"a ");
  EXPECT_EQ(TrimRight(u"  a \n"), u"  a");
  // U+00A0 is outside that range, so only the plain spaces go.
  EXPECT_EQ(Trim(u" \u00A0x\u00A0 "), u"\u00A0x\u00A0");  // no-break space is text
  EXPECT_EQ(Trim(u"   "), u"");
}

TEST(StrUtils, CaseMappingAsciiAndLocale) {
  // UpperCase and LowerCase map A-Z only; the Ansi forms follow the locale.
  EXPECT_EQ(UpperCase(u"abc \u00E9"), u"ABC \u00E9");  // ASCII only
  EXPECT_EQ(LowerCase(u"ABC \u00C9"), u"abc \u00C9");
  EXPECT_EQ(AnsiUpperCase(u"abc \u00E9"), u"ABC \u00C9");
  EXPECT_EQ(AnsiLowerCase(u"ABC \u00C9"), u"abc \u00E9");
}

TEST(StrUtils, Comparisons) {
  struct Case {
    String a, b;
    int str, text, ansiStr, ansiText;
  } cases[] = {
      {u"abc", u"abc", 0, 0, 0, 0},
      {u"abc", u"ABC", 1, 0, -1, 0},
      {u"a", u"B", 1, -1, -1, -1},       // ordinal: 'B' < 'a'; by letters: a < B
      {u"ab", u"abc", -1, -1, -1, -1},
      {u"\u00E9", u"\u00C9", 1, 1, -1, 0},  // CompareText folds A-Z only
      {u"\u00E9t\u00E9", u"fa", 1, 1, -1, -1},
  };
  for (const auto& c : cases) {
    std::string where = StringToUtf8(c.a) + " vs " + StringToUtf8(c.b);
    // Sign reduces each result to -1, 0 or 1. The plain forms compare code units, so 'a' (0x61)
    // sorts after 'A' (0x41) and 'é' after 'f'; the Ansi forms compare by locale, putting
    // lowercase before uppercase and 'é' with 'e'.
    EXPECT_EQ(Sign(CompareStr(c.a, c.b)), c.str) << where;
    EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.text) << where;
    EXPECT_EQ(Sign(AnsiCompareStr(c.a, c.b)), c.ansiStr) << where;
    EXPECT_EQ(Sign(AnsiCompareText(c.a, c.b)), c.ansiText) << where;
    EXPECT_EQ(SameText(c.a, c.b), c.text == 0) << where;
    EXPECT_EQ(AnsiSameText(c.a, c.b), c.ansiText == 0) << where;
  }
}

TEST(StrUtils, StartsEndsContainsIgnoringCase) {
  struct Case {
    String sub, text;
    bool starts, ends, contains;
  } cases[] = {
      {u"LIV", u"livr\u00E9e", true, false, true},
      {u"R\u00C9E", u"livr\u00E9e", false, true, true},
      {u"vr\u00C9", u"livr\u00E9e", false, false, true},
      {u"vre", u"livr\u00E9e", false, false, false},  // accents count
      {u"", u"abc", true, true, true},
      {u"abcd", u"abc", false, false, false},
  };
  for (const auto& c : cases) {
    std::string where = StringToUtf8(c.sub) + " / " + StringToUtf8(c.text);
    EXPECT_EQ(StartsText(c.sub, c.text), c.starts) << where;
    EXPECT_EQ(EndsText(c.sub, c.text), c.ends) << where;
    EXPECT_EQ(ContainsText(c.text, c.sub), c.contains) << where;
  }
}

TEST(StrUtils, StringReplace) {
  struct Case {
    String s, from, to;
    TReplaceFlags flags;
    String expected;
  } cases[] = {
      {u"a-b-c", u"-", u"+", 0, u"a+b-c"},
      {u"a-b-c", u"-", u"+", rfReplaceAll, u"a+b+c"},
      {u"aXbxc", u"x", u"", rfReplaceAll, u"aXbc"},
      {u"aXbxc", u"x", u"", rfReplaceAll | rfIgnoreCase, u"abc"},
      {u"\u00C9t\u00E9", u"\u00E9", u"e", rfReplaceAll | rfIgnoreCase, u"ete"},
      {u"aaa", u"aa", u"b", rfReplaceAll, u"ba"},  // no overlaps, left to right
      {u"abc", u"", u"x", rfReplaceAll, u"abc"},
      {u"abc", u"b", u"bb", rfReplaceAll, u"abbc"},  // replacements are not searched again
  };
  for (const auto& c : cases) {
    // Without rfReplaceAll only the first match is replaced; an empty pattern changes nothing.
    EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.expected) << StringToUtf8(c.s);
  }
}

TEST(StrUtils, QuotingAndDequoting) {
  EXPECT_EQ(QuotedStr(u"it's"), u"'it''s'");
  EXPECT_EQ(QuotedStr(u""), u"''");
  EXPECT_EQ(AnsiQuotedStr(u"say \"hi\"", u'"'), u"\"say \"\"hi\"\"\"");
  struct Case {
    String quoted, expected;
  } cases[] = {
      {u"'it''s'", u"it's"},
      {u"''", u""},                 // a quoted empty text is empty
      {u"plain", u"plain"},         // not quoted: unchanged
      {u"'open", u"open"},          // no closing quote: up to the end
      {u"'a'tail", u"a"},           // text after the closing quote is dropped
      {u"x'y'", u"x'y'"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    // DequotedStr takes the first character as the quote only when it is one; "x'y'" starts
    // otherwise and stays unchanged.
    EXPECT_EQ(DequotedStr(c.quoted), c.expected) << StringToUtf8(c.quoted);
    EXPECT_EQ(AnsiDequotedStr(QuotedStr(c.expected), u'\''), c.expected);  // round trip
  }
  EXPECT_EQ(AnsiDequotedStr(u"\"a\"\"b\"", u'"'), u"a\"b");
}
