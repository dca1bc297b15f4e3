// Named collection items and the routines that store collections in report XML and in form
// resources, matching items to an ancestor's by name.
#include "report/frxCollections.h"

#include <memory>
#include <unordered_set>

#include "base/numbers.h"
#include "base/strutils.h"
#include "report/frxClass.h"
#include "report/frxXMLSerializer.h"

namespace {

// The serializer of the owner's report while that report loads, else one made for the routine
// with the report as owner.
class TCollectionSerializer {
 public:
  // A null component leaves FReport null, so a new serializer with no owner is made. Reusing the
  // loading report's serializer lets collections read during a load share its state. An own
  // serializer lives in FOwn and is freed with this object.
  explicit TCollectionSerializer(TfrxComponent* component)
      : FReport(component != nullptr ? component->Report() : nullptr) {
    if (FReport != nullptr && FReport->CurSerializer() != nullptr) {
      FSerializer = FReport->CurSerializer();
    } else {
      FOwn = std::make_unique<TfrxXMLSerializer>(nullptr);
      FOwn->SetOwner(FReport);
      FSerializer = FOwn.get();
    }
  }

  TfrxXMLSerializer* operator->() const { return FSerializer; }
  // Tells ReadCollectionFromStream which of the two reading paths to take.
  bool IsOwn() const { return FOwn != nullptr; }
  TfrxReport* Report() const { return FReport; }

 private:
  TfrxReport* FReport;
  std::unique_ptr<TfrxXMLSerializer> FOwn;
  TfrxXMLSerializer* FSerializer = nullptr;
};

// Undoes the stored form in which a character from 128 on was written as code 1 and the
// character 128 below it.
String RestoreHighCharacters(const String& text) {
  String result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A code 1 in the last position has nothing after it and is kept as it is. For example, code 1
    // followed by 'A' (65) becomes character 193.
    if (text[i] == u'\x01' && i + 1 < text.size())
      result += static_cast<Char>(text[++i] + 128);
    else
      result += text[i];
  }
  return result;
}

void RestoreStrings(TCollectionItem* item) {
  for (const TPropInfo* prop : item->ClassType()->Properties()) {
    // Only writable string and variant properties are touched. A property is written back only
    // when restoring changed its text, so unchanged items never run a setter.
    if (!prop->IsWritable()) continue;
    if (prop->Kind() == tkString) {
      String text = prop->GetStr(item);
      String restored = RestoreHighCharacters(text);
      if (restored != text) prop->SetStr(item, restored);
    } else if (prop->Kind() == tkVariant) {
      Variant value = prop->GetVariant(item);
      if (!VarIsStr(value)) continue;
      String text = value.AsString();
      String restored = RestoreHighCharacters(text);
      if (restored != text) prop->SetVariant(item, Variant(restored));
    }
  }
}

}  // namespace

// ---- Items

void TfrxCollectionItem::CreateUniqueName() {
  // The item's own current name counts as taken if the item is already in the collection. For
  // example, with names X1 and x2 present and class name X, the upper-case comparison rejects both
  // and picks X3.
  std::unordered_set<String> taken;
  if (Collection() != nullptr)
    for (int i = 0; i < Collection()->Count(); ++i)
      if (auto item = dynamic_cast<TfrxCollectionItem*>(Collection()->Items(i)))
        taken.insert(AnsiUpperCase(item->InheritedName()));
  // The loop always ends, because the set of taken names is finite.
  for (int n = 1;; ++n) {
    String candidate = ClassName() + IntToStr(n);
    if (!taken.contains(AnsiUpperCase(candidate))) {
      SetInheritedName(candidate);
      return;
    }
  }
}

void TfrxCollectionItem::Published(TPublished<TfrxCollectionItem>& p) {
  p.Property(u"InheritedName", &TfrxCollectionItem::InheritedName,
             &TfrxCollectionItem::SetInheritedName)
      .Stored(false);
}

// ---- Collections

TfrxCollectionItem* TfrxCollection::FindByName(StringView name) const {
  for (int i = 0; i < Count(); ++i)
    if (auto item = dynamic_cast<TfrxCollectionItem*>(Items(i)))
      if (item->InheritedName() == name) return item;
  return nullptr;
}

void TfrxCollection::Notify(TCollectionItem* item, TCollectionNotification action) {
  inherited::Notify(item, action);
  // Only additions get a generated name. Removals and other notifications pass through untouched.
  if (action != cnAdded) return;
  if (auto named = dynamic_cast<TfrxCollectionItem*>(item)) named->CreateUniqueName();
}

