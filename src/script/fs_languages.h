// The process-wide list of script languages, each a name and the XML text of its grammar. It
// exists from the script engine's start-up to its shut-down (fs_startup.h).
#pragma once

#include <vector>

#include "base/ustring.h"

// Replaces the grammar of a language of that name (ignoring case), else appends the language.
void RegisterScriptLanguage(const String& name, const String& grammar);
// Raises Exception SLangNotFound with the name for a language that is not registered.
String GetScriptLanguageGrammar(const String& name);
// The registered names in registration order.
std::vector<String> GetScriptLanguages();

namespace fs_languages_detail {
void CreateLanguageList();
void FreeLanguageList();
}  // namespace fs_languages_detail
