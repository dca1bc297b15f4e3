/*
 * Tests an ADO-style data layer that runs over a SQLite file. A fixture builds one connection and
 * several named queries under a common owner component, creates the database in a scratch folder
 * and makes that folder the working directory, because the connection string names its data source
 * relative to it. Statements go through the scratch query in a fixed order: close, set the text,
 * set the parameters, execute. Their effect is checked by opening the file directly, past every
 * component. Other tests cover connection failures, a second connection holding the write lock,
 * parameter parsing, and stored component descriptions read from text through binary into a root
 * component and written back.
 */
#include "data/adodb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/datetime.h"
#include "base/files.h"
#include "base/formatsettings.h"
#include "base/numbers.h"
#include "base/scratch_dir.h"
#include "base/strutils.h"
#include "base/textform.h"
#include "data/datasource.h"
#include "test_util.h"

namespace {

// The database password: SetUp creates the file with it and the direct reads open with it, so it
// has to match the password inside kConnectionString.
constexpr char16_t kAdoPassword[] = u"ronq58301946";

// The register's connection string, as its data module stores it.
constexpr char16_t kConnectionString[] =
    u"Provider=Microsoft.ACE.OLEDB.12.0;User ID=Admin;Data Source=.\\VELMORA.mdb;Mode=Share Deny None;"
    u"Jet OLEDB:System database=\"\";Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=ronq58301946;"
    u"Jet OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=1;Jet OLEDB:Global Partial Bulk Ops=2;"
    u"Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New Database Password=\"\";"
    u"Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;"
    u"Jet OLEDB:Don't Copy Locale on Compact=False;Jet OLEDB:Compact Without Replica Repair=False;"
    u"Jet OLEDB:SFP=False;Jet OLEDB:Support Complex Data=False;";

// The process works in a scratch folder, as the register works in its own.
struct TCurrentDir {
  // Saves the current directory before switching, and the destructor restores it; as a fixture
  // member declared after Dir, it is destroyed first, so the process leaves the folder before Dir
  // goes.
  explicit TCurrentDir(const String& dir) : Saved(GetCurrentDir()) { SetCurrentDir(dir); }
  ~TCurrentDir() { SetCurrentDir(Saved); }
  String Saved;
};

using TParams = std::vector<std::pair<const char16_t*, Variant>>;

// The register's data module, as its stored description builds it, over a fresh database.
struct DataModuleFixture : ::testing::Test {
  // Declared first because Cwd's initialiser reads Dir.Path(), and members initialise in
  // declaration order.
  TScratchDir Dir;
  TCurrentDir Cwd{Dir.Path()};
  // Pins US format settings, which the date text "2/11/2024" and the float-to-text conversions
  // below rely on.
  TFormatSettingsScope Pin{UsFormatSettings()};
  // The owner passed to the connection and to every query created below.
  TComponent Module{nullptr};
  // Must come before the query members, because Query() reads Connection while their initialisers
  // run.
  TADOConnection* Connection = new TADOConnection(&Module);
  TADOQuery* Carnet = Query(u"carnet", {u"select * from carnet", u"ORDER BY id DESC"});
  TADOQuery* ADOQuery1 = Query(u"ADOQuery1", {u"select * from carnet", u"where carnet.n_ccp=:NCCP"});
  TADOQuery* SumCarnet = Query(u"SUM_carnet", {u"SELECT SUM(qte_carnet) as Qte_qarnet", u"FROM carnet"});
  TADOQuery* GoldenCards = Query(u"golden_cards", {u"SELECT * ", u"FROM golden_cards", u"ORDER BY L_Name"});
  TADOQuery* ADOQuery2 =
      Query(u"ADOQuery2", {u"select *", u"FROM golden_cards", u"where golden_cards.Card_Num=:CN"});
  // Starts with no text; Run and CountOf reload it for each statement.
  TADOQuery* Scratch = Query(u"Query", {});

  void SetUp() override {
    // The file must exist before SetConnected(true): opening a missing file fails without creating
    // it, as the RegisterConnection test shows.
    TSQLiteDatabase::Create(Dir / u"VELMORA.mdb", kAdoPassword);
    Connection->SetConnectionString(kConnectionString);
    Connection->SetLoginPrompt(false);
    Connection->SetMode(cmShareDenyNone);
    Connection->SetConnected(true);
    // Typed as wide text, so the account and card numbers the tests look up are bound as strings.
    ADOQuery1->ParamByName(u"NCCP")->SetDataType(ftWideString);
    ADOQuery2->ParamByName(u"CN")->SetDataType(ftWideString);
  }

  // Called from the member initialisers, before SetUp, so each query is bound to a connection that
  // is not yet open; each entry of lines becomes one SQL line, and the parameters come from that
  // text.
  TADOQuery* Query(const char16_t* name, std::initializer_list<const char16_t*> lines) {
    auto* query = new TADOQuery(&Module);
    query->SetName(name);
    query->SetConnection(Connection);
    query->SetCursorType(ctStatic);
    for (const char16_t* line : lines) query->SQL().Add(line);
    return query;
  }

