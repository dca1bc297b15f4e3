// The report engine's XML document: escaping, items, reader, writer and the document itself.
#include "report/frxXML.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "base/codepages.h"
#include "base/datetime.h"
#include "base/file_replacement.h"
#include "base/files.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "base/vectorutils.h"
#include "report/frxUtils.h"

namespace {

const String kInvalidFileFormat = u"Invalid file format";

// NUL, LF, CR, '"', '&', '<' and '>' as bits of one mask: all of them are below 64, and a
// memo's text passes here letter by letter on every printed record.
constexpr std::uint64_t kReferenced = 1ULL << 0 | 1ULL << '\n' | 1ULL << '\r' | 1ULL << '"' |
                                      1ULL << '&' | 1ULL << '<' | 1ULL << '>';

bool NeedsReference(Char c) { return c < 64 && ((kReferenced >> c) & 1) != 0; }

#ifdef __SSE2__
// Bit pairs set for the characters among the eight at `text` that need a reference.
int ReferencedMask(const Char* text) {
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const auto is = [&c](short special) { return _mm_cmpeq_epi16(c, _mm_set1_epi16(special)); };
  const __m128i hit =
      _mm_or_si128(_mm_or_si128(_mm_or_si128(is(0), is('\n')), _mm_or_si128(is('\r'), is('"'))),
                   _mm_or_si128(_mm_or_si128(is('&'), is('<')), is('>')));
  return _mm_movemask_epi8(hit);
}

// The first of the eight characters that a mask of ReferencedMask marks.
size_t FirstMarked(int mask) {
  return static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
}
#endif

// Where the first character at or after `from` that needs a reference stands; the text's size
// when none does. Eight characters are tested at a time, the last eight of a text of eight or
// more again from its end.
size_t NextReferenced(StringView text, size_t from) {
  size_t i = from;
#ifdef __SSE2__
  const size_t size = text.size();
  for (; i + 8 <= size; i += 8)
    if (const int mask = ReferencedMask(text.data() + i); mask != 0) return i + FirstMarked(mask);
  if (i < size && size >= 8) {
    // Those before `i` were tested already.
    const int seen = static_cast<int>(i - (size - 8));
    const int mask = ReferencedMask(text.data() + size - 8) & ~((1 << (2 * seen)) - 1);
    return mask != 0 ? size - 8 + FirstMarked(mask) : size;
  }
#endif
  while (i < text.size() && !NeedsReference(text[i])) ++i;
  return i;
}

void AppendDecimal(String& out, unsigned value) {
  Char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<Char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out.push_back(digits[--n]);
}

void AppendCodePoint(String& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<Char>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<Char>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<Char>(0xDC00 + (cp & 0x3FF)));
  }
}

