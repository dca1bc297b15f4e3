// Typed trees: nodes templated on the operator and their operands' kinds, operands read in
// place behind one predictable branch on their shape, and every check of a pass gathered in
// one flag tested at the root. Each operation gives what the variant operator gives for the
// same operands, or fails the pass.
#include "script/fs_typed.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/sanitizers.h"
#include "script/fs_call.h"
#include "script/fs_designator.h"
#include "script/fs_expression.h"
#include "script/fs_newnode.h"
#include "script/fs_typed_ops.h"

// Each node's Run inlines its whole subtree, which is where the typed trees' speed comes from.
// Under the address sanitizer the inlined instrumentation multiplies: the file took about 40 %
// more to compile than with the compiler left to decide, and that build is never the one whose
// speed is measured.
#if VELMORA_ADDRESS_SANITIZER
#define VELMORA_TYPED_FLATTEN
#define VELMORA_TYPED_INLINE
#else
#define VELMORA_TYPED_FLATTEN [[gnu::flatten]]
#define VELMORA_TYPED_INLINE [[gnu::always_inline]]
#endif

namespace {

using TInt = std::int32_t;

// A value with the failure of its pass, returned in registers rather than through memory.
template <class T>
struct TTypedOut {
  T Value;
  bool Failed;
};

template <class T>
class TTypedNode {
 public:
  virtual ~TTypedNode() = default;
  virtual TTypedOut<T> Run() const = 0;
};

// A node's Run: its inline Eval, with the failure kept in a register.
template <class T, class Self>
class TTypedNodeOf : public TTypedNode<T> {
 public:
  VELMORA_TYPED_FLATTEN TTypedOut<T> Run() const final {
    bool failed = false;
    const T value = static_cast<const Self*>(this)->Eval(failed);
    return {value, failed};
  }
};

template <class T>
struct TTypedOperand {
  using TValue = T;
  // osLinear, Integers only: Entry * Scale + Offset, the forms `v + c`, `v - c`, `v * c`,
  // `c * v` and `v * c + c`, which counters and indexes are mostly made of, read without a node
  // of their own.
  enum TShape : std::uint8_t { osConst, osVar, osLinear, osNode };
  TShape Shape = osConst;
  T Const{};
  TfsCustomVariable* Entry = nullptr;
  std::unique_ptr<TTypedNode<T>> Node;
  TInt Scale = 1;
  std::int64_t Offset = 0;

  VELMORA_TYPED_INLINE T Eval(bool& failed) const {
    if (Shape == osVar) {
      if (!Entry->HasSupplier()) return TypedRead<T>(*Entry->PValue(), failed);
      failed = true;
      return T{};
    }
    if (Shape == osConst) return Const;
    if constexpr (std::is_same_v<T, TInt>) {
      if (Shape == osLinear) {
        failed |= Entry->HasSupplier();
        // Each step rounds as its own node would: the product leaving 32 bits fails too.
        const std::int64_t read = TypedRead<TInt>(*Entry->PValue(), failed);
        return TypedInt(TypedInt(read * Scale, failed) + Offset, failed);
      }
    }
    const TTypedOut<T> out = Node->Run();
    failed |= out.Failed;
    return out.Value;
  }
};

// A compiled subtree: one operand of the kind it gives, or none when it cannot be typed.
struct TTypedKinds {
  enum TKind : std::uint8_t { tkNone, tkInt, tkFloat, tkBool };
};

template <template <class> class O>
struct TTypedPieceOf : TTypedKinds {
  TKind Kind = tkNone;
  O<TInt> I;
  O<double> D;
  O<bool> B;
};
using TTypedPiece = TTypedPieceOf<TTypedOperand>;

template <class T, class P>
auto& TypedOperandOf(P& piece) {
  if constexpr (std::is_same_v<T, TInt>) return piece.I;
  else if constexpr (std::is_same_v<T, double>) return piece.D;
  else return piece.B;
}

template <class T>
constexpr TTypedKinds::TKind TypedKindOf() {
  if constexpr (std::is_same_v<T, TInt>) return TTypedPiece::tkInt;
  else if constexpr (std::is_same_v<T, double>) return TTypedPiece::tkFloat;
  else return TTypedPiece::tkBool;
}

template <class T>
TTypedPiece TypedNodePiece(std::unique_ptr<TTypedNode<T>> node) {
  TTypedPiece piece;
  piece.Kind = TypedKindOf<T>();
  TTypedOperand<T>& operand = TypedOperandOf<T>(piece);
  operand.Shape = TTypedOperand<T>::osNode;
  operand.Node = std::move(node);
  return piece;
}

template <TfsOperatorType Op, class A, class B>
class TTypedBinary final : public TTypedNodeOf<TTypedResult<Op, A, B>, TTypedBinary<Op, A, B>> {
 public:
  TTypedBinary(TTypedOperand<A> left, TTypedOperand<B> right)
      : FLeft(std::move(left)), FRight(std::move(right)) {}
  VELMORA_TYPED_INLINE TTypedResult<Op, A, B> Eval(bool& failed) const {
    const A a = FLeft.Eval(failed);
    const B b = FRight.Eval(failed);
    return TypedApply<Op>(a, b, failed);
  }

 private:
  TTypedOperand<A> FLeft;
  TTypedOperand<B> FRight;
};

// and/or between two Booleans, the right one read only when it decides.
template <bool IsAnd>
class TTypedShortCircuit final : public TTypedNodeOf<bool, TTypedShortCircuit<IsAnd>> {
 public:
  TTypedShortCircuit(TTypedOperand<bool> left, TTypedOperand<bool> right)
      : FLeft(std::move(left)), FRight(std::move(right)) {}
  VELMORA_TYPED_INLINE bool Eval(bool& failed) const {
    const bool left = FLeft.Eval(failed);
    if (left != IsAnd) return left;
    return FRight.Eval(failed);
  }

