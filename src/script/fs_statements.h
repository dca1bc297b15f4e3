// Statements: lists (the main program, procedure bodies, branches and loop bodies) and one
// class per statement kind. Break, continue, exit and terminate travel as flags on the scope
// that runs them; run-time errors are exceptions.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/fs_expression.h"
#include "script/fs_typed.h"

// A plain statement list; every statement's items are its body. Statements own the
// designators, expressions and lists given to them.
class TfsStatement : public TfsItemList {
  VELMORA_CLASS(TfsStatement, TfsItemList)

 public:
  TfsStatement(TfsScript* program, const String& unitName, const String& sourcePos);

  // Runs the items in order while the scope is not terminated; stops after an item that set
  // break, continue or exit.
  virtual void Execute();
  // What Execute does for a plain list, inline where fs_call.h is included.
  void ExecuteList();
  // ExecuteList from a flat copy of the list in which each if is a test and jumps over its
  // branches' items: a procedure's body runs so, without a native frame per if and branch.
  // Inline in fs_call.h.
  void RunBody();
  // The steps of RunBody's flat copy from step `from` on, the copy made. Inline in fs_call.h.
  void RunSteps(int from);
  // Frees the items and the flat copy made of them.
  void Clear() override;

  TfsStatement* Items(int index) const { return static_cast<TfsStatement*>(FItems[index]); }
  TfsScript* Prog() const { return FProgram; }
  const String& SourcePos() const { return FSourcePos; }
  const String& UnitName() const { return FUnitName; }

  // The statement of this thread that reported its position last (what an OnRunLine handler
  // was last given, recorded whether or not one is attached), or nullptr after
  // ForgetLastReported: where a run-time error is shown without the cost of a handler.
  static const TfsStatement* LastReported();
  static void ForgetLastReported();

 protected:
  // Reports the position; false when the scope is terminated afterwards. Inline in fs_call.h.
  bool RunLine();
  // Execute without the test for a terminated scope first: what loops run for each pass.
  void RunItems();
  // RunItems over the first `count` items: the list does not change while it runs, so a loop
  // counts them once.
  void RunItems(int count);
  // After each pass of a loop body: whether the loop ends (break or exit), clearing continue.
  bool EndsLoop() const;

  TfsScript* FProgram;
  String FSourcePos;
  String FUnitName;
  static inline thread_local const TfsStatement* FLastReported = nullptr;
  // Procedure bodies run on typed frames (fs_frame.cpp) read the flat copy and run its
  // statements' parts.
  friend struct TfsFrameAccess;
  // Set on an assignment that has a typed form: the list runs that form itself, saving two
  // virtual calls per statement in the loops where it matters.
  const TfsTypedAssign* FTypedRun = nullptr;

 private:
  // One step of the flat copy: an item run as the list runs it, an if, or the jump at the end
  // of a then-branch that has an else-branch after it.
  struct TFlatStep {
    enum TKind : std::uint8_t { fkItem, fkIf, fkJump };
    TKind Kind;
    // An if: whether its then-branch and its else-branch have steps.
    bool ThenSteps = false;
    bool ElseSteps = false;
    // An if: where its else-branch starts; a jump: where it goes.
    int Next = 0;
    // An if: the step after it and its branches.
    int End = 0;
    TfsStatement* Item;
  };
  [[gnu::cold]] void BuildFlat();
  // Appends the steps of this list's items to `steps`.
  void FlattenInto(std::vector<TFlatStep>& steps);
  std::vector<TFlatStep> FFlat;
  int FFlatOf = -1;  // the count of items when FFlat was made
};

using TfsStatementList = std::unique_ptr<TfsStatement>;

// target := source; the compound forms combine the target with the source first.
class TfsAssignmentStmt : public TfsStatement {
  VELMORA_CLASS(TfsAssignmentStmt, TfsStatement)

 public:
  using TfsStatement::TfsStatement;
  ~TfsAssignmentStmt() override;
  void Execute() final;
  void SetDesignator(TfsDesignator* designator) { FDesignator.reset(designator); }
  void SetExpression(TfsExpression* expression) { FExpression.reset(expression); }
  TfsDesignator* Designator() const { return FDesignator.get(); }
  TfsExpression* Expression() const { return FExpression.get(); }
  // Reads and writes the entries themselves where the designator or expression is a lone
  // variable or constant, and compiles the typed form where it can.
  void Optimize();

 protected:
  friend class TfsStatement;

  // '+', '-', '*' or '/' for the compound forms; 0 for a plain assignment.
  virtual char16_t CompoundOp() const { return 0; }
  // The assignment without its typed form, after the position is reported.
  virtual void RunGeneral();

