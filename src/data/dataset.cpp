// The dataset cursor: opening and closing with fields, moving, bookmarks, searching, filtering and
// telling data sources what happened.
#include "data/dataset.h"

#include <algorithm>
#include <cstring>

#include "base/numbers.h"
#include "base/strutils.h"
#include "data/dataset_filter.h"
#include "data/datasource.h"

namespace {

// The declared size in "VARCHAR(40)" or "NUMERIC(10, 2)": the first or the second number.
int DeclaredNumber(StringView type, int which, int fallback) {
  // For "NUMERIC(10, 2)" and which 1, the digits give 10, the comma moves index to 1 and resets
  // the value, and '2' gives 2. With which 0, the comma stops the scan at 10. "DECIMAL(10)" asked
  // for which 1 ends with index 0 and returns the fallback.
  const size_t open = type.find('(');
  if (open == StringView::npos) return fallback;
  int value = 0;
  int index = 0;
  bool digits = false;
  for (size_t i = open + 1; i < type.size() && type[i] != ')'; ++i) {
    if (type[i] >= '0' && type[i] <= '9') {
      value = value * 10 + (type[i] - '0');
      digits = true;
    } else if (type[i] == ',') {
      if (index == which) break;
      ++index;
      value = 0;
      digits = false;
    }
  }
  return index == which && digits ? value : fallback;
}

// This is a substring test on the upper-cased type, which is why FieldDefOf checks "BIGINT" before
// "INT", "DATETIME" before "DATE" and "TIME", and "CHAR" or "TEXT(" before plain "TEXT".
bool Has(StringView type, StringView word) { return type.find(word) != StringView::npos; }

// The declared type is upper-cased and tried in a fixed order, and the first match decides.
// "VARCHAR" gives ftWideString of size 255, "TEXT(50)" gives size 50, and "NUMERIC(10,2)" gives
// ftBCD with Size 2 (the second number, 4 when absent). A column with no declared type that is the
// result of SUM, AVG or TOTAL is a float; one from COUNT is an integer.
TFieldDef FieldDefOf(const TColumnDesc& column, TColumnKind firstValue) {
  TFieldDef def;
  def.Name = column.Name;
  const String type = UpperCase(column.DeclaredType);
  auto set = [&def](TFieldType dataType, int size = 0) {
    def.DataType = dataType;
    def.Size = size;
  };
  // An autoincrement column, or one declared COUNTER, is ftAutoInc whatever else its type says.
  if (column.AutoIncrement || Has(type, u"COUNTER")) {
    set(ftAutoInc);
  } else if (type.empty() && (column.Function == u"SUM" || column.Function == u"AVG" ||
                              column.Function == u"TOTAL")) {
    set(ftFloat);
  } else if (type.empty() && column.Function == u"COUNT") {
    set(ftInteger);
  } else if (Has(type, u"CHAR") || Has(type, u"STRING") || (Has(type, u"TEXT") && Has(type, u"("))) {
    set(ftWideString, DeclaredNumber(type, 0, 255));
  } else if (Has(type, u"TEXT") || Has(type, u"MEMO") || Has(type, u"CLOB")) {
    set(ftWideMemo);
  } else if (Has(type, u"BOOL") || type == u"BIT" || Has(type, u"YESNO")) {
    set(ftBoolean);
  } else if (Has(type, u"BIGINT") || Has(type, u"INT64") || Has(type, u"LARGEINT")) {
    set(ftLargeint);
  } else if (Has(type, u"SMALLINT") || Has(type, u"TINYINT") || type == u"BYTE") {
    set(ftSmallint);
  } else if (Has(type, u"INT")) {
    set(ftInteger);
  } else if (Has(type, u"DATETIME") || Has(type, u"TIMESTAMP")) {
    set(ftDateTime);
  } else if (Has(type, u"DATE")) {
    set(ftDate);
  } else if (Has(type, u"TIME")) {
    set(ftTime);
  } else if (Has(type, u"CURRENCY") || Has(type, u"MONEY")) {
    set(ftCurrency);
  } else if (Has(type, u"DEC") || Has(type, u"NUMERIC")) {
    set(ftBCD, DeclaredNumber(type, 1, 4));
  } else if (Has(type, u"REAL") || Has(type, u"FLOA") || Has(type, u"DOUB") || Has(type, u"SINGLE")) {
    set(ftFloat);
  } else if (Has(type, u"BLOB") || Has(type, u"BINARY") || Has(type, u"IMAGE") || Has(type, u"OLE")) {
    set(ftBlob);
  } else {
    // An expression, or a column declared with a type of its own: what its values are.
    switch (firstValue) {
      // The kind of the first value read decides. With no rows, or a first value that is NULL or
      // text, the column becomes ftWideString of size 255.
      case TColumnKind::Integer: set(ftInteger); break;
      case TColumnKind::Float: set(ftFloat); break;
      case TColumnKind::Blob: set(ftBlob); break;
      default: set(ftWideString, 255); break;
    }
  }
  return def;
}

// The bookmark holds the 4-byte record index in the store, not the view position, so it still
// names the same record after the filter changes.
TBookmark BookmarkOf(int record) {
  TBookmark bookmark(sizeof(std::int32_t), 0);
  const std::int32_t value = record;
  std::memcpy(bookmark.data(), &value, sizeof value);
  return bookmark;
}

// Anything that is not exactly 4 bytes, including an empty bookmark, gives -1, which BookmarkValid
// rejects.
int RecordOf(const TBookmark& bookmark) {
  std::int32_t value = -1;
  if (bookmark.size() == sizeof value) std::memcpy(&value, bookmark.data(), sizeof value);
  return value;
}

}  // namespace

