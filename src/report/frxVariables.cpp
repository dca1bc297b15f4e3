// Report variables with their categories, the variables file, the global variables and the
// scripts' associative array.
#include "report/frxVariables.h"

#include <memory>

#include "base/strutils.h"
#include "report/frxXML.h"
#include "report/frxXMLSerializer.h"

namespace {

// A category header is an ordinary item whose name starts with a space, so the category "Totals"
// is stored as the item " Totals"; an empty name is never a header.
bool IsHeader(const TfrxVariable* item) { return item->Name().starts_with(u' '); }

// At namespace scope, so that it outlives the shut-down registered with atexit.
std::unique_ptr<TfrxVariables> gGlobalVariables;

// Returns the owning pointer itself, so GlobalVariables can create the object lazily and
// FreeGlobalVariables can reset it.
std::unique_ptr<TfrxVariables>& GlobalVariablesSlot() { return gGlobalVariables; }

}  // namespace

// ---- TfrxVariable

String TfrxVariable::InheritedName() const {
  // A variable without a name falls back to the base's inherited name.
  return FName.empty() ? inherited::InheritedName() : FName;
}

void TfrxVariable::Assign(const TPersistent* source) {
  auto from = dynamic_cast<const TfrxVariable*>(source);
  // A source that is not a TfrxVariable leaves this item unchanged.
  if (from == nullptr) return;
  FName = from->FName;
  FValue = from->FValue;
  SetIsInherited(from->IsInherited());
}

void TfrxVariable::Published(TPublished<TfrxVariable>& p) {
  p.Property(u"Name", &TfrxVariable::Name, &TfrxVariable::SetName);
  p.Property(u"Value", &TfrxVariable::Value, &TfrxVariable::SetValue);
}

// ---- TfrxVariables

int TfrxVariables::IndexOf(StringView name) const {
  // A linear scan over every item, headers included, so a name beginning with a space can match a
  // header.
  for (int i = 0; i < Count(); ++i)
    if (SameText(Items(i)->Name(), name)) return i;
  return -1;
}

Variant TfrxVariables::Get(StringView name) const {
  int index = IndexOf(name);
  // A missing name and a variable holding Null give the same result.
  return index >= 0 ? Items(index)->Value() : Null();
}

void TfrxVariables::Set(const String& name, const Variant& value) {
  int index = IndexOf(name);
  // A new variable is appended at the very end, so it joins the run of the last category, if there
  // is one.
  TfrxVariable* item = index >= 0 ? Items(index) : Add();
  item->SetName(name);
  item->SetValue(value);
}

int TfrxVariables::HeaderIndex(StringView category) const {
  return IndexOf(u" " + String(category));
}

// Stops at the end of the list, at an item with an empty name, or at a header; with the items "
// A", "x", "y", " B", RunEnd(1) is 3.
int TfrxVariables::RunEnd(int index) const {
  while (index < Count() && !Items(index)->Name().empty() && !IsHeader(Items(index))) ++index;
  return index;
}

void TfrxVariables::AddVariable(const String& category, const String& name,
                                const Variant& value) {
  int header = HeaderIndex(category);
  if (header < 0) return;
  // The lookup spans all categories: a variable found in another category keeps its place and only
  // takes the new value.
  int existing = IndexOf(name);
  if (existing >= 0) {
    Items(existing)->SetValue(value);
    return;
  }
  // With the items " A", "x", " B", adding "w" to "A" gives at = 2, so "w" goes in before " B";
  // when the run reaches the end of the list, the item is appended instead.
  int at = RunEnd(header + 1);
  TfrxVariable* item = at < Count() ? Insert(at) : Add();
  item->SetName(name);
  item->SetValue(value);
}

void TfrxVariables::DeleteVariable(StringView name) {
  int index = IndexOf(name);
  if (index >= 0) Delete(index);
}

void TfrxVariables::DeleteCategory(StringView name) {
  int header = HeaderIndex(name);
  if (header < 0) return;
  int end = RunEnd(header + 1);
  BeginUpdate();
  // Deleting from the last index down keeps the lower indexes valid, and the header itself goes
  // last.
  for (int i = end - 1; i >= header; --i) Delete(i);
  EndUpdate();
}

