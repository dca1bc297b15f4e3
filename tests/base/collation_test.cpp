// Locale-aware comparison and case mapping: the behaviour both builds share.
#include "base/collation.h"

#include <gtest/gtest.h>

#include "text_fixtures.h"

TEST(Collation, ComparesLikeADictionary) {
  struct Case {
    String a, b;
    bool ignoreCase;
    int expected;
  } cases[] = {
      {u"abc", u"ABC", true, 0},
      {u"\u00C7A", u"\u00E7a", true, 0},
      {u"abc", u"ABC", false, -1},       // lower case first
      {u"A", u"b", false, -1},           // then alphabetical whatever the case
      {u"a", u"B", true, -1},
      {u"Zebra", u"apple", true, 1},
      {u"e", u"\u00E9", true, -1},       // the accented letter after its base letter...
      {u"\u00E9", u"f", true, -1},       // ...and before the next letter
      {u"r\u00E9sum\u00E9", u"resume", true, 1},
      {u"z\u00E8bre", u"zebu", true, -1},  // letters decide before accents
      {u"\u00C9cole", u"ecole", true, 1},
      {u"\u00E9cole", u"Ecole", false, 1},
      {u"ab", u"abc", true, -1},
      {u"", u"a", true, -1},
      {u"", u"", false, 0},
      {u"1", u"a", true, -1},
      {u"9", u"A", false, -1},
      {u"\u0142\u00F3d\u017A", u"\u0141\u00D3D\u0179", true, 0},
      {u"O'NEIL", u"OBRIEN", false, 1},  // apostrophes and hyphens do not separate words...
      {u"D'ALMEIDA", u"DALI", true, 1},
      {u"co-op", u"coop", true, 1},      // ...and count only when all else is equal
      {u"co-op", u"Coop", false, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(LocaleCompare(c.a, c.b, c.ignoreCase)), c.expected)
        << StringToUtf8(c.a) << " vs " << StringToUtf8(c.b) << (c.ignoreCase ? " (any case)" : "");
    EXPECT_EQ(Sign(LocaleCompare(c.b, c.a, c.ignoreCase)), -c.expected);
  }
}

TEST(Collation, MapsCaseOfLatinLetters) {
  struct Case {
    String lower, upper;
  } cases[] = {
      {u"abc xyz 123 !", u"ABC XYZ 123 !"},
      {u"\u00E0\u00E9\u00EE\u00F5\u00FC\u00E7\u00F1\u00F8\u00E6\u00FF",
       u"\u00C0\u00C9\u00CE\u00D5\u00DC\u00C7\u00D1\u00D8\u00C6\u0178"},
      {u"\u0101\u010D\u011F\u0142\u0144\u0151\u0153\u015B\u0161\u017E",
       u"\u0100\u010C\u011E\u0141\u0143\u0150\u0152\u015A\u0160\u017D"},
      {u"\u0628\u0631\u064A\u062F", u"\u0628\u0631\u064A\u062F"},  // no case in Arabic
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleUpperCase(c.lower), c.upper) << StringToUtf8(c.lower);
    EXPECT_EQ(LocaleLowerCase(c.upper), c.lower) << StringToUtf8(c.upper);
  }
  EXPECT_EQ(LocaleUpperCase(u"stra\u00DFe").size(), 6u);  // same length, always
}
