// The variant's storage as its own source files see it: the array record, payload access and
// the errors they raise. Nothing outside variant*.cpp includes this.
#pragma once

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
  using TPayload = Variant::TPayload;
  using TArray = Variant::TVarArray;

  static Variant Make(TVarType type, TPayload value) { return Variant(type, std::move(value)); }
  static Variant MakeInterface(TVarType type, IVarUnknown* value) {
    return Variant(type, TPayload(std::in_place_type<Variant::TInterfaceRef>, value));
  }
  template <class T>
  static const T& Get(const Variant& value) {
    return std::get<T>(value.FValue);
  }
  static IVarUnknown* Interface(const Variant& value) {
    return std::get<Variant::TInterfaceRef>(value.FValue).Get();
  }
  static const TArray& Array(const Variant& value) {
    return *std::get<std::shared_ptr<TArray>>(value.FValue);
  }
  // The array for writing: a copy first when other values still share it.
  static TArray& UniqueArray(Variant& value);
};

String VarTypeAsText(TVarType type);
[[noreturn]] void VarCastError(TVarType from, TVarType to);
[[noreturn]] void VarOverflowError(TVarType from, TVarType to);
[[noreturn]] void VarInvalidOp();
