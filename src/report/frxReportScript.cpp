// The report's evaluation: the direct path for fields and variables, the expression cache for
// everything else, the script set-up before a run and the built-in script functions.
#include <algorithm>
#include <utility>

#include "base/strutils.h"
#include "report/frxClass.h"
#include "report/frxBands.h"
#include "report/frxDataSet.h"
#include "report/frxEngine.h"
#include "report/frxExpressionCache.h"
#include "report/frxPictureView.h"
#include "report/frxPreviewBase.h"
#include "report/frxRes.h"
#include "report/frxUtils.h"
#include "script/fs_helpers.h"
#include "script/fs_script.h"
#include "script/fs_variables.h"

namespace {

// The n-th argument of a script call, from its variant array.
Variant Arg(const Variant& params, int index) {
  // The low bound is read from the array rather than assumed, so index 0 is the first argument
  // whether the array starts at 0 or at 1.
  return VarArrayGet(params, {VarArrayLowBound(params, 1) + index});
}

// What a null field reads as when ConvertNulls is on: 0 for numeric fields, false for boolean
// ones, and an empty string for every other field type.
Variant NullReplacement(int fieldType) {
  switch (fieldType) {
    case fftNumeric: return 0;
    case fftBoolean: return false;
    default: return String();
  }
}

}  // namespace

// The result is the position in frxSysVariableNames, matched without regard to case, or -1 when
// the name is none of them; that position is the case number SysVariableValue switches on.
int frxSysVariableIndex(StringView name) {
  // The names are ASCII: a plain comparison finds them without the locale's collation, which
  // cost more than the rest of printing a line number (and without copying the names). Only
  // names of the expression's length are compared at all.
  for (size_t index = 0; index < std::size(frxSysVariableNames); ++index)
    if (SameText(frxSysVariableNames[index], name)) return static_cast<int>(index);
  return -1;
}

// Null both when no dataset item has that name and when the item found holds no dataset.
TfrxDataSet* TfrxReport::GetDataset(StringView name) {
  TfrxDataSetItem* item = FDataSets->Find(name);
  return item != nullptr ? item->DataSet() : nullptr;
}

// Splits at the first `."`: the text before it names the dataset, and the text after it, minus its
// last character (the closing quote), is the field. For example, `Orders."Qty"` gives Orders and
// Qty; without `."` the outputs stay null and empty.
void TfrxReport::GetDatasetAndField(const String& complexName, TfrxDataSet*& dataSet,
                                    String& field) {
  dataSet = nullptr;
  field.clear();
  const size_t point = complexName.find(u".\"");
  if (point == String::npos) return;
  dataSet = GetDataset(StringView(complexName).substr(0, point));
  field = complexName.substr(point + 2);
  if (!field.empty()) field.pop_back();
}

// The cases follow the order of frxSysVariableNames: 0 and 1 are the run's start date and time, 2
// to 4 the logical page, the physical page (FCurPage counts from 0, hence +1) and the logical
// total, 5 to 7 the engine's totals and line counters; any other index reads the global CopyName0.
Variant TfrxReport::SysVariableValue(int index) {
  switch (index) {
    case 0: return VarFromDateTime(FEngine->StartDate);
    case 1: return VarFromDateTime(FEngine->StartTime);
    case 2: return FPreviewPages->GetLogicalPageNo();
    case 3: return FPreviewPages->FCurPage + 1;
    case 4: return FPreviewPages->GetLogicalTotalPages();
    case 5: return FEngine->TotalPages;
    case 6: return FEngine->CurLine;
    case 7: return FEngine->CurLineThrough;
    default: return GlobalVariables().Get(u"CopyName0");
  }
}

