// The BasicScript language: its grammar joins the language list at the script engine's
// start-up, after C++Script.
#include "script/fs_grammars.h"
#include "script/fs_languages.h"

void RegisterBasicScript() {
  RegisterScriptLanguage(u"BasicScript", Utf8ToString(BasicScriptGrammarText));
}