  // The scratch-query protocol: close, clear the text, add the statement, set the parameters
  // by name, execute.
  int Run(StringView statement, const TParams& params = {}) {
    // Parameters are rebuilt from the text, so values can only be set after the statement is
    // added; ExecSQL returns the rows touched, which is 0 for a select.
    Scratch->Close();
    Scratch->SQL().Clear();
    Scratch->SQL().Add(String(statement));
    for (const auto& [name, value] : params) Scratch->Parameters().ParamByName(name)->SetValue(value);
    return Scratch->ExecSQL();
  }

  // What the file holds, read past every component: one line per row, "|" between values.
  std::vector<String> Rows(StringView sql) {
    // Opens its own handle on the file, so it checks what was stored rather than what a query has
    // cached. A NULL shows as <null> and an empty text as nothing, so "BEN ALI||1" is an empty
    // phone number, not a null.
    auto db = TSQLiteDatabase::Open(Dir / u"VELMORA.mdb", kAdoPassword);
    TSQLiteStatement s(*db, sql);
    std::vector<String> rows;
    while (s.Step()) {
      String row;
      for (int c = 0; c < s.ColumnCount(); ++c) {
        if (c > 0) row += u"|";
        row += s.Kind(c) == TColumnKind::Null ? String(u"<null>") : s.Text(c);
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Date-times are stored as day counts; the kind check confirms that a float was written before
  // the value is compared with Now().
  double DayCount(StringView sql) {
    auto db = TSQLiteDatabase::Open(Dir / u"VELMORA.mdb", kAdoPassword);
    TSQLiteStatement s(*db, sql);
    EXPECT_TRUE(s.Step());
    EXPECT_EQ(s.Kind(0), TColumnKind::Float);
    return s.Double(0);
  }

  // Reopened each time so the sum reflects the latest writes; ffGeneral with 15 digits prints a
  // whole sum as an integer, so 2.0 becomes "2".
  String RemainingQuantity() {
    SumCarnet->Close();
    SumCarnet->Open();
    return FloatToStrF(SumCarnet->FieldByName(u"Qte_qarnet")->AsFloat(), ffGeneral, 15, 0);
  }

  // The account is bound as an integer here, unlike ADOQuery1, whose parameter is wide text; the
  // count comes back as text such as "1".
  String CountOf(int account) {
    Scratch->Close();
    Scratch->SQL().Clear();
    Scratch->SQL().Add(u"SELECT COUNT(*) as count_ccp FROM carnet WHERE n_ccp =:NCCP");
    Scratch->Parameters().ParamByName(u"NCCP")->SetValue(account);
    Scratch->Open();
    return Scratch->FieldByName(u"count_ccp")->AsString();
  }
};

// TDateTime counts days, so one second is 1/86400 of a day; this is the tolerance for the date
// checks.
constexpr double kSecond = 1.0 / 86400;

// Statements as the register's dialogs issue them; as the first test shows, this one stores
// quantity 1 and the current time, with no delivery date and no observation.
const char16_t kNewHolder[] =
    u"INSERT INTO carnet (n_ccp, nom_prenom, n_tel, qte_carnet, date_saisi_carnet) VALUES (:NCCP, :NP, :TEL, =1, =now)";
// Sets the new quantity, empties obs, restamps the entry time and clears the delivery date.
const char16_t kFurther[] =
    u"UPDATE carnet SET qte_carnet =:QC, obs =\"\", date_saisi_carnet =NOW, date_livrer_carnet =NULL WHERE id =:ID";
const char16_t kCorrect[] = u"UPDATE carnet SET n_ccp =:NCCP, nom_prenom =:NP, n_tel =:TEL WHERE id =:ID ";
// Sets the quantity to 0, stamps the delivery with the current time and marks obs.
const char16_t kDeliver[] =
    u"UPDATE carnet SET qte_carnet =0, date_livrer_carnet =now , obs =\"LIVR\u00C9\" WHERE Id =:ID ";
// Inserts a card with the not-delivered status; kDeliverCard switches that status and stamps
// Delivry_D.
const char16_t kNewCard[] =
    u"INSERT INTO golden_cards (L_Name, F_Name, Card_Num, Status) VALUES (:LN, :FN, :CN, =\"NON LIVR\u00C9E\")";
const char16_t kCorrectCard[] = u"UPDATE golden_cards SET L_Name =:LN, F_Name =:FN, Card_Num =:CN WHERE N_Id =:ID";
const char16_t kDeliverCard[] = u"UPDATE golden_cards SET Status =\"LIVR\u00C9E\", Delivry_D =now WHERE N_Id =:ID ";
const char16_t kDeleteCard[] = u"DELETE FROM golden_cards WHERE N_Id =:ID";

}  // namespace

TEST_F(DataModuleFixture, CheckbookStatementsLeaveExactlyTheExpectedRows) {
  EXPECT_EQ(RemainingQuantity(), u"0");  // the sum over an empty table reads as 0
  EXPECT_EQ(CountOf(1234567), u"0");

  // Taken before the insert so the stored entry time can be bounded from both sides, with a second
  // of slack each way.
  const TDateTime before = Now();
  EXPECT_EQ(Run(kNewHolder, {{u"NCCP", 1234567}, {u"NP", u"BEN ALI"}, {u"TEL", u""}}), 1);
  EXPECT_EQ(Rows(u"select id, n_ccp, nom_prenom, n_tel, qte_carnet, date_livrer_carnet, obs from carnet"),
            std::vector<String>{u"1|1234567|BEN ALI||1|<null>|<null>"});
  const double entered = DayCount(u"select date_saisi_carnet from carnet");
  EXPECT_GE(entered, before - kSecond);
  EXPECT_LE(entered, Now() + kSecond);
  EXPECT_EQ(CountOf(1234567), u"1");
  EXPECT_EQ(RemainingQuantity(), u"1");

  // A further request: the dialog finds the entry by account number, as text.
  ADOQuery1->Close();
  // Bound as text through the wide-string parameter, and it still matches the numeric account
  // stored by kNewHolder.
  ADOQuery1->ParamByName(u"NCCP")->SetValue(u"1234567");
  ADOQuery1->Open();
  // ASSERT rather than EXPECT, since id and quantity are read from this row next.
  ASSERT_EQ(ADOQuery1->RecordCount(), 1);
  const int id = ADOQuery1->FieldByName(u"id")->AsInteger();
  const int quantity = ADOQuery1->FieldByName(u"qte_carnet")->AsInteger();
  EXPECT_EQ(Run(kDeliver, {{u"ID", id}}), 1);
  EXPECT_EQ(Rows(u"select qte_carnet, obs from carnet"), std::vector<String>{u"0|LIVR\u00C9"});
  EXPECT_NEAR(DayCount(u"select date_livrer_carnet from carnet"), Now(), 5 * kSecond);
  // quantity was read before the delivery, so QC is 1 + 1 = 2 even though the delivery set the row
  // to 0.
  EXPECT_EQ(Run(kFurther, {{u"QC", quantity + 1}, {u"ID", id}}), 1);
  EXPECT_EQ(Rows(u"select qte_carnet, obs, date_livrer_carnet from carnet"), std::vector<String>{u"2||<null>"});
  EXPECT_EQ(RemainingQuantity(), u"2");

  // Changes the account number itself, so a search by 1234567 no longer finds this entry.
  EXPECT_EQ(Run(kCorrect, {{u"NCCP", 7654321}, {u"NP", u"BEN ALI KARIM"}, {u"TEL", u"0555"}, {u"ID", id}}), 1);
  EXPECT_EQ(Rows(u"select n_ccp, nom_prenom, n_tel from carnet"), std::vector<String>{u"7654321|BEN ALI KARIM|0555"});

  // Every statement says how many rows it touched: a number that matches nothing touches none.
  EXPECT_EQ(Run(kDeliver, {{u"ID", 999}}), 0);
  EXPECT_EQ(Run(kCorrect, {{u"NCCP", 1}, {u"NP", u"X"}, {u"TEL", u"X"}, {u"ID", 999}}), 0);
  EXPECT_EQ(Run(u"select * from carnet"), 0);
}

TEST_F(DataModuleFixture, GoldCardStatementsLeaveExactlyTheExpectedRows) {
  // N_Id is assigned in insert order: HADDAD gets 1 and BENALI 2, as the lookup below and the
  // final rows show.
  EXPECT_EQ(Run(kNewCard, {{u"LN", u"HADDAD"}, {u"FN", u"Samira"}, {u"CN", u"6280 7030 5566 7788"}}), 1);
  EXPECT_EQ(Run(kNewCard, {{u"LN", u"BENALI"}, {u"FN", u"Ahmed"}, {u"CN", u"6280 7030 1122 3344"}}), 1);
  ADOQuery2->Close();
  ADOQuery2->ParamByName(u"CN")->SetValue(u"6280 7030 1122 3344");
  ADOQuery2->Open();
  EXPECT_EQ(ADOQuery2->FieldByName(u"N_Id")->AsString(), u"2");
  EXPECT_EQ(ADOQuery2->FieldByName(u"Status")->AsString(), u"NON LIVR\u00C9E");
  EXPECT_TRUE(ADOQuery2->FieldByName(u"Delivry_D")->IsNull());

  GoldenCards->Open();
  // The first row of the name-ordered query: BENALI sorts before HADDAD even though it was
  // inserted second.
  EXPECT_EQ(GoldenCards->FieldByName(u"L_Name")->AsString(), u"BENALI");  // ordered by last name

  EXPECT_EQ(Run(kCorrectCard, {{u"LN", u"HADDAD"}, {u"FN", u"Sam"}, {u"CN", u"6280 7030 0000 0001"}, {u"ID", 1}}), 1);
  EXPECT_EQ(Run(kDeliverCard, {{u"ID", 1}}), 1);
  EXPECT_EQ(Rows(u"select N_Id, L_Name, F_Name, Card_Num, Status from golden_cards order by N_Id"),
            (std::vector<String>{u"1|HADDAD|Sam|6280 7030 0000 0001|LIVR\u00C9E",
                                 u"2|BENALI|Ahmed|6280 7030 1122 3344|NON LIVR\u00C9E"}));
  EXPECT_NEAR(DayCount(u"select Delivry_D from golden_cards where N_Id = 1"), Now(), 5 * kSecond);
  EXPECT_EQ(Run(kDeleteCard, {{u"ID", 2}}), 1);
  // Deleting again, or delivering the deleted card, reports 0 rows rather than failing.
  EXPECT_EQ(Run(kDeleteCard, {{u"ID", 2}}), 0);
  EXPECT_EQ(Run(kDeliverCard, {{u"ID", 2}}), 0);
  EXPECT_EQ(Rows(u"select count(*) from golden_cards"), std::vector<String>{u"1"});
}

TEST_F(DataModuleFixture, TextThatIsNoIntegerStopsTheStatementBeforeItRuns) {
  Scratch->SQL().Clear();
  Scratch->SQL().Add(kNewHolder);
  // Available right after Add because the parameter list is rebuilt from the statement text.
  TParameter* account = Scratch->ParamByName(u"NCCP");
  account->SetDataType(ftInteger);
  // The conversion happens in SetValue, with the same message StrToInt gives, so a bad account is
  // rejected before any statement runs and the count below stays 0.
  EXPECT_EQ(MessageOf<EConvertError>([&] { account->SetValue(u"12a"); }), u"'12a' is not a valid integer value");
  EXPECT_EQ(MessageOf<EConvertError>([&] { StrToInt(u"12a"); }), u"'12a' is not a valid integer value");
  EXPECT_EQ(Rows(u"select count(*) from carnet"), std::vector<String>{u"0"});
  // A leading blank and leading zeros are accepted: " 0042" becomes the 64-bit integer 42.
  account->SetValue(u" 0042");
  EXPECT_EQ(VarType(account->Value()), varInt64);
  EXPECT_EQ(account->Value().AsInteger(), 42);
}

TEST_F(DataModuleFixture, SearchesFindNamesWithAccentsAndQuotesAndAccountsByPrefix) {
  Run(kNewHolder, {{u"NCCP", 123}, {u"NP", u"\u00C9LISE MARTIN"}, {u"TEL", u""}});
  Run(kNewHolder, {{u"NCCP", 1299}, {u"NP", u"O'BRIEN"}, {u"TEL", u""}});
  Run(kNewHolder, {{u"NCCP", 45}, {u"NP", u"ELISE"}, {u"TEL", u""}});
  // The search texts as the main window builds them: no blank around the quoted pattern.
  auto search = [&](StringView column, StringView pattern) {
    Carnet->Close();
    // QuotedStr wraps the pattern and doubles embedded quotes, so "o'b" becomes 'o''b%' and the
    // text reads where nom_prenom Like'o''b%'ORDER BY id DESC.
    Carnet->SQL().SetText(u"select * from carnet where " + String(column) + u" Like" +
                          QuotedStr(String(pattern) + u"%") + u"ORDER BY id DESC");
    Carnet->Open();
    std::vector<String> names;
    for (Carnet->First(); !Carnet->Eof(); Carnet->Next()) names.push_back(Carnet->FieldByName(u"nom_prenom")->AsString());
    return names;
  };
  // The lower-case é finds the capital É, while "eli" below finds only ELISE, so an accented
  // letter and a plain one do not match each other.
  EXPECT_EQ(search(u"nom_prenom", u"\u00E9"), std::vector<String>{u"\u00C9LISE MARTIN"});
  EXPECT_EQ(search(u"nom_prenom", u"o'b"), std::vector<String>{u"O'BRIEN"});
  EXPECT_EQ(search(u"nom_prenom", u"eli"), std::vector<String>{u"ELISE"});
  // The number goes through StrToIntDef and back to text; "12" is a prefix of 123 and 1299, listed
  // newest id first, and no account starts with "0".
  EXPECT_EQ(search(u"n_ccp", IntToStr(StrToIntDef(u"12", 0))), (std::vector<String>{u"O'BRIEN", u"\u00C9LISE MARTIN"}));
  EXPECT_EQ(search(u"n_ccp", u"0"), std::vector<String>{});

  // The refresh button: the whole register in the engine's natural order.
  Carnet->Close();
  Carnet->SQL().SetText(u"select * from carnet");
  Carnet->Open();
  // Without ORDER BY the rows come back in id order, so the first one is id 1.
  EXPECT_EQ(Carnet->FieldByName(u"id")->AsInteger(), 1);
  EXPECT_EQ(Carnet->RecordCount(), 3);
  // Locate with the text "1299" finds the integer account and moves the cursor onto that row.
  EXPECT_TRUE(Carnet->Locate(u"n_ccp", Variant(u"1299")));
  EXPECT_EQ(Carnet->FieldByName(u"nom_prenom")->AsString(), u"O'BRIEN");
}

TEST_F(DataModuleFixture, ReportQueriesReturnTheRowsBetweenTwoDates) {
  // Entries made on the first of each month of 2024, delivered ten days later; every other one
  // still pending.
  auto db = TSQLiteDatabase::Open(Dir / u"VELMORA.mdb", kAdoPassword);
  // Rows are written directly through SQLite, with date-times bound as day-count doubles, the form
  // the reports compare against.
  for (int month = 1; month <= 12; ++month) {
    TSQLiteStatement s(*db, u"INSERT INTO carnet (n_ccp, nom_prenom, qte_carnet, date_saisi_carnet, "
                            u"date_livrer_carnet, obs, n_tel) VALUES (:A, :N, :Q, :E, :D, :O, :T)");
    const bool delivered = month % 2 == 0;
    s.BindInt64(1, 1000 + month);
    // 100 - month makes name order the reverse of month order: month 1 is HOLDER 99 and month 11
    // is HOLDER 89.
    s.BindText(2, u"HOLDER " + IntToStr(100 - month));
    s.BindInt64(3, delivered ? 0 : 1);
    s.BindDouble(4, EncodeDate(2024, month, 1) + EncodeTime(9, 30, 0, 0));
    if (delivered) {
      s.BindDouble(5, EncodeDate(2024, month, 11));
      s.BindText(6, u"LIVR\u00C9");
    } else {
      s.BindNull(5);
      s.BindNull(6);
    }
    s.BindText(7, u"0555 " + IntToStr(month));
    s.Execute();
  }
  db->Execute(u"INSERT INTO golden_cards (L_Name, F_Name, Status) VALUES ('B', 'b', 'NON LIVR\u00C9E'),"
              u" ('A', 'a', 'NON LIVR\u00C9E'), ('C', 'c', 'LIVR\u00C9E')");

  // Every parameter parsed from the report text gets the same declared type before any value is
  // set.
  auto report = [&](std::initializer_list<const char16_t*> lines) {
    auto* q = Query(u"", lines);
    for (int i = 0; i < q->Parameters().Count(); ++i) {
      TParameter* p = q->Parameters().Items(i);
      p->SetDataType(ftWideString);  // as the lists declare them: nullable wide text of size 510
      p->SetSize(510);
      p->SetAttributes({paNullable});
    }
    return q;
  };
  auto column = [](TADOQuery* q, const char16_t* field) {
    q->Close();
    q->Open();
    std::vector<String> values;
    for (q->First(); !q->Eof(); q->Next()) values.push_back(q->FieldByName(field)->AsString());
    return values;
  };

  TADOQuery* entered = report({u"SELECT *", u"FROM carnet", u" WHERE  ( date_saisi_carnet BETWEEN :date1  AND  :date2 )",
                               u"ORDER BY date_saisi_carnet DESC"});
  // The pickers hold full date-times: the range runs from 1 March 09:30 to 1 May 09:29.
  entered->ParamByName(u"date1")->SetValue(VarFromDateTime(EncodeDate(2024, 3, 1) + EncodeTime(9, 30, 0, 0)));
  entered->ParamByName(u"date2")->SetValue(VarFromDateTime(EncodeDate(2024, 5, 1) + EncodeTime(9, 29, 0, 0)));
  // BETWEEN includes both ends: 1 March 09:30 and 1 April 09:30 fall inside, while 1 May 09:30
  // lies a minute past the end; newest first gives 1004, then 1003.
  EXPECT_EQ(column(entered, u"n_ccp"), (std::vector<String>{u"1004", u"1003"}));

  TADOQuery* delivered = report({u"SELECT *", u"FROM carnet",
                                 u" WHERE   ( qte_carnet=0 and date_livrer_carnet BETWEEN :date1  AND  :date2 )",
                                 u"ORDER BY date_livrer_carnet DESC"});
  delivered->ParamByName(u"date1")->SetValue(VarFromDateTime(EncodeDate(2024, 1, 1)));
  delivered->ParamByName(u"date2")->SetValue(VarFromDateTime(EncodeDate(2024, 6, 30)));
  // Even months were delivered on the 11th: 11 February, April and June fall before 30 June, so
  // 1002, 1004 and 1006 qualify, latest delivery first.
  EXPECT_EQ(column(delivered, u"n_ccp"), (std::vector<String>{u"1006", u"1004", u"1002"}));
  // column() walks on to Eof and leaves the cursor on the last row, 1002, delivered on 11
  // February; the pinned US settings print that date month first.
  EXPECT_EQ(delivered->FieldByName(u"date_livrer_carnet")->DisplayText(), u"2/11/2024");

  // The empty SQL line does not disturb the statement; the pending entries are the odd months, in
  // id order.
  TADOQuery* pending = report({u"SELECT *", u"", u"FROM carnet", u" WHERE   qte_carnet <> 0", u"ORDER BY id "});
  EXPECT_EQ(column(pending, u"n_ccp"), (std::vector<String>{u"1001", u"1003", u"1005", u"1007", u"1009", u"1011"}));

  TADOQuery* phones = report({u"SELECT n_ccp, nom_prenom, qte_carnet, n_tel", u"FROM carnet", u"WHERE  qte_carnet <> 0",
                              u"ORDER BY nom_prenom"});
  // Ordered by name, the first pending row is month 11, whose HOLDER 89 sorts lowest, so its phone
  // is "0555 11".
  EXPECT_EQ(column(phones, u"n_tel").front(), u"0555 11");
  // Only the four selected columns become fields.
  EXPECT_EQ(phones->FieldCount(), 4);

  TADOQuery* cards = report({u"SELECT * ", u"FROM golden_cards", u"WHERE Status ='NON LIVR\u00C9E'", u"ORDER BY L_Name"});
  // C is delivered and drops out; A and B come back in name order.
  EXPECT_EQ(column(cards, u"L_Name"), (std::vector<String>{u"A", u"B"}));
}

TEST_F(DataModuleFixture, ChangingTheTextRebuildsTheParametersAndClosesTheQuery) {
  Scratch->SQL().SetText(u"UPDATE carnet SET obs = :OBS WHERE id = :ID and n_ccp = ':NOT'");
  // ':NOT' inside quotes is literal text, so only OBS and ID become parameters.
  ASSERT_EQ(Scratch->Parameters().Count(), 2);
  EXPECT_EQ(Scratch->Parameters().Items(0)->Name(), u"OBS");
  Scratch->ParamByName(u"ID")->SetValue(5);
  Scratch->SQL().SetText(u"select * from carnet where id = :id");
  ASSERT_EQ(Scratch->Parameters().Count(), 1);
  // The value set on ID carries over to the new parameter id, because names match regardless of
  // case.
  EXPECT_EQ(Scratch->ParamByName(u"ID")->Value().AsInteger(), 5);  // kept, with its kind
  EXPECT_EQ(Scratch->ParamByName(u"id")->DataType(), ftInteger);
  Scratch->Open();
  EXPECT_TRUE(Scratch->Active());
  Scratch->SQL().Add(u"or id = 1");
  // Adding a line to an open query closes it.
  EXPECT_FALSE(Scratch->Active());
  Scratch->SQL().Clear();
  EXPECT_EQ(Scratch->Parameters().Count(), 0);
  // Clearing the text drops every parameter, so asking for one by name raises.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { Scratch->ParamByName(u"ID"); }), u"Parameter 'ID' not found");
}

TEST(RegisterConnection, FailuresLeaveTheConnectionClosedWithTheEnginesMessage) {
  TScratchDir dir;
  TCurrentDir cwd(dir.Path());
  TADOConnection connection(nullptr);
  connection.SetConnectionString(kConnectionString);
  const String file = ExpandFileName(u"VELMORA.mdb");
  // The relative data source is expanded against the working directory, giving the full path shown
  // in the message.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { connection.Open(); }), u"Could not find file '" + file + u"'.");
  EXPECT_FALSE(connection.Connected());
  EXPECT_FALSE(FileExists(file));  // nothing is created

  TSQLiteDatabase::Create(file, u"another");
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { connection.Open(); }), u"Not a valid password.");
  EXPECT_FALSE(connection.Connected());

