// Native evaluation: the expressions built only of numbers, Booleans, plain variables, array
// elements and operators, compiled once into a tree over native integers, doubles and Booleans.
// It gives the variant operators' results exactly, or declines so that the caller evaluates
// the expression tree instead.
#pragma once

#include <cstdint>
#include <memory>

#include "script/fs_variables.h"

class TfsExpressionNode;

// A value the native evaluation holds: what a variant of the kind Integer, Double or Boolean
// holds, by the same rules.
struct TfsNative {
  enum TKind : std::uint8_t { nkInt, nkFloat, nkBool };
  TKind Kind = nkInt;
  union {
    std::int32_t I;
    double D;
    bool B;
  };
  TfsNative() : I(0) {}

  Variant ToVariant() const {
    switch (Kind) {
      case nkInt: return Variant(I);
      case nkFloat: return Variant(D);
      default: return Variant(B);
    }
  }
  // The value of `value` when it is an Integer, a finite Double or a Boolean.
  bool Read(const Variant& value) {
    switch (value.VType()) {
      case varInteger: Kind = nkInt; I = value.AsInteger(); return true;
      case varDouble: {
        const double d = value.AsDouble();  // an infinity or NaN raises here: not taken
        if (!(d <= DBL_MAX && d >= -DBL_MAX)) return false;
        Kind = nkFloat;
        D = d;
        return true;
      }
      case varBoolean: Kind = nkBool; B = value.AsBoolean(); return true;
      default: return false;
    }
  }
};

// One node of a compiled expression. Nothing it reads runs script or host code, so declining
// part-way leaves no trace.
class TfsNativeExpr {
 public:
  virtual ~TfsNativeExpr() = default;
  // False when an operand is of another kind, a host callback supplies a variable, or the
  // operation needs the variant rules' rarer paths (a result that leaves 32 bits, division by
  // zero, an index out of range...).
  virtual bool Eval(TfsNative& out) const = 0;
  // The value as a Boolean, as the variant's AsBoolean gives it: 1 or 0, or -1 when declined.
  virtual int Truth() const {
    TfsNative value;
    if (!Eval(value)) return -1;
    return value.Kind == TfsNative::nkBool ? value.B : value.ToVariant().AsBoolean();
  }
};

// The compiled form of `node`, or nullptr when it holds anything native evaluation cannot
// take (calls, strings, sets, properties, host entries).
std::unique_ptr<TfsNativeExpr> CompileNative(TfsExpressionNode* node);

// The index of an element of a one-dimensional array variable, with the variable (`array`) and
// the declared type of its elements, when `designator` is such an element; else nullptr.
TfsExpressionNode* ArrayElementIndex(TfsCustomVariable* designator, TfsCustomVariable*& array,
                                     TfsVarType& elementType);

// The index of an element of a one-dimensional array variable, compiled, with the variable
// (`array`), when `designator` is such an element and its index compiles; else nullptr.
std::unique_ptr<TfsNativeExpr> CompileArrayIndex(TfsCustomVariable* designator,
                                                 TfsCustomVariable*& array);

// `target op= value` by the variant rules for the compound assignments ('+', '-', '*', '/').
bool NativeCompound(char16_t op, const TfsNative& target, const TfsNative& value,
                    TfsNative& out);

// How an assignment target stores a native value: as a parameter keeps it, as a typed variable
// of each kind converts it, or only through its WriteValue (skNone).
enum TfsStoreKind : std::uint8_t { skNone, skPlain, skInt, skFloat, skBool, skInt64, skVariant };
TfsStoreKind NativeStoreKind(TfsCustomVariable* entry);

// Stores `value` into `entry` as its WriteValue would, when that needs no conversion that could
// fail; false otherwise, and nothing is written.
[[gnu::always_inline]] inline bool NativeStore(TfsCustomVariable* entry, TfsStoreKind kind,
                                               const TfsNative& value) {
  if (entry->IsReadOnly()) return false;
  Variant& stored = *entry->PValue();
  switch (kind) {
    case skInt:
      if (value.Kind != TfsNative::nkInt) return false;
      stored = value.I;
      return true;
    case skFloat:
      if (value.Kind == TfsNative::nkBool) return false;
      stored = value.Kind == TfsNative::nkInt ? static_cast<double>(value.I) : value.D;
      return true;
    case skBool:
      if (value.Kind != TfsNative::nkBool) return false;
      stored = value.B;
      return true;
    case skInt64:
      if (value.Kind != TfsNative::nkInt) return false;
      stored = std::int64_t{value.I};
      return true;
    case skPlain:
    case skVariant:
      stored = value.ToVariant();
      return true;
    default: return false;
  }
}
