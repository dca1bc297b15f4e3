/*
 * Tests TfsParser's tokenizer. The table test gives each case a fresh parser set to one of three
 * setups, asks for one kind of token through Ask, and checks both the token and the 1-based
 * position of the next unread character. The other tests step through line ends, a continuation
 * character, comment marks that end in a letter, conversions between plain offsets and line:column
 * text, and how Clear restores the default settings.
 */
#include "script/fs_parser.h"

#include <gtest/gtest.h>

namespace {

// Selects which parser getter Ask calls.
enum TRequest { rWord, rIdent, rNumber, rString, rChar, rReport };

String Ask(TfsParser& parser, TRequest request) {
  switch (request) {
    case rWord: return parser.GetWord();
    case rIdent: return parser.GetIdent();
    case rNumber: return parser.GetNumber();
    case rString: return parser.GetString();
    case rChar: return parser.GetChar();
    case rReport: return parser.GetReportString();
  }
  // Reached only for a value outside the enum.
  return {};
}

// The configurations of the shipped languages that the cases need.
enum TLanguage { lPascal, lC, lPascalLines };

void Configure(TfsParser& parser, TLanguage language) {
  parser.Clear();
  parser.Keywords().Add(u"begin");
  parser.Keywords().Add(u"end");
  if (language == lC) {
    parser.SetCommentBlock1(u"/*,*/");
    // An empty setting turns the second block comment off.
    parser.SetCommentBlock2(u"");
    parser.SetHexSequence(u"0x");
    parser.SetStringQuotes(u"\"");
    parser.SetSpecStrChar(true);
    parser.SetCaseSensitive(true);
  }
  if (language == lPascalLines) parser.SetSkipEOL(false);
}

// positionAfter is the 1-based position of the next unread character: "1.5e3+" consumes five
// characters and leaves 6.
struct TokenCase {
  const char* what;
  TLanguage language;
  const char16_t* text;
  TRequest request;
  const char16_t* token;
  int positionAfter;
};

}  // namespace

TEST(Tokenizer, TokensAndWhereTheyLeaveThePosition) {
  // A failed read returns empty and still skips the blanks before it: "  'abc\r\n'" stops at the
  // quote, position 3, and "2e+x" takes only "2" because the exponent has no digits.
  const TokenCase cases[] = {
      {"identifier after blanks and comments", lPascal, u"  { c } (* d *) // e\r\n  abc_1 x",
       rIdent, u"abc_1", 30},
      {"digits do not start a word", lPascal, u"1abc", rWord, u"", 1},
      {"codes of 127 and above are identifier characters", lPascal, u"\u00E9t\u00E9\u0634 ", rWord,
       u"\u00E9t\u00E9\u0634", 5},
      {"keyword in another case is not an identifier", lPascal, u"BEGIN x", rIdent, u"", 6},
      {"keyword is still a word", lPascal, u"BEGIN x", rWord, u"BEGIN", 6},
      {"keywords compare exactly when case matters", lC, u"BEGIN", rIdent, u"BEGIN", 6},
      {"string with character codes", lPascal, u"'a'#13#10'b'", rString, u"'a\r\nb'", 13},
      {"hexadecimal character code", lPascal, u"#$41'", rString, u"'A'", 5},
      {"doubled quote", lPascal, u"'it''s'", rString, u"'it's'", 8},
      {"unterminated string", lPascal, u"  'abc\r\n'", rString, u"", 3},
      {"backslash escapes", lC, u"\"a\\n\\x41\\\\\\\"\"", rString, u"'a\nA\\\"'", 14},
      {"unterminated escape string stays at its quote", lC, u" \"ab\\x41", rString, u"", 2},
      {"hexadecimal prefix becomes $", lC, u"0x1F;", rNumber, u"$1F", 5},
      {"decimal beside the 0x prefix", lC, u"05", rNumber, u"05", 3},
      {"fraction and exponent are one token", lPascal, u"1.5e3+", rNumber, u"1.5e3", 6},
      {"exponent sign", lPascal, u"2E-7", rNumber, u"2E-7", 5},
      {"exponent without digits is not taken", lPascal, u"2e+x", rNumber, u"2", 2},
      {"point without digits stays", lPascal, u"1.", rNumber, u"1", 2},
      {"range stays", lPascal, u"3..5", rNumber, u"3", 2},
      {"dollar hexadecimal", lPascal, u"$ff", rNumber, u"$ff", 4},
      {"no number", lPascal, u"  x", rNumber, u"", 3},
      {"punctuation", lPascal, u":=", rChar, u":", 2},
      {"underscore counts as punctuation", lPascal, u"_", rChar, u"_", 2},
      {"letters are no punctuation", lPascal, u"a", rChar, u"", 1},
      {"block comment on the last character is not one", lPascal, u"{", rChar, u"{", 2},
      {"unterminated block comment runs to the end", lPascal, u"{ abc", rWord, u"", 6},
      {"report expression with nested brackets and quotes", lPascal, u"a<b>['>'] \"]\"]rest",
       rReport, u"a<b>['>'] \"]\"", 14},
  };
  // A fresh parser per case, so no setting leaks into the next.
  for (const TokenCase& c : cases) {
    TfsParser parser;
    Configure(parser, c.language);
    parser.SetText(c.text);
    EXPECT_EQ(Ask(parser, c.request), c.token) << c.what;
    EXPECT_EQ(parser.Position(), c.positionAfter) << c.what;
  }
}

