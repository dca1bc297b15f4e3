/*
 * Tests report datasets two ways. A database dataset over a query on a scratch register file is
 * checked for ranges, opening and closing its query, hooking query handlers for the length of a
 * run, field aliases, missing fields, field-name lookups and field types. User datasets are
 * checked for naming, lookup by reports, the enabled and global lists, and a round trip through
 * report XML. The fixture tests call Initialize before walking and Finalize after, because the
 * query's state is set up and restored around those calls.
 */
#include "report/frxDataSet.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/streams.h"
#include "base/stringlist.h"
#include "data/adodb.h"
#include "data/datasource.h"
#include "data/scratch_register.h"
#include "report/frxDBSet.h"
#include "report/frxPages.h"

namespace {

// The register's carnet query over five rows, a report, and a report dataset "DS" over the query.
struct CarnetReportFixture : ::testing::Test {
  // Five carnet rows whose n_ccp values are 101 to 105; four are pending and one delivered.
  TScratchRegister Register{{Pending(101, u"ALPHA"), Pending(102, u"BRAVO"),
                             Pending(103, u"CHARLIE"), Pending(104, u"DELTA"),
                             Delivered(105, u"ECHO")}};
  TComponent Form{nullptr};
  // The connection and query are owned by Form and freed with it, while DS is owned by the report.
  TADOConnection* Connection = new TADOConnection(&Form);
  TADOQuery* Query = new TADOQuery(&Form);
  TfrxReport Report{nullptr};
  TfrxDBDataset* DS = new TfrxDBDataset(&Report);

  void SetUp() override {
    // Opens the register file with its password. The login prompt is turned off so that connecting
    // needs no user.
    Connection->SetConnectionString(u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" +
                                    Register.Path() + u";Jet OLEDB:Database Password=" +
                                    TScratchRegister::kPassword);
    Connection->SetLoginPrompt(false);
    Connection->SetConnected(true);
    Query->SetConnection(Connection);
    // Ordering by id makes every walk see 101, 102, … in turn.
    Query->SQL().Add(u"select * from carnet order by id");
    DS->SetName(u"frxDBDataset1");
    DS->SetUserName(u"DS");
    DS->SetDataSet(Query);
    // Adding DS to the report's list lets Initialize and Finalize cover it.
    Report.DataSets().Add(DS);
  }