  String otherProvider = kConnectionString;
  // 14 is the length of the replaced provider version text, so the rest of the connection string
  // stays as it was.
  otherProvider.replace(otherProvider.find(u"ACE.OLEDB.12.0"), 14, u"Jet.OLEDB.4.0");
  connection.SetConnectionString(otherProvider);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { connection.Open(); }),
            u"Provider cannot be found. It may not be properly installed.");
  connection.SetConnectionString(u"Data Source=VELMORA.mdb;Jet OLEDB:Database Password=another");
  // Without a provider in the string the open fails; SetProvider supplies it separately, and the
  // same string then opens.
  EXPECT_THROW(connection.Open(), EDatabaseError);
  connection.SetProvider(kRegisterProvider);  // named apart from the connection string
  connection.Open();
  EXPECT_TRUE(connection.Connected());

  TADOQuery query(nullptr);
  query.SQL().Add(u"select 1");
  // A query with neither a connection nor a connection string cannot open.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { query.Open(); }), u"Missing Connection or ConnectionString");
}

TEST_F(DataModuleFixture, AnotherProgramHoldingTheFileIsWaitedForAndSeesTheSameRows) {
  // A second counter works on the same file through its own connection.
  TADOConnection other(nullptr);
  other.SetConnectionString(kConnectionString);
  other.Open();
  TADOQuery otherQuery(nullptr);
  otherQuery.SetConnection(&other);
  otherQuery.SQL().Add(u"select count(*) as n from carnet");

  // BEGIN IMMEDIATE takes the write lock on the file and holds it, with one uncommitted row, until
  // the thread commits 300 ms later.
  other.Database().Execute(u"BEGIN IMMEDIATE");
  other.Database().Execute(u"INSERT INTO carnet (n_ccp, nom_prenom) VALUES (1, 'HELD')");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.Database().Execute(u"COMMIT");
  });
  // Written while the other holds the file: this one waits instead of failing.
  EXPECT_EQ(Run(kNewHolder, {{u"NCCP", 2}, {u"NP", u"WAITED"}, {u"TEL", u""}}), 1);
  // Joined before otherQuery uses the other connection, so the commit has run and both rows are
  // visible, 2 on each side.
  release.join();
  otherQuery.Open();
  EXPECT_EQ(otherQuery.FieldByName(u"n")->AsInteger(), 2);
  Carnet->Open();
  EXPECT_EQ(Carnet->RecordCount(), 2);
}

