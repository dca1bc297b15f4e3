// The script XML model: attribute escaping, item tree operations, and the buffered reader and
// writer.
#include "script/fs_xml.h"

#include <algorithm>

#include "base/codepages.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "base/vectorutils.h"

namespace {

// Only a to z are folded; every other character is compared as it is.
Char FoldAscii(Char c) { return c >= u'a' && c <= u'z' ? static_cast<Char>(c - 32) : c; }

bool SameAsciiAt(StringView text, size_t at, StringView what) {
  // A match that would run past the end of `text` is refused.
  if (at + what.size() > text.size()) return false;
  for (size_t i = 0; i < what.size(); ++i)
    if (FoldAscii(text[at + i]) != FoldAscii(what[i])) return false;
  return true;
}

// Where the attribute `name` starts in `text` (its first letter), or npos. The pattern begins
// with a blank so that "os" is not found inside "pos".
size_t FindAttribute(StringView text, StringView name) {
  // An empty name is never found.
  if (name.empty()) return String::npos;
  for (size_t i = 0; i + name.size() + 2 <= text.size() + 1; ++i) {
    // The name must start the text or follow a space. In `pos="1" os="2"`, "os" at index 1 follows
    // 'p' and is skipped, so it is found at 8.
    bool blank = i == 0 || text[i - 1] == u' ';
    if (!blank || !SameAsciiAt(text, i, name)) continue;
    size_t after = i + name.size();
    if (after + 1 < text.size() + 1 && text[after] == u'=' && text[after + 1] == u'"') return i;
  }
  return String::npos;
}

// Every "&" is written as a character reference too, so that a value holding "&#65;" or
// "&quot;" reads back as written and the file stays well-formed XML.
String Escape(StringView value) {
  // Each special character becomes a decimal reference: "a<b" gives "a&#60;b", and a newline gives
  // "&#10;".
  String result;
  result.reserve(value.size());
  for (Char c : value) {
    if (c == u'\n' || c == u'\r' || c == u'"' || c == u'<' || c == u'>' || c == u'&') {
      result += u"&#";
      result += IntToStr(c);
      result += u';';
    } else {
      result += c;
    }
  }
  return result;
}

// Only "&quot;" and decimal "&#N;" are decoded. Any other '&' sequence, such as "&amp;", is copied
// as written.
String Unescape(StringView value) {
  String result;
  result.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    Char c = value[i];
    if (c == u'&') {
      if (value.substr(i + 1, 5) == u"quot;") {
        result += u'"';
        i += 5;
        continue;
      }
      if (i + 1 < value.size() && value[i + 1] == u'#') {
        size_t j = i + 2;
        std::uint32_t code = 0;
        // The loop stops once the code passes 0x10FFFF, so a long run of digits cannot overflow.
        // The check below then fails, the '&' is copied literally and the digits follow as text.
        while (j < value.size() && value[j] >= u'0' && value[j] <= u'9' && code <= 0x10FFFF)
          code = code * 10 + (value[j++] - u'0');
        if (j > i + 2 && j < value.size() && value[j] == u';' && code <= 0x10FFFF) {
          // Codes above 0xFFFF become a surrogate pair. For example, &#128512; (0x1F600) gives
          // 0xD83D then 0xDE00.
          if (code > 0xFFFF) {
            code -= 0x10000;
            result += static_cast<Char>(0xD800 + (code >> 10));
            result += static_cast<Char>(0xDC00 + (code & 0x3FF));
          } else {
            result += static_cast<Char>(code);
          }
          i = j;
          continue;
        }
      }
    }
    result += c;
  }
  return result;
}

}  // namespace

// TfsXMLItem

TfsXMLItem::~TfsXMLItem() {
  // Children are freed first. Each child's destructor detaches it, which is what lets Clear's loop
  // end. Then this item leaves its own parent's list.
  Clear();
  Detach();
}

void TfsXMLItem::Detach() {
  if (FParent != nullptr) {
    // The parent's list drops this item, which is what lets the parent's Clear loop end.
    EraseLast(FParent->FItems, this);
    FParent = nullptr;
  }
}

TfsXMLItem* TfsXMLItem::Add() {
  auto item = new TfsXMLItem;
  AddItem(item);
  return item;
}

void TfsXMLItem::AddItem(TfsXMLItem* item) { InsertItem(Count(), item); }

void TfsXMLItem::InsertItem(int index, TfsXMLItem* item) {
  // An item under itself would make a cycle that no walk and no destruction ends.
  for (const TfsXMLItem* up = this; up != nullptr; up = up->FParent)
    if (up == item) throw Exception(u"An XML item cannot hold itself or an item above it");
  // Detaching comes before clamping, because moving an item within the same parent shrinks Count
  // first.
  item->Detach();
  // An index out of range is clamped: -5 inserts first, and 100 appends.
  index = std::clamp(index, 0, Count());
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
}

void TfsXMLItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