TEST(Tokenizer, LineEndsWhenTheGrammarSeesThem) {
  TfsParser parser;
  Configure(parser, lPascalLines);
  parser.SetText(u"a // note\r\n// alone\r\nb\r\n\r\nc");
  EXPECT_EQ(parser.GetIdent(), u"a");
  EXPECT_TRUE(parser.GetEOL());  // the comment after a statement leaves its line end
  EXPECT_EQ(parser.GetIdent(), u"b");  // the comment-only line gave none
  EXPECT_TRUE(parser.GetEOL());  // both line ends at once
  // Both line ends were consumed by the previous call, so none is left before c.
  EXPECT_FALSE(parser.GetEOL());
  EXPECT_EQ(parser.GetIdent(), u"c");

  // With line ends skipped as blanks, the same parser on new text reports none.
  parser.SetSkipEOL(true);
  parser.SetText(u"a\r\nb");
  parser.GetIdent();
  EXPECT_FALSE(parser.GetEOL());
}

TEST(Tokenizer, ContinuationCharacter) {
  TfsParser parser;
  Configure(parser, lPascalLines);
  // An underscore at the end of a line joins it to the next, so no line end is seen between a and
  // b.
  parser.SetSkipChar(u"_");
  parser.SetText(u"a _\r\n b");
  EXPECT_EQ(parser.GetIdent(), u"a");
  EXPECT_FALSE(parser.GetEOL());
  EXPECT_EQ(parser.GetIdent(), u"b");
}

TEST(Tokenizer, ACommentMarkEndingLikeAWordStartsNoCommentInsideAWord) {
  struct WordMarkCase {
    const char16_t* text;
    const char16_t* firstWord;
  };
  const WordMarkCase cases[] = {
      {u"remainder = 5", u"remainder"},  // the fault this guards against: "rem" ate the line
      {u"rem_x", u"rem_x"},
      {u"rem note\r\nx", u"x"},
      {u"rem\r\nx", u"x"},
      {u"rem(x)\r\ny", u"y"},  // punctuation after the mark ends no comment
      {u"REMARK", u"REMARK"},
      {u"'rem\r\nx", u"x"},
      {u"'x\r\ny", u"y"},  // a mark that ends in punctuation needs nothing after it
  };
  // Each case adds two line-comment marks to the defaults: "'" ends in punctuation and starts a
  // comment anywhere, while "rem" ends in a letter and starts one only when no identifier
  // character follows, so "remainder", "rem_x" and "REMARK" stay words.
  for (const WordMarkCase& c : cases) {
    TfsParser parser;
    parser.SetCommentLine1(u"'");
    parser.SetCommentLine2(u"rem");
    parser.SetText(c.text);
    EXPECT_EQ(parser.GetWord(), c.firstWord) << StringToUtf8(c.text);
  }
}

TEST(Tokenizer, Positions) {
  TfsParser parser;
  // Mixes a CRLF and a lone LF line end.
  parser.SetText(u"ab\r\ncd\nef");
  struct {
    int position;
    const char16_t* xy;
  } cases[] = {{1, u"1:1"}, {3, u"1:3"}, {4, u"1:4"}, {5, u"2:1"}, {7, u"2:3"}, {8, u"3:1"},
               {10, u"3:3"}};
  // A CRLF counts as two characters of its line: position 3 is 1:3, 4 is 1:4, 5 is 2:1; the lone
  // LF at 7 is 2:3, and 10, one past the end, is 3:3.
  for (const auto& c : cases) {
    parser.SetPosition(c.position);
    EXPECT_EQ(parser.GetXYPosition(), c.xy) << c.position;
  }
  EXPECT_EQ(parser.GetPlainPosition({1, 2}), 5);
  EXPECT_EQ(parser.GetPlainPosition({2, 3}), 9);
  EXPECT_EQ(parser.GetPlainPosition({1, 4}), -1);
  EXPECT_EQ(parser.GetPlainPosition({1, 0}), -1);
}

TEST(Tokenizer, IdentifierCharsetAndDefaults) {
  TfsParser parser;
  // Only 'a' and 'b' count as identifier characters, so the word stops before c.
  parser.ConstructCharset(u"ab");
  parser.SetText(u"abc");
  EXPECT_EQ(parser.GetWord(), u"ab");
  // A block comment mark is set as the opening and closing marks separated by a comma.
  parser.SetCommentBlock1(u"<<,>>");
  EXPECT_EQ(parser.CommentBlock1(), u"<<,>>");
  parser.SetText(u"<<x>>a");
  EXPECT_EQ(parser.GetWord(), u"a");
  parser.SetCommentBlock1(u"{");  // no closing mark: the comment runs to the end
  parser.SetText(u"{ abc");
  EXPECT_EQ(parser.GetWord(), u"");
  EXPECT_EQ(parser.Position(), 6);
  // Clear restores the identifier charset, the comment marks and the hex sequence.
  parser.Clear();
  parser.SetText(u"abc");
  EXPECT_EQ(parser.GetWord(), u"abc");
  EXPECT_EQ(parser.CommentBlock2(), u"(*,*)");
  EXPECT_EQ(parser.HexSequence(), u"$");
}
