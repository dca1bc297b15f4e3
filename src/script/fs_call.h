// Calling a script procedure in place: its caller's locals saved and restored around a
// recursive call, and the body run with its Result read where it is stored. Inline, so that
// the typed call of an expression runs a call without frames of its own.
#pragma once

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "script/fs_native.h"
#include "script/fs_script.h"

// The values of a recursively called procedure's scope, restored when the inner call is done
// so that the caller's locals survive it. Calls nest, so the saved values of all levels share
// one stack on this thread that grows once instead of allocating per call; texts, which only
// string variables have, go on a stack of their own. Every call of a recursion passes here, so
// the stack is plain storage without a container's bookkeeping per value.
class TfsSavedLocals {
 public:
  [[gnu::always_inline]] explicit TfsSavedLocals(TfsProcVariable* proc) : FStack(Stack()) {
    const std::vector<TfsProcVariable::TLocal>& locals = proc->Locals(proc->Prog()->Count());
    TSavedStack& stack = FStack;
    const std::size_t base = stack.Size;
    FBase = base;
    if (stack.Capacity - base < locals.size()) stack.Grow(locals.size());
    // Size and Data kept in registers: the stores below could alias them.
    TSaved* saved = stack.Data + base;
    for (const TfsProcVariable::TLocal& local : locals) {
      ::new (saved) TSaved{local, *local.Entry->PValue()};
      ++saved;
    }
    stack.Size = base + locals.size();
    if (proc->LocalsHaveText())
      for (const TfsProcVariable::TLocal& local : locals)
        if (local.Text != nullptr) stack.Texts.push_back(local.Text->Str());
  }
  TfsSavedLocals(const TfsSavedLocals&) = delete;
  TfsSavedLocals& operator=(const TfsSavedLocals&) = delete;
  [[gnu::always_inline]] ~TfsSavedLocals() {
    TSavedStack& stack = FStack;
    TSaved* const first = stack.Data + FBase;
    TSaved* s = stack.Data + stack.Size;
    stack.Size = FBase;
    while (s != first) {
      --s;
      *s->Local.Entry->PValue() = std::move(s->Value);
      if (s->Local.Text != nullptr) {
        s->Local.Text->Str() = std::move(stack.Texts.back());
        stack.Texts.pop_back();
      }
      s->~TSaved();
    }
  }

 private:
  struct TSaved {
    TfsProcVariable::TLocal Local;
    Variant Value;
  };
  struct TSavedStack {
    TSaved* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Capacity = 0;
    std::vector<String> Texts;

    TSavedStack() = default;
    TSavedStack(const TSavedStack&) = delete;
    TSavedStack& operator=(const TSavedStack&) = delete;
    ~TSavedStack() {
      std::destroy_n(Data, Size);
      ::operator delete(Data);
    }
    // Room for `more` values beyond Size, moving what is saved.
    [[gnu::noinline]] void Grow(std::size_t more) {
      const std::size_t capacity = std::max<std::size_t>(64, 2 * (Size + more));
      auto data = static_cast<TSaved*>(::operator new(capacity * sizeof(TSaved)));
      std::uninitialized_move_n(Data, Size, data);
      std::destroy_n(Data, Size);
      ::operator delete(Data);
      Data = data;
      Capacity = capacity;
    }
  };
  static TSavedStack& Stack() {
    thread_local TSavedStack stack;
    return stack;
  }
  TSavedStack& FStack;
  std::size_t FBase;
};

[[gnu::always_inline]] inline bool TfsStatement::RunLine() {
  FLastReported = this;
  FProgram->RunLine(FUnitName, FSourcePos);
  return !FProgram->Terminated();
}

// After an item, any flag ends the list: break, continue and exit leave it, and a terminated
// scope runs nothing more.
[[gnu::always_inline]] inline void TfsStatement::RunItems() {
  // The list does not change while it runs.
  const int count = Count();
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

template <class Read>
[[gnu::always_inline]] inline auto TfsProcVariable::RunThen(Read read) {
  if (FCallDepth >= kMaxCallDepth) throw Exception(u"Stack overflow");
  ++FCallDepth;
  const bool wasExecuting = FExecuting;
  FExecuting = true;
  TfsCustomVariable* result = FIsFunc ? FRefItem : nullptr;
  if (result != nullptr) ResetResult(result);
  TfsScript* mainProg = FProgram;
  while (mainProg != nullptr && !mainProg->MainProg()) mainProg = mainProg->Parent();
  TfsScript* savedRunning = mainProg != nullptr ? mainProg->ProgRunning() : nullptr;
  if (mainProg != nullptr) mainProg->SetProgRunning(FProgram);
  auto restore = [&] {
    FProgram->SetExitCalled(false);
    FProgram->SetTerminated(false);
    FProgram->SetIsRunning(false);
    if (mainProg != nullptr) mainProg->SetProgRunning(savedRunning);
    FExecuting = wasExecuting;
    --FCallDepth;
  };
  FProgram->SetExitCalled(false);
  FProgram->SetTerminated(false);
  FProgram->SetIsRunning(true);
  try {
    FProgram->Statement()->ExecuteList();  // the body is a plain list
  } catch (...) {
    restore();
    throw;
  }
  restore();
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
      if (!param->IsReadOnly()) *param->PValue() = args[k].ToVariant();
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