 private:
  TTypedOperand<bool> FLeft, FRight;
};

// Unary minus (IsNegate) and not.
template <bool IsNegate, class T>
class TTypedUnary final : public TTypedNodeOf<T, TTypedUnary<IsNegate, T>> {
 public:
  explicit TTypedUnary(TTypedOperand<T> operand) : FOperand(std::move(operand)) {}
  VELMORA_TYPED_INLINE T Eval(bool& failed) const {
    const T value = FOperand.Eval(failed);
    if constexpr (IsNegate && std::is_same_v<T, TInt>) return TypedInt(-std::int64_t{value}, failed);
    else if constexpr (IsNegate) return -value;
    else if constexpr (std::is_same_v<T, bool>) return !value;
    else return ~value;
  }

 private:
  TTypedOperand<T> FOperand;
};

// An element of a one-dimensional array variable, read in place.
template <class T>
class TTypedArrayItem final : public TTypedNodeOf<T, TTypedArrayItem<T>> {
 public:
  TTypedArrayItem(TfsCustomVariable* array, TTypedOperand<TInt> index)
      : FArray(array), FIndex(std::move(index)) {}
  VELMORA_TYPED_INLINE T Eval(bool& failed) const {
    const Variant* item = VarArrayItem(*FArray->PValue(), FIndex.Eval(failed));
    if (item != nullptr) return TypedRead<T>(*item, failed);
    failed = true;
    return T{};
  }

