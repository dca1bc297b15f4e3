// The embedded SQL engine under the data-access layer: a register database file and its
// prepared statements. The application's Access-dialect SQL is translated before it gets here.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/exceptions.h"
#include "base/ustring.h"

VELMORA_EXCEPTION(EDatabaseError, Exception);

struct sqlite3;
struct sqlite3_stmt;

class TSQLiteDatabase {
 public:
  // Opens an existing register database for shared use; never creates a file. A missing file, a
  // file that is not a register database and a wrong password raise EDatabaseError.
  static std::unique_ptr<TSQLiteDatabase> Open(const String& path, StringView password);
  // Creates a new, empty register database with both tables; an existing file is an error.
  static void Create(const String& path, StringView password);

  ~TSQLiteDatabase();
  TSQLiteDatabase(const TSQLiteDatabase&) = delete;
  TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;

  void Execute(StringView sql);  // a statement without result or parameters
  int64_t LastInsertRowId() const;
  const String& Path() const { return FPath; }
  sqlite3* Handle() const { return FHandle; }

 private:
  TSQLiteDatabase(sqlite3* handle, String path) : FHandle(handle), FPath(std::move(path)) {}
  static sqlite3* OpenHandle(const String& path, int flags);
  void RegisterFunctions();

  sqlite3* FHandle;
  String FPath;
};

enum class TColumnKind { Null, Integer, Float, Text, Blob };

class TSQLiteStatement {
 public:
  TSQLiteStatement(TSQLiteDatabase& database, StringView sql);
  ~TSQLiteStatement();
  TSQLiteStatement(const TSQLiteStatement&) = delete;
  TSQLiteStatement& operator=(const TSQLiteStatement&) = delete;

  int ParameterIndex(StringView name) const;  // name without ':'; 0 when the statement has none
  void BindNull(int index);
  void BindInt64(int index, int64_t value);
  void BindDouble(int index, double value);
  void BindText(int index, StringView value);
  void BindBlob(int index, const void* data, size_t size);

  bool Step();      // true while a row is ready to read
  int64_t Execute();  // runs to the end; returns the rows it inserted, changed or deleted
  void Reset();

  int ColumnCount() const;
  String ColumnName(int column) const;
  String DeclaredType(int column) const;  // empty for an expression
  bool IsAutoIncrement(int column) const;
  TColumnKind Kind(int column) const;
  int64_t Int64(int column) const;
  double Double(int column) const;
  String Text(int column) const;
  // The bytes of a blob, or of a text in UTF-8, read in place: valid until the next step. `kind`
  // is the value's, just read.
  std::string_view Bytes(int column, TColumnKind kind) const;

 private:
  void Check(int result, int index) const;

  TSQLiteDatabase& FDatabase;
  sqlite3_stmt* FHandle = nullptr;
};
