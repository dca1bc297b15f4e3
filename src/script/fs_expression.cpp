// Building, typing and evaluating expression trees; set constructors.
#include "script/fs_expression.h"

#include "base/strutils.h"
#include "script/fs_script.h"
#include "script/fs_tools.h"
#include "script/fs_typed.h"

namespace {

// One row of the operator table. A lower Priority binds more tightly; 6 and 5 mark the brackets
// and 7 marks the loosest level.
struct TOperator {
  const char16_t* Text;
  TfsOperatorType Op;
  int Priority;
};

// "STRCAT" shares opPlus with "+" and differs only by the strCat flag MakeOperator sets. " "
// (opNone at 7) is the sentinel root every expression starts under.
const TOperator kOperators[] = {
    {u" ", opNone, 7},          {u">", opGreat, 4},        {u"<", opLess, 4},
    {u"<=", opLessEq, 4},       {u">=", opGreatEq, 4},     {u"<>", opNonEq, 4},
    {u"=", opEq, 4},            {u"+", opPlus, 3},         {u"STRCAT", opPlus, 3},
    {u"-", opMinus, 3},         {u"OR", opOr, 3},          {u"XOR", opXor, 3},
    {u"*", opMul, 2},           {u"/", opDivFloat, 2},     {u"DIV", opDivInt, 2},
    {u"MOD", opMod, 2},         {u"AND", opAnd, 2},        {u"SHL", opShl, 2},
    {u"SHR", opShr, 2},         {u"(", opLeftBracket, 6},  {u")", opRightBracket, 5},
    {u"NOT", opNot, 1},         {u"UNMINUS", opUnMinus, 1}, {u"IN", opIn, 4},
    {u"IS", opIs, 4},
};

// Matches case-insensitively, so "div" and "DIV" build the same node. Text not in the table
// throws. Example: "strcat" gives opPlus, priority 3, strCat true.
TfsOperatorNode* MakeOperator(const String& text) {
  String upper = UpperCase(text);
  for (const TOperator& o : kOperators)
    if (upper == o.Text) return new TfsOperatorNode(o.Op, o.Priority, upper == u"STRCAT");
  throw Exception(u"Unknown operator " + text);
}

// Any variant type not listed counts as fvtInt, Null included. Subclasses built on Null()
// overwrite FTyp afterwards.
TfsVarType TypeOfValue(const Variant& value) {
  switch (VarType(value)) {
    case varBoolean: return fvtBool;
    case varSingle:
    case varDouble:
    case varCurrency: return fvtFloat;
    case varInt64: return fvtInt64;
    case varOleStr:
    case varString:
    case varUString: return fvtString;
    default: return fvtInt;
  }
}

bool IsComparison(TfsOperatorType op) {
  return op == opGreat || op == opLess || op == opLessEq || op == opGreatEq || op == opNonEq ||
         op == opEq || op == opIn || op == opIs;
}

// Which operators a left operand of type `typ` allows.
bool OperatorAllowed(TfsVarType typ, TfsOperatorType op) {
  // Types not listed here, such as int, float and variant, allow every operator.
  switch (typ) {
    case fvtBool:
      return op == opNonEq || op == opEq || op == opOr || op == opXor || op == opAnd ||
             op == opNot;
    case fvtChar:
    case fvtString:
      return op == opGreat || op == opLess || op == opLessEq || op == opGreatEq ||
             op == opNonEq || op == opEq || op == opPlus || op == opIn;
    case fvtClass:
    case fvtArray:
      return op == opNonEq || op == opEq;
    default:
      return true;
  }
}

bool IsIntegral(TfsVarType t) { return t == fvtInt || t == fvtInt64; }

// Nullptr unless the node is a designator node over a plain-variable designator.
TfsVariableDesignator* PlainVariable(TfsExpressionNode* node) {
  auto designatorNode = dynamic_cast<TfsDesignatorNode*>(node);
  return designatorNode != nullptr
             ? dynamic_cast<TfsVariableDesignator*>(designatorNode->Designator())
             : nullptr;
}

}  // namespace

