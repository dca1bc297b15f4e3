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

TClassList& RegisteredClasses() {
  static TClassList registry;
  return registry;
}

TClass Lookup(TClassList& registry, StringView name) {
  for (TClass c : registry.Classes)
    if (SameText(c->ClassName(), name)) return c;
  return nullptr;
}

}  // namespace

// TObject

TClass TObject::StaticClass() {
  static const TClassInfo info(u"TObject", nullptr, TClassInfo::FactoryFor<TObject>(), nullptr);
  return &info;
}

const String& TObject::ClassName() const { return ClassType()->ClassName(); }

TClass TObject::ClassParent() const { return ClassType()->ClassParent(); }

bool TObject::ClassNameIs(StringView name) const { return SameText(ClassName(), name); }

// TClassInfo

TClassInfo::TClassInfo(const char16_t* name, TClass parent, TFactory factory, TPublish publish)
    : FName(name), FParent(parent), FFactory(factory), FPublish(publish) {}

TClassInfo::~TClassInfo() = default;

TObject* TClassInfo::CreateInstance(TObject* arg) const {
  if (FFactory == nullptr) throw EInvalidOperation(u"Cannot create an instance of " + FName);
  std::unique_ptr<TObject> object(FFactory(arg));
  object->AfterConstruction();
  return object.release();
}

void TClassInfo::Publish() const {
  std::call_once(FPublished, [this] {
    if (FParent != nullptr) FProperties = FParent->Properties();
    if (FPublish != nullptr) {
      TPublishing publishing(*this);
      FPublish(publishing);
    }
  });
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
  Publish();
  return FProperties;
}

const TPropInfo* TClassInfo::FindProperty(StringView name) const {
  for (const TPropInfo* p : Properties())
    if (SameText(p->Name(), name)) return p;
  return nullptr;
}

const TMethodEntry* TClassInfo::FindMethod(StringView name) const {
  for (TClass c = this; c != nullptr; c = c->FParent) {
    c->Publish();
    for (const TMethodEntry& m : c->FMethods)
      if (SameText(m.Name, name)) return &m;
  }
  return nullptr;
}

String TClassInfo::MethodName(const TMethodCode& code) const {
  if (!code) return {};
  for (TClass c = this; c != nullptr; c = c->FParent) {
    c->Publish();
    for (const TMethodEntry& m : c->FMethods)
      if (m.Method.Code == code) return m.Name;
  }
  return {};
}

// TPublishing

void TPublishing::AddProperty(std::unique_ptr<TPropInfo> prop) {
  auto& list = FInfo.FProperties;
  auto same = std::find_if(list.begin(), list.end(),
                           [&](const TPropInfo* p) { return SameText(p->Name(), prop->Name()); });
  if (same != list.end())
    *same = prop.get();
  else
    list.push_back(prop.get());
  FInfo.FOwnProperties.push_back(std::move(prop));
}

void TPublishing::AddMethod(TMethodEntry entry) { FInfo.FMethods.push_back(std::move(entry)); }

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
