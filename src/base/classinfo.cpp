// Class descriptors, their lazily collected published members, and the class registry.
#include "base/classinfo.h"

#include <algorithm>

#include "base/strutils.h"
#include "base/typinfo.h"

namespace {

struct TClassList {
  std::mutex Lock;
  std::vector<TClass> Classes;
};

// A function-local static is made on first use, so RegisterClass called from other static
// initialisers finds it already built.
TClassList& RegisteredClasses() {
  static TClassList registry;
  return registry;
}

// A linear search ignoring ASCII case. The caller holds the registry lock.
TClass Lookup(TClassList& registry, StringView name) {
  for (TClass c : registry.Classes)
    if (SameText(c->ClassName(), name)) return c;
  return nullptr;
}

}  // namespace

// TObject

constinit const TClassInfo TObject::ClassInfo{u"TObject", nullptr, nullptr, 0,
                                               &TClassInfo::FactoryFor<TObject>,
                                               &TPublishing::For<TObject>};

const String& TObject::ClassName() const { return ClassType()->ClassName(); }

TClass TObject::ClassParent() const { return ClassType()->ClassParent(); }

bool TObject::ClassNameIs(StringView name) const { return SameText(ClassName(), name); }

// TClassInfo

TObject* TClassInfo::CreateInstance(TObject* arg) const {
  // The unique_ptr deletes the object if AfterConstruction throws.
  TFactory factory = FFactoryOf();
  if (factory == nullptr) throw EInvalidOperation(u"Cannot create an instance of " + ClassName());
  std::unique_ptr<TObject> object(factory(arg));
  object->AfterConstruction();
  return object.release();
}

// Checked again under the lock so that two first callers cannot both make details. The release
// store pairs with the acquire load in Details, so readers see a fully built TDetails. The details
// are never deleted.
TClassInfo::TDetails& TClassInfo::MakeDetails() const {
  static std::mutex lock;
  std::lock_guard guard(lock);
  TDetails* details = FDetails.load(std::memory_order_relaxed);
  if (details == nullptr) {
    details = new TDetails{.Name = FNameText};
    FDetails.store(details, std::memory_order_release);
  }
  return *details;
}

void TClassInfo::Publish() const {
  TDetails& details = Details();
  // Runs once per class. The parent's list is copied first, which publishes the parent in turn,
  // and then this class's Published adds or replaces entries.
  std::call_once(details.Published, [&] {
    if (FParent != nullptr) details.Properties = FParent->Properties();
    if (TPublish publish = FPublishOf(); publish != nullptr) {
      TPublishing publishing(*this);
      publish(publishing);
    }
  });
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
  Publish();
  return Details().Properties;
}

const TPropInfo* TClassInfo::FindProperty(StringView name) const {
  for (const TPropInfo* p : Properties())
    if (SameText(p->Name(), name)) return p;
  return nullptr;
}

const TMethodEntry* TClassInfo::FindMethod(StringView name) const {
  // The walk goes from this class up, so a class's own method hides an ancestor's of the same
  // name. Within one class the first entry published under a name wins.
  for (TClass c = this; c != nullptr; c = c->FParent) {
    c->Publish();
    for (const TMethodEntry& m : c->Details().Methods)
      if (SameText(m.Name, name)) return &m;
  }
  return nullptr;
}

String TClassInfo::MethodName(const TMethodCode& code) const {
  if (!code) return {};
  for (TClass c = this; c != nullptr; c = c->FParent) {
    c->Publish();
    for (const TMethodEntry& m : c->Details().Methods)
      if (m.Method.Code == code) return m.Name;
  }
  return {};
}

// TPublishing

void TPublishing::AddProperty(std::unique_ptr<TPropInfo> prop) {
  // A name already in the list, whether inherited or published earlier, is replaced in place. The
  // list holds raw pointers, including ones owned by ancestors' OwnProperties.
  TClassInfo::TDetails& details = FInfo.Details();
  auto& list = details.Properties;
  auto same = std::find_if(list.begin(), list.end(),
                           [&](const TPropInfo* p) { return SameText(p->Name(), prop->Name()); });
  if (same != list.end())
    *same = prop.get();
  else
    list.push_back(prop.get());
  details.OwnProperties.push_back(std::move(prop));
}

void TPublishing::AddMethod(TMethodEntry entry) {
  FInfo.Details().Methods.push_back(std::move(entry));
}

// Identifiers

bool IsValidIdent(StringView ident) {
  auto letter = [](char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  if (ident.empty() || !letter(ident[0])) return false;
  return std::all_of(ident.begin(), ident.end(),
                     [&](char16_t c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Registry

void RegisterClass(TClass aClass) {
  TClassList& registry = RegisteredClasses();
  std::lock_guard lock(registry.Lock);
  TClass known = Lookup(registry, aClass->ClassName());
  // Registering the same descriptor again does nothing. Only a different class under a taken name
  // throws.
  if (known == aClass) return;
  if (known != nullptr)
    throw EFilerError(u"A class named " + aClass->ClassName() + u" already exists");
  registry.Classes.push_back(aClass);
}

void RegisterClasses(std::initializer_list<TClass> classes) {
  for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass aClass) {
  TClassList& registry = RegisteredClasses();
  std::lock_guard lock(registry.Lock);
  std::erase(registry.Classes, aClass);
}

TClass GetClass(StringView name) {
  TClassList& registry = RegisteredClasses();
  std::lock_guard lock(registry.Lock);
  return Lookup(registry, name);
}

TClass FindClass(StringView name) {
  TClass result = GetClass(name);
  if (result == nullptr) throw EClassNotFound(u"Class " + String(name) + u" not found");
  return result;
}
