// Running statements.
#include "script/fs_statements.h"

#include <new>
#include <typeinfo>

#include "script/fs_call.h"

// TfsStatement

TfsStatement::TfsStatement(TfsScript* program, const String& unitName, const String& sourcePos)
    : FProgram(program), FSourcePos(sourcePos), FUnitName(unitName) {}

const TfsStatement* TfsStatement::LastReported() { return FLastReported; }

void TfsStatement::ForgetLastReported() { FLastReported = nullptr; }

void TfsStatement::Execute() { ExecuteList(); }

// Clearing the items also drops the flattened steps; -1 marks them as built for no item count.
void TfsStatement::Clear() {
  FFlat.clear();
  FFlatOf = -1;
  TfsItemList::Clear();
}

void TfsStatement::BuildFlat() {
  FFlat.clear();
  FlattenInto(FFlat);
  // FFlatOf records the item count the steps were built from.
  FFlatOf = Count();
}

// Each if of the same program becomes an fkIf step, followed by its then steps, then an fkJump
// when both branches have steps, then its else steps. For "if x then a else b" the result is 0
// fkIf, 1 a, 2 jump, 3 b; the test has Next=3 and End=4, and the jump has Next=4.
void TfsStatement::FlattenInto(std::vector<TFlatStep>& steps) {
  for (int i = 0; i < Count(); ++i) {
    TfsStatement* item = Items(i);
    // An if of another scope tests that scope's flags: it runs as an item.
    if (typeid(*item) != typeid(TfsIfStmt) || item->FProgram != FProgram) {
      steps.push_back({TFlatStep::fkItem, false, false, 0, 0, item});
      continue;
    }
    const auto at = static_cast<int>(steps.size());
    steps.push_back({TFlatStep::fkIf, false, false, 0, 0, item});
    item->FlattenInto(steps);
    // This is true when the then branch pushed at least one step after the fkIf step.
    const bool thenSteps = static_cast<int>(steps.size()) > at + 1;
    TfsStatement* elseList = static_cast<TfsIfStmt*>(item)->ElseStmt();
    int jump = -1;
    // Without else steps there is nothing to jump over, so no jump step is added.
    if (thenSteps && elseList->Count() > 0) {
      jump = static_cast<int>(steps.size());
      steps.push_back({TFlatStep::fkJump, false, false, 0, 0, item});
    }
    const auto elseAt = static_cast<int>(steps.size());
    elseList->FlattenInto(steps);
    const auto end = static_cast<int>(steps.size());
    TFlatStep& test = steps[at];
    test.ThenSteps = thenSteps;
    test.ElseSteps = end > elseAt;
    test.Next = elseAt;
    test.End = end;
    if (jump >= 0) steps[jump].Next = end;
  }
}

bool TfsStatement::EndsLoop() const {
  // With none of the flags set, this costs only one test after each pass.
  if (!FProgram->Interrupted()) return false;
  if (FProgram->BreakCalled() || FProgram->ExitCalled()) return true;
  // A continue is used up here so the next pass runs. With only Terminated set, the result is
  // false, and the loops then skip their bodies through their own Terminated checks.
  FProgram->SetContinueCalled(false);
  return false;
}

// Assignments

TfsAssignmentStmt::~TfsAssignmentStmt() = default;

void TfsAssignmentStmt::Optimize() {
  auto plain = dynamic_cast<TfsVariableDesignator*>(FDesignator.get());
  // Resolution happens once: a plain variable designator is replaced by the item it refers to, and
  // a single-item expression by that item.
  FVar = plain != nullptr ? plain->RefItem() : FDesignator.get();
  TfsCustomVariable* single = FExpression->SingleItem();
  FExpr = single != nullptr ? single : FExpression.get();
  FPlainVar = FVar != nullptr && FVar->ReadsStoredValue();
  FStoreKind = NativeStoreKind(FVar);
  FItemIndex = CompileArrayIndex(FVar, FItemArray);
  FTyped = CompileTypedAssign(FVar, FStoreKind, CompoundOp(), FExpression->Node());
  FTypedRun = FTyped.get();
}

void TfsAssignmentStmt::Execute() {
  if (!RunLine()) return;
  // A null FVar means Optimize has not run, so the first Execute does it.
  if (FVar == nullptr) Optimize();
  // The typed path reports false when it cannot handle the values, and the general path runs
  // instead.
  if (FTyped == nullptr || !FTyped->Run()) RunGeneral();
}

void TfsAssignmentStmt::RunGeneral() {
  TfsNative value;
  // The native value is tried first; failing that, the Variant value is read.
  if (FExpression->EvalNative(value))
    Store(value);
  else if (FExpr == FExpression.get())  // its reading would only try the native form again
    FVar->SetValue(FExpression->Node()->Fetch());
  else
    FVar->SetValue(FExpr->Value());
}

