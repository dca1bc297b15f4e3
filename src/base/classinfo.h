// Run-time class information: TObject, the root of every class that carries metadata; the class
// descriptors behind TClass (name, parent, factory, published properties and methods); and the
// registry by name from which stored descriptions create objects. Classes declare their
// information with VELMORA_CLASS from base/typinfo.h.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "base/exceptions.h"
#include "base/ustring.h"

class TObject;
class TClassInfo;
class TPropInfo;
class TPublishing;
using TClass = const TClassInfo*;

// The polymorphic root. Objects have identity: they are not copied (see TPersistent::Assign).
class TObject {
 public:
  using TSelf = TObject;

  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static constexpr TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }

  const String& ClassName() const;
  TClass ClassParent() const;
  inline bool InheritsFrom(TClass ancestor) const;
  // Whether the class's name is `name`, ignoring ASCII case.
  bool ClassNameIs(StringView name) const;
  // Called by TClassInfo::CreateInstance once the most derived constructor has finished: work
  // that must see the whole object (others call its virtual functions) belongs here.
  virtual void AfterConstruction() {}

  // What VELMORA_CLASS declares for every class: its ancestors from TObject down to its parent,
  // and its descriptor.
  static constexpr std::array<TClass, 0> ClassAncestors{};
  static const TClassInfo ClassInfo;
};

// A member function of some TObject class with its type erased: the bytes of the member
// function pointer, so that handlers of any class compare alike. `Signature` tells which event
// type (TEvent in base/typinfo.h) may hold it and `Invoker` calls it with that signature.
struct TMethodCode {
  std::uintptr_t Words[2] = {0, 0};

  explicit operator bool() const { return Words[0] != 0 || Words[1] != 0; }
  bool operator==(const TMethodCode&) const = default;
};
using TMethodInvoker = void (*)();

struct TMethod {
  TObject* Data = nullptr;
  TMethodCode Code;
  TMethodInvoker Invoker = nullptr;
  const void* Signature = nullptr;

  explicit operator bool() const { return static_cast<bool>(Code); }
  bool operator==(const TMethod& other) const { return Data == other.Data && Code == other.Code; }
};

// A published method: a handler that stored descriptions bind to events by name.
struct TMethodEntry {
  String Name;
  TMethod Method;  // Data is nullptr: bound to an instance on lookup
};

// Describes one class. There is one per class, declared by VELMORA_CLASS and filled in by the
// compiler (no start-up code, no first-use check: class tests sit on hot paths); what is
// collected at run time (the name as a String, the published members) is made on first use.
// TClass points at it.
class TClassInfo {
 public:
  // Runs the class's constructor: components take their owner, collection items their
  // collection, other classes nothing (`arg` is ignored).
  using TFactory = TObject* (*)(TObject* arg);
  using TPublish = void (*)(TPublishing& publishing);
  // The descriptor is made inside its class's definition, where the class is still incomplete:
  // it keeps functions that answer the factory and the publishing function later.
  using TFactoryOf = TFactory (*)();
  using TPublishOf = TPublish (*)();

  // `ancestors` holds `depth` classes, TObject first and the parent last.
  constexpr TClassInfo(const char16_t* name, TClass parent, const TClass* ancestors,
                       std::size_t depth, TFactoryOf factory, TPublishOf publish)
      : FNameText(name),
        FParent(parent),
        FAncestors(ancestors),
        FDepth(depth),
        FFactoryOf(factory),
        FPublishOf(publish) {}
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const String& ClassName() const { return Details().Name; }
  TClass ClassParent() const { return FParent; }
  bool InheritsFrom(TClass ancestor) const {
    return ancestor == this || (ancestor != nullptr && ancestor->FDepth < FDepth &&
                                FAncestors[ancestor->FDepth] == ancestor);
  }
  // False for abstract classes and classes without a suitable constructor.
  bool CanCreate() const { return FFactoryOf() != nullptr; }
  // A new instance; raises EInvalidOperation when the class cannot be created and EInvalidCast
  // when `arg` is not of the class the constructor takes.
  TObject* CreateInstance(TObject* arg = nullptr) const;

  // Published properties: inherited ones first, in declaration order; a redeclared property
  // keeps the place of the one it replaces.
  const std::vector<const TPropInfo*>& Properties() const;
  // By name, ignoring ASCII case; nullptr when there is none.
  const TPropInfo* FindProperty(StringView name) const;

