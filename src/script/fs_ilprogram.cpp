// The compiler's second stage: the intermediate program becomes the script's variables,
// constants, procedures, expressions and statements, with compile errors at the position of
// the element being read.
#include <memory>

#include "base/strutils.h"
#include "script/fs_ilparser.h"
#include "script/fs_messages.h"
#include "script/fs_statements.h"
#include "script/fs_tools.h"

namespace {

// Reads the element's "text" property, which holds the name or literal the element stands for.
String Text(const TfsXMLItem* xi) { return xi->Prop(u"text"); }
// Element names are lowercased so that every comparison below against lowercase literals ignores
// case.
String NameOf(const TfsXMLItem* xi) { return LowerCase(xi->Name()); }

// The first child named `name`, or nullptr.
const TfsXMLItem* Child(const TfsXMLItem* xi, StringView name) {
  // Find gives a negative index when no child has the name, and that case becomes nullptr.
  int i = xi->Find(name);
  return i >= 0 ? xi->Items(i) : nullptr;
}

// Booleans start false, chars and strings start empty, and arrays, variants, enums and
// constructors start Null. Every other type starts at 0, so an Integer, Float or Int64 variable or
// Result begins as 0.
Variant InitialValue(TfsVarType typ) {
  switch (typ) {
    case fvtBool: return false;
    case fvtChar:
    case fvtString: return String();
    case fvtArray:
    case fvtVariant:
    case fvtEnum:
    case fvtConstructor: return Null();
    default: return 0;
  }
}

}  // namespace

// ---- Names, types and errors

void TfsILParser::Enter(const TfsXMLItem* xi) {
  // Elements without a pos leave FErrorPos unchanged. A thrown error therefore reports the last
  // position entered, which is the nearest element read so far that had one.
  if (xi->PropExists(u"pos")) FErrorPos = xi->Prop(u"pos");
}

// Every compile error is thrown as an Exception. ParseILScript catches it, so the first error ends
// the compile.
void TfsILParser::Error(const String& message) const { throw Exception(message); }

void TfsILParser::CheckIdent(TfsScript* prog, const String& name) const {
  // Redeclaration is judged with prog->FindLocal, while FindVar below looks names up with
  // prog->Find.
  if (prog->FindLocal(name) != nullptr) Error(SIdRedeclared + Quoted(name));
}

TfsCustomVariable* TfsILParser::FindVar(TfsScript* prog, const String& name) const {
  // A name that Find reaches is returned as it is, whatever kind of entry it is.
  if (TfsCustomVariable* entry = prog->Find(name)) return entry;
  // Error throws, so when declarations are required no variable is created for the unknown name.
  if (FNeedDeclareVars) Error(SIdUndeclared + Quoted(name));
  // Languages without declarations make every new name a variant of the script being
  // compiled, also from inside a procedure; never of a parent script.
  auto variable = new TfsVariable(name, fvtVariant, u"Variant");
  // The new variable reads its value through the same handler as the program's other variables.
  variable->SetOnGetVarValue(FProgram->OnGetVarValue());
  FProgram->Add(name, variable);
  return variable;
}

// Aliases are looked up in the program's own "types" element first, then in the grammar's Types.
// The first alias found replaces the name with its "type" property, and only that one level is
// followed because of the break.
TfsTypeRec TfsILParser::FindType(const String& typeName) const {
  String name = typeName;
  for (const TfsXMLItem* aliases :
       {FProgRoot != nullptr ? Child(FProgRoot, u"types") : nullptr, FGrammar != nullptr ? FGrammar->Types : nullptr}) {
    const TfsXMLItem* alias = aliases != nullptr ? Child(aliases, name) : nullptr;
    if (alias != nullptr) {
      name = alias->Prop(u"type");
      break;
    }
  }
  // The name after aliasing decides both the variable type and the type name stored with it.
  TfsTypeRec result{TypeNameToVarType(name, FProgram), name};
  // A name that maps to a class type must also be a class the program knows, or the compile stops
  // here.
  if (result.Typ == fvtClass && FProgram->FindClass(name) == nullptr)
    Error(SUnknownType + Quoted(name));
  return result;
}

void TfsILParser::CheckTypeCompatibility(TfsCustomVariable* target, TfsCustomVariable* source,
                                         TfsScript* prog) const {
  // The message names both full type names, target first and source second.
  if (!IsVariableAssignable(target, source, prog))
    Error(SIncompatibleTypes + u": " + Quoted(target->GetFullTypeName()) + u", " +
          Quoted(source->GetFullTypeName()));
}

// ---- Programs

