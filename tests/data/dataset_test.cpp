/*
 * Exercises TDataSet through a small subclass whose cursor runs an SQL text on an engine database
 * made fresh for each test. The fixture builds a table with one column of each declared type and
 * four rows, the third holding NULL from name on, and pins US format settings so display texts are
 * predictable. The tests cover field kinds, value conversion and display, navigation, bookmarks,
 * Locate, filters, events and data links, persistent fields, field definitions and record views.
 * Datasets and fields are owned by the fixture's Owner, so a test that deletes the dataset also
 * nulls the fixture's pointer.
 */
#include "data/dataset.h"

#include <gtest/gtest.h>

#include "base/formatsettings.h"
#include "base/scratch_dir.h"
#include "data/datasource.h"
#include "test_util.h"

namespace {

// A dataset over an SQL text run straight on the engine: the base class is what is tested.
class TSqlDataSet : public TDataSet {
  VELMORA_CLASS(TSqlDataSet, TDataSet)

 public:
  // Db must be set before the dataset is opened or described, since both overrides dereference it.
  TSqlDataSet(TComponent* owner, TSQLiteDatabase* db = nullptr) : TDataSet(owner), Db(db) {}
  TSQLiteDatabase* Db;
  String Sql;
  // Counts cursor opens, so a test can show that describing the columns never opened one.
  int Opens = 0;

 protected:
  // Each open prepares Sql anew and loads its rows into the record store.
  void OpenCursor(TRecordStore& records) override {
    ++Opens;
    TSQLiteStatement s(*Db, Sql);
    records.Load(s, Sql);
  }
  // Describes the result columns from a prepared statement without filling the record store.
  std::vector<TColumnDesc> DescribeColumns() override {
    TSQLiteStatement s(*Db, Sql);
    return TRecordStore::Describe(s, Sql);
  }
};

// Counts what a data-aware control hears.
class TRecordingLink : public TDataLink {
 public:
  std::vector<String> Heard;

 protected:
  // Each notification is kept as text, so a test can compare their order as one list.
  void ActiveChanged() override { Heard.push_back(Active() ? u"active" : u"inactive"); }
  void DataSetChanged() override { Heard.push_back(u"changed"); }
  // The distance is the number of records moved, e.g. "scrolled 2" after MoveBy(2).
  void DataSetScrolled(int distance) override { Heard.push_back(u"scrolled " + AsciiToString(std::to_string(distance))); }
};

class TEventLog : public TObject {
 public:
  std::vector<String> Events;
  void Before(TDataSet*) { Events.push_back(u"before"); }
  void After(TDataSet*) { Events.push_back(u"after"); }
  // Accepts only records whose n is even, so of n 1 to 4 it keeps 2 and 4.
  void Even(TDataSet* dataSet, bool& accept) { accept = dataSet->FieldByName(u"n")->AsInteger() % 2 == 0; }
};

struct DataSetFixture : ::testing::Test {
  TScratchDir Dir;
  std::unique_ptr<TSQLiteDatabase> Db;
  TComponent Owner{nullptr};
  TSqlDataSet* Data = nullptr;
  // US formats hold for the whole test: dates read as M/d/yyyy, and currency shows with '$'.
  TFormatSettingsScope Pin{UsFormatSettings()};

