// Compiling expression trees into native nodes, and the variant operators' rules for Integers,
// Doubles and Booleans. Each operation either gives what the variant operator gives for the
// same operands or declines; it never raises, so the variant operator raises instead.
#include "script/fs_native.h"

#include <cfloat>
#include <cmath>
#include <typeinfo>

#include "base/numbers.h"
#include "script/fs_expression.h"
#include "script/fs_helpers.h"
#include "script/fs_newnode.h"

namespace {

using TKind = TfsNative::TKind;

// For example, 2147483647 + 1 computed in 64 bits is 2147483648, which fails here, so SetInt
// declines.
bool Fits32(std::int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// Callers compute in 64 bits and pass the full result, so an overflow is seen here rather than
// wrapped. For example, 65536 * 65536 = 4294967296 declines and leaves out unchanged.
[[gnu::always_inline]] inline bool SetInt(TfsNative& out, std::int64_t value) {
  if (!Fits32(value)) return false;  // the variant result is an Int64
  out.Kind = TfsNative::nkInt;
  out.I = static_cast<std::int32_t>(value);
  return true;
}

// A Double result computed in Extended as the variant operators do; NaN and overflow raise
// there.
[[gnu::always_inline]] inline bool SetFloat(TfsNative& out, Extended value) {
  // Written as a negated range test so that NaN, for which every comparison is false, also
  // declines; infinities exceed DBL_MAX and decline too.
  if (!(value <= DBL_MAX && value >= -DBL_MAX)) return false;
  out.Kind = TfsNative::nkFloat;
  out.D = static_cast<double>(value);
  return true;
}

[[gnu::always_inline]] inline void SetBool(TfsNative& out, bool value) {
  out.Kind = TfsNative::nkBool;
  out.B = value;
}

// Only the Boolean kind is excluded; AsExtended reads any non-Int kind through D.
[[gnu::always_inline]] inline bool IsNumber(const TfsNative& value) { return value.Kind != TfsNative::nkBool; }

[[gnu::always_inline]] inline Extended AsExtended(const TfsNative& value) {
  return value.Kind == TfsNative::nkInt ? static_cast<Extended>(value.I) : value.D;
}

// + - *: two Integers in 64 bits, else Doubles in Extended.
template <TfsOperatorType Op>
[[gnu::always_inline]] inline bool Arithmetic(const TfsNative& a, const TfsNative& b, TfsNative& out) {
  // A Boolean mixed with a number declines.
  if (!IsNumber(a) || !IsNumber(b)) return false;
  if (a.Kind == TfsNative::nkInt && b.Kind == TfsNative::nkInt) {
    // Widening to 64 bits first means the sum, difference or product of two int32 values cannot
    // overflow. For example, 100000 * 100000 = 10000000000 declines instead of wrapping.
    const std::int64_t x = a.I, y = b.I;
    if constexpr (Op == opPlus) return SetInt(out, x + y);
    if constexpr (Op == opMinus) return SetInt(out, x - y);
    return SetInt(out, x * y);
  }
  // Reached when at least one operand is a Float. For example, 1 + 0.5 gives 1.5 as a Double.
  const Extended x = AsExtended(a), y = AsExtended(b);
  if constexpr (Op == opPlus) return SetFloat(out, x + y);
  if constexpr (Op == opMinus) return SetFloat(out, x - y);
  return SetFloat(out, x * y);
}

[[gnu::always_inline]] inline bool Divide(const TfsNative& a, const TfsNative& b, TfsNative& out) {
  if (!IsNumber(a) || !IsNumber(b)) return false;
  const Extended divisor = AsExtended(b);
  // A zero divisor, including 0 / 0, declines so that the variant operator raises. Division always
  // gives a Float, even of two Integers: 7 / 2 gives 3.5.
  if (divisor == 0) return false;
  return SetFloat(out, AsExtended(a) / divisor);
}

// div, mod and shifts of two Integers in 32 bits.
template <TfsOperatorType Op>
[[gnu::always_inline]] inline bool IntegerOp(const TfsNative& a, const TfsNative& b, TfsNative& out) {
  if (a.Kind != TfsNative::nkInt || b.Kind != TfsNative::nkInt) return false;
  const std::int32_t x = a.I, y = b.I;
  if constexpr (Op == opDivInt) {
    if (y == 0) return false;
    // Division by -1 is negated in 64 bits because INT32_MIN / -1 does not fit int32. That case
    // yields 2147483648, which SetInt declines; C++ division truncates toward zero, so -7 div 2 is
    // -3.
    return SetInt(out, y == -1 ? -std::int64_t{x} : x / y);
  } else if constexpr (Op == opMod) {
    if (y == 0) return false;
    // INT32_MIN % -1 is undefined in C++, and any x mod -1 is 0, so -1 is answered directly. The
    // remainder takes the dividend's sign: -7 mod 2 is -1.
    return SetInt(out, y == -1 ? 0 : x % y);
  } else if constexpr (Op == opShl) {
    // The count is masked to 0..31, so 1 shl 33 gives 2. The unsigned cast keeps shifts into the
    // sign bit defined.
    return SetInt(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(x) << (y & 31)));
  } else {
    // Through unsigned, shr is a logical shift: -1 shr 28 gives 15.
    return SetInt(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(x) >> (y & 31)));
  }
}

