// String lists: text forms, name=value access and encodings for every TStrings, and the storage,
// sorting and change notification of TStringList.
#include "base/stringlist.h"

#include <algorithm>
#include <numeric>

#include "base/collation.h"
#include "base/filer.h"
#include "base/strutils.h"

namespace {

// Holds a BeginUpdate until the scope ends, also when an exception leaves it.
class TUpdateScope {
 public:
  // BeginUpdate runs in the constructor and EndUpdate in the destructor, so the pair stays
  // balanced when an exception leaves the scope.
  explicit TUpdateScope(TStrings& strings) : FStrings(strings) { FStrings.BeginUpdate(); }
  ~TUpdateScope() { FStrings.EndUpdate(); }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  TStrings& FStrings;
};

// The text from the quote at `pos` to the closing quote, with doubled quotes made single; `pos`
// moves past the closing quote, or to the end when there is none.
String ExtractQuoted(const String& text, size_t& pos, Char quote) {
  String result;
  // For the text "a""b",c with pos at 0, the result is a"b and pos ends at 6, on the comma.
  for (++pos; pos < text.size(); ++pos) {
    if (text[pos] == quote) {
      if (pos + 1 < text.size() && text[pos + 1] == quote) {
        ++pos;
      } else {
        ++pos;
        break;
      }
    }
    result.push_back(text[pos]);
  }
  return result;
}

String IndexMessage(int index) {
  return u"List index out of bounds (" + AsciiToString(std::to_string(index)) + u")";
}

}  // namespace

// --- TStrings --------------------------------------------------------------------------------

int TStrings::AddObject(const String& s, TObject* object) {
  // The new line is appended at Count through InsertObject; TStringList replaces this with its own
  // sorted-aware version.
  int index = Count();
  InsertObject(index, s, object);
  return index;
}

// The update scope makes the whole batch reach listeners as one change.
void TStrings::AddStrings(const TStrings& strings) {
  TUpdateScope update(*this);
  for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
}

// Any other TStrings is copied line by line; other sources go to the inherited Assign.
void TStrings::Assign(const TPersistent* source) {
  if (auto* strings = dynamic_cast<const TStrings*>(source)) {
    Assign(*strings);
    return;
  }
  inherited::Assign(source);
}

// Strings are written only when they differ from the ancestor's, compared line by line. With no
// ancestor, only a non-empty list is written.
void TStrings::DefineProperties(TFiler& filer) {
  inherited::DefineProperties(filer);
  bool differs;
  if (auto* ancestor = dynamic_cast<const TStrings*>(filer.Ancestor())) {
    differs = ancestor->Count() != Count();
    for (int i = 0; !differs && i < Count(); ++i) differs = ancestor->Get(i) != Get(i);
  } else {
    differs = Count() > 0;
  }
  filer.DefineProperty(
      u"Strings",
      [this](TReader& reader) {
        // Loading replaces the list: it is cleared before the stored strings are added.
        TUpdateScope update(*this);
        Clear();
        reader.ReadListBegin();
        while (!reader.EndOfList()) Add(reader.ReadString());
        reader.ReadListEnd();
      },
      [this](TWriter& writer) {
        writer.WriteListBegin();
        for (int i = 0; i < Count(); ++i) writer.WriteString(Get(i));
        writer.WriteListEnd();
      },
      differs);
}

void TStrings::Assign(const TStrings& source) {
  // Without this guard, Clear would empty the source before AddStrings read from it.
  if (&source == this) return;
  TUpdateScope update(*this);
  Clear();
  FDelimiter = source.FDelimiter;
  FQuoteChar = source.FQuoteChar;
  FStrictDelimiter = source.FStrictDelimiter;
  FNameValueSeparator = source.FNameValueSeparator;
  FDefaultEncoding = source.FDefaultEncoding;
  FWriteBOM = source.FWriteBOM;
  AddStrings(source);
}

// The base version swaps the lines through Get, Put and PutObject, keeping each object with its
// string.
void TStrings::Exchange(int index1, int index2) {
  TUpdateScope update(*this);
  String s = Get(index1);
  TObject* object = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, s);
  PutObject(index2, object);
}

// The line is deleted first, so newIndex counts positions in the list without it.
void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  TUpdateScope update(*this);
  String s = Get(curIndex);
  TObject* object = GetObject(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, s, object);
}