 private:
  TfsCustomVariable* FArray;
  TTypedOperand<TInt> FIndex;
};

template <TfsOperatorType Op, class A, class B>
TTypedPiece TypedCombine(TTypedOperand<A>& left, TTypedOperand<B>& right) {
  using R = TTypedResult<Op, A, B>;
  if constexpr (std::is_same_v<R, TTypedInvalid>) {
    return {};
  } else {
    return TypedNodePiece<R>(
        NewNode<TTypedBinary<Op, A, B>>(std::move(left), std::move(right)));
  }
}

template <TfsOperatorType Op>
TTypedPiece TypedBinary(TTypedPiece& left, TTypedPiece& right) {
  auto withLeft = [&](auto& a) -> TTypedPiece {
    switch (right.Kind) {
      case TTypedPiece::tkInt: return TypedCombine<Op>(a, right.I);
      case TTypedPiece::tkFloat: return TypedCombine<Op>(a, right.D);
      case TTypedPiece::tkBool: return TypedCombine<Op>(a, right.B);
      default: return {};
    }
  };
  switch (left.Kind) {
    case TTypedPiece::tkInt: return withLeft(left.I);
    case TTypedPiece::tkFloat: return withLeft(left.D);
    case TTypedPiece::tkBool: return withLeft(left.B);
    default: return {};
  }
}

TTypedPiece TypedOperator(TfsOperatorType op, TTypedPiece& left, TTypedPiece& right) {
  return TypedWithOperator<TTypedPiece>(
      op, [&]<TfsOperatorType Op>() { return TypedBinary<Op>(left, right); });
}

TTypedPiece TypedUnaryPiece(bool negate, TTypedPiece& operand) {
  switch (operand.Kind) {
    case TTypedPiece::tkInt:
      if (negate) return TypedNodePiece<TInt>(NewNode<TTypedUnary<true, TInt>>(std::move(operand.I)));
      return TypedNodePiece<TInt>(NewNode<TTypedUnary<false, TInt>>(std::move(operand.I)));
    case TTypedPiece::tkFloat:
      if (!negate) return {};
      return TypedNodePiece<double>(NewNode<TTypedUnary<true, double>>(std::move(operand.D)));
    case TTypedPiece::tkBool:
      if (negate) return {};
      return TypedNodePiece<bool>(NewNode<TTypedUnary<false, bool>>(std::move(operand.B)));
    default: return {};
  }
}

// A stored value read in place, of the kind its declared type gives.
TTypedPiece TypedEntry(TfsCustomVariable* entry, TfsVarType typ) {
  TTypedPiece piece;
  auto take = [&](auto& operand, TTypedPiece::TKind kind) {
    piece.Kind = kind;
    operand.Shape = std::remove_reference_t<decltype(operand)>::osVar;
    operand.Entry = entry;
  };
  switch (typ) {
    case fvtInt: take(piece.I, TTypedPiece::tkInt); break;
    case fvtFloat: take(piece.D, TTypedPiece::tkFloat); break;
    case fvtBool: take(piece.B, TTypedPiece::tkBool); break;
    default: break;
  }
  return piece;
}

TTypedPiece TypedCompile(TfsExpressionNode* node);

template <class T>
TTypedPiece TypedArrayPiece(TfsCustomVariable* array, TTypedPiece& index) {
  return TypedNodePiece<T>(NewNode<TTypedArrayItem<T>>(array, std::move(index.I)));
}

TTypedPiece TypedLeaf(TfsExpressionNode* node) {
  if (dynamic_cast<TfsSetNode*>(node) != nullptr) return {};
  if (auto designatorNode = dynamic_cast<TfsDesignatorNode*>(node)) {
    TfsCustomVariable* entry = designatorNode->Var();
    TfsCustomVariable* array = nullptr;
    TfsVarType elementType = fvtVariant;
    if (TfsExpressionNode* indexNode = ArrayElementIndex(entry, array, elementType)) {
      TTypedPiece index = TypedCompile(indexNode);
      if (index.Kind != TTypedPiece::tkInt) return {};
      switch (elementType) {
        case fvtInt: return TypedArrayPiece<TInt>(array, index);
        case fvtFloat: return TypedArrayPiece<double>(array, index);
        case fvtBool: return TypedArrayPiece<bool>(array, index);
        default: return {};
      }
    }
    if (entry == nullptr || !entry->ReadsStoredValue()) return {};
    return TypedEntry(entry, entry->Typ());
  }
  TfsNative value;
  if (!value.Read(*node->PValue())) return {};
  TTypedPiece piece;
  switch (value.Kind) {
    case TfsNative::nkInt: piece.Kind = TTypedPiece::tkInt; piece.I.Const = value.I; break;
    case TfsNative::nkFloat: piece.Kind = TTypedPiece::tkFloat; piece.D.Const = value.D; break;
    default: piece.Kind = TTypedPiece::tkBool; piece.B.Const = value.B; break;
  }
  return piece;
}

// Folds `left op right` into `left` as a linear operand when it is one of that shape's forms.
bool TypedLinear(TfsOperatorType op, TTypedPiece& left, TTypedPiece& right) {
  using TOperand = TTypedOperand<TInt>;
  if (left.Kind != TTypedPiece::tkInt || right.Kind != TTypedPiece::tkInt) return false;
  TOperand& a = left.I;
  TOperand& b = right.I;
  auto linear = [&](TOperand& var, TInt scale, std::int64_t offset) {
    TfsCustomVariable* entry = var.Entry;
    a = TOperand{};
    a.Shape = TOperand::osLinear;
    a.Entry = entry;
    a.Scale = scale;
    a.Offset = offset;
    return true;
  };
  switch (op) {
    case opPlus:
    case opMinus: {
      const std::int64_t sign = op == opPlus ? 1 : -1;
      if (b.Shape == TOperand::osConst && a.Shape == TOperand::osVar)
        return linear(a, 1, sign * b.Const);
      if (b.Shape == TOperand::osConst && a.Shape == TOperand::osLinear && a.Offset == 0)
        return linear(a, a.Scale, sign * b.Const);
      if (op == opPlus && a.Shape == TOperand::osConst && b.Shape == TOperand::osVar)
        return linear(b, 1, a.Const);
      return false;
    }
    case opMul:
      if (a.Shape == TOperand::osVar && b.Shape == TOperand::osConst) return linear(a, b.Const, 0);
      if (a.Shape == TOperand::osConst && b.Shape == TOperand::osVar) return linear(b, a.Const, 0);
      return false;
    default: return false;
  }
}

TTypedPiece TypedCompile(TfsExpressionNode* node) {
  if (node == nullptr) return {};
  auto op = dynamic_cast<TfsOperatorNode*>(node);
  if (op == nullptr) return TypedLeaf(node);
  TTypedPiece left = TypedCompile(node->Left());
  if (left.Kind == TTypedPiece::tkNone) return {};
  switch (op->Op()) {
    case opNone: return left;
    case opUnMinus: return TypedUnaryPiece(true, left);
    case opNot: return TypedUnaryPiece(false, left);
    default: break;
  }
  TTypedPiece right = TypedCompile(node->Right());
  if (right.Kind == TTypedPiece::tkNone) return {};
  if ((op->Op() == opAnd || op->Op() == opOr) && op->OptimizeBool()) {
    if (left.Kind != TTypedPiece::tkBool || right.Kind != TTypedPiece::tkBool) return {};
    if (op->Op() == opAnd)
      return TypedNodePiece<bool>(NewNode<TTypedShortCircuit<true>>(std::move(left.B), std::move(right.B)));
    return TypedNodePiece<bool>(NewNode<TTypedShortCircuit<false>>(std::move(left.B), std::move(right.B)));
  }
  if (TypedLinear(op->Op(), left, right)) return left;
  return TypedOperator(op->Op(), left, right);
}

// Stores `value` as a Variant. Over a value of the same type, which owns nothing, the new one
// is built in place: assigning goes through a temporary in memory, which would sit on the chain
// of values a loop builds.
template <class S>
VELMORA_TYPED_INLINE inline void TypedStoreValue(Variant& stored, S value) {
  constexpr TVarType type = std::is_same_v<S, TInt>           ? varInteger
                            : std::is_same_v<S, double>       ? varDouble
                            : std::is_same_v<S, std::int64_t> ? varInt64
                                                              : varBoolean;
  if (stored.VType() == type)
    ::new (&stored) Variant(value);
  else
    stored = value;
}

// The root: the typed pass, then the general tree when the pass failed.
template <class T>
class TTypedRoot final : public TfsNativeExpr {
 public:
  TTypedRoot(TTypedOperand<T> value, std::unique_ptr<TfsNativeExpr> general)
      : FValue(std::move(value)), FGeneral(std::move(general)) {}
  VELMORA_TYPED_FLATTEN bool Eval(TfsNative& out) const override {
    bool failed = false;
    const T value = FValue.Eval(failed);
    if (failed) return FGeneral != nullptr && FGeneral->Eval(out);
    if constexpr (std::is_same_v<T, TInt>) {
      out.Kind = TfsNative::nkInt;
      out.I = value;
    } else if constexpr (std::is_same_v<T, double>) {
      out.Kind = TfsNative::nkFloat;
      out.D = value;
    } else {
      out.Kind = TfsNative::nkBool;
      out.B = value;
    }
    return true;
  }
  VELMORA_TYPED_FLATTEN int Truth() const override {
    if constexpr (std::is_same_v<T, bool>) {
      bool failed = false;
      const bool value = FValue.Eval(failed);
      if (!failed) return value;
      return FGeneral != nullptr ? FGeneral->Truth() : -1;
    } else {
      return TfsNativeExpr::Truth();
    }
  }

 private:
  TTypedOperand<T> FValue;
  std::unique_ptr<TfsNativeExpr> FGeneral;
};

// Stores the value of kind T as S, as NativeStore does for the target's store kind.
template <class T, class S>
class TTypedStore final : public TfsTypedAssign {
 public:
  TTypedStore(TfsCustomVariable* target, TTypedOperand<T> value)
      : FTarget(target), FValue(std::move(value)) {}
  VELMORA_TYPED_FLATTEN bool Run() const override {
    bool failed = false;
    const T value = FValue.Eval(failed);
    if (failed || FTarget->IsReadOnly()) return false;
    TypedStoreValue(*FTarget->PValue(), static_cast<S>(value));
    return true;
  }