void TfsILParser::ParseILScript() {
  // Clearing FWithList keeps with scopes from an earlier compile from applying to this one.
  FWithList.clear();
  try {
    // An empty position means an error raised before any element with a pos is entered carries no
    // position.
    FErrorPos.clear();
    DoProgram(FILScript->Root(), FProgram, FProgram->Statement());
    // On success the program's error position is cleared. On failure the catch records the
    // message, position and unit instead of letting the exception escape.
    FProgram->SetErrorPos({});
  } catch (const Exception& e) {
    FProgram->SetErrorMsg(e.Message());
    FProgram->SetErrorPos(FErrorPos);
    FProgram->SetErrorUnit(FUnitName);
  }
}

// FProgRoot is the element whose "types" child FindType searches. It is switched to this program,
// procedure body or unit for the duration, then restored for the caller.
void TfsILParser::DoProgram(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  const TfsXMLItem* savedRoot = FProgRoot;
  FProgRoot = xi;
  // All procedures and functions of this level are declared before any statement is compiled, so a
  // call can come before the body in the text.
  DeclareProcedures(xi, prog);
  for (int i = 0; i < xi->Count(); ++i) DoStatement(xi->Items(i), prog, statement);
  FProgRoot = savedRoot;
}

// Declarations are searched only among direct children and inside compound statements; other
// statements are not searched.
void TfsILParser::DeclareProcedures(const TfsXMLItem* xi, TfsScript* prog) {
  for (int i = 0; i < xi->Count(); ++i) {
    const TfsXMLItem* child = xi->Items(i);
    String name = NameOf(child);
    if (name == u"procedure" || name == u"function") DeclareProcedure(child, prog);
    else if (name == u"compoundstmt") DeclareProcedures(child, prog);
  }
}

// Enter sets the error position to the declaration, so a redeclared name is reported there.
void TfsILParser::DeclareProcedure(const TfsXMLItem* xi, TfsScript* prog) {
  Enter(xi);
  const bool isProcedure = NameOf(xi) == u"procedure";
  String name;
  if (isProcedure) {
    // A procedure's name is the text of its first child, and a function's name is its "name"
    // child. With neither, the name stays empty.
    if (xi->Count() > 0) name = Text(xi->Items(0));
  } else if (const TfsXMLItem* nameItem = Child(xi, u"name")) {
    name = Text(nameItem);
  }
  CheckIdent(prog, name);
  const TfsXMLItem* typeItem = isProcedure ? nullptr : Child(xi, u"type");
  // A function without a "type" child is typed Variant. Only a type of "void" (in any case) turns
  // it into a proc without a result.
  const String typeText = typeItem != nullptr ? Text(typeItem) : String(u"Variant");
  const bool isFunc = !isProcedure && !SameText(typeText, u"void");
  TfsTypeRec type{fvtVariant, u"Variant"};
  // A proc without a result keeps the Variant type and never calls FindType.
  if (isFunc) {
    if (typeItem != nullptr) Enter(typeItem);
    type = FindType(typeText);
  }
  // Held in a unique_ptr until added, so an error thrown while reading parameters frees it.
  auto proc = std::make_unique<TfsProcVariable>(name, type.Typ, type.TypeName, prog, isFunc);
  proc->SetSourcePos(xi->Prop(u"pos"));
  proc->SetSourceUnit(FUnitName);
  if (isFunc) {
    // Every function answers through a variable Result of its type in its own scope.
    TfsVariable* result = type.Typ == fvtString || type.Typ == fvtChar
                              ? new TfsStringVariable(u"Result", type.Typ, type.TypeName)
                              : new TfsVariable(u"Result", type.Typ, type.TypeName);
    // The Result variable starts from InitialValue of the function's type; an Integer function's
    // Result begins at 0.
    result->SetValue(InitialValue(type.Typ));
    proc->Prog()->Add(u"Result", result);
    // The proc refers to its Result variable through its ref item.
    proc->SetRefItem(result);
  }
  // Every "parameters" child is read, and each of its parameters is both declared in the proc's
  // own scope and appended to the proc's list.
  for (int i = 0; i < xi->Count(); ++i) {
    const TfsXMLItem* parameters = xi->Items(i);
    if (NameOf(parameters) != u"parameters") continue;
    std::vector<TfsCustomVariable*> params;
    bool varParams = false;
    for (int k = 0; k < parameters->Count(); ++k) {
      const TfsXMLItem* group = parameters->Items(k);
      // A "varparams" marker makes the next "var" group by-reference only; it is reset after that
      // group.
      if (NameOf(group) == u"varparams") {
        varParams = true;
      } else if (NameOf(group) == u"var") {
        std::vector<TfsCustomVariable*> groupParams;
        // With no statement list, parameter defaults never become assignment statements.
        DoVar(group, proc->Prog(), nullptr, &groupParams, varParams);
        for (TfsCustomVariable* param : groupParams) proc->Add(param);
        varParams = false;
      }
    }
  }
  // The proc is handed over to the scope that declares it under its name.
  prog->Add(name, proc.release());
}

