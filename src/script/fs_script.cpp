// The script component: symbol table, registrations, running state and debugging support;
// and the process-wide list of binding modules.
#include "script/fs_script.h"

#include <algorithm>

#include "base/strutils.h"
#include "script/fs_messages.h"
#include "script/fs_tools.h"

namespace {

// Only the address of this constant is used: fsRTTIMarker points at it, so the stamp differs from
// nullptr and from the address of any other object.
const char kRTTIMarker = 0;

// The pointer stays empty until CreateModuleList fills it, and FreeModuleList empties it again;
// ScriptModuleClasses reads through it and so gives nullptr outside that span.
std::unique_ptr<std::vector<TClass>>& ModuleList() {
  static std::unique_ptr<std::vector<TClass>> modules;
  return modules;
}

// Binding-module instances are recognized by their type, not by a stamp; AddRTTI stores them under
// the empty name.
bool IsModule(const TObject* item) { return dynamic_cast<const TfsRTTIModule*>(item) != nullptr; }

// An entry that is no TfsCustomVariable, such as a module instance, carries no stamp and reads as
// nullptr.
TfsAddedBy StampOf(const TObject* item) {
  auto entry = dynamic_cast<const TfsCustomVariable*>(item);
  return entry != nullptr ? entry->AddedBy() : nullptr;
}

}  // namespace

const TfsAddedBy fsRTTIMarker = &kRTTIMarker;

std::vector<TClass>* ScriptModuleClasses() { return ModuleList().get(); }

void fs_script_detail::CreateModuleList() {
  // A second call keeps the existing list and the classes already in it.
  if (!ModuleList()) ModuleList() = std::make_unique<std::vector<TClass>>();
}

void fs_script_detail::FreeModuleList() { ModuleList().reset(); }

// TfsScript

TfsScript::TfsScript(TComponent* owner)
    : TComponent(owner),
      FLines(std::make_unique<TStringList>()),
      FMacros(std::make_unique<TStringList>()),
      FStatement(std::make_unique<TfsStatement>(this, u"", u"")),
      FIncludePath(std::make_unique<TStringList>()) {
  FIncludePath->Add(u"");
}

TfsScript::~TfsScript() {
  // Going through SetOnRunLine lowers the process-wide handler count when this script had a
  // handler; assigning the field directly would leave the count too high.
  SetOnRunLine({});
  DestroyComponents();
  // Clear frees everything but module instances and RTTI-stamped entries, ClearRTTI frees those
  // when AddRTTI ran, and the last call frees whatever is left regardless of stamp.
  Clear();
  ClearRTTI();
  FreeEntries([](const TObject*, TfsAddedBy) { return true; }, nullptr);
}

void TfsScript::Published(TPublished<TfsScript>& p) {
  p.Property(u"Lines", &TfsScript::Lines, &TfsScript::SetLines);
  p.Property(u"SyntaxType", &TfsScript::FSyntaxType);
  p.Property(u"OnGetILUnit", &TfsScript::FOnGetILUnit);
  p.Property(u"OnGetUnit", &TfsScript::FOnGetUnit);
  p.Property(u"OnRunLine", &TfsScript::FOnRunLine, &TfsScript::SetOnRunLine);
  p.Property(u"OnGetVarValue", &TfsScript::FOnGetVarValue);
}

// The table

std::vector<TfsScript::TEntry>::const_iterator TfsScript::KeyEnd(const String& key) const {
  // upper_bound gives the first entry whose key is greater than `key`. Because Add inserts there,
  // equal keys stay in the order they were added. For keys A, B, B and key B it gives index 3, and
  // the newest B is at index 2.
  return std::upper_bound(FItems.begin(), FItems.end(), key,
                          [](const String& k, const TEntry& e) { return k < e.Key; });
}

void TfsScript::Add(const String& name, TObject* item) {
  // The entry takes the stamp in effect now; items that are not variables get none.
  if (auto entry = dynamic_cast<TfsCustomVariable*>(item)) entry->SetAddedBy(FAddedBy);
  String key = AnsiUpperCase(name);
  auto at = KeyEnd(key);
  // Inserting at KeyEnd keeps FItems sorted by key and puts the new entry after older entries with
  // the same key, where FindLocal looks first.
  FItems.insert(at, TEntry{std::move(key), item});
}

void TfsScript::Remove(TObject* item) {
  // Matches by pointer identity, not by name; only the first occurrence is taken out.
  auto it = std::find_if(FItems.begin(), FItems.end(),
                         [item](const TEntry& e) { return e.Item == item; });
  if (it == FItems.end()) throw EListError(u"The script does not hold this entry");
  FItems.erase(it);
}

