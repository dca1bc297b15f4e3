// The PascalScript language: its grammar joins the language list at the script engine's
// start-up, first of the languages.
#include "script/fs_grammars.h"
#include "script/fs_languages.h"

void RegisterPascalScript() {
  RegisterScriptLanguage(u"PascalScript", Utf8ToString(PascalScriptGrammarText));
}