 private:
  TfsCustomVariable* FTarget;
  TTypedOperand<T> FValue;
};

// Into an element of a one-dimensional array variable, as the array helper puts it.
template <class T>
class TTypedItemStore final : public TfsTypedAssign {
 public:
  TTypedItemStore(TfsCustomVariable* array, TTypedOperand<TInt> index, TTypedOperand<T> value)
      : FArray(array), FIndex(std::move(index)), FValue(std::move(value)) {}
  VELMORA_TYPED_FLATTEN bool Run() const override {
    bool failed = false;
    const T value = FValue.Eval(failed);
    const TInt index = FIndex.Eval(failed);
    if (failed) return false;
    Variant* item = VarArrayItemForWrite(*FArray->PValue(), index);
    if (item == nullptr) return false;
    TypedStoreValue(*item, value);
    return true;
  }

 private:
  TfsCustomVariable* FArray;
  TTypedOperand<TInt> FIndex;
  TTypedOperand<T> FValue;
};

// A store whose value comes from a node held in place rather than behind a virtual call: the
// root of the statement's tree runs inside the store.
template <class N, class S>
class TTypedNodeStore final : public TfsTypedAssign {
 public:
  TTypedNodeStore(TfsCustomVariable* target, N node) : FTarget(target), FNode(std::move(node)) {}
  VELMORA_TYPED_FLATTEN bool Run() const override {
    bool failed = false;
    const auto value = FNode.N::Eval(failed);
    if (failed || FTarget->IsReadOnly()) return false;
    TypedStoreValue(*FTarget->PValue(), static_cast<S>(value));
    return true;
  }

 private:
  TfsCustomVariable* FTarget;
  N FNode;
};

template <class S, class N>
std::unique_ptr<TfsTypedAssign> TypedNodeStoreOf(TfsCustomVariable* target, N& node) {
  return NewNode<TTypedNodeStore<N, S>>(target, std::move(node));
}

// The store of `kind` for what `node` gives, by the table CompileTypedAssign uses for a
// compiled piece; nullptr where that refuses.
template <class N>
std::unique_ptr<TfsTypedAssign> TypedFusedStore(TfsCustomVariable* target, TfsStoreKind kind,
                                                N node) {
  using R = decltype(node.Eval(std::declval<bool&>()));
  if constexpr (std::is_same_v<R, TInt>) {
    switch (kind) {
      case skInt:
      case skPlain:
      case skVariant: return TypedNodeStoreOf<TInt>(target, node);
      case skFloat: return TypedNodeStoreOf<double>(target, node);
      case skInt64: return TypedNodeStoreOf<std::int64_t>(target, node);
      default: return nullptr;
    }
  } else if constexpr (std::is_same_v<R, double>) {
    if (kind == skFloat || kind == skPlain || kind == skVariant)
      return TypedNodeStoreOf<double>(target, node);
    return nullptr;
  } else {
    if (kind == skBool || kind == skPlain || kind == skVariant)
      return TypedNodeStoreOf<bool>(target, node);
    return nullptr;
  }
}

// `left Op right` stored by `kind`, for two numbers.
template <TfsOperatorType Op>
std::unique_ptr<TfsTypedAssign> TypedFusedBinary(TfsCustomVariable* target, TfsStoreKind kind,
                                                 TTypedPiece& left, TTypedPiece& right) {
  auto withLeft = [&](auto& a) -> std::unique_ptr<TfsTypedAssign> {
    auto withRight = [&](auto& b) -> std::unique_ptr<TfsTypedAssign> {
      using A = typename std::remove_reference_t<decltype(a)>::TValue;
      using B = typename std::remove_reference_t<decltype(b)>::TValue;
      if constexpr (std::is_same_v<TTypedResult<Op, A, B>, TTypedInvalid>) {
        return nullptr;
      } else {
        return TypedFusedStore(target, kind, TTypedBinary<Op, A, B>(std::move(a), std::move(b)));
      }
    };
    switch (right.Kind) {
      case TTypedPiece::tkInt: return withRight(right.I);
      case TTypedPiece::tkFloat: return withRight(right.D);
      default: return nullptr;
    }
  };
  switch (left.Kind) {
    case TTypedPiece::tkInt: return withLeft(left.I);
    case TTypedPiece::tkFloat: return withLeft(left.D);
    default: return nullptr;
  }
}

// The arithmetic a store can hold in place: `left op right` stored by `kind`. Sets `fused` when
// `op` is one of them, whatever the outcome.
std::unique_ptr<TfsTypedAssign> TypedFusedArithmetic(TfsCustomVariable* target,
                                                     TfsStoreKind kind, TfsOperatorType op,
                                                     TTypedPiece& left, TTypedPiece& right,
                                                     bool& fused) {
  fused = true;
  switch (op) {
    case opPlus: return TypedFusedBinary<opPlus>(target, kind, left, right);
    case opMinus: return TypedFusedBinary<opMinus>(target, kind, left, right);
    case opMul: return TypedFusedBinary<opMul>(target, kind, left, right);
    case opDivFloat: return TypedFusedBinary<opDivFloat>(target, kind, left, right);
    case opDivInt: return TypedFusedBinary<opDivInt>(target, kind, left, right);
    case opMod: return TypedFusedBinary<opMod>(target, kind, left, right);
    default: fused = false; return nullptr;
  }
}

// The store of `kind` for a value of kind `piece`: make<T, S>() for a value of type T stored
// as S, where the target's WriteValue would store that; nullptr where a conversion could fail.
template <class Make>
std::unique_ptr<TfsTypedAssign> TypedStoreByKind(TfsStoreKind kind, TTypedKinds::TKind piece,
                                                 Make make) {
  switch (kind) {
    case skInt:
      if (piece == TTypedKinds::tkInt) return make.template operator()<TInt, TInt>();
      return nullptr;
    case skFloat:
      if (piece == TTypedKinds::tkInt) return make.template operator()<TInt, double>();
      if (piece == TTypedKinds::tkFloat) return make.template operator()<double, double>();
      return nullptr;
    case skBool:
      if (piece == TTypedKinds::tkBool) return make.template operator()<bool, bool>();
      return nullptr;
    case skInt64:
      if (piece == TTypedKinds::tkInt) return make.template operator()<TInt, std::int64_t>();
      return nullptr;
    case skPlain:
    case skVariant:
      if (piece == TTypedKinds::tkInt) return make.template operator()<TInt, TInt>();
      if (piece == TTypedKinds::tkFloat) return make.template operator()<double, double>();
      if (piece == TTypedKinds::tkBool) return make.template operator()<bool, bool>();
      return nullptr;
    default: return nullptr;
  }
}

std::unique_ptr<TfsTypedAssign> TypedItemStoreOf(TfsCustomVariable* array, TTypedPiece& index,
                                                 TTypedPiece& value) {
  switch (value.Kind) {
    case TTypedPiece::tkInt:
      return NewNode<TTypedItemStore<TInt>>(array, std::move(index.I), std::move(value.I));
    case TTypedPiece::tkFloat:
      return NewNode<TTypedItemStore<double>>(array, std::move(index.I), std::move(value.D));
    default:
      return NewNode<TTypedItemStore<bool>>(array, std::move(index.I), std::move(value.B));
  }
}

// A comparison at the root, held in place: the condition of an if or a loop is one call.
template <class N>
class TTypedComparisonRoot final : public TfsNativeExpr {
 public:
  TTypedComparisonRoot(N node, std::unique_ptr<TfsNativeExpr> general)
      : FNode(std::move(node)), FGeneral(std::move(general)) {}
  VELMORA_TYPED_FLATTEN bool Eval(TfsNative& out) const override {
    bool failed = false;
    const bool value = FNode.N::Eval(failed);
    if (failed) return FGeneral != nullptr && FGeneral->Eval(out);
    out.Kind = TfsNative::nkBool;
    out.B = value;
    return true;
  }
  VELMORA_TYPED_FLATTEN int Truth() const override {
    bool failed = false;
    const bool value = FNode.N::Eval(failed);
    if (!failed) return value;
    return FGeneral != nullptr ? FGeneral->Truth() : -1;
  }