  // The accounts a full walk yields.
  std::vector<String> Walk(TfrxDataSet& dataSet) {
    std::vector<String> accounts;
    dataSet.First();
    // The limit of 10 stops a range that never reaches Eof from looping forever.
    while (!dataSet.Eof() && accounts.size() < 10) {
      accounts.push_back(VarToStr(dataSet.Value(u"n_ccp")));
      dataSet.Next();
    }
    return accounts;
  }
};

// A counted range of 3 stops the walk after 103, while RecordCount still reports all 5 rows of the
// query.
TEST_F(CarnetReportFixture, CountedRangeWalksThatManyRows) {
  DS->SetRangeEnd(reCount);
  DS->SetRangeEndCount(3);
  Report.DataSets().Initialize();
  EXPECT_EQ(Walk(*DS), (std::vector<String>{u"101", u"102", u"103"}));
  EXPECT_EQ(DS->RecordCount(), 5) << "a database dataset counts the rows of its data";
  Report.DataSets().Finalize();
}

TEST_F(CarnetReportFixture, QueryClosedAtStartIsOpenedAndClosedByCloseDataSource) {
  // Both settings start from a closed query. Initialize opens it, and Finalize closes it again
  // only when CloseDataSource is set.
  for (bool closeDataSource : {false, true}) {
    SCOPED_TRACE(closeDataSource);
    Query->Close();
    DS->SetCloseDataSource(closeDataSource);
    Report.DataSets().Initialize();
    EXPECT_EQ(Walk(*DS).size(), 5u);
    Report.DataSets().Finalize();
    EXPECT_EQ(Query->Active(), !closeDataSource);
  }
}

// With both range ends set to current, the walk yields only row 3 (103). Moving the query to its
// last row during the run does not stick, because Finalize puts it back on row 3.
TEST_F(CarnetReportFixture, CurrentRangeWalksTheCurrentRowAndStaysOnIt) {
  Query->Open();
  Query->SetRecNo(3);
  DS->SetRangeBegin(rbCurrent);
  DS->SetRangeEnd(reCurrent);
  Report.DataSets().Initialize();
  EXPECT_EQ(Walk(*DS), (std::vector<String>{u"103"}));
  Query->Last();
  Report.DataSets().Finalize();
  EXPECT_EQ(Query->RecNo(), 3);
}

// During a run the query's AfterOpen is replaced, but the saved handler is still called once when
// DS opens the query. Finalize puts the saved handler back.
TEST_F(CarnetReportFixture, HandlersOfTheQueryAreHookedForTheRunOnly) {
  struct TCounter : TObject {
    int Opened = 0;
    void AfterOpen(TDataSet*) { ++Opened; }
  } counter;
  Query->AfterOpen = TDataSetNotifyEvent(&counter, &TCounter::AfterOpen);
  Report.DataSets().Initialize();
  EXPECT_FALSE(Query->AfterOpen == TDataSetNotifyEvent(&counter, &TCounter::AfterOpen));
  DS->First();
  EXPECT_EQ(counter.Opened, 1) << "the saved handler still hears the query open";
  Report.DataSets().Finalize();
  EXPECT_TRUE(Query->AfterOpen == TDataSetNotifyEvent(&counter, &TCounter::AfterOpen));
}

TEST_F(CarnetReportFixture, FieldAliasesRenameAndHideFields) {
  // "n_ccp=Account" renames a field, and the leading '-' of "-obs=Remark" hides obs. Once aliases
  // are set, the field list holds only "Account".
  DS->FieldAliases().SetText(u"n_ccp=Account\r\n-obs=Remark\r\n");
  TStringList fields;
  DS->GetFieldList(fields);
  EXPECT_EQ(fields.Text(), u"Account\r\n");
  Report.DataSets().Initialize();
  DS->First();
  EXPECT_EQ(VarToStr(DS->Value(u"Account")), u"101");
  // A hidden field reads as Null, and HasField matches the alias regardless of case.
  EXPECT_TRUE(VarIsNull(DS->Value(u"obs")));
  EXPECT_TRUE(DS->HasField(u"account"));
  Report.DataSets().Finalize();
}

// A missing field reads as Null and adds one error line prefixed with the current object's name.
// DisplayText returns the same message without the prefix.
TEST_F(CarnetReportFixture, MissingFieldIsNullWithAnErrorLineNamingTheCurrentObject) {
  auto* memo = new TfrxReportComponent(&Report);
  memo->SetName(u"Memo1");
  Report.SetCurObject(memo);
  Report.DataSets().Initialize();
  DS->First();
  EXPECT_TRUE(VarIsNull(DS->Value(u"nope")));
  EXPECT_EQ(Report.Errors().Text(), u"Memo1: Field not found: DS.\"nope\"\r\n");
  EXPECT_EQ(DS->DisplayText(u"nope"), u"Field not found: DS.\"nope\"");
  Report.DataSets().Finalize();
}

// Before Initialize the query is closed, so DisplayText gives the reference DS."field" instead of
// a value. Once open, field names match regardless of case.
TEST_F(CarnetReportFixture, DisplayTextOfAClosedQueryIsTheReference) {
  EXPECT_EQ(DS->DisplayText(u"nom_prenom"), u"DS.\"nom_prenom\"");
  Report.DataSets().Initialize();
  DS->First();
  EXPECT_EQ(DS->DisplayText(u"nom_prenom"), u"ALPHA");
  EXPECT_EQ(DS->DisplayText(u"NOM_Prenom"), u"ALPHA") << "names ignore case";
  EXPECT_EQ(VarToStr(DS->Value(u"N_CCP")), u"101");
  Report.DataSets().Finalize();
}

// The 8 carnet columns plus half, raw and named make 11 fields. named is Null on BRAVO's row.
TEST_F(CarnetReportFixture, ValueAndTextTogetherAreTheValueAndDisplayTextOfEachField) {
  // Texts, integers, dates (null ones among them) and a float, which takes the general path; a
  // blob is left to be read whole. Each field's value and text are kept from row to row, as a
  // printed memo keeps them.
  Query->SQL().Clear();
  Query->SQL().Add(
      u"select *, qte_carnet / 2.0 as half, cast(nom_prenom as blob) as raw, "
      u"nullif(nom_prenom, 'BRAVO') as named from carnet order by id");
  Report.DataSets().Initialize();
  ASSERT_TRUE(DS->IsBlobField(u"raw"));
  TStringList fields;
  DS->GetFieldList(fields);
  ASSERT_EQ(fields.Count(), 11);
  EXPECT_EQ(DS->FieldType(u"named"), fftString);
  std::vector<Variant> values(11);
  std::vector<String> texts(11, u"untouched");
  // values and texts live outside the row loop, so each call overwrites what the previous row
  // left. A blob field makes ValueAndText return false and leaves the text unchanged.
  for (DS->First(); !DS->Eof(); DS->Next())
    for (int i = 0; i < fields.Count(); ++i) {
      const String& field = fields.Strings(i);
      Variant& value = values[static_cast<size_t>(i)];
      String& text = texts[static_cast<size_t>(i)];
      if (field == u"raw") {
        EXPECT_FALSE(DS->ValueAndText(field, value, text));
        EXPECT_EQ(text, u"untouched");
        continue;
      }
      EXPECT_TRUE(DS->ValueAndText(field, value, text)) << StringToUtf8(field);
      const Variant expected = DS->Value(field);
      EXPECT_EQ(VarType(value), VarType(expected)) << StringToUtf8(field);
      EXPECT_EQ(VarToStr(value), VarToStr(expected)) << StringToUtf8(field);
      EXPECT_EQ(text, DS->DisplayText(field)) << StringToUtf8(field);
    }
  Report.DataSets().Finalize();
}

// asked is one String object whose contents change between calls. After DS is closed and the
// query's SQL replaced, DS->First reopens the query, and nom_prenom now comes back as "XALPHA".
TEST_F(CarnetReportFixture, AFieldNameAskedAgainFollowsItsTextAndTheReopenedQuery) {
  // One text asks again and again, as a memo's field name does: changed in place, or asked
  // after the query reopened with other fields, it must find the field it names now.
  Report.DataSets().Initialize();
  DS->First();
  String asked = u"n_ccp";
  EXPECT_EQ(VarToStr(DS->Value(asked)), u"101");
  asked = u"nom_prenom";
  EXPECT_EQ(VarToStr(DS->Value(asked)), u"ALPHA");
  DS->Close();
  Query->SQL().Clear();
  Query->SQL().Add(u"select id, n_ccp, 'X' || nom_prenom as nom_prenom from carnet order by id");
  DS->First();
  Variant value;
  String text;
  ASSERT_TRUE(DS->ValueAndText(asked, value, text));
  EXPECT_EQ(text, u"XALPHA");
  asked = u"n_ccp";
  ASSERT_TRUE(DS->ValueAndText(asked, value, text));
  EXPECT_EQ(text, u"101");
  Report.DataSets().Finalize();
}

// Each name differs from its neighbour in a single character at the start, middle or end, and all
// are asked through the same String. Every lookup must return its own value, for example ac → 2
// right after ab → 1.
TEST_F(CarnetReportFixture, AFieldNameChangedToOneOfTheSameLengthFindsTheNewField) {
  // Names of one length that differ in a single character, at the start, inside or at the
  // end, short and long: each asked in turn through the same text.
  Query->SQL().Clear();
  Query->SQL().Add(
      u"select 1 as ab, 2 as ac, 3 as xfield, 4 as yfield, 5 as fieldx, 6 as fieldy, "
      u"7 as long_name_a, 8 as long_name_b, 9 as long_a_name, 10 as long_b_name "
      u"from carnet order by id");
  Report.DataSets().Initialize();
  DS->First();
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"ab", u"1"},          {u"ac", u"2"},          {u"ab", u"1"},
      {u"xfield", u"3"},      {u"yfield", u"4"},      {u"fieldx", u"5"},
      {u"fieldy", u"6"},      {u"long_name_a", u"7"}, {u"long_name_b", u"8"},
      {u"long_a_name", u"9"}, {u"long_b_name", u"10"}, {u"long_name_b", u"8"}};
  String asked;
  for (const auto& [name, expected] : cases) {
    asked = name;
    EXPECT_EQ(VarToStr(DS->Value(asked)), expected) << StringToUtf8(name);
  }
  Report.DataSets().Finalize();
}

