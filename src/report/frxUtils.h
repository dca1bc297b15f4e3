// Plain routines shared by the report engine and the report output: rectangles and overlap
// tests, number reading and writing, the bracketed-expression scanner and text helpers.
#pragma once

#include <cstdint>
#include <memory>

#include "base/streams.h"
#include "base/ustring.h"

struct TfrxRect {
  long double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

TfrxRect MakeReportRect(long double left, long double top, long double right, long double bottom);

// An axis-aligned area of report objects; overlaps are tested with a tolerance of 0.0001 so that
// objects which only touch do not count as overlapping.
class TfrxRectArea {
 public:
  TfrxRectArea(long double left, long double top, long double right, long double bottom);

  bool InterceptsX(const TfrxRectArea& a) const;
  bool InterceptsY(const TfrxRectArea& a) const;
  // The common horizontal (vertical) extent, or null when there is none; the other axis is 0.
  std::unique_ptr<TfrxRectArea> InterceptX(const TfrxRectArea& a) const;
  std::unique_ptr<TfrxRectArea> InterceptY(const TfrxRectArea& a) const;

  long double X, Y, X1, Y1;
};

long double Max(long double a, long double b);
long double Min(long double a, long double b);
// Rounds to 8 decimals, halves to the even neighbour (paper sizes).
long double QuantizeTo8Decimals(long double x);

// Fixed-point text with exactly `digits` decimals and the given separator, whatever the locale.
String FloatToFixedStr(long double value, int digits, Char separator);

// Scans `text` from `startPos` (1-based, on an opening delimiter) to the matching `close`,
// ignoring delimiters inside '...' and "..."; returns the text between the delimiters.
// On return `startPos` is the opening delimiter and `endPos` the last character of the closing
// one (or `startPos` when `text` does not open there).
String FindBracketedText(StringView text, StringView open, StringView close, int& endPos,
                         int& startPos);

// The standard CRC-32 (that of zlib and PNG) of the whole stream; its position is kept.
std::uint32_t StreamCRC32(TStream& stream);
// All bytes of the stream as upper-case hexadecimal pairs.
String StreamToHexText(TStream& stream);
// Writes the bytes of the leading hexadecimal pairs of `text` at the start of the stream,
// stopping at the first pair that is not hexadecimal.
void HexTextToStream(StringView text, TStream& stream);

// The system's temporary folder with its trailing delimiter.
String GetTempFolder();
// Create a new empty file with a unique name of the prefix "fr" in the temporary folder, or in
// `folder` when that is not empty, and return its full name.
String CreateTempFileName();
String CreateTempFileNameIn(const String& folder);
// The running program's file name, and its folder with a trailing delimiter.
String GetModuleFileNameText();
String GetModuleFolder();

String ReplaceCharInText(StringView text, Char from, Char to);
String SlashesToBackslashes(StringView path);