// The body is found by the same naming rule as in DeclareProcedure, so both see the same name.
void TfsILParser::DoProcedureBody(const TfsXMLItem* xi, TfsScript* prog) {
  String name;
  if (NameOf(xi) == u"procedure") {
    if (xi->Count() > 0) name = Text(xi->Items(0));
  } else if (const TfsXMLItem* nameItem = Child(xi, u"name")) {
    name = Text(nameItem);
  }
  auto proc = dynamic_cast<TfsProcVariable*>(prog->FindLocal(name));
  // A name that does not resolve locally to a proc is skipped without an error.
  if (proc == nullptr) return;
  // The body's own children, such as name, type and parameters, also reach DoStatement, which
  // ignores element names it does not dispatch.
  DoProgram(xi, proc->Prog(), proc->Prog()->Statement());
}

// ---- Declarations

void TfsILParser::DoVar(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement,
                        std::vector<TfsCustomVariable*>* params, bool varParams) {
  int typeIndex = xi->Find(u"type");
  // A declaration without a type makes every name in it a Variant.
  const String typeName = typeIndex >= 0 ? Text(xi->Items(typeIndex)) : String(u"Variant");
  int firstIdent = xi->Find(u"ident");
  // Names before the type share the array and initial value that follow it; names after the
  // type each have their own, up to the next name.
  const bool nameFirst = typeIndex < 0 || (firstIdent >= 0 && firstIdent < typeIndex);
  const TfsXMLItem* sharedArray = nameFirst ? Child(xi, u"array") : nullptr;
  const TfsXMLItem* sharedInit = nameFirst ? Child(xi, u"init") : nullptr;
  bool nextIsVar = false;
  for (int i = 0; i < xi->Count(); ++i) {
    const TfsXMLItem* child = xi->Items(i);
    String name = NameOf(child);
    // A "varparam" marker makes only the next name by-reference.
    if (name == u"varparam") nextIsVar = true;
    if (name != u"ident") continue;
    const TfsXMLItem* array = sharedArray;
    const TfsXMLItem* init = sharedInit;
    if (!nameFirst) {
      // Array and init elements are searched from just after this name until the next name.
      for (int k = i + 1; k < xi->Count() && NameOf(xi->Items(k)) != u"ident"; ++k) {
        if (NameOf(xi->Items(k)) == u"array") array = xi->Items(k);
        if (NameOf(xi->Items(k)) == u"init") init = xi->Items(k);
      }
    }
    // Entering the name makes errors in its creation point at it.
    Enter(child);
    TfsCustomVariable* variable = CreateVar(child, prog, Text(child), typeName, array, init,
                                            params != nullptr, varParams || nextIsVar, statement);
    if (params != nullptr) params->push_back(variable);
    nextIsVar = false;
  }
}