// ---- TFieldDefs

const TFieldDef& TFieldDefs::operator[](int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FItems[static_cast<size_t>(index)];
}

const TFieldDef* TFieldDefs::Find(StringView name) const {
  for (const TFieldDef& def : FItems) {
    if (AnsiSameText(def.Name, name)) return &def;
  }
  return nullptr;
}

// The result is cached until SetUpdated(false). While records are loaded, columns are typed by
// their first value. When the dataset is closed, DescribeColumns reads no rows, so untyped columns
// fall to ftWideString. FieldNo counts from 1.
void TFieldDefs::Update() {
  if (FUpdated) return;
  std::vector<TFieldDef> items;
  if (FDataSet.FRecords != nullptr) {  // open, or being opened
    const TRecordStore& records = *FDataSet.FRecords;
    for (int c = 0; c < records.ColumnCount(); ++c) {
      items.push_back(FieldDefOf(records.Column(c), records.FirstValueKind(c)));
    }
  } else {
    for (const TColumnDesc& column : FDataSet.DescribeColumns()) {
      items.push_back(FieldDefOf(column, TColumnKind::Null));
    }
  }
  for (size_t i = 0; i < items.size(); ++i) items[i].FieldNo = static_cast<int>(i) + 1;
  FItems = std::move(items);
  FUpdated = true;
}

// ---- TDataSet: opening and closing

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

// DoClose is called directly, so BeforeClose and AfterClose do not fire. The sources loop relies
// on each SetDataSet(nullptr) taking that source out of FDataSources. Persistent fields are only
// detached, never destroyed here.
TDataSet::~TDataSet() {
  Destroying();
  if (FActive) DoClose();
  // Sources and persistent fields let go of this dataset now, while it is whole: the base
  // destructor would reach them only after this class's members are gone.
  while (!FDataSources.empty()) FDataSources.back()->SetDataSet(nullptr);
  for (TField* field : FFields.FList) field->FDataSet = nullptr;
  FFields.FList.clear();
}

void TDataSet::SetActive(bool value) {
  if (ComponentState().Contains(csLoading)) {
    FStreamedActive = value;
    return;
  }
  if (value == FActive) return;
  if (value) {
    BeforeOpen(this);
    DoOpen();
    AfterOpen(this);
  } else if (ComponentState().Contains(csDestroying)) {
    DoClose();  // its owner's handlers may be gone already
  } else {
    BeforeClose(this);
    DoClose();
    AfterClose(this);
  }
}

void TDataSet::Loaded() {
  inherited::Loaded();
  if (FStreamedActive) SetActive(true);
}