void TfsAssignPlusStmt::RunGeneral() {
  // Each compound form first tries the native operator and otherwise falls back to Variant
  // arithmetic on the current value.
  if (CompoundNative(u'+')) return;
  FVar->SetValue(Current() + FExpr->Value());
}

void TfsAssignMinusStmt::RunGeneral() {
  if (CompoundNative(u'-')) return;
  FVar->SetValue(Current() - FExpr->Value());
}

void TfsAssignMulStmt::RunGeneral() {
  if (CompoundNative(u'*')) return;
  FVar->SetValue(Current() * FExpr->Value());
}

void TfsAssignDivStmt::RunGeneral() {
  if (CompoundNative(u'/')) return;
  FVar->SetValue(Current() / FExpr->Value());
}

// Calls

TfsCallStmt::~TfsCallStmt() = default;

void TfsCallStmt::Execute() {
  if (!RunLine()) return;
  // An empty modificator means a bare call evaluated only for its effects; "+" and "-" add or
  // subtract one, and any other modificator does nothing.
  if (FModificator.empty()) {
    FDesignator->SetNeedResult(false);
    FDesignator->Value();
  } else if (FModificator == u"+") {
    FDesignator->SetValue(FDesignator->Value() + 1);
  } else if (FModificator == u"-") {
    FDesignator->SetValue(FDesignator->Value() - 1);
  }
}

// Conditionals

TfsBranchStmt::TfsBranchStmt(TfsScript* program, const String& unitName,
                             const String& sourcePos)
    : TfsStatement(program, unitName, sourcePos),
      FElseStmt(std::make_unique<TfsStatement>(program, unitName, sourcePos)) {}

TfsBranchStmt::~TfsBranchStmt() = default;

void TfsIfStmt::Execute() {
  if (!RunLine()) return;
  // Both branches are plain lists, run in place.
  if (FCondition->IsTrue())
    ExecuteList();
  else
    FElseStmt->ExecuteList();
}

TfsCaseSelector::~TfsCaseSelector() = default;

bool TfsCaseSelector::Check(const Variant& value) { return FSetExpression->Check(value); }

void TfsCaseStmt::Execute() {
  // The selector value is computed once, before the line is reported.
  Variant value = FCondition->Value();
  if (!RunLine()) return;
  for (int i = 0; i < Count(); ++i) {
    auto selector = static_cast<TfsCaseSelector*>(Items(i));
    if (selector->Check(value)) {
      // Only the first selector that matches runs, and the qualified call runs its items through
      // the base Execute. When none matches, the else list runs.
      selector->TfsStatement::Execute();
      return;
    }
  }
  FElseStmt->Execute();
}

// Loops

TfsRepeatStmt::~TfsRepeatStmt() = default;

void TfsRepeatStmt::Execute() {
  if (!RunLine()) return;
  const int count = Count();
  for (;;) {
    // The body runs before the first test.
    if (!FProgram->Terminated()) RunItems(count);
    if (EndsLoop()) break;
    // With FInverseCondition false the loop ends when the condition is true; with it true, the
    // loop ends when the condition is false.
    if (FCondition->IsTrue() != FInverseCondition) break;
  }
  // Clearing break keeps it from ending an enclosing loop; exit stays set for the procedure.
  FProgram->SetBreakCalled(false);
}

TfsWhileStmt::~TfsWhileStmt() = default;

void TfsWhileStmt::Execute() {
  if (!RunLine()) return;
  const int count = Count();
  while (FCondition->IsTrue()) {
    if (!FProgram->Terminated()) RunItems(count);
    if (EndsLoop()) break;
  }
  FProgram->SetBreakCalled(false);
}

TfsForStmt::~TfsForStmt() = default;

void TfsForStmt::SetBounds(TfsExpression* beginValue, TfsExpression* endValue, bool down) {
  FBeginValue.reset(beginValue);
  FEndValue.reset(endValue);
  FDown = down;
}

void TfsForStmt::Execute() {
  std::int32_t first, last;
  try {
    first = FBeginValue->Value().AsInteger();
    last = FEndValue->Value().AsInteger();
  } catch (...) {
    // An error in either bound still reports the line before it propagates.
    RunLine();
    throw;
  }
  if (!RunLine()) return;
  // 64-bit counting: a loop up to the largest 32-bit value ends instead of wrapping.
  const std::int64_t step = FDown ? -1 : 1;
  // A count of zero or less runs no pass: counting up from 5 to 3 gives -1. Counting up from
  // 2147483646 to 2147483647 gives 2 passes, and the next value is never stored in 32 bits.
  const std::int64_t passes = FDown ? std::int64_t{first} - last + 1 : std::int64_t{last} - first + 1;
  std::int64_t value = first;
  // The counter's slot is looked up once, and each pass writes the next value into it.
  Variant& counter = *FVariable->PValue();
  // The body does not change while the loop runs.
  const int count = Count();
  for (std::int64_t pass = 0; pass < passes; ++pass, value += step) {
    // Over an Integer, which owns nothing, the next one is built in place: assigning takes a
    // temporary and a test of what the old value owns.
    if (counter.VType() == varInteger)
      ::new (&counter) Variant(static_cast<std::int32_t>(value));
    else
      counter = static_cast<std::int32_t>(value);
    if (!FProgram->Terminated()) RunItems(count);
    if (EndsLoop()) break;
  }
  FProgram->SetBreakCalled(false);
}

