// Procedure bodies on frames of typed slots (fs_frame.h). While a call runs on its frame, the
// frame holds the truth about its locals and their variables may be stale; the variables are
// written from the frame (made current) before anything reads them: the general way of a
// statement, and the caller once the outermost call ends. A call that meets a value its slot
// cannot hold goes on the general way, its variables current, to its end.
#include "script/fs_frame.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "script/fs_call.h"
#include "script/fs_designator.h"
#include "script/fs_expression.h"
#include "script/fs_newnode.h"
#include "script/fs_statements.h"
#include "script/fs_typed_ops.h"

// What a frame takes from the statements it runs: their flat copy, the position report, the
// parts of an assignment and its general way.
struct TfsFrameAccess {
  using TStep = TfsStatement::TFlatStep;
  static const std::vector<TStep>& Flat(TfsStatement* body) {
    if (body->FFlatOf != body->Count()) body->BuildFlat();
    return body->FFlat;
  }
  static bool IsItem(const TStep& step) { return step.Kind == TStep::fkItem; }
  static bool IsJump(const TStep& step) { return step.Kind == TStep::fkJump; }
  static bool RunLine(TfsStatement* item) { return item->RunLine(); }
  static void RunSteps(TfsStatement* body, int from) { body->RunSteps(from); }
  // The assignment to a variable that has a typed form, or nullptr: a plain one or one of
  // the compound forms +, - and *.
  static TfsAssignmentStmt* TypedAssignment(TfsStatement* item) {
    const std::type_info& type = typeid(*item);
    if (type != typeid(TfsAssignmentStmt) && type != typeid(TfsAssignPlusStmt) &&
        type != typeid(TfsAssignMinusStmt) && type != typeid(TfsAssignMulStmt))
      return nullptr;
    auto assignment = static_cast<TfsAssignmentStmt*>(item);
    if (assignment->FTypedRun == nullptr || assignment->FItemIndex != nullptr) return nullptr;
    return assignment;
  }
  static TfsCustomVariable* Target(TfsAssignmentStmt* item) { return item->FVar; }
  static TfsStoreKind StoreKind(TfsAssignmentStmt* item) { return item->FStoreKind; }
  static TfsOperatorType CompoundOp(TfsAssignmentStmt* item) {
    switch (item->CompoundOp()) {
      case u'+': return opPlus;
      case u'-': return opMinus;
      case u'*': return opMul;
      default: return opNone;
    }
  }
  static void RunGeneral(TfsAssignmentStmt* item) { item->RunGeneral(); }
};

namespace {

using TFrameInt = std::int32_t;

union TFrameSlot {
  TFrameInt I;
  bool B;
};

enum TFrameKind : std::uint8_t { frNone, frInt, frBool };

template <class T>
constexpr TFrameKind FrameKindOf() {
  if constexpr (std::is_same_v<T, TFrameInt>) return frInt;
  else if constexpr (std::is_same_v<T, bool>) return frBool;
  else return frNone;
}

template <class T>
[[gnu::always_inline]] inline T FrameRead(const TFrameSlot& slot) {
  if constexpr (std::is_same_v<T, TFrameInt>) return slot.I;
  else return slot.B;
}

template <class T>
[[gnu::always_inline]] inline void FrameWrite(TFrameSlot& slot, T value) {
  if constexpr (std::is_same_v<T, TFrameInt>) slot.I = value;
  else slot.B = value;
}

// The node of a subtree without calls; its operands read slots.
template <class T>
class TFrameNode {
 public:
  virtual ~TFrameNode() = default;
  virtual T Eval(const TFrameSlot* frame, bool& failed) const = 0;
};

template <class T>
struct TFrameOperand {
  using TValue = T;
  // osEntry: a variable or constant of an enclosing scope, read from where it is stored.
  enum TShape : std::uint8_t { osConst, osSlot, osEntry, osNode };
  TShape Shape = osConst;
  T Const{};
  int Slot = 0;
  TfsCustomVariable* Entry = nullptr;
  std::unique_ptr<TFrameNode<T>> Node;