TfsCustomVariable* TfsILParser::CreateVar(const TfsXMLItem* xi, TfsScript* prog,
                                          const String& name, const String& typeName,
                                          const TfsXMLItem* array, const TfsXMLItem* init,
                                          bool isParam, bool isVarParam,
                                          TfsStatement* statement) {
  CheckIdent(prog, name);
  TfsTypeRec type = FindType(typeName);
  Variant value = InitialValue(type.Typ);
  TfsArrayHelper* helper = nullptr;
  if (array != nullptr) {
    std::vector<std::int32_t> bounds;
    for (int i = 0; i < array->Count(); ++i) {
      const TfsXMLItem* dim = array->Items(i);
      // Children that are not "dim", and dims with no expression, are skipped.
      if (NameOf(dim) != u"dim" || dim->Count() == 0) continue;
      Enter(dim);
      std::int32_t low = 0, high;
      // The bounds are evaluated at compile time through Value().
      std::unique_ptr<TfsExpression> first(DoExpression(dim->Items(0), prog));
      // With two expressions they are the low and high bounds.
      if (dim->Count() > 1) {
        std::unique_ptr<TfsExpression> second(DoExpression(dim->Items(1), prog));
        low = first->Value().AsInteger();
        high = second->Value().AsInteger();
      } else {
        // A single expression n is a count: low stays 0 and high is n-1, so a dim of 5 gives 0..4.
        high = static_cast<std::int32_t>(first->Value().AsInt64() - 1);
      }
      bounds.push_back(low);
      bounds.push_back(high);
    }
    // An array element with no usable dim still makes one dimension of 0..0.
    if (bounds.empty()) bounds = {0, 0};
    // The array's elements are variants whatever the declared type.
    value = CreateScriptArray(bounds, varVariant);
    // The helper records the number of dimensions (half the bounds, e.g. 4 bounds give 2) and the
    // declared element type. It is added to the scope without a name.
    helper = new TfsArrayHelper(u"", static_cast<int>(bounds.size() / 2), type.Typ, type.TypeName);
    prog->Add(u"", helper);
  }

  std::unique_ptr<TfsCustomVariable> variable;
  if (isParam) {
    variable = std::make_unique<TfsParamItem>(name, type.Typ, type.TypeName, init != nullptr,
                                              isVarParam);
  } else if (type.Typ == fvtString || type.Typ == fvtChar) {
    variable = std::make_unique<TfsStringVariable>(name, type.Typ, type.TypeName);
  } else {
    variable = std::make_unique<TfsVariable>(name, type.Typ, type.TypeName);
  }
  if (helper != nullptr) {
    variable->SetRefItem(helper);
    // An array variable is retyped fvtArray after construction, and its helper, which keeps the
    // element type, becomes its ref item.
    variable->SetTyp(fvtArray);
  }
  variable->SetValue(value);
  variable->SetSourcePos(xi->Prop(u"pos"));
  variable->SetSourceUnit(FUnitName);
  // Like undeclared variables from FindVar, it reads through the program's value handler.
  variable->SetOnGetVarValue(FProgram->OnGetVarValue());

  std::unique_ptr<TfsAssignmentStmt> assignment;
  // An init element with no expression is ignored.
  if (init != nullptr && init->Count() > 0) {
    std::unique_ptr<TfsExpression> expression(DoExpression(init->Items(0), prog));
    // A parameter's initializer is its default value. It is evaluated once now and checked against
    // a temporary of the declared type, and no statement is made.
    if (isParam) {
      TfsVariable temporary(u"", type.Typ, type.TypeName);
      CheckTypeCompatibility(&temporary, expression.get(), prog);
      auto param = static_cast<TfsParamItem*>(variable.get());
      param->SetDefValue(expression->Value());
      param->SetValue(param->DefValue());
    } else {
      // A variable's initializer becomes an assignment through a one-link designator to the
      // variable, checked for type like any assignment.
      auto designator = std::make_unique<TfsVariableDesignator>(prog);
      auto link = new TfsDesignatorItem;
      link->SetRef(variable.get());
      designator->Add(link);
      designator->Finalize();
      CheckTypeCompatibility(designator.get(), expression.get(), prog);
      assignment = std::make_unique<TfsAssignmentStmt>(prog, FUnitName, init->Prop(u"pos"));
      assignment->SetDesignator(designator.release());
      assignment->SetExpression(expression.release());
      assignment->Optimize();
    }
  }
  TfsCustomVariable* result = variable.get();
  // The variable joins the scope only after its initializer has been compiled.
  prog->Add(name, variable.release());
  // The assignment runs where the declaration stands. Without a statement list it is freed unused.
  if (assignment != nullptr && statement != nullptr) {
    FProgram->AddCodeLine(FUnitName, assignment->SourcePos());
    statement->Add(assignment.release());
  }
  return result;
}

// A const needs a name child and an expression child; anything shorter is ignored.
void TfsILParser::DoConst(const TfsXMLItem* xi, TfsScript* prog) {
  if (xi->Count() < 2) return;
  Enter(xi->Items(0));
  const String name = Text(xi->Items(0));
  CheckIdent(prog, name);
  std::unique_ptr<TfsExpression> expression(DoExpression(xi->Items(1), prog));
  // The constant's type comes from its expression, and its value is computed at compile time.
  auto constant = new TfsVariable(name, expression->Typ(), expression->TypeName());
  constant->SetValue(expression->Value());
  constant->SetIsReadOnly(true);
  constant->SetSourcePos(xi->Prop(u"pos"));
  constant->SetSourceUnit(FUnitName);
  prog->Add(name, constant);
}

// ---- Statements

void TfsILParser::AddStatement(TfsStatement* list, std::unique_ptr<TfsStatement> stmt) {
  // The statement's position is registered as a code line before the list takes ownership.
  FProgram->AddCodeLine(FUnitName, stmt->SourcePos());
  list->Add(stmt.release());
}