  void SetUp() override {
    // The file is created first and then opened with the same password.
    TSQLiteDatabase::Create(Dir / u"d.mdb", u"pw");
    Db = TSQLiteDatabase::Open(Dir / u"d.mdb", u"pw");
    // Dates are stored as day numbers: 45000.5 is noon on the day the tests show as 3/15/2023. x''
    // is an empty blob, not NULL.
    Db->Execute(
        u"CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER, name VARCHAR(40), d DATETIME,"
        u" price REAL, flag BOOLEAN, big BIGINT, note TEXT, pic BLOB, cost CURRENCY, amount NUMERIC(12,2));"
        u"INSERT INTO t (n, name, d, price, flag, big, note, pic, cost, amount) VALUES"
        u" (1, '\u00C9LISE', 45000.5, 12.0, 1, 5000000000, 'a memo', x'0102', 3.5, 10.25),"
        u" (2, 'O''BRIEN', 45001, 0.5, 0, 1, NULL, NULL, NULL, NULL),"
        u" (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        u" (4, 'zoe', 45003.25, -1.5, 1, -7, 'x', x'', 0, 0);");
    Data = new TSqlDataSet(&Owner, Db.get());
    // Ordering by id keeps each record number equal to n for the four starting rows.
    Data->Sql = u"select * from t order by id";
  }
};

}  // namespace

TEST_F(DataSetFixture, FieldsTakeTheirKindFromTheDeclaredColumnTypes) {
  struct Case {
    const char16_t* name;
    TFieldType type;
    const char16_t* className;
    int size;
  } cases[] = {
      {u"id", ftAutoInc, u"TAutoIncField", 0},          {u"n", ftInteger, u"TIntegerField", 0},
      {u"name", ftWideString, u"TWideStringField", 40}, {u"d", ftDateTime, u"TDateTimeField", 0},
      {u"price", ftFloat, u"TFloatField", 0},           {u"flag", ftBoolean, u"TBooleanField", 0},
      {u"big", ftLargeint, u"TLargeintField", 0},       {u"note", ftWideMemo, u"TWideMemoField", 0},
      {u"pic", ftBlob, u"TBlobField", 0},               {u"cost", ftCurrency, u"TCurrencyField", 0},
      {u"amount", ftBCD, u"TBCDField", 2},
      // expressions: sums are floats even over integers, counts integers, the rest as they read
      {u"c", ftInteger, u"TIntegerField", 0},           {u"s", ftFloat, u"TFloatField", 0},
      {u"twice", ftInteger, u"TIntegerField", 0},       {u"lit", ftWideString, u"TWideStringField", 255},
  };
  Data->Open();
  auto* probe = new TSqlDataSet(&Owner, Db.get());
  probe->Sql = u"select count(*) as c, sum(n) as s, max(n) * 2 as twice, 'x' as lit from t";
  probe->Open();
  // Each dataset makes one field per result column, 11 for the table and 4 for the expressions.
  ASSERT_EQ(Data->FieldCount() + probe->FieldCount(), static_cast<int>(std::size(cases)));
  for (const Case& c : cases) {
    // A name is looked up on the table dataset first and falls back to the expression dataset.
    TDataSet* dataSet = Data->FindField(c.name) != nullptr ? static_cast<TDataSet*>(Data) : probe;
    TField* field = dataSet->FieldByName(c.name);
    EXPECT_EQ(field->DataType(), c.type) << StringToUtf8(c.name);
    EXPECT_EQ(field->ClassName(), c.className);
    // Size is the declared length for text (VARCHAR(40) gives 40, an expression 255), the scale
    // for NUMERIC(12,2), and 0 for the other kinds.
    EXPECT_EQ(field->Size(), c.size) << StringToUtf8(c.name);
    // FieldNo counts from 1 and Index from 0.
    EXPECT_EQ(field->FieldNo(), field->Index() + 1);
  }
  EXPECT_EQ(Data->FieldByName(u"NAME"), Data->FieldByName(u"name"));  // letter case is no matter
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { Data->FieldByName(u"nope"); }), u"Field 'nope' not found");
  Data->SetName(u"carnet");
  // Once the dataset has a name, the error message starts with it.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { Data->FieldByName(u"nope"); }), u"carnet: Field 'nope' not found");
}