// Resolves a name without compiling it, trying in turn a whole dataset field, a system variable,
// the two OnGetValue handlers, a report variable, a global variable and then a script local. True
// means one of them answered, possibly with errorMsg set; false sends the caller to the expression
// cache.
bool TfrxReport::DirectValue(const String& expression, Variant& value, String& errorMsg) {
  // Only a whole `DS."field"` is a field: anything around it is the script's to compute. An
  // expression without `."`, as most are, is not copied to be trimmed.
  if (expression.find(u".\"") != String::npos) {
    const String trimmed = Trim(expression);
    // Accepted only when the text ends in the closing quote and no other quote follows `."`.
    // `DS."a" + 1` ends in 1, and in `DS."a"."b"` a quote comes before the end, so both are left
    // to the script.
    if (const size_t point = trimmed.find(u".\"");
        point != String::npos && trimmed.back() == u'"' && trimmed.size() > point + 2 &&
        trimmed.find(u'"', point + 2) == trimmed.size() - 1) {
      TfrxDataSet* dataSet;
      String field;
      GetDatasetAndField(trimmed, dataSet, field);
      if (dataSet != nullptr && !field.empty()) {
        value = dataSet->Value(field);
        // With ConvertNulls, a null field becomes NullReplacement's default for its field type
        // instead of passing on as null.
        if (FEngineOptions.ConvertNulls && VarIsNull(value))
          value = NullReplacement(dataSet->FieldType(field));
        return true;
      }
    }
  }

  if (const int index = frxSysVariableIndex(expression); index >= 0) {
    value = SysVariableValue(index);
    return true;
  }

  // Cleared first so that an empty value means no handler answered. When both handlers are set,
  // both run, and the second sees what the first stored.
  value = Unassigned();
  if (OnGetValue) OnGetValue(expression, value);
  if (OnNewGetValue) OnNewGetValue(this, expression, value);
  if (!VarIsEmpty(value)) return true;

  if (const int index = FVariables.IndexOf(expression); index >= 0) {
    const Variant& stored = FVariables.Items(index)->Value();
    // Non-string values are returned as stored. Strings are expressions to calculate, except
    // multi-line text, which is returned as text.
    if (!VarIsStr(stored)) {
      value = stored;
      return true;
    }
    const String text = VarToStr(stored);
    if (text.find(u"\r\n") != String::npos) {
      value = text;
      return true;
    }
    // The upper-cased names of the variables now being calculated form a stack. Meeting one of
    // them again means the variable refers to itself, directly or through others, and the error is
    // reported instead of recursing without end.
    const String key = UpperCase(FVariables.Items(index)->Name());
    if (std::find(FVariablesInCalc.begin(), FVariablesInCalc.end(), key) !=
        FVariablesInCalc.end()) {
      errorMsg = u"Circular reference to report variable " + FVariables.Items(index)->Name();
      return true;
    }
    FVariablesInCalc.push_back(key);
    // The guard pops the name whether Calc returns or throws, so a failed variable is not left
    // marked as in calculation.
    struct TPop {
      std::vector<String>& List;
      ~TPop() { List.pop_back(); }
    } pop{FVariablesInCalc};
    value = Calc(text);
    return true;
  }

  if (const int index = GlobalVariables().IndexOf(expression); index >= 0) {
    value = GlobalVariables().Items(index)->Value();
    return true;
  }

  // Procedures and method helpers are skipped: only the script's variables count as values.
  if (TfsCustomVariable* variable = FScript->FindLocal(expression);
      variable != nullptr && !variable->InheritsFrom(TfsProcVariable::StaticClass()) &&
      !variable->InheritsFrom(TfsMethodHelper::StaticClass())) {
    value = variable->Value();
    return true;
  }
  return false;
}

// This always throws; the return type lets callers write `return RaiseCalcError(...)`. Errors from
// the script get the clErrorInExp prefix. Others get the current object's name and are also added
// to FErrors.
Variant TfrxReport::RaiseCalcError(const String& message, bool fromScript) {
  String text = message;
  if (fromScript) {
    text = ReportResources().Get(u"clErrorInExp") + message;
  } else {
    if (FCurObject != nullptr) text = FCurObject->Name() + u": " + message;
    FErrors.Add(text);
  }
  throw EfrxCalcError(text);
}

// DirectValue goes first. Only what it can't answer is compiled through the expression cache,
// against the given script or else the report's own.
Variant TfrxReport::CalcIn(const String& expression, TfsScript* script, bool fromScript) {
  Variant value;
  String errorMsg;
  if (!DirectValue(expression, value, errorMsg)) {
    FScript->AddRTTI();
    FExpressionCache->Calc(expression, errorMsg, value, script != nullptr ? script : FScript.get());
  }
  if (errorMsg.empty()) return value;
  // With IgnoreDevByZero, this one error makes the result Unassigned instead of raising it; the
  // error is matched by its exact text.
  if (errorMsg == u"Floating point division by zero" && FEngineOptions.IgnoreDevByZero)
    return Unassigned();
  return RaiseCalcError(errorMsg, fromScript);
}

Variant TfrxReport::Calc(const String& expression, TfsScript* script) {
  return CalcIn(expression, script, false);
}

Variant TfrxReport::CalcFromScript(const String& expression) {
  return CalcIn(expression, FScript.get(), true);
}

Variant TfrxReport::LocalValue() const {
  return FLocalValue != nullptr ? FLocalValue->Value() : Null();
}

void TfrxReport::SetLocalValue(const Variant& value) {
  if (FLocalValue == nullptr) return;
  // Without a stored write, or on a read-only variable, the value goes through the variable's own
  // SetValue.
  if (!FLocalValueStored || FLocalValue->IsReadOnly()) {
    FLocalValue->SetValue(value);
    return;
  }
  // Stored as the variable's own write stores it. Memo after memo the value turns from number
  // to text and back: the text's buffer is set aside while a number is held and taken back for
  // the next text, so that rows need no new one.
  auto isText = [](const Variant& v) {
    const TVarType type = v.VType();
    return type == varUString || type == varString || type == varOleStr;
  };
  Variant& held = *FLocalValue->PValue();
  if (!isText(value)) {
    if (isText(held)) FSpareText = std::move(held);
  } else if (!isText(held) && isText(FSpareText)) {
    held = std::move(FSpareText);
  }
  held = value;
}

