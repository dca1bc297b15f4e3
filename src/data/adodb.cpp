// The connection, the query and its parameters over the register database engine.
#include "data/adodb.h"

#include <sqlite3.h>

#include <algorithm>

#include "base/files.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "data/datasource.h"
#include "data/sql_dialect.h"

namespace {

// These three groups pick the conversion in Converted. A kind that is in none of them and is not
// ftBoolean keeps the value as it was given.
bool IsIntegerType(TFieldType type) {
  return type == ftSmallint || type == ftInteger || type == ftAutoInc || type == ftLargeint;
}

bool IsFloatType(TFieldType type) { return type == ftFloat || type == ftCurrency || type == ftBCD; }

bool IsDateType(TFieldType type) { return type == ftDate || type == ftTime || type == ftDateTime; }

// The array flag is masked off, so only the element type counts. Variant types not listed give
// ftUnknown, which leaves the parameter without a kind, so the next SetValue picks one again.
TFieldType TypeOfValue(const Variant& value) {
  switch (VarType(value) & varTypeMask) {
    case varSmallint:
    case varShortInt:
    case varByte:
      return ftSmallint;
    case varInteger:
    case varWord:
      return ftInteger;
    case varLongWord:
    case varInt64:
    case varUInt64:
      return ftLargeint;
    case varSingle:
    case varDouble:
      return ftFloat;
    case varCurrency: return ftCurrency;
    case varDate: return ftDateTime;
    case varBoolean: return ftBoolean;
    case varOleStr:
    case varString:
    case varUString:
      return ftWideString;
    default: return ftUnknown;
  }
}

// A variant array is bound as a blob with one byte per element, each element read as an integer
// and cut to its low byte (300 becomes 44). Any other value is bound by its base type.
void Bind(TSQLiteStatement& statement, int index, const Variant& value) {
  if (VarIsArray(value)) {
    std::string bytes;
    for (std::int32_t i = VarArrayLowBound(value, 1); i <= VarArrayHighBound(value, 1); ++i) {
      bytes += static_cast<char>(VarArrayGet(value, {i}).AsInteger());
    }
    statement.BindBlob(index, bytes.data(), bytes.size());
    return;
  }
  switch (VarType(value) & varTypeMask) {
    case varEmpty:
    case varNull:
      statement.BindNull(index);
      break;
    case varSingle:
    case varDouble:
    case varCurrency:
    // Other types, including every integer variant, go to the default branch and are bound through
    // AsInt64.
    case varDate:  // dates are day counts in the file, so that they compare as numbers
      statement.BindDouble(index, value.AsDouble());
      break;
    // The file holds booleans as the integers 0 and 1.
    case varBoolean:
      statement.BindInt64(index, value.AsBoolean() ? 1 : 0);
      break;
    case varOleStr:
    case varString:
    case varUString:
      statement.BindText(index, value.AsString());
      break;
    default:
      statement.BindInt64(index, value.AsInt64());
      break;
  }
}

}  // namespace

// ---- TADOConnection

TADOConnection::TADOConnection(TComponent* owner) : TComponent(owner) {}

// Each SetConnection(nullptr) erases the query from FDataSets and closes it first. Taking back()
// every time is what lets the loop run until the list is empty.
TADOConnection::~TADOConnection() {
  Destroying();
  // The datasets let go now, while the connection is whole (see TDataSet's destructor).
  while (!FDataSets.empty()) FDataSets.back()->SetConnection(nullptr);
  // The database is closed only after no query refers to this connection any more.
  FDatabase.reset();
}

// Assigning the same text changes nothing, so an open connection stays open. Any other text
// disconnects first, so the next Connect parses the new string. While loading, the text is only
// stored.
void TADOConnection::SetConnectionString(const String& value) {
  if (value == FConnectionString) return;
  if (!ComponentState().Contains(csLoading)) Disconnect();
  FConnectionString = value;
}

// While loading, the wish is only remembered. Loaded applies it once every property has been read,
// so Connect sees the final ConnectionString whatever the order in which the properties came.
void TADOConnection::SetConnected(bool value) {
  if (ComponentState().Contains(csLoading)) {
    FStreamedConnected = value;
  } else if (value) {
    Connect();
  } else {
    Disconnect();
  }
}

