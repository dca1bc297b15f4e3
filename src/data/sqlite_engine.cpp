// Register databases on SQLite: opening with the password check, the functions the Access
// dialect needs (now, LIKE without regard to letter case, the locale's sort order), and prepared
// statements.
#include "data/sqlite_engine.h"

#include <sqlite3.h>

#include "base/collation.h"
#include "base/datetime.h"
#include "base/files.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "data/password_hash.h"
#include "data/sql_dialect.h"

namespace {

// Create stores this as the "format" value, and Open refuses any file whose stored value differs,
// including a file with no such row.
constexpr char kFormatTag[] = "velmora-register-1";
// sqlite3_busy_timeout retries a locked file for up to this many milliseconds before a statement
// fails with a busy error.
constexpr int kBusyTimeoutMs = 15000;  // another counter may hold the file for a moment

// Reinterprets a pointer from SQLite as UTF-16 text; it is used only on values requested in a
// UTF-16 form.
const char16_t* Str16(const void* p) { return static_cast<const char16_t*>(p); }

// sqlite3_errmsg16 returns null only when SQLite has no memory for the message, hence the fixed
// text.
String LastError(sqlite3* db) {
  const void* message = sqlite3_errmsg16(db);
  return message ? String(Str16(message)) : String(u"Unknown database error");
}

// It is registered without SQLITE_DETERMINISTIC, so SQLite calls it each time instead of reusing a
// result. The double keeps the date-time a REAL value in SQL.
void NowFunction(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_double(context, Now());
}

// LIKE with % and _ where letters match without regard to case, accented ones included.
bool LikeMatch(StringView text, StringView pattern, Char escape) {
  // Matches with one-point backtracking: starP is the pattern position after the last %, and starT
  // is how far that % has swallowed the text. A mismatch retries with the % taking one more
  // character. Example: text ABC, pattern A%C. A matches; % sets starP 2 and starT 1; C fails on
  // B, so p returns to 2 and t to 2; C matches C, and the loop ends with p at the pattern's end,
  // which is a match.
  size_t t = 0, p = 0, starP = StringView::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size()) {
      Char c = pattern[p];
      if (c == '%') {
        starP = ++p;
        starT = t;
        continue;
      }
      // An escape character as the last pattern character has nothing to escape and is compared as
      // itself. An escaped % or _ is compared as a plain character.
      bool literal = escape != 0 && c == escape && p + 1 < pattern.size();
      if (literal) c = pattern[p + 1];
      if ((!literal && c == '_') || c == text[t]) {
        p += literal ? 2 : 1;
        ++t;
        continue;
      }
    }
    // No % has been seen, so nothing can absorb the mismatch.
    if (starP == StringView::npos) return false;
    p = starP;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

// Text in the order of the user's locale: letters first, then accents, then case.
int LocaleCollation(void*, int aBytes, const void* a, int bBytes, const void* b) {
  // SQLite passes lengths in bytes; dividing gives UTF-16 code units. Registration as
  // SQLITE_UTF16_ALIGNED makes SQLite hand over native-order UTF-16 at aligned addresses.
  return LocaleCompare(StringView(Str16(a), static_cast<size_t>(aBytes) / sizeof(Char)),
                       StringView(Str16(b), static_cast<size_t>(bBytes) / sizeof(Char)), false);
}

void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  // In SQL, LIKE with a NULL operand gives NULL, not false.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  // like(pattern, text[, escape])
  String pattern = AnsiUpperCase(Str16(sqlite3_value_text16(argv[0])));
  // Both sides are upper-cased before matching, which is how letter case is ignored. SQLite passes
  // the right operand of LIKE as the first argument.
  String text = AnsiUpperCase(Str16(sqlite3_value_text16(argv[1])));
  Char escape = 0;
  if (argc == 3) {
    const char16_t* e = Str16(sqlite3_value_text16(argv[2]));
    // The escape must be exactly one UTF-16 unit. A NULL escape argument gives a null pointer and
    // the same error.
    if (!e || String(e).size() != 1) {
      sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
      return;
    }
    // The escape is upper-cased too, so it still matches its own occurrences in the upper-cased
    // pattern.
    escape = AnsiUpperCase(String(e))[0];
  }
  sqlite3_result_int(context, LikeMatch(text, pattern, escape) ? 1 : 0);
}

}  // namespace