  // Published methods of this class and its ancestors, by name ignoring ASCII case; nullptr
  // when there is none.
  const TMethodEntry* FindMethod(StringView name) const;
  // The name under which this class or an ancestor publishes `code`; empty when none does.
  String MethodName(const TMethodCode& code) const;

  // The factory for `T`: its (owner) or (collection) constructor when T names one as
  // TConstructorArg, else its default constructor; nullptr when T is abstract.
  template <class T>
  static TFactory FactoryFor();

  // The ancestors of a class whose parent is `Parent`: the parent's own, then the parent.
  template <class Parent>
  static constexpr auto AncestorsBelow() {
    std::array<TClass, Parent::ClassAncestors.size() + 1> ancestors{};
    for (std::size_t i = 0; i < Parent::ClassAncestors.size(); ++i)
      ancestors[i] = Parent::ClassAncestors[i];
    ancestors.back() = Parent::StaticClass();
    return ancestors;
  }

 private:
  struct TDetails {
    String Name;
    std::once_flag Published;
    std::vector<std::unique_ptr<TPropInfo>> OwnProperties;
    std::vector<const TPropInfo*> Properties;
    std::vector<TMethodEntry> Methods;
  };

  TDetails& Details() const {
    TDetails* details = FDetails.load(std::memory_order_acquire);
    return details != nullptr ? *details : MakeDetails();
  }
  TDetails& MakeDetails() const;
  void Publish() const;

  const char16_t* FNameText;
  TClass FParent;
  const TClass* FAncestors;
  std::size_t FDepth;
  TFactoryOf FFactoryOf;
  TPublishOf FPublishOf;
  // Made once and kept for the whole run: objects destroyed at exit may still ask for their
  // class's name.
  mutable std::atomic<TDetails*> FDetails{nullptr};

  friend class TPublishing;
};

constexpr TClass TObject::StaticClass() { return &ClassInfo; }

bool TObject::InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }

// A checked downcast by the class chain: `object` as a T, or nullptr when it is no T. For hot
// paths: dynamic_cast compares type names on these toolchains, this walks a few pointers. T
// must declare its own class information.
template <class T, class U>
T* ClassCast(U* object) {
  using Target = std::remove_const_t<T>;
  static_assert(std::is_same_v<typename Target::TSelf, Target>,
                "the target class must be declared with VELMORA_CLASS");
  return object != nullptr && object->InheritsFrom(Target::StaticClass()) ? static_cast<T*>(object)
                                                                          : nullptr;
}

// Collects what a class's Published function declares. Written through TPublished<C> (typinfo).
class TPublishing {
 public:
  explicit TPublishing(const TClassInfo& info) : FInfo(info) {}

  // The publishing function of `T`, or nullptr when T declares no Published of its own
  // (defined in base/typinfo.h).
  template <class T>
  static TClassInfo::TPublish For();

 protected:
  void AddProperty(std::unique_ptr<TPropInfo> prop);
  void AddMethod(TMethodEntry entry);

 private:
  const TClassInfo& FInfo;
};

// Identifiers of the object model (class, property, method and component names): ASCII letters,
// digits and "_", not starting with a digit. They compare ignoring ASCII case (SameText).
bool IsValidIdent(StringView ident);

// The class registry: stored descriptions name classes that must be registered here.
// Registering a second class under a taken name raises EFilerError.
void RegisterClass(TClass aClass);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass aClass);
// By name, ignoring ASCII case: nullptr when unknown (GetClass) or EClassNotFound (FindClass).
TClass GetClass(StringView name);
TClass FindClass(StringView name);

template <class T>
TClassInfo::TFactory TClassInfo::FactoryFor() {
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else if constexpr (requires { typename T::TConstructorArg; }) {
    using Arg = typename T::TConstructorArg;
    static_assert(
        std::is_constructible_v<T, Arg>,
        "a creatable class needs the constructor its base class names in TConstructorArg");
    // Scripts can pass any object as the owner, so the argument's class is checked here.
    return [](TObject* arg) -> TObject* {
      auto typed = dynamic_cast<Arg>(arg);
      if (arg != nullptr && typed == nullptr) throw EInvalidCast(u"Invalid class typecast");
      return new T(typed);
    };
  } else if constexpr (std::is_default_constructible_v<T>) {
    return [](TObject*) -> TObject* { return new T(); };
  } else {
    return nullptr;
  }
}
