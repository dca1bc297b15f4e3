// The process-wide list of script languages, each a name and the XML text of its grammar. It
// exists from the script engine's start-up to its shut-down (fs_startup.h).
#pragma once

#include <memory>
#include <vector>

#include "base/ustring.h"
#include "script/fs_grammar.h"
#include "script/fs_xml.h"

// Replaces the grammar of a language of that name (ignoring case), else appends the language.
void RegisterScriptLanguage(const String& name, const String& grammar);
// Raises Exception SLangNotFound with the name for a language that is not registered.
String GetScriptLanguageGrammar(const String& name);
// A language's grammar read once: the rules the parser runs and the type aliases ("types") it
// reads. Nothing changes it once made, so every script of the language shares it.
struct TfsCompiledGrammar {
  explicit TfsCompiledGrammar(const String& text);
  TfsXMLDocument Document;
  const TfsXMLItem* Types;
  std::unique_ptr<const TfsGrammar> Rules;
};
// The grammar of a registered language, read on its first use and kept until the language is
// registered again; raises as GetScriptLanguageGrammar does, or when the grammar cannot be read.
std::shared_ptr<const TfsCompiledGrammar> GetCompiledScriptGrammar(const String& name);
// The registered names in registration order.
std::vector<String> GetScriptLanguages();

namespace fs_languages_detail {
void CreateLanguageList();
void FreeLanguageList();
}  // namespace fs_languages_detail
