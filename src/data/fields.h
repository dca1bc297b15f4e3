// Fields of a dataset: TField reads one column of the dataset's current record, with a class per
// kind of value (texts, integers, floats, money, dates and times, Booleans, memos and blobs) that
// knows its conversions and its display text in the locale's formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/component.h"
#include "base/datetime.h"
#include "base/streams.h"
#include "base/variant.h"
#include "data/sqlite_engine.h"

class TDataSet;
class TField;

VELMORA_ENUM(TFieldType, ftUnknown, ftString, ftSmallint, ftInteger, ftBoolean, ftFloat, ftCurrency,
             ftBCD, ftDate, ftTime, ftDateTime, ftAutoInc, ftBlob, ftMemo, ftWideString, ftLargeint,
             ftWideMemo);

// The field class that shows values of `type`; nullptr for ftUnknown.
TClass DefaultFieldClass(TFieldType type);

class TField : public TComponent {
  VELMORA_CLASS(TField, TComponent)

 public:
  explicit TField(TComponent* owner);
  // Leaves its dataset.
  ~TField() override;

  TDataSet* DataSet() const { return FDataSet; }
  // Joins `dataSet`'s fields (nullptr: none). Raises EDatabaseError while either dataset is open.
  void SetDataSet(TDataSet* dataSet);

  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& value);
  TFieldType DataType() const { return FDataType; }
  // Characters of a text field, digits after the point of a BCD field; 0 for the other kinds.
  int Size() const { return FSize; }
  void SetSize(int value);
  // The column of the open dataset this field reads, from 1; 0 while the dataset is closed.
  int FieldNo() const { return FFieldNo; }
  // Position among the dataset's fields; -1 without a dataset.
  int Index() const;

  String DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const String& value) { FDisplayLabel = value == FFieldName ? String() : value; }
  // In characters; set 0 (or never) for the width that suits the kind.
  int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultWidth(); }
  void SetDisplayWidth(int value) { FDisplayWidth = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }

  // The value of the current record. Reading a closed dataset raises EDatabaseError; a dataset
  // without records reads as NULL.
  bool IsNull() const;
  virtual Variant Value() const = 0;  // Null for NULL
  Variant AsVariant() const { return Value(); }
  // NULL reads as "", 0, 0.0, the zero date and False. A kind that does not convert raises
  // EDatabaseError "Cannot access field '<name>' as type <type>"; text that is no number raises
  // EConvertError.
  virtual String AsString() const = 0;
  virtual std::int32_t AsInteger() const;
  virtual double AsFloat() const;
  virtual TDateTime AsDateTime() const;
  virtual bool AsBoolean() const;
  // The value as a grid or a report shows it, in the locale's formats; "" for NULL.
  virtual String DisplayText() const { return AsString(); }
  virtual bool IsBlob() const { return false; }

  static void Published(TPublished<TField>& p);

 protected:
  void SetDataType(TFieldType type) { FDataType = type; }
  virtual int DefaultWidth() const { return 10; }
  [[noreturn]] void AccessError(const char16_t* typeName) const;

  // The value of the current record in the form the engine gave it.
  TColumnKind CellKind() const;
  std::int64_t CellInt64() const;  // text converts strictly; a float rounds
  double CellDouble() const;       // text converts strictly
  String CellText() const;         // numbers as their plain text
  void CellText(String& out) const;  // the same, into `out`'s buffer
  std::string CellBlob() const;    // text as its UTF-8 bytes

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

 private:
  friend class TDataSet;
  int Record() const;  // the record to read; -1 when there is none
  bool IsDisplayLabelStored() const { return !FDisplayLabel.empty(); }
  bool IsDisplayWidthStored() const { return FDisplayWidth > 0; }

  TDataSet* FDataSet = nullptr;
  String FFieldName;
  TFieldType FDataType = ftUnknown;
  int FSize = 0;
  int FFieldNo = 0;
  String FDisplayLabel;
  int FDisplayWidth = 0;
  bool FVisible = true;
  bool FReadOnly = false;
};

class TStringField : public TField {
  VELMORA_CLASS(TStringField, TField)

 public:
  explicit TStringField(TComponent* owner);
  Variant Value() const override;
  String AsString() const override;
  // AsString's text in place of `out`'s, in its buffer: for a reader that keeps one buffer for
  // the text of every record.
  void ReadText(String& out) const;
  std::int32_t AsInteger() const override;
  double AsFloat() const override;
  TDateTime AsDateTime() const override;
  // True when the text starts with T or Y, in either case.
  bool AsBoolean() const override;

  static void Published(TPublished<TStringField>& p);

 protected:
  int DefaultWidth() const override { return Size(); }
};

class TWideStringField : public TStringField {
  VELMORA_CLASS(TWideStringField, TStringField)

 public:
  explicit TWideStringField(TComponent* owner);
};

// Integers of 32 bits; Smallint and AutoInc narrow the kind, Largeint widens it.
class TIntegerField : public TField {
  VELMORA_CLASS(TIntegerField, TField)

