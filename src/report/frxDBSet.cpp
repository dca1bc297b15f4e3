// A report dataset over the data-access layer: binding and hooks, ranges through bookmarks,
// field values and texts by field class, field kinds and widths, blobs.
#include "report/frxDBSet.h"

#include "base/datetime.h"
#include "base/streams.h"
#include "base/strutils.h"
#include "base/variant_text.h"
#include "data/datasource.h"
#include "report/frxRes.h"
#include "report/frxUnicodeUtils.h"

// Puts back the data set's AfterOpen and BeforeClose, so they no longer point at this object once
// it is gone.
TfrxDBDataset::~TfrxDBDataset() { RestoreHandlers(); }

TDataSet* TfrxDBDataset::BoundDataSet() const {
  // A directly bound data set takes precedence over one reached through a data source.
  if (FDataSet != nullptr) return FDataSet;
  return FDataSource != nullptr ? FDataSource->DataSet() : nullptr;
}

void TfrxDBDataset::SetDataSet(TDataSet* value) {
  FDataSet = value;
  // Binding one source clears the other, so at most one binding is held at a time. Assigning
  // nullptr clears only this one.
  if (value != nullptr) {
    FDataSource = nullptr;
    // Registers for removal notice, so Notification can clear the pointer when the component is
    // freed.
    value->FreeNotification(this);
  }
}

void TfrxDBDataset::SetDataSource(TDataSource* value) {
  FDataSource = value;
  if (value != nullptr) {
    FDataSet = nullptr;
    value->FreeNotification(this);
  }
}

void TfrxDBDataset::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FDataSet) FDataSet = nullptr;
  if (component == FDataSource) FDataSource = nullptr;
  // The handlers are not restored here, because the data set is already being removed.
  if (component == FDS) {
    FDS = nullptr;
    FHooked = false;
    FInitialized = false;
  }
}

// ---- One run

void TfrxDBDataset::Initialize() {
  // Restoring first keeps a repeated Initialize from saving DataOpened and DataClosing as the
  // "previous" handlers. That would chain them to themselves.
  RestoreHandlers();
  FDS = BoundDataSet();
  if (FDS == nullptr) throw Exception(Format(ReportResources().Get(u"dbNotConn"), {Name()}));
  // Through a data source the dataset is not otherwise watched.
  FDS->FreeNotification(this);
  FSaveOpenEvent = FDS->AfterOpen;
  FSaveCloseEvent = FDS->BeforeClose;
  FDS->AfterOpen = TDataSetNotifyEvent(this, &TfrxDBDataset::DataOpened);
  FDS->BeforeClose = TDataSetNotifyEvent(this, &TfrxDBDataset::DataClosing);
  FHooked = true;
  FEof = false;
  // Left false, so the first navigation or value read opens the data through EnsureOpen.
  FInitialized = false;
}

void TfrxDBDataset::RestoreHandlers() {
  if (!FHooked || FDS == nullptr) return;
  FDS->AfterOpen = FSaveOpenEvent;
  FDS->BeforeClose = FSaveCloseEvent;
  FHooked = false;
}

void TfrxDBDataset::Finalize() {
  if (FDS == nullptr) return;
  if (!FBookmark.empty()) {
    // Returns to the record that was current when the run began, but only if the bookmark is still
    // valid on an active data set.
    if (FDS->Active() && FDS->BookmarkValid(FBookmark)) FDS->GotoBookmark(FBookmark);
    FDS->FreeBookmark(FBookmark);
  }
  // The data set is closed only when FCloseDataSource asks for it.
  if (FCloseDataSource) Close();
  RestoreHandlers();
  FInitialized = false;
}

void TfrxDBDataset::DataOpened(TDataSet* dataSet) {
  TStringList names;
  GetFieldList(names);
  FFields.Clear();
  // FRecent holds pointers into FFieldIndex entries, so it must be emptied before the index is
  // cleared.
  FRecent.fill({});
  FFieldIndex.clear();
  for (int i = 0; i < names.Count(); ++i) {
    // A name that does not resolve to a field is still listed, with nullptr. Reads of it then give
    // Null or empty text instead of a field error.
    TField* field = FDS != nullptr ? FDS->FindField(ConvertAlias(names[i])) : nullptr;
    FFields.AddObject(names[i], field);
    FFieldIndex.emplace(names[i], field);
  }
  // Open and Close call this with nullptr. Only a call coming from the data set itself passes on
  // to the saved handler.
  if (dataSet != nullptr) FSaveOpenEvent(dataSet);
}

