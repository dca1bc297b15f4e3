// The language list.
#include "script/fs_languages.h"

#include <memory>
#include <vector>

#include "base/numbers.h"
#include "base/exceptions.h"
#include "base/strutils.h"
#include "script/fs_messages.h"

namespace {

struct TLanguage {
  String Name;
  String Grammar;
};

std::unique_ptr<std::vector<TLanguage>>& Languages() {
  static std::unique_ptr<std::vector<TLanguage>> languages;
  return languages;
}

std::vector<TLanguage>& StartedList() {
  auto& languages = Languages();
  if (!languages) throw EInvalidOperation(u"The script engine is not started");
  return *languages;
}

}  // namespace

void RegisterScriptLanguage(const String& name, const String& grammar) {
  auto& list = StartedList();
  for (TLanguage& language : list) {
    if (AnsiSameText(language.Name, name)) {
      language.Grammar = grammar;
      return;
    }
  }
  list.push_back({name, grammar});
}

String GetScriptLanguageGrammar(const String& name) {
  for (const TLanguage& language : StartedList())
    if (AnsiSameText(language.Name, name)) return language.Grammar;
  throw Exception(Format(SLangNotFound, {name}));
}

std::vector<String> GetScriptLanguages() {
  std::vector<String> names;
  for (const TLanguage& language : StartedList()) names.push_back(language.Name);
  return names;
}

void fs_languages_detail::CreateLanguageList() {
  Languages() = std::make_unique<std::vector<TLanguage>>();
}

void fs_languages_detail::FreeLanguageList() { Languages().reset(); }
