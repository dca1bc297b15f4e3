/*
 * Loads a prepared statement's result into a TRecordStore and reads it back by record and column:
 * exact values of every stored kind, integers and lengths on either side of the compact cell
 * forms, results spread over many chunks with single rows bigger than a chunk, and a second load
 * into the same store. Describe is checked apart from loading, for column names, declared types,
 * the aggregate function of each expression and which column counts as auto-increment. Each test
 * starts from a new password-protected database in its own scratch directory.
 */
#include "data/record_store.h"

#include <gtest/gtest.h>

#include "base/scratch_dir.h"

namespace {

// The freshly created database already has the carnet table, which the Describe test reads.
struct RecordStoreFixture : ::testing::Test {
  TScratchDir Dir;
  std::unique_ptr<TSQLiteDatabase> Db;

  void SetUp() override {
    TSQLiteDatabase::Create(Dir / u"r.mdb", u"pw");
    Db = TSQLiteDatabase::Open(Dir / u"r.mdb", u"pw");
  }
  // The store gets the statement and the same SQL text it was prepared from.
  void Load(TRecordStore& store, StringView sql) {
    TSQLiteStatement s(*Db, sql);
    store.Load(s, sql);
  }
};

}  // namespace

// Each value sits at an edge: the two integer extremes, a negative fraction that binary holds
// exactly, a character outside the 16-bit range, and a blob with a zero byte in it.
TEST_F(RecordStoreFixture, KeepsEveryKindOfValueExactly) {
  Db->Execute(u"CREATE TABLE t (i INTEGER, r REAL, s VARCHAR(20), b BLOB)");
  TSQLiteStatement insert(*Db, u"INSERT INTO t VALUES (:I, :R, :S, :B)");
  insert.BindInt64(1, INT64_MIN);
  insert.BindDouble(2, -0.125);
  insert.BindText(3, u"\u00C9LISE \U0001F600");
  insert.BindBlob(4, "\0\1\2", 3);
  insert.Execute();
  Db->Execute(u"INSERT INTO t VALUES (9223372036854775807, 1e300, '', NULL)");
  Db->Execute(u"INSERT INTO t VALUES (NULL, NULL, NULL, x'')");

  TRecordStore store;
  Load(store, u"select * from t");
  ASSERT_EQ(store.RecordCount(), 3);
  ASSERT_EQ(store.ColumnCount(), 4);
  EXPECT_EQ(store.Int64(0, 0), INT64_MIN);
  EXPECT_EQ(store.Double(0, 1), -0.125);
  EXPECT_EQ(store.Text(0, 2), u"\u00C9LISE \U0001F600");
  EXPECT_EQ(store.Blob(0, 3), std::string("\0\1\2", 3));
  EXPECT_EQ(store.Int64(1, 0), INT64_MAX);
  EXPECT_EQ(store.Double(1, 1), 1e300);
  // An empty text stays Text and an empty blob stays Blob; only a real NULL reads as Null.
  EXPECT_EQ(store.Kind(1, 2), TColumnKind::Text);
  EXPECT_EQ(store.Text(1, 2), u"");
  EXPECT_EQ(store.Kind(1, 3), TColumnKind::Null);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(store.Kind(2, c), TColumnKind::Null);
  EXPECT_EQ(store.Kind(2, 3), TColumnKind::Blob);
  EXPECT_EQ(store.FirstValueKind(3), TColumnKind::Blob);
}

TEST_F(RecordStoreFixture, NumbersAndLengthsAroundTheShortFormKeepTheirValues) {
  // Small integers and short texts live in a cell's first byte; the next ones do not.
  Db->Execute(u"CREATE TABLE t (i INTEGER, s TEXT, b BLOB)");
  const std::vector<int64_t> numbers{0, -1, 1, 15, -15, 16, -16, -17, 17, 63, 64, 100000};
  const std::vector<size_t> lengths{0, 1, 30, 31, 32, 127, 128, 300};
  TSQLiteStatement insert(*Db, u"INSERT INTO t VALUES (:I, :S, :B)");
  // The loop runs for the longer list, 12 rows, and both lists wrap by modulo; row 8, for example,
  // gets the number 17 and length 0.
  for (size_t row = 0; row < std::max(numbers.size(), lengths.size()); ++row) {
    insert.Reset();
    insert.BindInt64(1, numbers[row % numbers.size()]);
    const size_t length = lengths[row % lengths.size()];
    insert.BindText(2, String(length, u'x'));
    // The blob repeats the text's length so both kinds cross the same length boundaries.
    const std::string blob(length, '\xFF');
    insert.BindBlob(3, blob.data(), blob.size());
    insert.Execute();
  }
  TRecordStore store;
  Load(store, u"select i, s, b from t");
  for (int row = 0; row < store.RecordCount(); ++row) {
    const size_t length = lengths[static_cast<size_t>(row) % lengths.size()];
    EXPECT_EQ(store.Int64(row, 0), numbers[static_cast<size_t>(row) % numbers.size()]) << row;
    EXPECT_EQ(store.Text(row, 1), String(length, u'x')) << row;
    EXPECT_EQ(store.Blob(row, 2), std::string(length, '\xFF')) << row;
  }
}