sqlite3* TSQLiteDatabase::OpenHandle(const String& path, int flags) {
  sqlite3* handle = nullptr;
  // sqlite3_open_v2 takes the file name in UTF-8.
  int result = sqlite3_open_v2(StringToUtf8(path).c_str(), &handle, flags, nullptr);
  if (result != SQLITE_OK) {
    // SQLite can return a handle even when opening fails; that handle carries the error message
    // and still has to be closed. A null handle means SQLite could not allocate one.
    String message = handle ? LastError(handle) : String(u"out of memory");
    sqlite3_close(handle);
    throw EDatabaseError(u"Could not open database '" + path + u"': " + message);
  }
  // Extended result codes tell apart the kinds of I/O and locking failure in codes and messages.
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  sqlite3_extended_result_codes(handle, 1);
  return handle;
}

std::unique_ptr<TSQLiteDatabase> TSQLiteDatabase::Open(const String& path, StringView password) {
  // Without SQLITE_OPEN_CREATE a missing file would fail to open anyway; testing first gives the
  // clearer message.
  const String fullPath = ExpandFileName(path);
  if (!FileExists(fullPath)) throw EDatabaseError(u"Could not find file '" + fullPath + u"'.");
  // The handle is held in a unique_ptr from here, so a refused format or password closes it as the
  // exception leaves.
  std::unique_ptr<TSQLiteDatabase> db(
      new TSQLiteDatabase(OpenHandle(fullPath, SQLITE_OPEN_READWRITE), fullPath));

  String format, salt, hash, rounds;
  try {
    // A file without the key table, or one that is not an SQLite file, fails here at prepare or
    // step with EDatabaseError.
    TSQLiteStatement info(*db, u"SELECT key, value FROM velmora_register");
    while (info.Step()) {
      String key = info.Text(0);
      // Keys other than these four are ignored, and a key read twice keeps its last value.
      if (key == u"format") format = info.Text(1);
      if (key == u"password_salt") salt = info.Text(1);
      if (key == u"password_hash") hash = info.Text(1);
      if (key == u"password_rounds") rounds = info.Text(1);
    }
  } catch (const EDatabaseError&) {
    format.clear();  // not an SQLite file, or not one of ours
  }
  // An empty format, from a missing table or a missing row, also fails this test.
  if (format != AsciiToString(kFormatTag)) {
    throw EDatabaseError(u"Unrecognized database format '" + fullPath + u"'.");
  }
  // A file made before the count was kept holds none; a count that is no number is refused.
  const int roundCount = rounds.empty() ? kPasswordRounds : StrToIntDef(rounds, 0);
  if (!CheckPassword(password, {StringToUtf8(salt), StringToUtf8(hash), roundCount})) {
    throw EDatabaseError(u"Not a valid password.");
  }
  // The dialect's functions and collation exist only after the password is accepted, so translated
  // SQL can run only on a handle that Open returned.
  db->RegisterFunctions();
  return db;
}

void TSQLiteDatabase::Create(const String& path, StringView passwordText) {
  const String fullPath = ExpandFileName(path);
  // With SQLITE_OPEN_CREATE an existing file would simply be opened, so this test is what refuses
  // it.
  if (FileExists(fullPath)) throw EDatabaseError(u"Database '" + fullPath + u"' already exists.");
  TSQLiteDatabase db(OpenHandle(fullPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), fullPath);
  const TPasswordRecord password = MakePasswordRecord(passwordText);
  // sqlite3_exec runs each statement of this script in turn, all inside one transaction. If one
  // fails, Execute throws and db's destructor closes the handle as the exception leaves.
  db.Execute(
      u"BEGIN;"
      u"CREATE TABLE carnet (id INTEGER PRIMARY KEY AUTOINCREMENT, n_ccp INTEGER,"
      u" nom_prenom VARCHAR(255), qte_carnet INTEGER, date_saisi_carnet DATETIME,"
      u" date_livrer_carnet DATETIME, obs VARCHAR(255), n_tel VARCHAR(255));"
      u"CREATE TABLE golden_cards (N_Id INTEGER PRIMARY KEY AUTOINCREMENT, L_Name VARCHAR(255),"
      u" F_Name VARCHAR(255), Card_Num VARCHAR(255), Status VARCHAR(255), Delivry_D DATETIME);"
      u"CREATE TABLE velmora_register (key TEXT PRIMARY KEY, value TEXT);"
      u"INSERT INTO velmora_register VALUES ('format', '" + AsciiToString(kFormatTag) + u"');"
      u"INSERT INTO velmora_register VALUES ('password_salt', '" + AsciiToString(password.SaltHex) + u"');"
      u"INSERT INTO velmora_register VALUES ('password_hash', '" + AsciiToString(password.HashHex) + u"');"
      u"INSERT INTO velmora_register VALUES ('password_rounds', '" + IntToStr(password.Rounds) + u"');"
      u"COMMIT;");
}