bool IsAsciiAlphaNumeric(Char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexDigit(Char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code of a numeric reference's body ("65" or "x41"). Codes past U+10FFFF cannot become
// UTF-16, so they make the file invalid rather than turning into some other character.
char32_t ReferenceCode(StringView body) {
  const bool hex = !body.empty() && (body[0] == 'x' || body[0] == 'X');
  const StringView digits = hex ? body.substr(1) : body;
  const unsigned base = hex ? 16 : 10;
  if (digits.empty()) throw EConvertError(u"'" + String(body) + u"' is not a valid integer value");
  std::uint64_t code = 0;
  for (Char c : digits) {
    const int d = HexDigit(c);
    if (d < 0 || static_cast<unsigned>(d) >= base)
      throw EConvertError(u"'" + String(body) + u"' is not a valid integer value");
    code = code * base + d;
    if (code > 0x10FFFF) throw TfrxInvalidXMLException(kInvalidFileFormat);
  }
  return static_cast<char32_t>(code);
}

struct NamedEntity {
  StringView name;  // between "&" and ";"
  Char value;
};
constexpr NamedEntity kNamedEntities[] = {{u"quot", '"'}, {u"amp", '&'}, {u"lt", '<'}, {u"gt", '>'}};

// The unloadable mark the writer appends: ld="0", at the start or after a space.
size_t FindUnloadMark(StringView text) {
  constexpr StringView kMark = u"ld=\"0\"";
  for (size_t i = 0; i + kMark.size() <= text.size(); ++i) {
    if ((i == 0 || text[i - 1] == ' ') && SameText(text.substr(i, kMark.size()), kMark)) return i;
  }
  return StringView::npos;
}

}  // namespace

void AppendXMLText(String& out, StringView text) {
  size_t start = 0;
  for (size_t i = NextReferenced(text, 0); i < text.size(); i = NextReferenced(text, start)) {
    out.append(text.data() + start, i - start);
    out += u"&#";
    AppendDecimal(out, text[i]);
    out.push_back(';');
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

String EncodeXMLText(StringView text) {
  String out;
  out.reserve(text.size() + 16);
  AppendXMLText(out, text);
  return out;
}

String DecodeXMLText(StringView text) {
  const size_t amp = text.find('&');
  if (amp == StringView::npos) return String(text);
  String out(text.substr(0, amp));
  out.reserve(text.size());
  size_t i = amp;
  while (i < text.size()) {
    const Char c = text[i];
    if (c != '&') {
      out.push_back(c);
      ++i;
      continue;
    }
    const StringView rest = text.substr(i + 1);
    if (!rest.empty() && rest[0] == '#') {
      size_t end = 1;
      while (end < rest.size() && IsAsciiAlphaNumeric(rest[end])) ++end;
      if (end < rest.size() && rest[end] == ';') {
        AppendCodePoint(out, ReferenceCode(rest.substr(1, end - 1)));
        i += end + 2;
        continue;
      }
    }
    const NamedEntity* entity = nullptr;
    for (const NamedEntity& e : kNamedEntities) {
      if (rest.size() > e.name.size() && rest.starts_with(e.name) && rest[e.name.size()] == ';') {
        entity = &e;
        break;
      }
    }
    if (entity != nullptr) {
      out.push_back(entity->value);
      i += entity->name.size() + 2;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

String VariantToXMLText(const Variant& value) {
  switch (VarType(value)) {
    // Every integer size: script arithmetic widens results to Int64, which must not vanish.
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varInt64:
    case varByte:
    case varWord:
    case varLongWord:
    case varUInt64:
      return value.AsString();
    case varSingle:
    case varDouble:
    case varCurrency:
      return FloatToStr(value.AsDouble());
    case varDate:
      return DateToStr(value.AsDateTime());
    case varOleStr:
    case varString:
    case varUString:
      return EncodeXMLText(value.AsString());
    case varBoolean:
      return value.AsBoolean() ? u"1" : u"0";
    default:
      return String();
  }
}

// ---- TfrxXMLItem ----

namespace {

[[noreturn]] void IndexError(int index) {
  throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
}

}  // namespace

TfrxXMLItem::~TfrxXMLItem() {
  Clear();
  Detach();
}

void TfrxXMLItem::Clear() {
  FPacked.reset();
  // Frees the subtree through a work list: deep documents must not exhaust the stack.
  std::vector<TfrxXMLItem*> pending;
  pending.swap(FItems);
  std::reverse(pending.begin(), pending.end());  // first child first
  while (!pending.empty()) {
    TfrxXMLItem* item = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), item->FItems.rbegin(), item->FItems.rend());
    item->FItems.clear();
    item->FParent = nullptr;
    delete item;
  }
  if (FUnloadable) FLoaded = false;
}

void TfrxXMLItem::Detach() {
  if (FParent == nullptr) return;
  EraseLast(FParent->FItems, this);
  FParent = nullptr;
}

TfrxXMLItem* TfrxXMLItem::Items(int index) const {
  if (index < 0 || index >= Count())
    IndexError(index);
  Unpack();
  return FItems[index];
}

String TfrxXMLItem::ChildName(int index) const {
  if (!FPacked) return Items(index)->FName;
  if (index < 0 || index >= Count()) IndexError(index);
  const std::string_view text = PackedText();
  const size_t start = FPacked->Starts[static_cast<size_t>(index)] + 1;
  const std::string_view name = text.substr(start, text.find_first_of(" />", start) - start);
  // Names are aliases and class names: ASCII, which every code page reads alike, is taken as it
  // is.
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? AsciiToString(name) : AnsiToString(name);
}

bool TfrxXMLItem::ChildNameIs(int index, StringView name) const {
  if (!FPacked) return SameText(Items(index)->FName, name);
  if (index < 0 || index >= Count()) IndexError(index);
  const std::string_view text = PackedText();
  size_t at = FPacked->Starts[static_cast<size_t>(index)] + 1;
  auto lower = [](Char c) { return c >= u'A' && c <= u'Z' ? static_cast<Char>(c + 32) : c; };
  auto ends = [&](size_t i) {
    return i >= text.size() || text[i] == ' ' || text[i] == '/' || text[i] == '>';
  };
  for (const Char c : name) {
    if (ends(at)) return false;
    const auto byte = static_cast<unsigned char>(text[at]);
    // Beyond ASCII the name is compared as ChildName reads it.
    if (byte >= 0x80 || c >= 0x80) return SameText(ChildName(index), name);
    if (lower(byte) != lower(c)) return false;
    ++at;
  }
  return ends(at);
}

namespace {

// The length of the ASCII run that starts `text`, copied to `out` as bytes. Eight characters
// are tested and narrowed at a time: the attribute texts of every printed object pass here, so it
// is inlined into each tag it writes.
[[gnu::always_inline]] inline size_t NarrowAscii(const char16_t* text, size_t size, char* out) {
  size_t k = 0;
#ifdef __SSE2__
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; k + 8 <= size; k += 8) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(chars, high), _mm_setzero_si128())) !=
        0xFFFF)
      break;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(chars, chars));
  }
  // The last few of a text of eight or more: its last eight again, in place of a letter loop.
  if (k < size && k + 8 > size && size >= 8) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + size - 8));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(chars, high), _mm_setzero_si128())) ==
        0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + size - 8), _mm_packus_epi16(chars, chars));
      return size;
    }
  }