TEST_F(DataSetFixture, FieldsReadValuesAndDisplayTextsInTheLocalesFormats) {
  Data->Open();
  TFields& f = Data->Fields();
  EXPECT_EQ(f[0]->AsInteger(), 1);
  EXPECT_EQ(f[2]->AsString(), u"\u00C9LISE");
  // Noon shows both the date and the time in the pinned US formats.
  EXPECT_EQ(f[3]->DisplayText(), u"3/15/2023 12:00:00 PM");
  EXPECT_EQ(f[3]->AsDateTime(), 45000.5);
  EXPECT_EQ(VarType(f[3]->Value()), varDate);
  EXPECT_EQ(f[4]->DisplayText(), u"12");
  EXPECT_EQ(f[5]->AsString(), u"True");
  EXPECT_EQ(static_cast<TLargeintField*>(f[6])->AsLargeInt(), 5000000000);
  // 5000000000 does not fit a 32-bit int, so reading the same field with AsInteger throws.
  EXPECT_EQ(MessageOf<EIntOverflow>([&] { f[6]->AsInteger(); }), u"Integer overflow");
  EXPECT_EQ(f[7]->AsString(), u"a memo");
  // A memo that holds data displays its kind in capitals; a null one displays it in lower case.
  EXPECT_EQ(f[7]->DisplayText(), u"(WIDEMEMO)");
  EXPECT_EQ(f[8]->DisplayText(), u"(BLOB)");
  // The blob's value is a variant array of its two bytes, indexed 0 to 1.
  EXPECT_EQ(VarArrayHighBound(f[8]->Value(), 1), 1);
  EXPECT_EQ(f[9]->DisplayText(), u"$3.50");
  // Currency is held scaled by 10000, so 10.25 gives 102500.
  EXPECT_EQ(static_cast<TBCDField*>(f[10])->AsCurrency().Scaled, 102500);
  EXPECT_EQ(f[10]->AsString(), u"10.25");
  TMemoryStream blob;
  static_cast<TBlobField*>(f[8])->SaveToStream(blob);
  EXPECT_EQ(blob.Size(), 2);

  {
    TFormatSettings french = UsFormatSettings();
    french.ShortDateFormat = u"dd/MM/yyyy";
    french.LongTimeFormat = u"HH:mm:ss";
    french.DecimalSeparator = u',';
    // The scope sets these formats until the block ends, and the pinned US formats apply again
    // after it.
    TFormatSettingsScope pin(french);
    EXPECT_EQ(f[3]->DisplayText(), u"15/03/2023 12:00:00");
    Data->Next();
    EXPECT_EQ(f[3]->DisplayText(), u"16/03/2023");  // midnight shows the date alone
    // The decimal separator of the current formats is used, so 0.5 shows as "0,5".
    EXPECT_EQ(f[4]->DisplayText(), u"0,5");
  }

  Data->Next();  // the row of NULLs
  // Index 2 is the first column that is NULL in this row; id and n still hold values.
  for (int i = 2; i < Data->FieldCount(); ++i) {
    EXPECT_TRUE(f[i]->IsNull());
    EXPECT_TRUE(VarIsNull(f[i]->Value()));
  }
  // A null field reads as empty text or zero, and its display text is empty.
  EXPECT_EQ(f[2]->AsString(), u"");
  EXPECT_EQ(f[4]->AsFloat(), 0.0);
  EXPECT_EQ(f[3]->DisplayText(), u"");
  EXPECT_EQ(f[7]->DisplayText(), u"(widememo)");
  // Reading a date field as an integer fails by kind, even when the field is null.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { f[3]->AsInteger(); }), u"Cannot access field 'd' as type Integer");
  Data->Close();
  EXPECT_EQ(Data->FieldCount(), 0);  // the fields made for the result go with it
}

TEST_F(DataSetFixture, ATextFieldIsReadIntoOneBufferAsItsTextRowAfterRow) {
  Data->Open();
  auto name = ClassCast<TStringField>(Data->FieldByName(u"name"));
  ASSERT_NE(name, nullptr);
  // The buffer starts longer than any name, so each read must replace all of its text, and the
  // NULL row must leave it empty.
  String buffer = u"a text held before, longer than any name";
  std::vector<String> read;
  for (Data->First(); !Data->Eof(); Data->Next()) {
    name->ReadText(buffer);
    read.push_back(buffer);
  }
  EXPECT_EQ(read, (std::vector<String>{u"\u00C9LISE", u"O'BRIEN", u"", u"zoe"}));
}

TEST_F(DataSetFixture, TextFieldsConvertStrictly) {
  // '12a' has trailing letters and ' 42' a leading space; the first must fail and the second
  // converts.
  Db->Execute(u"INSERT INTO t (n, name) VALUES (9, '12a'), (10, ' 42')");
  Data->Sql = u"select name from t where n >= 9 order by n";
  Data->Open();
  TField* name = Data->FieldByName(u"name");
  EXPECT_EQ(MessageOf<EConvertError>([&] { name->AsInteger(); }), u"'12a' is not a valid integer value");
  Data->Next();
  EXPECT_EQ(name->AsInteger(), 42);
}

