// Plain routines shared by the report engine and the report output.
#include "report/frxUtils.h"

#include "base/files.h"
#include "base/formatsettings.h"
#include "base/strutils.h"
#include "report/frxRes.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Edges must pass each other by more than this to count as overlapping: with this area at 0..10,
// another starting at 10, or at 9.99995, gives no overlap, while one starting at 9.9 does.
constexpr Extended kTouchTolerance = 0.0001L;
// Size of the read buffer of the stream routines: a stream of 150000 bytes is read as 65536, 65536
// and 18928 bytes.
constexpr int kBlockSize = 65536;

// The value of one hexadecimal digit in either case, or -1, which HexTextToStream takes as the end
// of the data.
int HexValue(Char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

TfrxRectArea::TfrxRectArea(Extended left, Extended top, Extended right, Extended bottom)
    : X(left), Y(top), X1(right), Y1(bottom) {}

bool TfrxRectArea::InterceptsX(const TfrxRectArea& a) const {
  return a.X < X1 - kTouchTolerance && a.X1 > X + kTouchTolerance;
}

bool TfrxRectArea::InterceptsY(const TfrxRectArea& a) const {
  return a.Y < Y1 - kTouchTolerance && a.Y1 > Y + kTouchTolerance;
}

// Max and Min are this file's own, declared in the header; the result runs from the later left
// edge to the earlier right edge, so 0..10 and 4..20 give 4..10.
std::unique_ptr<TfrxRectArea> TfrxRectArea::InterceptX(const TfrxRectArea& a) const {
  if (!InterceptsX(a)) return nullptr;
  return std::make_unique<TfrxRectArea>(Max(X, a.X), 0, Min(X1, a.X1), 0);
}

std::unique_ptr<TfrxRectArea> TfrxRectArea::InterceptY(const TfrxRectArea& a) const {
  if (!InterceptsY(a)) return nullptr;
  return std::make_unique<TfrxRectArea>(0, Max(Y, a.Y), 0, Min(Y1, a.Y1));
}

Extended Max(Extended a, Extended b) { return a >= b ? a : b; }

Extended Min(Extended a, Extended b) { return a > b ? b : a; }

// Multiplies so that the eighth decimal becomes the units digit, rounds there and divides back:
// 210.0000000049 gives 21000000000.49, then 21000000000, then 210.
Extended QuantizeTo8Decimals(Extended x) {
  // nearbyint follows the default rounding mode, which rounds halves to even.
  return std::nearbyint(x * 100000000.0L) / 100000000.0L;
}

// Blanks are dropped and both "," and "." become the locale's separator, so a thousands separator
// is not told apart: "1,234.5" reaches StrToFloat with two decimal separators.
Extended StrToFloatAnySeparator(StringView text) {
  const Char separator = FormatSettings().DecimalSeparator;
  String normalized;
  normalized.reserve(text.size());
  for (Char c : text) {
    if (c == ' ') continue;
    normalized.push_back(c == ',' || c == '.' ? separator : c);
  }
  return StrToFloat(normalized);
}

// Whole values go through FloatToStr, so 210 gives "210"; others are formatted with two decimals,
// so 210.5 gives "210.50".
String FloatToStrTwoDecimals(Extended x) {
  if (Frac(x) == 0) return FloatToStr(x);
  return Format(u"%2.2f", {x});
}

String FloatToFixedStr(Extended value, int digits, Char separator) {
  // A negative count of decimals is taken as 0, giving a whole number.
  if (digits < 0) digits = 0;
  char buffer[128];
  // A value whose fixed form does not fit in 128 characters makes to_chars report an error, and
  // the shortest form is written in its place.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
  if (ec != std::errc()) {
    // Only values beyond any page size get here; scientific notation still says what they are.
    end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  }
  String out;
  out.reserve(end - buffer);
  // Records whether any digit from 1 to 9 appears, which decides the sign check below: -0.001 with
  // 2 digits comes out of to_chars as "-0.00", which has none.
  bool nonZero = false;
  for (const char* p = buffer; p != end; ++p) {
    if (*p == '.') {
      out.push_back(separator);
    } else {
      nonZero = nonZero || (*p >= '1' && *p <= '9');
      out.push_back(static_cast<Char>(*p));
    }
  }
  // A value that rounds to zero is written without a sign ("0.00", not "-0.00").
  if (!nonZero && !out.empty() && out[0] == '-') out.erase(0, 1);
  return out;
}

String FindBracketedText(StringView text, StringView open, StringView close, int& endPos,
                         int& startPos) {
  endPos = startPos;
  const int length = static_cast<int>(text.size());
  // A start position before 1 or past the end gives an empty result, with endPos equal to
  // startPos.
  if (text.empty() || length < startPos || startPos < 1) return String();
  // The delimiters are nearly always one character: compared without a view per position.
  auto at = [&](int i, StringView what) {
    if (what.size() == 1) return text[static_cast<size_t>(i - 1)] == what[0];
    return text.substr(static_cast<size_t>(i - 1)).starts_with(what);
  };
  bool inDoubleQuotes = false;
  bool inSingleQuotes = false;
  // Counts unquoted opening minus closing delimiters, and the scan ends when the count is back at
  // 0: "[a[b]c]" from 1 ends at 7, not at the inner "]" at 5, and returns "a[b]c".
  int depth = 0;
  int i = startPos;
  for (;;) {
    if (!inDoubleQuotes && !inSingleQuotes) {
      if (at(i, open)) {
        if (depth == 0) startPos = i;
        ++depth;
      } else if (at(i, close)) {
        --depth;
      }
    }
    // A quote of one kind inside quotes of the other kind changes nothing, such as the apostrophe
    // in "it's" between double quotes.
    if (!inSingleQuotes && text[i - 1] == '"') inDoubleQuotes = !inDoubleQuotes;
    if (!inDoubleQuotes && text[i - 1] == '\'') inSingleQuotes = !inSingleQuotes;
    // When the character at startPos is neither delimiter, depth stays 0 and the scan ends at
    // once; delimiters that never balance make it run to the last character.
    if (depth == 0 || i >= length) break;
    ++i;
  }
  endPos = i;
  // The result starts right after the opening delimiter and ends before endPos, where the closing
  // delimiter begins.
  const int from = startPos + static_cast<int>(open.size());
  const int count = endPos - from;
  String result = count > 0 && from <= length ? String(text.substr(from - 1, count)) : String();
  // Moves endPos from the first to the last character of a longer closing delimiter: with "<%x%>",
  // open "<%" and close "%>" from 1, the scan stops at 4, the result is "x" (from 3, one
  // character) and endPos becomes 5.
  if (endPos != startPos) endPos += static_cast<int>(close.size()) - 1;
  return result;
}

std::uint32_t StreamCRC32(TStream& stream) {
  // The position is saved here and restored at the end, while the checksum always covers the
  // stream from 0.
  const std::int64_t saved = stream.Position();
  stream.SetPosition(0);
  std::vector<Byte> block(kBlockSize);
  // crc32 with no data gives zlib's starting value, and each block extends the running value, so
  // the result does not depend on how the stream is cut into blocks.
  uLong crc = crc32(0, nullptr, 0);
  for (;;) {
    const std::int64_t n = stream.Read(block.data(), kBlockSize);
    if (n <= 0) break;
    crc = crc32(crc, block.data(), static_cast<uInt>(n));
  }
  stream.SetPosition(saved);
  return static_cast<std::uint32_t>(crc);
}

String StreamToHexText(TStream& stream) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  // Reading starts at 0, and the position is left where reading stopped.
  stream.SetPosition(0);
  String out;
  // Two characters per byte: 167 gives "A" for its high four bits (10) and "7" for its low four
  // bits (7).
  out.reserve(static_cast<size_t>(stream.Size()) * 2);
  std::vector<Byte> block(kBlockSize);
  for (;;) {
    const std::int64_t n = stream.Read(block.data(), kBlockSize);
    if (n <= 0) break;
    for (std::int64_t i = 0; i < n; ++i) {
      out.push_back(kDigits[block[i] >> 4]);
      out.push_back(kDigits[block[i] & 15]);
    }
  }
  return out;
}