 private:
  N FNode;
  std::unique_ptr<TfsNativeExpr> FGeneral;
};

// `variable Op constant` between Integers, what loops and recursions mostly test, with the
// operands' shapes fixed: the test reads one value without asking what either operand is.
template <TfsOperatorType Op>
class TTypedVarConstComparison {
 public:
  TTypedVarConstComparison(TfsCustomVariable* entry, TInt constant)
      : FEntry(entry), FConst(constant) {}
  VELMORA_TYPED_INLINE bool Eval(bool& failed) const {
    failed |= FEntry->HasSupplier();
    return TypedApply<Op>(TypedRead<TInt>(*FEntry->PValue(), failed), FConst, failed);
  }

 private:
  TfsCustomVariable* FEntry;
  TInt FConst;
};

template <TfsOperatorType Op>
std::unique_ptr<TfsNativeExpr> TypedComparisonRoot(TTypedPiece& left, TTypedPiece& right,
                                                   std::unique_ptr<TfsNativeExpr>& general) {
  using TOperand = TTypedOperand<TInt>;
  if (left.Kind == TTypedPiece::tkInt && right.Kind == TTypedPiece::tkInt &&
      left.I.Shape == TOperand::osVar && right.I.Shape == TOperand::osConst)
    return NewNode<TTypedComparisonRoot<TTypedVarConstComparison<Op>>>(
        TTypedVarConstComparison<Op>(left.I.Entry, right.I.Const), std::move(general));
  auto withLeft = [&](auto& a) -> std::unique_ptr<TfsNativeExpr> {
    auto withRight = [&](auto& b) -> std::unique_ptr<TfsNativeExpr> {
      using A = typename std::remove_reference_t<decltype(a)>::TValue;
      using B = typename std::remove_reference_t<decltype(b)>::TValue;
      if constexpr (std::is_same_v<TTypedResult<Op, A, B>, TTypedInvalid>) {
        return std::move(general);
      } else {
        return NewNode<TTypedComparisonRoot<TTypedBinary<Op, A, B>>>(
            TTypedBinary<Op, A, B>(std::move(a), std::move(b)), std::move(general));
      }
    };
    switch (right.Kind) {
      case TTypedPiece::tkInt: return withRight(right.I);
      case TTypedPiece::tkFloat: return withRight(right.D);
      case TTypedPiece::tkBool: return withRight(right.B);
      default: return std::move(general);
    }
  };
  switch (left.Kind) {
    case TTypedPiece::tkInt: return withLeft(left.I);
    case TTypedPiece::tkFloat: return withLeft(left.D);
    case TTypedPiece::tkBool: return withLeft(left.B);
    default: return std::move(general);
  }
}

// Trees that hold calls of script functions. A call must not run twice, so such a tree never
// fails as a whole: a node that cannot give its kind gives the general way's value instead,
// from the values already read, and its parent goes on from there by the variant operators.
template <class T>
class TTypedSafeNode {
 public:
  virtual ~TTypedSafeNode() = default;
  // True with `out` set; false with `general` holding what the general way gives.
  virtual bool Eval(T& out, Variant& general) const = 0;
};

// A subtree without calls (Safe empty), whose failed pass reads its general form in its place,
// or a node holding calls.
template <class T>
struct TTypedSafeOperand {
  using TValue = T;
  TTypedOperand<T> Plain;
  TfsExpressionNode* General = nullptr;
  std::unique_ptr<TTypedSafeNode<T>> Safe;