TEST_F(DataSetFixture, NavigationKeepsBofEofAndRecNoAsTheCursorMoves) {
  Data->Open();
  TField* n = Data->FieldByName(u"n");
  // Opening puts the cursor on the first record, which sets Bof but not Eof when there are
  // records.
  EXPECT_TRUE(Data->Bof());
  EXPECT_FALSE(Data->Eof());
  EXPECT_EQ(Data->RecordCount(), 4);
  std::vector<int> seen;
  for (Data->First(); !Data->Eof(); Data->Next()) seen.push_back(n->AsInteger());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
  // Next past the last record sets Eof without moving, so RecNo stays 4.
  EXPECT_EQ(Data->RecNo(), 4);  // Eof stays on the last record
  seen.clear();
  for (Data->Last(); !Data->Bof(); Data->Prior()) seen.push_back(n->AsInteger());
  EXPECT_EQ(seen, (std::vector<int>{4, 3, 2, 1}));
  // MoveBy returns the distance actually moved. From record 1, +2 reaches 3, +10 stops at 4 after
  // 1 step, and -10 stops at 1 after 3 steps.
  EXPECT_EQ(Data->MoveBy(2), 2);
  EXPECT_EQ(Data->MoveBy(10), 1);
  EXPECT_TRUE(Data->Eof());
  EXPECT_EQ(Data->MoveBy(-10), -3);
  EXPECT_TRUE(Data->Bof());
  Data->SetRecNo(3);
  EXPECT_EQ(n->AsInteger(), 3);
  EXPECT_FALSE(Data->Bof() || Data->Eof());

  Data->Close();
  Data->Sql = u"select * from t where n > 100";
  Data->Open();
  n = Data->FieldByName(u"n");  // the fields made for a result go with it
  // An empty result is at both ends at once, with RecNo 0 and every field reading as null.
  EXPECT_TRUE(Data->Bof() && Data->Eof() && Data->IsEmpty());
  EXPECT_EQ(Data->RecNo(), 0);
  EXPECT_TRUE(n->IsNull());
  EXPECT_EQ(n->AsString(), u"");
  Data->Next();
  EXPECT_TRUE(Data->Eof());
}

TEST_F(DataSetFixture, BookmarksFindTheirRecordAgain) {
  Data->Open();
  Data->SetRecNo(3);
  const TBookmark third = Data->GetBookmark();
  Data->First();
  const TBookmark first = Data->GetBookmark();
  EXPECT_TRUE(Data->BookmarkValid(third));
  // Bookmarks compare by record order, giving -1, 0 or 1.
  EXPECT_EQ(Data->CompareBookmarks(first, third), -1);
  EXPECT_EQ(Data->CompareBookmarks(third, first), 1);
  EXPECT_EQ(Data->CompareBookmarks(third, third), 0);
  // An empty bookmark sorts before any other.
  EXPECT_EQ(Data->CompareBookmarks(TBookmark(), first), -1);
  Data->GotoBookmark(third);
  EXPECT_EQ(Data->FieldByName(u"n")->AsInteger(), 3);
  EXPECT_FALSE(Data->BookmarkValid(TBookmark()));
  // A bookmark that names no record is invalid, and going to it throws.
  EXPECT_FALSE(Data->BookmarkValid(TBookmark{9, 9, 0, 0}));
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { Data->GotoBookmark(TBookmark{9, 9, 0, 0}); }), u"Record not found");

  Data->SetFilter(u"n <> 3");
  Data->SetFiltered(true);
  // A bookmark to a record the filter hides stops being valid.
  EXPECT_FALSE(Data->BookmarkValid(third));  // filtered out
  Data->GotoBookmark(Data->GetBookmark());
  TBookmark held = Data->GetBookmark();
  // FreeBookmark empties the bookmark passed to it.
  Data->FreeBookmark(held);
  EXPECT_TRUE(held.empty());
}

