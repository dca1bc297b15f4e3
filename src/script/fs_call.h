// Calling a script procedure in place: its caller's locals saved and restored around a
// recursive call, and the body run with its Result read where it is stored. Inline, so that
// the typed call of an expression runs a call without frames of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "script/fs_frame.h"
#include "script/fs_native.h"
#include "script/fs_script.h"

// The values of a recursively called procedure's scope, restored when the inner call is done
// so that the caller's locals survive it. The procedure keeps the saved values of all its
// levels on one stack that grows once instead of allocating per call; texts, which only string
// variables have, go on a stack of their own. Every call of a recursion passes here, so the
// stack is plain storage without a container's bookkeeping per value.
class TfsSavedLocals {
 public:
  [[gnu::always_inline]] explicit TfsSavedLocals(TfsProcVariable* proc)
      : FProc(proc) {
    const std::vector<TfsProcVariable::TLocal>& locals = proc->Locals(proc->Prog()->Count());
    FScalars = !proc->FScalarLocals.empty() && SaveScalars();
    if (!FScalars) SaveValues(locals);
  }
  TfsSavedLocals(const TfsSavedLocals&) = delete;
  TfsSavedLocals& operator=(const TfsSavedLocals&) = delete;
  [[gnu::always_inline]] ~TfsSavedLocals() {
    if (FScalars)
      RestoreScalars();
    else
      RestoreValues();
  }

 private:
  using TSavedScalar = TfsProcVariable::TSavedScalar;
  using TSavedLocal = TfsProcVariable::TSavedLocal;

  // Every local holds a number of its declared type: each is kept as that number, which needs
  // no copy of a variant and none of the checks that copying one makes. False, with nothing
  // kept, where one holds anything else.
  [[gnu::always_inline]] bool SaveScalars() {
    const std::vector<TfsProcVariable::TScalarLocal>& scalars = FProc->FScalarLocals;
    TfsProcVariable::TScalarStack& stack = FProc->FSavedScalars;
    // Compared as room left: an empty stack has no storage, and null plus an offset is undefined.
    if (std::size_t(stack.End - stack.Top) < scalars.size()) stack.Grow(scalars.size());
    TSavedScalar* saved = stack.Top;
    for (const TfsProcVariable::TScalarLocal& local : scalars) {
      const Variant& value = *local.Place;
      if (value.VType() != local.Type) return false;
      *saved = {local.Place,
                local.Type == varInteger ? value.AsInteger() : std::int32_t{value.AsBoolean()},
                local.Type};
      ++saved;
    }
    // An offset, not a pointer: a deeper level may move the stack. In bytes, which takes no
    // division.
    FBase = reinterpret_cast<char*>(stack.Top) - reinterpret_cast<char*>(stack.Data);
    stack.Top = saved;
    return true;
  }
  [[gnu::always_inline]] void RestoreScalars() {
    TfsProcVariable::TScalarStack& stack = FProc->FSavedScalars;
    auto* const first =
        reinterpret_cast<TSavedScalar*>(reinterpret_cast<char*>(stack.Data) + FBase);
    TSavedScalar* s = stack.Top;
    stack.Top = first;
    while (s != first) {
      --s;
      Variant& place = *s->Place;
      // Over a number of the same type, which owns nothing, the value is built in place.
      if (s->Type == varInteger) {
        if (place.VType() == varInteger)
          ::new (&place) Variant(s->Value);
        else
          place = Variant(s->Value);
      } else {
        if (place.VType() == varBoolean)
          ::new (&place) Variant(s->Value != 0);
        else
          place = Variant(s->Value != 0);
      }
    }
  }
  [[gnu::always_inline]] void SaveValues(const std::vector<TfsProcVariable::TLocal>& locals) {
    TfsProcVariable::TSavedStack& stack = FProc->FSaved;
    if (std::size_t(stack.End - stack.Top) < locals.size()) stack.Grow(locals.size());
    TSavedLocal* saved = stack.Top;
    FBase = reinterpret_cast<char*>(saved) - reinterpret_cast<char*>(stack.Data);
    for (const TfsProcVariable::TLocal& local : locals) {
      Variant* place = local.Entry->PValue();
      ::new (saved) TSavedLocal{place, *place};
      ++saved;
    }
    stack.Top = saved;
    FTextBase = FProc->LocalsHaveText() ? stack.Texts.size() : kNoTexts;
    if (FTextBase != kNoTexts)
      for (const TfsProcVariable::TLocal& local : locals)
        if (local.Text != nullptr) stack.Texts.push_back({&local.Text->Str(), local.Text->Str()});
  }
  [[gnu::always_inline]] void RestoreValues() {
    TfsProcVariable::TSavedStack& stack = FProc->FSaved;
    auto* const first =
        reinterpret_cast<TSavedLocal*>(reinterpret_cast<char*>(stack.Data) + FBase);
    TSavedLocal* s = stack.Top;
    stack.Top = first;
    while (s != first) {
      --s;
      *s->Place = std::move(s->Value);
      s->~TSavedLocal();
    }
    if (FTextBase != kNoTexts) RestoreTexts();
  }
  static constexpr std::size_t kNoTexts = ~std::size_t{0};
  [[gnu::noinline]] void RestoreTexts() {
    std::vector<TfsProcVariable::TSavedText>& texts = FProc->FSaved.Texts;
    while (texts.size() > FTextBase) {
      *texts.back().Place = std::move(texts.back().Value);
      texts.pop_back();
    }
  }

  TfsProcVariable* FProc;
  bool FScalars;
  std::ptrdiff_t FBase;
  std::size_t FTextBase = kNoTexts;
};