// Parse itself raises EDatabaseError on malformed text. A "Provider" key in the string wins over
// the Provider property and is compared trimmed, ignoring case. FDatabase is assigned only when
// Open returns, so a failure leaves Connected false and AfterConnect is not fired.
void TADOConnection::Connect() {
  if (Connected()) return;
  const TConnectionString parsed = TConnectionString::Parse(FConnectionString);
  const String provider = parsed.Has(u"Provider") ? parsed.Value(u"Provider") : FProvider;
  if (!SameText(Trim(provider), kRegisterProvider)) {
    throw EDatabaseError(u"Provider cannot be found. It may not be properly installed.");
  }
  // This is empty when the key is absent. When PathDelim is '/', ".\VELMORA.mdb" becomes
  // "./VELMORA.mdb".
  String path = parsed.Value(u"Data Source");
  // ".\VELMORA.mdb" is written for the win build; elsewhere the delimiter differs.
  if (PathDelim != u'\\') std::replace(path.begin(), path.end(), u'\\', PathDelim);
  FDatabase = TSQLiteDatabase::Open(path, parsed.Value(u"Jet OLEDB:Database Password"));
  AfterConnect(this);
}

// Queries are closed before BeforeDisconnect and before the database goes, so their close handlers
// still find it open. The loop runs over a copy because a handler may change a query's connection,
// which erases it from FDataSets.
void TADOConnection::Disconnect() {
  if (!Connected()) return;
  for (TADOQuery* dataSet : std::vector<TADOQuery*>(FDataSets)) dataSet->Close();
  BeforeDisconnect(this);
  FDatabase.reset();
}

// The base class runs first, so the connection only opens after every stored property has been
// read.
void TADOConnection::Loaded() {
  inherited::Loaded();
  if (FStreamedConnected) SetConnected(true);
}

TSQLiteDatabase& TADOConnection::Database() const {
  if (FDatabase == nullptr) {
    throw EDatabaseError(
        u"Connection cannot be used to perform this operation. It is either closed or invalid in this context.");
  }
  return *FDatabase;
}

// The defaults given here match the initial values of the fields (no database, FLoginPrompt true,
// FMode cmUnknown).
void TADOConnection::Published(TPublished<TADOConnection>& p) {
  p.Property(u"Connected", &TADOConnection::Connected, &TADOConnection::SetConnected).Default(false);
  p.Property(u"ConnectionString", &TADOConnection::ConnectionString, &TADOConnection::SetConnectionString);
  p.Property(u"LoginPrompt", &TADOConnection::LoginPrompt, &TADOConnection::SetLoginPrompt).Default(true);
  p.Property(u"Mode", &TADOConnection::Mode, &TADOConnection::SetMode).Default(cmUnknown);
  p.Property(u"Provider", &TADOConnection::Provider, &TADOConnection::SetProvider);
  p.Property(u"AfterConnect", &TADOConnection::AfterConnect);
  p.Property(u"BeforeDisconnect", &TADOConnection::BeforeDisconnect);
}

// ---- Parameters

TParameter::TParameter(TCollection* collection) : TCollectionItem(collection) {}

// The stored value is converted to the new kind, so the text "12" becomes the integer 12 once the
// kind is ftInteger. FDataType is changed before the conversion runs, so if StrToInt64 raises, the
// new kind stays with the old value.
void TParameter::SetDataType(TFieldType value) {
  FDataType = value;
  FValue = Converted(FValue);
}

// Null and empty pass through whatever the kind. Text goes through the strict parsers ("42" gives
// 42 for an integer kind, "1.5" gives 1.5 for a float kind). Values of other types go through the
// Variant's own As… conversions.
Variant TParameter::Converted(const Variant& value) const {
  if (VarIsNull(value) || VarIsEmpty(value)) return value;
  if (IsIntegerType(FDataType)) {
    if (VarIsStr(value)) return Variant(StrToInt64(value.AsString()));
    return Variant(value.AsInt64());
  }
  if (IsFloatType(FDataType)) {
    if (VarIsStr(value)) return Variant(static_cast<double>(StrToFloat(value.AsString())));
    return Variant(value.AsDouble());
  }
  if (IsDateType(FDataType)) {
    if (VarIsStr(value)) return VarFromDateTime(StrToDateTime(value.AsString()));
    return VarFromDateTime(value.AsDateTime());
  }
  if (FDataType == ftBoolean) return Variant(value.AsBoolean());
  // Text parameters keep what they are given: a date stays a date and compares as one.
  return value;
}

