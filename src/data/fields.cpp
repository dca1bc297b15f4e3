// Field classes: reading the current record's cell and converting it to each kind of value.
#include "data/fields.h"

#include <cmath>

#include "base/codepages.h"
#include "base/formatsettings.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "data/dataset.h"

// Each field type maps to its own class. Both ftUnknown and any value outside the listed cases
// fall out of the switch to nullptr, so callers must check the result before creating a field from
// it.
TClass DefaultFieldClass(TFieldType type) {
  switch (type) {
    case ftString: return TStringField::StaticClass();
    case ftWideString: return TWideStringField::StaticClass();
    case ftSmallint: return TSmallintField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    case ftLargeint: return TLargeintField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftFloat: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftBCD: return TBCDField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: return TDateTimeField::StaticClass();
    case ftBlob: return TBlobField::StaticClass();
    case ftMemo: return TMemoField::StaticClass();
    case ftWideMemo: return TWideMemoField::StaticClass();
    case ftUnknown: break;
  }
  return nullptr;
}

// ---- TField

TField::TField(TComponent* owner) : TComponent(owner) {}

// Leaves the dataset through RemoveField, the same call SetDataSet uses to switch datasets, so a
// dataset's field list is not left holding this pointer after the field is destroyed.
TField::~TField() {
  if (FDataSet != nullptr) FDataSet->RemoveField(this);
}

// Setting the same dataset again returns before the open check, so it is a no-op even on an open
// dataset. This method never assigns FDataSet itself; that is left to TDataSet, a friend, through
// AddField and RemoveField.
void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet == FDataSet) return;
  if ((FDataSet != nullptr && FDataSet->Active()) || (dataSet != nullptr && dataSet->Active())) {
    throw EDatabaseError(u"Cannot perform this operation on an open dataset");
  }
  // The field leaves the old dataset before joining the new one, so it never sits in two lists at
  // once.
  if (FDataSet != nullptr) FDataSet->RemoveField(this);
  if (dataSet != nullptr) dataSet->AddField(this);
}

// Renaming and resizing are refused only while the dataset is open; the value itself is not
// checked, so an empty name or a negative size is stored as given.
void TField::SetFieldName(const String& value) {
  if (FDataSet != nullptr && FDataSet->Active()) {
    throw EDatabaseError(u"Cannot perform this operation on an open dataset");
  }
  FFieldName = value;
}

void TField::SetSize(int value) {
  if (FDataSet != nullptr && FDataSet->Active()) {
    throw EDatabaseError(u"Cannot perform this operation on an open dataset");
  }
  FSize = value;
}

// A linear search of the dataset's list by pointer, so calling it for every field costs time
// proportional to the square of the field count.
int TField::Index() const { return FDataSet != nullptr ? FDataSet->Fields().IndexOf(this) : -1; }

TComponent* TField::GetParentComponent() const { return FDataSet; }

// Parents that are not datasets are ignored. A null parent casts to nullptr and is ignored too, so
// this path cannot detach a field from its dataset.
void TField::SetParentComponent(TComponent* parent) {
  if (auto dataSet = dynamic_cast<TDataSet*>(parent)) SetDataSet(dataSet);
}

// Never returns. For example, a field named Price read as an integer raises "Cannot access field
// 'Price' as type Integer".
void TField::AccessError(const char16_t* typeName) const {
  throw EDatabaseError(u"Cannot access field '" + FFieldName + u"' as type " + typeName);
}

// Raises when there is no dataset, when it is closed, or when FFieldNo is 0. Otherwise it passes
// on the dataset's current record, which may be negative; every Cell reader treats a negative
// record as NULL.
int TField::Record() const {
  if (FDataSet == nullptr || !FDataSet->Active() || FFieldNo == 0) {
    throw EDatabaseError(FFieldName + u": Cannot perform this operation on a closed dataset");
  }
  return FDataSet->CurrentRecord();
}