[[gnu::always_inline]] inline bool TfsStatement::RunLine() {
  FLastReported = this;
  FProgram->RunLine(FUnitName, FSourcePos);
  return !FProgram->Terminated();
}

// After an item, any flag ends the list: break, continue and exit leave it, and a terminated
// scope runs nothing more.
[[gnu::always_inline]] inline void TfsStatement::RunItems() { RunItems(Count()); }

[[gnu::always_inline]] inline void TfsStatement::RunItems(int count) {
  for (int i = 0; i < count; ++i) {
    TfsStatement* item = Items(i);
    if (item->FTypedRun == nullptr) {
      item->Execute();
    } else if (item->RunLine() && !item->FTypedRun->Run()) {
      static_cast<TfsAssignmentStmt*>(item)->RunGeneral();
    }
    if (FProgram->Interrupted()) break;
  }
}

[[gnu::always_inline]] inline void TfsStatement::ExecuteList() {
  if (!FProgram->Terminated()) RunItems();
}

// The steps run as the lists and ifs they come from run: after an item, or an if whose branch
// is empty, any flag ends the body; a terminated scope runs no branch.
[[gnu::always_inline]] inline void TfsStatement::RunBody() {
  if (FProgram->Terminated()) return;
  if (FFlatOf != Count()) BuildFlat();
  RunSteps(0);
}

[[gnu::always_inline]] inline void TfsStatement::RunSteps(int from) {
  const TFlatStep* const steps = FFlat.data();
  const TFlatStep* const last = steps + FFlat.size();
  const TFlatStep* step = steps + from;
  while (step != last) {
    TfsStatement* item = step->Item;
    switch (step->Kind) {
      case TFlatStep::fkItem:
        if (item->FTypedRun == nullptr) {
          item->Execute();
        } else if (item->RunLine() && !item->FTypedRun->Run()) {
          static_cast<TfsAssignmentStmt*>(item)->RunGeneral();
        }
        ++step;
        break;
      case TFlatStep::fkJump:
        step = steps + step->Next;
        continue;
      default: {
        if (!item->RunLine()) return;
        const bool holds = static_cast<TfsIfStmt*>(item)->Condition()->IsTrue();
        if (FProgram->Terminated()) return;
        // A branch's first item runs whatever other flag is set, as the branch's list does.
        if (holds ? step->ThenSteps : step->ElseSteps) {
          step = holds ? step + 1 : steps + step->Next;
          continue;
        }
        step = steps + step->End;
        break;
      }
    }
    if (FProgram->Interrupted()) return;
  }
}

// What a call changes in its scope's state, put back however the body ends: a guard rather
// than a handler that repeats it, so that nothing of it waits in memory for the handler.
class TfsCallState {
 public:
  [[gnu::always_inline]] TfsCallState(TfsScript* program, bool& executing)
      : FProgram(program), FExecuting(executing), FWasExecuting(executing) {
    FExecuting = true;
    TfsScript* mainProg = program;
    while (mainProg != nullptr && !mainProg->MainProg()) mainProg = mainProg->Parent();
    FMainProg = mainProg;
    if (mainProg != nullptr) {
      FSavedRunning = mainProg->ProgRunning();
      mainProg->SetProgRunning(program);
    }
    program->SetExitCalled(false);
    program->SetTerminated(false);
    program->SetIsRunning(true);
  }
  TfsCallState(const TfsCallState&) = delete;
  TfsCallState& operator=(const TfsCallState&) = delete;
  [[gnu::always_inline]] ~TfsCallState() {
    FProgram->SetExitCalled(false);
    FProgram->SetTerminated(false);
    FProgram->SetIsRunning(false);
    if (FMainProg != nullptr) FMainProg->SetProgRunning(FSavedRunning);
    FExecuting = FWasExecuting;
  }

 private:
  TfsScript* FProgram;
  bool& FExecuting;
  bool FWasExecuting;
  TfsScript* FMainProg;
  TfsScript* FSavedRunning = nullptr;
};

template <class Read>
[[gnu::always_inline]] inline auto TfsProcVariable::RunThen(Read read) {
  TfsCustomVariable* result;
  {
    TCallLevel level;
    TfsCallState state(FProgram, FExecuting);
    result = FIsFunc ? FRefItem : nullptr;
    if (result != nullptr) ResetResult(result);
    if (FFrameOf != FProgram->Count()) CompileFrame();
    // The body is a plain list; typed all through, it runs on a frame of typed slots.
    if (FFrame == nullptr || !FFrame->Run()) FProgram->Statement()->RunBody();
  }
  if (result == nullptr) return read(Null());
  // A plain typed Result without a host callback is its stored value.
  if (FResetOf == result && !result->HasSupplier()) return read(*result->PValue());
  return read(result->Value());
}

// Runs the script procedure `proc` as a call whose first `count` parameters, plain value
// parameters, take `args`, keeping the locals of a call of it already running; what `read`
// makes of its Result.
template <class Read>
[[gnu::always_inline]] inline auto CallProcWithValues(TfsProcVariable* proc, bool needResult,
                                                      const TfsNative* args, int count,
                                                      Read read) {
  auto give = [&] {
    for (int k = 0; k < count; ++k) {
      TfsParamItem* param = proc->Params(k);
      if (param->IsReadOnly()) continue;
      Variant& stored = *param->PValue();
      // An Integer over an Integer is built in place, without a variant in between.
      if (args[k].Kind == TfsNative::nkInt && stored.VType() == varInteger)
        ::new (&stored) Variant(args[k].I);
      else
        stored = args[k].ToVariant();
    }
    proc->SetNeedResult(needResult);
  };
  if (!proc->Executing()) {
    give();
    return proc->RunThen(read);
  }
  TfsSavedLocals saved(proc);
  give();
  return proc->RunThen(read);
}