// These type checks and the display width run without Initialize, with the query never opened.
TEST_F(CarnetReportFixture, FieldTypesByFieldKind) {
  const std::pair<const char16_t*, int> cases[] = {
      {u"date_saisi_carnet", 3}, {u"nom_prenom", fftString}, {u"qte_carnet", fftNumeric}};
  for (auto [field, type] : cases) EXPECT_EQ(DS->FieldType(field), type) << StringToUtf8(field);
  EXPECT_EQ(DS->DisplayWidth(u"date_saisi_carnet"), 20);
}

// Setting DataSource clears DataSet. A source with no dataset then makes Initialize raise an error
// that names the dataset's Name, not its UserName.
TEST_F(CarnetReportFixture, DataSourceWithoutDataSetFailsInitialize) {
  TDataSource source(&Form);
  DS->SetDataSource(&source);
  EXPECT_EQ(DS->DataSet(), nullptr) << "DataSet and DataSource exclude each other";
  try {
    Report.DataSets().Initialize();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"DataSet frxDBDataset1 is not connected to data");
  }
}

// The query behind the data source is freed while the run is still going. DS then reports Eof.
TEST_F(CarnetReportFixture, AQueryFreedDuringARunThroughADataSourceIsForgotten) {
  auto* other = new TADOQuery(&Form);
  other->SetConnection(Connection);
  other->SQL().Add(u"select * from carnet");
  auto* source = new TDataSource(&Form);
  source->SetDataSet(other);
  DS->SetDataSource(source);
  Report.DataSets().Initialize();
  DS->First();
  delete other;
  EXPECT_TRUE(DS->Eof());
  Report.DataSets().Finalize();
}

