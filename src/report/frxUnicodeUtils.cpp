// Memo strings and the character-set routines.
#include "report/frxUnicodeUtils.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "base/codepages.h"
#include "base/filer.h"
#include "base/numbers.h"

namespace {

[[noreturn]] void OutOfBounds() { throw Exception(u"Wide String Out of Bounds"); }

constexpr Char kLineSeparator = 0x2028;

// Where the line that starts at `pos` stops: at the first NUL, CR, LF or line separator, else
// at the text's end. Eight characters at a time are passed while none of them is a control
// character or the separator: a memo takes a new text for every record it prints.
size_t LineStop(const String& text, size_t pos) {
  const size_t end = text.size();
#ifdef __SSE2__
  const __m128i thirteen = _mm_set1_epi16(13), separator = _mm_set1_epi16(kLineSeparator);
  for (; pos + 8 <= end; pos += 8) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
    const __m128i control = _mm_cmpeq_epi16(_mm_subs_epu16(c, thirteen), _mm_setzero_si128());
    if (_mm_movemask_epi8(_mm_or_si128(control, _mm_cmpeq_epi16(c, separator))) != 0) break;
  }
#endif
  for (; pos < end; ++pos) {
    const Char c = text[pos];
    // One test passes the characters above every break and the NUL, nearly all of them.
    if (c > u'\r' && c != kLineSeparator) continue;
    if (c == 0 || c == u'\r' || c == u'\n' || c == kLineSeparator) break;
  }
  return pos;
}

struct TCharsetEntry {
  std::uint8_t charset;
  std::uint32_t value;
};

// The character sets the system translates to an ANSI code page (TranslateCharsetInfo), kept
// here so that both builds agree; a Windows test compares it with the system's.
constexpr TCharsetEntry kCodePages[] = {
    {0, 1252},   {2, 42},     {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251},
    {222, 874},  {238, 1250}, {254, 65001},
};

constexpr TCharsetEntry kLocales[] = {
    {128, 1041}, {129, 1042}, {130, 2066}, {134, 2052}, {136, 3076}, {161, 1032}, {162, 1055},
    {163, 1066}, {177, 1037}, {178, 13313}, {186, 1061}, {204, 1049}, {222, 1054}, {238, 1029},
};

}  // namespace

// ---- TfrxWideStrings ----

TfrxWideStrings::~TfrxWideStrings() = default;

String TfrxWideStrings::Get(int index) const {
  return index >= 0 && index < Count() ? FWideStringList[index].FString : String();
}

TObject* TfrxWideStrings::GetObject(int index) const {
  return index >= 0 && index < Count() ? FWideStringList[index].FObject : nullptr;
}

void TfrxWideStrings::PutObject(int index, TObject* object) {
  if (index >= 0 && index < Count()) FWideStringList[index].FObject = object;
}

void TfrxWideStrings::InsertObject(int index, const String& s, TObject* object) {
  if (index == Count()) {
    FWideStringList.push_back({s, object});
  } else if (index >= 0 && index < Count()) {
    FWideStringList[index].FString = s;  // the line's object stays
  } else {
    OutOfBounds();
  }
}

void TfrxWideStrings::Put(int index, const String& s) { InsertObject(index, s, nullptr); }

void TfrxWideStrings::Delete(int index) {
  if (index < 0 || index >= Count())
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  FWideStringList.erase(FWideStringList.begin() + index);
}

void TfrxWideStrings::Clear() { FWideStringList.clear(); }

int TfrxWideStrings::IndexOf(const String& s) const {
  for (int i = 0; i < Count(); ++i)
    if (FWideStringList[i].FString == s) return i;
  return -1;
}

String TfrxWideStrings::Text() const {
  String text;
  AppendText(text);
  return text;
}

void TfrxWideStrings::AppendText(String& out) const {
  // Sized once and without copying the lines.
  size_t size = out.size();
  for (const TWideItem& item : FWideStringList) size += item.FString.size() + 2;
  out.reserve(size);
  // The break is put a character at a time: a copy of two would be a call into the C library.
  for (const TWideItem& item : FWideStringList) {
    out.append(item.FString);
    out.push_back(u'\r');
    out.push_back(u'\n');
  }
}

bool TfrxWideStrings::TextEquals(StringView text) const {
  size_t at = 0;
  for (const TWideItem& item : FWideStringList) {
    const size_t size = item.FString.size();
    if (text.size() - at < size + 2 || text.substr(at, size) != StringView(item.FString) ||
        text[at + size] != u'\r' || text[at + size + 1] != u'\n')
      return false;
    at += size + 2;
  }
  return at == text.size();
}

