/*
 * Exercises the register's SQLite engine on real files in scratch folders. It covers how Open
 * fails on a missing, foreign or wrongly keyed file, how the stored password round count is
 * checked, and how the application's Access statements behave once translated. RegisterFixture
 * creates and opens a fresh database for each test. Its Exec and Column helpers pass every
 * statement through TranslateAccessSql first, so they try the translation and the engine together;
 * statements built directly with TSQLiteStatement skip that step. Column shows NULL as "<null>" so
 * that a NULL and an empty string compare differently.
 */
#include "data/sqlite_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/datetime.h"
#include "base/scratch_dir.h"
#include "base/streams.h"
#include "base/strutils.h"
#include "data/password_hash.h"
#include "data/sql_dialect.h"
#include "test_util.h"

namespace {

// The same value as TScratchRegister::kPassword; the only other password tried is one character
// off from it.
constexpr char16_t kEnginePassword[] = u"ronq58301946";

// Dir is declared before Path and Path before Db, so Path can be built from Dir, and Db is
// destroyed before the folder.
struct RegisterFixture : ::testing::Test {
  TScratchDir Dir;
  String Path = Dir / u"VELMORA.mdb";
  std::unique_ptr<TSQLiteDatabase> Db;

  void SetUp() override {
    // Create comes first because Open refuses a missing file, as the next test shows.
    TSQLiteDatabase::Create(Path, kEnginePassword);
    Db = TSQLiteDatabase::Open(Path, kEnginePassword);
  }

  // Runs Access-dialect SQL as the application writes it; returns the rows it touched.
  int64_t Exec(StringView sql) {
    TSQLiteStatement s(*Db, TranslateAccessSql(sql));
    return s.Execute();
  }
  std::vector<String> Column(StringView sql) {
    TSQLiteStatement s(*Db, TranslateAccessSql(sql));
    std::vector<String> values;
    while (s.Step()) values.push_back(s.Kind(0) == TColumnKind::Null ? u"<null>" : s.Text(0));
    return values;
  }
};

}  // namespace

TEST(RegisterDatabase, OpeningFailsClearlyAndNeverCreatesAFile) {
  TScratchDir dir;
  const String missing = dir / u"VELMORA.mdb";
  // FAIL is reached only when Open returns; a thrown exception of any type other than
  // EDatabaseError escapes the catch and fails the test as well.
  try {
    TSQLiteDatabase::Open(missing, kEnginePassword);
    FAIL() << "opened a missing file";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Could not find file '" + missing + u"'.");
  }
  // Checked after the failure: the failed Open must not leave a new, empty file behind.
  EXPECT_FALSE(FileExists(missing));

  const String notOurs = dir / u"notes.mdb";
  {
    TFileStream f(notOurs, fmCreate);
    // Writes exactly the 26 characters of the text, without the terminating zero, so the file has
    // content but is no database.
    f.WriteBuffer("plain text, not a database", 26);
  }
  try {
    TSQLiteDatabase::Open(notOurs, kEnginePassword);
    FAIL() << "opened a text file";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Unrecognized database format '" + notOurs + u"'.");
  }

  const String ours = dir / u"good.mdb";
  TSQLiteDatabase::Create(ours, kEnginePassword);
  try {
    // A password one character off from the one the file was created with.
    TSQLiteDatabase::Open(ours, u"ronq58301947");
    FAIL() << "accepted a wrong password";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Not a valid password.");
  }
  EXPECT_NE(TSQLiteDatabase::Open(ours, kEnginePassword), nullptr);
  // Create on a file that already exists throws rather than overwriting it.
  EXPECT_THROW(TSQLiteDatabase::Create(ours, kEnginePassword), EDatabaseError);
}