// Element names that match no branch are ignored without an error.
void TfsILParser::DoStatement(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  Enter(xi);
  const String name = NameOf(xi);
  const String pos = xi->Prop(u"pos");
  if (name == u"assignstmt") DoAssign(xi, prog, statement);
  else if (name == u"callstmt") DoCall(xi, prog, statement);
  else if (name == u"ifstmt") DoIf(xi, prog, statement);
  else if (name == u"casestmt") DoCase(xi, prog, statement);
  else if (name == u"forstmt") DoFor(xi, prog, statement);
  else if (name == u"vbforstmt") DoVbFor(xi, prog, statement);
  else if (name == u"cppforstmt") DoCppFor(xi, prog, statement);
  else if (name == u"whilestmt") DoWhile(xi, prog, statement);
  else if (name == u"repeatstmt") DoRepeat(xi, prog, statement);
  else if (name == u"trystmt") DoTry(xi, prog, statement);
  else if (name == u"break") AddStatement(statement, std::make_unique<TfsBreakStmt>(prog, FUnitName, pos));
  else if (name == u"continue") AddStatement(statement, std::make_unique<TfsContinueStmt>(prog, FUnitName, pos));
  else if (name == u"exit") AddStatement(statement, std::make_unique<TfsExitStmt>(prog, FUnitName, pos));
  else if (name == u"return") DoReturn(xi, prog, statement);
  else if (name == u"with") DoWith(xi, prog, statement);
  else if (name == u"delete") DoDelete(xi, prog, statement);
  else if (name == u"compoundstmt")
    for (int i = 0; i < xi->Count(); ++i) DoStatement(xi->Items(i), prog, statement);
  else if (name == u"uses") DoUses(xi, prog, statement);
  else if (name == u"var") DoVar(xi, prog, statement);
  else if (name == u"const") DoConst(xi, prog);
  else if (name == u"procedure" || name == u"function") DoProcedureBody(xi, prog);
}

void TfsILParser::DoAssign(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  // The designator is the first child and the expression the last; an optional "modificator" child
  // gives the operator.
  if (xi->Count() < 2) return;
  std::unique_ptr<TfsDesignator> designator(DoDesignator(xi->Items(0), prog));
  // A read-only target is rejected before its expression is compiled.
  if (designator->IsReadOnly()) Error(SLeftCantAssigned);
  // A space stands for "no operator given".
  String op = u" ";
  const TfsXMLItem* exprItem = xi->Items(xi->Count() - 1);
  if (const TfsXMLItem* modificator = Child(xi, u"modificator")) op = Text(modificator);
  std::unique_ptr<TfsExpression> expression(DoExpression(exprItem, prog));
  CheckTypeCompatibility(designator.get(), expression.get(), prog);
  // Only when no modificator was given does the expression's Optimize against the target choose
  // the operator; the type check happens before it.
  if (op == u" ") op = expression->Optimize(designator.get());
  const String pos = xi->Prop(u"pos");
  std::unique_ptr<TfsAssignmentStmt> stmt;
  // Only the first character counts, so a modificator of "+=" selects TfsAssignPlusStmt. An empty
  // or other operator gives a plain assignment.
  switch (op.empty() ? u' ' : op[0]) {
    case u'*': stmt = std::make_unique<TfsAssignMulStmt>(prog, FUnitName, pos); break;
    case u'+': stmt = std::make_unique<TfsAssignPlusStmt>(prog, FUnitName, pos); break;
    case u'-': stmt = std::make_unique<TfsAssignMinusStmt>(prog, FUnitName, pos); break;
    case u'/': stmt = std::make_unique<TfsAssignDivStmt>(prog, FUnitName, pos); break;
    default: stmt = std::make_unique<TfsAssignmentStmt>(prog, FUnitName, pos); break;
  }
  stmt->SetDesignator(designator.release());
  stmt->SetExpression(expression.release());
  stmt->Optimize();
  AddStatement(statement, std::move(stmt));
}

void TfsILParser::DoCall(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  if (xi->Count() < 1) return;
  std::unique_ptr<TfsDesignator> designator(DoDesignator(xi->Items(0), prog));
  String modificator;
  if (const TfsXMLItem* item = Child(xi, u"modificator")) modificator = Text(item);
  // A call with a modificator writes to its target, so that target must not be read-only.
  if (!modificator.empty() && designator->IsReadOnly()) Error(SLeftCantAssigned);
  auto stmt = std::make_unique<TfsCallStmt>(prog, FUnitName, xi->Prop(u"pos"));
  stmt->SetDesignator(designator.release());
  stmt->SetModificator(modificator);
  AddStatement(statement, std::move(stmt));
}

