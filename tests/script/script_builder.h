// Builds expression and statement trees the way the compiler will: through the operations of
// TfsExpression, TfsDesignator and the statement classes, with a host "Log" function that
// records what a program passes it.
#pragma once

#include <variant>
#include <vector>

#include "base/numbers.h"
#include "script/fs_script.h"
#include "script/fs_startup.h"
#include "script/fs_tools.h"

// One element of an expression: a constant, an operator text, a designator or a set.
struct TElement {
  // Build tests the alternatives in this order, one get_if each, so an element adds exactly one
  // part.
  std::variant<Variant, String, TfsDesignator*, TfsSetExpression*> Value;
};
inline TElement C(const Variant& value) { return {value}; }
inline TElement Op(const char16_t* text) { return {String(text)}; }
inline TElement D(TfsDesignator* designator) { return {designator}; }
inline TElement S(TfsSetExpression* set) { return {set}; }

// Host side of the Log, Counted and Stop methods, matching the names in capitals: Log records its
// argument, Counted counts calls and returns Answer, and Stop terminates Main.
class TLog : public TObject {
 public:
  Variant Call(TObject*, TClass, const String& name, TfsMethodHelper* caller) {
    if (name == u"LOG") Values.push_back(caller->GetParam(0));
    if (name == u"COUNTED") {
      ++Calls;
      return Answer;
    }
    if (name == u"STOP") Main->Terminate();
    return Null();
  }
  std::vector<Variant> Values;
  int Calls = 0;
  bool Answer = true;
  // Must point at the running script before a program calls Stop; the TBuilder constructor sets
  // it.
  TfsScript* Main = nullptr;
};

class TBuilder {
 public:
  // Registers seven base types, the three host methods sharing one event on Log, and two string
  // variables that start empty.
  explicit TBuilder(TfsScript& script) : FScript(script) {
    StartScriptEngine();
    Log.Main = &script;
    for (auto [name, typ] :
         {std::pair{u"Integer", fvtInt}, {u"String", fvtString}, {u"Boolean", fvtBool},
          {u"Variant", fvtVariant}, {u"Extended", fvtFloat}, {u"Int64", fvtInt64},
          {u"Array", fvtArray}})
      script.AddType(name, typ);
    TfsCallMethodNewEvent call(&Log, &TLog::Call);
    script.AddMethod(u"procedure Log(V: Variant)", call);
    script.AddMethod(u"function Counted: Boolean", call);
    script.AddMethod(u"procedure Stop", call);
    script.SetVariable(u"ExceptionClassName", u"");
    script.SetVariable(u"ExceptionMessage", u"");
  }

  // A variable of `scope` (the script when none).
  TfsVariable* Var(const String& name, const String& typ, const Variant& value = Null(),
                   TfsScript* scope = nullptr) {
    scope = scope != nullptr ? scope : &FScript;
    // String variables get the string variable class; any other name is resolved to a kind in
    // `scope`.
    TfsVariable* v = typ == u"String" ? new TfsStringVariable(name, fvtString, typ)
                                      : new TfsVariable(name, TypeNameToVarType(typ, scope), typ);
    scope->Add(name, v);
    // A Null `value` leaves the variable's initial value as it is.
    if (!VarIsNull(value)) v->SetValue(value);
    return v;
  }

  // A designator over links (entry, argument expressions), in its fast form where one applies.
  TfsDesignator* Designator(std::initializer_list<std::pair<TfsCustomVariable*,
                                                            std::vector<TfsExpression*>>> links,
                            TfsScript* scope = nullptr) {
    scope = scope != nullptr ? scope : &FScript;
    auto general = new TfsDesignator(scope);
    for (const auto& [entry, args] : links) {
      auto link = new TfsDesignatorItem;
      link->SetRef(entry);
      for (TfsExpression* arg : args) link->Add(arg);
      general->Add(link);
    }
    // Finalize decides Kind. For the variable, string array and array kinds, a specialised
    // designator takes over the links by Borrow and the general one is deleted; any other kind
    // returns the general one itself.
    general->Finalize();
    TfsDesignator* fast = nullptr;
    if (general->Kind() == dkVariable) fast = new TfsVariableDesignator(scope);
    if (general->Kind() == dkStringArray) fast = new TfsStringDesignator(scope);
    if (general->Kind() == dkArray) fast = new TfsArrayDesignator(scope);
    if (fast == nullptr) return general;
    fast->Borrow(general);
    delete general;
    return fast;
  }
  TfsDesignator* Of(const String& name, TfsScript* scope = nullptr) {
    scope = scope != nullptr ? scope : &FScript;
    // A single link with no arguments to the entry of that name in `scope`.
    return Designator({{scope->Find(name), {}}}, scope);
  }
  TfsDesignator* Call(const String& name, std::vector<TfsExpression*> args,
                      TfsScript* scope = nullptr) {
    scope = scope != nullptr ? scope : &FScript;
    return Designator({{scope->Find(name), std::move(args)}}, scope);
  }