TfsVbForStmt::~TfsVbForStmt() = default;

void TfsVbForStmt::SetBounds(TfsExpression* beginValue, TfsExpression* endValue,
                             TfsExpression* step) {
  FBeginValue.reset(beginValue);
  FEndValue.reset(endValue);
  FStep.reset(step);
}

void TfsVbForStmt::Execute() {
  Variant value = FBeginValue->Value();
  const Variant last = FEndValue->Value();
  // The bounds and the step are each read once. A missing step means 1, and a step of 0 counts up.
  const Variant step = FStep != nullptr ? FStep->Value() : Variant(1);
  if (!RunLine()) return;
  const bool down = step < 0;
  // The loop runs on a local copy that is written to the variable each pass, so assignments to the
  // variable inside the body do not change the count.
  while (down ? value >= last : value <= last) {
    *FVariable->PValue() = value;
    if (!FProgram->Terminated()) RunItems();
    if (EndsLoop()) break;
    value = value + step;
  }
  FProgram->SetBreakCalled(false);
}

TfsCppForStmt::TfsCppForStmt(TfsScript* program, const String& unitName, const String& sourcePos)
    : TfsStatement(program, unitName, sourcePos),
      FFirstStmt(std::make_unique<TfsStatement>(program, unitName, sourcePos)),
      FSecondStmt(std::make_unique<TfsStatement>(program, unitName, sourcePos)) {}

TfsCppForStmt::~TfsCppForStmt() = default;

void TfsCppForStmt::Execute() {
  if (!RunLine()) return;
  FFirstStmt->Execute();
  // The first statement runs once, and a terminate there stops the loop before its condition is
  // tested.
  if (FProgram->Terminated()) return;
  while (FExpression->IsTrue()) {
    if (!FProgram->Terminated()) RunItems();
    if (EndsLoop()) break;
    // The second statement runs after every pass that break or exit did not end, including passes
    // ended by continue.
    FSecondStmt->Execute();
  }
  FProgram->SetBreakCalled(false);
}

// Exception blocks

TfsTryStmt::TfsTryStmt(TfsScript* program, const String& unitName, const String& sourcePos)
    : TfsStatement(program, unitName, sourcePos),
      FExceptStmt(std::make_unique<TfsStatement>(program, unitName, sourcePos)) {}

void TfsTryStmt::Execute() {
  if (!RunLine()) return;
  // Only Exception-derived errors are caught here; any other throw passes through.
  if (FIsExcept) {
    try {
      TfsStatement::Execute();
    } catch (const Exception& e) {
      // SetVariable writes an existing entry found through the parents, or else adds a Variant
      // variable in this script.
      FProgram->SetVariable(u"ExceptionClassName", String(e.ClassName()));
      FProgram->SetVariable(u"ExceptionMessage", e.Message());
      FExceptStmt->Execute();
    }
    return;
  }
  // The finally part runs whole whatever flag the protected part set; the flags come back
  // afterwards for the enclosing loop or procedure.
  auto runFinally = [this] {
    // The flags are saved and cleared so the finally part runs whole; they are restored afterwards
    // for the enclosing loop or procedure.
    const bool breakCalled = FProgram->BreakCalled();
    const bool continueCalled = FProgram->ContinueCalled();
    const bool exitCalled = FProgram->ExitCalled();
    FProgram->SetBreakCalled(false);
    FProgram->SetContinueCalled(false);
    FProgram->SetExitCalled(false);
    FExceptStmt->Execute();
    FProgram->SetBreakCalled(breakCalled);
    FProgram->SetContinueCalled(continueCalled);
    FProgram->SetExitCalled(exitCalled);
  };
  try {
    TfsStatement::Execute();
  } catch (...) {
    runFinally();
    throw;
  }
  runFinally();
}

// Flow control

void TfsBreakStmt::Execute() { FProgram->SetBreakCalled(true); }

// Break and continue only set their flag and report no line.
void TfsContinueStmt::Execute() { FProgram->SetContinueCalled(true); }

void TfsExitStmt::Execute() {
  if (!RunLine()) return;
  // Exit ends the procedure after its current statement list; the loops see it through EndsLoop.
  FProgram->SetExitCalled(true);
}

TfsWithStmt::~TfsWithStmt() = default;

void TfsWithStmt::Execute() {
  TfsStatement::Execute();
  FVariable->SetValue(FDesignator->Value());
}
