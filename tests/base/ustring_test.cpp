#include "base/ustring.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"

TEST(Utf8, RoundTripsEveryPlane) {
  const String text = u"Livr\u00E9 \u0628\u0631\u064A\u062F \U0001F4EE";
  EXPECT_EQ(Utf8ToString(StringToUtf8(text)), text);
  EXPECT_EQ(StringToUtf8(u"\u00C9"), "\xC3\x89");
}

TEST(Utf8, InvalidInputBecomesReplacementCharacters) {
  struct Case {
    std::string input;
    String expected;
  } cases[] = {
      {"a\x80z", u"a\uFFFDz"},              // stray continuation byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},         // overlong slash
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xE2\x82", u"\uFFFD\uFFFD"},         // truncated at the end
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToString(c.input), c.expected) << c.input;
    // Decoded into a string that held a longer text: the text is replaced, not appended to.
    String out = u"a text held before, longer than any case";
    Utf8ToString(c.input, out);
    EXPECT_EQ(out, c.expected) << c.input;
  }
  EXPECT_EQ(StringToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");  // lone surrogate
}

TEST(ExceptionHierarchy, ClassNamesAndAncestry) {
  EFOpenError e(u"Cannot open file \"x\"");
  EXPECT_EQ(String(e.ClassName()), u"EFOpenError");
  EXPECT_TRUE(e.InheritsFrom(u"EStreamError"));
  EXPECT_TRUE(e.InheritsFrom(u"exception"));
  EXPECT_FALSE(e.InheritsFrom(u"EConvertError"));
  EXPECT_STREQ(e.what(), "Cannot open file \"x\"");
}