#endif
  for (; k < size && text[k] < 0x80; ++k) out[k] = static_cast<char>(text[k]);
  return k;
}

// Narrows `text` at `at`, where room is made for it, and moves `at` past that room: false when
// the text goes beyond ASCII (only the letters of memo texts do).
[[gnu::always_inline]] inline bool NarrowedInto(char*& at, StringView text) {
  const bool ascii = NarrowAscii(text.data(), text.size(), at) == text.size();
  at += text.size();
  return ascii;
}

// A tag that goes beyond ASCII, written again from `start` through the converter.
void RewriteAsUtf8(TfrxPackedText& out, size_t start, std::initializer_list<StringView> pieces) {
  out.resize(start);
  for (StringView piece : pieces) {
    const std::string bytes = StringToUtf8(piece);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
}

}  // namespace

// The tags are written with one growth of the text each, narrowed in place: a growth per piece
// cost more than the narrowing.
void TfrxXMLItem::WritePackedTag(StringView name, StringView text, bool empty) {
  if (!FItems.empty()) throw EInvalidOperation(u"Packed children beside child items");
  if (!FPacked) FPacked = std::make_unique<TfrxPackedChildren>();
  TfrxPackedText& out = FPacked->Text;
  const size_t start = out.size();
  if (FPacked->Open.empty()) FPacked->Starts.push_back(static_cast<std::uint32_t>(start));
  // As the writer writes a start tag, so that packed and written elements read back alike.
  const bool blank = !text.empty() && text[0] != ' ';
  out.resize(start + name.size() + blank + text.size() + 2 + empty);
  char* at = out.data() + start;
  *at++ = '<';
  bool ascii = NarrowedInto(at, name);
  if (blank) *at++ = ' ';
  ascii = NarrowedInto(at, text) && ascii;
  if (empty) *at++ = '/';
  *at = '>';
  if (!ascii)
    RewriteAsUtf8(out, start, {u"<", name, blank ? u" " : u"", text, empty ? u"/>" : u">"});
}

void TfrxXMLItem::OpenPacked(StringView name, StringView text) {
  WritePackedTag(name, text, false);
  FPacked->Open.push_back(FPacked->Text.size() - 1);
}

void TfrxXMLItem::AddPacked(StringView name, StringView text) { WritePackedTag(name, text, true); }

void TfrxXMLItem::ClosePacked(StringView name) {
  TfrxPackedText& out = FPacked->Text;
  const size_t mark = FPacked->Open.back();
  FPacked->Open.pop_back();
  if (out.size() == mark + 1) {
    out.back() = '/';
    out.push_back('>');
    return;
  }
  const size_t start = out.size();
  out.resize(start + name.size() + 3);
  char* at = out.data() + start;
  *at++ = '<';
  *at++ = '/';
  const bool ascii = NarrowedInto(at, name);
  *at = '>';
  if (!ascii) RewriteAsUtf8(out, start, {u"</", name, u">"});
}

