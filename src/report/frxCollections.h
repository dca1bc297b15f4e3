// Named collections of a report (datasets, variables, styles, a memo's highlights and formats):
// items with a name that matches them across an inherited report and its ancestor, and the four
// routines that store a collection in report XML and in form resources.
#pragma once

#include "base/collection.h"
#include "base/filer.h"

class TfrxComponent;
class TfrxXMLItem;

class TfrxCollectionItem : public TCollectionItem {
  VELMORA_CLASS(TfrxCollectionItem, TCollectionItem)

 public:
  explicit TfrxCollectionItem(TCollection* collection) : TCollectionItem(collection) {}

  // The item's identifying name; items that have a name of their own answer with it.
  virtual String InheritedName() const { return FInheritedName; }
  virtual void SetInheritedName(const String& value) { FInheritedName = value; }
  // Matched to an item of the ancestor report when read.
  bool IsInherited() const { return FIsInherited; }
  void SetIsInherited(bool value) { FIsInherited = value; }
  // Gives the item the first name of its class name and a number that no item of its
  // collection has (ignoring case).
  void CreateUniqueName();

  // The name never goes into form resources; the XML writer writes it where it matters.
  static void Published(TPublished<TfrxCollectionItem>& p);

 private:
  String FInheritedName;
  bool FIsInherited = false;
};

class TfrxCollection : public TCollection {
  VELMORA_CLASS(TfrxCollection, TCollection)

 public:
  using TCollection::TCollection;

  // Hooks for collections that store more than their items; empty here.
  virtual void SerializeProperties(TWriter&, TfrxCollection*, TPersistent*) {}
  virtual void DeserializeProperties(const String&, TReader&, TfrxCollection*) {}
  // The first item whose InheritedName is `name` exactly; nullptr when none.
  TfrxCollectionItem* FindByName(StringView name) const;

 protected:
  // A new item gets a unique name.
  void Notify(TCollectionItem* item, TCollectionNotification action) override;
};

// `component` is the object whose property holds the collection; its report's serializer is
// used while the report loads, otherwise one of their own with the report as owner.

// Adds an element `elementName` to `parentItem` with one child "item" per item; an item matched
// by name to an item of `ancestorCollection` starts with its " InheritedName" and holds only what
// differs from it.
void WriteCollectionToXML(TCollection* collection, const String& elementName,
                          TfrxXMLItem* parentItem, TCollection* ancestorCollection,
                          TfrxComponent* component);
// Reads the "item" children of `item` into the collection (not cleared first). While
// `component` comes from an ancestor report, a child naming an item of the collection by its
// InheritedName updates that item and marks it inherited.
void ReadCollectionFromXML(TCollection* collection, TfrxXMLItem* item, TfrxComponent* component,
                           TCollection* ancestorCollection);
// The form-resource value: while `component` is written as report XML, a list holding each
// item's attribute text; otherwise the standard collection value.
void WriteCollectionToStream(TCollection* collection, TWriter& writer, TfrxComponent* component);
// Reads either form. After the standard form, the strings of every item are restored: a code-1
// character followed by c stands for the character c + 128.
void ReadCollectionFromStream(TCollection* collection, TReader& reader, TfrxComponent* component);
