// The grammar interpreter: running grammar elements over the tokenizer, writing the
// intermediate program, including units, and the first syntax error with its position.
#include "script/fs_ilparser.h"

#include <algorithm>

#include "base/files.h"
#include "base/strutils.h"
#include "script/fs_languages.h"
#include "script/fs_messages.h"

// Set as the script's error message when the depth limit stops a compilation.
const char16_t* const SNestingTooDeep = u"Nesting too deep";

namespace {

// Thrown when the nesting limit is reached: the whole compilation stops there, so a hostile
// text can neither exhaust the stack nor make backtracking retry the deep part.
struct TNestingTooDeep {
  // The tokenizer's line and column where the limit was hit.
  String Pos;
};

// The depth is incremented on entry and decremented when the guard leaves scope, exceptions
// included, so FDepth recovers as TNestingTooDeep unwinds.
struct TDepthGuard {
  explicit TDepthGuard(int& depth) : FDepth(++depth) {}
  ~TDepthGuard() { --FDepth; }
  int& FDepth;
};

// Strips one pair of single quotes only when the text both starts and ends with one. "'u'" gives
// "u", while a lone "'" stays as it is.
String Unquote(const String& text) {
  if (text.size() >= 2 && text.front() == u'\'' && text.back() == u'\'')
    return text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

TfsILParser::TfsILParser(TfsScript* program)
    : FILScript(std::make_unique<TfsXMLDocument>()),
      FParser(std::make_unique<TfsParser>()),
      FProgram(program),
      FUsesList(std::make_unique<TStringList>()) {}

TfsILParser::~TfsILParser() = default;

void TfsILParser::SelectLanguage(const String& language) {
  // The tokenizer is cleared before the new grammar configures it.
  FParser->Clear();
  FLangName = language;
  FGrammar = GetCompiledScriptGrammar(language);
  FRules = FGrammar->Rules.get();
  FRules->Configure(*FParser);
  FNeedDeclareVars = FRules->NeedDeclareVars();
  // With the extended charset, bytes 128 to 255 are accepted in identifiers on top of what the
  // grammar configured.
  if (FProgram->ExtendedCharset())
    for (int c = 128; c < 256; ++c) FParser->IdentifierCharset().set(c);
}

bool TfsILParser::MakeILScript(const String& text) {
  ClearError();
  FOutput.clear();
  FParser->SetText(text);
  FParser->SetPosition(LanguageDirective(text));
  bool matched;
  try {
    // No grammar, or no start rule, counts as a match and yields an empty program.
    matched = FRules == nullptr || FRules->Program() == nullptr || Run(*FRules->Program());
  } catch (const TNestingTooDeep& e) {
    // Partial output from the aborted run is dropped, and the nesting message replaces any pending
    // error.
    FOutput.clear();
    FPendingMsg = SNestingTooDeep;
    FPendingPos = e.Pos;
    matched = false;
  }
  // A start rule that fails without saying why must not pass for an empty program.
  if (!matched && FPendingMsg.empty()) {
    FPendingMsg = u"Syntax error";
    FPendingPos = FirstTokenPos(1);
  }
  // A match can still leave a pending error recorded by a loop, and that fails the compilation
  // too.
  const bool ok = matched && FPendingMsg.empty();
  if (ok) BuildILScript();
  // BuildILScript moves unit programs out of the output lines, so the lines are discarded.
  FOutput.clear();
  // The error is written even on success, which resets any error left from an earlier compilation.
  FProgram->SetErrorPos(FPendingPos);
  FProgram->SetErrorMsg(FPendingMsg);
  return ok;
}

// A first line "#language Name" compiles the rest in that language; parsing then starts on the
// next line, so positions still count the directive's line.
int TfsILParser::LanguageDirective(const String& text) {
  constexpr StringView directive = u"#language";
  // The comparison ignores case.
  if (text.size() < directive.size() ||
      !SameText(text.substr(0, directive.size()), String(directive)))
    return 1;
  // Only '\r' ends the directive line. Example: "#language X\r\n..." gives lineEnd 11, the name
  // "X", and a start of min(13, size)+1 = 14, the first character after "\r\n" in 1-based
  // positions.
  const size_t lineEnd = std::min(text.find(u'\r'), text.size());
  // The name is set apart by white space: "#languages" is no directive.
  const Char next = lineEnd > directive.size() ? text[directive.size()] : u' ';
  if (next > u' ') return 1;
  SelectLanguage(Trim(text.substr(directive.size(), lineEnd - directive.size())));
  return static_cast<int>(std::min(lineEnd + 2, text.size())) + 1;
}

// ---- Running elements

bool TfsILParser::Run(const TfsGrammarElement& e) {
  TDepthGuard guard(FDepth);
  if (FDepth > MaxDepth) throw TNestingTooDeep{FParser->GetXYPosition()};
  // The position and the output length are saved so a failed match can rewind the tokenizer.
  const int start = FParser->Position();
  const size_t startLine = FOutput.size();
  bool matched = true;
  String token;
  switch (e.Kind) {
    case TfsGrammarKind::Rule:
    case TfsGrammarKind::Sequence:
      break;
    case TfsGrammarKind::Char:
    case TfsGrammarKind::Keyword:
    case TfsGrammarKind::Ident:
    case TfsGrammarKind::Number:
    case TfsGrammarKind::String:
    case TfsGrammarKind::ReportString:
      token = ReadToken(e);
      // ReportString tokens additionally write a Get call, before the element's own Add leaf.
      matched = TokenMatches(e, token);
      if (matched && e.Kind == TfsGrammarKind::ReportString) EmitReportExpression(token);
      break;
    case TfsGrammarKind::Eol:
      matched = FParser->GetEOL();
      break;
    case TfsGrammarKind::Switch:
    case TfsGrammarKind::OptionalSwitch:
      // A switch with no children matches. Otherwise the children are tried in order, and the
      // first that matches wins.
      matched = e.Children.empty();
      for (const TfsGrammarElement* child : e.Children) {
        if (Run(*child)) {
          matched = true;
          break;
        }
      }
      // A matched switch, or any optional switch, returns here, so the switch's Node, Add and
      // child sequence are never applied. Only a failed plain Switch goes on to report an error.
      if (matched || e.Kind == TfsGrammarKind::OptionalSwitch) return true;
      break;
    case TfsGrammarKind::Loop:
    case TfsGrammarKind::OptionalLoop:
      if (RunLoop(e)) return true;
      if (e.Kind == TfsGrammarKind::OptionalLoop) {
        // An optional loop that fails rewinds the tokenizer and succeeds anyway.
        FParser->SetPosition(start);
        return true;
      }
      matched = false;
      break;
    case TfsGrammarKind::Optional:
      // Children run in sequence. The first failure rewinds the tokenizer to the element's start,
      // and the element succeeds either way.
      for (const TfsGrammarElement* child : e.Children) {
        if (!Run(*child)) {
          FParser->SetPosition(start);
          break;
        }
      }
      return true;
    case TfsGrammarKind::Reference:
      // A reference the grammar never resolved is a broken language definition, not a syntax
      // error.
      if (e.Target == nullptr) throw Exception(SInvalidLanguage);
      matched = Run(*e.Target);
      break;
  }
  if (!matched) {
    // The error is recorded before the rewind, so FirstTokenPos still points at the failing token.
    ReportError(e, start);
    FParser->SetPosition(start);
    return false;
  }

  const bool rule = e.Kind == TfsGrammarKind::Rule;
  // Elements other than rules wrap here, around what they wrote so far (for a reference, its
  // target's output). Their children run afterwards and land outside the node.
  if (!rule && !e.Node.empty()) Wrap(e.Node, start, startLine);
  // The leaf takes AddText when the grammar gives one, otherwise the matched token, which is empty
  // for non-token elements.
  if (!e.Add.empty()) EmitLeaf(e.Add, e.HasAddText ? e.AddText : token, FParser->GetXYPosition());
  for (const TfsGrammarElement* child : e.Children) {
    if (!Run(*child)) {
      FParser->SetPosition(start);
      // A rule that writes a node takes back everything it wrote, so a failed alternative
      // leaves nothing behind.
      if (rule && !e.Node.empty()) FOutput.resize(startLine);
      return false;
    }
  }
  if (rule && !e.Node.empty()) {
    // A uses rule's file-name leaves are replaced by the units they name instead of being wrapped.
    if (e.Node == u"uses") IncludeUnits(startLine);
    else Wrap(e.Node, start, startLine);
  }
  return true;
}

bool TfsILParser::RunLoop(const TfsGrammarElement& e) {
  int passes = 0;
  bool passSucceeded = true;
  for (;;) {
    // Recorded for the no-progress check at the end of each pass.
    const int passStart = FParser->Position();
    for (const TfsGrammarElement* child : e.Children) {
      if (!Run(*child)) {
        passSucceeded = false;
        break;
      }
    }
    ++passes;
    if (!passSucceeded) break;
    if (!e.Text.empty()) {
      const int passEnd = FParser->Position();
      FParser->SkipSpaces();
      // The separator is compared exactly, whatever the tokenizer's case setting.
      if (FParser->GetChar() != e.Text) {
        // Returning to the pass's end keeps the spaces before a missing separator unconsumed.
        FParser->SetPosition(passEnd);
        break;
      }
    }
    // A pass that took nothing, separator included, would take nothing again.
    if (FParser->Position() == passStart) break;
  }
  // With one pass, the first pass's outcome decides. With two or more, at least one pass
  // succeeded, and the last pass's failure just ends the loop.
  if (passes < 2) return passSucceeded;
  // The error left by the failing last pass is dropped when the loop says so, or when it came from
  // a term element.
  if (e.ClearsErrors || FPendingTerm) ClearError();
  return true;
}

String TfsILParser::ReadToken(const TfsGrammarElement& e) {
  switch (e.Kind) {
    case TfsGrammarKind::Char:
      if (e.SkipSpaces) FParser->SkipSpaces();
      return FParser->GetChar();
    case TfsGrammarKind::Keyword: return FParser->GetWord();
    case TfsGrammarKind::Ident: return FParser->GetIdent();
    case TfsGrammarKind::Number: return FParser->GetNumber();
    case TfsGrammarKind::String: return FParser->GetString();
    // The default case covers ReportString.
    default: return FParser->GetReportString();
  }
}

bool TfsILParser::TokenMatches(const TfsGrammarElement& e, const String& token) const {
  // A token the tokenizer could not read never matches, even when the element has no fixed text.
  if (token.empty()) return false;
  if (e.Text.empty()) return true;
  return FParser->CaseSensitive() ? token == e.Text : SameText(token, e.Text);
}

// ---- Errors

void TfsILParser::ReportError(const TfsGrammarElement& e, int start) {
  // Only elements with an error message report, and the first error wins until ClearError.
  if (!e.HasError || !FPendingMsg.empty()) return;
  FPendingMsg = e.Error;
  FPendingPos = FirstTokenPos(start);
  FPendingTerm = e.Term;
}

void TfsILParser::ClearError() {
  FPendingMsg.clear();
  FPendingPos.clear();
  FPendingTerm = false;
}

String TfsILParser::FirstTokenPos(int start) {
  // The tokenizer's position is saved and restored around the probe, so callers see no movement.
  const int saved = FParser->Position();
  FParser->SetPosition(start);
  FParser->SkipSpaces();
  String pos = FParser->GetXYPosition();
  FParser->SetPosition(saved);
  return pos;
}

// ---- Output

void TfsILParser::Wrap(const String& node, int start, size_t startLine) {
  // The opening tag points at the first token. An "expr" also records, in Pos1, the position
  // reached at the time of wrapping.
  TOutput open{TOutput::Open, node, {}, FirstTokenPos(start), {}, nullptr};
  if (node == u"expr") open.Pos1 = FParser->GetXYPosition();
  // Inserting at startLine puts the opening tag ahead of every line written since then.
  FOutput.insert(FOutput.begin() + static_cast<std::ptrdiff_t>(startLine), std::move(open));
  FOutput.push_back({TOutput::Close, node, {}, {}, {}, nullptr});
}

void TfsILParser::EmitLeaf(const String& name, const String& text, const String& pos) {
  FOutput.push_back({TOutput::Leaf, name, text, pos, {}, nullptr});
}

// A report expression becomes a call of Get with the expression's text.
void TfsILParser::EmitReportExpression(const String& expression) {
  // The lines form dsgn(node "Get", expr(string)), with the expression's text single-quoted as a
  // string literal.
  const String pos = FParser->GetXYPosition();
  FOutput.push_back({TOutput::Open, u"dsgn", {}, pos, {}, nullptr});
  EmitLeaf(u"node", u"Get", pos);
  FOutput.push_back({TOutput::Open, u"expr", {}, pos, pos, nullptr});
  EmitLeaf(u"string", u"'" + expression + u"'", pos);
  FOutput.push_back({TOutput::Close, u"expr", {}, {}, {}, nullptr});
  FOutput.push_back({TOutput::Close, u"dsgn", {}, {}, {}, nullptr});
}

void TfsILParser::BuildILScript() {
  TfsXMLItem* root = FILScript->Root();
  root->Clear();
  root->SetName(u"program");
  root->SetText({});
  // A stack of open items: Open pushes, Close pops, and leaves and units attach to the top.
  std::vector<TfsXMLItem*> open{root};
  for (TOutput& line : FOutput) {
    switch (line.Kind) {
      case TOutput::Open: {
        TfsXMLItem* item = open.back()->Add();
        item->SetName(line.Name);
        item->SetProp(u"pos", line.Pos);
        if (line.Name == u"expr") item->SetProp(u"pos1", line.Pos1);
        open.push_back(item);
        break;
      }
      case TOutput::Close:
        open.pop_back();
        break;
      case TOutput::Leaf: {
        TfsXMLItem* item = open.back()->Add();
        item->SetName(line.Name);
        item->SetProp(u"text", line.Text);
        item->SetProp(u"pos", line.Pos);
        break;
      }
      case TOutput::Unit: {
        TfsXMLItem* item = open.back()->Add();
        item->SetName(u"uses");
        item->SetProp(u"unit", line.Text);
        // release hands ownership of the unit's program to the XML tree, which is why the output
        // is cleared afterwards.
        if (line.Program) item->AddItem(line.Program.release());
        break;
      }
    }
  }
  // The language's type declarations are appended after the program's content as the root's last
  // child.
  TfsXMLItem* types = root->Add();
  if (FGrammar != nullptr)
    types->Assign(FGrammar->Types);
  else
    types->SetName(u"types");
}

// ---- Units

void TfsILParser::IncludeUnits(size_t startLine) {
  std::vector<String> names;
  for (size_t i = startLine; i < FOutput.size(); ++i)
    if (FOutput[i].Kind == TOutput::Leaf) names.push_back(Unquote(FOutput[i].Text));
  // The file-name leaves are removed before any unit line is inserted.
  FOutput.resize(startLine);
  size_t at = startLine;
  // Names are taken last-first and each is inserted after the previous one, so for A, B, C the
  // unit lines read C, B, A.
  for (auto name = names.rbegin(); name != names.rend(); ++name) IncludeUnit(*name, at);
}

void TfsILParser::IncludeUnit(const String& unitName, size_t& at) {
  // A unit already included anywhere in this compilation, compared case-insensitively, is skipped
  // without writing a line.
  for (int i = 0; i < FUsesList->Count(); ++i)
    if (AnsiSameText((*FUsesList)[i], unitName)) return;
  FUsesList->Add(unitName);

  String text;
  // A script handler, when set, supplies the unit text instead of the include path.
  if (FProgram->OnGetUnit()) FProgram->OnGetUnit()(FProgram, unitName, text);
  else text = ReadUnitText(unitName);

  TOutput unit{TOutput::Unit, u"uses", unitName, {}, {}, nullptr};
  // Empty text still writes a unit line, with no program under it.
  if (!text.empty()) {
    TfsILParser parser(FProgram);
    parser.FUnitName = unitName;
    // The child starts at the parent's depth, so the limit counts across units. The child's
    // MakeILScript catches its own nesting error, so such an error arrives here as a failed unit.
    parser.FDepth = FDepth;
    // The unit starts in the parent's language, though its own first-line directive can change it.
    parser.SelectLanguage(FLangName);
    parser.FUsesList->Assign(*FUsesList);
    if (parser.MakeILScript(text)) {
      // The child's additions to the uses list are copied back only when it compiles.
      FUsesList->Assign(*parser.FUsesList);
      unit.Program = std::make_unique<TfsXMLItem>();
      unit.Program->Assign(parser.FILScript->Root());
    } else if (FPendingMsg.empty()) {
      FPendingMsg = FProgram->ErrorMsg();
      FPendingPos = FProgram->ErrorPos();
      FPendingTerm = false;
      // A unit nested deeper may already have set the error unit, and that more precise name is
      // kept.
      if (FProgram->ErrorUnit().empty()) FProgram->SetErrorUnit(unitName);
    }
  }
  FOutput.insert(FOutput.begin() + static_cast<std::ptrdiff_t>(at), std::move(unit));
  ++at;
}

String TfsILParser::ReadUnitText(const String& unitName) const {
  const TStringList& path = *FProgram->IncludePath();
  String fileName = unitName;
  // The directories are tried in order, and the first one holding the file wins. If none does, the
  // last candidate is loaded; with an empty path, it is the bare unit name.
  for (int i = 0; i < path.Count(); ++i) {
    String dir = path[i];
    // A separator is added unless the entry is empty or already ends with the platform delimiter
    // or a backslash.
    if (!dir.empty() && dir.back() != PathDelim && dir.back() != u'\\') dir += PathDelim;
    fileName = dir + unitName;
    if (FileExists(fileName)) break;
  }
  TStringList lines;
  lines.LoadFromFile(fileName);
  return lines.Text();
}
