// The JScript language: its grammar joins the language list at the script engine's start-up,
// last of the languages.
#include "script/fs_grammars.h"
#include "script/fs_languages.h"

void RegisterJScript() { RegisterScriptLanguage(u"JScript", Utf8ToString(JScriptGrammarText)); }