void TfsILParser::DoIf(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  auto stmt = std::make_unique<TfsIfStmt>(prog, FUnitName, xi->Prop(u"pos"));
  for (int i = 0; i < xi->Count(); ++i) {
    const TfsXMLItem* child = xi->Items(i);
    const String name = NameOf(child);
    // Children are read by name, so their order decides nothing except which condition is set
    // last.
    if (name == u"expr") {
      stmt->SetCondition(DoExpression(child, prog));
    } else if (name == u"thenstmt" || name == u"elsestmt") {
      // Then-statements go into the if statement's own list, and else-statements into its
      // ElseStmt.
      TfsStatement* target = name == u"thenstmt" ? stmt.get() : stmt->ElseStmt();
      for (int k = 0; k < child->Count(); ++k) DoStatement(child->Items(k), prog, target);
    }
  }
  AddStatement(statement, std::move(stmt));
}

void TfsILParser::DoCase(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  if (xi->Count() < 1) return;
  auto stmt = std::make_unique<TfsCaseStmt>(prog, FUnitName, xi->Prop(u"pos"));
  // The first child is the selector expression.
  stmt->SetCondition(DoExpression(xi->Items(0), prog));
  for (int i = 1; i < xi->Count(); ++i) {
    const TfsXMLItem* child = xi->Items(i);
    if (NameOf(child) == u"caseselector") {
      // A case selector needs exactly a set and a statement; other shapes are skipped.
      if (child->Count() != 2) continue;
      Enter(child);
      auto selector = std::make_unique<TfsCaseSelector>(prog, FUnitName, child->Prop(u"pos"));
      selector->SetSetExpression(DoSet(child->Items(0), prog));
      DoStatement(child->Items(1), prog, selector.get());
      stmt->Add(selector.release());
    } else if (i == xi->Count() - 1) {
      DoStatement(child, prog, stmt->ElseStmt());
    }
  }
  AddStatement(statement, std::move(stmt));
}

TfsCustomVariable* TfsILParser::ForCounter(const TfsXMLItem* xi, TfsScript* prog) {
  Enter(xi);
  // Without required declarations, an unknown counter name is created here as a Variant.
  TfsCustomVariable* counter = FindVar(prog, Text(xi));
  const TfsVarType typ = counter->Typ();
  // The counter must be a plain TfsVariable of Integer, Float, Variant or Int64 type.
  if (dynamic_cast<TfsVariable*>(counter) == nullptr ||
      (typ != fvtInt && typ != fvtFloat && typ != fvtVariant && typ != fvtInt64))
    Error(SForError);
  return counter;
}

void TfsILParser::DoFor(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  if (xi->Count() < 3) return;
  TfsCustomVariable* counter = ForCounter(xi->Items(0), prog);
  int i = 1;
  // The layout is counter, begin, an optional "downto", end, and an optional body.
  std::unique_ptr<TfsExpression> beginValue(DoExpression(xi->Items(i++), prog));
  CheckTypeCompatibility(counter, beginValue.get(), prog);
  bool down = false;
  if (i < xi->Count() && NameOf(xi->Items(i)) == u"downto") {
    down = true;
    ++i;
  }
  // With no end expression nothing is added, and the begin expression is freed.
  if (i >= xi->Count()) return;
  std::unique_ptr<TfsExpression> endValue(DoExpression(xi->Items(i++), prog));
  CheckTypeCompatibility(counter, endValue.get(), prog);
  auto stmt = std::make_unique<TfsForStmt>(prog, FUnitName, xi->Prop(u"pos"));
  stmt->SetVariable(counter);
  stmt->SetBounds(beginValue.release(), endValue.release(), down);
  if (i < xi->Count()) DoStatement(xi->Items(i), prog, stmt.get());
  AddStatement(statement, std::move(stmt));
}

void TfsILParser::DoVbFor(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  if (xi->Count() < 3) return;
  TfsCustomVariable* counter = ForCounter(xi->Items(0), prog);
  std::unique_ptr<TfsExpression> bounds[3];
  int i = 1, count = 0;
  // Up to three consecutive "expr" children are read: start, end and step.
  for (; i < xi->Count() && count < 3 && NameOf(xi->Items(i)) == u"expr"; ++i, ++count) {
    bounds[count].reset(DoExpression(xi->Items(i), prog));
    CheckTypeCompatibility(counter, bounds[count].get(), prog);
  }
  // Fewer than two bounds add nothing. With exactly two, the empty third pointer is passed on as
  // nullptr.
  if (count < 2) return;
  auto stmt = std::make_unique<TfsVbForStmt>(prog, FUnitName, xi->Prop(u"pos"));
  stmt->SetVariable(counter);
  stmt->SetBounds(bounds[0].release(), bounds[1].release(), bounds[2].release());
  // The body is the first child after the bounds.
  if (i < xi->Count()) DoStatement(xi->Items(i), prog, stmt.get());
  AddStatement(statement, std::move(stmt));
}

