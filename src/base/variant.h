// The variant of the script and report engines: a value tagged with the platform's variant type
// codes, with arrays, by-reference values, object references and the variant operators.
#pragma once

#include <cfloat>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "base/datetime.h"
#include "base/exceptions.h"
#include "base/ustring.h"

class TObject;
class Variant;

using TVarType = std::uint16_t;

inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varDispatch = 0x0009;
inline constexpr TVarType varError = 0x000A;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varUnknown = 0x000D;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varUInt64 = 0x0015;
// An object reference holding the whole pointer. Scripts used to carry objects as 32-bit
// integers, which cuts a 64-bit pointer in half; this kind keeps it intact and still reads as
// an integer of pointer width wherever a value is used as a number (nil is the integer 0).
inline constexpr TVarType varObject = 0x0049;
inline constexpr TVarType varString = 0x0100;  // ANSI string (kept as UTF-16, so nothing is lost)
inline constexpr TVarType varUString = 0x0102;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;
inline constexpr TVarType varByRef = 0x4000;

VELMORA_EXCEPTION(EVariantInvalidOpError, EVariantError);
VELMORA_EXCEPTION(EVariantArrayCreateError, EVariantError);
VELMORA_EXCEPTION(EVariantNotAnArrayError, EVariantError);
VELMORA_EXCEPTION(EVariantBadVarTypeError, EVariantError);

// The reference-counted interface held by the Unknown kind. A variant takes a reference when it
// receives the pointer and gives it back when it lets go.
class IVarUnknown {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;

 protected:
  ~IVarUnknown() = default;
};

// The late-bound automation object held by the Dispatch kind; the win layer adapts the system's
// automation objects to it.
class IVarDispatch : public IVarUnknown {
 protected:
  ~IVarDispatch() = default;
};

// A money amount exact to four decimals: the amount times 10000.
struct Currency {
  std::int64_t Scaled = 0;
  friend bool operator==(Currency, Currency) = default;
};

