// Reading a whole result into one block of cells, with the texts and blobs packed behind them.
#include "data/record_store.h"

#include <cstring>
#include <mutex>

#include "base/strutils.h"

namespace {

bool IsIdentChar(Char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

// End of a quoted or bracketed run starting at `i`; a doubled quote stays inside.
size_t QuotedEnd(StringView sql, size_t i) {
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
  bool inList = false;
  int depth = 0;
  size_t i = 0;
  while (i < sql.size()) {
    const Char c = sql[i];
    if (c == '\'' || c == '"' || c == '[' || c == '`') {
      const size_t end = QuotedEnd(sql, i);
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
  size_t end = 0;
  while (end < item.size() && IsIdentChar(item[end])) ++end;
  size_t next = end;
  while (next < item.size() && item[next] == ' ') ++next;
  if (end == 0 || next >= item.size() || item[next] != '(') return {};
  return UpperCase(item.substr(0, end));
}

size_t VarintSize(uint64_t value) {
  size_t size = 1;
  for (; value >= 0x80; value >>= 7) ++size;
  return size;
}

Byte* PutVarint(Byte* out, uint64_t value) {
  for (; value >= 0x80; value >>= 7) *out++ = static_cast<Byte>((value & 0x7F) | 0x80);
  *out++ = static_cast<Byte>(value);
  return out;
}

uint64_t GetVarint(const Byte*& p) {
  uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const Byte b = *p++;
    value |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return value;
  }
}

double ReadDouble(const Byte* p) {
  double value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Chunks that results gave back, for the next result to take. Bounded, so that one huge result
// does not keep its memory for good.
constexpr size_t kPoolLimit = 256;  // 64 MiB
struct TChunkPool {
  std::mutex Lock;
  std::vector<Byte*> Free;
};

// Never destroyed: results held by objects that outlive static destruction still return here.
TChunkPool& ChunkPool() {
  static TChunkPool* pool = new TChunkPool;
  return *pool;
}

}  // namespace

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

TRecordStore::TChunk TRecordStore::NewChunk(size_t bytes) {
  if (bytes > kChunkSize) return TChunk(new Byte[bytes], TChunkRelease{false});
  std::lock_guard<std::mutex> lock(ChunkPool().Lock);
  std::vector<Byte*>& free = ChunkPool().Free;
  if (free.empty()) {
    // Fresh pages fault one by one as rows are written, each fault between two of the engine's
    // file reads; under Wine that costs several times what faulting the chunk in one run does.
    Byte* chunk = new Byte[kChunkSize];
    for (size_t page = 0; page < kChunkSize; page += 4096) chunk[page] = 0;
    return TChunk(chunk);
  }
  Byte* chunk = free.back();
  free.pop_back();
  return TChunk(chunk);
}

void TRecordStore::TChunkRelease::operator()(Byte* chunk) const {
  if (Pooled) {
    std::lock_guard<std::mutex> lock(ChunkPool().Lock);
    std::vector<Byte*>& free = ChunkPool().Free;
    if (free.size() < kPoolLimit) {
      free.push_back(chunk);
      return;
    }
  }
  delete[] chunk;
}

Byte* TRecordStore::AddRow(size_t size) {
  if (FChunks.empty() || FChunkUsed + size > FChunkLimit) {
    FChunks.push_back(NewChunk(size));
    FChunkLimit = std::max(kChunkSize, size);
    FChunkUsed = 0;
  }
  Byte* place = FChunks.back().get() + FChunkUsed;
  FChunkUsed += size;
  const auto r = static_cast<size_t>(FRecordCount);
  if (r % kRowsPerIndexChunk == 0) FIndex.push_back(NewChunk(kChunkSize));
  reinterpret_cast<const Byte**>(FIndex.back().get())[r % kRowsPerIndexChunk] = place;
  ++FRecordCount;
  return place;
}

void TRecordStore::Clear() {
  FChunks.clear();
  FIndex.clear();
  FChunkUsed = FChunkLimit = 0;
  FRecordCount = 0;
}

void TRecordStore::Load(TSQLiteStatement& statement, StringView sql) {
  Clear();
  FColumns = Describe(statement, sql);
  // A row's values are read once to size it, then written straight to their place.
  struct TCell {
    TColumnKind Kind;
    uint64_t Bits;  // the zigzag form of an integer, or a float's bits
    std::string_view Bytes;
  };
  std::vector<TCell> cells(FColumns.size());
  while (statement.Step()) {
    size_t size = cells.size();  // the kind bytes
    for (size_t c = 0; c < cells.size(); ++c) {
      TCell& cell = cells[c];
      const int column = static_cast<int>(c);
      cell.Kind = statement.Kind(column);
      switch (cell.Kind) {
        case TColumnKind::Integer: {
          const int64_t value = statement.Int64(column);
          cell.Bits = (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
          size += VarintSize(cell.Bits);
          break;
        }
        case TColumnKind::Float: {
          const double value = statement.Double(column);
          std::memcpy(&cell.Bits, &value, sizeof value);
          size += sizeof value;
          break;
        }
        case TColumnKind::Text:
        case TColumnKind::Blob:
          cell.Bytes = statement.Bytes(column);
          size += VarintSize(cell.Bytes.size()) + cell.Bytes.size();
          break;
        case TColumnKind::Null:
          break;
      }
    }
    Byte* p = AddRow(size);
    for (const TCell& cell : cells) {
      *p++ = static_cast<Byte>(cell.Kind);
      switch (cell.Kind) {
        case TColumnKind::Integer:
          p = PutVarint(p, cell.Bits);
          break;
        case TColumnKind::Float:
          std::memcpy(p, &cell.Bits, sizeof cell.Bits);
          p += sizeof cell.Bits;
          break;
        case TColumnKind::Text:
        case TColumnKind::Blob:
          p = PutVarint(p, cell.Bytes.size());
          if (!cell.Bytes.empty()) std::memcpy(p, cell.Bytes.data(), cell.Bytes.size());
          p += cell.Bytes.size();
          break;
        case TColumnKind::Null:
          break;
      }
    }
  }
}

TRecordStore::TValue TRecordStore::Value(int record, int column) const {
  const Byte* p = RowStart(record);
  for (int c = 0;; ++c) {
    TValue value{static_cast<TColumnKind>(*p++), p, 0};
    switch (value.Kind) {
      case TColumnKind::Integer:
        while (*p++ & 0x80) {
        }
        break;
      case TColumnKind::Float:
        p += sizeof(double);
        break;
      case TColumnKind::Text:
      case TColumnKind::Blob:
        value.Length = static_cast<size_t>(GetVarint(p));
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
  if (value.Kind == TColumnKind::Float) return static_cast<int64_t>(ReadDouble(value.Data));
  if (value.Kind != TColumnKind::Integer) return 0;
  const Byte* p = value.Data;
  const uint64_t zigzag = GetVarint(p);
  return static_cast<int64_t>(zigzag >> 1) ^ -static_cast<int64_t>(zigzag & 1);
}

double TRecordStore::Double(int record, int column) const {
  const TValue value = Value(record, column);
  if (value.Kind == TColumnKind::Integer) return static_cast<double>(Int64(record, column));
  return value.Kind == TColumnKind::Float ? ReadDouble(value.Data) : 0;
}

String TRecordStore::Text(int record, int column) const {
  const TValue value = Value(record, column);
  if (value.Kind != TColumnKind::Text) return {};
  return Utf8ToString(std::string_view(reinterpret_cast<const char*>(value.Data), value.Length));
}

std::string TRecordStore::Blob(int record, int column) const {
  const TValue value = Value(record, column);
  if (value.Kind != TColumnKind::Blob) return {};
  return std::string(reinterpret_cast<const char*>(value.Data), value.Length);
}

TColumnKind TRecordStore::FirstValueKind(int column) const {
  for (int r = 0; r < RecordCount(); ++r) {
    const TColumnKind kind = Kind(r, column);
    if (kind != TColumnKind::Null) return kind;
  }
  return TColumnKind::Null;
}