  // Stores a value computed natively.
  void Store(const TfsNative& value) {
    if (FItemIndex != nullptr ? StoreItem(value) : NativeStore(FVar, FStoreKind, value)) return;
    FVar->SetValue(value.ToVariant());
  }
  // Into an array element, as the array helper puts it, after the value as it does.
  bool StoreItem(const TfsNative& value) {
    TfsNative index;
    if (!FItemIndex->Eval(index) || index.Kind != TfsNative::nkInt) return false;
    Variant* item = VarArrayItemForWrite(*FItemArray->PValue(), index.I);
    if (item == nullptr) return false;
    *item = value.ToVariant();
    return true;
  }
  // The compound forms natively: target op= expression; false when either side or the
  // operation is not native, with nothing run or written.
  bool CompoundNative(char16_t op) {
    TfsNative current, value, result;
    if (!FPlainVar || FVar->HasSupplier() || !current.Read(*FVar->PValue()) ||
        !FExpression->EvalNative(value) || !NativeCompound(op, current, value, result))
      return false;
    Store(result);
    return true;
  }

  std::unique_ptr<TfsDesignator> FDesignator;
  std::unique_ptr<TfsExpression> FExpression;
  // The target's current value, for the compound forms.
  Variant Current() {
    if (FPlainVar && !FVar->HasSupplier()) return *FVar->PValue();
    return FVar->Value();
  }

  TfsCustomVariable* FVar = nullptr;
  TfsCustomVariable* FExpr = nullptr;
  bool FPlainVar = false;  // FVar->ReadsStoredValue()
  TfsStoreKind FStoreKind = skNone;
  // For a target that is an element of a one-dimensional array variable.
  std::unique_ptr<TfsNativeExpr> FItemIndex;
  TfsCustomVariable* FItemArray = nullptr;
  std::unique_ptr<TfsTypedAssign> FTyped;
  friend struct TfsFrameAccess;
};

class TfsAssignPlusStmt : public TfsAssignmentStmt {
  VELMORA_CLASS(TfsAssignPlusStmt, TfsAssignmentStmt)

 public:
  using TfsAssignmentStmt::TfsAssignmentStmt;

 protected:
  void RunGeneral() override;
  char16_t CompoundOp() const override { return u'+'; }
};

class TfsAssignMinusStmt : public TfsAssignmentStmt {
  VELMORA_CLASS(TfsAssignMinusStmt, TfsAssignmentStmt)

 public:
  using TfsAssignmentStmt::TfsAssignmentStmt;

 protected:
  void RunGeneral() override;
  char16_t CompoundOp() const override { return u'-'; }
};

class TfsAssignMulStmt : public TfsAssignmentStmt {
  VELMORA_CLASS(TfsAssignMulStmt, TfsAssignmentStmt)

 public:
  using TfsAssignmentStmt::TfsAssignmentStmt;

 protected:
  void RunGeneral() override;
  char16_t CompoundOp() const override { return u'*'; }
};

class TfsAssignDivStmt : public TfsAssignmentStmt {
  VELMORA_CLASS(TfsAssignDivStmt, TfsAssignmentStmt)

 public:
  using TfsAssignmentStmt::TfsAssignmentStmt;

 protected:
  void RunGeneral() override;
  char16_t CompoundOp() const override { return u'/'; }
};

// A designator evaluated for its effect; the modificator "+" or "-" increments or decrements.
class TfsCallStmt : public TfsStatement {
  VELMORA_CLASS(TfsCallStmt, TfsStatement)

 public:
  using TfsStatement::TfsStatement;
  ~TfsCallStmt() override;
  void Execute() override;
  void SetDesignator(TfsDesignator* designator) { FDesignator.reset(designator); }
  void SetModificator(const String& modificator) { FModificator = modificator; }

 private:
  std::unique_ptr<TfsDesignator> FDesignator;
  String FModificator;
};

// A statement that chooses between its body (or branches) and an else list by a condition.
class TfsBranchStmt : public TfsStatement {
  VELMORA_CLASS(TfsBranchStmt, TfsStatement)

 public:
  TfsBranchStmt(TfsScript* program, const String& unitName, const String& sourcePos);
  ~TfsBranchStmt() override;
  void SetCondition(TfsExpression* condition) { FCondition.reset(condition); }
  TfsExpression* Condition() const { return FCondition.get(); }
  TfsStatement* ElseStmt() const { return FElseStmt.get(); }

 protected:
  std::unique_ptr<TfsExpression> FCondition;
  TfsStatementList FElseStmt;
};

// The body is the then-branch.
class TfsIfStmt : public TfsBranchStmt {
  VELMORA_CLASS(TfsIfStmt, TfsBranchStmt)

 public:
  using TfsBranchStmt::TfsBranchStmt;
  void Execute() override;
};

// One branch of a case statement: the body runs when the set holds the selector.
class TfsCaseSelector : public TfsStatement {
  VELMORA_CLASS(TfsCaseSelector, TfsStatement)

 public:
  using TfsStatement::TfsStatement;
  ~TfsCaseSelector() override;
  bool Check(const Variant& value);
  void SetSetExpression(TfsSetExpression* setExpression) { FSetExpression.reset(setExpression); }

 private:
  std::unique_ptr<TfsSetExpression> FSetExpression;
};

// Its items are TfsCaseSelector branches; the condition is the selector.
class TfsCaseStmt : public TfsBranchStmt {
  VELMORA_CLASS(TfsCaseStmt, TfsBranchStmt)