// Nodes

TfsExpressionNode::~TfsExpressionNode() {
  // Deleting a node frees its whole subtree. A child unlinked by RemoveNode must be deleted or
  // re-added elsewhere.
  delete FLeft;
  delete FRight;
}

// A nullptr node leaves the slot empty. AddOperator relies on this for an operator with no left
// operand.
void TfsExpressionNode::AddNode(TfsExpressionNode* node) {
  if (FLeft == nullptr)
    FLeft = node;
  else
    FRight = node;
  if (node != nullptr) node->FParent = this;
}

// The child's FParent is left as it was. Callers re-parent it or call ClearParent.
void TfsExpressionNode::RemoveNode(TfsExpressionNode* node) {
  if (FLeft == node)
    FLeft = nullptr;
  else if (FRight == node)
    FRight = nullptr;
}

// FDirect is this node, so Fetch copies the constant without calling Value().
TfsOperandNode::TfsOperandNode(const Variant& value) {
  FValue = value;
  FTyp = TypeOfValue(value);
  FDirect = this;
}

// A plain-variable designator reads its variable directly. FDirect is set only when that entry
// reads its stored value, so Fetch can skip Value().
TfsDesignatorNode::TfsDesignatorNode(TfsDesignator* designator)
    : TfsOperandNode(Null()), FDesignator(designator) {
  auto plain = dynamic_cast<TfsVariableDesignator*>(designator);
  FVar = plain != nullptr ? plain->RefItem() : designator;
  FTyp = designator->Typ();
  FTypeName = designator->TypeName();
  FDirect = FVar != nullptr && FVar->ReadsStoredValue() ? FVar : nullptr;
}

TfsDesignatorNode::~TfsDesignatorNode() { delete FDesignator; }

// A set has no stored value, so Fetch always calls ReadValue, which builds the array anew.
TfsSetNode::TfsSetNode(TfsSetExpression* setExpression)
    : TfsOperandNode(Null()), FSetExpression(setExpression) {
  FTyp = fvtVariant;
  FDirect = nullptr;
}

TfsSetNode::~TfsSetNode() { delete FSetExpression; }

Variant TfsSetNode::ReadValue() { return FSetExpression->Value(); }

// A set constructor on the right is checked item by item. Otherwise it needs a one-dimensional
// array in the layout TfsSetExpression::ReadValue gives, where a Null between two items marks a
// range. Example [1, Null, 5, 9]: 3 lies in 1..5 and gives true; 9 fails the range, i skips to 3,
// and the element matches.
Variant TfsOperatorNode::In(const Variant& value) {
  if (auto set = dynamic_cast<TfsSetNode*>(FRight)) return set->SetExpression()->Check(value);
  Variant elements = FRight->Value();
  if (VarArrayDimCount(elements) != 1) throw EVariantInvalidOpError(u"Invalid variant operation");
  const std::int32_t high = VarArrayHighBound(elements, 1);
  for (std::int32_t i = VarArrayLowBound(elements, 1); i <= high; ++i) {
    Variant element = VarArrayGet(elements, {i});
    if (value == element) return true;
    if (i + 2 <= high && VarIsNull(VarArrayGet(elements, {i + 1}))) {
      if (value >= element && value <= VarArrayGet(elements, {i + 2})) return true;
      i += 2;
    }
  }
  return false;
}

// False for a null object, or unless the right side is a designator whose first link is a class
// variable.
bool TfsOperatorNode::Is(const Variant& value) const {
  TObject* object = VarToObject(value);
  auto designatorNode = dynamic_cast<TfsDesignatorNode*>(FRight);
  if (object == nullptr || designatorNode == nullptr ||
      designatorNode->Designator()->Count() == 0)
    return false;
  auto named = dynamic_cast<TfsClassVariable*>(designatorNode->Designator()->Items(0)->Ref());
  return named != nullptr && object->InheritsFrom(named->ClassRef());
}