  [[gnu::always_inline]] T Eval(const TFrameSlot* frame, bool& failed) const {
    if constexpr (!std::is_same_v<T, double>) {
      if (Shape == osSlot) return FrameRead<T>(frame[Slot]);
    }
    if (Shape == osConst) return Const;
    if (Shape == osEntry) {
      if (!Entry->HasSupplier()) return TypedRead<T>(*Entry->PValue(), failed);
      failed = true;
      return T{};
    }
    return Node->Eval(frame, failed);
  }
};

// A compiled subtree: one operand of the kind it gives (double only between nodes and for
// constants: no slot holds one).
struct TFramePiece {
  enum TKind : std::uint8_t { pkNone, pkInt, pkFloat, pkBool };
  TKind Kind = pkNone;
  TFrameOperand<TFrameInt> I;
  TFrameOperand<double> D;
  TFrameOperand<bool> B;
};

template <class T>
constexpr TFramePiece::TKind FramePieceKindOf() {
  if constexpr (std::is_same_v<T, TFrameInt>) return TFramePiece::pkInt;
  else if constexpr (std::is_same_v<T, double>) return TFramePiece::pkFloat;
  else return TFramePiece::pkBool;
}

template <class T, class P>
auto& FrameOperandOf(P& piece) {
  if constexpr (std::is_same_v<T, TFrameInt>) return piece.I;
  else if constexpr (std::is_same_v<T, double>) return piece.D;
  else return piece.B;
}

template <class T>
TFramePiece FrameNodePiece(std::unique_ptr<TFrameNode<T>> node) {
  TFramePiece piece;
  piece.Kind = FramePieceKindOf<T>();
  FrameOperandOf<T>(piece).Shape = TFrameOperand<T>::osNode;
  FrameOperandOf<T>(piece).Node = std::move(node);
  return piece;
}

// make(a, b) for the operands of the kinds the two pieces hold; Result{} when either has none.
template <class Result, class P, class Make>
Result FrameWithKinds(P& left, P& right, Make make) {
  auto withLeft = [&](auto& a) -> Result {
    switch (right.Kind) {
      case P::pkInt: return make(a, right.I);
      case P::pkFloat: return make(a, right.D);
      case P::pkBool: return make(a, right.B);
      default: return Result{};
    }
  };
  switch (left.Kind) {
    case P::pkInt: return withLeft(left.I);
    case P::pkFloat: return withLeft(left.D);
    case P::pkBool: return withLeft(left.B);
    default: return Result{};
  }
}

template <TfsOperatorType Op, class A, class B>
class TFrameBinary final : public TFrameNode<TTypedResult<Op, A, B>> {
 public:
  TFrameBinary(TFrameOperand<A> left, TFrameOperand<B> right)
      : FLeft(std::move(left)), FRight(std::move(right)) {}
  TTypedResult<Op, A, B> Eval(const TFrameSlot* frame, bool& failed) const override {
    const A a = FLeft.Eval(frame, failed);
    const B b = FRight.Eval(frame, failed);
    return TypedApply<Op>(a, b, failed);
  }

 private:
  TFrameOperand<A> FLeft;
  TFrameOperand<B> FRight;
};

// `slot Op constant`, what recursions and loops mostly test and count with, both operands read
// without asking for their shapes.
template <TfsOperatorType Op, class A, class B>
class TFrameSlotConst final : public TFrameNode<TTypedResult<Op, A, B>> {
 public:
  TFrameSlotConst(int slot, B constant) : FSlot(slot), FConst(constant) {}
  TTypedResult<Op, A, B> Eval(const TFrameSlot* frame, bool& failed) const override {
    return TypedApply<Op>(FrameRead<A>(frame[FSlot]), FConst, failed);
  }

 private:
  int FSlot;
  B FConst;
};

// and/or between two Booleans, the right one read only when it decides.
template <bool IsAnd>
class TFrameShortCircuit final : public TFrameNode<bool> {
 public:
  TFrameShortCircuit(TFrameOperand<bool> left, TFrameOperand<bool> right)
      : FLeft(std::move(left)), FRight(std::move(right)) {}
  bool Eval(const TFrameSlot* frame, bool& failed) const override {
    const bool left = FLeft.Eval(frame, failed);
    if (left != IsAnd) return left;
    return FRight.Eval(frame, failed);
  }

 private:
  TFrameOperand<bool> FLeft, FRight;
};

// Unary minus (IsNegate) and not.
template <bool IsNegate, class T>
class TFrameUnary final : public TFrameNode<T> {
 public:
  explicit TFrameUnary(TFrameOperand<T> operand) : FOperand(std::move(operand)) {}
  T Eval(const TFrameSlot* frame, bool& failed) const override {
    const T value = FOperand.Eval(frame, failed);
    if constexpr (IsNegate && std::is_same_v<T, TFrameInt>) return TypedInt(-std::int64_t{value}, failed);
    else if constexpr (IsNegate) return -value;
    else if constexpr (std::is_same_v<T, bool>) return !value;
    else return ~value;
  }