TEST_F(DataModuleFixture, ClosingTheConnectionClosesItsQueriesAndFreeingItLeavesThemUnbound) {
  Carnet->Open();
  GoldenCards->Open();
  Connection->Close();
  EXPECT_FALSE(Carnet->Active());
  EXPECT_FALSE(GoldenCards->Active());
  Carnet->Open();  // a query opens its connection when it needs it
  EXPECT_TRUE(Connection->Connected());
  // Freeing the connection closes the open query and clears its Connection pointer, as the two
  // checks show.
  delete Connection;
  EXPECT_FALSE(Carnet->Active());
  EXPECT_EQ(Carnet->Connection(), nullptr);
}

namespace {

// Stands in for the register's data module: a root that stored descriptions fill.
class TTestDataModule : public TComponent {
  VELMORA_CLASS(TTestDataModule, TComponent)

 public:
  explicit TTestDataModule(TComponent* owner) : TComponent(owner) {}
  // Its own components, except fields: their datasets write them.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {
    // Components that have a parent, such as fields, are left out here so they are streamed only
    // once, under their dataset; the base GetChildren then runs.
    for (int i = 0; i < ComponentCount(); ++i) {
      if (!Components(i)->HasParent()) proc(Components(i));
    }
    inherited::GetChildren(proc, root);
  }
};

