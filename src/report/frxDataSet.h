// Report datasets: TfrxDataSet, the navigation and field-access contract through which reports
// read data; TfrxUserDataSet, driven by host handlers; TfrxCustomDBDataSet, which adds field
// aliases; the report's dataset list; and the process-wide list of every dataset in existence.
#pragma once

#include "base/collection.h"
#include "base/stringlist.h"
#include "base/sync.h"
#include "base/variant.h"
#include "report/frxDialogComponent.h"

class TStream;

VELMORA_ENUM(TfrxRangeBegin, rbFirst, rbCurrent);
VELMORA_ENUM(TfrxRangeEnd, reLast, reCurrent, reCount);
// Date and time fields answer 3, past the named members.
VELMORA_ENUM(TfrxFieldType, fftNumeric, fftString, fftBoolean);

VELMORA_EVENT(TfrxCheckEOFEvent, void(TObject* Sender, bool& Eof));
VELMORA_EVENT(TfrxGetValueEvent, void(const String& VarName, Variant& Value));
VELMORA_EVENT(TfrxNewGetValueEvent, void(TObject* Sender, const String& VarName, Variant& Value));

class TfrxDataSet : public TfrxDialogComponent {
  VELMORA_CLASS(TfrxDataSet, TfrxDialogComponent)

 public:
  explicit TfrxDataSet(TComponent* owner);
  ~TfrxDataSet() override;

  // The user name follows the component name while it is empty.
  void SetName(const String& newName) override;

  // Field access by field name.
  virtual String DisplayText(const String& field);
  virtual int DisplayWidth(const String& field);
  // 0 numeric, 1 string, 2 boolean, 3 date and time.
  virtual int FieldType(const String& field);
  virtual Variant Value(const String& field);
  // Value and DisplayText of one field together, as a printed memo needs both; false, with
  // neither read, for a blob field, whose contents are read whole (AssignBlobTo).
  virtual bool ValueAndText(const String& field, Variant& value, String& text);

  const String& UserName() const { return FUserName; }
  // Raises "prInvProp" for a text that is empty once trimmed; stores the text as given.
  virtual void SetUserName(const String& value);

  // One report run: Initialize, First, Next until Eof, Finalize.
  virtual void Initialize() {}
  virtual void Finalize() {}
  virtual void Open();
  virtual void Close();
  virtual void First();
  virtual void Next();
  virtual void Prior();
  virtual bool Eof();
  virtual int FieldsCount() { return 0; }
  virtual bool IsBlobField(const String&) { return false; }
  virtual bool IsHasMaster() { return false; }
  virtual int RecordCount();
  // Copies a blob field into a Unicode string list or a stream.
  virtual void AssignBlobTo(const String&, TObject*) {}
  virtual void GetFieldList(TStrings& list);

  bool HasField(const String& name);
  int RecNo() const { return FRecNo; }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  TfrxRangeBegin RangeBegin() const { return FRangeBegin; }
  void SetRangeBegin(TfrxRangeBegin value) { FRangeBegin = value; }
  TfrxRangeEnd RangeEnd() const { return FRangeEnd; }
  void SetRangeEnd(TfrxRangeEnd value) { FRangeEnd = value; }
  int RangeEndCount() const { return FRangeEndCount; }
  void SetRangeEndCount(int value) { FRangeEndCount = value; }
  bool CloseDataSource() const { return FCloseDataSource; }
  void SetCloseDataSource(bool value) { FCloseDataSource = value; }
  bool OpenDataSource() const { return FOpenDataSource; }
  void SetOpenDataSource(bool value) { FOpenDataSource = value; }
  // The report that runs the dataset (for its error list).
  TfrxReport* ReportRef() const { return FReportRef; }
  void SetReportRef(TfrxReport* value) { FReportRef = value; }

  TfrxCheckEOFEvent OnCheckEOF;
  TNotifyEvent OnFirst, OnNext, OnPrior, OnOpen, OnClose;

  static void Published(TPublished<TfrxDataSet>& p);

 protected:
  // It refers to no other object (its report reference is the run's, not the tree's).
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }

  bool FCloseDataSource = false;
  bool FEnabled = true;
  bool FEof = false;
  bool FOpenDataSource = true;
  TfrxRangeBegin FRangeBegin = rbFirst;
  TfrxRangeEnd FRangeEnd = reLast;
  int FRangeEndCount = 0;
  TfrxReport* FReportRef = nullptr;
  String FUserName;

 private:
  int FRecNo = 0;
};

class TfrxUserDataSet : public TfrxDataSet {
  VELMORA_CLASS(TfrxUserDataSet, TfrxDataSet)

 public:
  explicit TfrxUserDataSet(TComponent* owner) : TfrxDataSet(owner) {}

  // OnGetValue, then OnNewGetValue, which has the last word.
  Variant Value(const String& field) override;
  String DisplayText(const String& field) override;
  int FieldsCount() override { return FFields.Count(); }
  void GetFieldList(TStrings& list) override { list.Assign(&FFields); }

