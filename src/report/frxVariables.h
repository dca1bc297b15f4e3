// Report variables: named values that expressions read, grouped into categories by header
// items whose name begins with a space, stored in a variables file; the process-wide global
// variables; and TfrxArray, the associative array of scripts.
#pragma once

#include "base/stringlist.h"
#include "report/frxCollections.h"

class TfrxXMLItem;

class TfrxVariable : public TfrxCollectionItem {
  VELMORA_CLASS(TfrxVariable, TfrxCollectionItem)

 public:
  explicit TfrxVariable(TCollection* collection) : TfrxCollectionItem(collection) {}

  const String& Name() const { return FName; }
  void SetName(const String& value) { FName = value; }
  const Variant& Value() const { return FValue; }
  void SetValue(const Variant& value) { FValue = value; }
  // Its name when it has one.
  String InheritedName() const override;
  // From another variable: name, value and the inherited flag; other sources are ignored.
  void Assign(const TPersistent* source) override;

  static void Published(TPublished<TfrxVariable>& p);

 private:
  String FName;
  Variant FValue = Null();
};

class TfrxVariables : public TfrxCollection {
  VELMORA_CLASS(TfrxVariables, TfrxCollection)

 public:
  TfrxVariables() : TfrxCollection(TfrxVariable::StaticClass()) {}

  TfrxVariable* Add() { return static_cast<TfrxVariable*>(TfrxCollection::Add()); }
  TfrxVariable* Insert(int index) { return static_cast<TfrxVariable*>(TfrxCollection::Insert(index)); }
  TfrxVariable* Items(int index) const {
    return static_cast<TfrxVariable*>(TfrxCollection::Items(index));
  }
  // The first item of that name, ignoring case; -1 when none.
  int IndexOf(StringView name) const;
  // The value of the variable of that name; Null when there is none.
  Variant Get(StringView name) const;
  // Sets its value, or appends a variable of that name.
  void Set(const String& name, const Variant& value);

  // In the category with the header " " + `category` (ignoring case; nothing happens without
  // one): a variable of that name anywhere gets the value, else a new one follows the last item
  // of the category.
  void AddVariable(const String& category, const String& name, const Variant& value);
  void DeleteVariable(StringView name);
  // The header and the items up to the next header (or an item without a name).
  void DeleteCategory(StringView name);
  // The names of the headers without their leading space, in order.
  void GetCategoriesList(TStrings& list, bool clearList = true) const;
  // The names of the items of a category; with an empty category, those before the first
  // header.
  void GetVariablesList(StringView category, TStrings& list) const;

  // The variables file: a document with the root "variables" and one element "item" per
  // variable. Loading a document with another root leaves the list empty.
  void LoadFromFile(const String& fileName);
  void LoadFromStream(TStream& stream);
  void LoadFromXMLItem(TfrxXMLItem* item, bool oldXMLFormat);
  // Writes a temporary file beside `fileName` and replaces the file only once the whole
  // document is written, so a failed save leaves the old file as it was.
  void SaveToFile(const String& fileName);
  void SaveToStream(TStream& stream);
  void SaveToXMLItem(TfrxXMLItem* item);

 private:
  // The index of the header of `category`, ignoring case; -1 when none.
  int HeaderIndex(StringView category) const;
  // The index after the run of items that starts at `index`.
  int RunEnd(int index) const;
};

// The associative array of scripts: keys are compared as text, ignoring case.
class TfrxArray : public TCollection {
  VELMORA_CLASS(TfrxArray, TCollection)

 public:
  TfrxArray() : TCollection(TfrxVariable::StaticClass()) {}

  int IndexOf(const Variant& name) const;
  // Null when the key is absent.
  Variant Get(const Variant& name) const;
  // Appends an item for an absent key.
  void Set(const Variant& name, const Variant& value);
};

// The process-wide variables that expressions read after the report's own; made at the report
// engine's start-up.
TfrxVariables& GlobalVariables();
void CreateGlobalVariables();
void FreeGlobalVariables();
