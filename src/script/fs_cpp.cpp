// The C++Script language: its grammar joins the language list at the script engine's start-up,
// after PascalScript.
#include "script/fs_grammars.h"
#include "script/fs_languages.h"

void RegisterCppScript() { RegisterScriptLanguage(u"C++Script", Utf8ToString(CppScriptGrammarText)); }
