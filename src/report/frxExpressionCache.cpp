// Expression texts wrapped into functions of a private script, one per distinct text.
#include "report/frxExpressionCache.h"

#include "base/numbers.h"
#include "base/strutils.h"
#include "report/frxClass.h"
#include "report/frxRes.h"

namespace {

// The program that makes `expression` the function `name` in `language`; an unknown language
// gives no text (its grammar lookup then fails the compile).
bool WrapExpression(const String& language, const String& name, const String& expression,
                    String& text) {
  if (SameText(language, u"PascalScript"))
    text = u"function " + name + u": Variant; begin Result := " + expression + u" end; begin end.";
  else if (language == u"C++Script")
    text = u"Variant " + name + u"() { return " + expression + u"; } {}";
  else if (language == u"BasicScript")
    text = u"function " + name + u"\r\nreturn " + expression + u"\r\nend function";
  else if (language == u"JScript")
    text = u"function " + name + u"() { return " + expression + u"; }";
  else
    return false;
  return true;
}

}  // namespace

TfrxExpressionCache::TfrxExpressionCache(TfsScript* mainScript)
    : FScript(std::make_unique<TfsScript>(nullptr)), FMainScript(mainScript) {
  FScript->SetExtendedCharset(true);
}

TfrxExpressionCache::~TfrxExpressionCache() = default;

void TfrxExpressionCache::Clear() {
  FExpressions.clear();
  FScript->Clear();
}

void TfrxExpressionCache::Calc(const String& expression, String& errorMsg, Variant& result,
                               TfsScript* script) {
  errorMsg.clear();
  FScript->SetParent(script);
  TfsCustomVariable* function = nullptr;
  if (auto found = FExpressions.find(expression); found != FExpressions.end()) {
    function = found->second;
  } else {
    const String name = u"fr3f" + IntToStr(static_cast<int>(FExpressions.size()));
    FScript->SetSyntaxType(FScriptLanguage);
    if (String text; WrapExpression(FScriptLanguage, name, expression, text))
      FScript->Lines()->SetText(text);
    const bool compiled = FScript->Compile();
    function = FScript->FindLocal(name);
    if (!compiled || function == nullptr) {
      // A half-built function would take the number of the next expression.
      if (function != nullptr) {
        FScript->Remove(function);
        delete function;
      }
      errorMsg = ReportResources().Get(u"clExprError") + u" '" + expression + u"': " +
                 FScript->ErrorMsg();
      result = Null();
      return;
    }
    FExpressions.emplace(expression, function);
  }
  struct TMainProgGuard {
    TfsScript* Script;
    ~TMainProgGuard() {
      if (Script != nullptr) Script->SetMainProg(true);
    }
  } guard{FMainScript};
  if (FMainScript != nullptr) FMainScript->SetMainProg(false);
  try {
    result = function->Value();
  } catch (const EfrxCalcError&) {
    throw;  // reported already by the Calc that raised it
  } catch (const Exception& e) {
    errorMsg = e.Message();
  }
}
