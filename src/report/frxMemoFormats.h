// What a memo keeps beside its text: display formats (TfrxFormat: how a value becomes text) and
// highlights (TfrxHighlight: a condition with the font, fill, frame and visibility it gives),
// each in a collection of its own.
#pragma once

#include <memory>

#include "base/collection.h"
#include "base/drawingtools.h"
#include "report/frxFill.h"
#include "report/frxFrame.h"

VELMORA_ENUM(TfrxFormatKind, fkText, fkNumeric, fkDateTime, fkBoolean);

class TfrxFormat : public TCollectionItem {
  VELMORA_CLASS(TfrxFormat, TCollectionItem)

 public:
  explicit TfrxFormat(TCollection* collection) : TCollectionItem(collection) {}

  void Assign(const TPersistent* source) override;

  const String& DecimalSeparator() const { return FDecimalSeparator; }
  void SetDecimalSeparator(const String& value) { FDecimalSeparator = value; }
  const String& ThousandSeparator() const { return FThousandSeparator; }
  void SetThousandSeparator(const String& value) { FThousandSeparator = value; }
  const String& FormatStr() const { return FFormatStr; }
  void SetFormatStr(const String& value) { FFormatStr = value; }
  TfrxFormatKind Kind() const { return FKind; }
  void SetKind(TfrxFormatKind value) { FKind = value; }

  static void Published(TPublished<TfrxFormat>& p);

 private:
  String FDecimalSeparator, FThousandSeparator, FFormatStr;
  TfrxFormatKind FKind = fkText;
};

class TfrxFormatCollection : public TCollection {
  VELMORA_CLASS(TfrxFormatCollection, TCollection)

 public:
  explicit TfrxFormatCollection(TPersistent* owner = nullptr)
      : TCollection(TfrxFormat::StaticClass(), owner) {}

  TfrxFormat* Items(int index) const { return static_cast<TfrxFormat*>(TCollection::Items(index)); }
  TfrxFormat* Add() { return static_cast<TfrxFormat*>(TCollection::Add()); }
};

class TfrxHighlight : public TCollectionItem {
  VELMORA_CLASS(TfrxHighlight, TCollectionItem)

 public:
  explicit TfrxHighlight(TCollection* collection);
  ~TfrxHighlight() override;

  // The apply flags, font, fill (with its kind), frame, condition and visibility; not Active.
  void Assign(const TPersistent* source) override;

  // Applied when a prepared page is read back.
  bool Active = false;
  bool ApplyFont = true, ApplyFill = true, ApplyFrame = false;
  bool Visible = true;
  const String& Condition() const { return FCondition; }
  void SetCondition(const String& value) { FCondition = value; }
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* value) { FFont->Assign(value); }
  TfrxFrame* Frame() const { return FFrame.get(); }
  void SetFrame(const TfrxFrame* value) { FFrame->Assign(value); }
  TfrxCustomFill* Fill() const { return FFill.get(); }
  // Takes the kind of `value`, then copies it.
  void SetFill(const TfrxCustomFill* value) { frxAssignFill(FFill, value); }
  TfrxFillType FillType() const { return frxGetFillType(FFill.get()); }
  void SetFillType(TfrxFillType value) { frxSetFillType(FFill, value); }
  // The back colour of a brush fill, else clNone; writing changes a brush fill only.
  TColor Color() const;
  void SetColor(TColor value);

  static void Published(TPublished<TfrxHighlight>& p);

 private:
  String FCondition;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TfrxCustomFill> FFill;
  std::unique_ptr<TfrxFrame> FFrame;
};

class TfrxHighlightCollection : public TCollection {
  VELMORA_CLASS(TfrxHighlightCollection, TCollection)

 public:
  explicit TfrxHighlightCollection(TPersistent* owner = nullptr)
      : TCollection(TfrxHighlight::StaticClass(), owner) {}

  TfrxHighlight* Items(int index) const {
    return static_cast<TfrxHighlight*>(TCollection::Items(index));
  }
  TfrxHighlight* Add() { return static_cast<TfrxHighlight*>(TCollection::Add()); }
};
