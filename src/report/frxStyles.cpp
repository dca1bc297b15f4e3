// Text styles and style sets: names unique in a set, applying styles to memos, and the style
// document.
#include "report/frxStyles.h"

#include <unordered_set>

#include "base/colors.h"
#include "base/streams.h"
#include "base/strutils.h"
#include "report/frxClass.h"
#include "report/frxMemoView.h"
#include "report/frxRes.h"
#include "report/frxXML.h"
#include "report/frxXMLSerializer.h"

// ---- TfrxStyleItem

TfrxStyleItem::TfrxStyleItem(TCollection* collection)
    : TfrxCollectionItem(collection),
      FFont(std::make_unique<TFont>()),
      FFrame(std::make_unique<TfrxFrame>()),
      FFill(std::make_unique<TfrxBrushFill>()) {
  // A new style starts as 10-point Arial at 96 pixels per inch, with all three switches on.
  FFont->SetName(u"Arial");
  FFont->SetSize(10);
  FFont->SetPixelsPerInch(96);
  FFont->SetCharset(1);  // the system default
}

TfrxStyleItem::~TfrxStyleItem() = default;

String TfrxStyleItem::InheritedName() const {
  return FName.empty() ? inherited::InheritedName() : FName;
}

// The clash test runs only while the item belongs to a TfrxStyles. Find ignores case, so "STYLE1"
// clashes with "Style1". Renaming an item to its own name in another case passes, because the
// match is the item itself. On a clash the old name stays.
void TfrxStyleItem::SetName(const String& value) {
  if (auto styles = dynamic_cast<TfrxStyles*>(Collection())) {
    TfrxStyleItem* other = styles->Find(value);
    if (other != nullptr && other != this) throw Exception(ReportResources().Get(u"clDupName"));
  }
  FName = value;
}

// Names are compared in upper case. Example: with "style1" and "Style3" in the set, n = 1 is taken
// and n = 2 is free, so the item becomes "Style2". Every item of the collection is read as a
// TfrxStyleItem.
void TfrxStyleItem::CreateUniqueName() {
  std::unordered_set<String> taken;
  if (Collection() != nullptr)
    for (int i = 0; i < Collection()->Count(); ++i)
      taken.insert(AnsiUpperCase(static_cast<TfrxStyleItem*>(Collection()->Items(i))->FName));
  for (int n = 1;; ++n)
    if (!taken.contains(AnsiUpperCase(u"Style" + IntToStr(n)))) {
      SetName(u"Style" + IntToStr(n));
      return;
    }
}

void TfrxStyleItem::SetFill(const TfrxCustomFill* value) { frxAssignFill(FFill, value); }

void TfrxStyleItem::SetFillType(TfrxFillType value) { frxSetFillType(FFill, value); }

// A source that is not a style is ignored. The name goes straight into FName without SetName's
// duplicate test, so a copy inside the same set shares its source's name.
void TfrxStyleItem::Assign(const TPersistent* source) {
  auto from = dynamic_cast<const TfrxStyleItem*>(source);
  if (from == nullptr) return;
  FName = from->FName;
  SetFill(from->FFill.get());
  FFont->Assign(from->FFont.get());
  FFrame->Assign(from->FFrame.get());
  ApplyFont = from->ApplyFont;
  ApplyFill = from->ApplyFill;
  ApplyFrame = from->ApplyFrame;
  SetIsInherited(from->IsInherited());
}

void TfrxStyleItem::Published(TPublished<TfrxStyleItem>& p) {
  using S = TfrxStyleItem;
  p.Property(u"Name", &S::Name, &S::SetName);
  // Color is not stored: it is read from and written to Fill, which is stored itself.
  p.Property(u"Color", &S::Color, &S::SetColor).Type(ColorTypeInfo()).Stored(false);
  p.Property(u"Font", &S::Font, &S::SetFont);
  p.Property(u"Frame", &S::Frame, &S::SetFrame);
  p.Property(u"ApplyFont", &S::ApplyFont).Default(true);
  p.Property(u"ApplyFill", &S::ApplyFill).Default(true);
  p.Property(u"ApplyFrame", &S::ApplyFrame).Default(true);
  p.Property(u"FillType", &S::FillType, &S::SetFillType).Default(ftBrush);
  p.Property(u"Fill", &S::Fill, &S::SetFill);
}