// Freeing the query through the fixture pointer, which is then set to null, leaves DS with no
// dataset.
TEST_F(CarnetReportFixture, FreeingTheQueryUnbindsIt) {
  delete Query;
  Query = nullptr;
  EXPECT_EQ(DS->DataSet(), nullptr);
}

// ---- Base and user datasets

TEST(ReportDataSet, UserNameFollowsTheNameWhileEmptyAndRefusesBlank) {
  // UserName follows Name only until it is set. A blank user name raises "prInvProp" and keeps the
  // previous name.
  TfrxReport report(nullptr);
  auto* ds = new TfrxUserDataSet(&report);
  ds->SetName(u"Users1");
  EXPECT_EQ(ds->UserName(), u"Users1");
  ds->SetUserName(u"People");
  ds->SetName(u"Users2");
  EXPECT_EQ(ds->UserName(), u"People");
  try {
    ds->SetUserName(u"  ");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"prInvProp");
  }
  EXPECT_EQ(ds->UserName(), u"People");
}

// A counted range of 3 gives 3 rows and a RecordCount of 3. Starting the range at the current row
// makes RecordCount 0.
TEST(ReportDataSet, UserDataSetCountsItsRangeAndLetsTheNewHandlerHaveTheLastWord) {
  struct THost : TObject {
    void GetValue(const String& name, Variant& value) { value = u"old " + name; }
    void NewGetValue(TObject*, const String& name, Variant& value) {
      value = VarToStr(value) + u"|new " + name;
    }
  } host;
  TfrxUserDataSet ds(nullptr);
  ds.SetRangeEnd(reCount);
  ds.SetRangeEndCount(3);
  int rows = 0;
  for (ds.First(); !ds.Eof(); ds.Next()) ++rows;
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(ds.RecordCount(), 3);
  ds.SetRangeBegin(rbCurrent);
  EXPECT_EQ(ds.RecordCount(), 0);

  // OnGetValue runs first, and OnNewGetValue receives its result and appends to it, giving "old
  // a|new a". DisplayText gives only "|new a", which shows the new handler started from Null
  // there.
  ds.OnGetValue = TfrxGetValueEvent(&host, &THost::GetValue);
  EXPECT_EQ(VarToStr(ds.Value(u"a")), u"old a");
  ds.OnNewGetValue = TfrxNewGetValueEvent(&host, &THost::NewGetValue);
  EXPECT_EQ(VarToStr(ds.Value(u"a")), u"old a|new a");
  EXPECT_EQ(ds.DisplayText(u"a"), u"|new a") << "each handler starts from Null for the text";
}

// Left starts at 2 and each OnNext lowers it. OnCheckEOF reports Eof once it reaches 0, so the
// loop counts 2 rows.
TEST(ReportDataSet, CheckEofHandlerEndsAnUncountedRange) {
  struct THost : TObject {
    int Left = 2;
    void Next(TObject*) { --Left; }
    void CheckEof(TObject*, bool& eof) { eof = Left == 0; }
  } host;
  TfrxUserDataSet ds(nullptr);
  ds.OnNext = TNotifyEvent(&host, &THost::Next);
  ds.OnCheckEOF = TfrxCheckEOFEvent(&host, &THost::CheckEof);
  int rows = 0;
  for (ds.First(); !ds.Eof(); ds.Next()) ++rows;
  EXPECT_EQ(rows, 2);
}