// The description lists carnet, with Active = True, before ADOConnection1, so opening has to wait
// until the connection is loaded; carnet declares three persistent fields.
const char16_t kDataModule[] = uR"(object DataModule3: TTestDataModule
  object carnet: TADOQuery
    Active = True
    Connection = ADOConnection1
    CursorType = ctStatic
    SQL.Strings = (
      'select * from carnet'
      'ORDER BY id DESC')
    object carnetid: TAutoIncField
      DisplayLabel = 'N'#176' '
      FieldName = 'id'
      ReadOnly = True
    end
    object carnetnom_prenom: TWideStringField
      FieldName = 'nom_prenom'
      Size = 255
    end
    object carnetdate_saisi_carnet: TDateTimeField
      FieldName = 'date_saisi_carnet'
    end
  end
  object ADOQuery1: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    Parameters = <
      item
        Name = 'NCCP'
        DataType = ftWideString
        Size = 510
        Attributes = [paNullable]
        Value = Null
      end>
    SQL.Strings = (
      'select * from carnet'
      'where carnet.n_ccp=:NCCP')
  end
  object SUM_carnet: TADOQuery
    Connection = ADOConnection1
    SQL.Strings = (
      'SELECT SUM(qte_carnet) as Qte_qarnet'
      'FROM carnet')
    object SUM_carnetQte_qarnet: TFloatField
      FieldName = 'Qte_qarnet'
      ReadOnly = True
    end
  end
  object ADOConnection1: TADOConnection
    Connected = True
    ConnectionString = 'Provider=Microsoft.ACE.OLEDB.12.0;Data Source=.\VELMORA.mdb;Mode=Share Deny None;Jet OLEDB:Database Password=ronq58301946;'
    LoginPrompt = False
    Mode = cmShareDenyNone
  end
  object DataSource1: TDataSource
    DataSet = carnet
  end