void TfrxWideStrings::SetText(const String& text) {
  // The lines are written over the old ones: a memo takes a new text for every record it
  // prints, and its line buffers are reused instead of freed and made again.
  // The text ends at its first NUL, if any.
  size_t pos = 0, count = 0;
  const size_t end = text.size();
  while (pos < end && text[pos] != 0) {
    const size_t stop = LineStop(text, pos);
    const StringView line = StringView(text).substr(pos, stop - pos);
    if (count < FWideStringList.size()) {
      TWideItem& item = FWideStringList[count];
      item.FString.assign(line);
      item.FObject = nullptr;
    } else {
      FWideStringList.push_back({String(line), nullptr});
    }
    ++count;
    pos = stop;
    if (pos < end && text[pos] == '\r') ++pos;
    if (pos < end && text[pos] == '\n') ++pos;
    if (pos < end && text[pos] == kLineSeparator) ++pos;
  }
  FWideStringList.resize(count);
}

namespace {

bool SameLines(const TStrings& a, const TStrings& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The older "Strings" form kept 8-bit values in the system's ANSI code page, which the filer's
// own string reading (UTF-8) would misread.
String ReadAnsiOrWideString(TReader& reader) {
  if (reader.NextValue() != vaString) return reader.ReadString();
  reader.ReadValue();
  TStream& stream = reader.Stream();
  std::int32_t length = 0;
  stream.ReadBuffer(&length, sizeof length);
  if (length < 0 || length > stream.Size() - stream.Position())
    throw EReadError(u"Invalid stream format");
  std::string bytes(static_cast<size_t>(length), '\0');
  stream.ReadBuffer(bytes.data(), length);
  return AnsiToString(bytes, SystemAnsiCodePage());
}

}  // namespace

void TfrxWideStrings::DefineProperties(TFiler& filer) {
  // Not TStrings': these lines are written as "UTF8W" only.
  TPersistent::DefineProperties(filer);
  bool hasData;
  if (filer.Ancestor() == nullptr) {
    hasData = Count() > 0;
  } else if (auto* ancestor = dynamic_cast<const TStrings*>(filer.Ancestor())) {
    hasData = !SameLines(*this, *ancestor);
  } else {
    hasData = true;
  }
  const auto reader = [this](String (*readLine)(TReader&)) {
    return [this, readLine](TReader& reader) {
      Clear();
      reader.ReadListBegin();
      while (!reader.EndOfList()) Add(readLine(reader));
      reader.ReadListEnd();
    };
  };
  const auto readString = [](TReader& reader) { return reader.ReadString(); };
  filer.DefineProperty(u"Strings", reader(&ReadAnsiOrWideString), nullptr, false);
  filer.DefineProperty(u"UTF8", reader(readString), nullptr, false);
  filer.DefineProperty(
      u"UTF8W", reader(readString),
      [this](TWriter& writer) {
        writer.WriteListBegin();
        for (int i = 0; i < Count(); ++i) writer.WriteString(Get(i));
        writer.WriteListEnd();
      },
      hasData);
}

namespace {

Bytes ReadRest(TStream& stream) {
  Bytes bytes(static_cast<size_t>(std::max<std::int64_t>(stream.Size() - stream.Position(), 0)), 0);
  stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

}  // namespace

void TfrxWideStrings::LoadFromStream(TStream& stream) {
  const Bytes bytes = ReadRest(stream);
  const TEncoding* encoding = nullptr;
  const size_t preamble = TEncoding::GetBufferEncoding(bytes, encoding);
  SetText(encoding->GetString(BytesView(bytes).substr(preamble)));
}

void TfrxWideStrings::LoadFromWStream(TStream& stream) {
  const Bytes bytes = ReadRest(stream);
  String text(bytes.size() / 2, 0);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<Char>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  SetText(text);
}

void TfrxWideStrings::LoadFromFile(const String& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TfrxWideStrings::SaveToStream(TStream& stream) const {
  const String text = Text();
  Bytes bytes(text.size() * 2, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<Byte>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<Byte>(text[i] >> 8);
  }
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TfrxWideStrings::SaveToFile(const String& fileName) const {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

// ---- Character sets ----

std::uint32_t CharSetToCodePage(std::uint8_t charset) {
  switch (charset) {
    case 1: return SystemAnsiCodePage();  // DEFAULT_CHARSET
    case 77: return 2;                     // MAC_CHARSET: CP_MACCP
    case 255: return 1;                    // OEM_CHARSET: CP_OEMCP
  }
  for (const TCharsetEntry& e : kCodePages)
    if (e.charset == charset) return e.value;
  throw EOSError(u"No code page for character set " + IntToStr(charset));
}

String AnsiToUnicodeText(std::string_view text, std::uint8_t charset, std::uint32_t codePage) {
  if (codePage == 0) codePage = CharSetToCodePage(charset);
  return AnsiToString(text, codePage);
}

std::string UnicodeToAnsiText(StringView text, std::uint8_t charset, std::uint32_t codePage) {
  if (codePage == 0) codePage = CharSetToCodePage(charset);
  return StringToAnsi(text, codePage);
}

std::uint32_t CharSetToLocale(std::uint8_t charset) {
  for (const TCharsetEntry& e : kLocales)
    if (e.charset == charset) return e.value;
  return ThreadLocale();
}
