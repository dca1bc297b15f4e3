// A language's grammar document compiled once into a rule structure: the tokenizer settings it
// asks for, and its rules as elements whose attributes are read and rule references resolved
// ahead of parsing, so that the interpreter never looks anything up in raw text.
#pragma once

#include <deque>
#include <vector>

#include "script/fs_parser.h"
#include "script/fs_xml.h"

enum class TfsGrammarKind {
  Rule,  // a rule definition (a child of the grammar root)
  Char,
  Keyword,
  Ident,
  Number,
  String,
  ReportString,
  Eol,
  Sequence,
  Switch,
  OptionalSwitch,
  Loop,
  OptionalLoop,
  Optional,
  Reference
};

struct TfsGrammarElement {
  TfsGrammarKind Kind = TfsGrammarKind::Sequence;
  // The required token in lower case, or a loop's separator; empty when there is none.
  String Text;
  // Char elements skip white space and comments first unless skip="0".
  bool SkipSpaces = true;
  // Loops with skip="1" clear the pending error when they end after two or more passes.
  bool ClearsErrors = false;
  String Node;  // lower case
  String Add;
  String AddText;
  bool HasAddText = false;
  // The message to report when the element fails; HasError is false without an err.
  String Error;
  bool HasError = false;
  bool Term = false;
  // A reference's rule, nullptr when the grammar defines none of that name.
  const TfsGrammarElement* Target = nullptr;
  std::vector<const TfsGrammarElement*> Children;
};

class TfsGrammar {
 public:
  // Reads the rules of the grammar whose root is `root`; the document may be freed afterwards.
  explicit TfsGrammar(const TfsXMLItem* root);
  TfsGrammar(const TfsGrammar&) = delete;
  TfsGrammar& operator=(const TfsGrammar&) = delete;

  // The start rule, nullptr when the grammar has none.
  const TfsGrammarElement* Program() const { return FProgram; }
  // Whether undeclared names are errors (declarevars is not "0").
  bool NeedDeclareVars() const { return FNeedDeclareVars; }
  // Applies the tokenizer settings to a tokenizer that holds its defaults.
  void Configure(TfsParser& parser) const;

 private:
  TfsGrammarElement* Build(const TfsXMLItem* item, bool ruleDefinition);
  void ReadSettings(const TfsXMLItem* parser);

  std::deque<TfsGrammarElement> FElements;  // a deque: pointers to elements stay valid
  const TfsGrammarElement* FProgram = nullptr;
  bool FNeedDeclareVars = true;
  // Settings as (lower-cased name, value); keywords and errors are kept apart.
  std::vector<std::pair<String, String>> FSettings;
  std::vector<String> FKeywords;
  std::vector<std::pair<String, String>> FErrors;
  std::vector<std::pair<TfsGrammarElement*, String>> FReferences;
};