// Name lookup ignores case and prefers the report's own dataset: both reports own a "Same" and
// each finds its own. A dataset owned by a form is found by either report. An unknown name returns
// the given default, and an empty name returns null even when a default is given.
TEST(ReportDataSet, ReportsFindTheirOwnDataSetAndAnyOnAForm) {
  TfrxReport first(nullptr), second(nullptr);
  TComponent form(nullptr);
  auto* mine = new TfrxUserDataSet(&first);
  auto* theirs = new TfrxUserDataSet(&second);
  auto* shared = new TfrxUserDataSet(&form);
  mine->SetUserName(u"Same");
  theirs->SetUserName(u"Same");
  shared->SetUserName(u"OnForm");
  EXPECT_EQ(first.FindDataSet(nullptr, u"same"), mine);
  EXPECT_EQ(second.FindDataSet(nullptr, u"SAME"), theirs);
  EXPECT_EQ(first.FindDataSet(nullptr, u"OnForm"), shared);
  EXPECT_EQ(second.FindDataSet(nullptr, u"OnForm"), shared);
  EXPECT_EQ(first.FindDataSet(mine, u"missing"), mine) << "the given default";
  EXPECT_EQ(first.FindDataSet(mine, u""), nullptr);

  // With the global list off, only the report's enabled datasets are searched. Being in DataSets
  // alone is not enough.
  first.EngineOptions().UseGlobalDataSetList = false;
  first.DataSets().Add(shared);
  EXPECT_EQ(first.FindDataSet(nullptr, u"OnForm"), nullptr) << "not among the enabled datasets";
  first.EnabledDataSets().Add(shared);
  EXPECT_EQ(first.FindDataSet(nullptr, u"OnForm"), shared);
}

// Resetting the form frees the dataset it owns, which must then leave both of the report's lists,
// lookup and the active list.
TEST(ReportDataSet, AFreedEnabledDataSetLeavesBothListsOfItsReport) {
  TfrxReport report(nullptr);
  report.EngineOptions().UseGlobalDataSetList = false;
  auto form = std::make_unique<TComponent>(nullptr);
  auto* gone = new TfrxUserDataSet(form.get());
  gone->SetUserName(u"Gone");
  report.DataSets().Add(gone);
  report.EnabledDataSets().Add(gone);
  form.reset();

  EXPECT_EQ(report.DataSets().Count(), 0);
  EXPECT_EQ(report.EnabledDataSets().Count(), 0);
  EXPECT_EQ(report.FindDataSet(nullptr, u"Gone"), nullptr);
  TStringList active;
  report.GetActiveDataSetList(active);
  EXPECT_EQ(active.Count(), 0);
}

// The saved report names the shared dataset. Loaded while it is not enabled, the list item stays
// unbound and the report's DataSet is null. Loaded again after enabling it, the item and the
// report's DataSet both bind to it, and the enabled list keeps its one entry.
TEST(ReportDataSet, WithoutTheGlobalListAReportReadsItsDatasetsFromTheEnabledOnes) {
  TComponent form(nullptr);
  auto* shared = new TfrxUserDataSet(&form);
  shared->SetUserName(u"Shared");
  TMemoryStream xml;
  {
    TfrxReport source(nullptr);
    source.DataSets().Add(shared);
    source.SetDataSet(shared);
    source.SaveToStream(xml);
  }
  TfrxReport report(nullptr);
  report.EngineOptions().NewSilentMode = simSilent;
  report.EngineOptions().UseGlobalDataSetList = false;
  auto load = [&] {
    xml.SetPosition(0);
    report.LoadFromStream(xml);
  };
  load();
  ASSERT_EQ(report.DataSets().Count(), 1);
  EXPECT_EQ(report.DataSets().Items(0)->DataSet(), nullptr);
  EXPECT_EQ(report.DataSet(), nullptr);

  report.EnabledDataSets().Add(shared);
  load();
  ASSERT_EQ(report.DataSets().Count(), 1);
  EXPECT_EQ(report.DataSets().Items(0)->DataSet(), shared);
  EXPECT_EQ(report.DataSet(), shared);
  TStringList list;
  report.GetActiveDataSetList(list);
  EXPECT_EQ(list.Text(), u"Shared\r\n");
  EXPECT_EQ(report.EnabledDataSets().Count(), 1) << "loading keeps what the host enabled";
}