void TfrxXMLItem::ReservePackedLike(const TfrxXMLItem& like) {
  if (!FItems.empty() || !like.FPacked) return;
  if (!FPacked) FPacked = std::make_unique<TfrxPackedChildren>();
  const TfrxPackedChildren& their = *like.FPacked;
  // A room kept from an earlier page stays as it is while it holds the last page: growing it by
  // a little would double it.
  if (FPacked->Text.capacity() < their.Text.size())
    FPacked->Text.reserve(their.Text.size() + their.Text.size() / 8);
  if (FPacked->Starts.capacity() < their.Starts.size())
    FPacked->Starts.reserve(their.Starts.size() + their.Starts.size() / 8);
  FPacked->Open.reserve(their.Open.capacity());
}

std::unique_ptr<TfrxPackedChildren> TfrxXMLItem::TakePackedRoom() {
  std::unique_ptr<TfrxPackedChildren> room = std::move(FPacked);
  if (room) {
    room->Text.clear();
    room->Starts.clear();
    room->Open.clear();
  }
  return room;
}

void TfrxXMLItem::GivePackedRoom(std::unique_ptr<TfrxPackedChildren> room) {
  if (Count() > 0) throw EInvalidOperation(u"Packed room for an item with children");
  FPacked = std::move(room);
}

std::string_view TfrxXMLItem::PackedText() const {
  return FPacked ? std::string_view(FPacked->Text.data(), FPacked->Text.size()) : std::string_view();
}

void TfrxXMLItem::Unpack() const {
  if (!FPacked) return;
  std::unique_ptr<TfrxPackedChildren> packed = std::move(FPacked);
  auto self = const_cast<TfrxXMLItem*>(this);
  try {
    TMemoryStream stream;
    stream.WriteBuffer(packed->Text.data(), static_cast<std::int64_t>(packed->Text.size()));
    stream.SetPosition(0);
    TfrxXMLReader reader(stream);
    for (;;) {
      auto child = std::make_unique<TfrxXMLItem>();
      if (!reader.ReadRootItem(*child)) break;
      self->AddItem(child.release());
    }
  } catch (...) {
    // Children that cannot be read as items stay packed: nothing of them is lost.
    self->Clear();
    FPacked = std::move(packed);
    throw;
  }
}

TfrxXMLItem* TfrxXMLItem::Add() {
  auto item = std::make_unique<TfrxXMLItem>();
  AddItem(item.get());
  return item.release();
}

TfrxXMLItem* TfrxXMLItem::Add(const String& name) {
  TfrxXMLItem* item = Add();
  item->FName = name;
  return item;
}

void TfrxXMLItem::AddItem(TfrxXMLItem* item) {
  Unpack();
  item->Detach();
  FItems.push_back(item);
  item->FParent = this;
}

void TfrxXMLItem::InsertItem(int index, TfrxXMLItem* item) {
  AddItem(item);
  if (index < 0 || index >= Count())
    IndexError(index);
  std::rotate(FItems.begin() + index, FItems.end() - 1, FItems.end());
}

int TfrxXMLItem::Find(StringView name) const {
  Unpack();
  for (int i = 0; i < Count(); ++i)
    if (SameText(FItems[i]->FName, name)) return i;
  return -1;
}

TfrxXMLItem* TfrxXMLItem::FindItem(const String& name) {
  const int i = Find(name);
  return i >= 0 ? FItems[i] : Add(name);
}

