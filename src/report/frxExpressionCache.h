// The report's compiled expressions: each distinct expression text becomes one function of a
// private script, compiled once in the report's script language and called on every evaluation.
#pragma once

#include <map>
#include <memory>

#include "base/variant.h"
#include "script/fs_script.h"

class TfrxExpressionCache {
 public:
  // `mainScript` is the report's script: its main-program flag is off while an expression runs.
  explicit TfrxExpressionCache(TfsScript* mainScript);
  ~TfrxExpressionCache();
  TfrxExpressionCache(const TfrxExpressionCache&) = delete;
  TfrxExpressionCache& operator=(const TfrxExpressionCache&) = delete;

  // Forgets every compiled expression; numbering starts again at "fr3f0".
  void Clear();
  // Stored for the report's files; texts are compared exactly either way, so that two
  // expressions differing in letter case never share a function.
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value) { FCaseSensitive = value; }
  const String& ScriptLanguage() const { return FScriptLanguage; }
  void SetScriptLanguage(const String& value) { FScriptLanguage = value; }
  // The private script (its functions "fr3f0", "fr3f1", ...).
  TfsScript* Script() const { return FScript.get(); }

  // Evaluates `expression` in the scope of `script`. A compile error or a run-time error of the
  // script leaves `errorMsg` set (the result then Null or Empty); other exceptions pass.
  void Calc(const String& expression, String& errorMsg, Variant& result, TfsScript* script);

 private:
  std::map<String, TfsCustomVariable*> FExpressions;  // owned by FScript
  std::unique_ptr<TfsScript> FScript;
  TfsScript* FMainScript;
  String FScriptLanguage = u"PascalScript";
  bool FCaseSensitive = false;
};
