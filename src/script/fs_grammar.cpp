// Compiling a grammar document into its rule structure.
#include "script/fs_grammar.h"

#include "base/strutils.h"

namespace {

struct TKindName {
  const char16_t* Name;
  TfsGrammarKind Kind;
};

const TKindName kKinds[] = {
    {u"char", TfsGrammarKind::Char},
    {u"keyword", TfsGrammarKind::Keyword},
    {u"ident", TfsGrammarKind::Ident},
    {u"number", TfsGrammarKind::Number},
    {u"string", TfsGrammarKind::String},
    {u"rpstring", TfsGrammarKind::ReportString},
    {u"eol", TfsGrammarKind::Eol},
    {u"sequence", TfsGrammarKind::Sequence},
    {u"switch", TfsGrammarKind::Switch},
    {u"optionalswitch", TfsGrammarKind::OptionalSwitch},
    {u"loop", TfsGrammarKind::Loop},
    {u"optionalloop", TfsGrammarKind::OptionalLoop},
    {u"optional", TfsGrammarKind::Optional},
};

bool IsSection(const String& lowerName) { return lowerName == u"parser" || lowerName == u"types"; }

}  // namespace

// Parser settings are read before any rule is built, because Build looks up each element's err
// name in FErrors; reading them later would leave every Error empty.
TfsGrammar::TfsGrammar(const TfsXMLItem* root) {
  int parser = root->Find(u"parser");
  if (parser >= 0) ReadSettings(root->Items(parser));

  std::vector<std::pair<String, const TfsGrammarElement*>> rules;
  for (int i = 0; i < root->Count(); ++i) {
    const TfsXMLItem* item = root->Items(i);
    String name = LowerCase(item->Name());
    // The parser and types sections hold no rules, so they are skipped; any other top-level tag
    // becomes a rule under its lowercased name.
    if (IsSection(name)) continue;
    rules.emplace_back(name, Build(item, true));
  }
  // The first rule of a name wins, as a lookup through the document would find it.
  auto findRule = [&rules](const String& name) -> const TfsGrammarElement* {
    for (const auto& [ruleName, rule] : rules)
      if (ruleName == name) return rule;
    return nullptr;
  };
  // References are resolved only after every rule is built, so a rule may refer to one defined
  // later; a name with no rule leaves Target null.
  for (auto& [reference, name] : FReferences) reference->Target = findRule(name);
  // FProgram stays null when the document has no program rule.
  FProgram = findRule(u"program");
}

void TfsGrammar::ReadSettings(const TfsXMLItem* parser) {
  for (int i = 0; i < parser->Count(); ++i) {
    const TfsXMLItem* item = parser->Items(i);
    String name = LowerCase(item->Name());
    if (name == u"keywords") {
      for (int k = 0; k < item->Count(); ++k) FKeywords.push_back(item->Items(k)->Name());
    } else if (name == u"errors") {
      for (int k = 0; k < item->Count(); ++k)
        FErrors.emplace_back(item->Items(k)->Name(), item->Items(k)->Prop(u"text"));
    } else {
      FSettings.emplace_back(name, item->Prop(u"text"));
      // Any value but "0" turns declared variables on, so "1" and "yes" both count.
      if (name == u"declarevars") FNeedDeclareVars = item->Prop(u"text") != u"0";
    }
  }
}

// Builds one element and, recursively, its children; the element is stored in FElements and its
// address is kept by its parent and by FReferences.
TfsGrammarElement* TfsGrammar::Build(const TfsXMLItem* item, bool ruleDefinition) {
  TfsGrammarElement& e = FElements.emplace_back();
  String name = LowerCase(item->Name());
  if (ruleDefinition) {
    e.Kind = TfsGrammarKind::Rule;
  } else {
    e.Kind = TfsGrammarKind::Reference;
    // A tag matching no entry of kKinds stays a Reference and is recorded under its lowercased
    // name for resolution by the constructor.
    for (const TKindName& k : kKinds)
      if (name == k.Name) e.Kind = k.Kind;
    if (e.Kind == TfsGrammarKind::Reference) FReferences.emplace_back(&e, name);
  }
  e.Text = LowerCase(item->Prop(u"text"));
  String skip = item->Prop(u"skip");
  // Skip "0" clears both flags, "1" sets both, and any other value, empty included, sets
  // SkipSpaces alone.
  e.SkipSpaces = skip != u"0";
  e.ClearsErrors = skip == u"1";
  e.Node = LowerCase(item->Prop(u"node"));
  e.Add = item->Prop(u"add");
  // HasAddText tells an addtext given as empty from one not given at all.
  e.HasAddText = item->PropExists(u"addtext");
  e.AddText = item->Prop(u"addtext");
  String err = item->Prop(u"err");
  if (!err.empty()) {
    // HasError is set even when no error of that name exists, and the first case-insensitive match
    // supplies the text.
    e.HasError = true;
    for (const auto& [errName, text] : FErrors) {
      if (SameText(errName, err)) {
        e.Error = text;
        break;
      }
    }
  }
  e.Term = item->Prop(u"term") == u"1";
  // Children are never rule definitions, so nested tags become fixed kinds or references.
  for (int i = 0; i < item->Count(); ++i) e.Children.push_back(Build(item->Items(i), false));
  return &e;
}

void TfsGrammar::Configure(TfsParser& parser) const {
  for (const String& keyword : FKeywords) parser.Keywords().Add(keyword);
  // Settings are applied in document order, so a repeated name ends with its last value; names not
  // listed here are ignored.
  for (const auto& [name, value] : FSettings) {
    if (name == u"identchars") parser.ConstructCharset(value);
    else if (name == u"commentline1") parser.SetCommentLine1(value);
    else if (name == u"commentline2") parser.SetCommentLine2(value);
    else if (name == u"commentblock1") parser.SetCommentBlock1(value);
    else if (name == u"commentblock2") parser.SetCommentBlock2(value);
    else if (name == u"stringquotes") parser.SetStringQuotes(value);
    else if (name == u"hexsequence") parser.SetHexSequence(value);
    else if (name == u"specstrchar") parser.SetSpecStrChar(value == u"1");
    else if (name == u"skipeol") parser.SetSkipEOL(value != u"0");
    else if (name == u"skipchar") parser.SetSkipChar(value);
    else if (name == u"casesensitive") parser.SetCaseSensitive(value == u"1");
  }
}
