// The script engine's one tokenizer: configured per language by its grammar, asked for one
// token of a requested kind at a time, and able to turn positions into "line:column" texts.
#pragma once

#include <bitset>
#include <vector>

#include "base/graphtypes.h"
#include "base/stringlist.h"
#include "base/ustring.h"

// Characters allowed in identifiers, by code below 256; codes of 127 and above are always
// allowed in words.
using TfsIdentifierCharset = std::bitset<256>;

// Every request returns the token text and moves past it, or returns an empty text and leaves
// the position where it found it (after white space and comments). Positions are 1-based.
class TfsParser {
 public:
  TfsParser();

  // The defaults: no keywords, Pascal comments "//", "{,}" and "(*,*)", "$" before hexadecimal
  // numbers, identifiers of ASCII letters, digits and "_", the apostrophe as quote, line ends
  // skipped as white space, no backslash escapes, keywords ignoring case.
  void Clear();
  // The identifier characters become exactly those of `chars` (each code taken modulo 256).
  void ConstructCharset(StringView chars);

  void SkipSpaces();
  // After white space and comments: whether a line end follows; it is consumed with any line
  // ends directly after it.
  bool GetEOL();
  // An identifier-shaped word, keywords included; GetIdent gives empty for a keyword but still
  // moves past it.
  String GetWord();
  String GetIdent();
  // One punctuation character (no white space is skipped first).
  String GetChar();
  // Digits with optional fraction and exponent; hexadecimal numbers come back with "$" in
  // place of the language's prefix.
  String GetNumber();
  // Quoted pieces and "#" character codes, joined and wrapped in apostrophes whatever the
  // language's quote.
  String GetString();
  // The text up to the bracket that closes an expression whose opening bracket was consumed;
  // the position rests on that bracket.
  String GetReportString();
  bool IsKeyWord(const String& word) const;

  // "line:column" of the current position.
  String GetXYPosition() const;
  // The text position of line `Y`, column `X`; -1 for a line outside the text.
  int GetPlainPosition(TPoint point) const;

  const String& Text() const { return FSource; }
  void SetText(const String& text);
  int Position() const { return FPosition; }
  void SetPosition(int position) { FPosition = FLastPosition = position; }
  int LastPosition() const { return FLastPosition; }
  int Size() const { return FSize; }

  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value) { FCaseSensitive = value; }
  // "open,close"; a missing half is empty and never matches.
  const String& CommentBlock1() const { return FCommentBlock1; }
  void SetCommentBlock1(const String& value);
  const String& CommentBlock2() const { return FCommentBlock2; }
  void SetCommentBlock2(const String& value);
  const String& CommentLine1() const { return FCommentLine1; }
  void SetCommentLine1(const String& value) { FCommentLine1 = value; }
  const String& CommentLine2() const { return FCommentLine2; }
  void SetCommentLine2(const String& value) { FCommentLine2 = value; }
  const String& HexSequence() const { return FHexSequence; }
  void SetHexSequence(const String& value) { FHexSequence = value; }
  TfsIdentifierCharset& IdentifierCharset() { return FIdentifierCharset; }
  TStringList& Keywords() { return FKeywords; }
  // Line continuation: only the first character counts.
  const String& SkipChar() const { return FSkipChar; }
  void SetSkipChar(const String& value) { FSkipChar = value; }
  bool SkipEOL() const { return FSkipEOL; }
  void SetSkipEOL(bool value) { FSkipEOL = value; }
  bool SkipSpace() const { return FSkipSpace; }
  void SetSkipSpace(bool value) { FSkipSpace = value; }
  // The string delimiter: only the first character counts.
  const String& StringQuotes() const { return FStringQuotes; }
  void SetStringQuotes(const String& value) { FStringQuotes = value; }
  bool SpecStrChar() const { return FSpecStrChar; }
  void SetSpecStrChar(bool value) { FSpecStrChar = value; }

 private:
  // The character at a position; the terminator (0) outside the text.
  Char At(int position) const {
    return position >= 1 && position <= FSize ? FText[position - 1] : Char{0};
  }
  Char Current() const { return At(FPosition); }
  bool IsSpace(Char c) const;
  // Whether the text at the position starts with `mark`; an empty mark never does.
  bool MarkAt(const String& mark) const;
  // Identifier characters, and every code of 127 and above.
  bool InWord(Char c) const;
  bool CommentLineAt(const String& mark) const;
  int SkipDigits(bool hex);
  bool ReadInteger();
  bool ReadQuoted(String& piece);
  bool ReadCharCode(String& piece);

  bool FCaseSensitive = false;
  String FCommentBlock1, FCommentBlock11, FCommentBlock12;
  String FCommentBlock2, FCommentBlock21, FCommentBlock22;
  String FCommentLine1, FCommentLine2;
  String FHexSequence;
  TfsIdentifierCharset FIdentifierCharset;
  TStringList FKeywords;
  int FLastPosition = 1;
  int FPosition = 1;
  int FSize = 0;
  String FSkipChar;
  bool FSkipEOL = true;
  bool FSkipSpace = true;
  String FStringQuotes;
  String FSource;
  String FText;  // FSource and a NUL terminator
  std::vector<int> FYList;
  bool FSpecStrChar = false;
};