TEST_F(DataSetFixture, LocateComparesAsTheFieldsKindDemands) {
  Data->Open();
  TField* n = Data->FieldByName(u"n");
  struct Case {
    const char16_t* fields;
    Variant values;
    TLocateOptions options;
    int found;  // n of the record found, 0 for none
  } cases[] = {
      {u"id", Variant(u"3"), {}, 3},
      {u"id", Variant(3), {}, 3},
      {u"n", Variant(u"12a"), {}, 0},  // no account number: nothing holds it
      {u"name", Variant(u"\u00E9lise"), {}, 0},
      {u"name", Variant(u"\u00E9lise"), {loCaseInsensitive}, 1},
      {u"name", Variant(u"o'b"), {loCaseInsensitive, loPartialKey}, 2},
      {u"name", Null(), {}, 3},
      {u"n;name", VarArrayOf({Variant(4), Variant(u"zoe")}), {}, 4},
      {u"n;name", VarArrayOf({Variant(4), Variant(u"ZOE")}), {}, 0},
      {u"d", VarFromDateTime(45001), {}, 2},
  };
  // Locate matches case by default and converts the given value to the field's kind: "3" finds id
  // 3, while "12a" on an integer field finds nothing rather than throwing. Null matches a null
  // field, and several fields joined by ';' take a variant array of values in the same order.
  for (const Case& c : cases) {
    // Each search starts from record 4, so a failed Locate must leave the cursor there.
    Data->SetRecNo(4);
    EXPECT_EQ(Data->Locate(c.fields, c.values, c.options), c.found != 0) << StringToUtf8(c.fields);
    EXPECT_EQ(n->AsInteger(), c.found != 0 ? c.found : 4) << StringToUtf8(c.fields);
  }
}

TEST_F(DataSetFixture, FiltersShowOnlyTheRecordsTheyAccept) {
  Data->Open();
  struct Case {
    const char16_t* filter;
    std::vector<int> ns;
  } cases[] = {
      {u"name = '\u00E9lise'", {1}},
      {u"name LIKE 'o''b*'", {2}},
      {u"name like '%E' or n >= 4", {1, 4}},
      {u"name = NULL", {3}},
      {u"not (name <> NULL) or price < 0", {3, 4}},
      {u"d > '3/16/2023' and flag = True", {4}},
      {u"[n] <= 2 AND price >= 0.5", {1, 2}},
      {u"", {1, 2, 3, 4}},
  };
  // Unlike Locate, the filter '=' ignores letter case. LIKE takes '*' or '%' as wildcards, "=
  // NULL" matches null, a quoted date compares with a date field, names may be bracketed, and an
  // empty text accepts every record.
  TField* n = Data->FieldByName(u"n");
  Data->SetFiltered(true);
  for (const Case& c : cases) {
    Data->SetFilter(c.filter);
    std::vector<int> ns;
    for (Data->First(); !Data->Eof(); Data->Next()) ns.push_back(n->AsInteger());
    EXPECT_EQ(ns, c.ns) << StringToUtf8(c.filter);
    // RecordCount counts only the records the filter accepts.
    EXPECT_EQ(Data->RecordCount(), static_cast<int>(c.ns.size()));
  }
  // A malformed filter or an unknown field is refused when the filter is set, not later while
  // moving.
  EXPECT_THROW(Data->SetFilter(u"n = = 1"), EDatabaseError);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { Data->SetFilter(u"nope = 1"); }), u"Field 'nope' not found");

  TEventLog log;
  Data->SetFilter(u"");
  Data->OnFilterRecord = TFilterRecordEvent(&log, &TEventLog::Even);
  // With an empty filter text, only the OnFilterRecord handler decides which records are accepted
  // once Filtered is turned on.
  Data->SetFiltered(false);
  Data->SetFiltered(true);
  EXPECT_EQ(Data->RecordCount(), 2);
  Data->SetFiltered(false);
  EXPECT_EQ(Data->RecordCount(), 4);
}

TEST_F(DataSetFixture, EventsAndLinksFollowOpeningMovingAndClosing) {
  TEventLog log;
  Data->BeforeScroll = TDataSetNotifyEvent(&log, &TEventLog::Before);
  Data->AfterOpen = TDataSetNotifyEvent(&log, &TEventLog::After);
  TDataSource source(&Owner);
  TRecordingLink link;
  link.SetDataSource(&source);
  // The link is attached before the source gets its dataset, and it still hears the dataset open.
  source.SetDataSet(Data);
  EXPECT_FALSE(link.Active());
  Data->Open();
  EXPECT_TRUE(link.Active());
  Data->Next();
  Data->MoveBy(2);
  // While controls are disabled, moves are not sent to links; enabling them sends one "changed" in
  // their place.
  Data->DisableControls();
  Data->First();
  Data->Last();
  Data->EnableControls();
  Data->Close();
  EXPECT_EQ(link.Heard, (std::vector<String>{u"active", u"scrolled 1", u"scrolled 2", u"changed", u"inactive"}));
  // BeforeScroll fires on each of the four moves, including those made with controls disabled, and
  // AfterOpen fires once.
  EXPECT_EQ(log.Events, (std::vector<String>{u"after", u"before", u"before", u"before", u"before"}));

  // A dataset or source that goes away leaves nothing dangling.
  Data->Open();
  // Deleting an open dataset clears the source's pointer to it and deactivates the link.
  delete Data;
  Data = nullptr;
  EXPECT_EQ(source.DataSet(), nullptr);
  EXPECT_FALSE(link.Active());
}