int TfrxXMLItem::IndexOf(const TfrxXMLItem* item) const {
  Unpack();
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TfrxXMLItem* TfrxXMLItem::Root() {
  TfrxXMLItem* item = this;
  while (item->FParent != nullptr) item = item->FParent;
  return item;
}

size_t TfrxXMLItem::FindProp(StringView name) const {
  // An attribute starts the text or follows a space and runs name="..."; values never hold a
  // bare quote, so the pattern cannot match inside one.
  const size_t n = name.size();
  for (size_t i = 0; i + n + 2 <= FText.size(); ++i) {
    if ((i == 0 || FText[i - 1] == ' ') && FText[i + n] == '=' && FText[i + n + 1] == '"' &&
        SameText(StringView(FText).substr(i, n), name))
      return i;
  }
  return String::npos;
}

String TfrxXMLItem::Prop(StringView name) const {
  const size_t at = FindProp(name);
  if (at == String::npos) return String();
  const size_t start = at + name.size() + 2;
  const size_t end = FText.find('"', start);
  return DecodeXMLText(StringView(FText).substr(start, end == String::npos ? String::npos : end - start));
}

bool TfrxXMLItem::PropExists(StringView name) const { return FindProp(name) != String::npos; }

void TfrxXMLItem::SetProp(StringView name, StringView value) {
  size_t at = FindProp(name);
  if (at != String::npos) {
    const size_t end = FText.find('"', at + name.size() + 2);
    FText.erase(at, end == String::npos ? String::npos : end - at + 1);
  } else {
    at = FText.size();
  }
  String attribute;
  if (at > 0 && FText[at - 1] != ' ') attribute.push_back(' ');
  attribute.append(name);
  attribute += u"=\"";
  attribute += EncodeXMLText(value);
  attribute.push_back('"');
  FText.insert(at, attribute);
}

void TfrxXMLItem::DeleteProp(StringView name) {
  const size_t at = FindProp(name);
  if (at == String::npos) return;
  SetProp(name, u"");
  // name="" and the space after it
  FText.erase(at, name.size() + 4);
}

// ---- TfrxPackedRooms ----

namespace {

size_t RoomBytes(const TfrxPackedChildren& room) {
  return room.Text.capacity() + room.Starts.capacity() * sizeof(std::uint32_t) +
         room.Open.capacity() * sizeof(size_t);
}

}  // namespace

void TfrxPackedRooms::TakeChildRooms(TfrxXMLItem& parent) {
  for (int i = parent.Count() - 1; i >= 0; --i) {
    std::unique_ptr<TfrxPackedChildren> room = parent.Items(i)->TakePackedRoom();
    if (!room) continue;
    const size_t bytes = RoomBytes(*room);
    if (FBytes + bytes > kMostKept) return;
    FBytes += bytes;
    FRooms.push_back(std::move(room));
  }
}

void TfrxPackedRooms::Lend(TfrxXMLItem& item) {
  if (FRooms.empty()) return;
  FBytes -= RoomBytes(*FRooms.back());
  item.GivePackedRoom(std::move(FRooms.back()));
  FRooms.pop_back();
}

// ---- TfrxXMLReader ----

TfrxXMLReader::TfrxXMLReader(TStream& stream)
    : FStream(stream), FBuffer(new Byte[kBufferSize]), FPosition(stream.Position()), FSize(stream.Size()) {}

TfrxXMLReader::~TfrxXMLReader() {
  try {
    FStream.SetPosition(FPosition);
  } catch (const Exception&) {
    // Only the convenience of a positioned stream is lost.
  }
}

void TfrxXMLReader::RaiseException() { throw TfrxInvalidXMLException(kInvalidFileFormat); }

void TfrxXMLReader::SetPosition(std::int64_t offset) {
  FStream.SetPosition(offset);
  FPosition = offset;
  FBufPos = FBufEnd = 0;
}

bool TfrxXMLReader::ReadByte(Byte& b) {
  if (FBufPos == FBufEnd) {
    const std::int64_t left = FSize - FPosition;
    if (left <= 0) return false;
    const std::int64_t n = FStream.Read(FBuffer.get(), std::min<std::int64_t>(left, kBufferSize));
    if (n <= 0) return false;
    FBufPos = 0;
    FBufEnd = static_cast<int>(n);
  }
  b = FBuffer[FBufPos++];
  ++FPosition;
  return true;
}

void TfrxXMLReader::ReadTag(std::string& name, std::string& text) {
  name.clear();
  text.clear();
  std::string tag;
  Byte b;
  for (;;) {
    do {
      if (!ReadByte(b)) return;
    } while (b != '<');
    tag.clear();
    bool comment = false;
    int dashes = 0;
    for (;;) {
      if (!ReadByte(b)) RaiseException();
      if (comment) {
        if (b == '>' && dashes == 2) break;
        dashes = b != '-' ? 0 : dashes == 2 ? 1 : dashes + 1;
        continue;
      }
      if (b == '>') break;
      if (b == '<') RaiseException();
      tag.push_back(static_cast<char>(b));
      if (tag == "!--") comment = true;
    }
    if (!comment) break;
  }
  if (!tag.empty() && tag.back() == ' ') tag.pop_back();
  if (tag.empty()) RaiseException();
  const size_t space = tag.find(' ');
  name = tag.substr(0, space);
  if (space != std::string::npos) text = tag.substr(space + 1);
}

void TfrxXMLReader::ReadHeader() {
  std::string name, text;
  ReadTag(name, text);
  if (!name.starts_with("?xml")) RaiseException();
  const size_t at = text.find("version=");
  if (at != std::string::npos && at + 9 > text.size()) RaiseException();  // no value after "="
  const std::string version = at == std::string::npos ? std::string() : text.substr(at + 9, 3);
  FOldFormat = version == "1.0" && text.find("standalone=") == std::string::npos;
}

void TfrxXMLReader::SetNameAndText(TfrxXMLItem& item, const std::string& name, const std::string& text) {
  item.FName = AnsiToString(name);
  item.FText = FOldFormat ? AnsiToString(text) : Utf8ToString(text);
}

void TfrxXMLReader::FinishItem(TfrxXMLItem& item, std::int64_t start, bool readChildren) {
  const size_t mark = FindUnloadMark(item.FText);
  if (mark == String::npos) return;
  if (mark > 0) {
    item.FText.erase(mark - 1, 7);  // with the space before it
  } else {
    item.FText.erase(0, item.FText.size() > 6 && item.FText[6] == ' ' ? 7 : 6);
  }
  if (readChildren) return;
  item.FUnloadable = true;
  item.Clear();
  item.FOffset = start;
  item.FSwapped = false;
}

namespace {

// Strips the "/" of an empty-element tag; true when it was one.
bool StripEmptyMark(std::string& name, std::string& text) {
  if (!name.empty() && name.back() == '/') {
    name.pop_back();
    return true;
  }
  if (!text.empty() && text.back() == '/') {
    text.pop_back();
    return true;
  }
  return false;
}

}  // namespace

bool TfrxXMLReader::ReadRootItem(TfrxXMLItem& item, bool readChildren) {
  struct OpenElement {
    TfrxXMLItem* item;
    std::int64_t start;
  };
  std::string name, text;
  std::int64_t start = FPosition;
  ReadTag(name, text);
  if (name.empty()) return false;
  if (name[0] == '/') RaiseException();
  bool empty = StripEmptyMark(name, text);
  if (item.FName.empty()) SetNameAndText(item, name, text);
  // Elements still open, innermost last; kept on the heap so nesting depth costs no stack.
  std::vector<OpenElement> open;
  if (empty) {
    FinishItem(item, start, readChildren);
    return true;
  }
  open.push_back({&item, start});
  while (!open.empty()) {
    start = FPosition;
    ReadTag(name, text);
    if (name.empty()) RaiseException();  // the stream ends inside open elements
    if (name[0] == '/') {
      const OpenElement closed = open.back();
      if (!SameText(AnsiToString(std::string_view(name).substr(1)), closed.item->FName)) RaiseException();
      open.pop_back();
      FinishItem(*closed.item, closed.start, readChildren);
      continue;
    }
    empty = StripEmptyMark(name, text);
    TfrxXMLItem* child = open.back().item->Add();
    SetNameAndText(*child, name, text);
    if (empty) {
      FinishItem(*child, start, readChildren);
    } else {
      open.push_back({child, start});
    }
  }
  return true;
}

// Reads the children of an item that is not loaded back from the stream they were left in:
// the document's source after a partial load, or its swap file (always UTF-8).
bool ReadItemBack(TfrxXMLItem& item, TStream* sourceStream, TStream* tempStream,
                  bool sourceOldFormat) {
  if (!item.FUnloadable || item.FLoaded) return false;
  TStream* stream = item.FSwapped ? tempStream : sourceStream;
  if (stream == nullptr) return false;
  TfrxXMLReader reader(*stream);
  reader.SetOldFormat(!item.FSwapped && sourceOldFormat);
  reader.SetPosition(item.FOffset);
  if (!reader.ReadRootItem(item, true)) reader.RaiseException();
  item.FLoaded = true;
  return true;
}

// ---- TfrxXMLWriter ----

namespace {

const std::string kHeader = R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>)";
constexpr size_t kWriteBlock = 4096;

}  // namespace