void TfsScript::FreeEntries(bool (*doomed)(const TObject* item, TfsAddedBy owner),
                            TfsAddedBy owner) {
  // Walking from the back means erasing index i does not move entries not yet visited.
  for (int i = Count() - 1; i >= 0; --i) {
    // The bound check allows for the table having shrunk by more than one entry while an earlier
    // delete ran.
    if (i >= Count() || !doomed(FItems[i].Item, owner)) continue;
    TObject* item = FItems[i].Item;
    // The entry leaves the table before its object is deleted, so the table holds no pointer to an
    // object being destroyed.
    FItems.erase(FItems.begin() + i);
    delete item;
  }
}

void TfsScript::RemoveItems(TfsAddedBy owner) {
  FreeEntries(
      [](const TObject* item, TfsAddedBy stamp) {
        // Module instances are never freed here, even for a null owner: only TfsCustomVariable
        // entries qualify, and their stamp must equal `owner`.
        return dynamic_cast<const TfsCustomVariable*>(item) != nullptr && StampOf(item) == stamp;
      },
      owner);
}

void TfsScript::ClearRunState() {
  FStatement->Clear();
  FUnitLines.clear();
}

void TfsScript::ClearItems(TfsAddedBy owner) {
  RemoveItems(owner);
  ClearRunState();
}

void TfsScript::Clear() {
  FreeEntries(
      [](const TObject* item, TfsAddedBy) {
        // Module instances and RTTI-stamped entries survive, so FRTTIAdded stays true and AddRTTI
        // need not run again after Clear.
        return !IsModule(item) && StampOf(item) != fsRTTIMarker;
      },
      nullptr);
  ClearRunState();
  FErrorMsg.clear();
  FErrorPos.clear();
  FErrorUnit.clear();
}

void TfsScript::AddRTTI() {
  if (FRTTIAdded) return;
  const std::vector<TClass>* modules = ScriptModuleClasses();
  TfsAddedBy saved = FAddedBy;
  // Every variable that a module's constructor registers through Add is stamped with fsRTTIMarker,
  // which lets Clear keep it and ClearRTTI free it.
  FAddedBy = fsRTTIMarker;
  try {
    // Each module is constructed with this script and stored under the empty name, so name lookups
    // never return it. While the engine is stopped the list is nullptr, nothing is added, and the
    // flag is still set.
    if (modules != nullptr)
      for (TClass module : *modules) Add(u"", module->CreateInstance(this));
  } catch (...) {
    FAddedBy = saved;
    throw;
  }
  FAddedBy = nullptr;
  FRTTIAdded = true;
}

void TfsScript::ClearRTTI() {
  if (!FRTTIAdded) return;
  FreeEntries(
      [](const TObject* item, TfsAddedBy) {
        return IsModule(item) || StampOf(item) == fsRTTIMarker;
      },
      nullptr);
  FRTTIAdded = false;
}

// Lookup

TfsCustomVariable* TfsScript::FindLocal(StringView name) const {
  // Module instances are stored under the empty name, so an empty name would otherwise reach them.
  if (name.empty()) return nullptr;  // modules and adapters are never found by name
  String key = AnsiUpperCase(name);
  auto end = KeyEnd(key);
  // The entry before `end` holds the largest key not greater than `key`, and it counts only on an
  // exact match. When the newest entry of that name is not a TfsCustomVariable, the result is
  // nullptr.
  if (end == FItems.begin() || std::prev(end)->Key != key) return nullptr;
  return dynamic_cast<TfsCustomVariable*>(std::prev(end)->Item);
}

TfsCustomVariable* TfsScript::Find(StringView name) const {
  // Inner scopes come first, so a name in this script hides the same name in any parent.
  for (const TfsScript* scope = this; scope != nullptr; scope = scope->FParent)
    if (TfsCustomVariable* entry = scope->FindLocal(name)) return entry;
  return nullptr;
}

TfsClassVariable* TfsScript::FindClass(StringView name) const {
  return dynamic_cast<TfsClassVariable*>(Find(name));
}

String TfsScript::ClassNameOf(const TObject* object) const {
  const TClass own = object->ClassType();
  // This tests only that the class's own name is registered as some class; it does not check that
  // the registration refers to this class.
  if (FindClass(own->ClassName()) != nullptr) return own->ClassName();
  // Otherwise every scope's entries are searched for a class variable bound to exactly this class,
  // not to an ancestor, and its declared name is returned.
  for (const TfsScript* scope = this; scope != nullptr; scope = scope->FParent)
    for (const auto& entry : scope->FItems)
      if (auto c = dynamic_cast<TfsClassVariable*>(entry.Item); c != nullptr && c->ClassRef() == own)
        return c->Name();
  return own->ClassName();
}

// Registration