 public:
  using TfsBranchStmt::TfsBranchStmt;
  void Execute() override;
};

// The body runs before the test; the loop stops when the condition is true (false with
// InverseCondition).
class TfsRepeatStmt : public TfsStatement {
  VELMORA_CLASS(TfsRepeatStmt, TfsStatement)

 public:
  using TfsStatement::TfsStatement;
  ~TfsRepeatStmt() override;
  void Execute() override;
  void SetCondition(TfsExpression* condition) { FCondition.reset(condition); }
  void SetInverseCondition(bool value) { FInverseCondition = value; }

 private:
  std::unique_ptr<TfsExpression> FCondition;
  bool FInverseCondition = false;
};

class TfsWhileStmt : public TfsStatement {
  VELMORA_CLASS(TfsWhileStmt, TfsStatement)

 public:
  using TfsStatement::TfsStatement;
  ~TfsWhileStmt() override;
  void Execute() override;
  void SetCondition(TfsExpression* condition) { FCondition.reset(condition); }

 private:
  std::unique_ptr<TfsExpression> FCondition;
};

// Counts with native integers; the number of passes is fixed before the first.
class TfsForStmt : public TfsStatement {
  VELMORA_CLASS(TfsForStmt, TfsStatement)

 public:
  using TfsStatement::TfsStatement;
  ~TfsForStmt() override;
  void Execute() override;
  void SetBounds(TfsExpression* beginValue, TfsExpression* endValue, bool down);
  void SetVariable(TfsCustomVariable* variable) { FVariable = variable; }

 private:
  std::unique_ptr<TfsExpression> FBeginValue;
  std::unique_ptr<TfsExpression> FEndValue;
  bool FDown = false;
  TfsCustomVariable* FVariable = nullptr;
};

// A stepped loop on variants; the step may be absent (1).
class TfsVbForStmt : public TfsStatement {
  VELMORA_CLASS(TfsVbForStmt, TfsStatement)

 public:
  using TfsStatement::TfsStatement;
  ~TfsVbForStmt() override;
  void Execute() override;
  void SetBounds(TfsExpression* beginValue, TfsExpression* endValue, TfsExpression* step);
  void SetVariable(TfsCustomVariable* variable) { FVariable = variable; }

 private:
  std::unique_ptr<TfsExpression> FBeginValue;
  std::unique_ptr<TfsExpression> FEndValue;
  std::unique_ptr<TfsExpression> FStep;
  TfsCustomVariable* FVariable = nullptr;
};

// Initializer; condition; iterator.
class TfsCppForStmt : public TfsStatement {
  VELMORA_CLASS(TfsCppForStmt, TfsStatement)

 public:
  TfsCppForStmt(TfsScript* program, const String& unitName, const String& sourcePos);
  ~TfsCppForStmt() override;
  void Execute() override;
  TfsStatement* FirstStmt() const { return FFirstStmt.get(); }
  TfsStatement* SecondStmt() const { return FSecondStmt.get(); }
  void SetExpression(TfsExpression* expression) { FExpression.reset(expression); }

 private:
  TfsStatementList FFirstStmt;
  std::unique_ptr<TfsExpression> FExpression;
  TfsStatementList FSecondStmt;
};

// The body is the protected part; ExceptStmt the except or finally part.
class TfsTryStmt : public TfsStatement {
  VELMORA_CLASS(TfsTryStmt, TfsStatement)

 public:
  TfsTryStmt(TfsScript* program, const String& unitName, const String& sourcePos);
  void Execute() override;
  bool IsExcept() const { return FIsExcept; }
  void SetIsExcept(bool value) { FIsExcept = value; }
  TfsStatement* ExceptStmt() const { return FExceptStmt.get(); }

 private:
  bool FIsExcept = false;
  TfsStatementList FExceptStmt;
};

class TfsBreakStmt : public TfsStatement {
  VELMORA_CLASS(TfsBreakStmt, TfsStatement)

 public:
  using TfsStatement::TfsStatement;
  void Execute() override;
};

class TfsContinueStmt : public TfsStatement {
  VELMORA_CLASS(TfsContinueStmt, TfsStatement)

 public:
  using TfsStatement::TfsStatement;
  void Execute() override;
};

class TfsExitStmt : public TfsStatement {
  VELMORA_CLASS(TfsExitStmt, TfsStatement)

 public:
  using TfsStatement::TfsStatement;
  void Execute() override;
};

// Evaluates the with-object once into the hidden with-variable of the scope.
class TfsWithStmt : public TfsStatement {
  VELMORA_CLASS(TfsWithStmt, TfsStatement)

 public:
  using TfsStatement::TfsStatement;
  ~TfsWithStmt() override;
  void Execute() override;
  void SetDesignator(TfsDesignator* designator) { FDesignator.reset(designator); }
  void SetVariable(TfsCustomVariable* variable) { FVariable = variable; }

 private:
  std::unique_ptr<TfsDesignator> FDesignator;
  TfsCustomVariable* FVariable = nullptr;
};