// The kind is adopted only while there is none. A first varInteger value makes the parameter
// ftInteger, and a later SetValue("7") then stores the integer 7.
void TParameter::SetValue(const Variant& value) {
  if (FDataType == ftUnknown) FDataType = TypeOfValue(value);
  FValue = Converted(value);
}

void TParameter::Published(TPublished<TParameter>& p) {
  p.Property(u"Name", &TParameter::Name, &TParameter::SetName);
  // This is bound straight to the field, without a setter.
  p.Property(u"Attributes", &TParameter::FAttributes).Default(TParameterAttributes{});
  p.Property(u"DataType", &TParameter::DataType, &TParameter::SetDataType).Default(ftUnknown);
  p.Property(u"Size", &TParameter::Size, &TParameter::SetSize).Default(0);
  p.Property(u"Value", &TParameter::Value, &TParameter::SetValue);
}

TParameters::TParameters(TPersistent* owner) : TCollection(TParameter::StaticClass(), owner) {}

// This is a linear scan in collection order, and the first name that matches wins.
TParameter* TParameters::FindParam(StringView name) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameText(Items(i)->Name(), name)) return Items(i);
  }
  return nullptr;
}

TParameter* TParameters::ParamByName(StringView name) const {
  TParameter* parameter = FindParam(name);
  if (parameter == nullptr) throw EDatabaseError(u"Parameter '" + String(name) + u"' not found");
  return parameter;
}

// There are two passes. The first deletes every parameter whose name is not in the SQL. The second
// finds or adds each name and moves it to that name's position, so the collection order ends up as
// the SQL order. Kept parameters keep their kind and value.
void TParameters::ParseSQL(StringView sql) {
  const std::vector<String> names = ParseSqlParameters(sql);
  BeginUpdate();
  // The loop walks backwards so that Delete(i) does not shift items that are still to be visited.
  for (int i = Count() - 1; i >= 0; --i) {
    const bool named = std::any_of(names.begin(), names.end(),
                                   [&](const String& n) { return SameText(n, Items(i)->Name()); });
    if (!named) Delete(i);
  }
  for (size_t i = 0; i < names.size(); ++i) {
    TParameter* parameter = FindParam(names[i]);
    if (parameter == nullptr) {
      parameter = AddParameter();
      parameter->SetName(names[i]);
    }
    parameter->SetIndex(static_cast<int>(i));
  }
  EndUpdate();
}

// ---- TADOQuery

TADOQuery::TADOQuery(TComponent* owner)
    : TDataSet(owner),
      FSQL(std::make_unique<TStringList>()),
      FParameters(std::make_unique<TParameters>(this)) {
  // Every edit of the SQL list, including Assign from SetSQL, goes through SQLChanged.
  FSQL->SetOnChange([this](TStrings&) { SQLChanged(); });
}

// Leaving the connection's FDataSets stops the connection's destructor and Disconnect from
// reaching this query after it is gone.
TADOQuery::~TADOQuery() {
  Destroying();
  SetConnection(nullptr);
}

// Outside loading, the query closes before it moves. It is removed from the old connection's
// FDataSets and notification and added to the new one's. The field definitions are then marked
// stale, because they come from the connection's database.
void TADOQuery::SetConnection(TADOConnection* value) {
  if (value == FConnection) return;
  if (!ComponentState().Contains(csLoading)) Close();
  if (FConnection != nullptr) {
    std::erase(FConnection->FDataSets, this);
    FConnection->RemoveFreeNotification(this);
  }
  FConnection = value;
  if (FConnection != nullptr) {
    FConnection->FDataSets.push_back(this);
    FConnection->FreeNotification(this);
  }
  FieldDefsChanged();
}