// and, or, xor: of two Booleans, or bitwise of two Integers.
template <TfsOperatorType Op>
[[gnu::always_inline]] inline bool Logical(const TfsNative& a, const TfsNative& b, TfsNative& out) {
  if (a.Kind == TfsNative::nkBool && b.Kind == TfsNative::nkBool) {
    if constexpr (Op == opAnd) SetBool(out, a.B && b.B);
    if constexpr (Op == opOr) SetBool(out, a.B || b.B);
    if constexpr (Op == opXor) SetBool(out, a.B != b.B);
    return true;
  }
  // A Boolean with an Integer, or anything with a Float, declines.
  if (a.Kind != TfsNative::nkInt || b.Kind != TfsNative::nkInt) return false;
  // A bitwise result of two int32 values always fits, so these SetInt calls always succeed.
  if constexpr (Op == opAnd) return SetInt(out, a.I & b.I);
  if constexpr (Op == opOr) return SetInt(out, a.I | b.I);
  return SetInt(out, a.I ^ b.I);
}

// Comparisons: negative, zero or positive; Integers with Integers, Booleans with Booleans, any
// two numbers as Doubles.
[[gnu::always_inline]] inline bool Compare(const TfsNative& a, const TfsNative& b, int& order) {
  // Gives -1, 0 or 1 by comparing rather than subtracting, so no difference can overflow.
  auto sign = [](auto x, auto y) { return (x > y) - (x < y); };
  if (a.Kind == TfsNative::nkInt && b.Kind == TfsNative::nkInt) {
    order = sign(a.I, b.I);
  } else if (a.Kind == TfsNative::nkBool || b.Kind == TfsNative::nkBool) {
    // A Boolean compares only with another Boolean, and false orders before true.
    if (a.Kind != b.Kind) return false;
    order = sign(a.B, b.B);
  } else {
    // An Integer with a Float compares as doubles: 2 against 2.0 gives 0, so 2 = 2.0 is true.
    order = sign(static_cast<double>(AsExtended(a)), static_cast<double>(AsExtended(b)));
  }
  return true;
}

template <TfsOperatorType Op>
[[gnu::always_inline]] inline bool Comparison(const TfsNative& a, const TfsNative& b, TfsNative& out) {
  int order;
  if (!Compare(a, b, order)) return false;
  if constexpr (Op == opGreat) SetBool(out, order > 0);
  if constexpr (Op == opLess) SetBool(out, order < 0);
  if constexpr (Op == opLessEq) SetBool(out, order <= 0);
  if constexpr (Op == opGreatEq) SetBool(out, order >= 0);
  if constexpr (Op == opNonEq) SetBool(out, order != 0);
  if constexpr (Op == opEq) SetBool(out, order == 0);
  return true;
}

// Picks the rule at compile time; any Op not named in the earlier groups reaches Comparison.
template <TfsOperatorType Op>
[[gnu::always_inline]] inline bool Binary(const TfsNative& a, const TfsNative& b, TfsNative& out) {
  if constexpr (Op == opPlus || Op == opMinus || Op == opMul) return Arithmetic<Op>(a, b, out);
  if constexpr (Op == opDivFloat) return Divide(a, b, out);
  if constexpr (Op == opDivInt || Op == opMod || Op == opShl || Op == opShr)
    return IntegerOp<Op>(a, b, out);
  if constexpr (Op == opAnd || Op == opOr || Op == opXor) return Logical<Op>(a, b, out);
  return Comparison<Op>(a, b, out);
}

// Leaves

// Operators