class Variant {
 public:
  Variant() noexcept {}  // Empty
  // Numbers, Booleans and references copy and drop as plain bits, without a call: scripts
  // make and drop such values at every step.
  Variant(const Variant& other) : FVType(other.FVType), FKind(other.FKind) {
    if (FKind < kString) FScalar = other.FScalar; else CopyFrom(other);
  }
  Variant(Variant&& other) noexcept : FVType(other.FVType), FKind(other.FKind) {
    if (FKind < kString) FScalar = other.FScalar; else MoveFrom(other);
  }
  Variant& operator=(const Variant& other) {
    if (FKind < kString && other.FKind < kString) {
      FScalar = other.FScalar;
      FVType = other.FVType;
      FKind = other.FKind;
    } else {
      Assign(other);
    }
    return *this;
  }
  Variant& operator=(Variant&& other) noexcept {
    if (FKind < kString && other.FKind < kString) {
      FScalar = other.FScalar;
      FVType = other.FVType;
      FKind = other.FKind;
    } else {
      Assign(std::move(other));
    }
    return *this;
  }
  ~Variant() {
    if (FKind >= kString) Release();
  }
  // NOLINTNEXTLINE: implicit by design, as every constructor below
  Variant(bool value) : FVType(varBoolean), FKind(kBool) { FScalar.Bool = value; }
  // Each integer type gets the kind of its size and sign: int is Integer, unsigned is LongWord,
  // std::int64_t is Int64, std::uint8_t is Byte and so on.
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t>)
  Variant(T value) : FVType(IntegerKind<T>()) {  // NOLINT
    if constexpr (std::same_as<std::make_unsigned_t<T>, T> && sizeof(T) == 8) {
      FKind = kUInt64;
      FScalar.UInt = static_cast<std::uint64_t>(value);
    } else {
      FKind = kInt64;
      FScalar.Int = static_cast<std::int64_t>(value);
    }
  }
  Variant(float value) : FVType(varSingle), FKind(kDouble) {  // NOLINT
    FScalar.Double = value;
  }
  Variant(double value) : FVType(varDouble), FKind(kDouble) {  // NOLINT
    FScalar.Double = value;
  }
  Variant(Currency value);  // NOLINT
  Variant(String value);    // NOLINT: a Unicode string
  Variant(StringView value);         // NOLINT
  Variant(const char16_t* value);    // NOLINT
  Variant(const void*) = delete;     // any other pointer would quietly become a Boolean
  Variant(std::nullptr_t) = delete;  // say Null() or Unassigned(), or VarFromObject(nullptr)

  // The type code; a by-reference value reports varByRef | varVariant.
  TVarType VType() const { return FVType; }

  // Conversions by the variant rules; by-reference values are read through. Null and values
  // that do not convert raise EVariantTypeCastError, values out of range EVariantOverflowError.
  // Floats round to the nearest integer, halves to even; Booleans are -1 and 0 as numbers and
  // "True" and "False" as text.
  // The common kinds are read inline.
  std::int32_t AsInteger() const {
    return FVType == varInteger ? static_cast<std::int32_t>(FScalar.Int) : ConvertToInteger();
  }
  std::int64_t AsInt64() const {
    return FVType == varInteger || FVType == varInt64 ? FScalar.Int : ConvertToInt64();
  }
  double AsDouble() const {
    // An infinity is not a Double's value: the conversion reports the overflow.
    return FVType == varDouble && FScalar.Double <= DBL_MAX && FScalar.Double >= -DBL_MAX
               ? FScalar.Double
               : ConvertToDouble();
  }
  bool AsBoolean() const { return FVType == varBoolean ? FScalar.Bool : ConvertToBoolean(); }
  String AsString() const;  // Empty gives ""; Null raises (VarToStr gives "")
  TDateTime AsDateTime() const;
  Currency AsCurrency() const;

 private:
  friend struct TVariantAccess;
  friend const Variant& VarDeref(const Variant& value);
  friend Variant& VarDeref(Variant& value);
  struct TVarArray;
  // Which member of the payload holds the value. Signed and small unsigned integers, Currency
  // (scaled) and Error codes use Int; Single, Double and Date use Double. The kinds from
  // kString on own something; arrays are shared until one of the holders writes.
  enum TKind : std::uint8_t {
    kNone, kInt64, kUInt64, kDouble, kBool, kObject, kRef, kString, kInterface, kArray
  };
  union TScalar {
    std::int64_t Int;
    std::uint64_t UInt;
    double Double;
    bool Bool;
    TObject* Object;
    Variant* Ref;
    IVarUnknown* Interface;  // referenced while held (kInterface)
  };

  void CopyFrom(const Variant& other);
  void MoveFrom(Variant& other) noexcept;
  void Assign(const Variant& other);
  void Assign(Variant&& other) noexcept;
  void Release() noexcept;
  std::int32_t ConvertToInteger() const;
  std::int64_t ConvertToInt64() const;
  double ConvertToDouble() const;
  bool ConvertToBoolean() const;

  template <class T>
  static constexpr TVarType IntegerKind() {
    constexpr bool isSigned = std::is_signed_v<T>;
    switch (sizeof(T)) {
      case 1: return isSigned ? varShortInt : varByte;
      case 2: return isSigned ? varSmallint : varWord;
      case 4: return isSigned ? varInteger : varLongWord;
      default: return isSigned ? varInt64 : varUInt64;
    }
  }

  union {
    TScalar FScalar{};
    String FString;
    std::shared_ptr<TVarArray> FArray;
  };
  TVarType FVType = varEmpty;
  TKind FKind = kNone;
};

Variant Null();
Variant Unassigned();

TVarType VarType(const Variant& value);
// These read through by-reference values.
bool VarIsNull(const Variant& value);
bool VarIsEmpty(const Variant& value);
bool VarIsArray(const Variant& value);
bool VarIsStr(const Variant& value);      // OleStr, String and UString
bool VarIsNumeric(const Variant& value);  // integers of every size, Boolean, Single, Double, Currency

// Null gives "", everything else converts as AsString.
String VarToStr(const Variant& value);
// The value converted to the kind `type` (not an array or by-reference code).
Variant VarAsType(const Variant& value, TVarType type);
TDateTime VarToDateTime(const Variant& value);
Variant VarFromDateTime(TDateTime value);

// Object references: VarToObject accepts the object kind, and Empty, Null and the integer 0 as
// nil; any other value raises EVariantTypeCastError rather than being taken for an address.
Variant VarFromObject(TObject* object);
TObject* VarToObject(const Variant& value);