end
)";

// The register's data module class as far as its description needs it.
class TDataModule3 : public TTestDataModule {
  VELMORA_CLASS(TDataModule3, TTestDataModule)

 public:
  explicit TDataModule3(TComponent* owner) : TTestDataModule(owner) {}
  // Gives the designer values OldCreateOrder, Height and Width named places to be read into and
  // written back from.
  static void Published(TPublished<TDataModule3>& p) {
    p.Property(u"OldCreateOrder", &TDataModule3::FOldCreateOrder);
    p.Property(u"Height", &TDataModule3::FHeight);
    p.Property(u"Width", &TDataModule3::FWidth);
  }

 private:
  bool FOldCreateOrder = false;
  int FHeight = 0;
  int FWidth = 0;
};

// The reader takes the binary form, so the text is converted first and the binary stream is
// rewound to 0 before reading.
void ReadDescription(TComponent& root, TStream& text) {
  TBytesStream binary;
  ObjectTextToBinary(text, binary);
  binary.SetPosition(0);
  TReader reader(binary);
  reader.ReadRootComponent(&root);
}

}  // namespace

TEST_F(DataModuleFixture, TheRegistersOwnDataModuleDescriptionOpensOnThisDatabase) {
  Run(kNewHolder, {{u"NCCP", 123}, {u"NP", u"A"}, {u"TEL", u""}});
  // The classes are registered before reading so the class names in the description can be
  // resolved.
  RegisterDataClasses();
  RegisterClass(TDataModule3::StaticClass());
  TDataModule3 module(nullptr);
  // The stored description file from the resources directory, opened read-only.
  TFileStream file(String(u"" VELMORA_RESOURCES) + u"/forms/unit3_data_module.form", fmOpenRead);
  ReadDescription(module, file);
  auto* connection = static_cast<TADOConnection*>(module.FindComponent(u"ADOConnection1"));
  ASSERT_NE(connection, nullptr);
  EXPECT_TRUE(connection->Connected());
  EXPECT_EQ(connection->Provider(), kRegisterProvider);
  auto* sum = static_cast<TADOQuery*>(module.FindComponent(u"SUM_carnet"));
  sum->Open();
  // One row with quantity 1 was inserted above, so the sum is 1.0.
  EXPECT_EQ(sum->FieldByName(u"Qte_qarnet")->AsFloat(), 1.0);
  auto* carnet = static_cast<TADOQuery*>(module.FindComponent(u"carnet"));
  carnet->Open();
  EXPECT_EQ(carnet->FieldCount(), 8);
  EXPECT_EQ(carnet->FieldByName(u"nom_prenom")->AsString(), u"A");
  auto* query = static_cast<TADOQuery*>(module.FindComponent(u"Query"));
  EXPECT_EQ(query->Parameters().Count(), 0);

  // Written back, the designer's places stay.
  TBytesStream binary;
  TWriter writer(binary);
  writer.WriteRootComponent(&module);
  binary.SetPosition(0);
  TStringStream text;
  ObjectBinaryToText(binary, text);
  // The written text keeps Provider right after Mode, followed by the designer's Left and Top
  // positions of the connection.
  EXPECT_NE(text.DataString().find(u"    Mode = cmShareDenyNone\n    Provider = 'Microsoft.ACE.OLEDB.12.0'\n"
                                   u"    Left = 48\n    Top = 16\n"),
            String::npos)
      << StringToUtf8(text.DataString());
}