TfsXMLItem* TfsXMLItem::Items(int index) const {
  // This accessor checks bounds and throws EListError; the other members index FItems directly.
  if (index < 0 || index >= Count())
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FItems[index];
}

int TfsXMLItem::Find(StringView name) const {
  // Names are compared case-insensitively, and the first match wins.
  for (int i = 0; i < Count(); ++i)
    if (AnsiSameText(FItems[i]->FName, name)) return i;
  return -1;
}

TfsXMLItem* TfsXMLItem::FindItem(StringView name) {
  int i = Find(name);
  if (i >= 0) return FItems[i];
  // A missing name adds a new child with that name, so the result is never null.
  TfsXMLItem* item = Add();
  item->FName = String(name);
  return item;
}

int TfsXMLItem::IndexOf(const TfsXMLItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TfsXMLItem* TfsXMLItem::Root() {
  TfsXMLItem* item = this;
  while (item->FParent != nullptr) item = item->FParent;
  return item;
}

void TfsXMLItem::SetParent(TfsXMLItem* parent) {
  // Only the old parent's list is updated. The new parent's FItems does not gain this item, so
  // that parent's Count does not include it.
  Detach();
  FParent = parent;
}

String TfsXMLItem::Prop(StringView name) const {
  size_t at = FindAttribute(FText, name);
  // A missing attribute gives an empty string, just as an empty value does; PropExists tells the
  // two apart.
  if (at == String::npos) return {};
  // The value starts after the name, '=' and the opening quote, hence name.size() + 2. It ends at
  // the next quote, or at the end of the text when there is none.
  size_t start = at + name.size() + 2;
  size_t end = FText.find(u'"', start);
  return Unescape(StringView(FText).substr(start, end == String::npos ? String::npos : end - start));
}

bool TfsXMLItem::PropExists(StringView name) const {
  return FindAttribute(FText, name) != String::npos;
}

void TfsXMLItem::SetProp(StringView name, StringView value) {
  String pair = String(name) + u"=\"" + Escape(value) + u'"';
  size_t at = FindAttribute(FText, name);
  if (at != String::npos) {
    size_t end = FText.find(u'"', at + name.size() + 2);
    // The whole old pair, closing quote included, is replaced. With no closing quote, everything
    // to the end of the text is replaced.
    FText.replace(at, end == String::npos ? String::npos : end + 1 - at, pair);
    return;
  }
  // New pairs are separated by one space: `a="1"` with b set to x gives `a="1" b="x"`.
  if (!FText.empty() && FText.back() != u' ') FText += u' ';
  FText += pair;
}

void TfsXMLItem::Assign(const TfsXMLItem* source) {
  Clear();
  // With a null source only the children are cleared; the name, text and data stay.
  if (source == nullptr) return;
  FName = source->FName;
  FText = source->FText;
  FData = source->FData;
  // Children are copied deeply, each through a new item that Add attaches here.
  for (const TfsXMLItem* child : source->FItems) Add()->Assign(child);
}

// TfsXMLDocument

TfsXMLDocument::TfsXMLDocument() : FRoot(new TfsXMLItem) {}

TfsXMLDocument::~TfsXMLDocument() { delete FRoot; }

void TfsXMLDocument::LoadFromStream(TStream& stream) {
  // The header must come before the root; the reader fails on anything else.
  Clear();
  TfsXMLReader reader(stream);
  reader.ReadHeader();
  reader.ReadRootItem(FRoot);
}

void TfsXMLDocument::SaveToStream(TStream& stream) const {
  TfsXMLWriter writer(stream);
  writer.SetAutoIndent(FAutoIndent);
  writer.WriteHeader();
  writer.WriteRootItem(FRoot);
}

void TfsXMLDocument::LoadFromFile(const String& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TfsXMLDocument::SaveToFile(const String& fileName) const {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(stream);
}

// TfsXMLReader

TfsXMLReader::TfsXMLReader(TStream& stream)
    : FPosition(stream.Position()), FSize(stream.Size()), FStream(stream) {}

TfsXMLReader::~TfsXMLReader() {
  try {
    // FPosition counts the bytes handed out, not the bytes buffered, so the stream is left just
    // after the last byte the reader used.
    FStream.SetPosition(FPosition);
  } catch (const Exception&) {
    // A stream that cannot seek back keeps the read-ahead position; nothing else is at stake.
  }
}

void TfsXMLReader::RaiseException() { throw Exception(u"Invalid file format"); }

int TfsXMLReader::NextByte() {
  if (FBufPos == FBufEnd) {
    // Reading stops at the size taken when the reader was made, even if the stream has grown
    // since.
    if (FPosition >= FSize) return -1;
    FBufEnd = static_cast<int>(FStream.Read(FBuffer, sizeof FBuffer));
    FBufPos = 0;
    if (FBufEnd <= 0) {
      FBufEnd = 0;
      return -1;
    }
  }
  ++FPosition;
  // Bytes are returned as 0 to 255, so -1 is free to mark the end.
  return FBuffer[FBufPos++];
}

bool TfsXMLReader::ReadTag(String& name, String& text, bool& empty) {
  // Text between tags is skipped until the next '<'. An end of data there returns false; an end
  // inside a tag, or a '<' inside one, raises.
  std::string tag;
  for (;;) {
    int c;
    do {
      c = NextByte();
      if (c < 0) return false;
    } while (c != '<');
    tag.clear();
    bool comment = false;
    int dashes = 0;
    for (;;) {
      c = NextByte();
      if (c < 0) RaiseException();
      if (comment) {
        // A comment ends at a '>' right after two or more dashes. The loop then looks for the next
        // tag, so comments never reach the caller.
        if (c == '>' && dashes >= 2) break;
        dashes = c == '-' ? dashes + 1 : 0;
        continue;
      }
      if (c == '>') break;
      if (c == '<') RaiseException();
      tag += static_cast<char>(c);
      if (tag == "!--") comment = true;
    }
    if (!comment) break;
  }
  while (!tag.empty() && tag.back() == ' ') tag.pop_back();
  // "br /" gives an empty element named "br". A lone "/" is not empty, and neither is a closing
  // tag.
  empty = tag.size() > 1 && tag.back() == '/' && tag.front() != '/';
  if (empty) {
    tag.pop_back();
    while (!tag.empty() && tag.back() == ' ') tag.pop_back();
  }
  size_t space = tag.find(' ');
  // The name is read as ANSI and the attribute text as UTF-8, matching what WriteItem produces.
  name = AnsiToString(std::string_view(tag).substr(0, space));
  text = space == std::string::npos ? String()
                                    : Utf8ToString(std::string_view(tag).substr(space + 1));
  return true;
}

void TfsXMLReader::ReadHeader() {
  String name, text;
  bool empty;
  // The first tag must begin with "?xml".
  if (!ReadTag(name, text, empty) || name.compare(0, 4, u"?xml") != 0) RaiseException();
}

void TfsXMLReader::ReadRootItem(TfsXMLItem* item) {
  String name, text;
  bool empty;
  // The root must be an opening tag, not a closing one.
  if (!ReadTag(name, text, empty) || name.empty() || name[0] == u'/') RaiseException();
  item->SetName(name);
  item->SetText(text);
  if (!empty) ReadItems(item, 1);
}

// A document that ends inside open elements is refused: a truncated program must not load as
// a shorter one.
void TfsXMLReader::ReadItems(TfsXMLItem* parent, int depth) {
  String name, text;
  bool empty;
  for (;;) {
    if (!ReadTag(name, text, empty)) RaiseException();
    if (name.empty() || name[0] == u'/') {
      // A closing tag must match its parent's name case-insensitively. In "<a><b></a>", the "</a>"
      // under b raises.
      if (name.empty() || !AnsiSameText(StringView(name).substr(1), parent->Name()))
        RaiseException();
      return;
    }
    TfsXMLItem* item = parent->Add();
    item->SetName(name);
    item->SetText(text);
    if (!empty) {
      // The root's children are at depth 1, so nesting deeper than MaxDepth is refused rather than
      // recursed into.
      if (depth >= MaxDepth) RaiseException();
      ReadItems(item, depth + 1);
    }
  }
}

// TfsXMLWriter

void TfsXMLWriter::WriteHeader() {
  FBuffer += "<?xml version=\"1.0\"?>\r\n";
}

void TfsXMLWriter::WriteRootItem(const TfsXMLItem* item) {
  WriteItem(item, 0);
  Flush();
}

void TfsXMLWriter::WriteLine(const std::string& line, int level) {
  // Without auto-indent, tags are written one after another with no line breaks.
  if (FAutoIndent) FBuffer.append(static_cast<size_t>(level) * 2, ' ');
  FBuffer += line;
  if (FAutoIndent) FBuffer += "\r\n";
  // The buffer goes to the stream once it passes 4096 bytes; WriteRootItem flushes the rest.
  if (FBuffer.size() > 4096) Flush();
}

void TfsXMLWriter::WriteItem(const TfsXMLItem* item, int level) {
  std::string name = StringToAnsi(item->Name());
  std::string tag = "<" + name;
  if (!item->Text().empty()) {
    // A space separates name and text unless the text already starts with one.
    if (item->Text()[0] != u' ') tag += ' ';
    tag += StringToUtf8(item->Text());
  }
  // An item with no children is written as a self-closing tag, so it reads back as empty.
  tag += item->Count() == 0 ? "/>" : ">";
  WriteLine(tag, level);
  if (item->Count() == 0) return;
  for (int i = 0; i < item->Count(); ++i) WriteItem(item->Items(i), level + 1);
  WriteLine("</" + name + ">", level);
}

void TfsXMLWriter::Flush() {
  // WriteBuffer writes the whole buffer; clearing it afterwards keeps the next flush from writing
  // it again.
  FStream.WriteBuffer(FBuffer.data(), static_cast<std::int64_t>(FBuffer.size()));
  FBuffer.clear();
}