// With a style, memo must be non-null; each part goes through the memo's own setter.
void frxApplyStyle(TfrxCustomMemoView* memo, const TfrxStyleItem* style) {
  if (style == nullptr) return;
  if (style->ApplyFill) memo->SetFill(style->Fill());
  if (style->ApplyFont) memo->SetFont(style->Font());
  if (style->ApplyFrame) memo->SetFrame(style->Frame());
}

// ---- TfrxStyles

TfrxStyles::TfrxStyles(TfrxReport* report)
    : TfrxCollection(TfrxStyleItem::StaticClass()), FReport(report) {}

// A linear scan, so of duplicate names only the first is found.
TfrxStyleItem* TfrxStyles::Find(StringView name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(Items(i)->Name(), name)) return Items(i);
  return nullptr;
}

void TfrxStyles::GetList(TStrings& list) const {
  list.Clear();
  for (int i = 0; i < Count(); ++i) list.Add(Items(i)->Name());
}

// Without a report nothing happens; a memo whose style the set lacks gets the empty name.
void TfrxStyles::Apply() {
  if (FReport == nullptr) return;
  for (TfrxComponent* c : FReport->AllObjects()) {
    auto memo = dynamic_cast<TfrxCustomMemoView*>(c);
    if (memo == nullptr) continue;
    // Writing the name again applies the style.
    memo->SetStyle(Find(memo->Style()) != nullptr ? memo->Style() : String());
  }
}

// Each style is serialized as the text of its own "item" child in collection order, so loading
// restores the order.
void TfrxStyles::SaveToXMLItem(TfrxXMLItem* item) {
  item->SetName(u"style");
  item->SetProp(u"Name", FName);
  TfrxXMLSerializer serializer(nullptr);
  for (int i = 0; i < Count(); ++i) item->Add(u"item")->SetText(serializer.ObjToXML(Items(i)));
}

// Children with other names are skipped. Each "item" gets a fresh Add() before the serializer
// fills it, and the memos are restyled at the end.
void TfrxStyles::LoadFromXMLItem(TfrxXMLItem* item, bool oldXMLFormat) {
  Clear();
  FName = item->Prop(u"Name");
  TfrxXMLSerializer serializer(nullptr);
  serializer.SetOldFormat(oldXMLFormat);
  for (int i = 0; i < item->Count(); ++i)
    if (SameText(item->Items(i)->Name(), u"item")) serializer.XMLToObj(item->Items(i)->Text(), Add());
  Apply();
}

void TfrxStyles::WriteDocument(TfrxXMLDocument& document) {
  document.SetAutoIndent(true);
  SaveToXMLItem(&document.Root());
}

void TfrxStyles::SaveToStream(TStream& stream) {
  TfrxXMLDocument document;
  WriteDocument(document);
  document.SaveToStream(stream);
}

void TfrxStyles::SaveToFile(const String& fileName) {
  TfrxXMLDocument document;
  WriteDocument(document);
  document.SaveToFile(fileName);
}

// Clear runs before parsing, so a stream that fails or has another root leaves the set empty. The
// document's old-version flag picks the serializer's format.
void TfrxStyles::LoadFromStream(TStream& stream) {
  Clear();
  TfrxXMLDocument document;
  document.LoadFromStream(stream);
  if (SameText(document.Root().Name(), u"style"))
    LoadFromXMLItem(&document.Root(), document.OldVersion());
}

// Writers are refused while the file is read; a failed open throws before the set is touched.
void TfrxStyles::LoadFromFile(const String& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}
