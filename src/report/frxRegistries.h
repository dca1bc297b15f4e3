// The process-wide registries of the report engine: report object classes by category, the
// export filters alive in the process, and property editors by property type for a designer.
#pragma once

#include <cstdint>

#include "base/collection.h"
#include "base/typinfo.h"

class TBitmap;
class TfrxCustomExportFilter;

VELMORA_ENUM(TfrxObjectCategory, ctData, ctReport, ctDialog, ctDMP);
VELMORA_SET(TfrxObjectCategories, TfrxObjectCategory);

class TfrxObjectItem : public TCollectionItem {
  VELMORA_CLASS(TfrxObjectItem, TCollectionItem)

 public:
  explicit TfrxObjectItem(TCollection* collection) : TCollectionItem(collection) {}

  TClass ClassRef = nullptr;  // nullptr for a category entry
  TBitmap* ButtonBmp = nullptr;
  int ButtonImageIndex = -1;
  String ButtonHint;
  String CategoryName;
  std::uint16_t Flags = 0;
  TfrxObjectCategories Category;
};

class TfrxObjectCollection : public TCollection {
  VELMORA_CLASS(TfrxObjectCollection, TCollection)

 public:
  TfrxObjectCollection() : TCollection(TfrxObjectItem::StaticClass()) {}

  // Appends an item, unless the class is already there with the same flags. A class is also
  // registered by name for stored reports; an empty category set is worked out from the class.
  void RegisterObject1(TClass classRef, TBitmap* buttonBmp, TfrxObjectCategories category,
                       int imageIndex, std::uint16_t flags, const String& categoryName,
                       const String& hint);
  void RegisterObject(TClass classRef, TBitmap* buttonBmp, const String& categoryName);
  void RegisterCategory(const String& categoryName, TBitmap* buttonBmp, int imageIndex,
                        const String& hint);
  // Removes every item of the class.
  void Unregister(TClass classRef);
  TfrxObjectItem* Items(int index) const;
  // The first item of exactly this class; nullptr when none.
  TfrxObjectItem* FindClass(TClass classRef) const;
};

class TfrxExportFilterItem : public TCollectionItem {
  VELMORA_CLASS(TfrxExportFilterItem, TCollectionItem)

 public:
  explicit TfrxExportFilterItem(TCollection* collection) : TCollectionItem(collection) {}
  TfrxCustomExportFilter* Filter = nullptr;
};

class TfrxExportFilterCollection : public TCollection {
  VELMORA_CLASS(TfrxExportFilterCollection, TCollection)

 public:
  TfrxExportFilterCollection() : TCollection(TfrxExportFilterItem::StaticClass()) {}

  // nullptr and a filter already registered are ignored.
  void Register(TfrxCustomExportFilter* filter);
  void Unregister(TfrxCustomExportFilter* filter);
  // EListError outside 0 .. Count - 1.
  TfrxExportFilterItem* Items(int index) const;
};

class TfrxPropertyEditorItem : public TCollectionItem {
  VELMORA_CLASS(TfrxPropertyEditorItem, TCollectionItem)

 public:
  explicit TfrxPropertyEditorItem(TCollection* collection) : TCollectionItem(collection) {}

  const TTypeInfo* PropertyType = nullptr;
  TClass ComponentClass = nullptr;
  String PropertyName;
  TClass EditorClass = nullptr;
};

class TfrxPropertyEditorCollection : public TCollection {
  VELMORA_CLASS(TfrxPropertyEditorCollection, TCollection)

 public:
  TfrxPropertyEditorCollection() : TCollection(TfrxPropertyEditorItem::StaticClass()) {}

  void Register(const TTypeInfo* propertyType, TClass componentClass, const String& propertyName,
                TClass editorClass);
  // The editor of every "Tfrx...Event" property type.
  void RegisterEventEditor(TClass editorClass);
  void UnRegister(TClass editorClass);
  // The index of the editor for the property, or -1: an exact match of type or class and name
  // wins, searching from the last registered; else the earliest editor of the type alone.
  int GetPropertyEditor(const TTypeInfo* propertyType, const TObject* component,
                        const String& propertyName) const;
  TfrxPropertyEditorItem* Items(int index) const;
  int EventEditorItem() const { return FEventEditorItem; }

 private:
  int FEventEditorItem = -1;
};

// The registries, made on first use and freed at shut-down.
TfrxObjectCollection& ReportObjects();
TfrxExportFilterCollection& ExportFilters();
TfrxPropertyEditorCollection& PropertyEditors();
void FreeReportRegistries();