TObject* TfrxReport::SelfValue() const {
  return FSelfValue != nullptr ? VarToObject(FSelfValue->Value()) : nullptr;
}

// The same choice as in SetLocalValue: the value pointer is written directly only when the
// variable writes as given and is not read-only.
void TfrxReport::SetSelfValue(TObject* value) {
  if (FSelfValue == nullptr) return;
  if (FSelfValueStored && !FSelfValue->IsReadOnly())
    *FSelfValue->PValue() = VarFromObject(value);
  else
    FSelfValue->SetValue(VarFromObject(value));
}

// Rebuilds the script for a run by clearing the cache and the items, registering the objects,
// Report, Engine, Outline, Value, Self and the built-in functions, and then compiling FScriptText.
// With activeReport set, objects are looked up by name in that report. A failed compile returns
// false with the error added to FErrors.
bool TfrxReport::PrepareScript(TfrxReport* activeReport) {
  // The script's first parent is saved only once, so later runs, which point the parent at the
  // template's script, can still restore it.
  if (!FParentScriptSaved) {
    FSavedParentScript = FScript->Parent();
    FParentScriptSaved = true;
  }
  TfrxReport* active = activeReport != nullptr ? activeReport : this;
  // The template's script, prepared for the same report, is the parent this script calls into.
  if (FParentReportObject != nullptr && !PrepareTemplateScript(active)) return false;

  FExpressionCache->Clear();
  FExpressionCache->SetScriptLanguage(FScriptLanguage);
  FEngine->NotifyList.clear();
  FScript->AddRTTI();
  FScript->ClearItems(active);
  // These pointed into the cleared items; they are looked up again once this run's variables
  // exist.
  FLocalValue = FSelfValue = nullptr;
  FSpareText = Variant();
  // SetAddedBy is reset to null however the method returns, including on an early return or an
  // exception.
  struct TAddedByGuard {
    TfsScript* Script;
    ~TAddedByGuard() { Script->SetAddedBy(nullptr); }
  } guard{FScript.get()};
  FScript->SetAddedBy(active);
  FScript->SetMainProg(true);
  FScript->SetParent(FParentReportObject != nullptr ? FParentReportObject->FScript.get()
                                                    : FSavedParentScript);

  const std::vector<TfrxComponent*> objects = AllObjects();
  for (TfrxComponent* own : objects) {
    TfrxComponent* object = active == this ? own : active->FindObject(own->Name());
    if (object == nullptr) continue;
    object->SetIsDesigning(false);
    object->BeforeStartReport();
    // Each run stores its pictures in the prepared pages afresh.
    if (auto picture = dynamic_cast<TfrxPictureView*>(object)) picture->SetPictureChanged();
    if (!object->IsAncestor() && !object->Name().empty())
      FScript->AddObject(object->Name(), object);
  }

  FScript->AddObject(u"Report", active);
  FScript->AddObject(u"Engine", active->Engine());
  FScript->AddObject(u"Outline", active->PreviewPages()->Outline());
  FScript->AddVariable(u"Value", u"Variant", Null());
  FScript->AddVariable(u"Self", u"TfrxView", Null());
  // All the built-ins share one handler, bound to the active report, which tells them apart by
  // method name.
  const TfsCallMethodEvent call(active, &TfrxReport::CallBuiltIn);
  FScript->AddMethod(u"function Get(Name: String): Variant", call);
  FScript->AddMethod(u"procedure Set(Name: String; Value: Variant)", call);
  FScript->AddMethod(
      u"macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant", call);
  for (const char16_t* total : {u"SUM", u"AVG", u"MIN", u"MAX"})
    FScript->AddMethod(u"macrofunction " + String(total) +
                           u"(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
                       call);
  FScript->AddMethod(u"macrofunction COUNT(Band: Variant = 0; Flags: Integer = 0): Variant", call);

  // WritesAsGiven decides whether SetLocalValue and SetSelfValue may write through PValue during
  // the run.
  FLocalValue = FScript->FindLocal(u"Value");
  FLocalValueStored = FLocalValue != nullptr && FLocalValue->WritesAsGiven();
  FSelfValue = FScript->FindLocal(u"Self");
  FSelfValueStored = FSelfValue != nullptr && FSelfValue->WritesAsGiven();

  FScript->SetLines(&FScriptText);
  FScript->SetSyntaxType(FScriptLanguage);
  if (FScript->Compile()) return true;
  FErrors.Add(Format(ReportResources().Get(u"clScrError"),
                     {FScript->ErrorPos(), FScript->ErrorMsg()}));
  return false;
}

