// What every binding module's handlers share: member tables dispatched by declaring class and
// upper-case name, and the conversions of arguments and results between variants and host types.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "script/fs_script.h"

namespace fs_bindings {

using TCallMember = Variant (*)(TObject* instance, TfsMethodHelper* c);
using TGetMember = Variant (*)(TObject* instance);
using TSetMember = void (*)(TObject* instance, const Variant& value);

template <class Handler>
struct TMember {
  const char16_t* Name;
  Handler Run;
};

// One declaring class and its members, in the order the handlers test them.
template <class Handler>
struct TClassMembers {
  TClass Class;
  std::vector<TMember<Handler>> Members;
};

template <class Handler>
const Handler* FindHandler(const std::vector<TClassMembers<Handler>>& table, TClass classType,
                           const String& name) {
  for (const auto& entry : table) {
    if (entry.Class != classType) continue;
    for (const auto& member : entry.Members)
      if (name == member.Name) return &member.Run;
    return nullptr;
  }
  return nullptr;
}

// The three handlers over their tables: a member nobody lists gives 0 and does nothing.
inline Variant CallFrom(const std::vector<TClassMembers<TCallMember>>& table, TObject* instance,
                        TClass classType, const String& name, TfsMethodHelper* caller) {
  const TCallMember* run = FindHandler(table, classType, name);
  return run != nullptr ? (*run)(instance, caller) : Variant(0);
}
inline Variant GetFrom(const std::vector<TClassMembers<TGetMember>>& table, TObject* instance,
                       TClass classType, const String& name) {
  const TGetMember* get = FindHandler(table, classType, name);
  return get != nullptr ? (*get)(instance) : Variant(0);
}
inline void SetFrom(const std::vector<TClassMembers<TSetMember>>& table, TObject* instance,
                    TClass classType, const String& name, const Variant& value) {
  const TSetMember* set = FindHandler(table, classType, name);
  if (set != nullptr) (*set)(instance, value);
}

// The instance as the declaring class: a script can hold any object in a variable of a class
// type (through a variant or a type cast), so the class is checked before the host call.
template <class T>
T& As(TObject* object) {
  auto typed = dynamic_cast<T*>(object);
  if (typed == nullptr)
    throw EInvalidCast(object == nullptr ? u"The object is nil"
                                         : u"Invalid class typecast: " + object->ClassName() +
                                               u" is no " + T::StaticClass()->ClassName());
  return *typed;
}

inline String TextArg(TfsMethodHelper* c, int i) { return VarToStr(c->GetParam(i)); }
inline int IntArg(TfsMethodHelper* c, int i) { return c->GetParam(i).AsInteger(); }
inline std::int64_t Int64Arg(TfsMethodHelper* c, int i) { return c->GetParam(i).AsInt64(); }
inline TObject* ObjectArg(TfsMethodHelper* c, int i) { return VarToObject(c->GetParam(i)); }
template <class T>
T& ArgAs(TfsMethodHelper* c, int i) {
  return As<T>(ObjectArg(c, i));
}
// A nil argument stays nil; any other object must be of class T.
template <class T>
T* OptionalArgAs(TfsMethodHelper* c, int i) {
  TObject* object = ObjectArg(c, i);
  return object == nullptr ? nullptr : &As<T>(object);
}

// An integer result as a 32-bit integer when it fits.
inline Variant Whole(std::int64_t value) {
  if (value >= std::numeric_limits<std::int32_t>::min() &&
      value <= std::numeric_limits<std::int32_t>::max())
    return static_cast<std::int32_t>(value);
  return value;
}

// Declares each named constant as an Integer, in the order given.
template <class Range>
void AddIntegerConsts(TfsScript* script, const Range& constants) {
  for (const auto& [name, value] : constants) script->AddConst(name, u"Integer", value);
}

}  // namespace fs_bindings
