// Published properties and methods: type information by kind, enumerations and sets with their
// names, events that hold a bound handler, the one-line-per-property declaration of a class
// (VELMORA_CLASS + Published), and get/set by name for every kind, dotted paths included.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/classinfo.h"
#include "base/exceptions.h"
#include "base/ustring.h"
#include "base/variant.h"

// How a class is declared (see TPublished below for the property forms):
//
//   VELMORA_ENUM(TShape, shCircle, shSquare);
//   VELMORA_SET(TShapes, TShape);
//   VELMORA_EVENT(TShapeEvent, void(TObject* Sender, TShape& Shape));
//
//   class TShapeBox : public TComponent {
//     VELMORA_CLASS(TShapeBox, TComponent)
//    public:
//     explicit TShapeBox(TComponent* owner) : TComponent(owner) {}
//     int Width() const { return FWidth; }
//     void SetWidth(int value) { FWidth = value; Invalidate(); }
//     static void Published(TPublished<TShapeBox>& p) {
//       p.Property(u"Width", &TShapeBox::Width, &TShapeBox::SetWidth).Default(64);
//       p.Property(u"Shapes", &TShapeBox::FShapes).Default(TShapes{shCircle});
//       p.Property(u"OnShape", &TShapeBox::FOnShape);
//     }
//    private:
//     int FWidth = 64;
//     TShapes FShapes{shCircle};
//     TShapeEvent FOnShape;
//   };
#define VELMORA_CLASS(Self, Parent)                                                                \
 public:                                                                                           \
  using inherited = Parent;                                                                        \
  using TSelf = Self;                                                                              \
  static_assert(std::is_same_v<typename Parent::TSelf, Parent>,                                    \
                "the parent class must be declared with VELMORA_CLASS");                           \
  static constexpr auto ClassAncestors = TClassInfo::AncestorsBelow<Parent>();                     \
  static constexpr TClass StaticClass() { return &ClassInfo; }                                     \
  TClass ClassType() const override { return &ClassInfo; }                                         \
  static inline constinit const TClassInfo ClassInfo{                                              \
      u"" #Self, Parent::StaticClass(), ClassAncestors.data(), ClassAncestors.size(),              \
      &TClassInfo::FactoryFor<Self>, &TPublishing::For<Self>};                                     \
                                                                                                   \
 private:

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkVariant,
  tkInt64
};

enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// An integer value that streams as an identifier (colours, cursors).
struct TIdentMapEntry {
  std::int64_t Value;
  const char16_t* Name;
};

// What a property's type is. One static instance per type.
class TTypeInfo {
 public:
  static TTypeInfo Ordinal(TTypeKind kind, const char16_t* name);
  static TTypeInfo Integer(const char16_t* name, std::vector<TIdentMapEntry> idents);
  // `names` as the enumerators are written in the source: "alNone, alTop, alClient".
  static TTypeInfo Enumeration(const char16_t* name, StringView names);
  static TTypeInfo SetOf(const char16_t* name, const TTypeInfo* element);
  static TTypeInfo Float(const char16_t* name, TFloatType floatType);
  static TTypeInfo ClassRef(TClass (*classGetter)());
  static TTypeInfo Method(const char16_t* name, const void* signature);

  TTypeKind Kind() const { return FKind; }
  const String& Name() const;
  // tkEnumeration: the names in order.
  const std::vector<String>& EnumNames() const { return FEnumNames; }
  // tkSet: the enumeration of its elements.
  const TTypeInfo* ElementType() const { return FElementType; }
  TFloatType FloatType() const { return FFloatType; }
  // tkClass: the class of the property.
  TClass ClassType() const { return FClassGetter ? FClassGetter() : nullptr; }
  // tkMethod: which handlers fit (see TEvent::Signature).
  const void* Signature() const { return FSignature; }
  // tkInteger: values written as identifiers.
  const std::vector<TIdentMapEntry>& Idents() const { return FIdents; }

 private:
  TTypeInfo(TTypeKind kind, const char16_t* name) : FKind(kind), FName(name ? name : u"") {}