// The template takes this report's saved parent script, so its chain ends where this one did, and
// it is prepared against the same active report. Its compile error goes into this report's FErrors
// with the template's name and position.
bool TfrxReport::PrepareTemplateScript(TfrxReport* activeReport) {
  TfrxReport& parent = *FParentReportObject;
  parent.FSavedParentScript = FSavedParentScript;
  parent.FParentScriptSaved = true;
  // Their calls still reach this report's handler.
  LendUserFunctions(*parent.FScript);
  if (parent.PrepareScript(activeReport)) return true;
  FErrors.Add(Format(ReportResources().Get(u"clScrError"),
                     {u"Parent report: " + FParentReport + u" Line: " + parent.FScript->ErrorPos(),
                      parent.FScript->ErrorMsg()}));
  return false;
}

// GET resolves a name the way DirectValue does and raises that method's error. A name not found
// there but written as an aggregate call, such as `SUM(<Qty>)`, is calculated instead. Anything
// else logs clUnknownVar and returns Unassigned.
Variant TfrxReport::CallBuiltIn(TObject*, TClass, const String& methodName, Variant& params) {
  if (methodName == u"GET") {
    const String name = VarToStr(Arg(params, 0));
    Variant value;
    String errorMsg;
    if (DirectValue(name, value, errorMsg)) {
      if (!errorMsg.empty()) RaiseCalcError(errorMsg, false);
      return value;
    }
    if (const size_t open = name.find(u'('); open != String::npos) {
      const String function = UpperCase(Trim(name.substr(0, open)));
      if (function == u"SUM" || function == u"AVG" || function == u"MIN" || function == u"MAX" ||
          function == u"COUNT")
        return Calc(name);
    }
    FErrors.Add(ReportResources().Get(u"clUnknownVar") + u" " + name);
    return Unassigned();
  }
  if (methodName == u"SET") {
    FVariables.Set(VarToStr(Arg(params, 0)), Arg(params, 1));
    return Unassigned();
  }
  // Only the chosen branch is evaluated, in the script now running. An exception in the condition
  // or in the branch gives Unassigned rather than an error.
  if (methodName == u"IIF") {
    TfsScript* running = FScript->ProgRunning() != nullptr ? FScript->ProgRunning() : FScript.get();
    try {
      const bool condition = frxIsTrue(Calc(VarToStr(Arg(params, 0)), running));
      return Calc(VarToStr(Arg(params, condition ? 1 : 2)), running);
    } catch (const Exception&) {
      return Unassigned();
    }
  }
  if (methodName == u"SUM" || methodName == u"AVG" || methodName == u"MIN" ||
      methodName == u"MAX" || methodName == u"COUNT")
    return CallAggregate(methodName, params);
  return Unassigned();
}

// COUNT has no expression, so its band and flags are arguments 0 and 1; for the other aggregates
// they are 1 and 2.
Variant TfrxReport::CallAggregate(const String& name, const Variant& params) {
  // Band and flags come as written: a band's name gives the band object; left out, they are 0.
  auto argument = [&](int index) -> Variant {
    const Variant arg = Arg(params, index);
    if (!VarIsStr(arg)) return VarIsNull(arg) || VarIsEmpty(arg) ? Variant(0) : arg;
    const String text = Trim(VarToStr(arg));
    // Text is calculated, so `MasterData1` yields that band object, while blank text becomes 0.
    return text.empty() ? Variant(0) : Calc(text);
  };
  const bool count = name == u"COUNT";
  const String expression = count ? String() : VarToStr(Arg(params, 0));
  const Variant band = argument(count ? 0 : 1);
  const Variant flags = argument(count ? 1 : 2);
  // A band of 0 means no band. Any other value is turned into an object, and one that is not a
  // band reaches the engine as null through the dynamic_cast.
  TObject* bandObject = VarIsNumeric(band) && band.AsInteger() == 0 ? nullptr : VarToObject(band);
  return FEngine->GetAggregateValue(name, expression, dynamic_cast<TfrxBand*>(bandObject),
                                    flags.AsInteger());
}

// Handlers run only while the engine is running, unless runAlways is set; the object is the only
// argument.
void TfrxReport::RunNotifyEvent(TObject* obj, const String& eventName, bool runAlways) {
  if (!(runAlways || FEngine->Running)) return;
  FScript->CallFunction(eventName, VarArrayOf({VarFromObject(obj)}));
}

// Under the same rule, an empty event name does nothing, and params go to the function as they
// are.
void TfrxReport::DoParamEvent(const String& eventName, Variant& params, bool runAlways) {
  if (eventName.empty() || !(runAlways || FEngine->Running)) return;
  FScript->CallFunction1(eventName, params);
}