void TfsILParser::DoCppFor(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  if (xi->Count() < 3) return;
  auto stmt = std::make_unique<TfsCppForStmt>(prog, FUnitName, xi->Prop(u"pos"));
  // The children are the init statement, the condition, the step statement and an optional body,
  // in that order.
  DoStatement(xi->Items(0), prog, stmt->FirstStmt());
  stmt->SetExpression(DoExpression(xi->Items(1), prog));
  DoStatement(xi->Items(2), prog, stmt->SecondStmt());
  if (xi->Count() > 3) DoStatement(xi->Items(3), prog, stmt.get());
  AddStatement(statement, std::move(stmt));
}

void TfsILParser::DoWhile(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  if (xi->Count() < 1) return;
  auto stmt = std::make_unique<TfsWhileStmt>(prog, FUnitName, xi->Prop(u"pos"));
  stmt->SetCondition(DoExpression(xi->Items(0), prog));
  if (xi->Count() > 1) DoStatement(xi->Items(1), prog, stmt.get());
  AddStatement(statement, std::move(stmt));
}

void TfsILParser::DoRepeat(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  // With children [s1, s2, expr, inverse], the condition index is 2, the body is s1 and s2, and
  // the condition is inverted.
  int condition = xi->Count() - 1;
  const bool inverse = condition >= 0 && NameOf(xi->Items(condition)) == u"inverse";
  if (inverse) --condition;
  if (condition < 0) return;
  auto stmt = std::make_unique<TfsRepeatStmt>(prog, FUnitName, xi->Prop(u"pos"));
  for (int i = 0; i < condition; ++i) DoStatement(xi->Items(i), prog, stmt.get());
  stmt->SetCondition(DoExpression(xi->Items(condition), prog));
  stmt->SetInverseCondition(inverse);
  AddStatement(statement, std::move(stmt));
}

void TfsILParser::DoTry(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  auto stmt = std::make_unique<TfsTryStmt>(prog, FUnitName, xi->Prop(u"pos"));
  for (int i = 0; i < xi->Count(); ++i) {
    const TfsXMLItem* child = xi->Items(i);
    const String name = NameOf(child);
    if (name == u"exceptstmt" || name == u"finallystmt") {
      // Each except or finally child sets the kind again, so with both the last one decides. Both
      // fill the same ExceptStmt list.
      stmt->SetIsExcept(name == u"exceptstmt");
      for (int k = 0; k < child->Count(); ++k)
        DoStatement(child->Items(k), prog, stmt->ExceptStmt());
    } else {
      // Every other child becomes part of the protected body.
      DoStatement(child, prog, stmt.get());
    }
  }
  AddStatement(statement, std::move(stmt));
}

void TfsILParser::DoReturn(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  // The rewrite happens only when there is an "expr" child; a bare return is just an exit.
  if (const TfsXMLItem* expr = Child(xi, u"expr")) {
    // return x is Result := x followed by an exit.
    TfsXMLItem assignment;
    assignment.SetName(u"assignstmt");
    assignment.SetProp(u"pos", xi->Prop(u"pos"));
    TfsXMLItem* dsgn = assignment.Add();
    dsgn->SetName(u"dsgn");
    dsgn->SetProp(u"pos", expr->Prop(u"pos"));
    TfsXMLItem* node = dsgn->Add();
    node->SetName(u"node");
    node->SetProp(u"text", u"Result");
    node->SetProp(u"pos", expr->Prop(u"pos"));
    // The copied expression is the last child, which is where DoAssign takes its expression from.
    assignment.Add()->Assign(expr);
    // The synthesized target is the single name Result, resolved like any other designator in this
    // scope.
    DoAssign(&assignment, prog, statement);
  }
  AddStatement(statement, std::make_unique<TfsExitStmt>(prog, FUnitName, xi->Prop(u"pos")));
}

void TfsILParser::DoWith(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  // Every child but the last opens a with scope, and the last is the body.
  const size_t opened = FWithList.size();
  for (int i = 0; i + 1 < xi->Count(); ++i) OpenWithScope(xi->Items(i), prog, statement);
  if (xi->Count() > 0) DoStatement(xi->Items(xi->Count() - 1), prog, statement);
  // Trimming to the earlier size closes only the scopes this statement opened. Their hidden
  // variables stay in the scope.
  FWithList.resize(opened);
}

void TfsILParser::DoDelete(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  if (xi->Count() < 1) return;
  // The destruct purpose makes the designator end in a call to Free.
  std::unique_ptr<TfsDesignator> designator(DoDesignator(xi->Items(0), prog, dpDestruct));
  auto stmt = std::make_unique<TfsCallStmt>(prog, FUnitName, xi->Prop(u"pos"));
  stmt->SetDesignator(designator.release());
  AddStatement(statement, std::move(stmt));
}

