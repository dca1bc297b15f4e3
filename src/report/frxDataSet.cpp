// Report datasets: base navigation and ranges, user datasets, field aliases, the report's
// dataset list and the process-wide list.
#include "report/frxDataSet.h"

#include <algorithm>
#include <memory>

#include "base/strutils.h"
#include "base/vectorutils.h"
#include "report/frxRes.h"

// ---- TfrxDataSet

TfrxDataSet::TfrxDataSet(TComponent* owner) : TfrxDialogComponent(owner) {
  // A dataset joins the process-wide list only if that list exists when the dataset is made.
  if (TfrxGlobalDataSetList* list = GlobalDataSetList()) list->Add(this);
}

TfrxDataSet::~TfrxDataSet() {
  if (TfrxGlobalDataSetList* list = GlobalDataSetList()) list->Remove(this);
}

void TfrxDataSet::SetName(const String& newName) {
  inherited::SetName(newName);
  // The user name takes the first component name given; later renames leave it as it is.
  if (FUserName.empty()) FUserName = Name();
}

void TfrxDataSet::SetUserName(const String& value) {
  // A blank or all-space user name raises, and the previous name stays.
  if (Trim(value).empty()) throw Exception(ReportResources().Get(u"prInvProp"));
  FUserName = value;
}

String TfrxDataSet::DisplayText(const String&) { return {}; }
int TfrxDataSet::DisplayWidth(const String&) { return 10; }
int TfrxDataSet::FieldType(const String&) { return fftNumeric; }
Variant TfrxDataSet::Value(const String&) { return Null(); }

bool TfrxDataSet::ValueAndText(const String& field, Variant& value, String& text) {
  // For a blob field this returns false and leaves both outputs untouched; otherwise it makes two
  // separate lookups, Value then DisplayText.
  if (IsBlobField(field)) return false;
  value = Value(field);
  text = DisplayText(field);
  return true;
}

void TfrxDataSet::Open() { OnOpen(this); }
void TfrxDataSet::Close() { OnClose(this); }

void TfrxDataSet::First() {
  FRecNo = 0;
  FEof = false;
  OnFirst(this);
}

void TfrxDataSet::Next() {
  FEof = false;
  ++FRecNo;
  // With a count range of 3 the record numbers run 0, 1, 2. Next from 2 reaches 3, steps back to 2
  // and sets Eof without calling OnNext, so the last record stays current.
  if (FRangeEnd == reCount && FRecNo >= FRangeEndCount) {
    FRecNo = FRangeEndCount - 1;
    FEof = true;
    return;
  }
  OnNext(this);
}

void TfrxDataSet::Prior() {
  --FRecNo;
  OnPrior(this);
}

bool TfrxDataSet::Eof() {
  // Only a count range ends by itself; for other ranges the end rests on the OnCheckEOF handler,
  // which receives the result before it is returned.
  bool result = FRangeEnd == reCount && (FRecNo >= FRangeEndCount || FEof);
  OnCheckEOF(this, result);
  return result;
}

int TfrxDataSet::RecordCount() {
  // The count is known only for a range from the first record over a counted number; every other
  // range reports 0.
  return FRangeBegin == rbFirst && FRangeEnd == reCount ? FRangeEndCount : 0;
}

void TfrxDataSet::GetFieldList(TStrings& list) { list.Clear(); }

bool TfrxDataSet::HasField(const String& name) {
  // The field list is rebuilt on each call and searched ignoring case.
  TStringList fields;
  GetFieldList(fields);
  for (int i = 0; i < fields.Count(); ++i)
    if (SameText(fields[i], name)) return true;
  return false;
}

void TfrxDataSet::Published(TPublished<TfrxDataSet>& p) {
  using D = TfrxDataSet;
  p.Property(u"Enabled", &D::Enabled, &D::SetEnabled).Default(true);
  p.Property(u"RangeBegin", &D::RangeBegin, &D::SetRangeBegin).Default(rbFirst);
  p.Property(u"RangeEnd", &D::RangeEnd, &D::SetRangeEnd).Default(reLast);
  p.Property(u"RangeEndCount", &D::RangeEndCount, &D::SetRangeEndCount).Default(0);
  p.Property(u"UserName", &D::UserName, &D::SetUserName);
  p.Property(u"OnCheckEOF", &D::OnCheckEOF);
  p.Property(u"OnFirst", &D::OnFirst);
  p.Property(u"OnNext", &D::OnNext);
  p.Property(u"OnPrior", &D::OnPrior);
}

// ---- TfrxUserDataSet

Variant TfrxUserDataSet::Value(const String& field) {
  Variant value = Null();
  OnGetValue(field, value);
  OnNewGetValue(this, field, value);
  return value;
}

String TfrxUserDataSet::DisplayText(const String& field) {
  String text;
  Variant value;
  if (OnGetValue) {
    value = Null();
    OnGetValue(field, value);
    text = VarToStr(value);
  }
  if (OnNewGetValue) {
    value = Null();
    OnNewGetValue(this, field, value);
    text = VarToStr(value);
  }
  return text;
}