// Outside loading, the query is closed before the parameters are rebuilt, so an open cursor never
// pairs the new SQL with old bindings.
void TADOQuery::SQLChanged() {
  FieldDefsChanged();
  // While a stored description is read its parameters come after; Loaded reconciles them.
  if (ComponentState().Contains(csLoading)) return;
  Close();
  FParameters->ParseSQL(FSQL->Text());
}

// Parameters are rebuilt before the base Loaded, which may open the query when Active was stored.
// ParseSQL keeps the values that were read from the stored Parameters.
void TADOQuery::Loaded() {
  FParameters->ParseSQL(FSQL->Text());
  inherited::Loaded();
}

// Error raises, so Connect is never reached without a connection. The SQL is put through
// TranslateAccessSql before it is prepared. Each parameter is bound by its own name, and the
// caller owns the returned statement.
std::unique_ptr<TSQLiteStatement> TADOQuery::Prepare() {
  if (FConnection == nullptr) Error(u"Missing Connection or ConnectionString");
  // Also while a stored description is still being loaded: a query may be opened by its own
  // Loaded before its connection's comes.
  FConnection->Connect();
  const String sql = FSQL->Text();
  auto statement = std::make_unique<TSQLiteStatement>(FConnection->Database(), TranslateAccessSql(sql));
  for (int i = 0; i < FParameters->Count(); ++i) {
    const TParameter* parameter = FParameters->Items(i);
    const int index = statement->ParameterIndex(parameter->Name());
    // An index of 0 means the statement has no parameter of that name, so the value is skipped.
    if (index > 0) Bind(*statement, index, parameter->Value());
  }
  return statement;
}

// The statement lives only while Load reads the rows into the store.
void TADOQuery::OpenCursor(TRecordStore& records) {
  const std::unique_ptr<TSQLiteStatement> statement = Prepare();
  records.Load(*statement, FSQL->Text());
}

std::vector<TColumnDesc> TADOQuery::DescribeColumns() {
  const std::unique_ptr<TSQLiteStatement> statement = Prepare();
  return TRecordStore::Describe(*statement, FSQL->Text());
}

// A DELETE that removes 3 rows raises the connection's total by 3, and the count Execute returns
// is reported. When the total is unchanged, 0 is reported whatever Execute returned. The count is
// narrowed to int.
int TADOQuery::ExecSQL() {
  const std::unique_ptr<TSQLiteStatement> statement = Prepare();
  sqlite3* handle = FConnection->Database().Handle();
  const sqlite3_int64 before = sqlite3_total_changes64(handle);
  const int64_t touched = statement->Execute();
  // The engine's count belongs to the last statement that changed rows; a statement that
  // changed nothing (a SELECT) must not report that one's.
  FRowsAffected = sqlite3_total_changes64(handle) == before ? 0 : static_cast<int>(touched);
  return FRowsAffected;
}

void TADOQuery::Published(TPublished<TADOQuery>& p) {
  p.Property(u"Connection", &TADOQuery::Connection, &TADOQuery::SetConnection);
  p.Property(u"CursorType", &TADOQuery::CursorType, &TADOQuery::SetCursorType).Default(ctKeyset);
  p.Property(u"Parameters", [](const TADOQuery& q) { return &q.Parameters(); }, &TADOQuery::SetParameters);
  p.Property(u"SQL", [](const TADOQuery& q) { return static_cast<TStrings*>(q.FSQL.get()); },
             &TADOQuery::SetSQL);
}

void RegisterDataClasses() {
  RegisterClasses({TADOConnection::StaticClass(), TADOQuery::StaticClass(), TDataSource::StaticClass(),
                   TStringField::StaticClass(), TWideStringField::StaticClass(), TIntegerField::StaticClass(),
                   TSmallintField::StaticClass(), TAutoIncField::StaticClass(), TLargeintField::StaticClass(),
                   TFloatField::StaticClass(), TCurrencyField::StaticClass(), TBCDField::StaticClass(),
                   TBooleanField::StaticClass(), TDateField::StaticClass(), TTimeField::StaticClass(),
                   TDateTimeField::StaticClass(), TBlobField::StaticClass(), TMemoField::StaticClass(),
                   TWideMemoField::StaticClass()});
}