// How a binary node reads an operand: a variable or constant in place, anything else through
// its node. Leaves read in place save a call per operand on the commonest shapes (i + 1, a * b).
struct TVarOperand {
  // Not owned: the entry belongs to the script.
  TfsCustomVariable* Entry;
  bool Eval(TfsNative& out) const {
    // A variable with a supplier declines, so its value is never read from storage here; a failed
    // Read also declines.
    return !Entry->HasSupplier() && out.Read(*Entry->PValue());
  }
};

struct TConstOperand {
  // Captured once, when the constant node is compiled.
  TfsNative Value;
  bool Eval(TfsNative& out) const {
    out = Value;
    return true;
  }
};

struct TNodeOperand {
  // Owns the compiled subexpression.
  std::unique_ptr<TfsNativeExpr> Node;
  bool Eval(TfsNative& out) const { return Node->Eval(out); }
};

// A lone leaf.
template <class T>
class TLeaf final : public TfsNativeExpr {
 public:
  explicit TLeaf(T operand) : FOperand(std::move(operand)) {}
  bool Eval(TfsNative& out) const override { return FOperand.Eval(out); }
  const T& Operand() const { return FOperand; }

 private:
  T FOperand;
};

template <TfsOperatorType Op, class L, class R>
class TBinary final : public TfsNativeExpr {
 public:
  TBinary(L left, R right) : FLeft(std::move(left)), FRight(std::move(right)) {}
  bool Eval(TfsNative& out) const override {
    TfsNative a, b;
    // The left operand is evaluated first, and evaluation stops at the first decline, so the right
    // operand is not read when the left declines.
    return FLeft.Eval(a) && FRight.Eval(b) && Binary<Op>(a, b, out);
  }

 private:
  L FLeft;
  R FRight;
};

// and/or between two Boolean-typed operands: the right one is read only when it decides, and
// is the result as it is.
template <bool IsAnd>
class TShortCircuit final : public TfsNativeExpr {
 public:
  TShortCircuit(std::unique_ptr<TfsNativeExpr> left, std::unique_ptr<TfsNativeExpr> right)
      : FLeft(std::move(left)), FRight(std::move(right)) {}
  bool Eval(TfsNative& out) const override {
    // The left operand must be a Boolean, else the whole node declines.
    if (!FLeft->Eval(out) || out.Kind != TfsNative::nkBool) return false;
    // For and, a false left is the result; for or, a true left is. In both cases the right operand
    // is never evaluated: false and x gives false without reading x.
    if (out.B != IsAnd) return true;
    // Otherwise the right operand's value is the result as it stands, without a Boolean check:
    // true and x gives x.
    return FRight->Eval(out);
  }

 private:
  std::unique_ptr<TfsNativeExpr> FLeft, FRight;
};

class TNegate final : public TfsNativeExpr {
 public:
  explicit TNegate(std::unique_ptr<TfsNativeExpr> operand) : FOperand(std::move(operand)) {}
  bool Eval(TfsNative& out) const override {
    if (!FOperand->Eval(out)) return false;
    // Negated in 64 bits: -(-2147483648) is 2147483648, which SetInt declines.
    if (out.Kind == TfsNative::nkInt) return SetInt(out, -std::int64_t{out.I});
    // A Float negates in place; a Boolean declines.
    if (out.Kind != TfsNative::nkFloat) return false;
    out.D = -out.D;
    return true;
  }

 private:
  std::unique_ptr<TfsNativeExpr> FOperand;
};

class TNot final : public TfsNativeExpr {
 public:
  explicit TNot(std::unique_ptr<TfsNativeExpr> operand) : FOperand(std::move(operand)) {}
  bool Eval(TfsNative& out) const override {
    if (!FOperand->Eval(out)) return false;
    if (out.Kind == TfsNative::nkBool) {
      out.B = !out.B;
      return true;
    }
    // A Boolean flips; an Integer takes its bitwise complement, so not 5 gives -6; anything else
    // declines.
    if (out.Kind != TfsNative::nkInt) return false;
    out.I = ~out.I;
    return true;
  }

 private:
  std::unique_ptr<TfsNativeExpr> FOperand;
};

// An element of a one-dimensional array, read in place as the array helper would read it.
class TArrayItem final : public TfsNativeExpr {
 public:
  TArrayItem(TfsCustomVariable* array, std::unique_ptr<TfsNativeExpr> index)
      : FArray(array), FIndex(std::move(index)) {}
  bool Eval(TfsNative& out) const override {
    TfsNative index;
    // The index must evaluate to an Integer. A null item from VarArrayItem declines, and so does
    // an item that Read cannot take.
    if (!FIndex->Eval(index) || index.Kind != TfsNative::nkInt) return false;
    const Variant* item = VarArrayItem(*FArray->PValue(), index.I);
    return item != nullptr && out.Read(*item);
  }