// Rows are loaded into a local store and moved in only after OpenCursor succeeds, so a failing
// query leaves the dataset closed and FRecords null. The field definitions are marked stale so
// they are rebuilt from the new rows. An error in the filter closes the dataset fully and raises
// again. On success the cursor is on the first record with Bof set, and Eof is set only when there
// are no rows.
void TDataSet::DoOpen() {
  auto records = std::make_unique<TRecordStore>();
  OpenCursor(*records);
  FRecords = std::move(records);
  FFieldDefs.SetUpdated(false);
  try {
    FFieldDefs.Update();
    BindFields();
  } catch (...) {
    FDefaultFields.clear();
    FRecords.reset();
    throw;
  }
  FActive = true;
  FViewFiltered = false;
  FView.clear();
  if (FFiltered) {
    try {
      ApplyFilter();
    } catch (...) {
      DoClose();
      throw;
    }
  }
  FPosition = RecordCount() > 0 ? 0 : -1;
  FBof = true;
  FEof = RecordCount() == 0;
  NotifyActiveChanged();
}

// Without persistent fields, one default field is made per definition, and Size is copied only for
// string and BCD kinds. With persistent fields, each must name a column. Otherwise every field
// number goes back to 0 and Error raises, which DoOpen catches.
void TDataSet::BindFields() {
  if (FFields.FList.empty()) {
    // No persistent fields: one field of the column's kind per column, owned by the dataset.
    for (int i = 0; i < FFieldDefs.Count(); ++i) {
      const TFieldDef& def = FFieldDefs[i];
      TClass fieldClass = DefaultFieldClass(def.DataType);
      std::unique_ptr<TField> field(static_cast<TField*>(fieldClass->CreateInstance(nullptr)));
      field->FFieldName = def.Name;
      if (def.DataType == ftWideString || def.DataType == ftString || def.DataType == ftBCD) {
        field->FSize = def.Size;
      }
      field->FDataSet = this;
      field->FFieldNo = def.FieldNo;
      FFields.FList.push_back(field.get());
      FDefaultFields.push_back(std::move(field));
    }
    return;
  }
  for (TField* field : FFields.FList) {
    const TFieldDef* def = FFieldDefs.Find(field->FieldName());
    if (def == nullptr) {
      for (TField* f : FFields.FList) f->FFieldNo = 0;
      Error(u"Field '" + field->FieldName() + u"' not found");
    }
    field->FFieldNo = def->FieldNo;
  }
}

// Persistent fields stay in the list with FieldNo 0, ready for the next open. Default fields are
// dropped from the list and destroyed.
void TDataSet::DoClose() {
  FActive = false;
  for (TField* field : FFields.FList) field->FFieldNo = 0;
  if (!FDefaultFields.empty()) {
    FFields.FList.clear();
    FDefaultFields.clear();
  }
  FRecords.reset();
  FView.clear();
  FViewFiltered = false;
  FPosition = -1;
  FBof = FEof = true;
  NotifyActiveChanged();
}

// The field gets its FieldNo only when the next open binds the fields.
void TDataSet::AddField(TField* field) {
  FFields.FList.push_back(field);
  field->FDataSet = this;
}

void TDataSet::RemoveField(TField* field) {
  std::erase(FFields.FList, field);
  field->FDataSet = nullptr;
  field->FFieldNo = 0;
}

// Only fields owned by `root` are handed to `proc`.
void TDataSet::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TField* field : FFields.FList) {
    if (field->Owner() == root) proc(field);
  }
}

// The message is prefixed with the component name when there is one, as in "Query1: Record not
// found".
void TDataSet::Error(const String& message) const {
  throw EDatabaseError(Name().empty() ? message : Name() + u": " + message);
}

// ---- Moving

int TDataSet::RecordCount() const {
  // When filtered, the count is the number of records in the view.
  if (!FActive) return 0;
  return FViewFiltered ? static_cast<int>(FView.size()) : FRecords->RecordCount();
}

// With FView {2, 5, 9}, position 1 gives record 5. A position out of range gives -1.
int TDataSet::RecordAt(int position) const {
  if (position < 0 || position >= RecordCount()) return -1;
  return FViewFiltered ? FView[static_cast<size_t>(position)] : position;
}