TEST_F(RecordStoreFixture, LargeResultsAndRowsLargerThanAChunkStayIntact) {
  Db->Execute(u"CREATE TABLE t (i INTEGER, s TEXT)");
  Db->Execute(u"BEGIN");
  TSQLiteStatement insert(*Db, u"INSERT INTO t VALUES (:I, :S)");
  for (int i = 0; i < 70000; ++i) {
    insert.Reset();
    insert.BindInt64(1, i);
    // Row 40000 holds 800,000 bytes of UTF-8, far more than the rows around it.
    insert.BindText(2, i == 40000 ? String(400000, u'\u00E9') : u"row " + AsciiToString(std::to_string(i)));
    insert.Execute();
  }
  Db->Execute(u"COMMIT");
  TRecordStore store;
  for (int pass = 0; pass < 2; ++pass) {  // the second load reuses what the first gave back
    Load(store, u"select i, s from t order by i desc");
    ASSERT_EQ(store.RecordCount(), 70000);
    // Sorted descending, record r holds i = 69999 - r, so record 29999 is the huge row; the others
    // sit just around it and around 32768.
    for (int r : {0, 29998, 30000, 32767, 32768, 69999}) {
      EXPECT_EQ(store.Int64(r, 0), 69999 - r);
      EXPECT_EQ(store.Text(r, 1), u"row " + AsciiToString(std::to_string(69999 - r)));
    }
    EXPECT_TRUE(store.Text(29999, 1) == String(400000, u'\u00E9'));  // the row of its own chunk
  }
}

TEST_F(RecordStoreFixture, RowsLargerThanALargeChunkStayIntactAmongLargeChunks) {
  Db->Execute(u"CREATE TABLE t (i INTEGER, s TEXT)");
  Db->Execute(u"BEGIN");
  TSQLiteStatement insert(*Db, u"INSERT INTO t VALUES (:I, :S)");
  const String huge(1200000, u'\u00E9');  // 2.4 MB of UTF-8, more than a large chunk holds
  for (int i = 0; i < 60000; ++i) {
    insert.Reset();
    insert.BindInt64(1, i);
    const String text = u"a row of some length " + AsciiToString(std::to_string(i));
    insert.BindText(2, i % 20000 == 10000 ? huge : text);
    insert.Execute();
  }
  Db->Execute(u"COMMIT");
  TRecordStore store;
  for (int pass = 0; pass < 2; ++pass) {
    Load(store, u"select i, s from t order by i");
    ASSERT_EQ(store.RecordCount(), 60000);
    // Stepping from 1 in thousands never lands on a huge row but checks ordinary rows in every
    // stretch of the result.
    for (int r = 1; r < 60000; r += 1000)
      ASSERT_EQ(store.Text(r, 1), u"a row of some length " + AsciiToString(std::to_string(r)));
    // The rows with i % 20000 == 10000 are 10000, 30000 and 50000; the next record after each
    // shows that what follows a huge row is intact.
    for (int r : {10000, 30000, 50000}) {
      EXPECT_EQ(store.Int64(r, 0), r);
      EXPECT_TRUE(store.Text(r, 1) == huge);
      EXPECT_EQ(store.Text(r + 1, 1),
                u"a row of some length " + AsciiToString(std::to_string(r + 1)));
    }
  }
}

// An expression gets an empty declared type, and its function is the aggregate it calls, in upper
// case, whatever the case or spacing in the SQL; a literal holding a comma or a parenthesis must
// not split the select list.
TEST_F(RecordStoreFixture, DescribesColumnsAndTheFunctionsOfExpressions) {
  struct Case {
    const char16_t* sql;
    std::vector<String> names, types, functions;
  } cases[] = {
      {u"select * from carnet",
       {u"id", u"n_ccp", u"nom_prenom", u"qte_carnet", u"date_saisi_carnet", u"date_livrer_carnet", u"obs", u"n_tel"},
       {u"INTEGER", u"INTEGER", u"VARCHAR(255)", u"INTEGER", u"DATETIME", u"DATETIME", u"VARCHAR(255)", u"VARCHAR(255)"},
       {u"", u"", u"", u"", u"", u"", u"", u""}},
      {u"SELECT SUM(qte_carnet) as Qte_qarnet\r\nFROM carnet", {u"Qte_qarnet"}, {u""}, {u"SUM"}},
      {u"SELECT COUNT(*) as count_ccp FROM carnet WHERE n_ccp =1", {u"count_ccp"}, {u""}, {u"COUNT"}},
      {u"select id, count (distinct obs), 'a,(b' || obs, max(id) + 1, (select 1) from carnet",
       {u"id", u"count (distinct obs)", u"'a,(b' || obs", u"max(id) + 1", u"(select 1)"},
       {u"INTEGER", u"", u"", u"", u""},
       {u"", u"COUNT", u"", u"MAX", u""}},
      // with "*" the items no longer line up with the columns
      {u"select *, sum(id) from carnet", {}, {}, {}},
  };
  for (const Case& c : cases) {
    TSQLiteStatement s(*Db, c.sql);
    const std::vector<TColumnDesc> columns = TRecordStore::Describe(s, c.sql);
    // With "*" only the last column, sum(id), is checked, and its function must come out empty
    // rather than wrong.
    if (c.names.empty()) {
      EXPECT_EQ(columns.back().Function, u"");
      continue;
    }
    ASSERT_EQ(columns.size(), c.names.size()) << StringToUtf8(c.sql);
    for (size_t i = 0; i < columns.size(); ++i) {
      EXPECT_EQ(columns[i].Name, c.names[i]);
      EXPECT_EQ(columns[i].DeclaredType, c.types[i]);
      EXPECT_EQ(columns[i].Function, c.functions[i]) << StringToUtf8(c.sql);
      // Only a column named id with declared type INTEGER counts as auto-increment, whether it
      // comes from "*" or is named itself.
      EXPECT_EQ(columns[i].AutoIncrement, columns[i].Name == u"id" && c.types[i] == u"INTEGER");
    }
  }
}