TfsClassVariable* TfsScript::AddClass(TClass aClass, const String& ancestor, const String& name) {
  const String declared = name.empty() ? String(aClass->ClassName()) : name;
  // Any visible entry of that name blocks the registration, whether or not it is a class, and the
  // caller then receives nullptr.
  if (Find(declared) != nullptr) return nullptr;
  auto entry = new TfsClassVariable(aClass, ancestor, this, declared);
  Add(declared, entry);
  // An ancestor that is not registered leaves the default property as the constructor set it.
  if (TfsClassVariable* parent = FindClass(ancestor)) entry->SetDefProperty(parent->DefProperty());
  return entry;
}

void TfsScript::AddConst(const String& name, const String& typ, const Variant& value) {
  // A name already visible in any scope is left unchanged, and no error is raised.
  if (Find(name) != nullptr) return;
  auto entry = new TfsVariable(name, TypeNameToVarType(typ, this), typ);
  Add(name, entry);
  entry->SetValue(value);
  entry->SetIsReadOnly(true);
}

void TfsScript::AddEnumValues(const String& typ, const String& names, bool asSet) {
  // Unlike AddConst, nothing here checks for existing names. The type name itself becomes an enum
  // entry, and each name follows it.
  Add(typ, new TfsVariable(typ, fvtEnum, typ));
  TStringList list;
  list.SetCommaText(names);
  std::int64_t value = asSet ? 1 : 0;
  for (int i = 0; i < list.Count(); ++i) {
    auto entry = new TfsVariable(list[i], fvtEnum, typ);
    Add(list[i], entry);
    entry->SetValue(value);
    entry->SetIsReadOnly(true);
    // Plain enums count 0, 1, 2, and so on. For "a,b,c" as a set, the values are a=1, b=2 and c=4.
    value = asSet ? value * 2 : value + 1;
  }
}

void TfsScript::AddEnum(const String& typ, const String& names) {
  AddEnumValues(typ, names, false);
}

void TfsScript::AddEnumSet(const String& typ, const String& names) {
  AddEnumValues(typ, names, true);
}

void TfsScript::AddComponent(TComponent* form) {
  // The class is registered only on the first call; later calls for the same class add only
  // components and the object.
  if (FindClass(form->ClassName()) == nullptr) {
    // Decided by the names in the ancestry, so that no window class is needed here.
    String ancestor;
    // The walk goes from the object's own class toward the root and stops at the first class that
    // bears one of the three names. A component with none of them in its ancestry is not
    // registered at all.
    for (TClass c = form->ClassType(); c != nullptr && ancestor.empty(); c = c->ClassParent())
      for (const char16_t* name : {u"TForm", u"TDataModule", u"TFrame"})
        if (c->ClassName() == name) ancestor = name;
    if (ancestor.empty()) return;
    AddClass(form->ClassType(), ancestor);
  }
  // The lookup is repeated because AddClass gives nullptr when the name is taken by a non-class
  // entry; in that case no components are added.
  if (TfsClassVariable* entry = FindClass(form->ClassName()))
    for (int i = 0; i < form->ComponentCount(); ++i) entry->AddComponent(form->Components(i));
  AddObject(form->Name(), form);
}

void TfsScript::AddForm(TComponent* form) { AddComponent(form); }

void TfsScript::AddMethod(const String& syntax, const TfsCallMethodNewEvent& callEvent,
                          const String& category, const String& description) {
  // The helper is built from the syntax text, and its Name is both the table key and the default
  // description.
  auto helper = new TfsMethodHelper(syntax, this);
  helper->SetOnCallNew(callEvent);
  helper->SetDescription(description.empty() ? helper->Name() : description);
  helper->SetCategory(category);
  Add(helper->Name(), helper);
}

void TfsScript::AddMethod(const String& syntax, const TfsCallMethodEvent& callEvent,
                          const String& category, const String& description) {
  auto helper = new TfsMethodHelper(syntax, this);
  helper->SetOnCall(callEvent);
  helper->SetDescription(description.empty() ? helper->Name() : description);
  helper->SetCategory(category);
  Add(helper->Name(), helper);
}

void TfsScript::AddObject(const String& name, TObject* obj) {
  AddVariable(name, obj->ClassName(), VarFromObject(obj));
}

void TfsScript::AddVariable(const String& name, const String& typ, const Variant& value) {
  // An existing name, in this script or in a parent, is left untouched.
  if (Find(name) != nullptr) return;
  auto entry = new TfsVariable(name, TypeNameToVarType(typ, this), typ);
  Add(name, entry);
  entry->SetValue(value);
  entry->SetOnGetVarValue(FOnGetVarValue);
}

void TfsScript::AddType(const String& typeName, TfsVarType parentType) {
  if (Find(typeName) == nullptr) Add(typeName, new TfsTypeVariable(typeName, parentType, u""));
}

