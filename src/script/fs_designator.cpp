// Walking designator chains, and the fast forms.
#include "script/fs_designator.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "script/fs_call.h"

namespace {

// Values for the arguments of one call: a few in place on the native stack, more on the heap.
class TValues {
 public:
  // Up to kFew (4) values live in FFew; a count of 5 or more takes raw heap storage. Either way
  // they are default-constructed here, so operator[] may assign into them. A count of 0 constructs
  // nothing.
  explicit TValues(int count) : FCount(count) {
    FData = count <= kFew ? reinterpret_cast<Variant*>(FFew)
                          : static_cast<Variant*>(::operator new(sizeof(Variant) * count));
    std::uninitialized_default_construct_n(FData, count);
  }
  TValues(const TValues&) = delete;
  TValues& operator=(const TValues&) = delete;
  // Destroys exactly FCount values, and frees heap storage only when the constructor's kFew test
  // took it.
  ~TValues() {
    std::destroy_n(FData, FCount);
    if (FCount > kFew) ::operator delete(FData);
  }
  Variant& operator[](int index) { return FData[index]; }

 private:
  static constexpr int kFew = 4;
  alignas(Variant) unsigned char FFew[kFew * sizeof(Variant)];
  Variant* FData;
  int FCount;
};

// A macro receives the argument's source text instead of its evaluated value.
Variant ArgumentValue(TfsDesignatorItem* link, TfsCustomVariable* entry, int index) {
  TfsCustomExpression* arg = link->Items(index);
  return entry->IsMacro() ? Variant(arg->Source()) : arg->Value();
}

// The test uses typeid, so only the exact class TfsParamItem takes the direct write through
// PValue. Subclasses and read-only parameters go through SetValue.
void StoreArgument(TfsParamItem* param, Variant&& value) {
  // A plain parameter keeps what it is given: the value moves in rather than being copied.
  if (typeid(*param) == typeid(TfsParamItem) && !param->IsReadOnly())
    *param->PValue() = std::move(value);
  else
    param->SetValue(value);
}

}  // namespace

// Walks up the parents to the main program, falling back to program when none is marked main. It
// then gives program the main program's late-binding setting.
TfsDesignator::TfsDesignator(TfsScript* program)
    : TfsCustomVariable(u"", fvtVariant, u""), FProgram(program) {
  TfsScript* main = program;
  while (main != nullptr && !main->MainProg()) main = main->Parent();
  FMainProg = main != nullptr ? main : program;
  program->SetUseClassLateBinding(FMainProg->UseClassLateBinding());
}

// TfsDesignatorItem

void TfsDesignatorItem::SetRef(TfsCustomVariable* ref) {
  FRef = ref;
  // The kind is decided once here so DoCalc branches on FRefKind instead of casting on every
  // evaluation. The first matching test wins, so a designator is never taken as a procedure.
  FRefKind = dynamic_cast<TfsDesignator*>(ref) != nullptr      ? rkDesignator
             : dynamic_cast<TfsProcVariable*>(ref) != nullptr  ? rkProc
             : dynamic_cast<TfsCustomHelper*>(ref) != nullptr ? rkHelper
                                                               : rkEntry;
}

// TfsDesignator

void TfsDesignator::Finalize() {
  // Takes the type from the last link and picks a fast form from the shape. A single variable or
  // exact TfsParamItem becomes dkVariable, and a single procedure becomes dkCall. A string
  // followed by a link with arguments becomes dkStringArray, and an array variable followed by a
  // link becomes dkArray. Anything else stays dkOther.
  if (Count() == 0) return;
  TfsCustomVariable* last = Items(Count() - 1)->Ref();
  FTyp = last->Typ();
  FTypeName = last->TypeName();
  // A constructor as the last link types the whole designator as a class, named by the previous
  // link's type name.
  if (FTyp == fvtConstructor && Count() > 1) {
    FTyp = fvtClass;
    FTypeName = Items(Count() - 2)->Ref()->TypeName();
  }
  FIsReadOnly = last->IsReadOnly();
  TfsCustomVariable* first = Items(0)->Ref();
  FKind = dkOther;
  // A parameter reads and writes its stored value as a variable does.
  if (Count() == 1 &&
      (dynamic_cast<TfsVariable*>(first) != nullptr || typeid(*first) == typeid(TfsParamItem))) {
    FKind = dkVariable;
    FRefItem = first;
  } else if (Count() == 1 && dynamic_cast<TfsProcVariable*>(first) != nullptr) {
    FKind = dkCall;
  } else if (Count() == 2 && dynamic_cast<TfsStringVariable*>(first) != nullptr &&
             Items(1)->Count() > 0) {
    FKind = dkStringArray;
    FRefItem = first;
    FRef1 = Items(1)->Items(0);
  } else if (Count() == 2 && dynamic_cast<TfsVariable*>(first) != nullptr &&
             first->Typ() == fvtArray) {
    FKind = dkArray;
    FRefItem = first;
    // Here FRef1 is the array variable's helper, and FRef2 is the link holding the indexes, as
    // PrepareHelper uses them.
    FRef1 = first->RefItem();
    FRef2 = Items(1);
  }
}