void TfrxDBDataset::DataClosing(TDataSet* dataSet) {
  if (dataSet != nullptr) FSaveCloseEvent(dataSet);
  if (FDS != nullptr) FDS->FreeBookmark(FBookmark);
  FInitialized = false;
}

void TfrxDBDataset::EnsureOpen() {
  if (!FInitialized) Open();
}

void TfrxDBDataset::Open() {
  // FInitialized is set before FDS->Open, so any nested EnsureOpen returns at once. FDS can still
  // be null here if Initialize was not called.
  if (FInitialized) return;
  if (FDS == nullptr) FDS = BoundDataSet();
  if (FDS == nullptr) return;
  FInitialized = true;
  FDS->Open();
  DataOpened(nullptr);
  // A bookmark is taken when the range begins or ends at the current record. Otherwise any stale
  // bookmark is freed.
  if (FRangeBegin == rbCurrent || FRangeEnd == reCurrent)
    FBookmark = FDS->GetBookmark();
  else
    FDS->FreeBookmark(FBookmark);
  inherited::Open();
}

void TfrxDBDataset::Close() {
  inherited::Close();
  DataClosing(nullptr);
  if (FDS != nullptr) FDS->Close();
}

// ---- Navigation

void TfrxDBDataset::First() {
  EnsureOpen();
  if (FDS != nullptr) {
    // With the range beginning at the current record, First goes back to that bookmark instead of
    // the data set's first record.
    if (FRangeBegin == rbCurrent && !FBookmark.empty())
      FDS->GotoBookmark(FBookmark);
    else
      FDS->First();
  }
  FEof = false;
  inherited::First();
}

void TfrxDBDataset::Next() {
  EnsureOpen();
  FEof = false;
  if (FDS == nullptr) return;
  // With the range ending at the current record, reaching the bookmarked record sets FEof without
  // moving. For example, if the run started on record 5, Next on record 5 ends the range.
  if (FRangeEnd == reCurrent && FDS->CompareBookmarks(FDS->GetBookmark(), FBookmark) == 0) {
    FEof = true;
    return;
  }
  FDS->Next();
  inherited::Next();
}

void TfrxDBDataset::Prior() {
  EnsureOpen();
  if (FDS != nullptr) FDS->Prior();
  inherited::Prior();
}

bool TfrxDBDataset::Eof() {
  EnsureOpen();
  // The range end, an unbound data set, or the data set's own end all count as Eof.
  bool ended = FEof || FDS == nullptr || FDS->Eof();
  return inherited::Eof() || ended;
}

int TfrxDBDataset::RecordCount() {
  EnsureOpen();
  return FDS != nullptr ? FDS->RecordCount() : 0;
}

bool TfrxDBDataset::IsHasMaster() {
  TDataSet* data = FDS != nullptr ? FDS : BoundDataSet();
  // The dataset counts as having a master when its data set is linked to a data source.
  return data != nullptr && data->DataSource() != nullptr;
}

// ---- Fields

void TfrxDBDataset::GetFieldList(TStrings& list) {
  list.Clear();
  if (FAliases.Count() > 0) {
    for (int i = 0; i < FAliases.Count(); ++i) {
      String fieldName = FAliases.Names(i);
      // Aliases map field names to the names the report shows. For example, "CustNo=Customer"
      // lists "Customer", while "-CustNo=Customer" lists nothing.
      if (!fieldName.starts_with(u'-')) list.Add(FAliases.ValueFromIndex(i));
    }
    return;
  }
  TDataSet* data = FDS != nullptr ? FDS : BoundDataSet();
  if (data == nullptr) return;
  try {
    data->GetFieldNames(list);
  } catch (const Exception&) {
    // Whatever was listed before the data-access layer failed stands.
  }
}