TEST(RegisterDatabase, AFileIsCheckedWithThePasswordRoundsItHolds) {
  TScratchDir dir;
  const auto rounds = [](const String& path) {
    TSQLiteStatement s(*TSQLiteDatabase::Open(path, kEnginePassword),
                       u"SELECT value FROM velmora_register WHERE key = 'password_rounds'");
    return s.Step() ? s.Text(0) : String(u"<none>");
  };
  // Any other value is pasted into the SQL text as it is, so non-numeric values such as "two"
  // reach the file unchanged.
  const auto storeRounds = [](const String& path, StringView value) {  // "" deletes the count
    const String sql =
        value.empty() ? String(u"DELETE FROM velmora_register WHERE key = 'password_rounds'")
                      : u"UPDATE velmora_register SET value = '" + String(value) +
                            u"' WHERE key = 'password_rounds'";
    TSQLiteDatabase::Open(path, kEnginePassword)->Execute(sql);
  };
  // Yields the EDatabaseError message, or "(no error)" when Open succeeds.
  const auto opens = [](const String& path) {
    return MessageOf<EDatabaseError>([&] { TSQLiteDatabase::Open(path, kEnginePassword); });
  };

  // Made as the product makes it; then as a file made before the count was kept.
  const String product = dir / u"product.mdb";
  // SetPasswordRounds returns the count in force before the call. The product's count is set only
  // around this one Create, and the test's own count is then put back so the later files are made
  // with it.
  const int testRounds = SetPasswordRounds(kPasswordRounds);
  TSQLiteDatabase::Create(product, kEnginePassword);
  SetPasswordRounds(testRounds);
  EXPECT_EQ(rounds(product), u"20000");
  // With the count row deleted, a product-made file still opens with the right password and still
  // refuses a wrong one. A missing count is therefore taken as the product's count.
  storeRounds(product, u"");
  EXPECT_EQ(opens(product), u"(no error)");
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { TSQLiteDatabase::Open(product, u"ronq58301947"); }),
            u"Not a valid password.");

  // Made with this program's fewer rounds: a file without its count, or with a count that is
  // not its own or not one this code makes, is refused.
  struct Case {
    const char16_t* Stored;
    const char16_t* Result;
  } cases[] = {
      {u"keep", u"(no error)"},
      {u"", u"Not a valid password."},
      {u"20000", u"Not a valid password."},
      {u"0", u"Not a valid password."},
      {u"-2", u"Not a valid password."},
      {u"two", u"Not a valid password."},
      {u"1000001", u"Not a valid password."},
  };
  for (const Case& c : cases) {
    // &c - cases is the case's index, so each case gets a file of its own: fewer0.mdb, fewer1.mdb
    // and so on.
    const String path = dir / (u"fewer" + IntToStr(&c - cases) + u".mdb");
    TSQLiteDatabase::Create(path, kEnginePassword);
    // A file made now stores the test's own round count, not the product's.
    EXPECT_EQ(rounds(path), IntToStr(testRounds));
    // "keep" leaves the count in place. Every other case deletes it or stores the product count,
    // zero, a negative, non-numeric text or an out-of-range number, and each such file is expected
    // to be refused with the same message a wrong password gets.
    if (StringView(c.Stored) != u"keep") storeRounds(path, c.Stored);
    EXPECT_EQ(opens(path), c.Result) << StringToUtf8(c.Stored);
  }
}

TEST_F(RegisterFixture, RegisterStatementsWriteWhatTheRegisterExpects) {
  const TDateTime before = Now();
  // Built directly on the translated text so the parameters can be bound by name; =1 and =now
  // become a literal 1 and velmora_now().
  TSQLiteStatement insert(*Db, TranslateAccessSql(u"INSERT INTO carnet (n_ccp, nom_prenom, n_tel, qte_carnet, "
                                                  u"date_saisi_carnet) VALUES (:NCCP, :NP, :TEL, =1, =now)"));
  insert.BindInt64(insert.ParameterIndex(u"NCCP"), 1234567);
  insert.BindText(insert.ParameterIndex(u"NP"), u"BEN ALI");
  insert.BindText(insert.ParameterIndex(u"TEL"), u"0555");
  EXPECT_EQ(insert.Execute(), 1);
  // The first row of a fresh table gets id 1.
  EXPECT_EQ(Db->LastInsertRowId(), 1);
  // obs is not in the column list, so it stays NULL.
  EXPECT_EQ(Column(u"select obs from carnet"), std::vector<String>{u"<null>"});
  EXPECT_EQ(Column(u"select qte_carnet from carnet"), std::vector<String>{u"1"});
  TSQLiteStatement date(*Db, u"select date_saisi_carnet from carnet");
  ASSERT_TRUE(date.Step());
  // Dates are day counts, so 1.0 / 86400 is one second of slack on each side of the insert.
  EXPECT_GE(date.Double(0), before - 1.0 / 86400);
  EXPECT_LE(date.Double(0), Now() + 1.0 / 86400);

  EXPECT_EQ(Exec(u"UPDATE carnet SET qte_carnet =2, obs =\"\", date_saisi_carnet =NOW, "
                 u"date_livrer_carnet =NULL WHERE id =1"), 1);
  // The Access "" becomes an empty string, shown as "" and not as "<null>".
  EXPECT_EQ(Column(u"select obs from carnet"), std::vector<String>{u""});
  EXPECT_EQ(Exec(u"UPDATE carnet SET qte_carnet =0, date_livrer_carnet =now , obs =\"LIVR\u00C9\" WHERE Id =1 "), 1);
  EXPECT_EQ(Column(u"select obs from carnet"), std::vector<String>{u"LIVR\u00C9"});
  // A row that no longer exists is reported as untouched, not as success.
  EXPECT_EQ(Exec(u"UPDATE carnet SET qte_carnet =0, date_livrer_carnet =now , obs =\"LIVR\u00C9\" WHERE Id =999 "), 0);
  // Deleting from a table that holds no such row also reports zero rows.
  EXPECT_EQ(Exec(u"DELETE FROM golden_cards WHERE N_Id =5"), 0);
}