  // An expression of elements in source order, finalized; each element's position is its
  // index ("1:<index>").
  TfsExpression* Expr(std::initializer_list<TElement> elements, TfsScript* scope = nullptr) {
    String errorPos;
    return Build(elements, scope, errorPos);
  }
  TfsExpression* Build(std::initializer_list<TElement> elements, TfsScript* scope,
                       String& errorPos) {
    auto e = new TfsExpression(scope != nullptr ? scope : &FScript);
    int n = 0;
    for (const TElement& el : elements) {
      // The position is set before each element is added, so the n-th element, counting from 1, is
      // recorded at "1:n".
      e->SetSourcePos(u"1:" + IntToStr(++n));
      if (auto v = std::get_if<Variant>(&el.Value)) e->AddConst(*v);
      if (auto o = std::get_if<String>(&el.Value)) e->AddOperator(*o);
      if (auto d = std::get_if<TfsDesignator*>(&el.Value)) e->AddDesignator(*d);
      if (auto s = std::get_if<TfsSetExpression*>(&el.Value)) e->AddSet(*s);
    }
    // Finalize's result is the error position, which Expr discards.
    errorPos = e->Finalize();
    return e;
  }
  // [a, b..c]: ranges as (start, nullptr, end).
  TfsSetExpression* Set(std::initializer_list<TfsExpression*> items) {
    auto set = new TfsSetExpression;
    for (TfsExpression* item : items) set->Add(item);
    return set;
  }

  // Statements of `scope`.
  template <class T = TfsStatement>
  T* Stmt(TfsScript* scope = nullptr) {
    // Every statement is created at position "1:1".
    return new T(scope != nullptr ? scope : &FScript, u"", u"1:1");
  }
  TfsStatement* Assign(TfsDesignator* target, TfsExpression* source, TfsScript* scope = nullptr) {
    auto s = Stmt<TfsAssignmentStmt>(scope);
    s->SetDesignator(target);
    s->SetExpression(source);
    // Optimize runs only after both the target and the source are set.
    s->Optimize();
    return s;
  }
  TfsStatement* CallStmt(TfsDesignator* designator, const String& modificator = {},
                         TfsScript* scope = nullptr) {
    auto s = Stmt<TfsCallStmt>(scope);
    s->SetDesignator(designator);
    s->SetModificator(modificator);
    return s;
  }
  TfsStatement* LogOf(TfsExpression* value, TfsScript* scope = nullptr) {
    // A call statement of Log with `value` as its one argument.
    return CallStmt(Call(u"Log", {value}, scope), {}, scope);
  }
  // A statement list holding `items`.
  static TfsStatement* Fill(TfsStatement* list, std::initializer_list<TfsStatement*> items) {
    for (TfsStatement* item : items) list->Add(item);
    return list;
  }

  // A procedure (a function when `resultType` is given) with parameters of type Variant.
  TfsProcVariable* Proc(const String& name, std::initializer_list<std::pair<String, bool>> params,
                        const String& resultType = {}) {
    // A procedure gets fvtVariant as its kind; a function gets its result type resolved in the
    // script.
    bool isFunc = !resultType.empty();
    auto proc = new TfsProcVariable(name, isFunc ? TypeNameToVarType(resultType, &FScript) : fvtVariant,
                                    resultType, &FScript, isFunc);
    for (const auto& [param, isVar] : params) {
      auto p = new TfsParamItem(param, fvtVariant, u"Variant", false, isVar);
      proc->Add(p);
      // Each parameter is also entered in the procedure's own scope, so designators in its body
      // find it by name.
      proc->Prog()->Add(param, p);
    }
    // A function's Result variable lives in the procedure's scope and is set as its reference
    // item.
    if (isFunc) proc->SetRefItem(Var(u"Result", resultType, Null(), proc->Prog()));
    FScript.Add(name, proc);
    return proc;
  }

  TLog Log;

 private:
  TfsScript& FScript;
};