 private:
  TFrameOperand<T> FOperand;
};

class TFrameBodyOf;

// `left op right`, with `left` and `right` moved in; none when the operator does not take them.
TFramePiece FrameCombine(TfsOperatorType op, TFramePiece& left, TFramePiece& right);

// A statement of the body: true when the call goes on on its frame, false when the statement
// left it to the general way with the variables current.
class TFrameStatement {
 public:
  virtual ~TFrameStatement() = default;
  virtual bool Run(TFrameSlot* frame) const = 0;
};

// A call of the procedure itself from its body, whose arguments compile without calls; its
// Result read as T.
template <class T>
class TFrameCall {
 public:
  TFrameCall(TFrameBodyOf* body, TfsDesignatorNode* node, std::vector<TFramePiece> args)
      : FBody(body), FNode(node), FArgs(std::move(args)) {}
  // True with `out` set; false with `general` holding what the general way gives.
  bool Eval(TFrameSlot* frame, T& out, Variant& general) const;

 private:
  TFrameBodyOf* FBody;
  TfsDesignatorNode* FNode;
  std::vector<TFramePiece> FArgs;
};

// An operand of a store whose value holds calls: a subtree without calls, whose failed pass
// reads its general form in its place, or a call.
template <class T>
struct TFrameSafeOperand {
  using TValue = T;
  TFrameOperand<T> Plain;
  TfsExpressionNode* General = nullptr;
  std::unique_ptr<TFrameCall<T>> Call;

  bool Eval(TFrameBodyOf& body, TFrameSlot* frame, T& out, Variant& general) const;
};

struct TFrameSafePiece {
  using TKind = TFramePiece::TKind;
  static constexpr TKind pkNone = TFramePiece::pkNone, pkInt = TFramePiece::pkInt,
                         pkFloat = TFramePiece::pkFloat, pkBool = TFramePiece::pkBool;
  TKind Kind = pkNone;
  TFrameSafeOperand<TFrameInt> I;
  TFrameSafeOperand<double> D;
  TFrameSafeOperand<bool> B;
};

struct TFrameLocal {
  TfsCustomVariable* Entry;
  TFrameKind Kind;
};

// One step of the body, as the flat copy of the general way has it.
struct TFrameStep {
  enum TKind : std::uint8_t { stItem, stIf, stJump };
  TKind Kind;
  bool ThenSteps = false;
  bool ElseSteps = false;
  int Next = 0;
  int End = 0;
  TfsStatement* Item = nullptr;
  std::unique_ptr<TFrameStatement> Store;
  TFrameOperand<bool> Condition;
};

// A frame holds at most this many locals: a call's frame is a native array.
constexpr int kFrameSlots = 16;

class TFrameBodyOf final : public TfsFrameBody {
 public:
  explicit TFrameBodyOf(TfsProcVariable* proc)
      : FProc(proc), FProgram(proc->Prog()), FBody(proc->Prog()->Statement()) {}

  bool Compile();
  bool Run() override;

  // Writes the frame into the variables.
  void MakeCurrent(const TFrameSlot* frame) const {
    for (int k = 0; k < FCount; ++k) StoreSlot(k, frame[k]);
  }
  // After the general way wrote the variable of `slot`: its value into the frame, true when it
  // holds the slot's type; else false, with the other variables written from the frame.
  bool Reload(TFrameSlot* frame, int slot) const {
    if (LoadSlot(slot, frame[slot])) return true;
    for (int k = 0; k < FCount; ++k)
      if (k != slot) StoreSlot(k, frame[k]);
    return false;
  }
  template <class T>
  bool CallInner(const TFrameSlot* caller, const TFrameSlot* args, bool needResult, T& out,
                 Variant& general);

 private:
  void StoreSlot(int k, TFrameSlot slot) const {
    Variant& stored = *FLocals[k].Entry->PValue();
    if (FLocals[k].Kind == frInt) {
      if (stored.VType() == varInteger)
        ::new (&stored) Variant(slot.I);
      else
        stored = Variant(slot.I);
    } else {
      if (stored.VType() == varBoolean)
        ::new (&stored) Variant(slot.B);
      else
        stored = Variant(slot.B);
    }
  }
  bool LoadSlot(int k, TFrameSlot& slot) const {
    TfsCustomVariable* entry = FLocals[k].Entry;
    const Variant& stored = *entry->PValue();
    if (entry->HasSupplier()) return false;
    if (FLocals[k].Kind == frInt) {
      if (stored.VType() != varInteger) return false;
      slot.I = stored.AsInteger();
    } else {
      if (stored.VType() != varBoolean) return false;
      slot.B = stored.AsBoolean();
    }
    return true;
  }
  // Runs the steps on `frame`: -1 when the call ended on it, else the step from which the
  // general way goes on, the variables current.
  int RunLevel(TFrameSlot* frame);
  void RunGeneralFrom(int from) {
    if (!FProgram->Interrupted()) TfsFrameAccess::RunSteps(FBody, from);
  }
  int SlotOf(TfsCustomVariable* entry) const {
    for (int k = 0; k < FCount; ++k)
      if (FLocals[k].Entry == entry) return k;
    return -1;
  }
  TFramePiece CompileLeaf(TfsExpressionNode* node);
  // The slot `slot` read as an operand.
  TFramePiece SlotPiece(int slot);
  TFramePiece CompileNode(TfsExpressionNode* node);
  TFrameSafePiece CompileSafe(TfsExpressionNode* node);
  std::unique_ptr<TFrameStatement> CompileStore(TfsAssignmentStmt* item);

