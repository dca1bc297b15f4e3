// Expression trees: built element by element with operator priorities and brackets, typed
// once, evaluated over variants; and set constructors for "in" and case selectors.
#pragma once

#include "script/fs_designator.h"
#include "script/fs_native.h"

class TfsSetExpression;

enum TfsOperatorType {
  opNone,
  opGreat,
  opLess,
  opLessEq,
  opGreatEq,
  opNonEq,
  opEq,
  opPlus,
  opMinus,
  opOr,
  opXor,
  opMul,
  opDivFloat,
  opDivInt,
  opMod,
  opAnd,
  opShl,
  opShr,
  opLeftBracket,
  opRightBracket,
  opNot,
  opUnMinus,
  opIn,
  opIs
};

// A node with at most two owned children. A higher priority binds more loosely.
class TfsExpressionNode : public TfsCustomVariable {
  VELMORA_CLASS(TfsExpressionNode, TfsCustomVariable)

 public:
  TfsExpressionNode() : TfsCustomVariable(u"", fvtVariant, u"") {}
  ~TfsExpressionNode() override;

  virtual int Priority() const = 0;
  TfsExpressionNode* Left() const { return FLeft; }
  TfsExpressionNode* Right() const { return FRight; }
  TfsExpressionNode* Parent() const { return FParent; }
  // Takes `node` into the left slot when it is empty, else the right one.
  void AddNode(TfsExpressionNode* node);
  // Lets go of a child without freeing it.
  void RemoveNode(TfsExpressionNode* node);
  // For a node that becomes a root.
  void ClearParent() { FParent = nullptr; }
  // The node's value. A constant's or a plain variable's is copied from where it is stored,
  // without the calls of Value(), while no host callback supplies it.
  Variant Fetch() {
    if (FDirect != nullptr && !FDirect->HasSupplier()) return *FDirect->PValue();
    return Value();
  }

 protected:
  TfsCustomVariable* FDirect = nullptr;  // whose stored value Fetch may read
  TfsExpressionNode* FLeft = nullptr;
  TfsExpressionNode* FRight = nullptr;
  TfsExpressionNode* FParent = nullptr;
};

// A constant.
class TfsOperandNode : public TfsExpressionNode {
  VELMORA_CLASS(TfsOperandNode, TfsExpressionNode)

 public:
  explicit TfsOperandNode(const Variant& value);
  int Priority() const override { return 0; }
};

class TfsDesignatorNode : public TfsOperandNode {
  VELMORA_CLASS(TfsDesignatorNode, TfsOperandNode)

 public:
  explicit TfsDesignatorNode(TfsDesignator* designator);
  ~TfsDesignatorNode() override;
  TfsDesignator* Designator() const { return FDesignator; }
  // The entry read: the variable itself for a plain-variable designator.
  TfsCustomVariable* Var() const { return FVar; }

 protected:
  Variant ReadValue() override { return FVar->Value(); }

 private:
  TfsDesignator* FDesignator;
  TfsCustomVariable* FVar;
};

class TfsSetNode : public TfsOperandNode {
  VELMORA_CLASS(TfsSetNode, TfsOperandNode)

 public:
  explicit TfsSetNode(TfsSetExpression* setExpression);
  ~TfsSetNode() override;
  TfsSetExpression* SetExpression() const { return FSetExpression; }

 protected:
  Variant ReadValue() override;

 private:
  TfsSetExpression* FSetExpression;
};

class TfsOperatorNode : public TfsExpressionNode {
  VELMORA_CLASS(TfsOperatorNode, TfsExpressionNode)

 public:
  // `strCat`: "+" that joins texts when the left value is a string.
  TfsOperatorNode(TfsOperatorType op, int priority, bool strCat = false)
      : FOp(op), FPriority(priority), FStrCat(strCat) {}
  int Priority() const override { return FPriority; }
  TfsOperatorType Op() const { return FOp; }
  bool OptimizeBool() const { return FOptimizeBool; }
  void SetOptimizeBool(bool value) { FOptimizeBool = value; }
  // The value of a comparison or an arithmetic, shift or xor node for operand values already
  // read.
  Variant Combine(const Variant& left, const Variant& right) const;

 protected:
  Variant ReadValue() override;

 private:
  Variant In(const Variant& value);
  bool Is(const Variant& value) const;

  TfsOperatorType FOp;
  int FPriority;
  bool FStrCat;
  bool FOptimizeBool = false;
};

class TfsExpression : public TfsCustomExpression {
  VELMORA_CLASS(TfsExpression, TfsCustomExpression)

 public:
  explicit TfsExpression(TfsScript* script);
  ~TfsExpression() override;

  void AddConst(const Variant& value);
  void AddDesignator(TfsDesignator* designator);
  void AddSet(TfsSetExpression* setExpression);
  // The operator's text in any case: "+", "div", "(", ")", "not", "unminus", "strcat"...
  void AddOperator(const String& op);
  // Types the tree; returns the position of the first type error, or empty.
  String Finalize();
  // For an assignment to `designator`: "+", "-", "*" or "/" when the expression was
  // x op y (or y op x for "+" and "*") and is now reduced to y; else " ".
  String Optimize(TfsDesignator* designator);
  // The variable, designator or constant the whole expression is, else nullptr.
  TfsCustomVariable* SingleItem() const;

  TfsExpressionNode* Node() const { return FNode; }
  // The value over native numbers and Booleans (fs_native.h), when the expression is built of
  // them alone and its operands hold such values; else false, having run nothing.
  bool EvalNative(TfsNative& out) {
    if (!FNativeTried) CompileNative();
    return FNative != nullptr && FNative->Eval(out);
  }
  // The value as a Boolean, as Value().AsBoolean() gives it.
  bool IsTrue() {
    if (FNative != nullptr) {
      const int truth = FNative->Truth();
      if (truth >= 0) return truth != 0;
    }
    return IsTrueUntyped();
  }

 protected:
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;

 private:
  void AddOperand(TfsExpressionNode* node);
  TfsTypeRec TypeNode(TfsExpressionNode* node, String& errorPos);

  void CompileNative();
  // IsTrue when the native form declined or is not compiled yet.
  bool IsTrueUntyped();
  // Compiled on first use, when the tree is final; nullptr when the tree cannot be.
  std::unique_ptr<TfsNativeExpr> FNative;
  bool FNativeTried = false;

  TfsExpressionNode* FCurNode;
  TfsExpressionNode* FNode;  // owned
  TfsScript* FScript;
};

// A set constructor: its items are the element expressions; a range a..b is a, nullptr, b.
class TfsSetExpression : public TfsCustomVariable {
  VELMORA_CLASS(TfsSetExpression, TfsCustomVariable)

 public:
  TfsSetExpression() : TfsCustomVariable(u"", fvtVariant, u"") {}
  bool Check(const Variant& value);
  TfsCustomVariable* Items(int index) const {
    return static_cast<TfsCustomVariable*>(FItems[index]);
  }

 protected:
  Variant ReadValue() override;
};
