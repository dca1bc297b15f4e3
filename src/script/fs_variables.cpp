// Item lists, the base entry, typed and string variables, parameters and running a script
// procedure.
#include "script/fs_variables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <typeinfo>

#include "base/strutils.h"
#include "base/variant_text.h"
#include "script/fs_call.h"

// TfsItemList

TfsItemList::~TfsItemList() { TfsItemList::Clear(); }

// The list is emptied before any item is freed, so code that reaches this list from an item's
// destructor finds no freed entries. Items are freed in list order.
void TfsItemList::Clear() {
  std::vector<TObject*> items;
  items.swap(FItems);
  for (TObject* item : items) delete item;
}

// Only the first occurrence is taken out, and the object is not freed. A pointer that is not in
// the list is ignored.
void TfsItemList::Remove(TObject* item) {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it != FItems.end()) FItems.erase(it);
}

// TfsCustomVariable

TfsCustomVariable::TfsCustomVariable(const String& name, TfsVarType typ, const String& typeName)
    : FName(name), FUppercaseName(AnsiUpperCase(name)), FTyp(typ), FTypeName(typeName) {}

// Classes and enumerations give the stored type name. fvtVariant and fvtConstructor fall to the
// default and give "Variant".
String TfsCustomVariable::GetFullTypeName() const {
  switch (FTyp) {
    case fvtInt: return u"Integer";
    case fvtBool: return u"Boolean";
    case fvtFloat: return u"Extended";
    case fvtChar: return u"Char";
    case fvtString: return u"String";
    case fvtClass:
    case fvtEnum: return FTypeName;
    case fvtArray: return u"Array";
    case fvtInt64: return u"Int64";
    default: return u"Variant";
  }
}

// The dynamic type must match exactly, so derived classes give false. A TfsStringVariable keeps
// its text in FStr rather than FValue, and reading a TfsProcVariable runs it.
bool TfsCustomVariable::ReadsStoredValue() const {
  const std::type_info& kind = typeid(*this);
  return kind == typeid(TfsVariable) || kind == typeid(TfsParamItem) ||
         kind == typeid(TfsCustomVariable);
}

// Every parameter not marked optional is counted, wherever it stands in the list.
int TfsCustomVariable::GetNumberOfRequiredParams() const {
  int count = 0;
  for (int i = 0; i < Count(); ++i)
    if (!Params(i)->IsOptional()) ++count;
  return count;
}

// A read-only entry ignores the write silently and throws nothing.
void TfsCustomVariable::WriteValue(const Variant& value) {
  if (!FIsReadOnly) FValue = value;
}

Variant TfsCustomVariable::ReadValue() { return FValue; }

// For example, a TfsVariable of type fvtVariant or fvtChar gives true. One of type fvtInt gives
// false, because its WriteValue converts through AsInteger.
bool TfsCustomVariable::WritesAsGiven() const {
  if (!ReadsStoredValue()) return false;
  switch (FTyp) {  // the types that TfsVariable::WriteValue below converts to
    case fvtInt:
    case fvtBool:
    case fvtFloat:
    case fvtString:
    case fvtInt64: return false;
    default: return true;
  }
}

// TfsVariable

void TfsVariable::WriteValue(const Variant& value) {
  if (FIsReadOnly) return;
  switch (FTyp) {
    case fvtInt: FValue = value.AsInteger(); break;
    case fvtBool: FValue = value.AsBoolean(); break;
    case fvtFloat:
      // A Date variant is kept as it is in an Extended variable; any other value is stored as a
      // Double.
      FValue = VarType(value) == varDate ? value : Variant(value.AsDouble());
      break;
    case fvtString: FValue = value.AsString(); break;
    case fvtInt64: FValue = value.AsInt64(); break;
    default: FValue = value; break;
  }
}

// `stored` is taken by value, so the supplier's answer cannot change the field it came from. A
// Null answer keeps the stored value.
Variant TfsVariable::Supplied(Variant stored) const {
  if (FOnGetVarValue) {
    Variant supplied = FOnGetVarValue(FName, FTyp, stored);
    if (!VarIsNull(supplied)) return supplied;
  }
  return stored;
}

Variant TfsVariable::ReadValue() { return Supplied(FValue); }

// TfsStringVariable

void TfsStringVariable::WriteValue(const Variant& value) {
  // A text is copied into the buffer the variable has: converting it first made a copy more.
  if (const String* text = VarTextOf(value))
    FStr = *text;
  else
    FStr = value.AsString();
}

// The value lives in FStr, so FValue is not read here.
Variant TfsStringVariable::ReadValue() { return Supplied(FStr); }

// TfsParamItem