  TfsProcVariable* FProc;
  TfsScript* FProgram;
  TfsStatement* FBody;
  std::vector<TFrameLocal> FLocals;
  int FCount = 0;
  int FParamSlots[kFrameSlots];
  int FParamCount = 0;
  // The slots a call takes from its caller's call: all but the parameters and Result.
  int FInherited[kFrameSlots];
  int FInheritedCount = 0;
  int FResultSlot = -1;
  TFrameSlot FResultReset{};
  std::vector<TFrameStep> FSteps;
  int FBodyCount = 0;  // the body's count of statements the steps were made for
};

template <class T>
bool TFrameCall<T>::Eval(TFrameSlot* frame, T& out, Variant& general) const {
  TFrameSlot args[kFrameSlots];
  for (std::size_t k = 0; k < FArgs.size(); ++k) {
    const TFramePiece& arg = FArgs[k];
    bool failed = false;
    if (arg.Kind == TFramePiece::pkInt)
      args[k].I = arg.I.Eval(frame, failed);
    else
      args[k].B = arg.B.Eval(frame, failed);
    if (failed) {  // nothing has run yet: the whole call the general way
      FBody->MakeCurrent(frame);
      general = FNode->Fetch();
      return false;
    }
  }
  return FBody->CallInner(frame, args, FNode->Designator()->NeedResult(), out, general);
}

template <class T>
bool TFrameSafeOperand<T>::Eval(TFrameBodyOf& body, TFrameSlot* frame, T& out,
                                Variant& general) const {
  if (Call != nullptr) return Call->Eval(frame, out, general);
  bool failed = false;
  out = Plain.Eval(frame, failed);
  if (!failed) return true;
  body.MakeCurrent(frame);
  general = General->Fetch();
  return false;
}

// target := value, the value without calls: on a failed pass the statement's general way.
template <class T>
class TFrameStore final : public TFrameStatement {
 public:
  TFrameStore(TFrameBodyOf* body, TfsAssignmentStmt* item, int slot, TFrameOperand<T> value)
      : FBody(body), FItem(item), FSlot(slot), FValue(std::move(value)) {}
  bool Run(TFrameSlot* frame) const override {
    bool failed = false;
    const T value = FValue.Eval(frame, failed);
    if (!failed) {
      FrameWrite<T>(frame[FSlot], value);
      return true;
    }
    FBody->MakeCurrent(frame);
    TfsFrameAccess::RunGeneral(FItem);
    return FBody->Reload(frame, FSlot);
  }

 private:
  TFrameBodyOf* FBody;
  TfsAssignmentStmt* FItem;
  int FSlot;
  TFrameOperand<T> FValue;
};

// target := value for a value that calls the procedure: a call must not run twice, so a node
// that cannot give its kind gives the general way's value from the values already read, and
// the target takes it through its WriteValue.
template <class V>
class TFrameSafeStore final : public TFrameStatement {
 public:
  TFrameSafeStore(TFrameBodyOf* body, TfsCustomVariable* target, int slot, V value)
      : FBody(body), FTarget(target), FSlot(slot), FValue(std::move(value)) {}
  bool Run(TFrameSlot* frame) const override {
    typename V::TValue value{};
    Variant general;
    if (FValue.Eval(*FBody, frame, value, general)) {
      FrameWrite(frame[FSlot], value);
      return true;
    }
    FTarget->SetValue(general);
    return FBody->Reload(frame, FSlot);
  }

 private:
  TFrameBodyOf* FBody;
  TfsCustomVariable* FTarget;
  int FSlot;
  V FValue;
};

// `left Op right` where either side may call: both read, left first, then combined.
template <TfsOperatorType Op, class A, class B>
class TFrameSafeBinary {
 public:
  using TValue = TTypedResult<Op, A, B>;
  TFrameSafeBinary(TfsOperatorNode* node, TFrameSafeOperand<A> left, TFrameSafeOperand<B> right)
      : FNode(node), FLeft(std::move(left)), FRight(std::move(right)) {}
  bool Eval(TFrameBodyOf& body, TFrameSlot* frame, TValue& out, Variant& general) const {
    A a{};
    B b{};
    Variant left, right;
    const bool typedLeft = FLeft.Eval(body, frame, a, left);
    const bool typedRight = FRight.Eval(body, frame, b, right);
    if (typedLeft && typedRight) {
      bool failed = false;
      out = TypedApply<Op>(a, b, failed);
      if (!failed) return true;
    }
    general = FNode->Combine(typedLeft ? Variant(a) : left, typedRight ? Variant(b) : right);
    return false;
  }