 private:
  // Not owned: the array variable belongs to the script.
  TfsCustomVariable* FArray;
  std::unique_ptr<TfsNativeExpr> FIndex;
};

// A null result means this node cannot be compiled. Sets always decline. Designators try the
// array-element form first, then a plain variable whose entry reads its stored value. Any other
// node is read once through PValue and kept as a constant.
std::unique_ptr<TfsNativeExpr> CompileLeaf(TfsExpressionNode* node) {
  if (dynamic_cast<TfsSetNode*>(node) != nullptr) return nullptr;
  if (auto designatorNode = dynamic_cast<TfsDesignatorNode*>(node)) {
    TfsCustomVariable* entry = designatorNode->Var();
    TfsCustomVariable* array = nullptr;
    // CompileArrayIndex sets array only when the designator is a one-index array element whose
    // index compiles.
    if (auto index = CompileArrayIndex(entry, array))
      return NewNode<TArrayItem>(array, std::move(index));
    if (entry == nullptr || !entry->ReadsStoredValue()) return nullptr;
    return NewNode<TLeaf<TVarOperand>>(TVarOperand{entry});
  }
  TfsNative value;
  if (!value.Read(*node->PValue())) return nullptr;
  return NewNode<TLeaf<TConstOperand>>(TConstOperand{value});
}

// The operand of a binary node for `node`: a leaf's operand taken over, else the node.
template <TfsOperatorType Op, class L>
std::unique_ptr<TfsNativeExpr> MakeWithRight(L left, std::unique_ptr<TfsNativeExpr> right) {
  // A leaf's operand is copied into the binary node so evaluation reads it in place. The emptied
  // leaf node is freed when right goes out of scope.
  if (auto leaf = dynamic_cast<TLeaf<TVarOperand>*>(right.get()))
    return NewNode<TBinary<Op, L, TVarOperand>>(std::move(left), leaf->Operand());
  if (auto leaf = dynamic_cast<TLeaf<TConstOperand>*>(right.get()))
    return NewNode<TBinary<Op, L, TConstOperand>>(std::move(left), leaf->Operand());
  return NewNode<TBinary<Op, L, TNodeOperand>>(std::move(left),
                                                        TNodeOperand{std::move(right)});
}

// Leaf kinds on both sides give nine TBinary shapes per operator, so i + 1 needs no virtual call
// for either operand.
template <TfsOperatorType Op>
std::unique_ptr<TfsNativeExpr> MakeBinary(std::unique_ptr<TfsNativeExpr> left,
                                          std::unique_ptr<TfsNativeExpr> right) {
  if (auto leaf = dynamic_cast<TLeaf<TVarOperand>*>(left.get()))
    return MakeWithRight<Op>(leaf->Operand(), std::move(right));
  if (auto leaf = dynamic_cast<TLeaf<TConstOperand>*>(left.get()))
    return MakeWithRight<Op>(leaf->Operand(), std::move(right));
  return MakeWithRight<Op>(TNodeOperand{std::move(left)}, std::move(right));
}

}  // namespace