// Takes the other designator's links by swapping, so the other is left with this one's former
// links. It copies the resolved fast form and type.
void TfsDesignator::Borrow(TfsDesignator* designator) {
  std::swap(FItems, designator->FItems);
  FKind = designator->FKind;
  FRef1 = designator->FRef1;
  FRef2 = designator->FRef2;
  FTyp = designator->FTyp;
  FTypeName = designator->FTypeName;
  FIsReadOnly = designator->FIsReadOnly;
  FRefItem = designator->FRefItem;
}

// For a single argument, three paths are tried in order: a compiled typed store, then native
// evaluation, then the general variant path. The typed store is compiled only once per link
// (FArgumentStoreTried). When its Run returns false, the call falls through to the slower paths.
void TfsDesignator::EvaluateArguments(TfsDesignatorItem* link, TfsCustomVariable* entry,
                                      int params) {
  if (params == 1) {
    if (link->FArgumentStore != nullptr && link->FArgumentStore->Run()) return;
    // A native value goes straight into a plain parameter, without the variant passed up
    // through the expression's reading.
    TfsParamItem* param = entry->Params(0);
    TfsCustomExpression* arg = link->Items(0);
    const bool plain = !entry->IsMacro() && typeid(*arg) == typeid(TfsExpression) &&
                       typeid(*param) == typeid(TfsParamItem);
    if (!link->FArgumentStoreTried) {
      link->FArgumentStoreTried = true;
      if (plain) {
        link->FArgumentStore = CompileTypedAssign(param, NativeStoreKind(param), 0,
                                                  static_cast<TfsExpression*>(arg)->Node());
        if (link->FArgumentStore != nullptr && link->FArgumentStore->Run()) return;
      }
    }
    TfsNative value;
    if (plain && !param->IsReadOnly() && static_cast<TfsExpression*>(arg)->EvalNative(value)) {
      *param->PValue() = value.ToVariant();
      return;
    }
    StoreArgument(param, ArgumentValue(link, entry, 0));
    return;
  }
  // All arguments are evaluated before the first goes in: one may read a parameter that an
  // earlier one replaces, as a recursive F(n - 1, n) does.
  TValues args(params);
  for (int k = 0; k < params; ++k) args[k] = ArgumentValue(link, entry, k);
  for (int k = 0; k < params; ++k) StoreArgument(entry->Params(k), std::move(args[k]));
}

// params is the smaller of the declared and given counts, so extra arguments are ignored and
// parameters without an argument are not written. The first call through a link checks those
// params for var parameters and caches the answer in FParamKind.
Variant TfsDesignator::CallProc(TfsDesignatorItem* link, TfsProcVariable* proc,
                                bool needResult) {
  const int params = std::min(proc->Count(), link->Count());
  if (link->FParamKind == TfsDesignatorItem::pkUnknown) {
    bool varParams = false;
    for (int k = 0; k < params; ++k) varParams = varParams || proc->Params(k)->IsVarParam();
    link->FParamKind = varParams ? TfsDesignatorItem::pkVar : TfsDesignatorItem::pkValues;
  }
  if (link->FParamKind == TfsDesignatorItem::pkValues) {
    // A procedure that is not running needs nothing saved. In a recursive call, TfsSavedLocals
    // holds the running call's locals, and its destructor puts them back after Value has produced
    // the result.
    if (!proc->Executing()) {
      if (params > 0) EvaluateArguments(link, proc, params);
      proc->SetNeedResult(needResult);
      return proc->Value();
    }
    TfsSavedLocals saved(proc);
    if (params > 0) EvaluateArguments(link, proc, params);
    proc->SetNeedResult(needResult);
    return proc->Value();
  }
  // The var parameters' values are taken before the caller's locals come back and written
  // after, so that neither hides the other when the caller passes its own local.
  Variant result;
  TValues back(params);
  {
    // The optional saves only for a recursive call, and its restore still happens at the end of
    // the block, before the write-back.
    std::optional<TfsSavedLocals> saved;
    if (proc->Executing()) saved.emplace(proc);
    EvaluateArguments(link, proc, params);
    proc->SetNeedResult(needResult);
    result = proc->Value();
    for (int k = 0; k < params; ++k)
      if (proc->Params(k)->IsVarParam()) back[k] = proc->Params(k)->Value();
  }
  // With a var parameter x, the caller's own variable receives the parameter's final value through
  // the argument expression.
  for (int k = 0; k < params; ++k)
    if (proc->Params(k)->IsVarParam()) link->Items(k)->SetValue(back[k]);
  return result;
}

