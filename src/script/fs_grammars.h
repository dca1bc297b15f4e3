// The grammars of the languages the script engine ships, embedded in the library at build time
// from resources/script as NUL-terminated UTF-8 texts, and their registration at start-up.
#pragma once

extern const char PascalScriptGrammarText[];
extern const char CppScriptGrammarText[];
extern const char BasicScriptGrammarText[];
extern const char JScriptGrammarText[];

// Each registers its language with the language list; start-up calls them in this order.
void RegisterPascalScript();
void RegisterCppScript();
void RegisterBasicScript();
void RegisterJScript();