Variant VarFromUnknown(IVarUnknown* value);
Variant VarFromDispatch(IVarDispatch* value);
// The held interface, not referenced again (it lives as long as the variant holds it). A value
// of another kind raises EVariantTypeCastError; a Dispatch kind can also be read as Unknown.
IVarUnknown* VarToUnknown(const Variant& value);
IVarDispatch* VarToDispatch(const Variant& value);

Variant VarAsError(std::int32_t code);

// A value referring to `target`, which must outlive it. Reading it reads the target;
// VarDeref gives the target (or the value itself when it is not a reference) for writing.
Variant VarByRef(Variant& target);
inline const Variant& VarDeref(const Variant& value) {
  return value.FVType == (varByRef | varVariant) ? *value.FScalar.Ref : value;
}
inline Variant& VarDeref(Variant& value) {
  return value.FVType == (varByRef | varVariant) ? *value.FScalar.Ref : value;
}

// Arrays. Bounds are pairs of low and high bound, one pair per dimension; dimensions and
// indexes count from 1 and from each dimension's low bound respectively. A typed array holds
// values of its element type and converts what is put into it; varVariant holds anything.
Variant VarArrayCreate(std::span<const std::int32_t> bounds, TVarType elementType);
Variant VarArrayCreate(std::initializer_list<std::int32_t> bounds, TVarType elementType);
// A one-dimensional array of varVariant indexed from 0.
Variant VarArrayOf(std::span<const Variant> values);
Variant VarArrayOf(std::initializer_list<Variant> values);
int VarArrayDimCount(const Variant& value);  // 0 for a value that is not an array
std::int32_t VarArrayLowBound(const Variant& array, int dimension);
std::int32_t VarArrayHighBound(const Variant& array, int dimension);
Variant VarArrayGet(const Variant& array, std::span<const std::int32_t> indexes);
Variant VarArrayGet(const Variant& array, std::initializer_list<std::int32_t> indexes);
void VarArrayPut(Variant& array, const Variant& value, std::span<const std::int32_t> indexes);
void VarArrayPut(Variant& array, const Variant& value, std::initializer_list<std::int32_t> indexes);
// The element at `index` of a one-dimensional array, in place; nullptr when `array` is no such
// array (or is a reference) or the index is outside its bounds, where VarArrayGet decides. The
// writable form also wants a Variant element type (nothing to convert) and makes the elements
// the array's own first.
const Variant* VarArrayItem(const Variant& array, std::int32_t index);
Variant* VarArrayItemForWrite(Variant& array, std::int32_t index);
// Moves the high bound of the last dimension; new elements get the element type's empty value.
void VarArrayRedim(Variant& array, std::int32_t highBound);

// Arithmetic. Null in an operand gives Null; Empty counts as 0, or as "" beside a string.
// Operands combine in the wider kind: integers, then Int64, Double, Date, Currency; a string
// is read as a Double beside a number, as a date beside a date and as a Boolean beside a
// Boolean; two strings join under "+". Integer results that leave 32 bits become Int64, Int64
// results that leave 64 bits become Double. An object reference counts as an Int64 (its
// address); interfaces, errors and arrays raise EVariantInvalidOpError.
Variant operator+(const Variant& left, const Variant& right);
Variant operator-(const Variant& left, const Variant& right);
Variant operator*(const Variant& left, const Variant& right);
Variant operator/(const Variant& left, const Variant& right);  // real division
Variant operator-(const Variant& value);
Variant VarIntDiv(const Variant& left, const Variant& right);  // div
Variant VarMod(const Variant& left, const Variant& right);     // mod
Variant VarShl(const Variant& left, const Variant& right);
Variant VarShr(const Variant& left, const Variant& right);
// Bitwise on integers, logical on two Booleans.
Variant VarAnd(const Variant& left, const Variant& right);
Variant VarOr(const Variant& left, const Variant& right);
Variant VarXor(const Variant& left, const Variant& right);
Variant VarNot(const Variant& value);

// Comparison in the same combined kind. Null equals Null and is less than every other value;
// strings compare by the locale, case-sensitively; False is less than True; a Boolean beside a
// number is -1 or 0.
bool operator==(const Variant& left, const Variant& right);
bool operator!=(const Variant& left, const Variant& right);
bool operator<(const Variant& left, const Variant& right);
bool operator<=(const Variant& left, const Variant& right);
bool operator>(const Variant& left, const Variant& right);
bool operator>=(const Variant& left, const Variant& right);