void TfsILParser::DoUses(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  const String savedUnit = FUnitName;
  // The unit name is switched so positions and source units point into the used unit, then
  // restored afterwards.
  FUnitName = xi->Prop(u"unit");
  String ilText;
  // The host may supply the unit's intermediate text through OnGetILUnit.
  if (FProgram->OnGetILUnit()) FProgram->OnGetILUnit()(FProgram, FUnitName, ilText);
  if (!ilText.empty()) {
    TfsXMLDocument unit;
    std::string utf8 = StringToUtf8(ilText);
    TBytesStream stream(Bytes(utf8.begin(), utf8.end()));
    // The text is loaded as an XML document from its UTF-8 bytes, and its root is compiled into
    // the same scope and statement list.
    unit.LoadFromStream(stream);
    DoProgram(unit.Root(), prog, statement);
  } else {
    // Without supplied text, each child of the uses element is compiled as a program of its own.
    for (int i = 0; i < xi->Count(); ++i) DoProgram(xi->Items(i), prog, statement);
  }
  FUnitName = savedUnit;
}

// ---- Expressions

TfsExpression* TfsILParser::DoExpression(const TfsXMLItem* xi, TfsScript* prog) {
  auto expression = std::make_unique<TfsExpression>(prog);
  // All items of the element, nested expressions included, go into this one expression.
  DoExpressionItems(xi, prog, expression.get());
  // Its source text, for functions that take an expression's text in place of its value.
  const String& text = FParser->Text();
  // pos and pos1 mark the start and end of the source. With plain positions 5 and 9 the source is
  // text.substr(4, 4), the characters at positions 5 to 8.
  if (!text.empty() && xi->PropExists(u"pos1")) {
    int from = FParser->GetPlainPosition(ParseSourcePos(xi->Prop(u"pos")));
    int to = FParser->GetPlainPosition(ParseSourcePos(xi->Prop(u"pos1")));
    // Positions are 1-based, and a range outside the text is left without a source.
    if (from >= 1 && to >= from && to - 1 <= static_cast<int>(text.size()))
      expression->SetSource(text.substr(from - 1, to - from));
  }
  // Finalize returns the position of a type conflict, or an empty string when there is none. The
  // error is then reported at that position.
  String errorPos = expression->Finalize();
  if (!errorPos.empty()) {
    FErrorPos = errorPos;
    Error(SIncompatibleTypes);
  }
  // The caller owns the returned expression.
  return expression.release();
}

void TfsILParser::DoExpressionItems(const TfsXMLItem* xi, TfsScript* prog,
                                    TfsExpression* expression) {
  for (int i = 0; i < xi->Count(); ++i) {
    const TfsXMLItem* child = xi->Items(i);
    Enter(child);
    // Each item takes the position last entered as the expression's source position.
    expression->SetSourcePos(FErrorPos);
    const String name = NameOf(child);
    if (name == u"op") {
      const String op = LowerCase(Text(child));
      // An operator that is the last item is dropped unless it is ")".
      if (i < xi->Count() - 1 || op == u")") expression->AddOperator(op);
    } else if (name == u"number" || name == u"string") {
      // Numbers and strings are both turned into constants by ParseLiteralValue.
      expression->AddConst(ParseLiteralValue(Text(child)));
    } else if (name == u"dsgn") {
      expression->AddDesignator(DoDesignator(child, prog));
    } else if (name == u"set") {
      expression->AddSet(DoSet(child, prog));
    } else if (name == u"new") {
      // "new" compiles its designator with the construct purpose, which inserts a call to the
      // class's Create.
      if (child->Count() > 0)
        expression->AddDesignator(DoDesignator(child->Items(0), prog, dpConstruct));
    } else if (name == u"expr") {
      // A nested expression is flattened into the same expression rather than becoming a separate
      // one.
      DoExpressionItems(child, prog, expression);
    }
  }
}

TfsSetExpression* TfsILParser::DoSet(const TfsXMLItem* xi, TfsScript* prog) {
  auto set = std::make_unique<TfsSetExpression>();
  for (int i = 0; i < xi->Count(); ++i) {
    const TfsXMLItem* child = xi->Items(i);
    Enter(child);
    // Each expression is added as its own entry, and a "range" child adds a null entry at its
    // place among them.
    if (NameOf(child) == u"expr") set->Add(DoExpression(child, prog));
    else if (NameOf(child) == u"range") set->Add(nullptr);
  }
  return set.release();
}