// Scroll notice goes out only when the position changes, so a move that only sets a flag stays
// quiet.
void TDataSet::MoveTo(int position, bool bof, bool eof) {
  const int distance = position - FPosition;
  FPosition = position;
  FBof = bof;
  FEof = eof;
  if (distance != 0) NotifyScrolled(distance);
}

// On an empty dataset the position is -1 and Bof and Eof are both true.
void TDataSet::First() {
  if (!FActive) Error(u"Cannot perform this operation on a closed dataset");
  BeforeScroll(this);
  MoveTo(RecordCount() > 0 ? 0 : -1, true, RecordCount() == 0);
  AfterScroll(this);
}

// With no records the position is -1 and both flags are true.
void TDataSet::Last() {
  if (!FActive) Error(u"Cannot perform this operation on a closed dataset");
  BeforeScroll(this);
  MoveTo(RecordCount() - 1, RecordCount() == 0, true);
  AfterScroll(this);
}

// With 5 records and the cursor at position 3, MoveBy(1) lands on position 4 with Eof false and
// returns 1. A further MoveBy(1) moves 0 (which differs from 1), sets Eof and returns 0. A later
// MoveBy(1) returns 0 at once.
int TDataSet::MoveBy(int distance) {
  if (!FActive) Error(u"Cannot perform this operation on a closed dataset");
  BeforeScroll(this);
  if ((distance > 0 && FEof) || (distance < 0 && FBof) || distance == 0) return 0;
  const int count = RecordCount();
  const int target = std::clamp(FPosition + distance, 0, std::max(count - 1, 0));
  const int moved = target - FPosition;
  // Trying to go past an end sets its flag; a move that lands on the end itself does not.
  MoveTo(target, distance < 0 && moved != distance, distance > 0 && moved != distance);
  AfterScroll(this);
  return moved;
}

// RecNo counts from 1. A number out of range, or the current one, is ignored without an error.
void TDataSet::SetRecNo(int value) {
  if (!FActive) Error(u"Cannot perform this operation on a closed dataset");
  if (value < 1 || value > RecordCount() || value == RecNo()) return;
  BeforeScroll(this);
  MoveTo(value - 1, false, false);
  AfterScroll(this);
}

// ---- Bookmarks

TBookmark TDataSet::GetBookmark() const {
  // An empty bookmark means there is no current record.
  const int record = RecordAt(FPosition);
  return record < 0 ? TBookmark() : BookmarkOf(record);
}

// The binary search depends on FView being ascending, which ApplyFilter ensures by collecting
// records in increasing order.
bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  const int record = RecordOf(bookmark);
  if (!FActive || record < 0 || record >= FRecords->RecordCount()) return false;
  return !FViewFiltered || std::binary_search(FView.begin(), FView.end(), record);
}

// Because the bookmark was validated, lower_bound finds the record itself, and its index in FView
// is its position.
void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  if (!BookmarkValid(bookmark)) Error(u"Record not found");
  const int record = RecordOf(bookmark);
  const int position = FViewFiltered
                           ? static_cast<int>(std::lower_bound(FView.begin(), FView.end(), record) - FView.begin())
                           : record;
  BeforeScroll(this);
  MoveTo(position, false, false);
  AfterScroll(this);
}

// Empty bookmarks sort before all others. Record order is also view order, because the view is
// ascending.
int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
  const int left = a.empty() ? -1 : RecordOf(a);
  const int right = b.empty() ? -1 : RecordOf(b);
  return left < right ? -1 : left > right ? 1 : 0;
}

// ---- Searching

