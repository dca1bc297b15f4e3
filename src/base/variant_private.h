// The variant's storage as its own source files see it: the array record, payload access and
// the errors they raise. Nothing outside variant*.cpp includes this.
#pragma once

#include <cassert>
#include <new>
#include <vector>

#include "base/variant.h"

struct Variant::TVarArray {
  struct TBound {
    std::int32_t Low;
    std::int64_t Count;
  };
  TVarType ElementType = varVariant;
  std::vector<TBound> Bounds;  // one per dimension, the first dimension first
  // The first index varies fastest, so growing the last dimension only appends.
  std::vector<Variant> Items;
};

struct TVariantAccess {
  using TArray = Variant::TVarArray;

  static Variant Make(TVarType type) {
    Variant result;
    result.FVType = type;
    return result;
  }
  static Variant Make(TVarType type, std::int64_t value) {
    return MakeScalar(type, Variant::kInt64, {.Int = value});
  }
  static Variant Make(TVarType type, double value) {
    return MakeScalar(type, Variant::kDouble, {.Double = value});
  }
  static Variant Make(TVarType type, TObject* value) {
    return MakeScalar(type, Variant::kObject, {.Object = value});
  }
  static Variant Make(TVarType type, Variant* value) {
    return MakeScalar(type, Variant::kRef, {.Ref = value});
  }
  static Variant Make(TVarType type, String value) {
    Variant result;
    new (&result.FString) String(std::move(value));
    result.FVType = type;
    result.FKind = Variant::kString;
    return result;
  }
  static Variant Make(TVarType type, std::shared_ptr<TArray> value) {
    Variant result;
    new (&result.FArray) std::shared_ptr<TArray>(std::move(value));
    result.FVType = type;
    result.FKind = Variant::kArray;
    return result;
  }
  static Variant MakeInterface(TVarType type, IVarUnknown* value) {
    if (value != nullptr) value->AddRef();
    return MakeScalar(type, Variant::kInterface, {.Interface = value});
  }
  static String& Text(Variant& value) {
    assert(value.FKind == Variant::kString);
    return value.FString;
  }
  template <class T>
  static const T& Get(const Variant& value) {
    if constexpr (std::is_same_v<T, std::int64_t>) {
      assert(value.FKind == Variant::kInt64);
      return value.FScalar.Int;
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
      assert(value.FKind == Variant::kUInt64);
      return value.FScalar.UInt;
    } else if constexpr (std::is_same_v<T, double>) {
      assert(value.FKind == Variant::kDouble);
      return value.FScalar.Double;
    } else if constexpr (std::is_same_v<T, bool>) {
      assert(value.FKind == Variant::kBool);
      return value.FScalar.Bool;
    } else if constexpr (std::is_same_v<T, TObject*>) {
      assert(value.FKind == Variant::kObject);
      return value.FScalar.Object;
    } else if constexpr (std::is_same_v<T, Variant*>) {
      assert(value.FKind == Variant::kRef);
      return value.FScalar.Ref;
    } else {
      static_assert(std::is_same_v<T, String>);
      assert(value.FKind == Variant::kString);
      return value.FString;
    }
  }
  static IVarUnknown* Interface(const Variant& value) {
    assert(value.FKind == Variant::kInterface);
    return value.FScalar.Interface;
  }
  static const TArray& Array(const Variant& value) {
    assert(value.FKind == Variant::kArray);
    return *value.FArray;
  }
  // The array for writing: a copy first when other values still share it. Inline, as every
  // write of an element asks; the copy is not.
  static TArray& UniqueArray(Variant& value) {
    assert(value.FKind == Variant::kArray);
    if (value.FArray.use_count() > 1) [[unlikely]]
      Unshare(value);
    return *value.FArray;
  }

 private:
  // Gives `value` a copy of the array it shares.
  [[gnu::noinline]] static void Unshare(Variant& value);
  static Variant MakeScalar(TVarType type, Variant::TKind kind, Variant::TScalar scalar) {
    Variant result;
    result.FScalar = scalar;
    result.FVType = type;
    result.FKind = kind;
    return result;
  }
};

String VarTypeAsText(TVarType type);
[[noreturn]] void VarCastError(TVarType from, TVarType to);
[[noreturn]] void VarOverflowError(TVarType from, TVarType to);
[[noreturn]] void VarInvalidOp();
