// Reading a whole result into one block of cells, with the texts and blobs packed behind them.
#include "data/record_store.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/strutils.h"
#include "data/large_blocks.h"

namespace {

// Letters, digits, underscore and every code unit from 0x80 up count as part of a word, so
// non-ASCII names stay whole.
bool IsIdentChar(Char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

// End of a quoted or bracketed run starting at `i`; a doubled quote stays inside.
size_t QuotedEnd(StringView sql, size_t i) {
  // A bracket closes with ']' and has no doubling; a quote closes with itself, so 'it''s' is one
  // run of seven characters.
  const Char close = sql[i] == '[' ? Char(']') : sql[i];
  for (++i; i < sql.size(); ++i) {
    if (sql[i] != close) continue;
    if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return sql.size();
}

// The items of the first SELECT list, top level only. Empty when the list has "*" in it, since
// its items then no longer line up with the result's columns.
std::vector<String> SelectItems(StringView sql) {
  std::vector<String> items;
  String current;
  // inList turns true at the first SELECT. depth counts open parentheses, so commas and FROM
  // inside calls or subqueries do not end an item.
  bool inList = false;
  int depth = 0;
  size_t i = 0;
  while (i < sql.size()) {
    const Char c = sql[i];
    if (c == '\'' || c == '"' || c == '[' || c == '`') {
      const size_t end = QuotedEnd(sql, i);
      // Quoted runs are copied whole, so commas or keywords inside them never split an item.
      if (inList) current.append(sql.substr(i, end - i));
      i = end;
      continue;
    }
    if (IsIdentChar(c)) {
      size_t end = i;
      while (end < sql.size() && IsIdentChar(sql[end])) ++end;
      const StringView word = sql.substr(i, end - i);
      if (!inList && SameText(word, u"select")) {
        inList = true;
      } else if (inList && depth == 0 && SameText(word, u"from")) {
        // The list ends at the first FROM outside parentheses; without one it runs to the end of
        // the text.
        break;
      } else if (inList) {
        current.append(word);
      }
      i = end;
      continue;
    }
    if (inList) {
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (c == ',' && depth == 0) {
        items.push_back(Trim(current));
        current.clear();
      } else {
        current += c;
      }
    }
    ++i;
  }
  // Example: "SELECT SUM(x) AS total, name FROM t" gives "SUM(x) AS total" and "name".
  if (inList) items.push_back(Trim(current));
  for (const String& item : items) {
    if (item == u"*" || EndsText(u".*", item)) return {};
  }
  return items;
}

// "SUM(x) AS total" gives "SUM"; an item that is no call gives "".
String LeadingFunction(StringView item) {
  for (StringView word : {StringView(u"DISTINCT"), StringView(u"ALL")}) {
    if (StartsText(word, item) && item.size() > word.size() && !IsIdentChar(item[word.size()])) {
      item = StringView(Trim(item.substr(word.size())));
    }
  }
  // Example: "COUNT (x)" gives "COUNT", since blanks may stand before the parenthesis; "x + 1" and
  // "(a)" give "".
  size_t end = 0;
  while (end < item.size() && IsIdentChar(item[end])) ++end;
  size_t next = end;
  while (next < item.size() && item[next] == ' ') ++next;
  if (end == 0 || next >= item.size() || item[next] != '(') return {};
  return UpperCase(item.substr(0, end));
}

// Seven bits per byte: 127 takes 1 byte, while 128 and 300 take 2.
size_t VarintSize(uint64_t value) {
  size_t size = 1;
  for (; value >= 0x80; value >>= 7) ++size;
  return size;
}

// Writes the low seven bits first, with the high bit set on every byte but the last, so 300 is
// written 0xAC 0x02. Returns the position after the last byte.
Byte* PutVarint(Byte* out, uint64_t value) {
  for (; value >= 0x80; value >>= 7) *out++ = static_cast<Byte>((value & 0x7F) | 0x80);
  *out++ = static_cast<Byte>(value);
  return out;
}

// Reads what PutVarint wrote and leaves p just after its last byte.
uint64_t GetVarint(const Byte*& p) {
  uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const Byte b = *p++;
    value |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return value;
  }
}

// A tag byte holds the kind in its low bits and, up to kTagInline, a small number in its high
// bits; kTagInline there says the number follows as a varint.
constexpr unsigned kKindBits = 3;
constexpr uint64_t kTagInline = 31;

// Example: 30 fits in the tag and takes 1 byte; 31 takes the tag plus a varint, 2 bytes, and 200
// takes 3.
size_t TaggedSize(uint64_t number) { return 1 + (number < kTagInline ? 0 : VarintSize(number)); }

// A text of length 5 gives one byte, kind | 40. Length 200 gives kind | 248 followed by the varint
// 0xC8 0x01.
Byte* PutTagged(Byte* out, TColumnKind kind, uint64_t number) {
  const uint64_t small = std::min(number, kTagInline);
  *out++ = static_cast<Byte>(static_cast<unsigned>(kind) | small << kKindBits);
  return number < kTagInline ? out : PutVarint(out, number);
}

// Reads the high five bits of a tag. A value of 31 there means the number is the varint at p,
// which p then moves past.
uint64_t TaggedNumber(Byte tag, const Byte*& p) {
  const uint64_t number = tag >> kKindBits;
  return number < kTagInline ? number : GetVarint(p);
}

// Maps 0, -1, 1, -2 to 0, 1, 2, 3, so small negative integers also fit in a tag.
uint64_t Zigzag(int64_t value) {
  return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}

// Reverses Zigzag: odd values are negative, so 3 gives -2.
int64_t Unzigzag(uint64_t zigzag) {
  return static_cast<int64_t>(zigzag >> 1) ^ -static_cast<int64_t>(zigzag & 1);
}

// memcpy reads the stored bits as a double without breaking aliasing rules.
double BitsToDouble(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Chunks that results gave back, for the next result to take. Bounded, so that one huge result
// does not keep its memory for good.
constexpr size_t kPoolBytes = size_t(64) << 20;
// Free chunks sorted by size, with both lists guarded by Lock.
struct TChunkPool {
  std::mutex Lock;
  std::vector<Byte*> Small, Large;
};

// Never destroyed: results held by objects that outlive static destruction still return here.
TChunkPool& ChunkPool() {
  static TChunkPool* pool = new TChunkPool;
  return *pool;
}

}  // namespace

// Names, declared types and autoincrement flags come from the statement. Function is set only for
// a column with no declared type, and only when the SELECT list splits into exactly as many items
// as the result has columns, so that item c belongs to column c.
std::vector<TColumnDesc> TRecordStore::Describe(const TSQLiteStatement& statement, StringView sql) {
  const int count = statement.ColumnCount();
  const std::vector<String> items = SelectItems(sql);
  std::vector<TColumnDesc> columns(static_cast<size_t>(count));
  for (int c = 0; c < count; ++c) {
    TColumnDesc& column = columns[static_cast<size_t>(c)];
    column.Name = statement.ColumnName(c);
    column.DeclaredType = statement.DeclaredType(c);
    column.AutoIncrement = statement.IsAutoIncrement(c);
    if (column.DeclaredType.empty() && items.size() == static_cast<size_t>(count)) {
      column.Function = LeadingFunction(items[static_cast<size_t>(c)]);
    }
  }
  return columns;
}

// Takes a pooled chunk when one is free and reports it as fully in memory. Otherwise it allocates
// one with faulted 0 for FaultIn to bring in. Large chunks come from AllocateLargeBlock, and small
// and Own ones from new[], matching how TChunkRelease frees them.
TRecordStore::TChunk TRecordStore::NewChunk(TChunkKind kind, size_t bytes, size_t& faulted) {
  if (kind == TChunkKind::Own) {
    faulted = bytes;  // a row of its own is written in one run
    return TChunk(new Byte[bytes], TChunkRelease{kind, bytes});
  }
  const bool large = kind == TChunkKind::Large;
  const size_t size = large ? kLargeChunkSize : kChunkSize;
  {
    std::lock_guard<std::mutex> lock(ChunkPool().Lock);
    std::vector<Byte*>& free = large ? ChunkPool().Large : ChunkPool().Small;
    if (!free.empty()) {
      faulted = size;
      Byte* chunk = free.back();
      free.pop_back();
      return TChunk(chunk, TChunkRelease{kind, size});
    }
  }
  faulted = 0;
  return TChunk(large ? AllocateLargeBlock(size) : new Byte[size], TChunkRelease{kind, size});
}

void TRecordStore::FaultIn(Byte* chunk, size_t size, size_t& faulted, size_t end) {
  // Fresh pages fault one by one as rows are written, each between two of the engine's file
  // reads; under Wine that costs several times what faulting a stretch of them in one run does.
  // A stretch at a time keeps a small result from faulting a whole chunk.
  constexpr size_t kPage = 4096, kStretch = 16 * kPage;
  if (end <= faulted) return;
  // Example: with faulted 0 and end 100, to is 65536, so pages 0 through 61440 are touched. If end
  // 70000 comes next, to becomes 131072. The value never goes past size.
  const size_t to = std::min(size, (std::max(end, faulted + kStretch) + kPage - 1) / kPage * kPage);
  for (size_t page = faulted; page < to; page += kPage) chunk[page] = 0;
  faulted = to;
}

// Pooled kinds go back to their list while it stays below kPoolBytes: 256 small or 32 large
// chunks, so each list holds at most 64 MiB. Own chunks, and chunks beyond that bound, are freed.
void TRecordStore::TChunkRelease::operator()(Byte* chunk) const {
  if (Kind != TChunkKind::Own) {
    const bool large = Kind == TChunkKind::Large;
    std::lock_guard<std::mutex> lock(ChunkPool().Lock);
    std::vector<Byte*>& free = large ? ChunkPool().Large : ChunkPool().Small;
    if (free.size() < kPoolBytes / Size) {
      free.push_back(chunk);
      return;
    }
  }
  if (Kind == TChunkKind::Large)
    FreeLargeBlock(chunk, Size);
  else
    delete[] chunk;
}

Byte* TRecordStore::AddRow(size_t size) {
  // A new chunk is begun for the first row and for any row that does not fit in the space left.
  // The first chunk is Small and later ones are Large. A row bigger than that size gets an Own
  // chunk of exactly its size.
  if (FChunks.empty() || FChunkUsed + size > FChunkLimit) {
    const TChunkKind kind =
        FChunks.size() < kSmallRowChunks ? TChunkKind::Small : TChunkKind::Large;
    const size_t chunkSize = kind == TChunkKind::Small ? kChunkSize : kLargeChunkSize;
    FChunks.push_back(NewChunk(size > chunkSize ? TChunkKind::Own : kind, size, FChunkFaulted));
    // Every new chunk gets a row at once, so FChunkFirstRow rises strictly and RowStart can search
    // it.
    FChunkFirstRow.push_back(FRecordCount);
    FChunkLimit = std::max(chunkSize, size);
    FChunkUsed = 0;
  }
  const auto offset = static_cast<uint32_t>(FChunkUsed);  // a chunk's rows start below kChunkSize
  FChunkUsed += size;
  FaultIn(FChunks.back().get(), FChunkLimit, FChunkFaulted, FChunkUsed);
  const auto r = static_cast<size_t>(FRecordCount);
  // An index chunk holds 65536 offsets of 4 bytes each; a new one starts at every multiple of that
  // count.
  if (r % kRowsPerIndexChunk == 0)
    FIndex.push_back(NewChunk(TChunkKind::Small, kChunkSize, FIndexFaulted));
  const size_t entry = r % kRowsPerIndexChunk * sizeof offset;
  FaultIn(FIndex.back().get(), kChunkSize, FIndexFaulted, entry + sizeof offset);
  std::memcpy(FIndex.back().get() + entry, &offset, sizeof offset);
  ++FRecordCount;
  return FChunks.back().get() + offset;
}

const Byte* TRecordStore::RowStart(int record) const {
  const auto r = static_cast<size_t>(record);
  uint32_t offset;
  std::memcpy(&offset, FIndex[r / kRowsPerIndexChunk].get() + r % kRowsPerIndexChunk * sizeof offset,
              sizeof offset);
  // Finds the last chunk whose first row is at most record: with first rows 0, 120 and 900, record
  // 500 lands in chunk 1.
  const auto chunk = std::upper_bound(FChunkFirstRow.begin(), FChunkFirstRow.end(), record) - 1;
  return FChunks[static_cast<size_t>(chunk - FChunkFirstRow.begin())].get() + offset;
}

// The chunks go back through TChunkRelease here, so a reload can take them from the pool.
void TRecordStore::Clear() {
  FChunks.clear();
  FChunkFirstRow.clear();
  FIndex.clear();
  FChunkUsed = FChunkLimit = 0;
  FRecordCount = 0;
}

void TRecordStore::Load(TSQLiteStatement& statement, StringView sql) {
  Clear();
  FColumns = Describe(statement, sql);
  // A row's values are read once to size it, then written straight to their place.
  std::vector<TValue> cells(FColumns.size());
  while (statement.Step()) {
    size_t size = 0;
    // Example sizes: -3 zigzags to 5 and takes one byte; 100 zigzags to 200 and takes three; a
    // float takes nine; a 5-byte text takes six; NULL takes one.
    for (size_t c = 0; c < cells.size(); ++c) {
      TValue& cell = cells[c];
      const int column = static_cast<int>(c);
      cell.Kind = statement.Kind(column);
      switch (cell.Kind) {
        case TColumnKind::Integer:
          cell.Bits = Zigzag(statement.Int64(column));
          size += TaggedSize(cell.Bits);
          break;
        case TColumnKind::Float: {
          const double value = statement.Double(column);
          std::memcpy(&cell.Bits, &value, sizeof value);
          size += 1 + sizeof value;
          break;
        }
        case TColumnKind::Text:
        case TColumnKind::Blob: {
          // Only the pointer is kept here; the second loop copies the bytes before Step runs
          // again.
          const std::string_view bytes = statement.Bytes(column, cell.Kind);
          cell.Data = reinterpret_cast<const Byte*>(bytes.data());
          cell.Length = bytes.size();
          size += TaggedSize(cell.Length) + cell.Length;
          break;
        }
        case TColumnKind::Null:
          size += 1;
          break;
      }
    }
    // The row's size is fixed before writing, so AddRow can fit it whole and the writes below fill
    // exactly that many bytes.
    Byte* p = AddRow(size);
    for (const TValue& cell : cells) {
      switch (cell.Kind) {
        case TColumnKind::Integer:
          p = PutTagged(p, cell.Kind, cell.Bits);
          break;
        case TColumnKind::Float:
          // A float's tag number stays 0; its eight bytes follow the tag as they are.
          p = PutTagged(p, cell.Kind, 0);
          std::memcpy(p, &cell.Bits, sizeof cell.Bits);
          p += sizeof cell.Bits;
          break;
        case TColumnKind::Text:
        case TColumnKind::Blob:
          p = PutTagged(p, cell.Kind, cell.Length);
          if (cell.Length > 0) std::memcpy(p, cell.Data, cell.Length);
          p += cell.Length;
          break;
        case TColumnKind::Null:
          p = PutTagged(p, cell.Kind, 0);
          break;
      }
    }
  }
}

TRecordStore::TValue TRecordStore::Value(int record, int column) const {
  // Cells have no fixed width, so each lookup decodes every cell of the row up to column in turn.
  const Byte* p = RowStart(record);
  for (int c = 0;; ++c) {
    const Byte tag = *p++;
    TValue value{static_cast<TColumnKind>(tag & ((1u << kKindBits) - 1)), 0, nullptr, 0};
    switch (value.Kind) {
      case TColumnKind::Integer:
        value.Bits = TaggedNumber(tag, p);
        break;
      case TColumnKind::Float:
        std::memcpy(&value.Bits, p, sizeof value.Bits);
        p += sizeof value.Bits;
        break;
      case TColumnKind::Text:
      case TColumnKind::Blob:
        value.Length = static_cast<size_t>(TaggedNumber(tag, p));
        value.Data = p;
        p += value.Length;
        break;
      case TColumnKind::Null:
        break;
    }
    if (c == column) return value;
  }
}

TColumnKind TRecordStore::Kind(int record, int column) const { return Value(record, column).Kind; }

int64_t TRecordStore::Int64(int record, int column) const {
  const TValue value = Value(record, column);
  // The cast cuts a float toward zero, so 2.9 gives 2.
  if (value.Kind == TColumnKind::Float) return static_cast<int64_t>(BitsToDouble(value.Bits));
  return value.Kind == TColumnKind::Integer ? Unzigzag(value.Bits) : 0;
}

double TRecordStore::Double(int record, int column) const {
  const TValue value = Value(record, column);
  if (value.Kind == TColumnKind::Integer) return static_cast<double>(Unzigzag(value.Bits));
  return value.Kind == TColumnKind::Float ? BitsToDouble(value.Bits) : 0;
}

String TRecordStore::Text(int record, int column) const {
  String out;
  Text(record, column, out);
  return out;
}

void TRecordStore::Text(int record, int column, String& out) const {
  const TValue value = Value(record, column);
  // NULL, numbers and blobs all give an empty out.
  if (value.Kind != TColumnKind::Text) {
    out.clear();
    return;
  }
  Utf8ToString(std::string_view(reinterpret_cast<const char*>(value.Data), value.Length), out);
}

std::string TRecordStore::Blob(int record, int column) const {
  const TValue value = Value(record, column);
  if (value.Kind != TColumnKind::Blob) return {};
  return std::string(reinterpret_cast<const char*>(value.Data), value.Length);
}

TColumnKind TRecordStore::FirstValueKind(int column) const {
  // Each Kind call decodes its row from the start, so a column of NULLs costs a walk over every
  // row.
  for (int r = 0; r < RecordCount(); ++r) {
    const TColumnKind kind = Kind(r, column);
    if (kind != TColumnKind::Null) return kind;
  }
  return TColumnKind::Null;
}