void TfrxDBDataset::AddFieldError(const String& field) {
  // FReportRef is preferred over the owning report. Without either, the error is dropped.
  TfrxReport* report = FReportRef != nullptr ? FReportRef : Report();
  if (report == nullptr) return;
  String object = report->CurObject() != nullptr ? report->CurObject()->Name() : String();
  // The entry reads like `Memo1: <not-found text> Customers."Name"`, and the object part is empty
  // when no object is current.
  report->Errors().Add(object + u": " + ReportResources().Get(u"dbFldNotFound") + u" " + FUserName +
                       u".\"" + field + u"\"");
}

bool TfrxDBDataset::FindListed(const String& field, TField*& found) const {
  for (const TRecentName& recent : FRecent)
    if (recent.Asked == &field && TNameEqual{}(recent.Entry->first, field)) {
      found = recent.Entry->second;
      return true;
    }
  // Names as the list writes them are found without comparing texts by the locale.
  auto exact = FFieldIndex.find(field);
  if (exact != FFieldIndex.end()) {
    // Slots are reused round-robin, overwriting the oldest entry.
    FRecent[FRecentNext++ % FRecent.size()] = {&field, &*exact};
    found = exact->second;
    return true;
  }
  int index;
  // The list's own lookup is the last resort, and names found this way are not cached in FRecent.
  if (!FFields.Find(field, index)) return false;
  found = static_cast<TField*>(FFields.Objects(index));
  return true;
}

Variant TfrxDBDataset::Value(const String& field) {
  EnsureOpen();
  TField* f;
  if (!FindListed(field, f)) {
    AddFieldError(field);
    return Null();
  }
  // The field is listed but unresolved, so the result is Null without an error.
  if (f == nullptr) return Null();
  if (auto bcd = ClassCast<TBCDField>(f)) {
    if (bcd->IsNull()) return Null();
    // BCD values become currency or float, depending on FBCDToCurrency.
    return FBCDToCurrency ? Variant(bcd->AsCurrency()) : Variant(bcd->AsFloat());
  }
  if (auto large = ClassCast<TLargeintField>(f))
    return large->IsNull() ? Null() : Variant(large->AsLargeInt());
  // A blob is returned as its string contents.
  if (f->IsBlob()) return Variant(f->AsString());
  return f->Value();
}

bool TfrxDBDataset::ValueAndText(const String& field, Variant& value, String& text) {
  EnsureOpen();
  TField* f = nullptr;
  // This fast path needs an active data set, listed fields and a resolved field. Anything else, or
  // any other field class, goes to the inherited implementation.
  if (FDS != nullptr && FDS->Active() && FFields.Count() > 0 && FindListed(field, f) &&
      f != nullptr) {
    // Exactly these classes, whose display text is the text of their value: a class derived
    // from them may show its value otherwise.
    const TClassInfo* type = f->ClassType();
    const bool isText =
        type == TStringField::StaticClass() || type == TWideStringField::StaticClass();
    const bool isInteger = type == TIntegerField::StaticClass();
    const bool isDateTime = type == TDateTimeField::StaticClass();
    if (isText && !f->IsNull()) {
      // Read into the text the value already holds, then copied into the one the memo keeps:
      // both buffers serve record after record.
      String& held = VarTextBuffer(value);
      static_cast<const TStringField*>(f)->ReadText(held);
      text = held;
      return true;
    }
    if (isText || isInteger || isDateTime) {
      value = f->Value();
      // A null value gives empty text. Integers use IntToStr, and date-time fields the "c" format.
      if (VarIsNull(value))
        text.clear();
      else if (isInteger)
        text = IntToStr(value.AsInteger());
      else
        DateTimeToString(text, u"c", VarToDateTime(value));  // as DateTimeToStr, in place
      return true;
    }
  }
  return inherited::ValueAndText(field, value, text);
}