TfsParamItem::TfsParamItem(const String& name, TfsVarType typ, const String& typeName,
                           bool isOptional, bool isVarParam)
    : TfsCustomVariable(name, typ, typeName), FIsOptional(isOptional), FIsVarParam(isVarParam) {}

// TfsProcVariable

TfsProcVariable::TfsProcVariable(const String& name, TfsVarType typ, const String& typeName,
                                 TfsScript* parent, bool isFunc)
    : TfsCustomVariable(name, typ, typeName), FIsFunc(isFunc), FProgram(new TfsScript(nullptr)) {
  // The base WriteValue then ignores writes, so assigning to a procedure's name does not store a
  // value.
  FIsReadOnly = true;
  FProgram->SetParent(parent);
}

TfsProcVariable::~TfsProcVariable() {
  // The parameters are entries of the scope too: take them out before either frees them.
  for (int i = 0; i < Count(); ++i) FProgram->Remove(Item(i));
  // The scope is freed only after the loop above, so each parameter is freed once, by this entry's
  // own item list.
  delete FProgram;
}

void TfsProcVariable::CompileFrame() {
  // The scope's count is recorded with the frame, which belongs to the scope as it was when
  // compiled.
  FFrameOf = FProgram->Count();
  FFrame = CompileFrameBody(this);
}

TfsProcVariable::TSavedStack::~TSavedStack() {
  // Only [Data, Top) holds constructed values. The rest is raw memory, freed without destruction.
  std::destroy(Data, Top);
  ::operator delete(Data);
}

void TfsProcVariable::TSavedStack::Grow(std::size_t more) {
  const auto size = static_cast<std::size_t>(Top - Data);
  // For example, with 40 saved and 3 more needed the capacity becomes max(64, 86) = 86. Pointers
  // into the old block are invalid afterwards.
  const std::size_t capacity = std::max<std::size_t>(64, 2 * (size + more));
  auto data = static_cast<TSavedLocal*>(::operator new(capacity * sizeof(TSavedLocal)));
  std::uninitialized_move(Data, Top, data);
  std::destroy(Data, Top);
  ::operator delete(Data);
  Data = data;
  Top = data + size;
  End = data + capacity;
}

void TfsProcVariable::TScalarStack::Grow(std::size_t more) {
  const auto size = static_cast<std::size_t>(Top - Data);
  const std::size_t capacity = std::max<std::size_t>(64, 2 * (size + more));
  auto data = static_cast<TSavedScalar*>(::operator new(capacity * sizeof(TSavedScalar)));
  // The records are plain data, so a byte copy moves them. The size check avoids copying from a
  // null Data on the first growth.
  if (size != 0) std::memcpy(data, Data, size * sizeof(TSavedScalar));
  ::operator delete(Data);
  Data = data;
  Top = data + size;
  End = data + capacity;
}

const std::vector<TfsProcVariable::TLocal>& TfsProcVariable::GatherLocals() {
  FLocals.clear();
  FLocalsHaveText = false;
  for (int i = 0; i < FProgram->Count(); ++i) {
    auto entry = dynamic_cast<TfsCustomVariable*>(FProgram->Items(i));
    // Items that are not variables are skipped, and so are nested procedures.
    if (entry == nullptr || dynamic_cast<TfsProcVariable*>(entry) != nullptr) continue;
    FLocals.push_back({entry, dynamic_cast<TfsStringVariable*>(entry)});
    FLocalsHaveText = FLocalsHaveText || FLocals.back().Text != nullptr;
  }
  FScalarLocals.clear();
  for (const TLocal& local : FLocals) {
    const TfsVarType typ = local.Entry->Typ();
    // One local that is a string, or that is not Integer or Boolean, empties the scalar list. One
    // Extended among Integers, for example, leaves ScalarLocals empty.
    if (local.Text != nullptr || (typ != fvtInt && typ != fvtBool)) {
      FScalarLocals.clear();
      break;
    }
    FScalarLocals.push_back({local.Entry->PValue(), typ == fvtInt ? varInteger : varBoolean});
  }
  // Locals reuses this list until the scope's count changes.
  FLocalsOf = FProgram->Count();
  return FLocals;
}

void TfsProcVariable::FirstResetResult(TfsCustomVariable* result) {
  // The first reset goes through the overridable write. The value it leaves is cached only for an
  // exact, writable TfsVariable, so that later ResetResult calls copy it.
  result->SetValue(Unassigned());
  if (typeid(*result) == typeid(TfsVariable) && !result->IsReadOnly()) {
    FResetValue = *result->PValue();
    FResetOf = result;
  }
}

Variant TfsProcVariable::Run() {
  // The identity reader returns a copy of the Result's value.
  return RunThen([](const Variant& value) { return value; });
}