void HexTextToStream(StringView text, TStream& stream) {
  Bytes bytes;
  bytes.reserve(text.size() / 2);
  // A pair is read only when both of its characters exist, so an odd last character is ignored;
  // "0AzZ41" writes only the byte 10, since it stops at "zZ" before reaching "41".
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) break;
    bytes.push_back(static_cast<Byte>(high * 16 + low));
  }
  // Writing starts at position 0, whatever the stream's position was.
  stream.SetPosition(0);
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void SplitStringByChar(StringView text, TStrings& list, Char separator) {
  list.Clear();
  size_t start = 0;
  // A separator at the end moves start to the size, which ends the loop without an empty field; a
  // separator at the start gives a leading empty field, so ",a" gives "" and "a".
  while (start < text.size()) {
    // find returns npos when no separator follows, and min turns that into the end of the text for
    // the last field.
    const size_t end = std::min(text.find(separator, start), text.size());
    list.Add(String(text.substr(start, end - start)));
    start = end + 1;
  }
}

void SplitBySeparator(TStrings& list, StringView text, StringView separator) {
  list.Clear();
  if (text.empty() || text == separator) return;
  // Only a one-character separator is ever matched, so a longer separator gives no items, just as
  // a text without the separator does.
  const auto isSeparator = [&](Char c) { return separator.size() == 1 && c == separator[0]; };
  const size_t last = text.size() - 1;
  size_t start = 0;
  // A trace of "a;;b" with ";": "a" is added at 1; the second ";" at 2 is not past start (2), so
  // it stays in the field; at the last character ";b" is added because the list already has an
  // item.
  for (size_t i = 0; i <= last; ++i) {
    if (isSeparator(text[i]) && i > start) {
      // At the very end the separator stays on the field.
      list.Add(String(text.substr(start, i == last ? i - start + 1 : i - start)));
      start = i + 1;
    } else if (i == last && list.Count() > 0) {
      list.Add(String(text.substr(start)));
    }
  }
}