// opNone passes its left child through. The left operand is always read first.
Variant TfsOperatorNode::ReadValue() {
  if (FOp == opNone) return FLeft->Fetch();
  Variant left = FLeft->Fetch();
  switch (FOp) {
    case opAnd:
      // Set by TypeNode when both sides are Boolean. "and" returns a false left without reading
      // the right side, and "or" does the same with a true left.
      if (FOptimizeBool) return left.AsBoolean() ? FRight->Fetch() : left;
      return VarAnd(left, FRight->Fetch());
    case opOr:
      if (FOptimizeBool) return left.AsBoolean() ? left : FRight->Fetch();
      return VarOr(left, FRight->Fetch());
    case opNot: return VarNot(left);
    case opUnMinus: return -left;
    case opIn: return In(left);
    case opIs: return Is(left);
    default: break;
  }
  // Every other binary operator reads its right operand only after its left.
  return Combine(left, FRight->Fetch());
}

Variant TfsOperatorNode::Combine(const Variant& left, const Variant& right) const {
  switch (FOp) {
    case opGreat: return left > right;
    case opLess: return left < right;
    case opLessEq: return left <= right;
    case opGreatEq: return left >= right;
    case opNonEq: return left != right;
    case opEq: return left == right;
    case opPlus:
      // With strcat and a string on the left, both sides are joined as text instead of going
      // through variant addition.
      if (FStrCat && (VarType(left) == varString || VarType(left) == varUString))
        return VarToStr(left) + VarToStr(right);
      return left + right;
    case opMinus: return left - right;
    case opXor: return VarXor(left, right);
    case opMul: return left * right;
    case opDivFloat: return left / right;
    case opDivInt: return VarIntDiv(left, right);
    case opMod: return VarMod(left, right);
    case opShl: return VarShl(left, right);
    case opShr: return VarShr(left, right);
    default: return left;
  }
}

// TfsExpression

TfsExpression::TfsExpression(TfsScript* script)
    : TfsCustomExpression(u"", fvtVariant, u""),
      FCurNode(new TfsOperatorNode(opNone, 7)),
      FNode(FCurNode),
      FScript(script) {}

// FNode owns the whole tree, including the sentinel root until Finalize removes it.
TfsExpression::~TfsExpression() { delete FNode; }

// The new operand becomes a child of the current node and then the current node itself. After "("
// or "not", the next operand therefore fills their left slot.
void TfsExpression::AddOperand(TfsExpressionNode* node) {
  node->SetSourcePos(FSourcePos);
  FCurNode->AddNode(node);
  FCurNode = node;
}

void TfsExpression::AddConst(const Variant& value) { AddOperand(new TfsOperandNode(value)); }

void TfsExpression::AddDesignator(TfsDesignator* designator) {
  AddOperand(new TfsDesignatorNode(designator));
}

void TfsExpression::AddSet(TfsSetExpression* setExpression) {
  AddOperand(new TfsSetNode(setExpression));
}

// Builds by priority. Trace 1 + 2 * 3: "+" climbs past 1 to the root (7 > 3) and takes 1 as its
// left. Then 2 goes right. "*" stops at "+" (3 > 2) and takes 2, giving 1 + (2 * 3).
void TfsExpression::AddOperator(const String& op) {
  std::unique_ptr<TfsOperatorNode> node(MakeOperator(op));
  node->SetSourcePos(FSourcePos);
  const TfsOperatorType type = node->Op();
  // Prefix operators and "(" wait as operands for what follows them.
  if (type == opLeftBracket || type == opNot || type == opUnMinus) {
    AddOperand(node.release());
    return;
  }
  // Climbs past every node of priority 5 or less to the nearest "(". Reaching the root instead
  // throws. The bracket is then replaced by its content.
  if (type == opRightBracket) {
    TfsExpressionNode* bracket = FCurNode;
    while (bracket->Priority() <= 5) bracket = bracket->Parent();
    auto open = dynamic_cast<TfsOperatorNode*>(bracket);
    if (open == nullptr || open->Op() != opLeftBracket) throw Exception(u"Unbalanced brackets");
    TfsExpressionNode* inside = bracket->Left();
    bracket->RemoveNode(inside);
    TfsExpressionNode* parent = bracket->Parent();
    parent->RemoveNode(bracket);
    parent->AddNode(inside);
    delete bracket;
    FCurNode = inside != nullptr ? inside : parent;
    return;
  }
  TfsOperatorNode* added = node.release();
  // An operator arriving before any operand hangs directly under the root.
  if (FCurNode == FNode) {
    FNode->AddNode(added);
    FCurNode = added;
    return;
  }
  TfsExpressionNode* child = FCurNode;
  TfsExpressionNode* ancestor = FCurNode->Parent();
  // An operator right after "(" becomes the bracket's child with an empty left slot.
  if (FCurNode->Priority() == 6 && FCurNode->Left() == nullptr) {
    child = nullptr;
    ancestor = FCurNode;
  }
  // Equal priorities also climb, so a - b - c groups as (a - b) - c.
  while (ancestor->Priority() <= added->Priority()) {
    child = ancestor;
    ancestor = ancestor->Parent();
  }
  if (child != nullptr) ancestor->RemoveNode(child);
  ancestor->AddNode(added);
  added->AddNode(child);
  FCurNode = added;
}