 private:
  TfsOperatorNode* FNode;
  TFrameSafeOperand<A> FLeft;
  TFrameSafeOperand<B> FRight;
};

template <class T>
bool TFrameBodyOf::CallInner(const TFrameSlot* caller, const TFrameSlot* args, bool needResult,
                             T& out, Variant& general) {
  FProc->SetNeedResult(needResult);
  TfsProcVariable::TCallLevel level;
  // What the call changes of its scope's state, put back however it ends, as for any call.
  struct TState {
    TfsScript* Program;
    explicit TState(TfsScript* program) : Program(program) {
      program->SetExitCalled(false);
      program->SetTerminated(false);
      program->SetIsRunning(true);
    }
    ~TState() {
      Program->SetExitCalled(false);
      Program->SetTerminated(false);
      Program->SetIsRunning(false);
    }
  } state(FProgram);
  // The locals hold what the caller's call holds, as the variables they share would.
  TFrameSlot frame[kFrameSlots];
  for (int k = 0; k < FInheritedCount; ++k) frame[FInherited[k]] = caller[FInherited[k]];
  for (int k = 0; k < FParamCount; ++k) frame[FParamSlots[k]] = args[k];
  frame[FResultSlot] = FResultReset;
  const int from = RunLevel(frame);
  if (from < 0) {
    out = FrameRead<T>(frame[FResultSlot]);
    return true;
  }
  RunGeneralFrom(from);
  const Variant& result = *FProc->RefItem()->PValue();
  bool failed = false;
  out = TypedRead<T>(result, failed);
  if (!failed) return true;
  general = result;
  return false;
}

int TFrameBodyOf::RunLevel(TFrameSlot* frame) {
  if (FProgram->Terminated()) return -1;
  const TFrameStep* const steps = FSteps.data();
  const TFrameStep* const last = steps + FSteps.size();
  const TFrameStep* step = steps;
  while (step != last) {
    TfsStatement* item = step->Item;
    switch (step->Kind) {
      case TFrameStep::stItem:
        if (TfsFrameAccess::RunLine(item) && !step->Store->Run(frame))
          return static_cast<int>(step - steps) + 1;
        ++step;
        break;
      case TFrameStep::stJump:
        step = steps + step->Next;
        continue;
      default: {
        if (!TfsFrameAccess::RunLine(item)) return -1;
        bool failed = false;
        bool holds = step->Condition.Eval(frame, failed);
        if (failed) {
          MakeCurrent(frame);
          holds = static_cast<TfsIfStmt*>(item)->Condition()->IsTrue();
        }
        if (FProgram->Terminated()) return -1;
        if (holds ? step->ThenSteps : step->ElseSteps) {
          step = holds ? step + 1 : steps + step->Next;
          continue;
        }
        step = steps + step->End;
        break;
      }
    }
    if (FProgram->Interrupted()) return -1;
  }
  return -1;
}

bool TFrameBodyOf::Run() {
  if (TfsScript::ReportsRunLines() || FBody->Count() != FBodyCount) return false;
  TFrameSlot frame[kFrameSlots];
  for (int k = 0; k < FCount; ++k)
    if (!LoadSlot(k, frame[k])) return false;
  int from;
  try {
    from = RunLevel(frame);
  } catch (...) {
    // The caller sees the locals as this call had them, as after any call that raised.
    MakeCurrent(frame);
    throw;
  }
  if (from < 0)
    MakeCurrent(frame);
  else
    RunGeneralFrom(from);
  return true;
}

TFramePiece TFrameBodyOf::SlotPiece(int slot) {
  TFramePiece piece;
  if (FLocals[slot].Kind == frInt) {
    piece.Kind = TFramePiece::pkInt;
    piece.I.Shape = TFrameOperand<TFrameInt>::osSlot;
    piece.I.Slot = slot;
  } else {
    piece.Kind = TFramePiece::pkBool;
    piece.B.Shape = TFrameOperand<bool>::osSlot;
    piece.B.Slot = slot;
  }
  return piece;
}

TFramePiece TFrameBodyOf::CompileLeaf(TfsExpressionNode* node) {
  if (dynamic_cast<TfsSetNode*>(node) != nullptr) return {};
  TFramePiece piece;
  if (auto designatorNode = dynamic_cast<TfsDesignatorNode*>(node)) {
    TfsCustomVariable* entry = designatorNode->Var();
    const int slot = SlotOf(entry);
    if (slot >= 0) return SlotPiece(slot);
    TfsCustomVariable* array = nullptr;
    TfsVarType elementType = fvtVariant;
    if (entry == nullptr || !entry->ReadsStoredValue() ||
        ArrayElementIndex(entry, array, elementType) != nullptr)
      return {};
    auto take = [&](auto& operand, TFramePiece::TKind kind) {
      piece.Kind = kind;
      operand.Shape = std::remove_reference_t<decltype(operand)>::osEntry;
      operand.Entry = entry;
    };
    switch (entry->Typ()) {
      case fvtInt: take(piece.I, TFramePiece::pkInt); break;
      case fvtFloat: take(piece.D, TFramePiece::pkFloat); break;
      case fvtBool: take(piece.B, TFramePiece::pkBool); break;
      default: break;
    }
    return piece;
  }
  TfsNative value;
  if (!value.Read(*node->PValue())) return {};
  switch (value.Kind) {
    case TfsNative::nkInt: piece.Kind = TFramePiece::pkInt; piece.I.Const = value.I; break;
    case TfsNative::nkFloat: piece.Kind = TFramePiece::pkFloat; piece.D.Const = value.D; break;
    default: piece.Kind = TFramePiece::pkBool; piece.B.Const = value.B; break;
  }
  return piece;
}

TFramePiece TFrameBodyOf::CompileNode(TfsExpressionNode* node) {
  if (node == nullptr) return {};
  auto op = dynamic_cast<TfsOperatorNode*>(node);
  if (op == nullptr) return CompileLeaf(node);
  TFramePiece left = CompileNode(node->Left());
  if (left.Kind == TFramePiece::pkNone) return {};
  switch (op->Op()) {
    case opNone: return left;
    case opUnMinus:
      if (left.Kind == TFramePiece::pkInt)
        return FrameNodePiece<TFrameInt>(NewNode<TFrameUnary<true, TFrameInt>>(std::move(left.I)));
      if (left.Kind == TFramePiece::pkFloat)
        return FrameNodePiece<double>(NewNode<TFrameUnary<true, double>>(std::move(left.D)));
      return {};
    case opNot:
      if (left.Kind == TFramePiece::pkInt)
        return FrameNodePiece<TFrameInt>(NewNode<TFrameUnary<false, TFrameInt>>(std::move(left.I)));
      if (left.Kind == TFramePiece::pkBool)
        return FrameNodePiece<bool>(NewNode<TFrameUnary<false, bool>>(std::move(left.B)));
      return {};
    default: break;
  }
  TFramePiece right = CompileNode(node->Right());
  if (right.Kind == TFramePiece::pkNone) return {};
  if ((op->Op() == opAnd || op->Op() == opOr) && op->OptimizeBool()) {
    if (left.Kind != TFramePiece::pkBool || right.Kind != TFramePiece::pkBool) return {};
    if (op->Op() == opAnd)
      return FrameNodePiece<bool>(NewNode<TFrameShortCircuit<true>>(std::move(left.B), std::move(right.B)));
    return FrameNodePiece<bool>(NewNode<TFrameShortCircuit<false>>(std::move(left.B), std::move(right.B)));
  }
  return FrameCombine(op->Op(), left, right);
}

TFramePiece FrameCombine(TfsOperatorType op, TFramePiece& left, TFramePiece& right) {
  return TypedWithOperator<TFramePiece>(op, [&]<TfsOperatorType Op>() {
    return FrameWithKinds<TFramePiece>(left, right, [](auto& a, auto& b) -> TFramePiece {
      using A = typename std::remove_reference_t<decltype(a)>::TValue;
      using B = typename std::remove_reference_t<decltype(b)>::TValue;
      using R = TTypedResult<Op, A, B>;
      if constexpr (std::is_same_v<R, TTypedInvalid>) {
        return {};
      } else if constexpr (!std::is_same_v<A, double>) {
        using TLeft = std::remove_reference_t<decltype(a)>;
        using TRight = std::remove_reference_t<decltype(b)>;
        if (a.Shape == TLeft::osSlot && b.Shape == TRight::osConst)
          return FrameNodePiece<R>(NewNode<TFrameSlotConst<Op, A, B>>(a.Slot, b.Const));
      }
      if constexpr (!std::is_same_v<R, TTypedInvalid>)
        return FrameNodePiece<R>(NewNode<TFrameBinary<Op, A, B>>(std::move(a), std::move(b)));
    });
  });
}

// A subtree without calls, or a call of the procedure itself with arguments of its parameters'
// types.
TFrameSafePiece TFrameBodyOf::CompileSafe(TfsExpressionNode* node) {
  TFrameSafePiece safe;
  TFramePiece plain = CompileNode(node);
  if (plain.Kind == TFramePiece::pkInt || plain.Kind == TFramePiece::pkBool) {
    safe.Kind = plain.Kind;
    safe.I.Plain = std::move(plain.I);
    safe.B.Plain = std::move(plain.B);
    safe.I.General = safe.B.General = node;
    return safe;
  }
  while (auto op = dynamic_cast<TfsOperatorNode*>(node)) {
    if (op->Op() != opNone) return {};
    node = node->Left();
  }
  auto designatorNode = dynamic_cast<TfsDesignatorNode*>(node);
  if (designatorNode == nullptr) return {};
  TfsDesignator* designator = designatorNode->Designator();
  if (typeid(*designator) != typeid(TfsCallDesignator) || designator->LateBindingXmlSource())
    return {};
  TfsDesignatorItem* link = designator->Items(0);
  if (link->Ref() != FProc || FResultSlot < 0 || link->Count() != FProc->Count()) return {};
  std::vector<TFramePiece> args;
  for (int k = 0; k < link->Count(); ++k) {
    TfsCustomExpression* arg = link->Items(k);
    if (typeid(*arg) != typeid(TfsExpression)) return {};
    args.push_back(CompileNode(static_cast<TfsExpression*>(arg)->Node()));
    const TFrameKind kind = FLocals[FParamSlots[k]].Kind;
    const bool fits = (args.back().Kind == TFramePiece::pkInt && kind == frInt) ||
                      (args.back().Kind == TFramePiece::pkBool && kind == frBool);
    if (!fits) return {};
  }
  if (FLocals[FResultSlot].Kind == frInt) {
    safe.Kind = TFramePiece::pkInt;
    safe.I.Call = NewNode<TFrameCall<TFrameInt>>(this, designatorNode, std::move(args));
  } else {
    safe.Kind = TFramePiece::pkBool;
    safe.B.Call = NewNode<TFrameCall<bool>>(this, designatorNode, std::move(args));
  }
  return safe;
}

std::unique_ptr<TFrameStatement> TFrameBodyOf::CompileStore(TfsAssignmentStmt* item) {
  TfsCustomVariable* target = TfsFrameAccess::Target(item);
  const int slot = SlotOf(target);
  if (slot < 0 || target->IsReadOnly()) return nullptr;
  const TfsStoreKind kind = TfsFrameAccess::StoreKind(item);
  // The slot's kind is what the target's WriteValue stores for a value of that kind.
  if (kind != skInt && kind != skBool && kind != skPlain && kind != skVariant) return nullptr;
  const TFramePiece::TKind slotKind =
      FLocals[slot].Kind == frInt ? TFramePiece::pkInt : TFramePiece::pkBool;
  TfsExpressionNode* value = item->Expression()->Node();
  TFramePiece plain = CompileNode(value);
  if (const TfsOperatorType compound = TfsFrameAccess::CompoundOp(item); compound != opNone) {
    if (plain.Kind == TFramePiece::pkNone) return nullptr;
    TFramePiece current = SlotPiece(slot);
    plain = FrameCombine(compound, current, plain);
    if (plain.Kind == TFramePiece::pkNone) return nullptr;
  }
  if (plain.Kind != TFramePiece::pkNone) {
    if (plain.Kind != slotKind) return nullptr;
    if (slotKind == TFramePiece::pkInt)
      return NewNode<TFrameStore<TFrameInt>>(this, item, slot, std::move(plain.I));
    return NewNode<TFrameStore<bool>>(this, item, slot, std::move(plain.B));
  }
  auto store = [&](auto value) -> std::unique_ptr<TFrameStatement> {
    using V = decltype(value);
    if (FramePieceKindOf<typename V::TValue>() != slotKind) return nullptr;
    return NewNode<TFrameSafeStore<V>>(this, target, slot, std::move(value));
  };
  auto op = dynamic_cast<TfsOperatorNode*>(value);
  if (op == nullptr || op->Op() == opNone) {
    TFrameSafePiece piece = CompileSafe(value);
    if (piece.Kind == TFramePiece::pkInt) return store(std::move(piece.I));
    if (piece.Kind == TFramePiece::pkBool) return store(std::move(piece.B));
    return nullptr;
  }
  TFrameSafePiece left = CompileSafe(op->Left());
  TFrameSafePiece right = CompileSafe(op->Right());
  auto binary = [&]<TfsOperatorType Op>() -> std::unique_ptr<TFrameStatement> {
    return FrameWithKinds<std::unique_ptr<TFrameStatement>>(
        left, right, [&](auto& a, auto& b) -> std::unique_ptr<TFrameStatement> {
          using A = typename std::remove_reference_t<decltype(a)>::TValue;
          using B = typename std::remove_reference_t<decltype(b)>::TValue;
          if constexpr (std::is_same_v<TTypedResult<Op, A, B>, TTypedInvalid> ||
                        std::is_same_v<A, double> || std::is_same_v<B, double>) {
            return nullptr;
          } else {
            return store(TFrameSafeBinary<Op, A, B>(op, std::move(a), std::move(b)));
          }
        });
  };
  // The operators whose general form reads both operands, left first, and then combines them.
  switch (op->Op()) {
    case opPlus: return binary.template operator()<opPlus>();
    case opMinus: return binary.template operator()<opMinus>();
    case opMul: return binary.template operator()<opMul>();
    case opGreat: return binary.template operator()<opGreat>();
    case opLess: return binary.template operator()<opLess>();
    case opLessEq: return binary.template operator()<opLessEq>();
    case opGreatEq: return binary.template operator()<opGreatEq>();
    case opNonEq: return binary.template operator()<opNonEq>();
    case opEq: return binary.template operator()<opEq>();
    default: return nullptr;
  }
}

bool TFrameBodyOf::Compile() {
  if (FProc->IsMacro() || FBody == nullptr) return false;
  for (int i = 0; i < FProgram->Count(); ++i)  // a nested procedure may read the locals
    if (dynamic_cast<TfsProcVariable*>(FProgram->Items(i)) != nullptr) return false;
  for (const TfsProcVariable::TLocal& local : FProc->Locals(FProgram->Count())) {
    TfsCustomVariable* entry = local.Entry;
    const std::type_info& type = typeid(*entry);
    if (type != typeid(TfsVariable) && type != typeid(TfsParamItem)) return false;
    if (type == typeid(TfsParamItem) && static_cast<TfsParamItem*>(entry)->IsVarParam())
      return false;
    if (entry->Typ() != fvtInt && entry->Typ() != fvtBool) return false;
    FLocals.push_back({entry, entry->Typ() == fvtInt ? frInt : frBool});
  }
  FCount = static_cast<int>(FLocals.size());
  if (FCount > kFrameSlots) return false;
  FParamCount = FProc->Count();
  for (int k = 0; k < FParamCount; ++k) {
    TfsParamItem* param = FProc->Params(k);
    const int slot = SlotOf(param);
    // A call leaves a read-only parameter alone: not taken.
    if (slot < 0 || param->IsReadOnly()) return false;
    FParamSlots[k] = slot;
  }
  if (FProc->IsFunc()) {
    FResultSlot = SlotOf(FProc->RefItem());
    const Variant* reset = FProc->ResetValue();
    if (FResultSlot < 0 || reset == nullptr) return false;
    const bool isInt = FLocals[FResultSlot].Kind == frInt;
    if (reset->VType() != (isInt ? varInteger : varBoolean)) return false;
    if (isInt)
      FResultReset.I = reset->AsInteger();
    else
      FResultReset.B = reset->AsBoolean();
  }
  for (int k = 0; k < FCount; ++k)
    if (k != FResultSlot && std::find(FParamSlots, FParamSlots + FParamCount, k) ==
                                FParamSlots + FParamCount)
      FInherited[FInheritedCount++] = k;
  FBodyCount = FBody->Count();
  for (const TfsFrameAccess::TStep& flat : TfsFrameAccess::Flat(FBody)) {
    TFrameStep step;
    step.Item = flat.Item;
    step.ThenSteps = flat.ThenSteps;
    step.ElseSteps = flat.ElseSteps;
    step.Next = flat.Next;
    step.End = flat.End;
    if (TfsFrameAccess::IsJump(flat)) {
      step.Kind = TFrameStep::stJump;
    } else if (TfsFrameAccess::IsItem(flat)) {
      step.Kind = TFrameStep::stItem;
      TfsAssignmentStmt* assignment = TfsFrameAccess::TypedAssignment(flat.Item);
      if (assignment == nullptr) return false;
      step.Store = CompileStore(assignment);
      if (step.Store == nullptr) return false;
    } else {
      step.Kind = TFrameStep::stIf;
      TfsExpression* condition = static_cast<TfsIfStmt*>(flat.Item)->Condition();
      if (condition == nullptr) return false;
      TFramePiece piece = CompileNode(condition->Node());
      if (piece.Kind != TFramePiece::pkBool) return false;
      step.Condition = std::move(piece.B);
    }
    FSteps.push_back(std::move(step));
  }
  return true;
}

}  // namespace

std::unique_ptr<TfsFrameBody> CompileFrameBody(TfsProcVariable* proc) {
  auto body = std::make_unique<TFrameBodyOf>(proc);
  if (!body->Compile()) return nullptr;
  return body;
}