  TStringList& Fields() { return FFields; }
  void SetFields(const TStrings* value) { FFields.Assign(value); }

  TfrxGetValueEvent OnGetValue;
  TfrxNewGetValueEvent OnNewGetValue;

  static void Published(TPublished<TfrxUserDataSet>& p);

 protected:
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }

 private:
  TStringList FFields;
};

// Datasets over data of the data-access layer: field aliases ("field=Alias" lines; a field
// starting with "-" is hidden) and the list of visible fields.
class TfrxCustomDBDataSet : public TfrxDataSet {
  VELMORA_CLASS(TfrxCustomDBDataSet, TfrxDataSet)

 public:
  explicit TfrxCustomDBDataSet(TComponent* owner);

  // The field behind an alias; the name itself when no alias line has it.
  String ConvertAlias(const String& name) const;
  // The alias of a field; the field name itself when no line names the field.
  String GetAlias(const String& fieldName) const;
  int FieldsCount() override;

  TStringList& FieldAliases() { return FAliases; }
  void SetFieldAliases(const TStrings* value) { FAliases.Assign(value); }

  static void Published(TPublished<TfrxCustomDBDataSet>& p);

 protected:
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }

  TStringList FAliases;
  // Visible field names, sorted; each line's object is the data-access field it designates.
  TStringList FFields;
};

// The base of database-connection components; no connection kind exists in this system, so
// every operation does nothing.
class TfrxCustomDatabase : public TfrxDialogComponent {
  VELMORA_CLASS(TfrxCustomDatabase, TfrxDialogComponent)

 public:
  explicit TfrxCustomDatabase(TComponent* owner) : TfrxDialogComponent(owner) {}
  virtual void SetConnected(bool) {}
  virtual bool Connected() const { return false; }
  virtual void SetDatabaseName(const String&) {}
  virtual String DatabaseName() const { return {}; }
  virtual void SetLoginPrompt(bool) {}
  virtual bool LoginPrompt() const { return false; }
  virtual void SetParams(const TStrings*) {}
  virtual String ToString() const { return {}; }
  virtual void FromString(const String&) {}
  virtual void SetLogin(const String&, const String&) {}

 protected:
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
};

// ---- The report's dataset list

class TfrxDataSetItem : public TCollectionItem {
  VELMORA_CLASS(TfrxDataSetItem, TCollectionItem)

 public:
  explicit TfrxDataSetItem(TCollection* collection) : TCollectionItem(collection) {}

  TfrxDataSet* DataSet() const { return FDataSet; }
  // Takes the dataset's user name as the name too.
  void SetDataSet(TfrxDataSet* value);
  // The bound dataset's user name, else the stored name.
  String DataSetName() const;
  // Stores the name and looks the dataset up through the report; an empty name unbinds.
  void SetDataSetName(const String& value);

  static void Published(TPublished<TfrxDataSetItem>& p);

 private:
  TfrxReport* Report() const;

  TfrxDataSet* FDataSet = nullptr;
  String FDataSetName;
};

class TfrxReportDataSets : public TCollection {
  VELMORA_CLASS(TfrxReportDataSets, TCollection)

 public:
  explicit TfrxReportDataSets(TfrxReport* report);

  // Binds every dataset to the report and initializes it, in order; Finalize undoes a run.
  void Initialize();
  void Finalize();
  void Add(TfrxDataSet* dataSet);
  TfrxDataSetItem* Find(const TfrxDataSet* dataSet) const;
  // By user name, ignoring case.
  TfrxDataSetItem* Find(StringView name) const;
  void Delete(StringView name);
  using TCollection::Delete;
  // Takes out every item of a dataset being freed; compares identity only, as its
  // destructor has already run.
  void Remove(const TComponent* dataSet);
  TfrxDataSetItem* Items(int index) const;
  TfrxReport* Report() const { return FReport; }

 private:
  TfrxReport* FReport;
};

// ---- Every dataset of the process, in creation order

class TfrxGlobalDataSetList {
 public:
  // Both do nothing once the list is gone at shut-down.
  void Lock();
  void Unlock();
  void Add(TfrxDataSet* dataSet);
  void Remove(TfrxDataSet* dataSet);
  // The first dataset named `name` (ignoring case) that `requester`'s report may see: datasets
  // of other reports are skipped. Empty name: nullptr; no requester: `fallback` unchanged.
  TfrxDataSet* Find(StringView name, TComponent* requester, TfrxDataSet* fallback);
  // The user name and object of every enabled dataset that has a user name.
  void GetDataSetList(TStrings& list);

 private:
  TCriticalSection FLock;
  std::vector<TfrxDataSet*> FList;
};

// The process-wide list; created at start-up, freed at shut-down (nullptr then).
TfrxGlobalDataSetList* GlobalDataSetList();
void CreateGlobalDataSetList();
void FreeGlobalDataSetList();
