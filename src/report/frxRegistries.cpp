// Registries of report object classes, export filters and property editors.
#include "report/frxRegistries.h"

#include <memory>

#include "base/strutils.h"
#include "report/frxDataSet.h"

namespace {

// The three registries are created by the accessor functions below on first call and destroyed
// together by FreeReportRegistries; an accessor called after freeing makes a new, empty registry.
std::unique_ptr<TfrxObjectCollection> gObjects;
std::unique_ptr<TfrxExportFilterCollection> gFilters;
std::unique_ptr<TfrxPropertyEditorCollection> gEditors;

// Dialog controls are windows and exist only in the Windows build, so the class is known by name.
bool InheritsFromNamed(TClass c, StringView name) {
  // Walks from the class up through each ancestor, comparing class names with ==, so the match is
  // exact and case-sensitive; a nullptr class yields false.
  for (; c != nullptr; c = c->ClassParent())
    if (c->ClassName() == name) return true;
  return false;
}

// The checks run in order, so a class that is both a dataset and a dialog component gets ctData;
// any class matching neither falls to ctReport. Only called with a non-null class.
TfrxObjectCategories CategoryOf(TClass c) {
  if (c->InheritsFrom(TfrxDataSet::StaticClass()) ||
      c->InheritsFrom(TfrxCustomDatabase::StaticClass()))
    return {ctData};
  if (InheritsFromNamed(c, u"TfrxDialogControl") ||
      c->InheritsFrom(TfrxDialogComponent::StaticClass()))
    return {ctDialog};
  return {ctReport};
}

}  // namespace

TfrxObjectCollection& ReportObjects() {
  if (!gObjects) gObjects = std::make_unique<TfrxObjectCollection>();
  return *gObjects;
}

TfrxExportFilterCollection& ExportFilters() {
  if (!gFilters) gFilters = std::make_unique<TfrxExportFilterCollection>();
  return *gFilters;
}

TfrxPropertyEditorCollection& PropertyEditors() {
  if (!gEditors) gEditors = std::make_unique<TfrxPropertyEditorCollection>();
  return *gEditors;
}

void FreeReportRegistries() {
  gEditors.reset();
  gFilters.reset();
  gObjects.reset();
}

// ---- Report objects

TfrxObjectItem* TfrxObjectCollection::Items(int index) const {
  return static_cast<TfrxObjectItem*>(TCollection::Items(index));
}

// A duplicate needs both ClassRef and Flags equal, so one class may appear several times with
// different flags. Category entries (nullptr class) skip the duplicate check and the registration
// by name, and keep the category set they are given.
void TfrxObjectCollection::RegisterObject1(TClass classRef, TBitmap* buttonBmp,
                                           TfrxObjectCategories category, int imageIndex,
                                           std::uint16_t flags, const String& categoryName,
                                           const String& hint) {
  if (classRef != nullptr) {
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->ClassRef == classRef && Items(i)->Flags == flags) return;
    RegisterClass(classRef);
    if (category.Empty()) category = CategoryOf(classRef);
  }
  auto* item = static_cast<TfrxObjectItem*>(Add());
  item->ClassRef = classRef;
  item->ButtonBmp = buttonBmp;
  item->ButtonImageIndex = imageIndex;
  item->ButtonHint = hint;
  item->CategoryName = categoryName;
  item->Flags = flags;
  item->Category = category;
}

void TfrxObjectCollection::RegisterObject(TClass classRef, TBitmap* buttonBmp,
                                          const String& categoryName) {
  RegisterObject1(classRef, buttonBmp, {}, -1, 0, categoryName, {});
}

void TfrxObjectCollection::RegisterCategory(const String& categoryName, TBitmap* buttonBmp,
                                            int imageIndex, const String& hint) {
  RegisterObject1(nullptr, buttonBmp, {}, imageIndex, 0, categoryName, hint);
}

// Walks backwards so that Delete(i) shifts only items already visited; passing nullptr removes
// every category entry.
void TfrxObjectCollection::Unregister(TClass classRef) {
  for (int i = Count(); i-- > 0;)
    if (Items(i)->ClassRef == classRef) Delete(i);
}

