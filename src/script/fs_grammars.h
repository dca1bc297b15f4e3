// The grammars of the languages the script engine ships, embedded in the library at build time
// from resources/script as NUL-terminated UTF-8 texts, and their registration at start-up.
#pragma once

extern const char PascalScriptGrammarText[];

// Registers "PascalScript" with the language list.
void RegisterPascalScript();