// sqlite3_close_v2 defers the real close until every statement prepared on the handle has been
// finalized.
TSQLiteDatabase::~TSQLiteDatabase() { sqlite3_close_v2(FHandle); }

void TSQLiteDatabase::RegisterFunctions() {
  // The now function is left out of these flags because its result changes between calls.
  const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
  sqlite3_create_function(FHandle, kNowFunctionName, 0, SQLITE_UTF16, nullptr, NowFunction, nullptr, nullptr);
  // Defining like with two and three arguments replaces SQLite's built-in LIKE and LIKE ... ESCAPE
  // on this connection.
  sqlite3_create_function(FHandle, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr);
  sqlite3_create_function(FHandle, "like", 3, flags, nullptr, LikeFunction, nullptr, nullptr);
  sqlite3_create_collation(FHandle, kLocaleCollationName, SQLITE_UTF16_ALIGNED, nullptr,
                           LocaleCollation);
}

void TSQLiteDatabase::Execute(StringView sql) {
  char* error = nullptr;
  // sqlite3_exec allocates the error text itself; sqlite3_free releases it and accepts null.
  if (sqlite3_exec(FHandle, StringToUtf8(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    String message = error ? Utf8ToString(error) : LastError(FHandle);
    sqlite3_free(error);
    throw EDatabaseError(message);
  }
}

// Returns the rowid of the connection's latest successful insert, or 0 if there has been none.
int64_t TSQLiteDatabase::LastInsertRowId() const { return sqlite3_last_insert_rowid(FHandle); }

TSQLiteStatement::TSQLiteStatement(TSQLiteDatabase& database, StringView sql) : FDatabase(database) {
  // The length is passed in bytes, so the view needs no terminator. Only the first statement of
  // the text is compiled.
  int result = sqlite3_prepare16_v2(database.Handle(), sql.data(),
                                    static_cast<int>(sql.size() * sizeof(Char)), &FHandle, nullptr);
  // On failure SQLite leaves FHandle null; the destructor does not run for a constructor that
  // throws.
  if (result != SQLITE_OK) throw EDatabaseError(LastError(database.Handle()));
}

TSQLiteStatement::~TSQLiteStatement() { sqlite3_finalize(FHandle); }

void TSQLiteStatement::Check(int result, int) const {
  if (result != SQLITE_OK) throw EDatabaseError(LastError(FDatabase.Handle()));
}

int TSQLiteStatement::ParameterIndex(StringView name) const {
  // Parameters are looked up in their ":NAME" form; a name the statement lacks gives 0.
  return sqlite3_bind_parameter_index(FHandle, (":" + StringToUtf8(name)).c_str());
}

void TSQLiteStatement::BindNull(int index) { Check(sqlite3_bind_null(FHandle, index), index); }
void TSQLiteStatement::BindInt64(int index, int64_t value) {
  Check(sqlite3_bind_int64(FHandle, index, value), index);
}
void TSQLiteStatement::BindDouble(int index, double value) {
  Check(sqlite3_bind_double(FHandle, index, value), index);
}
void TSQLiteStatement::BindText(int index, StringView value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes before returning, so the view may be released
  // right after the bind.
  Check(sqlite3_bind_text16(FHandle, index, value.data(), static_cast<int>(value.size() * sizeof(Char)),
                            SQLITE_TRANSIENT),
        index);
}
void TSQLiteStatement::BindBlob(int index, const void* data, size_t size) {
  Check(sqlite3_bind_blob64(FHandle, index, data, size, SQLITE_TRANSIENT), index);
}

bool TSQLiteStatement::Step() {
  int result = sqlite3_step(FHandle);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  // The message is read before the reset so that it is the failed step's own. The reset lets the
  // statement be stepped or rebound afterwards.
  String message = LastError(FDatabase.Handle());
  sqlite3_reset(FHandle);
  throw EDatabaseError(message);
}

int64_t TSQLiteStatement::Execute() {
  // Any rows a query yields are read and discarded.
  while (Step()) {
  }
  // sqlite3_changes64 is per connection: it counts the rows of the latest completed INSERT, UPDATE
  // or DELETE.
  return sqlite3_changes64(FDatabase.Handle());
}

// sqlite3_reset keeps the bound values, so a new run reuses them unless they are rebound.
void TSQLiteStatement::Reset() { sqlite3_reset(FHandle); }

int TSQLiteStatement::ColumnCount() const { return sqlite3_column_count(FHandle); }

String TSQLiteStatement::ColumnName(int column) const {
  // sqlite3_column_name16 yields null only when memory runs out.
  const void* name = sqlite3_column_name16(FHandle, column);
  return name ? String(Str16(name)) : String();
}

String TSQLiteStatement::DeclaredType(int column) const {
  // This is null when the column is an expression or subquery result rather than a table column.
  const void* type = sqlite3_column_decltype16(FHandle, column);
  return type ? String(Str16(type)) : String();
}

bool TSQLiteStatement::IsAutoIncrement(int column) const {
  const char* table = sqlite3_column_table_name(FHandle, column);
  const char* name = sqlite3_column_origin_name(FHandle, column);
  // Both names are null for a column computed from an expression, and then no table is asked.
  if (!table || !name) return false;
  int autoIncrement = 0;
  // The column's own database name is passed, so a column of an attached or temporary database is
  // looked up there.
  sqlite3_table_column_metadata(FDatabase.Handle(), sqlite3_column_database_name(FHandle, column),
                                table, name, nullptr, nullptr, nullptr, nullptr, &autoIncrement);
  return autoIncrement != 0;
}

TColumnKind TSQLiteStatement::Kind(int column) const {
  // This is the storage class of the value in the current row, not the declared type. It can
  // differ from row to row and must be read before a conversion changes it.
  switch (sqlite3_column_type(FHandle, column)) {
    case SQLITE_INTEGER: return TColumnKind::Integer;
    case SQLITE_FLOAT: return TColumnKind::Float;
    case SQLITE_TEXT: return TColumnKind::Text;
    case SQLITE_BLOB: return TColumnKind::Blob;
    default: return TColumnKind::Null;
  }
}

// NULL reads as 0; SQLite converts the other storage classes.
int64_t TSQLiteStatement::Int64(int column) const { return sqlite3_column_int64(FHandle, column); }
double TSQLiteStatement::Double(int column) const { return sqlite3_column_double(FHandle, column); }

String TSQLiteStatement::Text(int column) const {
  const void* text = sqlite3_column_text16(FHandle, column);
  // The length is asked after the pointer, so it counts the UTF-16 form just produced; dividing by
  // sizeof(Char) turns it into code units.
  int bytes = sqlite3_column_bytes16(FHandle, column);
  return text ? String(Str16(text), static_cast<size_t>(bytes) / sizeof(Char)) : String();
}

std::string_view TSQLiteStatement::Bytes(int column, TColumnKind kind) const {
  // The pointer first, then the length: the length is the one of the form just asked for.
  const void* data = kind == TColumnKind::Text
                         ? static_cast<const void*>(sqlite3_column_text(FHandle, column))
                         : sqlite3_column_blob(FHandle, column);
  const int bytes = sqlite3_column_bytes(FHandle, column);
  // A NULL value or an empty blob gives a null pointer and so an empty view.
  if (data == nullptr) return {};
  return std::string_view(static_cast<const char*>(data), static_cast<size_t>(bytes));
}