// ---- Report XML

void WriteCollectionToXML(TCollection* collection, const String& elementName,
                          TfrxXMLItem* parentItem, TCollection* ancestorCollection,
                          TfrxComponent* component) {
  TCollectionSerializer serializer(component);
  TfrxXMLItem* element = parentItem->Add(elementName);
  auto named = dynamic_cast<TfrxCollection*>(collection);
  auto ancestorNamed = dynamic_cast<TfrxCollection*>(ancestorCollection);
  for (int i = 0; i < collection->Count(); ++i) {
    TCollectionItem* item = collection->Items(i);
    TfrxCollectionItem* ancestorItem = nullptr;
    // Matching by name needs both collections to be TfrxCollection and the item to be a
    // TfrxCollectionItem; otherwise every item is written in full.
    if (named != nullptr && ancestorNamed != nullptr)
      if (auto namedItem = dynamic_cast<TfrxCollectionItem*>(item))
        ancestorItem = ancestorNamed->FindByName(namedItem->InheritedName());
    String text;
    if (ancestorItem != nullptr)
      text = u" InheritedName=\"" + EncodeXMLText(ancestorItem->InheritedName()) + u"\"";
    text += serializer->ObjToXML(item, {}, ancestorItem);
    // The InheritedName attribute goes ahead of the serialized properties, and the whole string
    // becomes the text of the "item" element.
    element->Add(u"item")->SetText(text);
  }
}

void ReadCollectionFromXML(TCollection* collection, TfrxXMLItem* item, TfrxComponent* component,
                           TCollection* ancestorCollection) {
  TCollectionSerializer serializer(component);
  auto named = dynamic_cast<TfrxCollection*>(collection);
  // Name matching applies only when reading an ancestor component that has both a named collection
  // and an ancestor collection.
  const bool matchByName = component != nullptr && component->IsAncestor() && named != nullptr &&
                           ancestorCollection != nullptr;
  for (int i = 0; i < item->Count(); ++i) {
    TfrxXMLItem* child = item->Items(i);
    if (matchByName) {
      String name = DecodeXMLText(child->Prop(u"InheritedName"));
      if (!name.empty()) {
        if (TfrxCollectionItem* found = named->FindByName(name)) {
          serializer->XMLToObj(child->Text(), found);
          found->SetIsInherited(true);
        }
        // A named child whose item is not in the collection is skipped rather than added. Only
        // unnamed children fall through to be appended.
        continue;
      }
    }
    // Add fires Notify, so the new item receives a unique name before its properties are read.
    serializer->XMLToObj(child->Text(), collection->Add());
  }
}

// ---- Form resources

void WriteCollectionToStream(TCollection* collection, TWriter& writer, TfrxComponent* component) {
  // With no component, or when not writing report XML, the standard collection form is used.
  if (component == nullptr || !component->IsWriting()) {
    writer.WriteCollection(collection);
    return;
  }
  TCollectionSerializer serializer(component);
  writer.WriteListBegin();
  for (int i = 0; i < collection->Count(); ++i) {
    // Each item is written as its own nested list holding one string of attribute text.
    writer.WriteListBegin();
    writer.WriteString(serializer->ObjToXML(collection->Items(i)));
    writer.WriteListEnd();
  }
  writer.WriteListEnd();
}

void ReadCollectionFromStream(TCollection* collection, TReader& reader, TfrxComponent* component) {
  // The form is detected from the next value, so both stored forms can be read back.
  if (reader.NextValue() == vaCollection) {
    reader.ReadCollection(collection);
    for (int i = 0; i < collection->Count(); ++i) RestoreStrings(collection->Items(i));
    return;
  }
  TCollectionSerializer serializer(component);
  reader.ReadListBegin();
  // Unlike ReadCollectionFromXML, this path clears the collection before reading.
  collection->Clear();
  while (!reader.EndOfList()) {
    reader.ReadListBegin();
    TCollectionItem* item = collection->Add();
    String text = reader.ReadString();
    // An own serializer reads the text through ReadPersistentStr with the report. A borrowed
    // serializer parses it directly with XMLToObj.
    if (serializer.IsOwn())
      serializer->ReadPersistentStr(serializer.Report(), item, text);
    else
      serializer->XMLToObj(text, item);
    reader.ReadListEnd();
  }
  reader.ReadListEnd();
}