TEST_F(DataModuleFixture, AStoredDescriptionBuildsAnOpenDataModule) {
  // Two rows: account 456 gets id 2, which the ADOQuery1 lookup below returns.
  Run(kNewHolder, {{u"NCCP", 123}, {u"NP", u"A"}, {u"TEL", u""}});
  Run(kNewHolder, {{u"NCCP", 456}, {u"NP", u"B"}, {u"TEL", u""}});
  RegisterDataClasses();
  RegisterClass(TTestDataModule::StaticClass());
  TTestDataModule module(nullptr);
  TStringStream description(kDataModule);
  ReadDescription(module, description);
  // The query comes before its connection in the description and still opens.
  auto* connection = static_cast<TADOConnection*>(module.FindComponent(u"ADOConnection1"));
  auto* carnet = static_cast<TADOQuery*>(module.FindComponent(u"carnet"));
  EXPECT_TRUE(connection->Connected());
  EXPECT_FALSE(connection->LoginPrompt());
  EXPECT_EQ(connection->Mode(), cmShareDenyNone);
  ASSERT_TRUE(carnet->Active());
  // Only the three fields declared in the description exist, and the first one is the very
  // component read from it.
  EXPECT_EQ(carnet->FieldCount(), 3);
  EXPECT_EQ(carnet->Fields()[0], module.FindComponent(u"carnetid"));
  EXPECT_EQ(carnet->Fields()[0]->DisplayLabel(), u"N\u00B0 ");
  EXPECT_EQ(carnet->FieldByName(u"nom_prenom")->AsString(), u"B");  // newest first
  EXPECT_EQ(carnet->SQL().Count(), 2);
  auto* source = static_cast<TDataSource*>(module.FindComponent(u"DataSource1"));
  EXPECT_EQ(source->DataSet(), carnet);

  auto* query1 = static_cast<TADOQuery*>(module.FindComponent(u"ADOQuery1"));
  ASSERT_EQ(query1->Parameters().Count(), 1);
  TParameter* account = query1->ParamByName(u"NCCP");
  EXPECT_EQ(account->DataType(), ftWideString);
  EXPECT_EQ(account->Size(), 510);
  // The description's Null value stays in place until a value is set.
  EXPECT_TRUE(VarIsNull(account->Value()));
  account->SetValue(u"456");
  query1->Open();
  EXPECT_EQ(query1->FieldByName(u"id")->AsInteger(), 2);

  auto* sum = static_cast<TADOQuery*>(module.FindComponent(u"SUM_carnet"));
  sum->Open();
  EXPECT_EQ(sum->FieldByName(u"Qte_qarnet")->AsFloat(), 2.0);

  // Written back, the description keeps what it was read from.
  TBytesStream binary;
  TWriter writer(binary);
  writer.WriteRootComponent(&module);
  binary.SetPosition(0);
  TStringStream text;
  ObjectBinaryToText(binary, text);
  const String written = text.DataString();
  // Each expected fragment is a piece of the description text as it was read, so the written form
  // must reproduce it.
  for (const char16_t* expected :
       {u"    SQL.Strings = (\n      'select * from carnet'\n      'ORDER BY id DESC')",
        u"    object carnetid: TAutoIncField\n", u"        DataType = ftWideString\n",
        u"    DataSet = carnet\n", u"    Connection = ADOConnection1\n"}) {
    EXPECT_NE(written.find(expected), String::npos) << StringToUtf8(expected) << "\n" << StringToUtf8(written);
  }
}