// Types the tree bottom-up, starting from the left operand's type. Int mixed with float, float
// with int64, or "/" between integers gives float; 7 / 2 with two ints is float. Comparisons give
// Bool. Only the first error position is kept, and typing goes on.
TfsTypeRec TfsExpression::TypeNode(TfsExpressionNode* node, String& errorPos) {
  if (node == nullptr) return {fvtVariant, {}};
  auto op = dynamic_cast<TfsOperatorNode*>(node);
  if (op == nullptr) return {node->Typ(), node->TypeName()};
  TfsTypeRec left = TypeNode(node->Left(), errorPos);
  TfsTypeRec right = TypeNode(node->Right(), errorPos);
  // Set for any operator with two Boolean sides; only and/or read it.
  if (left.Typ == fvtBool && right.Typ == fvtBool) op->SetOptimizeBool(true);
  const TfsOperatorType type = op->Op();
  // "is" between two classes is accepted even when the types are not compatible.
  bool accepted = (type == opIs && left.Typ == fvtClass && right.Typ == fvtClass) ||
                  (IsTypeCompatible(left, right, FScript) && OperatorAllowed(left.Typ, type));
  TfsTypeRec result = left;
  auto either = [&](TfsVarType a, TfsVarType b) {
    return (left.Typ == a && right.Typ == b) || (left.Typ == b && right.Typ == a);
  };
  if (either(fvtInt, fvtFloat) || either(fvtFloat, fvtInt64) ||
      (type == opDivFloat && IsIntegral(left.Typ) && IsIntegral(right.Typ)))
    result = {fvtFloat, {}};
  if (IsComparison(type)) result = {fvtBool, {}};
  if (!accepted && errorPos.empty()) errorPos = node->SourcePos();
  node->SetTyp(result.Typ);
  node->SetTypeName(result.TypeName);
  return result;
}

// Unwraps the sentinel root; an empty expression becomes a Null constant. The native form is
// dropped because the tree changed. Only a lone designator stays writable.
String TfsExpression::Finalize() {
  TfsExpressionNode* root = FNode->Left();
  FNode->RemoveNode(root);
  delete FNode;
  FNode = root != nullptr ? root : new TfsOperandNode(Null());
  FNative.reset();
  FNativeTried = false;
  FNode->ClearParent();
  FCurNode = FNode;
  String errorPos;
  TfsTypeRec type = TypeNode(FNode, errorPos);
  FTyp = type.Typ;
  FTypeName = type.TypeName;
  auto designatorNode = dynamic_cast<TfsDesignatorNode*>(FNode);
  FIsReadOnly = designatorNode == nullptr || designatorNode->Designator()->IsReadOnly();
  return errorPos;
}

