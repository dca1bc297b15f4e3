// The script compiler: interprets the grammar of the selected language as a backtracking
// parser over the tokenizer and writes the intermediate program, an XML document that the
// second stage turns into the script's entries and statements.
#pragma once

#include <memory>
#include <vector>

#include "base/stringlist.h"
#include "script/fs_grammar.h"
#include "script/fs_parser.h"
#include "script/fs_script.h"
#include "script/fs_xml.h"

// The message of source nested deeper than the compiler follows.
extern const char16_t* const SNestingTooDeep;

class TfsILParser : public TObject {
  VELMORA_CLASS(TfsILParser, TObject)

 public:
  // Grammar elements entered at once, across included units. Deep enough for any program a
  // person writes; small enough that the recursion stays well within a thread's stack, and
  // that the intermediate program, which nests no deeper, stays readable (TfsXMLReader).
  static constexpr int MaxDepth = 900;

  explicit TfsILParser(TfsScript* program);
  ~TfsILParser() override;

  // Loads the grammar of a registered language (raises SLangNotFound otherwise) and configures
  // the tokenizer by it.
  void SelectLanguage(const String& language);
  // Builds the intermediate program from `text`; the script's ErrorMsg and ErrorPos tell the
  // first syntax error. True on success.
  bool MakeILScript(const String& text);

  TfsXMLDocument* ILScript() const { return FILScript.get(); }
  const String& LangName() const { return FLangName; }
  bool NeedDeclareVars() const { return FNeedDeclareVars; }

 private:
  // One line of the intermediate text as it is being written: an opening or closing tag, a
  // leaf, or the program of an included unit.
  struct TOutput {
    enum TKind { Open, Close, Leaf, Unit } Kind;
    String Name;
    String Text;  // a leaf's value, a unit's name
    String Pos;
    String Pos1;  // expressions only
    std::unique_ptr<TfsXMLItem> Program;  // units only
  };

  bool Run(const TfsGrammarElement& e);
  bool RunLoop(const TfsGrammarElement& e);
  String ReadToken(const TfsGrammarElement& e);
  bool TokenMatches(const TfsGrammarElement& e, const String& token) const;
  void ReportError(const TfsGrammarElement& e, int start);
  void ClearError();
  // The position of the first token at or after `start`; the tokenizer stays where it is.
  String FirstTokenPos(int start);
  void Wrap(const String& node, int start, size_t startLine);
  void EmitLeaf(const String& name, const String& text, const String& pos);
  void EmitReportExpression(const String& expression);
  // Replaces the file-name leaves written since `startLine` by the units they name.
  void IncludeUnits(size_t startLine);
  void IncludeUnit(const String& unitName, size_t& at);
  String ReadUnitText(const String& unitName) const;
  void BuildILScript();

  // ---- Parser state
  std::unique_ptr<TfsXMLDocument> FGrammar;
  std::unique_ptr<TfsGrammar> FRules;
  std::unique_ptr<TfsXMLDocument> FILScript;
  String FLangName;
  bool FNeedDeclareVars = true;
  std::unique_ptr<TfsParser> FParser;
  TfsScript* FProgram;
  String FUnitName;
  std::unique_ptr<TStringList> FUsesList;

  // ---- Grammar interpreter state
  int FDepth = 0;
  // The pending syntax error (empty when none), where it is, and whether the element that
  // reported it ends a loop normally (term="1").
  String FPendingMsg;
  String FPendingPos;
  bool FPendingTerm = false;
  std::vector<TOutput> FOutput;
};