void ParsePageNumbers(StringView text, TStrings& list, int lastPage) {
  list.Clear();
  String s;
  for (Char c : text)
    if (c != ' ') s.push_back(c);
  if (s.empty()) return;
  // A trailing "-" is completed with the last page, so "8-" with lastPage 10 reads as "8-10".
  if (s.back() == '-') s += IntToStr(lastPage);
  // The added comma ends the last number, so every number is handled by the "," branch below.
  s.push_back(',');
  size_t start = 0;
  bool inRange = false;
  int rangeStart = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // A "-" only records where the range starts; the range is expanded when the following comma is
    // reached, so "5-7" with lastPage 10 gives 5, 6 and 7.
    if (s[i] == '-') {
      rangeStart = StrToInt(StringView(s).substr(start, i - start));
      inRange = true;
      start = i + 1;
    } else if (s[i] == ',') {
      const int n = StrToInt(StringView(s).substr(start, i - start));
      if (!inRange) {
        list.Add(IntToStr(n));
      } else {
        // A range stays within 1..the last page, so that no text costs more than the pages
        // the report has: "1-2000000000" costs no more than "1-", nor "$80000000-1" (a
        // hexadecimal start, negative) more than "1-1".
        const std::int64_t rangeEnd = std::min(n, lastPage);
        // The counter is 64-bit, so a range that ends at the largest int does not overflow on its
        // last increment; a reversed range such as "7-5" gives no pages.
        for (std::int64_t page = std::max(rangeStart, 1); page <= rangeEnd; ++page)
          list.Add(IntToStr(page));
      }
      inRange = false;
      start = i + 1;
    }
  }
}

namespace {

// The report, form, data module and frame classes live in layers that build on this one, so they
// are recognised by the names of their classes.
bool InheritsFromClassName(const TObject* object, StringView name) {
  // Walks from the object's class up through every ancestor and compares names without regard to
  // case, so subclasses count as well.
  for (TClass c = object->ClassType(); c != nullptr; c = c->ClassParent())
    if (SameText(c->ClassName(), name)) return true;
  return false;
}

// Only this test accepts nullptr; the other two are called only with a holder already known to be
// non-null.
bool IsReport(const TObject* object) {
  return object != nullptr && InheritsFromClassName(object, u"TfrxReport");
}

bool IsFormOrDataModule(const TObject* object) {
  return InheritsFromClassName(object, u"TCustomForm") ||
         InheritsFromClassName(object, u"TDataModule");
}

bool IsFrame(const TObject* object) { return InheritsFromClassName(object, u"TCustomFrame"); }

// The part of a dotted path after its first dot is cut to this many characters before it is looked
// up.
constexpr size_t kMaxPathRest = 255;

}  // namespace