namespace {

// Whether `field` (on the record being looked at) holds `key`.
bool FieldMatches(const TField& field, const Variant& key, TLocateOptions options) {
  // A null or empty key matches only a null field. With loPartialKey, "Smith" matches the key
  // "Sm". Integer fields parse text keys strictly. A non-text key must be equal both as an integer
  // and as a double, so 2.5 does not match 2. A key that cannot be converted matches nothing
  // instead of raising.
  if (VarIsNull(key) || VarIsEmpty(key)) return field.IsNull();
  if (field.IsNull()) return false;
  try {
    switch (field.DataType()) {
      case ftString:
      case ftWideString:
      case ftMemo:
      case ftWideMemo: {
        const String value = field.AsString();
        const String wanted = VarToStr(key);
        const StringView compared =
            options.Contains(loPartialKey) ? StringView(value).substr(0, wanted.size()) : StringView(value);
        return options.Contains(loCaseInsensitive) ? AnsiCompareText(compared, wanted) == 0
                                                   : compared == StringView(wanted);
      }
      case ftSmallint:
      case ftInteger:
      case ftAutoInc:
      case ftLargeint:
        return VarIsStr(key) ? StrToInt64(Trim(VarToStr(key))) == field.Value().AsInt64()
                             : key.AsInt64() == field.Value().AsInt64() && key.AsDouble() == field.AsFloat();
      case ftDate:
      case ftTime:
      case ftDateTime:
        return (VarIsStr(key) ? StrToDateTime(VarToStr(key)) : key.AsDateTime()) == field.AsDateTime();
      case ftBoolean:
        return key.AsBoolean() == field.AsBoolean();
      default:
        return (VarIsStr(key) ? static_cast<double>(StrToFloat(VarToStr(key))) : key.AsDouble()) ==
               field.AsFloat();
    }
  } catch (const EConvertError&) {
    return false;  // "12a" is no account number: no record holds it
  } catch (const EVariantError&) {
    return false;
  }
}

// "A; ;B;" gives ["A", "B"]. Empty names are dropped, so an empty list of names yields no fields
// at all.
std::vector<String> SplitFieldNames(StringView names) {
  std::vector<String> result;
  size_t start = 0;
  while (start <= names.size()) {
    const size_t end = std::min(names.find(';', start), names.size());
    const String name = Trim(names.substr(start, end - start));
    if (!name.empty()) result.push_back(name);
    start = end + 1;
  }
  return result;
}

}  // namespace

// The key fields are taken from the list of names and the keys from the value or the array. Their
// counts must agree, otherwise Error raises. The scan runs in view order. TRecordView lets the
// fields read each record without moving the cursor, and the cursor moves, with the scroll events,
// only on the first match. When nothing matches, false is returned and the cursor stays where it
// was.
bool TDataSet::Locate(StringView keyFields, const Variant& keyValues, TLocateOptions options) {
  if (!FActive) Error(u"Cannot perform this operation on a closed dataset");
  std::vector<TField*> fields;
  for (const String& name : SplitFieldNames(keyFields)) fields.push_back(FieldByName(name));
  std::vector<Variant> keys;
  if (VarIsArray(keyValues)) {
    for (std::int32_t i = VarArrayLowBound(keyValues, 1); i <= VarArrayHighBound(keyValues, 1); ++i) {
      keys.push_back(VarArrayGet(keyValues, {i}));
    }
  } else {
    keys.push_back(keyValues);
  }
  if (keys.size() != fields.size()) Error(u"Number of key values does not match the key fields");
  for (int position = 0; position < RecordCount(); ++position) {
    TRecordView view(*this, position);
    bool all = true;
    for (size_t i = 0; all && i < fields.size(); ++i) all = FieldMatches(*fields[i], keys[i], options);
    if (!all) continue;
    BeforeScroll(this);
    MoveTo(position, false, false);
    AfterScroll(this);
    return true;
  }
  return false;
}

TField* TDataSet::FieldByName(StringView name) const {
  TField* field = FindField(name);
  if (field == nullptr) Error(u"Field '" + String(name) + u"' not found");
  return field;
}

// Field names are listed when fields exist. Otherwise the definitions are listed, and building
// them on a closed dataset runs DescribeColumns. The const_cast is there because Update fills the
// cache.
void TDataSet::GetFieldNames(TStrings& list) const {
  list.BeginUpdate();
  list.Clear();
  if (!FFields.FList.empty()) {
    for (TField* field : FFields.FList) list.Add(field->FieldName());
  } else {
    const_cast<TFieldDefs&>(FFieldDefs).Update();
    for (int i = 0; i < FFieldDefs.Count(); ++i) list.Add(FFieldDefs[i].Name);
  }
  list.EndUpdate();
}