// FieldNo counts from 1 while the record store counts columns from 0: FieldNo 3 reads column 2.
TColumnKind TField::CellKind() const {
  const int record = Record();
  return record < 0 ? TColumnKind::Null : FDataSet->FRecords->Kind(record, FFieldNo - 1);
}

bool TField::IsNull() const { return CellKind() == TColumnKind::Null; }

// Float cells go through Round, and Text cells through StrToInt64, which converts strictly. A Blob
// cell raises through AccessError, which never returns, so there is no fall-through into the
// default branch. Integer and Null cells take the default branch.
std::int64_t TField::CellInt64() const {
  const int record = Record();
  if (record < 0) return 0;
  const TRecordStore& records = *FDataSet->FRecords;
  switch (records.Kind(record, FFieldNo - 1)) {
    case TColumnKind::Float: return Round(records.Double(record, FFieldNo - 1));
    case TColumnKind::Text: return StrToInt64(records.Text(record, FFieldNo - 1));
    case TColumnKind::Blob: AccessError(u"Integer");
    default: return records.Int64(record, FFieldNo - 1);
  }
}

// Only Text and Blob are handled here; Integer and Null cells are read through the store's Double.
double TField::CellDouble() const {
  const int record = Record();
  if (record < 0) return 0;
  const TRecordStore& records = *FDataSet->FRecords;
  switch (records.Kind(record, FFieldNo - 1)) {
    case TColumnKind::Text: return static_cast<double>(StrToFloat(records.Text(record, FFieldNo - 1)));
    case TColumnKind::Blob: AccessError(u"Float");
    default: return records.Double(record, FFieldNo - 1);
  }
}

// A wrapper around the buffer-filling overload that returns a fresh string.
String TField::CellText() const {
  String out;
  CellText(out);
  return out;
}

// Every path leaves `out` assigned, so a reader reusing one buffer never sees the previous
// record's text. A Text cell is copied into `out`'s own buffer. A Null cell breaks out of the
// switch to the final clear.
void TField::CellText(String& out) const {
  const int record = Record();
  if (record < 0) {
    out.clear();
    return;
  }
  const TRecordStore& records = *FDataSet->FRecords;
  switch (records.Kind(record, FFieldNo - 1)) {
    case TColumnKind::Integer: out = IntToStr(records.Int64(record, FFieldNo - 1)); return;
    case TColumnKind::Float: out = FloatToStr(records.Double(record, FFieldNo - 1)); return;
    case TColumnKind::Blob: out = AnsiToString(records.Blob(record, FFieldNo - 1)); return;
    case TColumnKind::Text: records.Text(record, FFieldNo - 1, out); return;
    case TColumnKind::Null: break;
  }
  out.clear();
}

// Only a Blob cell yields raw bytes. Any other kind becomes the UTF-8 of its text: the integer 42
// gives the two bytes of "42", and NULL gives no bytes.
std::string TField::CellBlob() const {
  const int record = Record();
  if (record < 0) return {};
  const TRecordStore& records = *FDataSet->FRecords;
  if (records.Kind(record, FFieldNo - 1) == TColumnKind::Blob) return records.Blob(record, FFieldNo - 1);
  return StringToUtf8(CellText());
}

// The base conversions always raise. A subclass overrides only the conversions its kind supports.
std::int32_t TField::AsInteger() const { AccessError(u"Integer"); }
double TField::AsFloat() const { AccessError(u"Float"); }
TDateTime TField::AsDateTime() const { AccessError(u"DateTime"); }
bool TField::AsBoolean() const { AccessError(u"Boolean"); }