void TfrxUserDataSet::Published(TPublished<TfrxUserDataSet>& p) {
  using D = TfrxUserDataSet;
  p.Property(
      u"Fields", [](const D& d) { return &const_cast<D&>(d).FFields; },
      [](D& d, TStringList* value) { d.SetFields(value); });
  p.Property(u"OnGetValue", &D::OnGetValue);
  p.Property(u"OnNewGetValue", &D::OnNewGetValue);
}

// ---- TfrxCustomDBDataSet

TfrxCustomDBDataSet::TfrxCustomDBDataSet(TComponent* owner) : TfrxDataSet(owner) {
  // The field list is kept sorted, and a name already in it is dropped.
  FFields.SetSorted(true);
  FFields.SetDuplicates(dupIgnore);
}

String TfrxCustomDBDataSet::ConvertAlias(const String& name) const {
  // Aliases are stored as field=alias. An alias maps back to its field name, the first match wins,
  // and a name that is not an alias comes back as given.
  for (int i = 0; i < FAliases.Count(); ++i)
    if (SameText(FAliases.ValueFromIndex(i), name)) return FAliases.Names(i);
  return name;
}

String TfrxCustomDBDataSet::GetAlias(const String& fieldName) const {
  // This is the reverse lookup, from field name to alias, with the name returned as given when no
  // alias exists.
  for (int i = 0; i < FAliases.Count(); ++i)
    if (SameText(FAliases.Names(i), fieldName)) return FAliases.ValueFromIndex(i);
  return fieldName;
}

int TfrxCustomDBDataSet::FieldsCount() {
  TStringList fields;
  GetFieldList(fields);
  return fields.Count();
}

void TfrxCustomDBDataSet::Published(TPublished<TfrxCustomDBDataSet>& p) {
  using D = TfrxCustomDBDataSet;
  p.Property(u"CloseDataSource", &D::CloseDataSource, &D::SetCloseDataSource).Default(false);
  p.Property(
      u"FieldAliases", [](const D& d) { return &const_cast<D&>(d).FAliases; },
      [](D& d, TStringList* value) { d.SetFieldAliases(value); });
  p.Property(u"OpenDataSource", &D::OpenDataSource, &D::SetOpenDataSource).Default(true);
  p.Property(u"OnClose", &D::OnClose);
  p.Property(u"OnOpen", &D::OnOpen);
}

// ---- TfrxDataSetItem

TfrxReport* TfrxDataSetItem::Report() const {
  // An item outside a report's dataset collection has no report.
  auto list = dynamic_cast<TfrxReportDataSets*>(Collection());
  return list != nullptr ? list->Report() : nullptr;
}

void TfrxDataSetItem::SetDataSet(TfrxDataSet* value) {
  FDataSet = value;
  // The user name is kept as the item's name for when no dataset is bound.
  FDataSetName = value != nullptr ? value->UserName() : String();
  // The report forgets the dataset when it is freed, wherever it lives.
  if (value != nullptr && Report() != nullptr) value->FreeNotification(Report());
}

String TfrxDataSetItem::DataSetName() const {
  return FDataSet != nullptr ? FDataSet->UserName() : FDataSetName;
}

void TfrxDataSetItem::SetDataSetName(const String& value) {
  FDataSetName = value;
  if (value.empty()) {
    FDataSet = nullptr;
    return;
  }
  TfrxReport* report = Report();
  // The current dataset is passed as the fallback for a search of the global list. Without a
  // report the name stays but the dataset is cleared.
  FDataSet = report != nullptr ? report->FindDataSet(FDataSet, value) : nullptr;
  if (FDataSet != nullptr && report != nullptr) FDataSet->FreeNotification(report);
}

void TfrxDataSetItem::Published(TPublished<TfrxDataSetItem>& p) {
  using I = TfrxDataSetItem;
  p.Property(u"DataSet", &I::DataSet, &I::SetDataSet);
  p.Property(u"DataSetName", &I::DataSetName, &I::SetDataSetName);
}

// ---- TfrxReportDataSets

TfrxReportDataSets::TfrxReportDataSets(TfrxReport* report)
    : TCollection(TfrxDataSetItem::StaticClass(), report), FReport(report) {}

TfrxDataSetItem* TfrxReportDataSets::Items(int index) const {
  return static_cast<TfrxDataSetItem*>(TCollection::Items(index));
}

void TfrxReportDataSets::Initialize() {
  for (int i = 0; i < Count(); ++i)
    if (TfrxDataSet* dataSet = Items(i)->DataSet()) {
      // The report reference is set before Initialize so the dataset can reach its report while
      // initializing; items without a dataset are skipped.
      dataSet->SetReportRef(FReport);
      dataSet->Initialize();
    }
}

void TfrxReportDataSets::Finalize() {
  for (int i = 0; i < Count(); ++i)
    if (TfrxDataSet* dataSet = Items(i)->DataSet()) dataSet->Finalize();
}