  VELMORA_TYPED_INLINE bool Eval(T& out, Variant& general) const {
    if (Safe != nullptr) return Safe->Eval(out, general);
    bool failed = false;
    out = Plain.Eval(failed);
    if (!failed) return true;
    general = General->Fetch();
    return false;
  }
};

using TTypedSafePiece = TTypedPieceOf<TTypedSafeOperand>;

template <class T>
TTypedSafePiece TypedSafeNodePiece(std::unique_ptr<TTypedSafeNode<T>> node) {
  TTypedSafePiece piece;
  piece.Kind = TypedKindOf<T>();
  TypedOperandOf<T>(piece).Safe = std::move(node);
  return piece;
}

TTypedSafePiece TypedSafePlain(TTypedPiece& plain, TfsExpressionNode* node) {
  TTypedSafePiece piece;
  piece.Kind = plain.Kind;
  piece.I.Plain = std::move(plain.I);
  piece.D.Plain = std::move(plain.D);
  piece.B.Plain = std::move(plain.B);
  piece.I.General = piece.D.General = piece.B.General = node;
  return piece;
}

template <TfsOperatorType Op, class A, class B>
class TTypedSafeBinary final : public TTypedSafeNode<TTypedResult<Op, A, B>> {
 public:
  using TValue = TTypedResult<Op, A, B>;
  TTypedSafeBinary(TfsOperatorNode* node, TTypedSafeOperand<A> left, TTypedSafeOperand<B> right)
      : FNode(node), FLeft(std::move(left)), FRight(std::move(right)) {}
  bool Eval(TTypedResult<Op, A, B>& out, Variant& general) const override {
    A a{};
    B b{};
    // `general` holds the left operand's general value where it has one, so that the typed
    // way, the common one, makes no variant of its own.
    if (!FLeft.Eval(a, general)) {
      Variant right;
      const bool typedRight = FRight.Eval(b, right);
      general = FNode->Combine(general, typedRight ? Variant(b) : right);
      return false;
    }
    if (!FRight.Eval(b, general)) {
      general = FNode->Combine(Variant(a), general);
      return false;
    }
    bool failed = false;
    out = TypedApply<Op>(a, b, failed);
    if (!failed) return true;
    general = FNode->Combine(Variant(a), Variant(b));
    return false;
  }

 private:
  TfsOperatorNode* FNode;
  TTypedSafeOperand<A> FLeft;
  TTypedSafeOperand<B> FRight;
};

// The value of a compiled subtree without calls, as a native value.
VELMORA_TYPED_INLINE inline bool TypedPieceValue(const TTypedPiece& piece, TfsNative& out) {
  bool failed = false;
  switch (piece.Kind) {
    case TTypedKinds::tkInt: out.Kind = TfsNative::nkInt; out.I = piece.I.Eval(failed); break;
    case TTypedKinds::tkFloat: out.Kind = TfsNative::nkFloat; out.D = piece.D.Eval(failed); break;
    default: out.Kind = TfsNative::nkBool; out.B = piece.B.Eval(failed); break;
  }
  return !failed;
}

constexpr int kTypedCallArgs = 4;

// A call of a script function whose N arguments compile typed, its Result read as kind T.
template <class T, int N>
class TTypedCall final : public TTypedSafeNode<T> {
 public:
  TTypedCall(TfsDesignatorNode* node, TfsProcVariable* proc, std::vector<TTypedPiece>& args)
      : FNode(node), FProc(proc) {
    std::move(args.begin(), args.end(), FArgs.begin());
  }
  bool Eval(T& out, Variant& general) const override {
    TfsNative values[N > 0 ? N : 1];
    for (int k = 0; k < N; ++k) {
      if (!TypedPieceValue(FArgs[k], values[k])) {  // nothing has run yet
        general = FNode->Fetch();
        return false;
      }
    }
    return CallProcWithValues(FProc, FNode->Designator()->NeedResult(), values, N,
                              [&](const Variant& result) {
                                bool failed = false;
                                out = TypedRead<T>(result, failed);
                                if (!failed) return true;
                                general = result;
                                return false;
                              });
  }

