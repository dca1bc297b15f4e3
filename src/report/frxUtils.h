// Plain routines shared by the report engine and the report output: rectangles and overlap
// tests, number reading and writing, the bracketed-expression scanner and text helpers.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/component.h"
#include "base/numbers.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/ustring.h"
#include "base/variant.h"

struct TfrxRect {
  Extended Left = 0, Top = 0, Right = 0, Bottom = 0;
};

inline TfrxRect MakeReportRect(Extended left, Extended top, Extended right, Extended bottom) {
  return TfrxRect{left, top, right, bottom};
}

// An axis-aligned area of report objects; overlaps are tested with a tolerance of 0.0001 so that
// objects which only touch do not count as overlapping.
class TfrxRectArea {
 public:
  TfrxRectArea(Extended left, Extended top, Extended right, Extended bottom);

  bool InterceptsX(const TfrxRectArea& a) const;
  bool InterceptsY(const TfrxRectArea& a) const;
  // The common horizontal (vertical) extent, or null when there is none; the other axis is 0.
  std::unique_ptr<TfrxRectArea> InterceptX(const TfrxRectArea& a) const;
  std::unique_ptr<TfrxRectArea> InterceptY(const TfrxRectArea& a) const;

  Extended X, Y, X1, Y1;
};

// A measure in whole units: halves to the even neighbour, as Round does...
inline int frxRoundToInt(Extended x) { return static_cast<int>(Round(x)); }
// ...or away from zero, as the preview's pixels are placed.
inline int frxRoundAwayToInt(Extended x) { return static_cast<int>(RoundAway(x)); }

Extended Max(Extended a, Extended b);
Extended Min(Extended a, Extended b);
// Rounds to 8 decimals, halves to the even neighbour (paper sizes).
Extended QuantizeTo8Decimals(Extended x);

// Reads a number written with "," or "." as decimal separator in any locale; blanks are ignored.
// Bad text raises EConvertError.
Extended StrToFloatAnySeparator(StringView text);
// The plain form for whole numbers ("210"), else two decimals with the locale's separator.
String FloatToStrTwoDecimals(Extended x);
// Fixed-point text with exactly `digits` decimals and the given separator, whatever the locale.
String FloatToFixedStr(Extended value, int digits, Char separator);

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

// The fields between separators, empty ones included; a separator at the end starts no field.
void SplitStringByChar(StringView text, TStrings& list, Char separator);
// The splitter of hyperlink value lists: a text without the separator gives no items (callers
// take it as one value); separators at the start or repeated stay in the next field, one at the
// end stays on the last field.
void SplitBySeparator(TStrings& list, StringView text, StringView separator);

// Expands "1,3,5-12" into page numbers (decimal texts, in order, duplicates kept). Blanks are
// ignored, "n-" runs to the last page, and ranges stay within 1..the last page. Bad numbers raise
// EConvertError.
void ParsePageNumbers(StringView text, TStrings& list, int lastPage);

// The name under which a reference to `component` is stored from `owner`'s description: the bare
// name within `owner` (or within the form holding a report `owner`), "Form.Name" on a form or data
// module, "Form.Frame.Name" on a frame, and "" for nullptr or components of any other owner.
String GetComponentPathName(const TComponent* owner, const TComponent* component);
// The reverse: "Root.Name" and "Root.Frame.Name" start at a global form or data module; a bare
// name is `owner`'s component (or that of the form holding a report `owner`). nullptr when a step
// finds nothing; a bare name without an owner raises EClassNotFound "Missing <name>".
TComponent* FindComponentByPath(TComponent* owner, const String& name);

// The system's temporary folder with its trailing delimiter.
String GetTempFolder();
// Create a new empty file with a unique name of the prefix "fr" in the temporary folder, or in
// `folder` when that is not empty, and return its full name.
String CreateTempFileName();
String CreateTempFileNameIn(const String& folder);
// The running program's file name, and its folder with a trailing delimiter.
String GetModuleFileNameText();
String GetModuleFolder();

// An error message box with the caption "Error" and only an OK button. Tests replace it through
// the handler; an empty handler brings back the platform's box (none on host).
void ShowErrorBox(const String& text);
using TErrorBoxHandler = std::function<void(const String& text)>;
void SetErrorBoxHandler(TErrorBoxHandler handler);
// Replaces the handler for its lifetime and then gives the previous one back, so that a test's
// own handler never leaves the platform's modal box to the tests after it.
class TErrorBoxOverride {
 public:
  explicit TErrorBoxOverride(TErrorBoxHandler handler);
  ~TErrorBoxOverride();
  TErrorBoxOverride(const TErrorBoxOverride&) = delete;
  TErrorBoxOverride& operator=(const TErrorBoxOverride&) = delete;

 private:
  TErrorBoxHandler FPrevious;
};
void ShowPlatformErrorBox(const String& text, const String& caption);

String ReplaceCharInText(StringView text, Char from, Char to);
String SlashesToBackslashes(StringView path);

// Whether a condition's value counts as true: Null, Empty and values that do not compare with a
// Boolean count as false.
bool frxIsTrue(const Variant& value);
// Element `index` (from 0) of the parameter array a script event was called with.
Variant frxParamElement(const Variant& params, int index);