String GetComponentPathName(const TComponent* owner, const TComponent* component) {
  if (component == nullptr) return String();
  const TComponent* holder = component->Owner();
  // owner->Owner() is reached only after IsReport has found owner non-null, so a null owner is
  // handled here.
  if (holder == nullptr || holder == owner || (IsReport(owner) && holder == owner->Owner()))
    return component->Name();
  if (IsFormOrDataModule(holder)) return holder->Name() + u"." + component->Name();
  if (IsFrame(holder)) {
    const String framePath = holder->Name() + u"." + component->Name();
    // A frame's path gets the name of the frame's own owner in front when there is one, as in
    // "Form1.Frame1.Edit1", and is just "Frame1.Edit1" otherwise.
    return holder->Owner() != nullptr ? holder->Owner()->Name() + u"." + framePath : framePath;
  }
  return String();
}

TComponent* FindComponentByPath(TComponent* owner, const String& name) {
  // Only the first dot splits off the root: "Form1.Frame1.Edit1" looks up Form1 globally, then
  // Frame1 on it, then Edit1 on Frame1, and any further dots stay in that last name.
  const size_t dot = name.find(u'.');
  if (dot != String::npos) {
    TComponent* root = FindGlobalComponent(StringView(name).substr(0, dot));
    if (root == nullptr) return nullptr;
    const StringView rest = StringView(name).substr(dot + 1, kMaxPathRest);
    const size_t frameDot = rest.find(u'.');
    if (frameDot == StringView::npos) return root->FindComponent(rest);
    TComponent* frame = root->FindComponent(rest.substr(0, frameDot));
    return frame != nullptr ? frame->FindComponent(rest.substr(frameDot + 1)) : nullptr;
  }
  // A bare name needs an owner to look in; without one the lookup fails as a missing class.
  if (owner == nullptr) throw EClassNotFound(u"Missing " + name);
  TComponent* result = owner->FindComponent(name);
  // A bare name not found in a report is then looked up in the form that holds the report.
  if (result == nullptr && IsReport(owner) && owner->Owner() != nullptr)
    result = owner->Owner()->FindComponent(name);
  return result;
}

String GetTempFolder() { return GetTempDirectory(); }

String CreateTempFileName() { return CreateTempFileNameIn(String()); }

String CreateTempFileNameIn(const String& folder) { return CreateTempFileName(folder, u"fr"); }

String GetModuleFileNameText() { return GetModuleName(); }

String GetModuleFolder() { return ExtractFilePath(GetModuleName()); }

namespace {

// A function-local static, so the handler exists on first use, even when it is called during
// another file's static initialisation.
TErrorBoxHandler& ErrorBoxHandler() {
  static TErrorBoxHandler handler;
  return handler;
}

}  // namespace

void ShowErrorBox(const String& text) {
  // An empty std::function converts to false, which sends the text to the platform box with the
  // "mbError" resource text as its caption.
  if (ErrorBoxHandler()) {
    ErrorBoxHandler()(text);
  } else {
    ShowPlatformErrorBox(text, ReportResources().Get(u"mbError"));
  }
}

void SetErrorBoxHandler(TErrorBoxHandler handler) { ErrorBoxHandler() = std::move(handler); }

// std::exchange installs the new handler and keeps the old one in a single step; nested overrides
// give their handlers back in reverse order as they are destroyed.
TErrorBoxOverride::TErrorBoxOverride(TErrorBoxHandler handler)
    : FPrevious(std::exchange(ErrorBoxHandler(), std::move(handler))) {}

TErrorBoxOverride::~TErrorBoxOverride() { ErrorBoxHandler() = std::move(FPrevious); }

String ReplaceCharInText(StringView text, Char from, Char to) {
  String out(text);
  for (Char& c : out)
    if (c == from) c = to;
  return out;
}

String SlashesToBackslashes(StringView path) { return ReplaceCharInText(path, '/', '\\'); }

Variant frxParamElement(const Variant& params, int index) {
  // Adds the array's lower bound in its first dimension, so index 0 is always the first element:
  // with a lower bound of 1, index 0 reads element 1.
  return VarArrayGet(params, {VarArrayLowBound(params, 1) + index});
}

bool frxIsTrue(const Variant& value) {
  // Null and Empty are settled before any comparison; a comparison that raises an Exception gives
  // false.
  if (VarIsNull(value) || VarIsEmpty(value)) return false;
  try {
    return value == Variant(true);
  } catch (const Exception&) {
    return false;
  }
}
