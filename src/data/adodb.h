// The register's data-access components: TADOConnection opens the register database that its
// connection string names, TADOQuery runs the application's SQL through it, with ":NAME"
// parameters, as a static cursor (Open) or as a statement (ExecSQL).
#pragma once

#include <memory>
#include <vector>

#include "base/collection.h"
#include "base/filer.h"
#include "base/stringlist.h"
#include "data/connection_string.h"
#include "data/dataset.h"
#include "data/sqlite_engine.h"

class TADOQuery;

VELMORA_ENUM(TConnectMode, cmUnknown, cmRead, cmWrite, cmReadWrite, cmShareDenyRead,
             cmShareDenyWrite, cmShareExclusive, cmShareDenyNone);
VELMORA_ENUM(TCursorType, ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic);
VELMORA_ENUM(TParameterAttribute, paSigned, paNullable, paLong);
VELMORA_SET(TParameterAttributes, TParameterAttribute);

// The provider the connection string names for this engine.
inline constexpr char16_t kRegisterProvider[] = u"Microsoft.ACE.OLEDB.12.0";

class TADOConnection : public TComponent {
  VELMORA_CLASS(TADOConnection, TComponent)

 public:
  explicit TADOConnection(TComponent* owner);
  // Closes its datasets and the database.
  ~TADOConnection() override;

  // "Provider" must name this engine; "Data Source" is the database file (relative to the
  // current directory); "Jet OLEDB:Database Password" its password. Other keys change nothing.
  const String& ConnectionString() const { return FConnectionString; }
  void SetConnectionString(const String& value);
  // The provider used when the connection string names none.
  const String& Provider() const { return FProvider; }
  void SetProvider(const String& value) { FProvider = value; }
  // Connecting never asks anyone for a name or a password: the connection string has them.
  bool LoginPrompt() const { return FLoginPrompt; }
  void SetLoginPrompt(bool value) { FLoginPrompt = value; }
  // Other programs may always open the file beside this one; a writer that finds it busy waits.
  TConnectMode Mode() const { return FMode; }
  void SetMode(TConnectMode value) { FMode = value; }

  // Setting Connected while a stored description is read connects once everything is loaded.
  // A missing file, a wrong password or another provider raise EDatabaseError and leave the
  // connection closed.
  bool Connected() const { return FDatabase != nullptr; }
  void SetConnected(bool value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  // The open database; raises EDatabaseError when not connected.
  TSQLiteDatabase& Database() const;

  TNotifyEvent AfterConnect, BeforeDisconnect;

  static void Published(TPublished<TADOConnection>& p);

 protected:
  void Loaded() override;

 private:
  friend class TADOQuery;
  void Connect();
  void Disconnect();

  String FConnectionString;
  String FProvider;
  bool FLoginPrompt = true;
  TConnectMode FMode = cmUnknown;
  bool FStreamedConnected = false;
  std::unique_ptr<TSQLiteDatabase> FDatabase;
  std::vector<TADOQuery*> FDataSets;
};

class TParameter : public TCollectionItem {
  VELMORA_CLASS(TParameter, TCollectionItem)

 public:
  explicit TParameter(TCollection* collection);

  const String& Name() const { return FName; }
  void SetName(const String& value) { FName = value; }
  TFieldType DataType() const { return FDataType; }
  // Converts a value already given to the new kind (see SetValue).
  void SetDataType(TFieldType value);
  int Size() const { return FSize; }
  void SetSize(int value) { FSize = value; }
  TParameterAttributes Attributes() const { return FAttributes; }
  void SetAttributes(TParameterAttributes value) { FAttributes = value; }

  const Variant& Value() const { return FValue; }
  // A parameter of an integer kind takes text through the strict conversion ("12a" raises
  // EConvertError "'12a' is not a valid integer value"), a date kind takes text as a date. A
  // parameter without a kind takes the kind of its first value.
  void SetValue(const Variant& value);

  String DisplayName() const override { return FName; }

  static void Published(TPublished<TParameter>& p);

 private:
  Variant Converted(const Variant& value) const;

  String FName;
  TFieldType FDataType = ftUnknown;
  int FSize = 0;
  TParameterAttributes FAttributes;
  Variant FValue;
};

class TParameters : public TCollection {
  VELMORA_CLASS(TParameters, TCollection)

 public:
  explicit TParameters(TPersistent* owner);

  TParameter* Items(int index) const { return static_cast<TParameter*>(TCollection::Items(index)); }
  TParameter* AddParameter() { return static_cast<TParameter*>(Add()); }
  // By name, ignoring ASCII case.
  TParameter* FindParam(StringView name) const;
  // Raises EDatabaseError "Parameter '<name>' not found".
  TParameter* ParamByName(StringView name) const;
  // Makes the list the parameters of `sql` in order, keeping the kind and value of those it
  // had already.
  void ParseSQL(StringView sql);
};

class TADOQuery : public TDataSet {
  VELMORA_CLASS(TADOQuery, TDataSet)

 public:
  explicit TADOQuery(TComponent* owner);
  ~TADOQuery() override;

  TADOConnection* Connection() const { return FConnection; }
  void SetConnection(TADOConnection* value);
  // The SQL text, one string per line. Changing it closes the query and rebuilds Parameters.
  TStrings& SQL() const { return *FSQL; }
  void SetSQL(TStrings* value) { FSQL->Assign(value); }
  TParameters& Parameters() const { return *FParameters; }
  void SetParameters(TParameters* value) { FParameters->Assign(value); }
  TParameter* ParamByName(StringView name) const { return FParameters->ParamByName(name); }
  // Results are always read whole into memory (static), whatever is asked for.
  TCursorType CursorType() const { return FCursorType; }
  void SetCursorType(TCursorType value) { FCursorType = value; }

  // Runs the SQL without a result and returns the rows it inserted, changed or deleted (0 for
  // a statement that changes nothing).
  int ExecSQL();
  int RowsAffected() const { return FRowsAffected; }

  static void Published(TPublished<TADOQuery>& p);

 protected:
  void OpenCursor(TRecordStore& records) override;
  std::vector<TColumnDesc> DescribeColumns() override;
  void Loaded() override;

 private:
  friend class TADOConnection;
  void SQLChanged();
  std::unique_ptr<TSQLiteStatement> Prepare();

  TADOConnection* FConnection = nullptr;
  std::unique_ptr<TStringList> FSQL;
  std::unique_ptr<TParameters> FParameters;
  TCursorType FCursorType = ctKeyset;
  int FRowsAffected = 0;
};

// Registers the data-access classes for stored descriptions.
void RegisterDataClasses();
