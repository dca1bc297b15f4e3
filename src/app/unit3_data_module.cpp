// The data module's statement runner, the count and the remaining quantity.
#include "app/unit3_data_module.h"

#include "base/numbers.h"
#include "ui/storeddesc.h"

TDataModule3* DataModule3 = nullptr;

void TDataModule3::Published(TPublished<TDataModule3>&) {}

// Runs after the streamed module has loaded and looks up each component by name, so every field
// stays null until then and no method below can run earlier.
void TDataModule3::Loaded() {
  TDataModule::Loaded();
  ADOConnection1 = FindComponentAs<TADOConnection>(this, u"ADOConnection1");
  carnet = FindComponentAs<TADOQuery>(this, u"carnet");
  DataSource1 = FindComponentAs<TDataSource>(this, u"DataSource1");
  ADOQuery1 = FindComponentAs<TADOQuery>(this, u"ADOQuery1");
  SUM_carnet = FindComponentAs<TADOQuery>(this, u"SUM_carnet");
  Export_TO_Excel = FindComponentAs<TADOQuery>(this, u"Export_TO_Excel");
  golden_cards = FindComponentAs<TADOQuery>(this, u"golden_cards");
  DS_goldenCards = FindComponentAs<TDataSource>(this, u"DS_goldenCards");
  ADOQuery2 = FindComponentAs<TADOQuery>(this, u"ADOQuery2");
  Query = FindComponentAs<TADOQuery>(this, u"Query");
}

// Closing first lets the text change, and clearing before adding leaves the statement as the only
// line. Parameters are set only after the text is in place, because the new text rebuilds the
// parameter list.
void TDataModule3::PrepareStatement(StringView sql, TStatementParams params) {
  Query->Close();
  Query->SQL().Clear();
  Query->SQL().Add(String(sql));
  for (const auto& [name, value] : params) Query->ParamByName(name)->SetValue(value);
}

// Select shares Query with this method, so running a statement closes any result a Select left
// open: read its fields first.
int TDataModule3::RunStatement(StringView sql, TStatementParams params) {
  PrepareStatement(sql, params);
  return Query->ExecSQL();
}

// Gives the shared Query itself. Its rows stay valid only until the next call to Select,
// RunStatement, CountAccountEntries or LastInsertedId.
TADOQuery* TDataModule3::Select(StringView sql, TStatementParams params) {
  PrepareStatement(sql, params);
  Query->Open();
  return Query;
}

// An account with three entries gives "3". Query is left open on the count.
String TDataModule3::CountAccountEntries(int account) {
  return Select(kCountAccountEntries, {{u"NCCP", account}})->FieldByName(u"count_ccp")->AsString();
}

// It must be read straight after the insert, as the new-holder dialog does. Another insert on the
// connection in between would give that row's number instead.
String TDataModule3::LastInsertedId() {
  // Asked of the same connection that inserted: the number is the connection's own.
  return Select(u"SELECT @@IDENTITY AS new_id", {})->FieldByName(u"new_id")->AsString();
}

// Reopening SUM_carnet recomputes the sum at the moment of the call. A sum of 12 gives "12".
String TDataModule3::RemainingQuantity(bool closeAfter) {
  SUM_carnet->Close();
  SUM_carnet->Open();
  // AsFloat reads a NULL sum (an empty register) as 0.
  String quantity = FloatToStr(SUM_carnet->FieldByName(u"Qte_qarnet")->AsFloat());
  if (closeAfter) SUM_carnet->Close();
  return quantity;
}

// Serves any dataset, such as carnet behind the grid, so that it shows rows changed through Query.
void TDataModule3::Refresh(TDataSet* query) {
  query->Close();
  query->Open();
}
