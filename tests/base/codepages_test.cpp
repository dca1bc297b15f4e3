// Code page conversion, UTF-8 validation, and how TEncoding picks the encoding of a text file.
#include "base/codepages.h"

#include <gtest/gtest.h>

#include "text_fixtures.h"

// Each case pairs bytes in one code page with the same text in UTF-16, and both directions must
// give back the other side exactly, so every character listed has to exist in its code page.
TEST(CodePages, ConvertBothWays) {
  struct Case {
    std::uint32_t codePage;
    std::string bytes;
    String text;
  } cases[] = {
      {1252, "Livr\xE9 \x80 \x9C", u"Livr\u00E9 \u20AC \u0153"},
      {1256, "\xC8\xD1\xED\xCF", u"\u0628\u0631\u064A\u062F"},
      {1250, "\xB3\xF3" "d\x9F", u"\u0142\u00F3d\u017A"},
      {1251, "\xCF\xEE\xF7\xF2\xE0", u"\u041F\u043E\u0447\u0442\u0430"},
      {28591, "\xE9\xFF", u"\u00E9\u00FF"},
      {cpUtf8, "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
  };
  // Streaming the code page names the failing case, because several code pages share this one
  // loop.
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToString(c.bytes, c.codePage), c.text) << c.codePage;
    EXPECT_EQ(StringToAnsi(c.text, c.codePage), c.bytes) << c.codePage;
  }
}

// A character the code page lacks becomes '?'. A character outside the BMP is two UTF-16 units, so
// it turns into two marks.
TEST(CodePages, MissingCharactersBecomeQuestionMarks) {
  EXPECT_EQ(StringToAnsi(u"a\u0628b", 1252), "a?b");
  EXPECT_EQ(StringToAnsi(u"x\U0001F4EEy", 1252), "x??y");  // one per UTF-16 unit
  EXPECT_EQ(StringToAnsi(u"\u00E9", 1256), "\xE9");         // 1256 keeps the French letters
}

TEST(CodePages, UnknownCodePageIsAnError) {
  try {
    // An unknown code page throws EEncodingError carrying the message "Invalid code page". FAIL is
    // reached only when nothing was thrown.
    AnsiToString("x", 12345);
    FAIL() << "converted with an unknown code page";
  } catch (const EEncodingError& e) {
    EXPECT_EQ(e.Message(), u"Invalid code page");
  }
  // The reverse conversion refuses the same code page with the same exception type.
  EXPECT_THROW(StringToAnsi(u"x", 12345), EEncodingError);
}

// Leaving out the code page must act like passing SystemAnsiCodePage(). Both sides make a round
// trip so the check holds on any system: an é the system code page lacks becomes '?' on both sides
// alike.
TEST(CodePages, SystemCodePageIsTheDefault) {
  String text = u"Livr\u00E9";
  EXPECT_EQ(AnsiToString(StringToAnsi(text)), AnsiToString(StringToAnsi(text, SystemAnsiCodePage()),
                                                           SystemAnsiCodePage()));
}

// Only the first four cases are valid, and the empty string counts as valid.
TEST(Utf8Validation, AcceptsOnlyWellFormedSequences) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\xC3\xA9t\xC3\xA9", true},
      {"\xF0\x9F\x93\xAE", true},
      {"\xE9t\xE9", false},          // Latin-1 text
      {"\xC3", false},               // cut off
      {"\xC0\xAF", false},           // overlong
      {"\xED\xA0\x80", false},       // surrogate
      {"\xF4\x90\x80\x80", false},   // past U+10FFFF
      {"\xC3\x28", false},           // bad continuation
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(B(c.bytes)), c.valid) << c.bytes;
}

// The text holds one ASCII, one Latin-1 and one Arabic letter, so each byte order shows up in the
// UTF-16 cases. U+0628 is written 28 06 little-endian and 06 28 big-endian. The strings take an
// explicit length of 6 because their embedded zero bytes would otherwise end them early.
TEST(Encodings, EncodeDecodeAndPreambles) {
  const String text = u"A\u00E9\u0628";
  struct Case {
    const TEncoding* encoding;
    std::string bytes;
    std::string preamble;
  } cases[] = {
      {TEncoding::UTF8(), "A\xC3\xA9\xD8\xA8", "\xEF\xBB\xBF"},
      {TEncoding::Unicode(), std::string("A\0\xE9\0\x28\x06", 6), "\xFF\xFE"},
      {TEncoding::BigEndianUnicode(), std::string("\0A\0\xE9\x06\x28", 6), "\xFE\xFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.encoding->GetBytes(text), B(c.bytes)) << c.encoding->CodePage();
    EXPECT_EQ(c.encoding->GetString(B(c.bytes)), text) << c.encoding->CodePage();
    EXPECT_EQ(c.encoding->GetPreamble(), B(c.preamble)) << c.encoding->CodePage();
  }
  // ANSI writes no preamble and takes the system's code page.
  EXPECT_TRUE(TEncoding::ANSI()->GetPreamble().empty());
  EXPECT_EQ(TEncoding::ANSI()->CodePage(), SystemAnsiCodePage());
  // A cut-off last byte of UTF-16 shows as a replacement character.
  EXPECT_EQ(TEncoding::Unicode()->GetString(B(std::string("A\0B", 3))), u"A\uFFFD");
}

// When encoding is null, GetBufferEncoding chooses from a byte-order mark first, then from whether
// the content is valid UTF-8, with empty and ASCII input counting as UTF-8 and anything else as
// ANSI. A given encoding is kept as it is. It returns the length of the preamble, which counts
// only when the buffer opens with that encoding's own mark, so ANSI over a UTF-8 mark gives 0.
TEST(Encodings, BufferEncodingFromMarkOrContent) {
  struct Case {
    const char* name;
    std::string bytes;
    const TEncoding* given;
    const TEncoding* expected;
    size_t preamble;
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBFx", nullptr, TEncoding::UTF8(), 3},
      {"UTF-16LE mark", "\xFF\xFEx\0", nullptr, TEncoding::Unicode(), 2},
      {"UTF-16BE mark", "\xFE\xFF\0x", nullptr, TEncoding::BigEndianUnicode(), 2},
      {"valid UTF-8, no mark", "caf\xC3\xA9", nullptr, TEncoding::UTF8(), 0},
      {"plain ASCII", "cafe", nullptr, TEncoding::UTF8(), 0},
      {"not UTF-8", "caf\xE9", nullptr, TEncoding::ANSI(), 0},
      {"empty", "", nullptr, TEncoding::UTF8(), 0},
      {"given, own mark", "\xFF\xFEx\0", TEncoding::Unicode(), TEncoding::Unicode(), 2},
      {"given, no mark", "x\0", TEncoding::Unicode(), TEncoding::Unicode(), 0},
      {"given, other mark", "\xEF\xBB\xBFx", TEncoding::ANSI(), TEncoding::ANSI(), 0},
  };
  for (const auto& c : cases) {
    const TEncoding* encoding = c.given;
    // The encoding pointer goes in and comes back out, and the return value is how many leading
    // bytes the caller should skip.
    EXPECT_EQ(TEncoding::GetBufferEncoding(B(c.bytes), encoding), c.preamble) << c.name;
    EXPECT_EQ(encoding, c.expected) << c.name;
  }
}