// Find by name ignores case. Freeing a dataset removes its item, and Delete removes an item by
// user name. An item given only a name looks the dataset up through the report, and an empty name
// unbinds it.
TEST(ReportDataSet, ReportListFollowsItsDataSets) {
  TfrxReport report(nullptr);
  auto* a = new TfrxUserDataSet(&report);
  auto* b = new TfrxUserDataSet(&report);
  a->SetUserName(u"A");
  b->SetUserName(u"B");
  report.DataSets().Add(a);
  report.DataSets().Add(b);
  EXPECT_EQ(report.DataSets().Find(u"b")->DataSet(), b);
  EXPECT_EQ(report.DataSets().Items(0)->DataSetName(), u"A");
  delete a;
  ASSERT_EQ(report.DataSets().Count(), 1) << "a freed dataset leaves the list";
  report.DataSets().Delete(u"B");
  EXPECT_EQ(report.DataSets().Count(), 0);

  auto* item = static_cast<TfrxDataSetItem*>(report.DataSets().TCollection::Add());
  item->SetDataSetName(u"b");
  EXPECT_EQ(item->DataSet(), b) << "a name is looked up through the report";
  item->SetDataSetName(u"");
  EXPECT_EQ(item->DataSet(), nullptr);
}

// Datasets with no owner appear in the global list only while enabled.
TEST(ReportDataSet, GlobalListOffersEnabledNamedDataSets) {
  TfrxUserDataSet on(nullptr), off(nullptr);
  on.SetUserName(u"GlobalOn");
  off.SetUserName(u"GlobalOff");
  off.SetEnabled(false);
  TStringList list;
  GlobalDataSetList()->GetDataSetList(list);
  EXPECT_GE(list.IndexOf(u"GlobalOn"), 0);
  EXPECT_EQ(list.IndexOf(u"GlobalOff"), -1);
}

// Freed datasets leave the global list whether they sat in the middle or at the end, and the rest
// keep their order. The remaining two are freed at the end, so later tests do not see them.
TEST(ReportDataSet, AFreedDataSetLeavesTheGlobalListWhateverItsPlace) {
  auto first = new TfrxUserDataSet(nullptr), middle = new TfrxUserDataSet(nullptr);
  auto third = new TfrxUserDataSet(nullptr), last = new TfrxUserDataSet(nullptr);
  first->SetUserName(u"GlobalFirst");
  middle->SetUserName(u"GlobalMiddle");
  third->SetUserName(u"GlobalThird");
  last->SetUserName(u"GlobalLast");
  delete middle;
  delete last;
  TStringList list;
  GlobalDataSetList()->GetDataSetList(list);
  EXPECT_EQ(list.IndexOf(u"GlobalMiddle"), -1);
  EXPECT_EQ(list.IndexOf(u"GlobalLast"), -1);
  ASSERT_GE(list.IndexOf(u"GlobalFirst"), 0);
  EXPECT_EQ(list.IndexOf(u"GlobalThird"), list.IndexOf(u"GlobalFirst") + 1)
      << "the others keep their order";
  delete first;
  delete third;
  list.Clear();
  GlobalDataSetList()->GetDataSetList(list);
  EXPECT_EQ(list.IndexOf(u"GlobalFirst"), -1);
  EXPECT_EQ(list.IndexOf(u"GlobalThird"), -1);
}

}  // namespace

namespace {

// After a round trip through report XML, Left 10.6 comes back as 11 and Top 3.2 as 3. UserName and
// the counted range end come back unchanged.
TEST(ReportDataSet, ReportXMLKeepsTheDataSetAndItsRoundedPosition) {
  TfrxReport report(nullptr);
  auto* ds = new TfrxUserDataSet(new TfrxDataPage(&report));
  ds->SetName(u"Users");
  ds->SetUserName(u"People");
  ds->SetLeft(10.6L);
  ds->SetTop(3.2L);
  ds->SetRangeEnd(reCount);
  TMemoryStream stream;
  report.SaveToStream(stream);
  stream.SetPosition(0);
  TfrxReport copy(nullptr);
  copy.LoadFromStream(stream);
  auto* read = dynamic_cast<TfrxUserDataSet*>(copy.FindObject(u"Users"));
  ASSERT_NE(read, nullptr) << StringToUtf8(copy.Errors().Text());
  EXPECT_EQ(read->Left(), 11);
  EXPECT_EQ(read->Top(), 3);
  EXPECT_EQ(read->UserName(), u"People");
  EXPECT_EQ(read->RangeEnd(), reCount);
}

}  // namespace
