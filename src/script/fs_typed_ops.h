// The operations of typed evaluation: what the variant operators give for operands whose kinds
// are fixed (std::int32_t for Integer, double, bool), or a failed pass where the variant rules
// take a rarer path. Shared by the typed trees and the typed frames of procedures.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "base/numbers.h"
#include "base/variant.h"
#include "script/fs_expression.h"

// Internal to each file that includes it, as the typed trees' own helpers were: the optimiser
// then lays out the loops that use them as tightly.
namespace {

// The result of an operation the kinds of its operands do not allow.
struct TTypedInvalid {};

// The value of a leaf of kind T, when it holds that kind.
template <class T>
[[gnu::always_inline]] inline T TypedRead(const Variant& value, bool& failed) {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    if (value.VType() == varInteger) return value.AsInteger();
  } else if constexpr (std::is_same_v<T, double>) {
    if (value.VType() == varDouble) {
      const double d = value.AsDouble();  // an infinity raises here, as in the general way
      if (!std::isnan(d)) return d;
    }
  } else {
    if (value.VType() == varBoolean) return value.AsBoolean();
  }
  failed = true;
  return T{};
}

[[gnu::always_inline]] inline std::int32_t TypedInt(std::int64_t value, bool& failed) {
  failed |= value < INT32_MIN || value > INT32_MAX;  // the variant result is an Int64
  return static_cast<std::int32_t>(value);
}

// The variant operators' rules, as in fs_native.cpp, with the kinds fixed.

template <class T>
constexpr bool kTypedNumber = std::is_same_v<T, std::int32_t> || std::is_same_v<T, double>;

// NaN and overflow raise in the variant operators. A value beyond DBL_MAX rounds to DBL_MAX or
// an infinity, so DBL_MAX itself goes the general way too.
[[gnu::always_inline]] inline double TypedFinite(double value, bool& failed) {
  failed |= !(std::fabs(value) < DBL_MAX);
  return value;
}

// Doubles are computed as the variant operators do: the exact value rounded to Extended's 64
// bits, then to a Double.
template <TfsOperatorType Op>
[[gnu::always_inline]] inline double TypedInExtended(double a, double b) {
  const Extended x = a, y = b;
  return static_cast<double>(Op == opPlus    ? x + y
                             : Op == opMinus ? x - y
                             : Op == opMul   ? x * y
                                             : x / y);
}

template <TfsOperatorType Op>
[[gnu::cold, gnu::noinline]] double TypedInExtendedAgain(double a, double b) {
  return TypedInExtended<Op>(a, b);
}

// The Double operation rounds the exact value once and gives the same bits but where the
// first of Extended's two roundings lands halfway between two Doubles, which is rare. So the
// value goes on from the Double operation, and the Extended one, moved through memory as x87
// values are, only confirms it beside: the chain of values a loop builds does not wait for it.
// Where they differ a call gives the Extended value again, a branch rather than a select that
// would make the value wait.
template <TfsOperatorType Op>
[[gnu::always_inline]] inline double TypedDoubleOp(double a, double b) {
  const double value = Op == opPlus    ? a + b
                       : Op == opMinus ? a - b
                       : Op == opMul   ? a * b
                                       : a / b;
  const double extended = TypedInExtended<Op>(a, b);
  std::uint64_t bits, extendedBits;
  std::memcpy(&bits, &value, sizeof bits);
  std::memcpy(&extendedBits, &extended, sizeof extendedBits);
  if (bits != extendedBits) [[unlikely]]
    return TypedInExtendedAgain<Op>(a, b);
  return value;
}

