// Compiling and evaluating on the script component: source or intermediate code to the
// program tree through the compiler, and expression texts through a wrapper function.
#include "base/strutils.h"
#include "script/fs_ilparser.h"
#include "script/fs_messages.h"

// Success is judged only by FErrorMsg being empty after parsing. When MakeILScript returns false,
// ParseILScript is skipped, and the result still rests on FErrorMsg.
bool TfsScript::Compile() {
  FErrorMsg.clear();
  FErrorUnit.clear();
  TfsILParser parser(this);
  parser.SelectLanguage(FSyntaxType);
  if (parser.MakeILScript(FLines->Text())) parser.ParseILScript();
  if (!FErrorMsg.empty()) return false;
  // The error position is cleared only on success, so after a failure it stays as the compile left
  // it.
  FErrorPos.clear();
  return true;
}

// The script executes only when it compiled. The result tells whether it compiled, not how
// execution went.
bool TfsScript::Run() {
  const bool compiled = Compile();
  if (compiled) Execute();
  return compiled;
}

// Builds intermediate code from the source lines and writes it to stream without parsing it into
// the program tree. Unlike Compile, the result here is MakeILScript's own.
bool TfsScript::GetILCode(TStream& stream) {
  FErrorMsg.clear();
  FErrorUnit.clear();
  TfsILParser parser(this);
  parser.SelectLanguage(FSyntaxType);
  if (!parser.MakeILScript(FLines->Text())) return false;
  parser.ILScript()->SaveToStream(stream);
  FErrorPos.clear();
  return true;
}

// The reverse of GetILCode: the stream's intermediate code takes the place of the source text. As
// in Compile, the result rests on FErrorMsg after parsing.
bool TfsScript::SetILCode(TStream& stream) {
  FErrorMsg.clear();
  FErrorUnit.clear();
  TfsILParser parser(this);
  parser.SelectLanguage(FSyntaxType);
  parser.ILScript()->LoadFromStream(stream);
  parser.ParseILScript();
  if (!FErrorMsg.empty()) return false;
  FErrorPos.clear();
  return true;
}

namespace {

// Makes the expression the returned value of a function named fsEvaluateFUNC, in the syntax of the
// named language; languages are compared without case. An unknown language gives an empty text,
// which Evaluate still compiles.
String WrapExpression(const String& language, const String& expression) {
  if (SameText(language, u"PascalScript"))
    return u"function fsEvaluateFUNC: Variant; begin Result := " + expression + u" end; begin end.";
  if (SameText(language, u"C++Script"))
    return u"Variant fsEvaluateFUNC() { return " + expression + u"; } {}";
  if (SameText(language, u"BasicScript"))
    return u"function fsEvaluateFUNC\r\nreturn " + expression + u"\r\nend function";
  if (SameText(language, u"JScript"))
    return u"function fsEvaluateFUNC() { return (" + expression + u"); }";
  return {};
}

}  // namespace

// Evaluates inside the running program, or this one, through a temporary child script whose parent
// is that scope. A compile error is returned as the message text, with FEvaluteRiseError set,
// instead of being thrown.
Variant TfsScript::Evaluate(const String& expression) {
  FEvaluteRiseError = false;
  TfsScript* scope = FProgRunning != nullptr ? FProgRunning : this;
  TfsScript temporary(nullptr);
  if (!scope->FRTTIAdded) temporary.AddRTTI();
  temporary.SetParent(scope);
  temporary.SetOnGetVarValue(scope->OnGetVarValue());
  temporary.SetSyntaxType(FSyntaxType);
  // The wrapper's own lines are no lines of this program.
  struct TRunLineGuard {
    TfsScript* Script;
    TfsRunLineEvent Saved;
    ~TRunLineGuard() { Script->SetOnRunLine(Saved); }
  } guard{this, FOnRunLine};
  SetOnRunLine({});
  temporary.Lines()->SetText(WrapExpression(FSyntaxType, expression));
  if (!temporary.Compile()) {
    FEvaluteRiseError = true;
    return temporary.ErrorMsg();
  }
  // Reading the wrapper's value calls it, and its Result is the expression's value.
  TfsCustomVariable* function = temporary.FindLocal(u"fsEvaluateFUNC");
  if (function == nullptr) throw Exception(SIdUndeclared + u"'fsEvaluateFUNC'");
  return function->Value();
}
