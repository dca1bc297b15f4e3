// The language list.
#include "script/fs_languages.h"

#include <memory>
#include <mutex>
#include <vector>

#include "base/numbers.h"
#include "base/exceptions.h"
#include "base/files.h"
#include "base/strutils.h"
#include "script/fs_messages.h"

namespace {

// One registered language: Name is matched against requests ignoring case, and Grammar is the XML
// text, handed back exactly as it was registered.
struct TLanguage {
  String Name;
  String Grammar;
  // Made on first use; scripts keep theirs while a registration replaces it.
  std::shared_ptr<const TfsCompiledGrammar> Compiled;
};

// A function-local static, so the mutex is built on first use. GetCompiledScriptGrammar holds it
// while it builds and hands out Compiled.
std::mutex& CompiledGrammarLock() {
  static std::mutex lock;
  return lock;
}

// Null outside the span between CreateLanguageList and FreeLanguageList, which are the only code
// here that sets or clears it.
std::unique_ptr<std::vector<TLanguage>>& Languages() {
  static std::unique_ptr<std::vector<TLanguage>> languages;
  return languages;
}

// Every public function reaches the list through here. A call before CreateLanguageList or after
// FreeLanguageList therefore raises EInvalidOperation instead of dereferencing a null pointer.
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
      // Only the list's reference is dropped. Scripts that hold the shared_ptr keep the old
      // compiled grammar, and the next GetCompiledScriptGrammar compiles the new text.
      language.Compiled.reset();
      return;
    }
  }
  // A new name goes at the end, which is what keeps GetScriptLanguages in registration order; its
  // Compiled starts empty.
  list.push_back({name, grammar});
}

String GetScriptLanguageGrammar(const String& name) {
  for (const TLanguage& language : StartedList())
    if (AnsiSameText(language.Name, name)) return language.Grammar;
  throw Exception(Format(SLangNotFound, {name}));
}

// The text is turned into UTF-8 bytes and loaded as an XML document, and Rules is built from its
// root. Types points into Document, so it stays valid only as long as this object.
TfsCompiledGrammar::TfsCompiledGrammar(const String& text) {
  const std::string utf8 = StringToUtf8(text);
  TBytesStream stream(Bytes(utf8.begin(), utf8.end()));
  Document.LoadFromStream(stream);
  Rules = std::make_unique<const TfsGrammar>(Document.Root());
  // Added now when the grammar has none, so that reading it later never changes the document.
  Types = Document.Root()->FindItem(u"types");
}

std::shared_ptr<const TfsCompiledGrammar> GetCompiledScriptGrammar(const String& name) {
  const std::lock_guard<std::mutex> guard(CompiledGrammarLock());
  for (TLanguage& language : StartedList()) {
    if (!AnsiSameText(language.Name, name)) continue;
    // Built under the lock, so two threads asking at once compile it only once. If the constructor
    // throws, Compiled stays empty and the next call tries again.
    if (!language.Compiled) language.Compiled = std::make_shared<const TfsCompiledGrammar>(language.Grammar);
    return language.Compiled;
  }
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

// Destroys every entry; compiled grammars already handed out live on through their shared_ptr.
void fs_languages_detail::FreeLanguageList() { Languages().reset(); }