template <TfsOperatorType Op, class A, class B>
[[gnu::always_inline]] inline auto TypedApply(A a, B b, bool& failed) {
  constexpr bool ints = std::is_same_v<A, std::int32_t> && std::is_same_v<B, std::int32_t>;
  constexpr bool bools = std::is_same_v<A, bool> && std::is_same_v<B, bool>;
  constexpr bool numbers = kTypedNumber<A> && kTypedNumber<B>;
  if constexpr (Op == opPlus || Op == opMinus || Op == opMul) {
    if constexpr (ints) {
      const std::int64_t x = a, y = b;
      return TypedInt(Op == opPlus ? x + y : Op == opMinus ? x - y : x * y, failed);
    } else if constexpr (numbers) {
      return TypedFinite(TypedDoubleOp<Op>(a, b), failed);
    } else {
      return TTypedInvalid{};
    }
  } else if constexpr (Op == opDivFloat) {
    if constexpr (numbers) {
      if (b == 0) {  // the variant operator raises
        failed = true;
        return 0.0;
      }
      return TypedFinite(TypedDoubleOp<Op>(a, b), failed);
    } else {
      return TTypedInvalid{};
    }
  } else if constexpr (Op == opDivInt || Op == opMod) {
    if constexpr (ints) {
      if (b == 0) {  // a branch, not a flag: the division itself would trap
        failed = true;
        return std::int32_t{0};
      }
      if (b == -1) return Op == opDivInt ? TypedInt(-std::int64_t{a}, failed) : std::int32_t{0};
      return Op == opDivInt ? a / b : a % b;
    } else {
      return TTypedInvalid{};
    }
  } else if constexpr (Op == opShl || Op == opShr) {
    if constexpr (ints) {
      const auto x = static_cast<std::uint32_t>(a);
      return static_cast<std::int32_t>(Op == opShl ? x << (b & 31) : x >> (b & 31));
    } else {
      return TTypedInvalid{};
    }
  } else if constexpr (Op == opAnd || Op == opOr || Op == opXor) {
    if constexpr (bools) {
      return Op == opAnd ? a && b : Op == opOr ? a || b : a != b;
    } else if constexpr (ints) {
      return static_cast<std::int32_t>(Op == opAnd ? a & b : Op == opOr ? a | b : a ^ b);
    } else {
      return TTypedInvalid{};
    }
  } else {
    // Comparisons: Integers with Integers, Booleans with Booleans, any two numbers as Doubles.
    if constexpr (ints || bools || numbers) {
      using TCompared = std::conditional_t<ints, std::int32_t, std::conditional_t<bools, bool, double>>;
      const auto x = static_cast<TCompared>(a), y = static_cast<TCompared>(b);
      if constexpr (Op == opGreat) return x > y;
      if constexpr (Op == opLess) return x < y;
      if constexpr (Op == opLessEq) return x <= y;
      if constexpr (Op == opGreatEq) return x >= y;
      if constexpr (Op == opNonEq) return x != y;
      if constexpr (Op == opEq) return x == y;
    } else {
      return TTypedInvalid{};
    }
  }
}

template <TfsOperatorType Op, class A, class B>
using TTypedResult = decltype(TypedApply<Op>(A{}, B{}, std::declval<bool&>()));

// make.template operator()<Op>() for the binary operators typed evaluation takes; Result{} for
// any other (in, is).
template <class Result, class Make>
Result TypedWithOperator(TfsOperatorType op, Make make) {
  switch (op) {
    case opAnd: return make.template operator()<opAnd>();
    case opOr: return make.template operator()<opOr>();
    case opXor: return make.template operator()<opXor>();
    case opPlus: return make.template operator()<opPlus>();
    case opMinus: return make.template operator()<opMinus>();
    case opMul: return make.template operator()<opMul>();
    case opDivFloat: return make.template operator()<opDivFloat>();
    case opDivInt: return make.template operator()<opDivInt>();
    case opMod: return make.template operator()<opMod>();
    case opShl: return make.template operator()<opShl>();
    case opShr: return make.template operator()<opShr>();
    case opGreat: return make.template operator()<opGreat>();
    case opLess: return make.template operator()<opLess>();
    case opLessEq: return make.template operator()<opLessEq>();
    case opGreatEq: return make.template operator()<opGreatEq>();
    case opNonEq: return make.template operator()<opNonEq>();
    case opEq: return make.template operator()<opEq>();
    default: return Result{};
  }
}

}  // namespace