void TfsScript::SetVariable(const String& name, const Variant& value) {
  // Because Find searches parents, an existing entry in a parent script is written there rather
  // than shadowed by a new local variable.
  if (TfsCustomVariable* entry = Find(name))
    entry->SetValue(value);
  else
    AddVariable(name, u"Variant", value);
}

// Running

void TfsScript::Execute() {
  // Only the exit and terminate flags are cleared before the run; break and continue keep their
  // values.
  FFlags.ExitCalled = false;
  FFlags.Terminated = false;
  FIsRunning = true;
  FMainProg = true;
  // The reset runs on both normal return and exception, so IsRunning is false afterwards either
  // way; FMainProg stays true.
  auto reset = [this] {
    FFlags.ExitCalled = false;
    FFlags.Terminated = false;
    FIsRunning = false;
  };
  try {
    FStatement->Execute();
  } catch (...) {
    reset();
    throw;
  }
  reset();
}

void TfsScript::Terminate() {
  FFlags.ExitCalled = true;
  FFlags.Terminated = true;
  // Only procedures in this script's own table are reached, not those of its parents.
  for (const TEntry& e : FItems)
    if (auto proc = dynamic_cast<TfsProcVariable*>(e.Item)) proc->Prog()->Terminate();
}

namespace {

// The number of values in `params`: the elements of a one-dimensional array, else none.
int ParamCount(const Variant& params) {
  // A scalar or a multi-dimensional value gives 0. A one-dimensional array with high bound 2 gives
  // 3.
  return VarArrayDimCount(params) == 1 ? VarArrayHighBound(params, 1) + 1 : 0;
}

}  // namespace

Variant TfsScript::CallFunction2(TfsProcVariable* func, const Variant& params) {
  // This covers names that are not procedures, because the callers pass a failed dynamic_cast
  // straight through.
  if (func == nullptr) return Null();
  const int count = ParamCount(params);
  // The count is checked before any parameter is written. Parameters beyond `count` keep whatever
  // values they hold.
  if (count > func->Count()) throw Exception(STooManyParams);
  for (int i = 0; i < count; ++i) func->Params(i)->SetValue(VarArrayGet(params, {i}));
  // Reading the function's Value is what runs the procedure.
  return func->Value();
}

Variant TfsScript::CallFunction(const String& name, const Variant& params, bool sGlobal) {
  TfsCustomVariable* entry = sGlobal ? Find(name) : FindLocal(name);
  return CallFunction2(dynamic_cast<TfsProcVariable*>(entry), params);
}

Variant TfsScript::CallFunction1(const String& name, Variant& params, bool sGlobal) {
  auto func = dynamic_cast<TfsProcVariable*>(sGlobal ? Find(name) : FindLocal(name));
  Variant result = CallFunction2(func, params);
  if (func != nullptr)
    for (int i = 0, count = ParamCount(params); i < count; ++i)
      VarArrayPut(params, func->Params(i)->Value(), {i});
  return result;
}

// Debugging support

void TfsScript::AddCodeLine(const String& unitName, const String& pos) {
  int line;
  if (!TryStrToInt(StringView(pos).substr(0, pos.find(u':')), line)) return;
  // The unit name is upper-cased, so IsExecutableLine ignores case.
  std::vector<int>& lines = FUnitLines[AnsiUpperCase(unitName)];
  auto at = std::lower_bound(lines.begin(), lines.end(), line);
  // Insertion keeps each list sorted and free of duplicates. Adding 7 to 5, 9 gives 5, 7, 9, and
  // adding 7 again changes nothing.
  if (at == lines.end() || *at != line) lines.insert(at, line);
}

bool TfsScript::IsExecutableLine(int lineN, const String& unitName) const {
  auto it = FUnitLines.find(AnsiUpperCase(unitName));
  return it != FUnitLines.end() && std::binary_search(it->second.begin(), it->second.end(), lineN);
}

void TfsScript::SetOnRunLine(const TfsRunLineEvent& handler) {
  // The count changes only when the presence of a handler changes. Setting one where none was adds
  // 1, clearing one subtracts 1, and replacing one with another adds 0.
  FRunLineHandlers += static_cast<int>(static_cast<bool>(handler)) -
                     static_cast<int>(static_cast<bool>(FOnRunLine));
  FOnRunLine = handler;
}

void TfsScript::ReportRunLine(const String& unitName, const String& sourcePos) {
  for (TfsScript* scope = this; scope != nullptr; scope = scope->FParent) {
    if (scope->FOnRunLine) {
      // Sender is the script where the line ran, not the scope that owns the handler, and only
      // that first handler is called.
      scope->FOnRunLine(this, unitName, sourcePos);
      return;
    }
  }
}
