// The rows of a query result held in memory: the static cursor of the data-access layer reads a
// whole result on open and then moves over it without going back to the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ustring.h"
#include "data/sqlite_engine.h"

// What the engine tells about one column of a result.
struct TColumnDesc {
  String Name;
  String DeclaredType;  // as the table declares it; empty for an expression
  bool AutoIncrement = false;
  // For an expression that is a call, the function's name in capitals ("SUM", "COUNT").
  String Function;
};

class TRecordStore {
 public:
  // The columns of `statement`, whose text (before translation is fine) is `sql`.
  static std::vector<TColumnDesc> Describe(const TSQLiteStatement& statement, StringView sql);

  TRecordStore() = default;
  TRecordStore(const TRecordStore&) = delete;
  TRecordStore& operator=(const TRecordStore&) = delete;

  // Steps `statement` (parameters bound) to its end and keeps every row.
  void Load(TSQLiteStatement& statement, StringView sql);

  int ColumnCount() const { return static_cast<int>(FColumns.size()); }
  int RecordCount() const { return FRecordCount; }
  const TColumnDesc& Column(int column) const { return FColumns[static_cast<size_t>(column)]; }

  TColumnKind Kind(int record, int column) const;
  int64_t Int64(int record, int column) const;    // 0 unless the value is a number
  double Double(int record, int column) const;    // 0 unless the value is a number
  String Text(int record, int column) const;      // empty unless the value is text
  void Text(int record, int column, String& out) const;  // the same, into `out`'s buffer
  std::string Blob(int record, int column) const;  // empty unless the value is a blob
  // The kind of the first value that is not NULL in `column`; Null when all are.
  TColumnKind FirstValueKind(int column) const;

 private:
  // A row is its cells one after the other. A cell starts with a tag byte: the kind in the low
  // three bits and, in the high five, an integer's zigzag form or a text's or blob's length when
  // below 31 (31 says a varint with it follows). A float's 8 bytes follow its tag, a text's
  // (UTF-8) or blob's bytes follow its length. Rows are packed into chunks that go back to a
  // shared pool when a result is dropped; the table of where rows start holds 32-bit
  // offsets within their chunk, and each chunk's first row tells which chunk a row is in. Fresh
  // memory is what a large result costs most (every new page faults), so the form is compact and
  // a reopened query takes the pages the last one gave back. Past its first chunk a result goes
  // on in large chunks, which the system may map in large pages: a fault then brings in 2 MiB.
  struct TValue {
    TColumnKind Kind;
    uint64_t Bits;       // an integer's zigzag form, or a float's bits
    const Byte* Data;    // the text/blob bytes
    size_t Length;       // their count
  };
  enum class TChunkKind : uint8_t {
    Small,  // kChunkSize, pooled
    Large,  // kLargeChunkSize, pooled
    Own     // made to the size of one row larger than a chunk
  };
  struct TChunkRelease {
    TChunkKind Kind = TChunkKind::Small;
    size_t Size = 0;
    void operator()(Byte* chunk) const;
  };
  using TChunk = std::unique_ptr<Byte[], TChunkRelease>;

  static constexpr size_t kChunkSize = size_t(1) << 18;
  static constexpr size_t kLargeChunkSize = size_t(1) << 21;
  static constexpr size_t kSmallRowChunks = 1;  // then large ones
  static constexpr size_t kRowsPerIndexChunk = kChunkSize / sizeof(uint32_t);

  // A chunk for `bytes` (at most the kind's size, but for Own); `faulted` tells how much of it
  // is in memory already.
  static TChunk NewChunk(TChunkKind kind, size_t bytes, size_t& faulted);
  // Brings in a stretch of a fresh chunk's pages when writing up to `end` reaches past `faulted`.
  static void FaultIn(Byte* chunk, size_t size, size_t& faulted, size_t end);
  TValue Value(int record, int column) const;
  const Byte* RowStart(int record) const;
  // Room for the next row of `size` bytes, counted in.
  Byte* AddRow(size_t size);
  void Clear();

  std::vector<TColumnDesc> FColumns;
  std::vector<TChunk> FChunks;
  std::vector<int> FChunkFirstRow;  // of each chunk in FChunks
  size_t FChunkUsed = 0;  // bytes used in the last chunk
  size_t FChunkLimit = 0;  // its size
  size_t FChunkFaulted = 0;  // its bytes in memory
  std::vector<TChunk> FIndex;  // row starts within their chunk (uint32_t)
  size_t FIndexFaulted = 0;  // bytes of the last index chunk in memory
  int FRecordCount = 0;
};