TEST_F(DataSetFixture, PersistentFieldsBindByNameAndStayWithTheirOwner) {
  // These fields are owned by Owner but attached to Data, and once the dataset has fields of its
  // own, opening makes no others.
  auto* id = new TAutoIncField(&Owner);
  id->SetName(u"tid");
  // Binding ignores letter case, so "ID" binds to column id.
  id->SetFieldName(u"ID");
  id->SetDisplayLabel(u"N\u00B0 ");
  id->SetDataSet(Data);
  auto* total = new TFloatField(&Owner);
  total->SetFieldName(u"price");
  total->SetDataSet(Data);
  Data->Open();
  EXPECT_EQ(Data->FieldCount(), 2);  // only the persistent ones
  EXPECT_EQ(id->FieldNo(), 1);
  // FieldNo is the column's position in the result, not in the field list: price is column 5.
  EXPECT_EQ(total->FieldNo(), 5);
  EXPECT_EQ(id->DisplayLabel(), u"N\u00B0 ");
  // With no label set, the display label is the field name.
  EXPECT_EQ(total->DisplayLabel(), u"price");
  EXPECT_EQ(total->AsFloat(), 12.0);
  EXPECT_THROW(id->SetFieldName(u"n"), EDatabaseError);  // not while open
  Data->Close();
  // Persistent fields stay through a close.
  EXPECT_EQ(Data->FieldCount(), 2);

  std::vector<TComponent*> children;
  // Persistent fields are reported as Data's children for Owner, in the order they were attached.
  Data->GetChildren([&](TComponent* c) { children.push_back(c); }, &Owner);
  EXPECT_EQ(children, (std::vector<TComponent*>{id, total}));

  total->SetFieldName(u"gone");
  // A field that names no column makes the open fail and leaves the dataset closed.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { Data->Open(); }), u"Field 'gone' not found");
  EXPECT_FALSE(Data->Active());
  delete total;
  // Deleting a field takes it out of its dataset's list.
  EXPECT_EQ(Data->FieldCount(), 1);
  Data->Open();
  delete Data;  // the field outlives its dataset
  Data = nullptr;
  // Deleting the dataset clears each remaining field's pointer to it.
  EXPECT_EQ(id->DataSet(), nullptr);
}

TEST_F(DataSetFixture, FieldDefsDescribeTheResultWithoutOpeningIt) {
  TFieldDefs& defs = Data->FieldDefs();
  // Update describes the result without opening a cursor, which Opens staying 0 confirms.
  defs.Update();
  EXPECT_FALSE(Data->Active());
  EXPECT_EQ(Data->Opens, 0);
  ASSERT_EQ(defs.Count(), 11);
  EXPECT_EQ(defs[2].Name, u"name");
  EXPECT_EQ(defs[2].DataType, ftWideString);
  EXPECT_EQ(defs[2].Size, 40);
  // Find ignores letter case.
  EXPECT_EQ(defs.Find(u"D")->DataType, ftDateTime);
  TStringList names;
  Data->GetFieldNames(names);
  EXPECT_EQ(names.Count(), 11);
  EXPECT_EQ(names[10], u"amount");
}

TEST_F(DataSetFixture, ARecordViewReadsAnotherRecordWithoutMoving) {
  Data->Open();
  TField* n = Data->FieldByName(u"n");
  {
    // The view's record index counts from 0, so index 3 is the record whose n is 4; index 9 names
    // no record, and every field then reads as null.
    TDataSet::TRecordView view(*Data, 3);
    EXPECT_EQ(n->AsInteger(), 4);
    TDataSet::TRecordView past(*Data, 9);
    EXPECT_TRUE(n->IsNull());
  }
  // Leaving the scope restores the current record, so the cursor is still on record 1.
  EXPECT_EQ(n->AsInteger(), 1);
  EXPECT_EQ(Data->RecNo(), 1);
}
