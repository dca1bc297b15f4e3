// Text styles: TfrxStyleItem bundles a font, a fill and a frame with switches saying which of
// them a memo takes; TfrxStyles is a report's named set of them, applied to its memos and stored
// as a small XML document of its own.
#pragma once

#include <memory>

#include "base/drawingtools.h"
#include "report/frxCollections.h"
#include "report/frxFill.h"
#include "report/frxFrame.h"

class TStream;
class TStrings;
class TfrxCustomMemoView;
class TfrxReport;
class TfrxXMLDocument;
class TfrxXMLItem;

class TfrxStyleItem : public TfrxCollectionItem {
  VELMORA_CLASS(TfrxStyleItem, TfrxCollectionItem)

 public:
  explicit TfrxStyleItem(TCollection* collection);
  ~TfrxStyleItem() override;

  // From another style: name, fill, font, frame, the switches and the inherited flag.
  void Assign(const TPersistent* source) override;
  // Its name when it has one.
  String InheritedName() const override;
  // "Style" and the smallest number no item of the set has.
  void CreateUniqueName();

  const String& Name() const { return FName; }
  // Raises "Duplicate name" when another item of the set has the name in any letter case.
  void SetName(const String& value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* value) { FFont->Assign(value); }
  TfrxFrame* Frame() const { return FFrame.get(); }
  void SetFrame(const TfrxFrame* value) { FFrame->Assign(value); }
  TfrxCustomFill* Fill() const { return FFill.get(); }
  // Takes the kind of `value`, then copies it.
  void SetFill(const TfrxCustomFill* value);
  TfrxFillType FillType() const { return frxGetFillType(FFill.get()); }
  void SetFillType(TfrxFillType value);
  // The back colour of a brush fill, the middle colour of a gradient, clNone for glass; writing
  // changes a brush fill only.
  TColor Color() const { return frxFillColor(FFill.get()); }
  void SetColor(TColor value) { frxSetFillColor(FFill.get(), value); }

  bool ApplyFont = true, ApplyFill = true, ApplyFrame = true;

  static void Published(TPublished<TfrxStyleItem>& p);

 private:
  String FName;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TfrxFrame> FFrame;
  std::unique_ptr<TfrxCustomFill> FFill;
};

// Gives `memo` the parts of `style` its switches name: fill, font (no longer the parent's), frame;
// nothing without a style.
void frxApplyStyle(TfrxCustomMemoView* memo, const TfrxStyleItem* style);

class TfrxStyles : public TfrxCollection {
  VELMORA_CLASS(TfrxStyles, TfrxCollection)

 public:
  explicit TfrxStyles(TfrxReport* report = nullptr);

  TfrxStyleItem* Add() { return static_cast<TfrxStyleItem*>(TfrxCollection::Add()); }
  TfrxStyleItem* Items(int index) const {
    return static_cast<TfrxStyleItem*>(TfrxCollection::Items(index));
  }
  // The first item of that name, ignoring case; nullptr when none.
  TfrxStyleItem* Find(StringView name) const;
  // The names of the items, in order, in place of what the list held.
  void GetList(TStrings& list) const;
  // Every memo of the report takes its style again, or forgets a style the set no longer has.
  // The set must be its report's own: memos apply their report's styles.
  void Apply();

  const String& Name() const { return FName; }
  void SetName(const String& value) { FName = value; }
  TfrxReport* Report() const { return FReport; }

  // The set as the element "style" with one "item" per style.
  void SaveToXMLItem(TfrxXMLItem* item);
  void LoadFromXMLItem(TfrxXMLItem* item, bool oldXMLFormat);
  void SaveToStream(TStream& stream);
  // Writes beside the file and replaces it only with a whole document.
  void SaveToFile(const String& fileName);
  // Emptied first; only a document whose root is "style" fills it.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const String& fileName);

 private:
  void WriteDocument(TfrxXMLDocument& document);

  String FName;
  TfrxReport* FReport;
};