 private:
  TfsDesignatorNode* FNode;
  TfsProcVariable* FProc;
  std::array<TTypedPiece, N> FArgs;
};

// A call of a script function with plain value parameters only, given arguments that compile
// typed, and a Result of a typed kind.
TTypedSafePiece TypedCallPiece(TfsExpressionNode* node) {
  auto designatorNode = dynamic_cast<TfsDesignatorNode*>(node);
  if (designatorNode == nullptr) return {};
  TfsDesignator* designator = designatorNode->Designator();
  if (typeid(*designator) != typeid(TfsCallDesignator) || designator->LateBindingXmlSource())
    return {};
  TfsDesignatorItem* link = designator->Items(0);
  auto proc = dynamic_cast<TfsProcVariable*>(link->Ref());
  if (proc == nullptr || !proc->IsFunc() || proc->IsMacro() || proc->RefItem() == nullptr)
    return {};
  const int params = std::min(proc->Count(), link->Count());
  if (params > kTypedCallArgs) return {};
  std::vector<TTypedPiece> args;
  for (int k = 0; k < params; ++k) {
    TfsParamItem* param = proc->Params(k);
    TfsCustomExpression* arg = link->Items(k);
    if (typeid(*param) != typeid(TfsParamItem) || param->IsVarParam() ||
        typeid(*arg) != typeid(TfsExpression))
      return {};
    args.push_back(TypedCompile(static_cast<TfsExpression*>(arg)->Node()));
    if (args.back().Kind == TTypedKinds::tkNone) return {};
  }
  auto make = [&]<class T>() -> TTypedSafePiece {
    auto piece = [&]<int N>() {
      return TypedSafeNodePiece<T>(NewNode<TTypedCall<T, N>>(designatorNode, proc, args));
    };
    switch (params) {
      case 0: return piece.template operator()<0>();
      case 1: return piece.template operator()<1>();
      case 2: return piece.template operator()<2>();
      case 3: return piece.template operator()<3>();
      default: return piece.template operator()<4>();
    }
  };
  switch (proc->RefItem()->Typ()) {
    case fvtInt: return make.template operator()<TInt>();
    case fvtFloat: return make.template operator()<double>();
    case fvtBool: return make.template operator()<bool>();
    default: return {};
  }
}

// make(node) for the node of `left Op right`; Result{} when the operator does not take them.
template <TfsOperatorType Op, class Result, class Make>
Result TypedSafeBinaryWith(TfsOperatorNode* node, TTypedSafePiece& left, TTypedSafePiece& right,
                           Make& make) {
  auto withLeft = [&](auto& a) -> Result {
    auto withRight = [&](auto& b) -> Result {
      using A = typename std::remove_reference_t<decltype(a)>::TValue;
      using B = typename std::remove_reference_t<decltype(b)>::TValue;
      if constexpr (std::is_same_v<TTypedResult<Op, A, B>, TTypedInvalid>) {
        return Result{};
      } else {
        return make(TTypedSafeBinary<Op, A, B>(node, std::move(a), std::move(b)));
      }
    };
    switch (right.Kind) {
      case TTypedKinds::tkInt: return withRight(right.I);
      case TTypedKinds::tkFloat: return withRight(right.D);
      case TTypedKinds::tkBool: return withRight(right.B);
      default: return Result{};
    }
  };
  switch (left.Kind) {
    case TTypedKinds::tkInt: return withLeft(left.I);
    case TTypedKinds::tkFloat: return withLeft(left.D);
    case TTypedKinds::tkBool: return withLeft(left.B);
    default: return Result{};
  }
}

TTypedSafePiece TypedSafeCompile(TfsExpressionNode* node);

// make(node) for the operator node `op` over its compiled operands: the operators whose general
// form reads both operands, left first, and then combines them. Result{} for any other.
template <class Result, class Make>
Result TypedSafeOperatorWith(TfsOperatorNode* op, Make make) {
  TTypedSafePiece left = TypedSafeCompile(op->Left());
  if (left.Kind == TTypedKinds::tkNone) return Result{};
  TTypedSafePiece right = TypedSafeCompile(op->Right());
  if (right.Kind == TTypedKinds::tkNone) return Result{};
  switch (op->Op()) {
    case opPlus: return TypedSafeBinaryWith<opPlus, Result>(op, left, right, make);
    case opMinus: return TypedSafeBinaryWith<opMinus, Result>(op, left, right, make);
    case opMul: return TypedSafeBinaryWith<opMul, Result>(op, left, right, make);
    case opDivFloat: return TypedSafeBinaryWith<opDivFloat, Result>(op, left, right, make);
    case opDivInt: return TypedSafeBinaryWith<opDivInt, Result>(op, left, right, make);
    case opMod: return TypedSafeBinaryWith<opMod, Result>(op, left, right, make);
    case opGreat: return TypedSafeBinaryWith<opGreat, Result>(op, left, right, make);
    case opLess: return TypedSafeBinaryWith<opLess, Result>(op, left, right, make);
    case opLessEq: return TypedSafeBinaryWith<opLessEq, Result>(op, left, right, make);
    case opGreatEq: return TypedSafeBinaryWith<opGreatEq, Result>(op, left, right, make);
    case opNonEq: return TypedSafeBinaryWith<opNonEq, Result>(op, left, right, make);
    case opEq: return TypedSafeBinaryWith<opEq, Result>(op, left, right, make);
    default: return Result{};  // and, or may leave the right side unread: the general way's
  }
}

// `node` compiled for a tree that may hold calls.
TTypedSafePiece TypedSafeCompile(TfsExpressionNode* node) {
  if (node == nullptr) return {};
  TTypedPiece plain = TypedCompile(node);
  if (plain.Kind != TTypedKinds::tkNone) return TypedSafePlain(plain, node);
  auto op = dynamic_cast<TfsOperatorNode*>(node);
  if (op == nullptr) return TypedCallPiece(node);
  if (op->Op() == opNone) return TypedSafeCompile(node->Left());
  return TypedSafeOperatorWith<TTypedSafePiece>(op, [](auto binary) {
    using N = decltype(binary);
    return TypedSafeNodePiece<typename N::TValue>(NewNode<N>(std::move(binary)));
  });
}

// An assignment whose value holds calls: it always completes, through the target's WriteValue
// when the typed way cannot give the value. V is the value's operand, or its root node held in
// place.
template <class V, class S>
class TTypedSafeStore final : public TfsTypedAssign {
 public:
  TTypedSafeStore(TfsCustomVariable* target, V value) : FTarget(target), FValue(std::move(value)) {}
  VELMORA_TYPED_FLATTEN bool Run() const override {
    typename V::TValue value{};
    Variant general;
    if (!FValue.Eval(value, general))
      FTarget->SetValue(general);
    else if (FTarget->IsReadOnly())
      FTarget->SetValue(Variant(value));
    else
      TypedStoreValue(*FTarget->PValue(), static_cast<S>(value));
    return true;
  }

 private:
  TfsCustomVariable* FTarget;
  V FValue;
};

bool TypedHoldsCall(TfsExpressionNode* node) {
  if (node == nullptr) return false;
  if (auto designatorNode = dynamic_cast<TfsDesignatorNode*>(node)) {
    const auto& designator = *designatorNode->Designator();
    return typeid(designator) == typeid(TfsCallDesignator);
  }
  return TypedHoldsCall(node->Left()) || TypedHoldsCall(node->Right());
}

std::unique_ptr<TfsTypedAssign> TypedSafeAssign(TfsCustomVariable* target, TfsStoreKind kind,
                                                TfsExpressionNode* value) {
  auto store = [&](auto holder) -> std::unique_ptr<TfsTypedAssign> {
    using V = std::remove_cvref_t<decltype(holder)>;
    using R = typename V::TValue;
    return TypedStoreByKind(kind, TypedKindOf<R>(), [&]<class T, class S>() -> std::unique_ptr<TfsTypedAssign> {
      if constexpr (std::is_same_v<T, R>)
        return NewNode<TTypedSafeStore<V, S>>(target, std::move(holder));
      else
        return nullptr;
    });
  };
  auto op = dynamic_cast<TfsOperatorNode*>(value);
  if (op != nullptr && op->Op() != opNone && value->Right() != nullptr)
    return TypedSafeOperatorWith<std::unique_ptr<TfsTypedAssign>>(op, store);
  TTypedSafePiece piece = TypedSafeCompile(value);
  switch (piece.Kind) {
    case TTypedKinds::tkInt: return store(std::move(piece.I));
    case TTypedKinds::tkFloat: return store(std::move(piece.D));
    case TTypedKinds::tkBool: return store(std::move(piece.B));
    default: return nullptr;
  }
}

}  // namespace