void TfrxReportDataSets::Add(TfrxDataSet* dataSet) {
  static_cast<TfrxDataSetItem*>(TCollection::Add())->SetDataSet(dataSet);
}

TfrxDataSetItem* TfrxReportDataSets::Find(const TfrxDataSet* dataSet) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->DataSet() == dataSet) return Items(i);
  return nullptr;
}

TfrxDataSetItem* TfrxReportDataSets::Find(StringView name) const {
  for (int i = 0; i < Count(); ++i) {
    TfrxDataSet* dataSet = Items(i)->DataSet();
    // The match ignores case, the first match wins, and items without a dataset are passed over.
    if (dataSet != nullptr && SameText(dataSet->UserName(), name)) return Items(i);
  }
  return nullptr;
}

void TfrxReportDataSets::Delete(StringView name) {
  if (TfrxDataSetItem* item = Find(name)) TCollection::Delete(item->Index());
}

void TfrxReportDataSets::Remove(const TComponent* dataSet) {
  // The walk runs backwards so that deleting an item does not shift those still to be visited,
  // which removes every item for the dataset.
  for (int i = Count(); i-- > 0;)
    if (Items(i)->DataSet() == dataSet) TCollection::Delete(i);
}

// ---- TfrxComponent::FindDataSet

TfrxDataSet* TfrxComponent::FindDataSet(TfrxDataSet* dataSet, StringView name) {
  TfrxReport* report = dynamic_cast<TfrxReport*>(this);
  if (report == nullptr) report = Report();
  // With no report, or with the global option set, the search goes to the process-wide list;
  // otherwise only the report's enabled datasets are searched.
  if (report == nullptr || report->EngineOptions().UseGlobalDataSetList) {
    TfrxGlobalDataSetList* list = GlobalDataSetList();
    // Without a process-wide list, the given dataset is returned unchanged.
    return list != nullptr ? list->Find(name, report, dataSet) : dataSet;
  }
  TfrxDataSetItem* item = report->EnabledDataSets().Find(name);
  return item != nullptr ? item->DataSet() : nullptr;
}

// ---- TfrxGlobalDataSetList

namespace {

std::unique_ptr<TfrxGlobalDataSetList> gGlobalDataSets;

// Holds the list's lock for a scope.
class TListLock {
 public:
  explicit TListLock(TfrxGlobalDataSetList& list) : FList(list) { FList.Lock(); }
  ~TListLock() { FList.Unlock(); }
  TListLock(const TListLock&) = delete;
  TListLock& operator=(const TListLock&) = delete;

 private:
  TfrxGlobalDataSetList& FList;
};

}  // namespace

TfrxGlobalDataSetList* GlobalDataSetList() { return gGlobalDataSets.get(); }

void CreateGlobalDataSetList() {
  // A second call keeps the existing list.
  if (!gGlobalDataSets) gGlobalDataSets = std::make_unique<TfrxGlobalDataSetList>();
}

// After this, datasets still alive find no list on destruction and skip removal.
void FreeGlobalDataSetList() { gGlobalDataSets.reset(); }

void TfrxGlobalDataSetList::Lock() { FLock.Enter(); }
void TfrxGlobalDataSetList::Unlock() { FLock.Leave(); }

void TfrxGlobalDataSetList::Add(TfrxDataSet* dataSet) {
  TListLock lock(*this);
  FList.push_back(dataSet);
}

void TfrxGlobalDataSetList::Remove(TfrxDataSet* dataSet) {
  TListLock lock(*this);
  EraseLast(FList, dataSet);
}

TfrxDataSet* TfrxGlobalDataSetList::Find(StringView name, TComponent* requester,
                                         TfrxDataSet* fallback) {
  // An empty name gives nullptr even when a fallback is given, and a null requester gives the
  // fallback without a search.
  if (name.empty()) return nullptr;
  if (requester == nullptr) return fallback;
  TComponent* report = dynamic_cast<TfrxReport*>(requester);
  if (report == nullptr)
    if (auto component = dynamic_cast<TfrxComponent*>(requester)) report = component->Report();
  TListLock lock(*this);
  for (TfrxDataSet* dataSet : FList) {
    // A dataset owned by a report is visible only to that report; every other dataset is visible
    // to all requesters, in the order they joined.
    if (dynamic_cast<TfrxReport*>(dataSet->Owner()) != nullptr && dataSet->Owner() != report)
      continue;
    if (SameText(dataSet->UserName(), name)) return dataSet;
  }
  return fallback;
}

void TfrxGlobalDataSetList::GetDataSetList(TStrings& list) {
  // The output list is cleared before the lock is taken. Datasets without a user name, and
  // disabled datasets, are left out.
  list.Clear();
  TListLock lock(*this);
  for (TfrxDataSet* dataSet : FList)
    if (!dataSet->UserName().empty() && dataSet->Enabled())
      list.AddObject(dataSet->UserName(), dataSet);
}