  TTypeKind FKind;
  String FName;
  std::vector<String> FEnumNames;
  const TTypeInfo* FElementType = nullptr;
  TFloatType FFloatType = ftDouble;
  TClass (*FClassGetter)() = nullptr;
  const void* FSignature = nullptr;
  std::vector<TIdentMapEntry> FIdents;
};

// Type information of a C++ type: the overload TypeInfoFor(T*) when one exists (enumerations,
// sets, events, types of other layers such as colours), otherwise the built-in types below.
template <class T>
const TTypeInfo* TypeInfoOf();

// The time stamp type (a double day count), which the filer writes as a date.
const TTypeInfo* DateTimeTypeInfo();

// Declares an enumeration `Name` with its names for streaming, at namespace scope. The values
// are 0, 1, 2, ... in order.
#define VELMORA_ENUM(Name, ...)                                                        \
  enum Name : int { __VA_ARGS__ };                                                     \
  constexpr int EnumCountOf(Name*) { return CountEnumNames(#__VA_ARGS__); }            \
  inline const TTypeInfo* TypeInfoFor(Name*) {                                         \
    static const TTypeInfo info = TTypeInfo::Enumeration(u"" #Name, u"" #__VA_ARGS__); \
    return &info;                                                                      \
  }

constexpr int CountEnumNames(const char* names) {
  int count = 1;
  for (; *names; ++names) count += *names == ',';
  return count;
}

// A set of up to 32 elements of a VELMORA_ENUM enumeration, held as a bit mask.
template <class E>
class TSet {
  static_assert(EnumCountOf(static_cast<E*>(nullptr)) <= 32, "a set holds at most 32 elements");

 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> elements) {
    for (E e : elements) Include(e);
  }
  static constexpr TSet FromMask(std::uint32_t mask) {
    TSet s;
    s.FMask = mask;
    return s;
  }
  constexpr std::uint32_t Mask() const { return FMask; }

  constexpr bool Contains(E e) const { return (FMask & Bit(e)) != 0; }
  constexpr TSet& Include(E e) {
    FMask |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    FMask &= ~Bit(e);
    return *this;
  }
  constexpr bool Empty() const { return FMask == 0; }

  constexpr TSet operator+(TSet other) const { return FromMask(FMask | other.FMask); }
  constexpr TSet operator-(TSet other) const { return FromMask(FMask & ~other.FMask); }
  constexpr TSet operator*(TSet other) const { return FromMask(FMask & other.FMask); }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr std::uint32_t Bit(E e) { return std::uint32_t{1} << static_cast<int>(e); }
  std::uint32_t FMask = 0;
};

// The name a set type streams and shows under; VELMORA_SET gives one.
template <class E>
struct TSetTypeName {
  static constexpr const char16_t* Value = u"";
};

// Declares `Name` as the set of enumeration `Enum`, at namespace scope.
#define VELMORA_SET(Name, Enum)                         \
  using Name = TSet<Enum>;                              \
  template <>                                           \
  struct TSetTypeName<Enum> {                           \
    static constexpr const char16_t* Value = u"" #Name; \
  }

template <class E>
const TTypeInfo* TypeInfoFor(TSet<E>*) {
  static const TTypeInfo info =
      TTypeInfo::SetOf(TSetTypeName<E>::Value, TypeInfoFor(static_cast<E*>(nullptr)));
  return &info;
}

// An event: empty, or a member function bound to its object. Calling an empty event does
// nothing and gives R's default value. Declare event types with VELMORA_EVENT.
template <class Sig>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> {
 public:
  TEvent() = default;
  TEvent(std::nullptr_t) {}
  template <class D, class C>
  TEvent(D* instance, R (C::*method)(A...)) {
    static_assert(std::is_base_of_v<C, D> && std::is_base_of_v<TObject, C>,
                  "an event binds a member function of the object's TObject class");
    FMethod = Describe(method);
    FMethod.Data = static_cast<C*>(instance);
  }
  // From a method of the same signature (see Signature); anything else gives an empty event.
  explicit TEvent(const TMethod& method) {
    if (method.Signature == Signature()) FMethod = method;
  }

  // The identity shared by every event type and handler of this signature.
  static const void* Signature() { return &kSignatureTag; }

  // The type-erased handler for `method` of class C, not bound to an object.
  template <class C>
  static TMethod Describe(R (C::*method)(A...)) {
    static_assert(sizeof(method) == sizeof(TMethodCode), "member function pointers are two words");
    TMethod m;
    std::memcpy(m.Code.Words, &method, sizeof(method));
    m.Invoker = reinterpret_cast<TMethodInvoker>(&Invoke<C>);
    m.Signature = Signature();
    return m;
  }

  explicit operator bool() const { return static_cast<bool>(FMethod); }
  bool operator==(const TEvent& other) const { return FMethod == other.FMethod; }
  const TMethod& Method() const { return FMethod; }

  R operator()(A... args) const {
    if (!FMethod) return R();
    auto invoke = reinterpret_cast<R (*)(TObject*, TMethodCode, A...)>(FMethod.Invoker);
    return invoke(FMethod.Data, FMethod.Code, std::forward<A>(args)...);
  }

 private:
  template <class C>
  static R Invoke(TObject* data, TMethodCode code, A... args) {
    R (C::*method)(A...);
    std::memcpy(&method, code.Words, sizeof(method));
    return (static_cast<C*>(data)->*method)(std::forward<A>(args)...);
  }

  static constexpr char kSignatureTag = 0;
  TMethod FMethod;
};

// Declares the event type `Name` with the function signature `Sig`, at namespace scope.
#define VELMORA_EVENT(Name, ...)                                                   \
  struct Name : TEvent<__VA_ARGS__> {                                              \
    using TEvent<__VA_ARGS__>::TEvent;                                             \
  };                                                                               \
  inline const TTypeInfo* TypeInfoFor(Name*) {                                     \
    static const TTypeInfo info = TTypeInfo::Method(u"" #Name, Name::Signature()); \
    return &info;                                                                  \
  }

VELMORA_EVENT(TNotifyEvent, void(TObject* Sender));

// One published property. Values travel by kind: ordinals (integer, char, wide char,
// enumeration, set as its mask, Int64) as int64, floats (Currency too) as long double, strings,
// variants, objects and methods. Each access goes through the class's own getter and setter.
class TPropInfo {
 public:
  TPropInfo(String name, const TTypeInfo* type, bool writable)
      : FName(std::move(name)), FType(type), FWritable(writable) {}
  virtual ~TPropInfo() = default;
  TPropInfo(const TPropInfo&) = delete;
  TPropInfo& operator=(const TPropInfo&) = delete;

  const String& Name() const { return FName; }
  const TTypeInfo* PropType() const { return FType; }
  TTypeKind Kind() const { return FType->Kind(); }
  // The declared default of an ordinal property; values equal to it are not stored.
  bool HasDefault() const { return FDefault.has_value(); }
  std::int64_t Default() const { return FDefault.value_or(0); }
  // Whether the property is stored for this instance (its stored specifier). Inline with the
  // getters below: the filers ask every published property of every object they store.
  bool IsStored(const TObject* instance) const {
    return FStored && (!FStoredIf || FStoredIf(instance));
  }
  // The stored specifier apart from an instance: false when never stored; whether the instance
  // decides (walks prepared once per class ask IsStored only where it does).
  bool MayBeStored() const { return FStored; }
  bool StoredByInstance() const { return static_cast<bool>(FStoredIf); }
  bool IsWritable() const { return FWritable; }

  // Each raises EPropertyError when the property's kind does not fit the call, the property is
  // read-only, the value is out of range or the instance is not of the property's class.
  std::int64_t GetOrd(const TObject* instance) const { return DoGetOrd(instance); }
  void SetOrd(TObject* instance, std::int64_t value) const;
  long double GetFloat(const TObject* instance) const { return DoGetFloat(instance); }
  void SetFloat(TObject* instance, long double value) const;
  String GetStr(const TObject* instance) const { return DoGetStr(instance); }
  void SetStr(TObject* instance, const String& value) const;
  Variant GetVariant(const TObject* instance) const { return DoGetVariant(instance); }
  void SetVariant(TObject* instance, const Variant& value) const;
  TObject* GetObject(const TObject* instance) const { return DoGetObject(instance); }
  // A component set this way is linked by free notification with the component that holds the
  // property (the instance, or the owner of a nested object or item: see
  // TComponent::Notification).
  void SetObject(TObject* instance, TObject* value) const;
  TMethod GetMethod(const TObject* instance) const { return DoGetMethod(instance); }
  void SetMethod(TObject* instance, const TMethod& value) const;
  // Gives `target` the value of `source` when a store without an ancestor writes it: an ordinal
  // other than the default and within its names, a string that is not empty, a float (not zero
  // where `zeroFloatIsDefault`). For copies between objects of one class: both are taken as of
  // the property's class unchecked, and the value goes from getter to setter as it is, with
  // one call. Ordinal, float and string kinds of writable properties only.
  virtual void CopyStoredValue(const TObject* source, TObject* target,
                               bool zeroFloatIsDefault) const;

 protected:
  [[noreturn]] void KindError() const;
  [[noreturn]] void ValueError() const;
  void CheckWritable() const;

  virtual std::int64_t DoGetOrd(const TObject*) const { KindError(); }
  virtual void DoSetOrd(TObject*, std::int64_t) const { KindError(); }
  virtual long double DoGetFloat(const TObject*) const { KindError(); }
  virtual void DoSetFloat(TObject*, long double) const { KindError(); }
  virtual String DoGetStr(const TObject*) const { KindError(); }
  virtual void DoSetStr(TObject*, const String&) const { KindError(); }
  virtual Variant DoGetVariant(const TObject*) const { KindError(); }
  virtual void DoSetVariant(TObject*, const Variant&) const { KindError(); }
  virtual TObject* DoGetObject(const TObject*) const { KindError(); }
  virtual void DoSetObject(TObject*, TObject*) const { KindError(); }
  virtual TMethod DoGetMethod(const TObject*) const { KindError(); }
  virtual void DoSetMethod(TObject*, const TMethod&) const { KindError(); }

  String FName;
  const TTypeInfo* FType;
  std::optional<std::int64_t> FDefault;
  bool FWritable;
  bool FStored = true;
  std::function<bool(const TObject*)> FStoredIf;
};

namespace typinfo_detail {

template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {};

template <class T>
concept Ordinal = std::is_integral_v<T> || std::is_enum_v<T> || IsSet<T>::value;
template <class T>
concept FloatValue = std::is_floating_point_v<T> || std::is_same_v<T, Currency>;
template <class T>
concept ObjectPointer =
    std::is_pointer_v<T> && std::is_base_of_v<TObject, std::remove_pointer_t<T>>;
template <class T>
concept EventValue = requires(const T& t) {
  { t.Method() } -> std::same_as<const TMethod&>;
  T(t.Method());
};

template <class T>
std::int64_t ToOrd(T value) {
  if constexpr (IsSet<T>::value)
    return value.Mask();
  else
    return static_cast<std::int64_t>(value);
}

// `object` as a T or nullptr: by the class chain where T declares its class information (the
// accessors run for every property an object stores, and dynamic_cast compares type names on
// these toolchains), else by dynamic_cast.
template <class T, class U>
T* ObjectAs(U* object) {
  if constexpr (requires { requires std::is_same_v<typename std::remove_const_t<T>::TSelf,
                                                   std::remove_const_t<T>>; })
    return ClassCast<T>(object);
  else
    return dynamic_cast<T*>(object);
}

template <class T>
const TTypeInfo* ClassTypeInfo() {
  static_assert(std::is_same_v<typename T::TSelf, T>,
                "a class-typed property needs a class declared with VELMORA_CLASS");
  static const TTypeInfo info = TTypeInfo::ClassRef(&T::StaticClass);
  return &info;
}

const TTypeInfo* BuiltinTypeInfo(TTypeKind kind, int size, bool isSigned);

}  // namespace typinfo_detail

template <class T>
const TTypeInfo* TypeInfoOf() {
  using namespace typinfo_detail;
  if constexpr (requires { TypeInfoFor(static_cast<T*>(nullptr)); }) {
    return TypeInfoFor(static_cast<T*>(nullptr));
  } else if constexpr (std::is_same_v<T, bool>) {
    return BuiltinTypeInfo(tkEnumeration, 1, false);
  } else if constexpr (std::is_same_v<T, char>) {
    return BuiltinTypeInfo(tkChar, 1, false);
  } else if constexpr (std::is_same_v<T, char16_t>) {
    return BuiltinTypeInfo(tkWChar, 2, false);
  } else if constexpr (std::is_integral_v<T>) {
    return BuiltinTypeInfo(sizeof(T) == 8 ? tkInt64 : tkInteger, sizeof(T), std::is_signed_v<T>);
  } else if constexpr (std::is_floating_point_v<T>) {
    return BuiltinTypeInfo(tkFloat, sizeof(T), true);
  } else if constexpr (std::is_same_v<T, String>) {
    return BuiltinTypeInfo(tkString, 0, false);
  } else if constexpr (std::is_same_v<T, Currency>) {
    return BuiltinTypeInfo(tkFloat, 0, false);
  } else if constexpr (std::is_same_v<T, Variant>) {
    return BuiltinTypeInfo(tkVariant, 0, false);
  } else if constexpr (ObjectPointer<T>) {
    return ClassTypeInfo<std::remove_pointer_t<T>>();
  } else {
    static_assert(sizeof(T) == 0, "no type information for this property type");
  }
}

namespace typinfo_detail {

enum class TValueKind { Ordinal, Float, Str, Var, Object, Event, Other };

// The value type of a property of class C read by the getter G.
template <class C, class G>
using TGetterValue = std::remove_cvref_t<std::invoke_result_t<const G&, const C&>>;

template <class T>
constexpr TValueKind ValueKindOf() {
  if constexpr (Ordinal<T>) return TValueKind::Ordinal;
  else if constexpr (FloatValue<T>) return TValueKind::Float;
  else if constexpr (std::is_same_v<T, String>) return TValueKind::Str;
  else if constexpr (std::is_same_v<T, Variant>) return TValueKind::Var;
  else if constexpr (ObjectPointer<T>) return TValueKind::Object;
  else if constexpr (EventValue<T>) return TValueKind::Event;
  else return TValueKind::Other;
}

// The calls a property of value kind K answers, for the property class P (a TPropAccess); the
// others keep TPropInfo's kind error. Overriding only these keeps a property's class at a few
// functions: every published property is a class of its own, in every file that publishes it.
template <class P, class T, TValueKind K = ValueKindOf<T>()>
class TKindAccess : public TPropInfo {
 public:
  using TPropInfo::TPropInfo;
};

template <class P, class T>
class TKindAccess<P, T, TValueKind::Ordinal> : public TPropInfo {
 public:
  using TPropInfo::TPropInfo;

 protected:
  std::int64_t DoGetOrd(const TObject* instance) const override {
    return ToOrd(static_cast<const P*>(this)->Get(instance));
  }
  void DoSetOrd(TObject* instance, std::int64_t value) const override {
    auto self = static_cast<const P*>(this);
    self->Set(instance, self->FromOrd(value));
  }
};

template <class P, class T>
class TKindAccess<P, T, TValueKind::Float> : public TPropInfo {
 public:
  using TPropInfo::TPropInfo;

 protected:
  long double DoGetFloat(const TObject* instance) const override {
    return P::FloatOf(static_cast<const P*>(this)->Get(instance));
  }
  void DoSetFloat(TObject* instance, long double value) const override {
    auto self = static_cast<const P*>(this);
    self->Set(instance, self->FromFloat(value));
  }
};

template <class P, class T>
class TKindAccess<P, T, TValueKind::Str> : public TPropInfo {
 public:
  using TPropInfo::TPropInfo;

 protected:
  String DoGetStr(const TObject* instance) const override {
    return static_cast<const P*>(this)->Get(instance);
  }
  void DoSetStr(TObject* instance, const String& value) const override {
    static_cast<const P*>(this)->Set(instance, value);
  }
};

template <class P, class T>
class TKindAccess<P, T, TValueKind::Var> : public TPropInfo {
 public:
  using TPropInfo::TPropInfo;

 protected:
  Variant DoGetVariant(const TObject* instance) const override {
    return static_cast<const P*>(this)->Get(instance);
  }
  void DoSetVariant(TObject* instance, const Variant& value) const override {
    static_cast<const P*>(this)->Set(instance, value);
  }
};

template <class P, class T>
class TKindAccess<P, T, TValueKind::Object> : public TPropInfo {
 public:
  using TPropInfo::TPropInfo;

 protected:
  TObject* DoGetObject(const TObject* instance) const override {
    return static_cast<const P*>(this)->Get(instance);
  }
  void DoSetObject(TObject* instance, TObject* value) const override {
    auto typed = ObjectAs<std::remove_pointer_t<T>>(value);
    if (value != nullptr && typed == nullptr) ValueError();
    static_cast<const P*>(this)->Set(instance, typed);
  }
};

template <class P, class T>
class TKindAccess<P, T, TValueKind::Event> : public TPropInfo {
 public:
  using TPropInfo::TPropInfo;

 protected:
  TMethod DoGetMethod(const TObject* instance) const override {
    return static_cast<const P*>(this)->Get(instance).Method();
  }
  void DoSetMethod(TObject* instance, const TMethod& value) const override {
    if (value && value.Signature != FType->Signature()) ValueError();
    static_cast<const P*>(this)->Set(instance, T(value));
  }
};

}  // namespace typinfo_detail

// The property implementation for class C with getter G and setter S (a field, a member
// function or a callable; S is std::nullptr_t for a read-only property).
template <class C, class G, class S>
class TPropAccess final
    : public typinfo_detail::TKindAccess<TPropAccess<C, G, S>, typinfo_detail::TGetterValue<C, G>> {
 public:
  using T = typinfo_detail::TGetterValue<C, G>;

  TPropAccess(const char16_t* name, G getter, S setter)
      : TPropAccess::TKindAccess(name, TypeInfoOf<T>(), !std::is_same_v<S, std::nullptr_t>),
        FGet(std::move(getter)),
        FSet(std::move(setter)) {}

  // The declared default of an ordinal property.
  TPropAccess& Default(T value) requires typinfo_detail::Ordinal<T> {
    this->FDefault = typinfo_detail::ToOrd(value);
    return *this;
  }
  // Never stored (false) or always stored as far as the specifier goes (true).
  TPropAccess& Stored(bool stored) {
    this->FStored = stored;
    return *this;
  }
  // Stored when `predicate` (a const member function or a callable on const C&) says so.
  template <class P>
  TPropAccess& Stored(P predicate) requires std::is_invocable_r_v<bool, const P&, const C&> {
    this->FStoredIf = [this, predicate](const TObject* instance) {
      return std::invoke(predicate, Instance(instance));
    };
    return *this;
  }
  // Replaces the type information (for example the date type of a double property).
  TPropAccess& Type(const TTypeInfo* type) {
    this->FType = type;
    return *this;
  }

 public:
  void CopyStoredValue([[maybe_unused]] const TObject* source, [[maybe_unused]] TObject* target,
                       [[maybe_unused]] bool zeroFloatIsDefault) const override {
    using namespace typinfo_detail;
    if constexpr (std::is_same_v<S, std::nullptr_t>) {
      this->CheckWritable();
    } else if constexpr (Ordinal<T>) {
      const std::int64_t value = ToOrd(Get(*static_cast<const C*>(source)));
      if (this->FDefault && value == *this->FDefault) return;
      if (this->FType->Kind() == tkEnumeration &&
          (value < 0 || value >= static_cast<std::int64_t>(this->FType->EnumNames().size())))
        return;
      Set(*static_cast<C*>(target), FromOrd(value));
    } else if constexpr (FloatValue<T>) {
      const long double value = FloatOf(Get(*static_cast<const C*>(source)));
      if (zeroFloatIsDefault && value == 0) return;
      Set(*static_cast<C*>(target), FromFloat(value));
    } else if constexpr (std::is_same_v<T, String>) {
      T value = Get(*static_cast<const C*>(source));
      if (!value.empty()) Set(*static_cast<C*>(target), std::move(value));
    } else {
      this->KindError();
    }
  }

 private:
  friend typename TPropAccess::TKindAccess;

  const C& Instance(const TObject* instance) const {
    auto typed = typinfo_detail::ObjectAs<const C>(instance);
    if (typed == nullptr) this->KindError();
    return *typed;
  }
  T Get(const TObject* instance) const { return Get(Instance(instance)); }
  T Get(const C& instance) const { return std::invoke(FGet, instance); }
  void Set([[maybe_unused]] TObject* instance, [[maybe_unused]] T value) const {
    if constexpr (std::is_same_v<S, std::nullptr_t>)
      this->CheckWritable();
    else
      Set(const_cast<C&>(Instance(instance)), std::move(value));
  }
  void Set([[maybe_unused]] C& target, [[maybe_unused]] T value) const
      requires(!std::is_same_v<S, std::nullptr_t>) {
    if constexpr (std::is_member_object_pointer_v<S>)
      target.*FSet = std::move(value);
    else
      std::invoke(FSet, target, std::move(value));
  }
  static long double FloatOf(const T& value) requires typinfo_detail::FloatValue<T> {
    if constexpr (std::is_same_v<T, Currency>)
      return static_cast<long double>(value.Scaled) / 10000;
    else
      return value;
  }
  T FromFloat(long double value) const requires typinfo_detail::FloatValue<T> {
    if constexpr (std::is_same_v<T, Currency>) {
      long double scaled = std::nearbyint(value * 10000);
      if (!(std::fabs(scaled) < 0x1p63L)) this->ValueError();
      return Currency{static_cast<std::int64_t>(scaled)};
    } else {
      if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<T>::max())
        this->ValueError();
      return static_cast<T>(value);
    }
  }
  T FromOrd(std::int64_t value) const {
    if constexpr (std::is_same_v<T, bool>) {
      return value != 0;
    } else if constexpr (typinfo_detail::IsSet<T>::value) {
      auto count = this->FType->ElementType()->EnumNames().size();
      if (value < 0 || (static_cast<std::uint64_t>(value) >> count) != 0) this->ValueError();
      return T::FromMask(static_cast<std::uint32_t>(value));
    } else if constexpr (std::is_enum_v<T>) {
      if (this->FType->Kind() == tkEnumeration &&
          (value < 0 || value >= static_cast<std::int64_t>(this->FType->EnumNames().size())))
        this->ValueError();
      return static_cast<T>(value);
    } else {
      return static_cast<T>(value);  // integers narrow as the runtime's ordinal stores do
    }
  }

  G FGet;
  S FSet;
};

// What a class's Published function receives: one call per property or method.
template <class C>
class TPublished : private TPublishing {
 public:
  explicit TPublished(TPublishing& publishing) : TPublishing(publishing) {}

  // A property read and written directly in the field: p.Property(u"Width", &C::FWidth).
  template <class F>
  TPropAccess<C, F, F>& Property(const char16_t* name,
                                 F field) requires std::is_member_object_pointer_v<F> {
    return Add<TPropAccess<C, F, F>>(name, field, field);
  }
  // A property with a getter (a field, a const member function or a callable on const C&) and
  // a setter (a field, a member function, a callable on C& and the value, or nullptr when the
  // property is read-only).
  template <class G, class S>
  TPropAccess<C, G, S>& Property(const char16_t* name, G getter, S setter) {
    static_assert(std::is_invocable_v<const G&, const C&>,
                  "a getter reads a const object: make the member function const");
    return Add<TPropAccess<C, G, S>>(name, std::move(getter), std::move(setter));
  }
  // A handler that stored descriptions may bind to events by name.
  template <class R, class... A, class D>
  void Method(const char16_t* name, R (D::*method)(A...)) {
    static_assert(std::is_base_of_v<D, C>, "a published method is a member of the class");
    AddMethod({name, TEvent<R(A...)>::Describe(method)});
  }

 private:
  // The property goes straight to the owner of its base: a unique_ptr of each property class
  // would be instantiated only to be converted, in every file that publishes a class.
  template <class P, class... A>
  P& Add(A&&... args) {
    std::unique_ptr<TPropInfo> prop(new P(std::forward<A>(args)...));
    P& result = static_cast<P&>(*prop);
    AddProperty(std::move(prop));
    return result;
  }
};

template <class T>
TClassInfo::TPublish TPublishing::For() {
  if constexpr (requires(TPublished<T> & p) { T::Published(p); }) {
    return [](TPublishing& publishing) {
      TPublished<T> p(publishing);
      T::Published(p);
    };
  } else {
    return nullptr;
  }
}

// Property lookup. Names ignore ASCII case; paths are dotted through class-kind properties
// ("Font.Name").
const TPropInfo* GetPropInfo(TClass aClass, StringView name);
const TPropInfo* GetPropInfo(const TObject* instance, StringView name);
const std::vector<const TPropInfo*>& GetPropList(TClass aClass);
bool IsPublishedProp(const TObject* instance, StringView name);
// The one walk of dotted property paths ("Font.Name"), for property access, the filers and
// scripts: follows the parts through class-kind properties as long as they name properties and
// lead to an object. On return `instance` is the object the walk reached and `rest` the part of
// the path from the first part it could not take (empty when it took them all); the result is the
// last part's property, or nullptr when `rest` is not empty. Names that are no published
// properties are left for the caller (a filer's defined properties, for example).
const TPropInfo* WalkPropPath(TObject*& instance, StringView path, StringView& rest);
// Walks `path` from `instance`; on return `instance` is the object that holds the last
// property. Raises EPropertyError "Property <path> does not exist" for an unknown name.
const TPropInfo* FindPropPath(TObject*& instance, StringView path);

// Get and set by path, for every kind.
std::int64_t GetOrdProp(const TObject* instance, StringView path);
void SetOrdProp(TObject* instance, StringView path, std::int64_t value);
long double GetFloatProp(const TObject* instance, StringView path);
void SetFloatProp(TObject* instance, StringView path, long double value);
String GetStrProp(const TObject* instance, StringView path);
void SetStrProp(TObject* instance, StringView path, const String& value);
Variant GetVariantProp(const TObject* instance, StringView path);
void SetVariantProp(TObject* instance, StringView path, const Variant& value);
TObject* GetObjectProp(const TObject* instance, StringView path);
void SetObjectProp(TObject* instance, StringView path, TObject* value);
TMethod GetMethodProp(const TObject* instance, StringView path);
void SetMethodProp(TObject* instance, StringView path, const TMethod& value);
// Enumerations by name, sets in their text form.
String GetEnumProp(const TObject* instance, StringView path);
void SetEnumProp(TObject* instance, StringView path, StringView value);
String GetSetProp(const TObject* instance, StringView path, bool brackets = false);
void SetSetProp(TObject* instance, StringView path, StringView value);

// Enumeration names: empty for a value out of range; -1 for an unknown name (ignoring case).
String GetEnumName(const TTypeInfo* enumType, int value);
int GetEnumValue(const TTypeInfo* enumType, StringView name);
// Sets as text: "fsBold,fsItalic", in brackets on request. StringToSet takes the elements
// separated by commas, with or without brackets and spaces, and raises EPropertyError
// "Invalid property element: <name>" for a name that is no element.
String SetToString(const TTypeInfo* setType, std::uint32_t mask, bool brackets = false);
std::uint32_t StringToSet(const TTypeInfo* setType, StringView text);
// Integer identifiers (TTypeInfo::Integer): false when the type has none for the value/name.
bool IntToIdent(const TTypeInfo* intType, std::int64_t value, String& ident);
bool IdentToInt(const TTypeInfo* intType, StringView ident, std::int64_t& value);

// The published method `name` of the instance's class bound to the instance; empty when the
// class publishes no such method.
TMethod FindMethod(TObject* instance, StringView name);