String TfrxDBDataset::DisplayText(const String& field) {
  auto reference = [&] { return FUserName + u".\"" + field + u"\""; };
  // An unbound or inactive data set shows the field reference itself, for example
  // Customers."Name".
  if (FDS == nullptr || !FDS->Active()) return reference();
  if (FFields.Count() > 0) {
    TField* f;
    if (!FindListed(field, f)) {
      AddFieldError(field);
      return ReportResources().Get(u"dbFldNotFound") + u" " + reference();
    }
    if (f == nullptr) return {};
    // Wide strings give AsString rather than DisplayText.
    if (f->DataType() == ftWideString) return f->AsString();
    return f->DisplayText();
  }
  // With no fields listed, the name goes straight to the data set, without alias conversion.
  return FDS->FieldByName(field)->DisplayText();
}

int TfrxDBDataset::DisplayWidth(const String& field) {
  TDataSet* data = FDS != nullptr ? FDS : BoundDataSet();
  if (data == nullptr) return 10;
  String name = ConvertAlias(field);
  // A live field's width wins. Otherwise the field definitions are refreshed and give a width by
  // type, and the fallback is 10.
  if (TField* f = data->FindField(name)) return f->DisplayWidth();
  try {
    data->FieldDefs().Update();
    if (const TFieldDef* def = data->FieldDefs().Find(name)) {
      switch (def->DataType) {
        case ftString:
        case ftWideString:
          return def->Size;
        case ftDateTime:
          return 20;
        case ftLargeint:
          return 15;
        default:
          break;
      }
    }
  } catch (const Exception&) {
    // A definition that cannot be read leaves the default width.
  }
  return 10;
}

int TfrxDBDataset::FieldType(const String& field) {
  TDataSet* data = FDS != nullptr ? FDS : BoundDataSet();
  if (data == nullptr) return fftNumeric;
  String name = ConvertAlias(field);
  TFieldType type = ftUnknown;
  if (TField* f = data->FindField(name)) {
    type = f->DataType();
  } else {
    try {
      data->FieldDefs().Update();
      if (const TFieldDef* def = data->FieldDefs().Find(name)) type = def->DataType;
    } catch (const Exception&) {
      // Unknown fields are numeric.
    }
  }
  switch (type) {
    case ftString:
    case ftMemo:
    case ftWideString:
    case ftWideMemo:
      return fftString;
    case ftBoolean:
      return fftBoolean;
    case ftDate:
    case ftTime:
    case ftDateTime:
      return 3;
    default:
      return fftNumeric;
  }
}

bool TfrxDBDataset::IsBlobField(const String& field) {
  EnsureOpen();
  TField* f;
  // False for an unknown or unresolved name, without recording a field error.
  return FindListed(field, f) && f != nullptr && f->IsBlob();
}

void TfrxDBDataset::AssignBlobTo(const String& field, TObject* target) {
  EnsureOpen();
  TField* f;
  if (!FindListed(field, f)) return;
  auto blob = dynamic_cast<TBlobField*>(f);
  // Fields that are not blobs are ignored.
  if (blob == nullptr) return;
  if (auto lines = dynamic_cast<TfrxWideStrings*>(target)) {
    TMemoryStream stream;
    blob->SaveToStream(stream);
    stream.SetPosition(0);
    // A wide memo is loaded as UTF-16 text, and other blob types through the byte-stream loader.
    if (blob->BlobType() == ftWideMemo)
      lines->LoadFromWStream(stream);
    else
      lines->LoadFromStream(stream);
  } else if (auto stream = dynamic_cast<TStream*>(target)) {
    // A wide memo saves its UTF-16 text, which is what a string stream takes as its wide text.
    blob->SaveToStream(*stream);
    // Rewound so the target is read from the beginning.
    stream->SetPosition(0);
  }
}

void TfrxDBDataset::Published(TPublished<TfrxDBDataset>& p) {
  using D = TfrxDBDataset;
  p.Property(u"BCDToCurrency", &D::BCDToCurrency, &D::SetBCDToCurrency).Default(false);
  // DataSet is stored only when the owner is not a TfrxReport.
  p.Property(u"DataSet", &D::DataSet, &D::SetDataSet).Stored([](const D& d) {
    return dynamic_cast<TfrxReport*>(d.Owner()) == nullptr;
  });
  p.Property(u"DataSource", &D::DataSource, &D::SetDataSource);
}