void TfrxXMLWriter::SetSourceStreams(TStream* sourceStream, TStream* tempStream,
                                     bool sourceOldFormat) {
  FSourceStream = sourceStream;
  FTempStream = tempStream;
  FSourceOldFormat = sourceOldFormat;
}

void TfrxXMLWriter::WriteLine(std::string_view line) {
  FBuffer += line;
  if (FAutoIndent) FBuffer += "\r\n";
  if (FBuffer.size() > kWriteBlock) Flush();
}

void TfrxXMLWriter::Flush() {
  if (FBuffer.empty()) return;
  // Reading items back may have moved the target when it is also the swap file.
  if (FStream.Position() != FOutPos) FStream.SetPosition(FOutPos);
  FStream.WriteBuffer(FBuffer.data(), static_cast<std::int64_t>(FBuffer.size()));
  FOutPos += static_cast<std::int64_t>(FBuffer.size());
  FBuffer.clear();
}

void TfrxXMLWriter::WriteHeader() {
  WriteLine(kHeader);
  Flush();
}

std::string TfrxXMLWriter::StartTag(const TfrxXMLItem& item, int level) const {
  std::string attributes;
  if (!item.Text().empty() || item.Unloadable()) {
    attributes = StringToUtf8(item.Text());
    if (attributes.empty() || attributes[0] != ' ') attributes.insert(0, 1, ' ');
    if (item.Unloadable()) {
      if (attributes.back() != ' ') attributes.push_back(' ');
      attributes += "ld=\"0\"";
    }
  }
  const std::string name = StringToAnsi(item.Name());
  std::string line = FAutoIndent ? std::string(level, ' ') : std::string();
  line += '<' + name + attributes;
  if (item.Count() > 0) {
    line += '>';
  } else if (!item.Value().empty()) {
    line += '>' + StringToUtf8(item.Value()) + "</" + name + '>';
  } else {
    line += "/>";
  }
  return line;
}