// The search is linear and uses CompareStrings, which ignores case in the base class.
int TStrings::IndexOf(const String& s) const {
  for (int i = 0; i < Count(); ++i) {
    if (CompareStrings(Get(i), s) == 0) return i;
  }
  return -1;
}

// Only the text before the first separator is compared, so "a=b=c" has the name "a". A line
// without a separator never matches.
int TStrings::IndexOfName(const String& name) const {
  for (int i = 0; i < Count(); ++i) {
    String s = Get(i);
    size_t separator = s.find(FNameValueSeparator);
    if (separator != String::npos && CompareStrings(s.substr(0, separator), name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i) {
    if (GetObject(i) == object) return i;
  }
  return -1;
}

// The update state is switched only by the outermost BeginUpdate; nested calls only raise the
// count.
void TStrings::BeginUpdate() {
  // The state changes while the count is still 0, so that OnChanging fires once here.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (--FUpdateCount == 0) SetUpdateState(false);
}

// Every line, including the last, gets CRLF, and an empty list gives an empty string.
String TStrings::Text() const {
  String text;
  for (int i = 0; i < Count(); ++i) text.append(Get(i)).append(u"\r\n");
  return text;
}

// Lines end at CR, LF or CRLF. "a\r\nb\n" gives ["a", "b"], and "a\n\nb" gives ["a", "", "b"]; a
// final line break adds no empty line.
void TStrings::SetText(const String& text) {
  TUpdateScope update(*this);
  Clear();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(u"\r\n", pos);
    if (end == String::npos) end = text.size();
    Add(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == u'\r') ++pos;
    if (pos < text.size() && text[pos] == u'\n') ++pos;
  }
}

String TStrings::CommaText() const { return DelimitedTextWith(u',', u'"', false); }

void TStrings::SetCommaText(const String& text) { SetDelimitedTextWith(text, u',', u'"', false); }

String TStrings::DelimitedText() const {
  return DelimitedTextWith(FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStrings::SetDelimitedText(const String& text) {
  SetDelimitedTextWith(text, FDelimiter, FQuoteChar, FStrictDelimiter);
}

// Items holding the delimiter, the quote character or (when not strict) a blank are quoted. With
// ',' and '"', the lines ["a b", "c"] give "a b" in quotes followed by ,c.
String TStrings::DelimitedTextWith(Char delimiter, Char quoteChar, bool strict) const {
  // A lone empty line is written as two quotes, so that reading gives it back.
  if (Count() == 1 && Get(0).empty()) return String(2, quoteChar);
  String result;
  for (int i = 0; i < Count(); ++i) {
    String s = Get(i);
    bool quote = std::any_of(s.begin(), s.end(), [&](Char c) {
      // NUL too: reading skips it as a blank between items.
      return c == delimiter || c == quoteChar || (!strict && c <= u' ');
    });
    if (i > 0) result.push_back(delimiter);
    result.append(quote ? AnsiQuotedStr(s, quoteChar) : s);
  }
  return result;
}

// When not strict, blanks also end an unquoted item, so "a b" reads as two items. For example, a,
// "b c", (with the trailing comma) reads as ["a", "b c", ""].
void TStrings::SetDelimitedTextWith(const String& text, Char delimiter, Char quoteChar,
                                    bool strict) {
  TUpdateScope update(*this);
  Clear();
  auto skipBlanks = [&](size_t& p) {
    if (!strict) {
      while (p < text.size() && text[p] <= u' ') ++p;
    }
  };
  size_t p = 0;
  skipBlanks(p);
  while (p < text.size()) {
    if (text[p] == quoteChar) {
      Add(ExtractQuoted(text, p, quoteChar));
    } else {
      size_t start = p;
      while (p < text.size() && (strict || text[p] > u' ') && text[p] != delimiter) ++p;
      Add(text.substr(start, p - start));
    }
    skipBlanks(p);
    if (p < text.size() && text[p] == delimiter) {
      // A delimiter at the very end stands before one more, empty, item.
      if (p + 1 == text.size()) Add(String());
      ++p;
      skipBlanks(p);
    }
  }
}

// The name is the text before the first separator, or empty when the line has none.
String TStrings::Names(int index) const {
  String s = Get(index);
  size_t separator = s.find(FNameValueSeparator);
  return separator == String::npos ? String() : s.substr(0, separator);
}

String TStrings::Values(const String& name) const {
  int index = IndexOfName(name);
  return index < 0 ? String() : ValueFromIndex(index);
}

// An empty value deletes the line. Otherwise an existing line is replaced, or a new name=value
// line is appended.
void TStrings::SetValues(const String& name, const String& value) {
  int index = IndexOfName(name);
  if (value.empty()) {
    if (index >= 0) Delete(index);
  } else if (index < 0) {
    Add(name + FNameValueSeparator + value);
  } else {
    Put(index, name + FNameValueSeparator + value);
  }
}

// The value is everything after the first separator, so "a=b=c" gives "b=c".
String TStrings::ValueFromIndex(int index) const {
  String s = Get(index);
  size_t separator = s.find(FNameValueSeparator);
  return separator == String::npos ? String() : s.substr(separator + 1);
}

void TStrings::SetValueFromIndex(int index, const String& value) {
  if (value.empty()) {
    Delete(index);
  } else {
    Put(index, Names(index) + FNameValueSeparator + value);
  }
}

// Reading starts at the stream's current position and goes to its end. The preamble length found
// by GetBufferEncoding is skipped before decoding, and the encoding is kept in FEncoding for
// SaveToStream.
void TStrings::LoadFromStream(TStream& stream, const TEncoding* encoding) {
  Bytes buffer(static_cast<size_t>(std::max<std::int64_t>(stream.Size() - stream.Position(), 0)),
               0);
  stream.ReadBuffer(buffer.data(), static_cast<std::int64_t>(buffer.size()));
  size_t preamble = TEncoding::GetBufferEncoding(buffer, encoding);
  SetText(encoding->GetString(BytesView(buffer).substr(preamble)));
  FEncoding = encoding;
}

void TStrings::LoadFromFile(const String& fileName, const TEncoding* encoding) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file, encoding);
}

void TStrings::SaveToStream(TStream& stream, const TEncoding* encoding) const {
  // Without an explicit encoding, the one from the last load is used, then FDefaultEncoding. A
  // preamble is written only when FWriteBOM is set.
  if (encoding == nullptr) encoding = FEncoding != nullptr ? FEncoding : FDefaultEncoding;
  if (FWriteBOM) {
    Bytes preamble = encoding->GetPreamble();
    stream.WriteBuffer(preamble.data(), static_cast<std::int64_t>(preamble.size()));
  }
  Bytes bytes = encoding->GetBytes(Text());
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TStrings::SaveToFile(const String& fileName, const TEncoding* encoding) const {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file, encoding);
}

// The base Put is a delete and insert that keeps the line's object.
void TStrings::Put(int index, const String& s) {
  TUpdateScope update(*this);
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

// The base class stores no objects; TStringList overrides both accessors.
TObject* TStrings::GetObject(int) const { return nullptr; }

void TStrings::PutObject(int, TObject*) {}

// The true argument makes the comparison ignore case; TStringList passes !FCaseSensitive instead.
int TStrings::CompareStrings(const String& a, const String& b) const {
  return LocaleCompare(a, b, true);
}

void TStrings::SetUpdateState(bool) {}

// --- TStringList -----------------------------------------------------------------------------

int TStringList::AddObject(const String& s, TObject* object) {
  // When the list is unsorted, index stays at GetCount and the line is appended. When it is
  // sorted, Find sets index to the matching line or the insertion point: dupIgnore returns the
  // existing index, dupError raises, and any other setting inserts before the equal line.
  int index = GetCount();
  if (FSorted && Find(s, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError(u"String list does not allow duplicates");
  }
  InsertItem(index, s, object);
  return index;
}

void TStringList::InsertObject(int index, const String& s, TObject* object) {
  CheckUnsorted();
  // The limit is Count + 1, so inserting at Count appends.
  CheckIndex(index, GetCount() + 1);
  InsertItem(index, s, object);
}

void TStringList::Delete(int index) {
  CheckIndex(index, GetCount());
  Changing();
  FList.erase(FList.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list sends no notifications.
  if (FList.empty()) return;
  Changing();
  FList.clear();
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckUnsorted();
  CheckIndex(index1, GetCount());
  CheckIndex(index2, GetCount());
  Changing();
  std::swap(FList[static_cast<size_t>(index1)], FList[static_cast<size_t>(index2)]);
  Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  // Checked before anything moves, so a refused move loses no line.
  CheckUnsorted();
  CheckIndex(curIndex, GetCount());
  CheckIndex(newIndex, GetCount());
  Changing();
  // Rotation keeps the other lines in order. For [a,b,c,d], moving 0 to 2 gives [b,c,a,d], and
  // moving 3 to 1 gives [a,d,b,c].
  auto from = FList.begin() + curIndex, to = FList.begin() + newIndex;
  if (curIndex < newIndex) {
    std::rotate(from, from + 1, to + 1);
  } else {
    std::rotate(to, from, from + 1);
  }
  Changed();
}

int TStringList::IndexOf(const String& s) const {
  if (!FSorted) return TStrings::IndexOf(s);
  int index;
  return Find(s, index) ? index : -1;
}

// A lower-bound binary search: index becomes the first position not less than s. For [a,c,e],
// searching d gives index 2 and false. It relies on the list being ordered by this same
// CompareStrings.
bool TStringList::Find(const String& s, int& index) const {
  int low = 0, high = GetCount();
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (CompareStrings(FList[static_cast<size_t>(middle)].FString, s) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  index = low;
  return low < GetCount() && CompareStrings(FList[static_cast<size_t>(low)].FString, s) == 0;
}

template <typename Less>
void TStringList::SortBy(Less less) {
  // A list already marked sorted is in order, which is why SetSorted sorts before setting FSorted.
  if (FSorted || FList.size() < 2) return;
  // The order is found on a permutation so that a custom comparer always sees the list as it was.
  std::vector<int> order(FList.size());
  std::iota(order.begin(), order.end(), 0);
  // stable_sort keeps lines that compare equal in their earlier order.
  std::stable_sort(order.begin(), order.end(), less);
  Changing();
  std::vector<TItem> sorted;
  sorted.reserve(FList.size());
  // Items are moved into a new vector in the found order, so each string and object moves without
  // being copied.
  for (int i : order) sorted.push_back(std::move(FList[static_cast<size_t>(i)]));
  FList = std::move(sorted);
  Changed();
}

void TStringList::Sort() {
  SortBy([this](int a, int b) {
    return CompareStrings(FList[static_cast<size_t>(a)].FString,
                          FList[static_cast<size_t>(b)].FString) < 0;
  });
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
  SortBy([&](int a, int b) { return compare(*this, a, b) < 0; });
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  if (sorted) Sort();
  FSorted = sorted;
}

// Find depends on the order matching CompareStrings, so a sorted list is sorted again under the
// new case rule. FSorted is cleared for the call so that SortBy does not skip it.
void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == FCaseSensitive) return;
  FCaseSensitive = caseSensitive;
  if (FSorted) {
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

String TStringList::Get(int index) const {
  CheckIndex(index, GetCount());
  return FList[static_cast<size_t>(index)].FString;
}

// Replacing a string could break the order, so sorted lists refuse it.
void TStringList::Put(int index, const String& s) {
  CheckUnsorted();
  CheckIndex(index, GetCount());
  Changing();
  FList[static_cast<size_t>(index)].FString = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index, GetCount());
  return FList[static_cast<size_t>(index)].FObject;
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index, GetCount());
  Changing();
  FList[static_cast<size_t>(index)].FObject = object;
  Changed();
}

int TStringList::CompareStrings(const String& a, const String& b) const {
  return LocaleCompare(a, b, !FCaseSensitive);
}

// BeginUpdate calls this while the count is still 0, and EndUpdate after it has returned to 0, so
// Changing and Changed each fire once around a batch. Inside the batch, UpdateCount is nonzero and
// each single change stays silent.
void TStringList::SetUpdateState(bool updating) {
  if (updating) {
    Changing();
  } else {
    Changed();
  }
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && FOnChanging) FOnChanging(*this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && FOnChange) FOnChange(*this);
}

// The limit is exclusive; callers pass Count, or Count + 1 when inserting.
void TStringList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) throw EStringListError(IndexMessage(index));
}

void TStringList::CheckUnsorted() const {
  if (FSorted) throw EStringListError(u"Operation not allowed on sorted list");
}

// Nothing is checked here, so callers validate index and sorting first.
void TStringList::InsertItem(int index, const String& s, TObject* object) {
  Changing();
  FList.insert(FList.begin() + index, TItem{s, object});
  Changed();
}