TEST_F(RegisterFixture, SumOfAnEmptyTableIsNull) {
  // SUM over zero rows is NULL rather than 0, as in SQLite; the \r\n inside the statement passes
  // through the translation untouched.
  EXPECT_EQ(Column(u"SELECT SUM(qte_carnet) as Qte_qarnet\r\nFROM carnet"), std::vector<String>{u"<null>"});
}

TEST_F(RegisterFixture, LikeIgnoresLetterCaseAccentsIncludedAndWorksOnNumbers) {
  // These rows get ids 1, 2 and 3 in insertion order. Their n_ccp values 123, 1299 and 45 let a
  // LIKE on a number be checked against its digits.
  Exec(u"INSERT INTO carnet (n_ccp, nom_prenom) VALUES (123, \"\u00C9LISE MARTIN\")");
  Exec(u"INSERT INTO carnet (n_ccp, nom_prenom) VALUES (1299, \"O'BRIEN\")");
  Exec(u"INSERT INTO carnet (n_ccp, nom_prenom) VALUES (45, \"ELISE\")");
  struct Case {
    String sql;
    std::vector<String> ids;
  } cases[] = {
      {u"select id from carnet where nom_prenom Like'\u00E9%'ORDER BY id DESC", {u"1"}},
      {u"select id from carnet where nom_prenom Like'o''b%'ORDER BY id DESC", {u"2"}},
      {u"select id from carnet where n_ccp Like'12%'ORDER BY id DESC", {u"2", u"1"}},
      {u"select id from carnet where nom_prenom Like'%'ORDER BY id DESC", {u"3", u"2", u"1"}},
      {u"select id from carnet where nom_prenom Like'_LISE'", {u"3"}},
      {u"select id from carnet", {u"1", u"2", u"3"}},  // natural order without ORDER BY
  };
  for (const auto& c : cases) EXPECT_EQ(Column(c.sql), c.ids) << StringToUtf8(c.sql);
}

TEST_F(RegisterFixture, OrderByPutsNamesInDictionaryOrder) {
  // Letters first, then accents, then case (lower before upper); apostrophes do not separate.
  const std::vector<String> inOrder = {
      u"ABBAS",   u"\u00C0DAM",  u"ADAMS",    u"ANDRE",   u"ANDR\u00C9",  u"ANDREA",
      u"BOEING",  u"B\u0152UF",  u"BOF",      u"DALI",    u"D'ALMEIDA",   u"DAMIEN",
      u"EMILE",   u"\u00E9tienne", u"\u00C9TIENNE", u"FRAN\u00C7OIS", u"FRANCOISE",
      u"OBRIEN",  u"ODIN",       u"O'NEIL",   u"ZOE",
  };
  // Inserted in an order of their own, so that the natural order proves nothing.
  for (size_t i = 0; i < inOrder.size(); ++i) {
    // (i * 8) % 21 visits every one of the 21 names exactly once, because 8 and 21 share no
    // factor: 0, 8, 16, 3, 11, 19, 6 and so on.
    const String& name = inOrder[(i * 8) % inOrder.size()];
    // QuotedStr keeps the apostrophes in names such as D'ALMEIDA and O'NEIL from ending the
    // literal.
    Exec(u"INSERT INTO golden_cards (L_Name) VALUES (" + QuotedStr(name) + u")");
  }
  // The translation adds the locale collation to this ORDER BY, and the expected result is inOrder
  // itself.
  EXPECT_EQ(Column(u"SELECT L_Name \r\nFROM golden_cards\r\nORDER BY L_Name"), inOrder);
  std::vector<String> reversed(inOrder.rbegin(), inOrder.rend());
  // DESC must reverse the whole list exactly, which holds because no two names tie.
  EXPECT_EQ(Column(u"SELECT L_Name FROM golden_cards ORDER BY L_Name DESC"), reversed);
  // Numbers still sort as numbers.
  EXPECT_EQ(Column(u"SELECT N_Id FROM golden_cards WHERE N_Id IN (2, 10) ORDER BY N_Id DESC"),
            (std::vector<String>{u"10", u"2"}));
}

TEST_F(RegisterFixture, AWriterWaitsForAnotherConnectionInsteadOfFailing) {
  auto other = TSQLiteDatabase::Open(Path, kEnginePassword);
  // BEGIN IMMEDIATE takes the write lock at once, and the other connection holds it until the
  // COMMIT on the second thread.
  other->Execute(u"BEGIN IMMEDIATE");
  std::thread release([&] {
    // The insert below must wait out these 300 ms, not give up before the lock is released.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other->Execute(u"COMMIT");
  });
  // Expected to block on the lock and then report one inserted row, rather than throw a busy
  // error.
  EXPECT_EQ(Exec(u"INSERT INTO golden_cards (L_Name) VALUES (\"A\")"), 1);
  // Joined after the check so the thread never outlives the connection it commits on.
  release.join();
}