void TfrxXMLWriter::WriteRootItem(TfrxXMLItem& item) {
  struct Pending {
    TfrxXMLItem* item;
    int level;
    int next;       // index of the next child to write
    bool readBack;  // its children were read back for writing and are freed afterwards
  };
  // Walks the tree with a heap stack, so that nesting depth costs no machine stack.
  std::vector<Pending> stack;
  auto enter = [&](TfrxXMLItem* it, int level) {
    const bool readBack = ReadItemBack(*it, FSourceStream, FTempStream, FSourceOldFormat);
    WriteLine(StartTag(*it, level));
    int next = 0;
    if (!it->PackedText().empty()) {
      WriteLine(it->PackedText());
      next = it->Count();
    }
    stack.push_back({it, level, next, readBack});
  };
  enter(&item, 0);
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (top.next < top.item->Count()) {
      TfrxXMLItem* child = top.item->Items(top.next++);
      enter(child, top.level + 2);
      continue;
    }
    if (top.item->Count() > 0) {
      WriteLine((FAutoIndent ? std::string(top.level, ' ') : std::string()) + "</" + StringToAnsi(top.item->Name()) + '>');
    }
    if (top.readBack) top.item->Clear();
    stack.pop_back();
  }
  Flush();
}

// ---- TfrxXMLDocument ----

TfrxXMLDocument::TfrxXMLDocument() : FRoot(std::make_unique<TfrxXMLItem>()) {}

TfrxXMLDocument::~TfrxXMLDocument() { ReleaseStreams(); }

void TfrxXMLDocument::Clear() {
  FRoot->Clear();
  ReleaseStreams();
}

void TfrxXMLDocument::ReleaseStreams() {
  FSourceStream.reset();
  FTempStream.reset();
  if (!FTempFile.empty()) DeleteFile(FTempFile);
  FTempFile.clear();
}

namespace {

// Reads the header and the root element into `root`, a fresh item; `oldFormat` is set from the
// header before the root is read.
void ReadDocument(TStream& stream, TfrxXMLItem& root, bool allowPartialLoading, bool& oldFormat) {
  TfrxXMLReader reader(stream);
  reader.ReadHeader();
  oldFormat = reader.OldFormat();
  reader.ReadRootItem(root, !allowPartialLoading);
}

}  // namespace

void TfrxXMLDocument::ResetRoot() {
  // A name left from an earlier load would make the reader keep it.
  TfrxXMLItem& root = *FRoot;
  root.Clear();
  root.FName.clear();
  root.FText.clear();
  root.FValue.clear();
  root.FUnloadable = false;
  root.FLoaded = true;
  root.FSwapped = false;
  root.FOffset = 0;
}

void TfrxXMLDocument::TakeRoot(TfrxXMLItem& read) {
  ResetRoot();
  TfrxXMLItem& root = *FRoot;
  std::swap(root.FItems, read.FItems);
  std::swap(root.FPacked, read.FPacked);
  for (TfrxXMLItem* child : root.FItems) child->FParent = &root;
  std::swap(root.FName, read.FName);
  std::swap(root.FText, read.FText);
  std::swap(root.FValue, read.FValue);
  std::swap(root.FLoaded, read.FLoaded);
  std::swap(root.FUnloadable, read.FUnloadable);
  std::swap(root.FSwapped, read.FSwapped);
  std::swap(root.FOffset, read.FOffset);
}