void TfrxVariables::GetCategoriesList(TStrings& list, bool clearList) const {
  // With clearList false, the names are added after what the list already holds.
  if (clearList) list.Clear();
  for (int i = 0; i < Count(); ++i)
    if (IsHeader(Items(i))) list.Add(Items(i)->Name().substr(1, 255));
}

void TfrxVariables::GetVariablesList(StringView category, TStrings& list) const {
  list.Clear();
  int start = 0;
  if (!category.empty()) {
    int header = HeaderIndex(category);
    // An unknown category leaves the list empty, since it was cleared above.
    if (header < 0) return;
    start = header + 1;
  }
  // With the items "x", " A", "y", an empty category lists only "x".
  for (int i = start, end = RunEnd(start); i < end; ++i) list.Add(Items(i)->Name());
}

void TfrxVariables::LoadFromFile(const String& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TfrxVariables::LoadFromStream(TStream& stream) {
  // Cleared before parsing, so a document with another root, or one that fails to load, leaves no
  // old variables behind.
  Clear();
  TfrxXMLDocument document;
  document.LoadFromStream(stream);
  if (SameText(document.Root().Name(), u"variables"))
    LoadFromXMLItem(&document.Root(), document.OldVersion());
}

void TfrxVariables::LoadFromXMLItem(TfrxXMLItem* item, bool oldXMLFormat) {
  // Cleared again because callers can reach this directly with an XML item.
  Clear();
  TfrxXMLSerializer serializer(nullptr);
  serializer.SetOldFormat(oldXMLFormat);
  // Only children named "item" are read, each into a new variable in document order; headers come
  // back as ordinary items.
  for (int i = 0; i < item->Count(); ++i)
    if (SameText(item->Items(i)->Name(), u"item"))
      serializer.XMLToObj(item->Items(i)->Text(), Add());
}

void TfrxVariables::SaveToFile(const String& fileName) {
  // The whole document is made before the file is touched; the document then writes it beside
  // the target and replaces the target only when complete.
  TfrxXMLDocument document;
  document.SetAutoIndent(true);
  SaveToXMLItem(&document.Root());
  document.SaveToFile(fileName);
}

void TfrxVariables::SaveToStream(TStream& stream) {
  TfrxXMLDocument document;
  document.SetAutoIndent(true);
  SaveToXMLItem(&document.Root());
  document.SaveToStream(stream);
}

void TfrxVariables::SaveToXMLItem(TfrxXMLItem* item) {
  // The root is renamed "variables" so that LoadFromStream accepts the saved document.
  item->SetName(u"variables");
  TfrxXMLSerializer serializer(nullptr);
  for (int i = 0; i < Count(); ++i) item->Add(u"item")->SetText(serializer.ObjToXML(Items(i)));
}

// ---- TfrxArray

int TfrxArray::IndexOf(const Variant& name) const {
  // Keys are compared as text, so the number 1 and the string "1" find the same item.
  String key = VarToStr(name);
  for (int i = 0; i < Count(); ++i)
    if (SameText(static_cast<TfrxVariable*>(Items(i))->Name(), key)) return i;
  return -1;
}

Variant TfrxArray::Get(const Variant& name) const {
  int index = IndexOf(name);
  return index >= 0 ? static_cast<TfrxVariable*>(Items(index))->Value() : Null();
}

void TfrxArray::Set(const Variant& name, const Variant& value) {
  int index = IndexOf(name);
  TfrxVariable* item;
  if (index >= 0) {
    item = static_cast<TfrxVariable*>(Items(index));
  } else {
    item = static_cast<TfrxVariable*>(Add());
    // Only a new item takes the key's text; an existing item keeps the case it was stored with.
    item->SetName(VarToStr(name));
  }
  item->SetValue(value);
}

// ---- Global variables

TfrxVariables& GlobalVariables() {
  auto& slot = GlobalVariablesSlot();
  // Created on the first call; after FreeGlobalVariables, the next call makes a new, empty list.
  if (slot == nullptr) slot = std::make_unique<TfrxVariables>();
  return *slot;
}

void CreateGlobalVariables() { GlobalVariables(); }

void FreeGlobalVariables() { GlobalVariablesSlot().reset(); }