// DisplayLabel is stored only when it differs from FieldName, because the setter clears a label
// equal to the name. DisplayWidth is stored only when it is above 0. So defaults stay out of the
// stored description.
void TField::Published(TPublished<TField>& p) {
  p.Property(u"DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel)
      .Stored(&TField::IsDisplayLabelStored);
  p.Property(u"DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth)
      .Stored(&TField::IsDisplayWidthStored);
  p.Property(u"FieldName", &TField::FieldName, &TField::SetFieldName);
  p.Property(u"ReadOnly", &TField::ReadOnly, &TField::SetReadOnly).Default(false);
  p.Property(u"Visible", &TField::Visible, &TField::SetVisible).Default(true);
}

// ---- Text

TStringField::TStringField(TComponent* owner) : TField(owner) {
  // The size is set while no dataset is attached, so the open-dataset check cannot raise here.
  // Because DefaultWidth returns Size, a new text field is 20 characters wide.
  SetDataType(ftString);
  SetSize(20);
}

Variant TStringField::Value() const { return IsNull() ? Null() : Variant(CellText()); }
String TStringField::AsString() const { return CellText(); }
void TStringField::ReadText(String& out) const { CellText(out); }

// NULL reads as 0. Non-NULL text goes through StrToInt, so text that is not a number raises rather
// than reading as 0.
std::int32_t TStringField::AsInteger() const {
  return IsNull() ? 0 : StrToInt(CellText());
}

double TStringField::AsFloat() const {
  return IsNull() ? 0 : static_cast<double>(StrToFloat(CellText()));
}

TDateTime TStringField::AsDateTime() const { return IsNull() ? 0 : StrToDateTime(CellText()); }

// Only the first character counts: "yes" and "Tomato" read as true, while "1", "" and NULL read as
// false.
bool TStringField::AsBoolean() const {
  const String text = CellText();
  return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
}

void TStringField::Published(TPublished<TStringField>& p) {
  p.Property(u"Size", &TStringField::Size, &TStringField::SetSize).Default(20);
}

TWideStringField::TWideStringField(TComponent* owner) : TStringField(owner) { SetDataType(ftWideString); }

// ---- Integers

TIntegerField::TIntegerField(TComponent* owner) : TField(owner) { SetDataType(ftInteger); }

Variant TIntegerField::Value() const { return IsNull() ? Null() : Variant(AsInteger()); }
String TIntegerField::AsString() const { return IsNull() ? String() : IntToStr(AsInteger()); }

// The range check raises EDatabaseError naming the field. For example, a stored 3000000000 exceeds
// INT32_MAX and raises instead of wrapping.
std::int32_t TIntegerField::AsInteger() const {
  const std::int64_t value = CellInt64();
  if (value < INT32_MIN || value > INT32_MAX) {
    throw EDatabaseError(u"Value of field '" + FieldName() + u"' is out of range");
  }
  return static_cast<std::int32_t>(value);
}

// Goes through AsInteger, so a value out of range raises here as well.
double TIntegerField::AsFloat() const { return AsInteger(); }

TSmallintField::TSmallintField(TComponent* owner) : TIntegerField(owner) { SetDataType(ftSmallint); }

Variant TSmallintField::Value() const {
  return IsNull() ? Null() : Variant(static_cast<std::int16_t>(AsInteger()));
}

// AutoInc fields start read-only; the flag can still be cleared later through SetReadOnly.
TAutoIncField::TAutoIncField(TComponent* owner) : TIntegerField(owner) {
  SetDataType(ftAutoInc);
  SetReadOnly(true);
}

TLargeintField::TLargeintField(TComponent* owner) : TField(owner) { SetDataType(ftLargeint); }

Variant TLargeintField::Value() const { return IsNull() ? Null() : Variant(CellInt64()); }
String TLargeintField::AsString() const { return IsNull() ? String() : IntToStr(CellInt64()); }
std::int64_t TLargeintField::AsLargeInt() const { return CellInt64(); }
double TLargeintField::AsFloat() const { return static_cast<double>(CellInt64()); }

// Unlike TIntegerField, which raises EDatabaseError, this raises EIntOverflow and does not name
// the field.
std::int32_t TLargeintField::AsInteger() const {
  const std::int64_t value = CellInt64();
  if (value < INT32_MIN || value > INT32_MAX) throw EIntOverflow(u"Integer overflow");
  return static_cast<std::int32_t>(value);
}

// ---- Floats and money

TFloatField::TFloatField(TComponent* owner) : TField(owner) { SetDataType(ftFloat); }

Variant TFloatField::Value() const { return IsNull() ? Null() : Variant(CellDouble()); }
String TFloatField::AsString() const { return IsNull() ? String() : FloatToStr(CellDouble()); }
// The double is rounded by Round before narrowing to 32 bits.
std::int32_t TFloatField::AsInteger() const { return static_cast<std::int32_t>(Round(CellDouble())); }
double TFloatField::AsFloat() const { return CellDouble(); }

// Uses the general format with 15 significant digits and no fixed decimals, so 12.0 shows as "12".
String TFloatField::DisplayText() const {
  return IsNull() ? String() : FloatToStrF(CellDouble(), ffGeneral, 15, 0);
}

TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner) { SetDataType(ftCurrency); }

// The number of decimals comes from the locale's CurrencyDecimals each time the text is built.
String TCurrencyField::DisplayText() const {
  return IsNull() ? String() : FloatToStrF(CellDouble(), ffCurrency, 15, FormatSettings().CurrencyDecimals);
}

// A new BCD field has a Size of 4, matching the default its published Size property declares.
TBCDField::TBCDField(TComponent* owner) : TField(owner) {
  SetDataType(ftBCD);
  SetSize(4);
}

// Scales by 10000 and rounds to the nearest integer with llround, which rounds halves away from
// zero. For example, 12.345678 becomes 123456.78, which rounds to 123457, that is 12.3457.
Currency TBCDField::AsCurrency() const {
  return Currency{static_cast<std::int64_t>(std::llround(CellDouble() * 10000.0))};
}

Variant TBCDField::Value() const { return IsNull() ? Null() : Variant(AsCurrency()); }
// Formats AsFloat, which round-trips through Currency, so the text never carries more than four
// decimals.
String TBCDField::AsString() const { return IsNull() ? String() : CurrToStr(AsFloat()); }
std::int32_t TBCDField::AsInteger() const { return static_cast<std::int32_t>(Round(AsFloat())); }
// Divides the scaled value back down: 123457 / 10000.0 gives 12.3457.
double TBCDField::AsFloat() const { return static_cast<double>(AsCurrency().Scaled) / 10000.0; }

void TBCDField::Published(TPublished<TBCDField>& p) {
  p.Property(u"Size", &TBCDField::Size, &TBCDField::SetSize).Default(4);
}

// ---- Booleans

TBooleanField::TBooleanField(TComponent* owner) : TField(owner) { SetDataType(ftBoolean); }

Variant TBooleanField::Value() const { return IsNull() ? Null() : Variant(AsBoolean()); }

String TBooleanField::AsString() const {
  if (IsNull()) return {};
  return AsBoolean() ? u"True" : u"False";
}

// Text accepts "True" or "Yes" in any case, or integer text that is not zero. Text that is not a
// number takes StrToInt64Def's default of 0 and reads as false. Other kinds go through CellInt64,
// so the float 0.4 rounds to 0 and reads as false.
bool TBooleanField::AsBoolean() const {
  if (CellKind() == TColumnKind::Text) {
    const String text = CellText();
    return SameText(text, u"True") || SameText(text, u"Yes") || (!text.empty() && StrToInt64Def(text, 0) != 0);
  }
  return CellInt64() != 0;
}

// ---- Dates and times

TDateTimeField::TDateTimeField(TComponent* owner) : TField(owner) { SetDataType(ftDateTime); }

Variant TDateTimeField::Value() const { return IsNull() ? Null() : VarFromDateTime(AsDateTime()); }
String TDateTimeField::AsString() const { return IsNull() ? String() : DateTimeToStr(AsDateTime()); }
double TDateTimeField::AsFloat() const { return AsDateTime(); }

TDateTime TDateTimeField::AsDateTime() const {
  // A date written as text by another program still reads as a date.
  if (CellKind() == TColumnKind::Text) return StrToDateTime(CellText());
  // Other kinds read as a day count through CellDouble.
  return CellDouble();
}

TDateField::TDateField(TComponent* owner) : TDateTimeField(owner) { SetDataType(ftDate); }
String TDateField::AsString() const { return IsNull() ? String() : DateToStr(AsDateTime()); }

TTimeField::TTimeField(TComponent* owner) : TDateTimeField(owner) { SetDataType(ftTime); }
String TTimeField::AsString() const { return IsNull() ? String() : TimeToStr(AsDateTime()); }

// ---- Blobs and memos

TBlobField::TBlobField(TComponent* owner) : TField(owner) { SetDataType(ftBlob); }

// Builds a byte array with bounds 0 to size minus 1, copying one element at a time. An empty blob
// gives the bounds 0 to -1.
Variant TBlobField::Value() const {
  if (IsNull()) return Null();
  const std::string bytes = CellBlob();
  Variant array = VarArrayCreate({0, static_cast<std::int32_t>(bytes.size()) - 1}, varByte);
  for (size_t i = 0; i < bytes.size(); ++i) {
    VarArrayPut(array, static_cast<std::uint8_t>(bytes[i]), {static_cast<std::int32_t>(i)});
  }
  return array;
}

String TBlobField::AsString() const { return AnsiToString(CellBlob()); }

// substr(1, size - 6) drops the leading "T" and the trailing five characters of "Field". For
// example, "TBlobField" (10 characters) gives substr(1, 4) = "Blob", shown as "(BLOB)", or
// "(blob)" when NULL. This depends on the class name having that shape.
String TBlobField::DisplayText() const {
  // "TWideMemoField" gives "WIDEMEMO".
  const String& name = ClassName();
  const String kind = name.substr(1, name.size() - 6);
  return u"(" + (IsNull() ? LowerCase(kind) : UpperCase(kind)) + u")";
}

// An empty value writes nothing, so the stream's position stays where it was.
void TBlobField::SaveToStream(TStream& stream) const {
  const std::string bytes = CellBlob();
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TBlobField::Published(TPublished<TBlobField>& p) {
  p.Property(u"Size", &TBlobField::Size, &TBlobField::SetSize).Default(0);
}

TMemoField::TMemoField(TComponent* owner) : TBlobField(owner) { SetDataType(ftMemo); }

Variant TMemoField::Value() const { return IsNull() ? Null() : Variant(CellText()); }
String TMemoField::AsString() const { return CellText(); }

// The text is converted to the ANSI code page before writing, so characters outside it depend on
// StringToAnsi.
void TMemoField::SaveToStream(TStream& stream) const {
  const std::string bytes = StringToAnsi(CellText());
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

TWideMemoField::TWideMemoField(TComponent* owner) : TMemoField(owner) { SetDataType(ftWideMemo); }

// Writes the string's own code units: 3 characters with a 2-byte Char give 6 bytes, with no
// byte-order mark and no terminator.
void TWideMemoField::SaveToStream(TStream& stream) const {
  const String text = CellText();
  if (!text.empty()) stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size() * sizeof(Char)));
}

// ---- TFields

TField* TFields::operator[](int index) const {
  // A negative index or one at or past Count raises EListError, and the message carries the bad
  // index.
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FList[static_cast<size_t>(index)];
}

// A linear search in list order. If two fields share a name ignoring case, the earlier one is
// returned.
TField* TFields::FindField(StringView name) const {
  for (TField* field : FList) {
    if (AnsiSameText(field->FieldName(), name)) return field;
  }
  return nullptr;
}

// Compares by pointer identity, not by name; a field that is not in the list gives -1.
int TFields::IndexOf(const TField* field) const {
  for (size_t i = 0; i < FList.size(); ++i) {
    if (FList[i] == field) return static_cast<int>(i);
  }
  return -1;
}
