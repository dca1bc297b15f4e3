// The script compiler: interprets the grammar of the selected language as a backtracking
// parser over the tokenizer and writes the intermediate program, an XML document that the
// second stage turns into the script's entries and statements.
#pragma once

#include <memory>
#include <vector>

#include "base/stringlist.h"
#include "script/fs_grammar.h"
#include "script/fs_languages.h"
#include "script/fs_parser.h"
#include "script/fs_script.h"
#include "script/fs_xml.h"

class TfsDesignator;
class TfsDesignatorItem;
class TfsExpression;
class TfsSetExpression;
class TfsStatement;
class TfsWithStmt;

// What a designator is built for: reading or writing, "new", "delete".
enum TfsDesignatorPurpose { dpRead, dpConstruct, dpDestruct };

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

  // Builds the script's entries and statements from the intermediate program. A compile error
  // ends as the script's ErrorMsg, ErrorPos and ErrorUnit.
  void ParseILScript();
  // A new designator, owned by the caller, for a "dsgn" element (also for late binding at run
  // time, when the variants along the chain hold their objects). Raises the compile error.
  TfsDesignator* DoDesignator(const TfsXMLItem* xi, TfsScript* prog,
                              TfsDesignatorPurpose purpose = dpRead);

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

  // Selects the language a first-line directive names; the position where parsing starts.
  int LanguageDirective(const String& text);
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

  // ---- Second stage (fs_ilprogram.cpp)
  // Declares the procedures of `xi` (also inside compound statements), then processes every
  // child as a statement into `statement`.
  void DoProgram(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DeclareProcedures(const TfsXMLItem* xi, TfsScript* prog);
  void DeclareProcedure(const TfsXMLItem* xi, TfsScript* prog);
  void DoStatement(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  // Adds a built statement to its list and records its line as executable.
  void AddStatement(TfsStatement* list, std::unique_ptr<TfsStatement> stmt);
  void DoVar(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement,
             std::vector<TfsCustomVariable*>* params = nullptr, bool varParams = false);
  TfsCustomVariable* CreateVar(const TfsXMLItem* xi, TfsScript* prog, const String& name,
                               const String& typeName, const TfsXMLItem* array,
                               const TfsXMLItem* init, bool isParam, bool isVarParam,
                               TfsStatement* statement);
  void DoConst(const TfsXMLItem* xi, TfsScript* prog);
  void DoProcedureBody(const TfsXMLItem* xi, TfsScript* prog);
  void DoAssign(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoCall(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoIf(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoCase(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoFor(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoVbFor(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoCppFor(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoWhile(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoRepeat(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoTry(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoReturn(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoWith(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoDelete(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  void DoUses(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);
  TfsExpression* DoExpression(const TfsXMLItem* xi, TfsScript* prog);
  void DoExpressionItems(const TfsXMLItem* xi, TfsScript* prog, TfsExpression* expression);
  TfsSetExpression* DoSet(const TfsXMLItem* xi, TfsScript* prog);
  // The counter of a for statement: a numeric variable.
  TfsCustomVariable* ForCounter(const TfsXMLItem* xi, TfsScript* prog);

  // ---- Names and types
  void Enter(const TfsXMLItem* xi);
  [[noreturn]] void Error(const String& message) const;
  void CheckIdent(TfsScript* prog, const String& name) const;
  TfsCustomVariable* FindVar(TfsScript* prog, const String& name) const;
  TfsTypeRec FindType(const String& typeName) const;
  void CheckTypeCompatibility(TfsCustomVariable* target, TfsCustomVariable* source,
                              TfsScript* prog) const;

  // ---- Designators (fs_ilresolve.cpp)
  using TLinks = std::vector<std::unique_ptr<TfsDesignatorItem>>;
  // Resolves the first name through the open with scopes; false when none takes it.
  bool ResolveWithScope(TfsDesignator* designator, TLinks& links, const TfsXMLItem* xi,
                        TfsScript* prog, const String& name);
  // Links `first` on of a chain through an automation object become late-bound accesses.
  void LinkAutomationMembers(TLinks& links, const std::vector<String>& names, size_t first,
                             size_t offset, TfsScript* prog);
  TfsDesignator* Finish(std::unique_ptr<TfsDesignator> designator, TLinks& links,
                        TfsScript* prog, bool resolved);
  void MatchArguments(TfsDesignator* designator, TfsScript* prog);
  TfsDesignator* FastForm(TfsDesignator* designator, TfsScript* prog);
  // Opens a with scope for a designator element; the statement joins `statement`.
  void OpenWithScope(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement);

  // ---- Parser state
  // The language's grammar, read once and shared by every script of that language.
  std::shared_ptr<const TfsCompiledGrammar> FGrammar;
  const TfsGrammar* FRules = nullptr;
  std::unique_ptr<TfsXMLDocument> FILScript;
  String FLangName;
  bool FNeedDeclareVars = true;
  std::unique_ptr<TfsParser> FParser;
  TfsScript* FProgram;
  const TfsXMLItem* FProgRoot = nullptr;
  String FUnitName;
  std::unique_ptr<TStringList> FUsesList;
  String FErrorPos;
  // Open with scopes, innermost last: the hidden variable's name and the statement.
  std::vector<std::pair<String, TfsWithStmt*>> FWithList;

  // ---- Grammar interpreter state
  int FDepth = 0;
  // The pending syntax error (empty when none), where it is, and whether the element that
  // reported it ends a loop normally (term="1").
  String FPendingMsg;
  String FPendingPos;
  bool FPendingTerm = false;
  std::vector<TOutput> FOutput;
};