// Linear scan from the front; passing nullptr finds the first category entry.
TfrxObjectItem* TfrxObjectCollection::FindClass(TClass classRef) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->ClassRef == classRef) return Items(i);
  return nullptr;
}

// ---- Export filters

TfrxExportFilterItem* TfrxExportFilterCollection::Items(int index) const {
  return static_cast<TfrxExportFilterItem*>(TCollection::Items(index));
}

void TfrxExportFilterCollection::Register(TfrxCustomExportFilter* filter) {
  if (filter == nullptr) return;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Filter == filter) return;
  static_cast<TfrxExportFilterItem*>(Add())->Filter = filter;
}

// Removes every item holding the filter, scanning backwards because Delete shifts the later items.
void TfrxExportFilterCollection::Unregister(TfrxCustomExportFilter* filter) {
  for (int i = Count(); i-- > 0;)
    if (Items(i)->Filter == filter) Delete(i);
}

// ---- Property editors

TfrxPropertyEditorItem* TfrxPropertyEditorCollection::Items(int index) const {
  return static_cast<TfrxPropertyEditorItem*>(TCollection::Items(index));
}

// No duplicate check: registering the same entry twice adds a second item, and the later one is
// found first by the backwards search in GetPropertyEditor.
void TfrxPropertyEditorCollection::Register(const TTypeInfo* propertyType, TClass componentClass,
                                            const String& propertyName, TClass editorClass) {
  auto* item = static_cast<TfrxPropertyEditorItem*>(Add());
  item->PropertyType = propertyType;
  item->ComponentClass = componentClass;
  item->PropertyName = propertyName;
  item->EditorClass = editorClass;
}

// The event editor item has no type, class or name, so the search loop in GetPropertyEditor never
// matches it; only its index is used. Calling again records the newer index and leaves the older
// item in place.
void TfrxPropertyEditorCollection::RegisterEventEditor(TClass editorClass) {
  Register(nullptr, nullptr, {}, editorClass);
  FEventEditorItem = Count() - 1;
}

// Keeps FEventEditorItem on the same item while deletions shift indices. It becomes -1 when its
// own item goes and drops by one for each deleted item before it. Example: event editor at 5,
// deleting items 3 and 2 leaves it at 3.
void TfrxPropertyEditorCollection::UnRegister(TClass editorClass) {
  for (int i = Count(); i-- > 0;) {
    if (Items(i)->EditorClass != editorClass) continue;
    Delete(i);
    if (FEventEditorItem == i)
      FEventEditorItem = -1;
    else if (FEventEditorItem > i)
      --FEventEditorItem;
  }
}

// propertyType must be non-null, as its Name() is read first. A name of at least 9 characters that
// starts with "tfrx" and ends with "event" in any case, such as "TfrxNotifyEvent", returns
// FEventEditorItem at once, which is -1 when no event editor is registered.
int TfrxPropertyEditorCollection::GetPropertyEditor(const TTypeInfo* propertyType,
                                                    const TObject* component,
                                                    const String& propertyName) const {
  const String& typeName = propertyType->Name();
  if (typeName.size() >= 9 && SameText(StringView(typeName).substr(0, 4), u"tfrx") &&
      SameText(StringView(typeName).substr(typeName.size() - 5), u"event"))
    return FEventEditorItem;
  int typeOnly = -1;
  // Scanning from the end, the first exact match returns. A type entry with a name must also match
  // the name, ignoring case. A type entry without a name is remembered, and each later hit
  // overwrites it, so the lowest index is kept. Class entries ignore PropertyType: any component
  // inheriting the class with a property of the same name matches. A null component skips all
  // class entries.
  for (int i = Count(); i-- > 0;) {
    const TfrxPropertyEditorItem* item = Items(i);
    if (item->ComponentClass == nullptr) {
      if (item->PropertyType != propertyType) continue;
      if (item->PropertyName.empty())
        typeOnly = i;
      else if (SameText(item->PropertyName, propertyName))
        return i;
    } else if (component != nullptr && component->InheritsFrom(item->ComponentClass) &&
               SameText(item->PropertyName, propertyName)) {
      return i;
    }
  }
  return typeOnly;
}