// Example: x := x + 5 returns "+" and reduces the tree to 5. For 5 + x, only "+" and "*" qualify,
// and not for string or variant targets, since joining texts depends on order. "-" and "/" are
// never reduced when the target is on the right.
String TfsExpression::Optimize(TfsDesignator* designator) {
  auto target = dynamic_cast<TfsVariableDesignator*>(designator);
  auto root = dynamic_cast<TfsOperatorNode*>(FNode);
  if (target == nullptr || root == nullptr) return u" ";
  const char16_t* result = root->Op() == opPlus       ? u"+"
                           : root->Op() == opMinus    ? u"-"
                           : root->Op() == opMul      ? u"*"
                           : root->Op() == opDivFloat ? u"/"
                                                      : nullptr;
  if (result == nullptr) return u" ";
  // Unlinks the kept side first. Deleting the old root then frees the operator and the target's
  // own node.
  auto takeOver = [&](TfsExpressionNode* kept) {
    root->RemoveNode(kept);
    kept->ClearParent();
    delete FNode;
    FNode = kept;
    FNative.reset();
    FNativeTried = false;
  };
  TfsVariableDesignator* left = PlainVariable(root->Left());
  if (left != nullptr && left->RefItem() == target->RefItem()) {
    takeOver(root->Right());
    return result;
  }
  TfsVariableDesignator* right = PlainVariable(root->Right());
  const TfsVarType typ = target->RefItem()->Typ();
  if ((root->Op() == opPlus || root->Op() == opMul) && right != nullptr &&
      right->RefItem() == target->RefItem() && typ != fvtString && typ != fvtVariant) {
    takeOver(root->Left());
    return result;
  }
  return u" ";
}

// Gives a constant node itself and a designator node's entry; sets and operator trees give
// nullptr.
TfsCustomVariable* TfsExpression::SingleItem() const {
  if (auto designatorNode = dynamic_cast<TfsDesignatorNode*>(FNode)) return designatorNode->Var();
  if (dynamic_cast<TfsSetNode*>(FNode) == nullptr && dynamic_cast<TfsOperandNode*>(FNode) != nullptr)
    return FNode;
  return nullptr;
}

// FNativeTried is set even when nothing compiled, so a failed compile is not retried.
void TfsExpression::CompileNative() {
  FNative = CompileTyped(FNode, ::CompileNative(FNode));
  FNativeTried = true;
}

Variant TfsExpression::ReadValue() {
  TfsNative value;
  if (EvalNative(value)) return value.ToVariant();
  return FNode->Fetch();
}

// On the first call, a successful compile goes back through IsTrue to use the native truth.
// Recursion stops because FNativeTried is now true.
bool TfsExpression::IsTrueUntyped() {
  if (!FNativeTried) {
    CompileNative();
    if (FNative != nullptr) return IsTrue();
  }
  return FNode->Fetch().AsBoolean();
}

// Writes to a read-only expression are dropped. Otherwise FIsReadOnly being false guarantees the
// root is a designator node.
void TfsExpression::WriteValue(const Variant& value) {
  if (FIsReadOnly) return;
  static_cast<TfsDesignatorNode*>(FNode)->Designator()->SetValue(value);
}

// TfsSetExpression

bool TfsSetExpression::Check(const Variant& value) {
  // A nullptr item marks a range a..b, stored as a, nullptr, b. A nullptr met on its own is
  // skipped.
  for (int i = 0; i < Count(); ++i) {
    if (Items(i) == nullptr) continue;
    if (i + 2 < Count() && Items(i + 1) == nullptr) {
      if (value >= Items(i)->Value() && value <= Items(i + 2)->Value()) return true;
      i += 2;
    } else if (value == Items(i)->Value()) {
      return true;
    }
  }
  return false;
}

Variant TfsSetExpression::ReadValue() {
  // Indexes run from 0 to Count()-1, and range markers become Null, matching the layout In reads.
  // An empty set gives bounds 0..-1.
  Variant result = VarArrayCreate({0, Count() - 1}, varVariant);
  for (int i = 0; i < Count(); ++i)
    VarArrayPut(result, Items(i) != nullptr ? Items(i)->Value() : Null(), {i});
  return result;
}