void TfrxXMLDocument::ReadFrom(TStream& stream, bool allowPartialLoading) {
  ReleaseStreams();
  ResetRoot();
  ReadDocument(stream, *FRoot, allowPartialLoading, FOldVersion);
}

void TfrxXMLDocument::LoadFromStream(TStream& stream) { ReadFrom(stream, false); }

void TfrxXMLDocument::LoadFromStream(std::unique_ptr<TStream> stream, bool allowPartialLoading) {
  ReadFrom(*stream, allowPartialLoading);
  if (allowPartialLoading) FSourceStream = std::move(stream);
}

void TfrxXMLDocument::SaveToStream(TStream& stream) {
  TfrxXMLWriter writer(stream);
  writer.SetAutoIndent(FAutoIndent);
  writer.SetSourceStreams(FSourceStream.get(), FTempStream.get(), FOldVersion);
  writer.WriteHeader();
  if (!FRoot->Name().empty()) writer.WriteRootItem(*FRoot);
}

void TfrxXMLDocument::LoadFromFile(const String& fileName) {
  LoadFromStream(std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite), true);
}

void TfrxXMLDocument::SaveToFile(const String& fileName) {
  TFileReplacement file(fileName);
  // The saved file becomes the source of the bodies not read yet, read on a handle opened before
  // the move that goes on through it: once the file is in place nothing opens it by name, which
  // another program may hold or have moved away by then. All that can fail is done before the
  // move; the document changes once the file is in place, or, when the move fails after the
  // source was let go, reads every body from the copy. The handle closes before `file` goes,
  // which deletes the copy of a save that failed.
  std::unique_ptr<TStream> saved;
  TfrxXMLItem savedRoot;
  bool savedOldFormat;
  try {
    SaveToStream(file.Stream());
    saved = file.OpenForReading();
    ReadDocument(*saved, savedRoot, true, savedOldFormat);
  } catch (const TfrxInvalidXMLException& e) {
    // A body of the source that does not read, or a copy that does not read back as written.
    throw TfrxInvalidXMLException(CannotCreateFileText(fileName, e.Message()));
  }
  // The source may be the target itself, opened or saved to before, and Windows refuses to
  // replace a file that any handle holds open. The saved copy holds every body the source held,
  // so the source can go whatever it is; should the move fail, the bodies are read from that
  // copy, never again from a name that another program may have taken meanwhile.
  const bool hadSource = FSourceStream != nullptr;
  FSourceStream.reset();
  try {
    file.Commit();
  } catch (...) {
    if (hadSource) {
      saved->SetPosition(0);
      ReadFrom(*saved, false);
    }
    throw;
  }
  ReleaseStreams();
  TakeRoot(savedRoot);
  FOldVersion = savedOldFormat;
  FSourceStream = std::move(saved);
}

void TfrxXMLDocument::LoadItem(TfrxXMLItem& item) {
  ReadItemBack(item, FSourceStream.get(), FTempStream.get(), FOldVersion);
}

void TfrxXMLDocument::TakeAsCurrentFormat() {
  // A work list: deep documents must not exhaust the stack.
  std::vector<TfrxXMLItem*> pending{FRoot.get()};
  while (!pending.empty()) {
    TfrxXMLItem* item = pending.back();
    pending.pop_back();
    LoadItem(*item);
    for (int i = 0; i < item->Count(); ++i) pending.push_back(item->Items(i));
  }
  FOldVersion = false;
}

void TfrxXMLDocument::CreateTempFile() {
  const String folder = !FTempDir.empty() && DirectoryExists(FTempDir) ? FTempDir : String();
  const String name = CreateTempFileNameIn(folder);
  try {
    FTempStream = std::make_unique<TFileStream>(name, fmOpenReadWrite | fmShareExclusive);
  } catch (...) {
    DeleteFile(name);
    throw;
  }
  FTempFile = name;
}

void TfrxXMLDocument::UnloadItem(TfrxXMLItem& item) {
  if (!item.FLoaded || !item.FUnloadable) return;
  if (!FTempStream) CreateTempFile();
  const std::int64_t offset = FTempStream->Seek(0, soEnd);
  TfrxXMLWriter writer(*FTempStream);
  writer.SetSourceStreams(FSourceStream.get(), FTempStream.get(), FOldVersion);
  writer.WriteRootItem(item);
  item.Clear();
  item.FOffset = offset;
  item.FSwapped = true;
}