// The previous record is saved and the destructor restores it, so views can nest and an exception
// does not leave the fields reading a scanned record.
TDataSet::TRecordView::TRecordView(const TDataSet& dataSet, int position)
    : FDataSet(dataSet), FSaved(dataSet.FViewRecord) {
  dataSet.FViewRecord = dataSet.RecordAt(position);  // -1 past the ends: the fields read NULL
}

TDataSet::TRecordView::~TRecordView() { FDataSet.FViewRecord = FSaved; }

// ---- Filtering

void TDataSet::SetFilter(const String& value) {
  // The new text is applied only when the dataset is active and filtered. Otherwise it waits for
  // the next open or the next SetFiltered(true).
  if (value == FFilter) return;
  FFilter = value;
  if (FActive && FFiltered) {
    ApplyFilter();
    First();
    NotifyDataSetChanged();
  }
}

// Turning the filter off drops the view. Either way, the cursor goes to the first record and the
// sources are told.
void TDataSet::SetFiltered(bool value) {
  if (value == FFiltered) return;
  FFiltered = value;
  if (!FActive) return;
  if (value) {
    ApplyFilter();
  } else {
    FViewFiltered = false;
    FView.clear();
  }
  First();
  NotifyDataSetChanged();
}

// With neither a filter text nor a handler, the dataset stays unfiltered even when Filtered is
// true. The expression is parsed once, and the handler sees only records the expression accepted
// and may still reject them. The view holds record indices in ascending order.
void TDataSet::ApplyFilter() {
  FViewFiltered = false;
  FView.clear();
  if (Trim(FFilter).empty() && !OnFilterRecord) return;
  std::unique_ptr<TFilterExpression> expression;
  if (!Trim(FFilter).empty()) expression = TFilterExpression::Parse(FFilter, *this);
  std::vector<int> view;
  for (int record = 0; record < FRecords->RecordCount(); ++record) {
    TRecordView current(*this, record);  // unfiltered here: positions are records
    bool accept = expression == nullptr || expression->Matches();
    if (accept && OnFilterRecord) OnFilterRecord(this, accept);
    if (accept) view.push_back(record);
  }
  FView = std::move(view);
  FViewFiltered = true;
}

// ---- Telling the sources

void TDataSet::EnableControls() {
  // Calls made at zero are ignored. The last enable sends a single DataSetChanged in place of
  // every notice held back, scrolls included.
  if (FDisableCount == 0) return;
  if (--FDisableCount == 0 && FChangedWhileDisabled) {
    FChangedWhileDisabled = false;
    NotifyDataSetChanged();
  }
}

// The flag is set so that enabling again still sends DataSetChanged.
void TDataSet::NotifyActiveChanged() {
  // Even with controls disabled: a link must never show a closed dataset's fields.
  if (FDisableCount > 0) FChangedWhileDisabled = true;
  // A copy is iterated because a source may detach itself during the callback.
  for (TDataSource* source : std::vector<TDataSource*>(FDataSources)) source->ActiveChanged();
}

void TDataSet::NotifyDataSetChanged() {
  if (FDisableCount > 0) {
    FChangedWhileDisabled = true;
    return;
  }
  for (TDataSource* source : std::vector<TDataSource*>(FDataSources)) source->DataSetChanged();
}

void TDataSet::NotifyScrolled(int distance) {
  if (FDisableCount > 0) {
    FChangedWhileDisabled = true;
    return;
  }
  for (TDataSource* source : std::vector<TDataSource*>(FDataSources)) source->DataSetScrolled(distance);
}

void TDataSet::Published(TPublished<TDataSet>& p) {
  p.Property(u"Active", &TDataSet::Active, &TDataSet::SetActive).Default(false);
  p.Property(u"Filter", &TDataSet::Filter, &TDataSet::SetFilter);
  p.Property(u"Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered).Default(false);
  p.Property(u"BeforeOpen", &TDataSet::BeforeOpen);
  p.Property(u"AfterOpen", &TDataSet::AfterOpen);
  p.Property(u"BeforeClose", &TDataSet::BeforeClose);
  p.Property(u"AfterClose", &TDataSet::AfterClose);
  p.Property(u"BeforeScroll", &TDataSet::BeforeScroll);
  p.Property(u"AfterScroll", &TDataSet::AfterScroll);
  p.Property(u"OnFilterRecord", &TDataSet::OnFilterRecord);
}