// Walks the links left to right, and each link's value becomes the parent of the next. When
// written is given, the last link is assigned instead of read. The returned value is then what the
// previous link gave, or Null for a single link.
Variant TfsDesignator::DoCalc(const Variant* written) {
  TfsCustomVariable* parentRef = nullptr;
  Variant parentValue = Null();
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    TfsDesignatorItem* link = Items(i);
    TfsCustomVariable* entry = link->Ref();
    const bool last = i == count - 1;
    if (link->FRefKind == TfsDesignatorItem::rkDesignator) {
      parentRef = entry;
      parentValue = entry->Value();
      continue;
    }
    // A procedure as a middle link, or as the last one when reading, goes through CallProc.
    // Assigning to a procedure as the last link falls to the general path and SetValue.
    if (link->FRefKind == TfsDesignatorItem::rkProc && (written == nullptr || !last)) {
      parentRef = entry;
      // Every link but the last needs a result; the last needs one only when FNeedResult asks.
      parentValue = CallProc(link, static_cast<TfsProcVariable*>(entry), !last || FNeedResult);
      continue;
    }
    const int params = std::min(entry->Count(), link->Count());
    if (params > 0) EvaluateArguments(link, entry, params);
    // Just before it is read or written, a helper receives the entry it applies to, that entry's
    // value, and the program.
    if (link->FRefKind == TfsDesignatorItem::rkHelper) {
      auto helper = static_cast<TfsCustomHelper*>(entry);
      helper->SetParentRef(parentRef);
      helper->SetParentValue(parentValue);
      helper->SetProg(FProgram);
    }
    parentRef = entry;
    if (written != nullptr && last) {
      entry->SetValue(*written);
    } else {
      entry->SetNeedResult(!last || FNeedResult);
      parentValue = entry->Value();
    }
    // Var parameters are copied back to their argument expressions after the link has run.
    for (int k = 0; k < params; ++k)
      if (entry->Params(k)->IsVarParam()) link->Items(k)->SetValue(entry->Params(k)->Value());
  }
  return parentValue;
}

Variant TfsDesignator::ReadValue() {
  if (FLateBindingXmlSource) LateBind();
  return DoCalc(nullptr);
}

void TfsDesignator::WriteValue(const Variant& value) {
  if (FLateBindingXmlSource) LateBind();
  DoCalc(&value);
}

// TfsVariableDesignator

Variant TfsVariableDesignator::ReadValue() { return FRefItem->Value(); }

void TfsVariableDesignator::WriteValue(const Variant& value) { FRefItem->SetValue(value); }

// TfsStringDesignator

int TfsStringDesignator::Index(const String& text) {
  // Indexes are 1-based: for a text of 5 characters, 1 to 5 pass and 0 or 6 raise ERangeError. The
  // callers subtract 1.
  int index = FRef1->Value().AsInteger();
  if (index < 1 || index > static_cast<int>(text.size())) throw ERangeError(u"Range check error");
  return index;
}

Variant TfsStringDesignator::ReadValue() {
  String& text = static_cast<TfsStringVariable*>(FRefItem)->Str();
  return String(1, text[Index(text) - 1]);
}

void TfsStringDesignator::WriteValue(const Variant& value) {
  String& text = static_cast<TfsStringVariable*>(FRefItem)->Str();
  int index = Index(text);
  String replacement = value.AsString();
  // Only the first character of the written text is stored, so writing "xy" stores 'x'. An empty
  // text raises an exception instead.
  if (replacement.empty()) throw Exception(u"Cannot write an empty text as a character");
  text[index - 1] = replacement[0];
}

// TfsArrayDesignator

void TfsArrayDesignator::PrepareHelper() {
  // Each index goes into the helper's parameter at the same position before the helper reads or
  // writes the element. Indexes beyond the helper's parameter count are ignored.
  auto helper = static_cast<TfsCustomHelper*>(FRef1);
  TfsDesignatorItem* indexes = FRef2;
  helper->SetParentRef(FRefItem);
  for (int k = 0; k < indexes->Count() && k < helper->Count(); ++k)
    helper->Params(k)->SetValue(indexes->Items(k)->Value());
}

Variant TfsArrayDesignator::ReadValue() {
  PrepareHelper();
  return FRef1->Value();
}

void TfsArrayDesignator::WriteValue(const Variant& value) {
  PrepareHelper();
  FRef1->SetValue(value);
}