// Returns null if any part of the tree cannot be compiled, so the caller gets either a whole
// native tree or nothing. The left operand is compiled first, and unary operators use only Left.
std::unique_ptr<TfsNativeExpr> CompileNative(TfsExpressionNode* node) {
  if (node == nullptr) return nullptr;
  auto op = dynamic_cast<TfsOperatorNode*>(node);
  if (op == nullptr) return CompileLeaf(node);
  std::unique_ptr<TfsNativeExpr> left = CompileNative(node->Left());
  if (left == nullptr) return nullptr;
  switch (op->Op()) {
    // opNone carries a single operand, whose compiled form is the result.
    case opNone: return left;
    case opUnMinus: return NewNode<TNegate>(std::move(left));
    case opNot: return NewNode<TNot>(std::move(left));
    default: break;
  }
  std::unique_ptr<TfsNativeExpr> right = CompileNative(node->Right());
  if (right == nullptr) return nullptr;
  auto l = std::move(left);
  auto r = std::move(right);
  switch (op->Op()) {
    case opAnd:
      // With OptimizeBool set the right side is evaluated only when needed. Otherwise both sides
      // go through Logical, which also takes two Integers bitwise.
      if (op->OptimizeBool()) return NewNode<TShortCircuit<true>>(std::move(l), std::move(r));
      return MakeBinary<opAnd>(std::move(l), std::move(r));
    case opOr:
      if (op->OptimizeBool()) return NewNode<TShortCircuit<false>>(std::move(l), std::move(r));
      return MakeBinary<opOr>(std::move(l), std::move(r));
    case opXor: return MakeBinary<opXor>(std::move(l), std::move(r));
    case opPlus: return MakeBinary<opPlus>(std::move(l), std::move(r));
    case opMinus: return MakeBinary<opMinus>(std::move(l), std::move(r));
    case opMul: return MakeBinary<opMul>(std::move(l), std::move(r));
    case opDivFloat: return MakeBinary<opDivFloat>(std::move(l), std::move(r));
    case opDivInt: return MakeBinary<opDivInt>(std::move(l), std::move(r));
    case opMod: return MakeBinary<opMod>(std::move(l), std::move(r));
    case opShl: return MakeBinary<opShl>(std::move(l), std::move(r));
    case opShr: return MakeBinary<opShr>(std::move(l), std::move(r));
    case opGreat: return MakeBinary<opGreat>(std::move(l), std::move(r));
    case opLess: return MakeBinary<opLess>(std::move(l), std::move(r));
    case opLessEq: return MakeBinary<opLessEq>(std::move(l), std::move(r));
    case opGreatEq: return MakeBinary<opGreatEq>(std::move(l), std::move(r));
    case opNonEq: return MakeBinary<opNonEq>(std::move(l), std::move(r));
    case opEq: return MakeBinary<opEq>(std::move(l), std::move(r));
    default: return nullptr;  // in, is
  }
}

// Matches only the exact type TfsArrayDesignator, since typeid rejects subclasses, whose helper is
// exactly TfsArrayHelper with Count at least 1, and exactly one index that is a TfsExpression. On
// success it sets array to RefItem and elementType to the helper's Typ; on failure it returns
// null.
TfsExpressionNode* ArrayElementIndex(TfsCustomVariable* designator, TfsCustomVariable*& array,
                                     TfsVarType& elementType) {
  if (designator == nullptr || typeid(*designator) != typeid(TfsArrayDesignator)) return nullptr;
  auto element = static_cast<TfsArrayDesignator*>(designator);
  TfsCustomVariable* helper = element->Helper();
  TfsDesignatorItem* indexes = element->Indexes();
  if (helper == nullptr || typeid(*helper) != typeid(TfsArrayHelper) || helper->Count() < 1 ||
      indexes == nullptr || indexes->Count() != 1)
    return nullptr;
  auto index = dynamic_cast<TfsExpression*>(indexes->Items(0));
  if (index == nullptr) return nullptr;
  array = element->RefItem();
  elementType = helper->Typ();
  return index->Node();
}

std::unique_ptr<TfsNativeExpr> CompileArrayIndex(TfsCustomVariable* designator,
                                                 TfsCustomVariable*& array) {
  TfsVarType elementType;
  TfsExpressionNode* index = ArrayElementIndex(designator, array, elementType);
  // Null when the designator is not such an element or its index does not compile natively.
  return index != nullptr ? CompileNative(index) : nullptr;
}

// Each case gives what the matching binary operator gives.
bool NativeCompound(char16_t op, const TfsNative& target, const TfsNative& value,
                    TfsNative& out) {
  switch (op) {
    case u'+': return Binary<opPlus>(target, value, out);
    case u'-': return Binary<opMinus>(target, value, out);
    case u'*': return Binary<opMul>(target, value, out);
    // Any character other than +, - or * is treated as division, as for /.
    default: return Binary<opDivFloat>(target, value, out);
  }
}

// Chosen by exact dynamic type. Parameters and plain custom variables are stored as they are, a
// TfsVariable by its declared type, and every other kind gives skNone.
TfsStoreKind NativeStoreKind(TfsCustomVariable* entry) {
  if (entry == nullptr) return skNone;
  const std::type_info& kind = typeid(*entry);
  if (kind == typeid(TfsParamItem) || kind == typeid(TfsCustomVariable)) return skPlain;
  if (kind != typeid(TfsVariable)) return skNone;
  // As TfsVariable::WriteValue converts; a String converts numbers by the locale: left to it.
  switch (entry->Typ()) {
    case fvtInt: return skInt;
    case fvtFloat: return skFloat;
    case fvtBool: return skBool;
    case fvtInt64: return skInt64;
    case fvtString: return skNone;
    default: return skVariant;
  }
}