 public:
  explicit TIntegerField(TComponent* owner);
  Variant Value() const override;
  String AsString() const override;
  std::int32_t AsInteger() const override;
  double AsFloat() const override;

 protected:
  int DefaultWidth() const override { return 11; }
};

class TSmallintField : public TIntegerField {
  VELMORA_CLASS(TSmallintField, TIntegerField)

 public:
  explicit TSmallintField(TComponent* owner);
  Variant Value() const override;

 protected:
  int DefaultWidth() const override { return 6; }
};

class TAutoIncField : public TIntegerField {
  VELMORA_CLASS(TAutoIncField, TIntegerField)

 public:
  explicit TAutoIncField(TComponent* owner);
};

class TLargeintField : public TField {
  VELMORA_CLASS(TLargeintField, TField)

 public:
  explicit TLargeintField(TComponent* owner);
  Variant Value() const override;
  String AsString() const override;
  std::int32_t AsInteger() const override;  // EIntOverflow outside 32 bits
  double AsFloat() const override;
  std::int64_t AsLargeInt() const;

 protected:
  int DefaultWidth() const override { return 15; }
};

class TFloatField : public TField {
  VELMORA_CLASS(TFloatField, TField)

 public:
  explicit TFloatField(TComponent* owner);
  Variant Value() const override;
  String AsString() const override;
  std::int32_t AsInteger() const override;  // rounded
  double AsFloat() const override;
  // 15 significant digits in the shortest form ("12", "0.5"); money fields in the locale's
  // currency format.
  String DisplayText() const override;
};

class TCurrencyField : public TFloatField {
  VELMORA_CLASS(TCurrencyField, TFloatField)

 public:
  explicit TCurrencyField(TComponent* owner);
  String DisplayText() const override;
};

// Fixed-point numbers: the value is money (four decimals), Size the digits after the point.
class TBCDField : public TField {
  VELMORA_CLASS(TBCDField, TField)

 public:
  explicit TBCDField(TComponent* owner);
  Variant Value() const override;
  String AsString() const override;
  std::int32_t AsInteger() const override;
  double AsFloat() const override;
  Currency AsCurrency() const;

  static void Published(TPublished<TBCDField>& p);
};

class TBooleanField : public TField {
  VELMORA_CLASS(TBooleanField, TField)

 public:
  explicit TBooleanField(TComponent* owner);
  Variant Value() const override;
  String AsString() const override;  // "True" or "False"
  bool AsBoolean() const override;

 protected:
  int DefaultWidth() const override { return 5; }
};

// Date-time values: day counts since 30 Dec 1899, the time of day as the fraction.
class TDateTimeField : public TField {
  VELMORA_CLASS(TDateTimeField, TField)

 public:
  explicit TDateTimeField(TComponent* owner);
  Variant Value() const override;
  // Short date then long time, the time left out at midnight.
  String AsString() const override;
  double AsFloat() const override;
  TDateTime AsDateTime() const override;

 protected:
  int DefaultWidth() const override { return 18; }
};

class TDateField : public TDateTimeField {
  VELMORA_CLASS(TDateField, TDateTimeField)

 public:
  explicit TDateField(TComponent* owner);
  String AsString() const override;  // short date

 protected:
  int DefaultWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField {
  VELMORA_CLASS(TTimeField, TDateTimeField)

 public:
  explicit TTimeField(TComponent* owner);
  String AsString() const override;  // long time

 protected:
  int DefaultWidth() const override { return 10; }
};

// Binary data; memos hold text. The display text is the kind in brackets: "(BLOB)", "(MEMO)",
// "(WIDEMEMO)", in small letters when NULL.
class TBlobField : public TField {
  VELMORA_CLASS(TBlobField, TField)

 public:
  explicit TBlobField(TComponent* owner);
  Variant Value() const override;    // an array of bytes
  String AsString() const override;  // the bytes as Latin-1 characters
  String DisplayText() const override;
  bool IsBlob() const override { return true; }
  // ftBlob, ftMemo or ftWideMemo.
  TFieldType BlobType() const { return DataType(); }
  // Writes the bytes at the stream's position: a memo its text in the ANSI code page, a wide
  // memo its text as UTF-16.
  virtual void SaveToStream(TStream& stream) const;

  static void Published(TPublished<TBlobField>& p);
};

class TMemoField : public TBlobField {
  VELMORA_CLASS(TMemoField, TBlobField)

 public:
  explicit TMemoField(TComponent* owner);
  Variant Value() const override;
  String AsString() const override;
  void SaveToStream(TStream& stream) const override;
};

class TWideMemoField : public TMemoField {
  VELMORA_CLASS(TWideMemoField, TMemoField)

 public:
  explicit TWideMemoField(TComponent* owner);
  void SaveToStream(TStream& stream) const override;
};

// The fields of a dataset in order.
class TFields {
 public:
  int Count() const { return static_cast<int>(FList.size()); }
  TField* operator[](int index) const;  // EListError out of range
  // By name, ignoring letter case (accents too); nullptr when none.
  TField* FindField(StringView name) const;
  int IndexOf(const TField* field) const;

 private:
  friend class TDataSet;
  std::vector<TField*> FList;
};