std::unique_ptr<TfsNativeExpr> CompileTyped(TfsExpressionNode* node,
                                            std::unique_ptr<TfsNativeExpr> general) {
  if (auto op = dynamic_cast<TfsOperatorNode*>(node); op != nullptr && node->Right() != nullptr) {
    auto comparison = [&](auto compile) {
      TTypedPiece left = TypedCompile(node->Left());
      if (left.Kind == TTypedPiece::tkNone) return std::move(general);
      TTypedPiece right = TypedCompile(node->Right());
      if (right.Kind == TTypedPiece::tkNone) return std::move(general);
      return compile(left, right);
    };
    switch (op->Op()) {
      case opGreat: return comparison([&](auto& l, auto& r) { return TypedComparisonRoot<opGreat>(l, r, general); });
      case opLess: return comparison([&](auto& l, auto& r) { return TypedComparisonRoot<opLess>(l, r, general); });
      case opLessEq: return comparison([&](auto& l, auto& r) { return TypedComparisonRoot<opLessEq>(l, r, general); });
      case opGreatEq: return comparison([&](auto& l, auto& r) { return TypedComparisonRoot<opGreatEq>(l, r, general); });
      case opNonEq: return comparison([&](auto& l, auto& r) { return TypedComparisonRoot<opNonEq>(l, r, general); });
      case opEq: return comparison([&](auto& l, auto& r) { return TypedComparisonRoot<opEq>(l, r, general); });
      default: break;
    }
  }
  TTypedPiece piece = TypedCompile(node);
  switch (piece.Kind) {
    case TTypedPiece::tkInt:
      return NewNode<TTypedRoot<TInt>>(std::move(piece.I), std::move(general));
    case TTypedPiece::tkFloat:
      return NewNode<TTypedRoot<double>>(std::move(piece.D), std::move(general));
    case TTypedPiece::tkBool:
      return NewNode<TTypedRoot<bool>>(std::move(piece.B), std::move(general));
    default: return general;
  }
}

std::unique_ptr<TfsTypedAssign> CompileTypedAssign(TfsCustomVariable* target, TfsStoreKind kind,
                                                   char16_t op, TfsExpressionNode* value) {
  if (target == nullptr) return nullptr;
  TfsCustomVariable* array = nullptr;
  TfsVarType elementType = fvtVariant;
  const bool toElement = ArrayElementIndex(target, array, elementType) != nullptr;
  if (!toElement && op == 0 && TypedHoldsCall(value)) return TypedSafeAssign(target, kind, value);
  // A root of plain arithmetic, or a compound form, runs inside the store.
  auto rootOp = dynamic_cast<TfsOperatorNode*>(value);
  if (!toElement && op != 0 && target->ReadsStoredValue()) {
    TTypedPiece current = TypedEntry(target, target->Typ());
    TTypedPiece right = TypedCompile(value);
    const TfsOperatorType compound = op == u'+'   ? opPlus
                                     : op == u'-' ? opMinus
                                     : op == u'*' ? opMul
                                                  : opDivFloat;
    bool fused = false;
    return TypedFusedArithmetic(target, kind, compound, current, right, fused);
  }
  if (!toElement && op == 0 && rootOp != nullptr && value->Right() != nullptr) {
    TTypedPiece left = TypedCompile(value->Left());
    if (left.Kind == TTypedPiece::tkNone) return nullptr;
    TTypedPiece right = TypedCompile(value->Right());
    if (right.Kind == TTypedPiece::tkNone) return nullptr;
    bool fused = false;
    std::unique_ptr<TfsTypedAssign> store =
        TypedFusedArithmetic(target, kind, rootOp->Op(), left, right, fused);
    if (fused) return store;
  }
  if (!toElement && op == 0 && rootOp != nullptr && rootOp->Op() == opUnMinus) {
    TTypedPiece operand = TypedCompile(value->Left());
    if (operand.Kind == TTypedPiece::tkInt)
      return TypedFusedStore(target, kind, TTypedUnary<true, TInt>(std::move(operand.I)));
    if (operand.Kind == TTypedPiece::tkFloat)
      return TypedFusedStore(target, kind, TTypedUnary<true, double>(std::move(operand.D)));
    return nullptr;
  }
  TTypedPiece piece = TypedCompile(value);
  if (piece.Kind == TTypedPiece::tkNone) return nullptr;
  if (TfsExpressionNode* indexNode = ArrayElementIndex(target, array, elementType)) {
    TTypedPiece index = TypedCompile(indexNode);
    if (op != 0 || index.Kind != TTypedPiece::tkInt) return nullptr;
    return TypedItemStoreOf(array, index, piece);
  }
  if (op != 0) {
    if (!target->ReadsStoredValue()) return nullptr;
    TTypedPiece current = TypedEntry(target, target->Typ());
    if (current.Kind == TTypedPiece::tkNone) return nullptr;
    const TfsOperatorType compound = op == u'+'   ? opPlus
                                     : op == u'-' ? opMinus
                                     : op == u'*' ? opMul
                                                  : opDivFloat;
    piece = TypedOperator(compound, current, piece);
  }
  return TypedStoreByKind(kind, piece.Kind, [&]<class T, class S>() -> std::unique_ptr<TfsTypedAssign> {
    return NewNode<TTypedStore<T, S>>(target, std::move(TypedOperandOf<T>(piece)));
  });
}

#undef VELMORA_TYPED_FLATTEN
#undef VELMORA_TYPED_INLINE
