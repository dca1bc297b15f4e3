// The grammar interpreter, mostly with the PascalScript grammar: the intermediate program it
// writes, its syntax errors with their positions, units and report expressions.
#include "script/fs_ilparser.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/scratch_dir.h"
#include "base/strutils.h"
#include "script/fs_languages.h"
#include "script/fs_messages.h"
#include "script/fs_startup.h"
#include "test_util.h"

namespace {

// Elements as name(children) and leaves as name[text], positions left out.
String Outline(const TfsXMLItem* item) {
  // Recurses into each child: its name, then either its children in round brackets or its text
  // property in square brackets. An element with neither, such as types, prints as its bare name,
  // and pos properties never appear.
  String text;
  for (int i = 0; i < item->Count(); ++i) {
    const TfsXMLItem* child = item->Items(i);
    if (!text.empty()) text += u' ';
    text += child->Name();
    if (child->Count() > 0) text += u"(" + Outline(child) + u")";
    else if (child->PropExists(u"text")) text += u"[" + child->Prop(u"text") + u"]";
  }
  return text;
}

// Answers OnGetUnit from a table of unit texts.
struct TUnitSource : TObject {
  // Takes the table of unit names and texts it will answer with.
  TUnitSource(std::vector<std::pair<String, String>> texts) : Texts(std::move(texts)) {}
  // Every request is counted, even one with no match. Names are compared ignoring case, and a
  // later entry with the same name overrides an earlier one. An unknown name leaves text as it
  // was.
  void GetUnit(TfsScript*, const String& name, String& text) {
    ++Requests;
    for (const auto& [unitName, unitText] : Texts)
      if (SameText(unitName, name)) text = unitText;
  }
  std::vector<std::pair<String, String>> Texts;
  int Requests = 0;
};

struct Compiler : ::testing::Test {
  void SetUp() override { StartScriptEngine(); }

  // Parses `source` as PascalScript; the intermediate program's outline, or "ERR pos message".
  String Parse(const String& source, const String& language = u"PascalScript") {
    // Each call makes a new parser, so nothing carries over from an earlier parse; on failure the
    // position comes from the script as "line:column".
    parser = std::make_unique<TfsILParser>(&script);
    parser->SelectLanguage(language);
    if (!parser->MakeILScript(source)) return u"ERR " + script.ErrorPos() + u" " + script.ErrorMsg();
    return Outline(parser->ILScript()->Root());
  }
  // Walks a slash-separated path from the root, taking at each step the child that item->Find
  // returns for that name; it needs a successful Parse first. For "compoundstmt/assignstmt" it
  // takes the root's compoundstmt, then that element's assignstmt.
  const TfsXMLItem* Find(StringView path) const {
    const TfsXMLItem* item = parser->ILScript()->Root();
    size_t start = 0;
    while (start < path.size()) {
      // find gives npos for the last segment, and std::min clamps that to the path's end.
      size_t slash = std::min(path.find(u'/', start), path.size());
      item = item->Items(item->Find(path.substr(start, slash - start)));
      start = slash + 1;
    }
    return item;
  }

  TfsScript script{nullptr};
  std::unique_ptr<TfsILParser> parser;
};

TEST_F(Compiler, WritesTheIntermediateProgramOfEachConstruct) {
  struct Case {
    const char16_t* source;
    const char16_t* outline;
  };
  // Every outline ends with a types element. Parentheses stay as op[(] and op[)], unary minus
  // becomes op[unminus], a range is range[.] between its bounds, and a case's else branch is the
  // bare statement after the selectors. In the string case, '' gives one quote and #65 gives 'A'.
  // &#66; and the markup stay as text, and anything after end. is ignored.
  const Case cases[] = {
      {u"program P; const c = 2; var a, b: Integer = c; begin end.",
       u"const(ident[c] expr(number[2])) var(ident[a] ident[b] type[Integer] init(expr(dsgn(node[c])))) "
       u"compoundstmt types"},
      {u"var a: array[1..2, 3] of String; begin end.",
       u"var(ident[a] array(dim(expr(number[1]) expr(number[2])) dim(expr(number[3]))) type[String]) "
       u"compoundstmt types"},
      {u"procedure P(var a, b: Integer; c: String = 'x'); begin end;"
       u"function F: Integer; begin Result := 1 end; begin P(x, y) end.",
       u"procedure(name[P] parameters(varparams[var] var(ident[a] ident[b] type[Integer]) "
       u"var(ident[c] type[String] init(expr(string['x'])))) compoundstmt) "
       u"function(name[F] type[Integer] compoundstmt(assignstmt(dsgn(node[Result]) expr(number[1])))) "
       u"compoundstmt(callstmt(dsgn(node[P] expr(dsgn(node[x])) expr(dsgn(node[y]))))) types"},
      {u"begin x := -a.b[1, 2] * (c + 1) <> not d; end.",
       u"compoundstmt(assignstmt(dsgn(node[x]) expr(op[unminus] dsgn(node[a] node[b] node[[] "
       u"expr(number[1]) expr(number[2])) op[*] op[(] expr(dsgn(node[c]) op[+] number[1]) op[)] "
       u"op[<>] op[not] dsgn(node[d])))) types"},
      {u"begin x := @P; y := 5 in [1, 3..6]; z := [] end.",
       u"compoundstmt(assignstmt(dsgn(node[x]) expr(dsgn(addr[@] node[P]))) "
       u"assignstmt(dsgn(node[y]) expr(number[5] op[in] set(expr(number[1]) expr(number[3]) range[.] "
       u"expr(number[6])))) assignstmt(dsgn(node[z]) expr(set))) types"},
      {u"begin if a >= b then x else begin y; z end; while a do ; repeat x until b end.",
       u"compoundstmt(ifstmt(expr(dsgn(node[a]) op[>=] dsgn(node[b])) thenstmt(callstmt(dsgn(node[x]))) "
       u"elsestmt(compoundstmt(callstmt(dsgn(node[y])) callstmt(dsgn(node[z]))))) "
       u"whilestmt(expr(dsgn(node[a]))) repeatstmt(callstmt(dsgn(node[x])) expr(dsgn(node[b])))) types"},
      {u"begin for i := 3 downto 1 do break; case i of 1, 2..3: continue; [4]: exit; else x; end end.",
       u"compoundstmt(forstmt(ident[i] expr(number[3]) downto[downto] expr(number[1]) break[break]) "
       u"casestmt(expr(dsgn(node[i])) caseselector(set(expr(number[1]) expr(number[2]) range[.] "
       u"expr(number[3])) continue[continue]) caseselector(set(expr(number[4])) exit[exit]) "
       u"callstmt(dsgn(node[x])))) types"},
      {u"begin try x except y end; try finally z end; with a, b do c end.",
       u"compoundstmt(trystmt(callstmt(dsgn(node[x])) exceptstmt(callstmt(dsgn(node[y])))) "
       u"trystmt(finallystmt(callstmt(dsgn(node[z])))) "
       u"with(dsgn(node[a]) dsgn(node[b]) callstmt(dsgn(node[c])))) types"},
      {u"begin s := 'It''s' + #65 + 'A&#66; & <b>' end. anything after the end",
       u"compoundstmt(assignstmt(dsgn(node[s]) expr(string['It's'] op[+] string['A'] op[+] "
       u"string['A&#66; & <b>']))) types"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.source), c.outline) << StringToUtf8(c.source);
}

TEST_F(Compiler, NodesStartAtTheirFirstTokenAndLeavesEndAfterTheirs) {
  ASSERT_EQ(Parse(u"begin\n  { note }  z := 10 ;\nend."),
            u"compoundstmt(assignstmt(dsgn(node[z]) expr(number[10]))) types");
  // Elements take the position of their first token: begin at 1:1, and the assignment at z's 2:13.
  // The leaf node[z] records 2:14, just after z.
  EXPECT_EQ(Find(u"compoundstmt")->Prop(u"pos"), u"1:1");
  EXPECT_EQ(Find(u"compoundstmt/assignstmt")->Prop(u"pos"), u"2:13");
  EXPECT_EQ(Find(u"compoundstmt/assignstmt/dsgn/node")->Prop(u"pos"), u"2:14");
  // The expression starts at column 18, where 10 begins. Its pos1, 2:20, is just after that
  // number.
  const TfsXMLItem* expr = Find(u"compoundstmt/assignstmt/expr");
  EXPECT_EQ(expr->Prop(u"pos"), u"2:18");
  EXPECT_EQ(expr->Prop(u"pos1"), u"2:20");
}

TEST_F(Compiler, ReportsTheFirstSyntaxErrorAtItsToken) {
  struct Case {
    const char16_t* source;
    const char16_t* error;  // "" when the text compiles
  };
  const Case cases[] = {
      {u"var\n  x, y: Integer;\nbegin\n  x := 1\n  y := 2;\nend.", u"ERR 5:3 ';' expected"},
      {u"var\n  x: Integer;\n  y: Integer;\nbegin\nend.", u""},
      {u"const a = 1; b = 2; var c: Integer; procedure P; begin end; begin end.", u""},
      {u"begin case x of 1: a; 2: b; end end.", u""},
      {u"begin case x of 1: a; else b end end.", u""},
      {u"begin x := ; end.", u"ERR 1:12 Expression expected"},
      {u"begin x := (1 + 2; end.", u"ERR 1:18 ')' expected"},
      {u"begin f(1, ) end.", u"ERR 1:12 Expression expected"},
      {u"var x Integer; begin end.", u"ERR 1:7 ':' expected"},
      {u"begin if x y end.", u"ERR 1:12 'THEN' expected"},
      {u"begin for i := 1 till 2 do end.", u"ERR 1:18 'TO' or 'DOWNTO' expected"},
      {u"begin try x end.", u"ERR 1:13 'FINALLY' or 'EXCEPT' expected"},
      {u"begin end", u"ERR 1:10 '.' expected"},
      {u"var x: Integer;", u"ERR 1:16 'BEGIN' expected"},
      {u"begin x := <a] end.", u"ERR 1:14 '>' expected"},
      {u"begin repeat x y until z end.", u"ERR 1:16 'UNTIL' expected"},
  };
  for (const Case& c : cases) {
    String result = Parse(c.source);
    // An empty expected error only checks that the result is not an error.
    if (c.error[0] == 0) EXPECT_FALSE(result.starts_with(u"ERR")) << StringToUtf8(result);
    else EXPECT_EQ(result, c.error) << StringToUtf8(c.source);
  }
}

TEST_F(Compiler, ReportExpressionsBecomeCallsOfGet) {
  // The text between < and > becomes the string argument of a call to Get, kept as written. The
  // '>' inside single quotes and the '<' inside double quotes neither end nor start the bracket.
  ASSERT_EQ(Parse(u"begin x := 1 + <a[1] + '>' + \"<\">; end."),
            u"compoundstmt(assignstmt(dsgn(node[x]) expr(number[1] op[+] "
            u"dsgn(node[Get] expr(string['a[1] + '>' + \"<\"']))))) types");
  // Counting begin from column 1, that closing bracket is column 33.
  EXPECT_EQ(Find(u"compoundstmt/assignstmt/expr/dsgn")->Prop(u"pos"), u"1:33");  // on the closing bracket
}

TEST_F(Compiler, SourceNestedTooDeeplyFailsInsteadOfExhaustingTheStack) {
  // Both 100000 nested brackets and 20000 nested blocks end in SNestingTooDeep instead of
  // recursing until the stack runs out.
  String brackets = u"begin x := " + String(100000, u'(') + u"1" + String(100000, u')') + u" end.";
  EXPECT_EQ(Parse(brackets).substr(0, 6), u"ERR 1:");
  EXPECT_EQ(script.ErrorMsg(), SNestingTooDeep);
  String blocks;
  for (int i = 0; i < 20000; ++i) blocks += u"begin ";
  Parse(blocks);
  EXPECT_EQ(script.ErrorMsg(), SNestingTooDeep);
  // What people write stays well inside the limit.
  EXPECT_EQ(Parse(u"begin x := " + String(40, u'(') + u"1" + String(40, u')') + u" end.").substr(0, 24),
            u"compoundstmt(assignstmt(");
}

TEST_F(Compiler, AStartRuleFailingWithoutAMessageIsASyntaxError) {
  // The Silent grammar's program is just the keyword begin, with no error message of its own.
  RegisterScriptLanguage(u"Silent", u"<?xml version=\"1.0\"?><language><program><keyword text=\"begin\"/>"
                                    u"</program></language>");
  EXPECT_EQ(Parse(u"\n  x", u"Silent"), u"ERR 2:3 Syntax error");
  EXPECT_EQ(Parse(u"begin", u"Silent"), u"types");
}

TEST_F(Compiler, BadLanguagesRaise) {
  // An unregistered language raises. A grammar whose program uses the unknown element nowhere
  // raises SInvalidLanguage once it parses.
  EXPECT_EQ(MessageOf([&] { Parse(u"", u"Klingon"); }), u"Language 'Klingon' not found");
  RegisterScriptLanguage(u"Broken", u"<?xml version=\"1.0\"?><language><program><nowhere/>"
                                    u"</program></language>");
  EXPECT_EQ(MessageOf([&] { Parse(u"x", u"Broken"); }), SInvalidLanguage);
}

TEST_F(Compiler, UnitsComeFromTheEventOnceEachInReverseOrder) {
  TUnitSource units{{{u"a.pas", u"uses 'b.pas'; var a: Integer; begin end."},
                      {u"b.pas", u"var b: Integer; begin end."}}};
  script.SetOnGetUnit(TfsGetUnitEvent(&units, &TUnitSource::GetUnit));
  // The clause is read from its end: B.PAS comes in, b.pas and a's own use of it do not.
  EXPECT_EQ(Parse(u"uses 'a.pas', 'b.pas', 'B.PAS'; begin end."),
            u"uses(program(var(ident[b] type[Integer]) compoundstmt types)) "
            u"uses(program(var(ident[a] type[Integer]) compoundstmt types)) compoundstmt types");
  // There are two requests: B.PAS, read first, and a.pas. 'b.pas' and a's own use of it match the
  // loaded B.PAS ignoring case, so they ask for nothing.
  EXPECT_EQ(units.Requests, 2);
  // The uses element keeps the unit's name as spelled in the clause entry that loaded it.
  EXPECT_EQ(Find(u"uses")->Prop(u"unit"), u"B.PAS");
}

TEST_F(Compiler, AnErrorInAUnitNamesTheUnit) {
  TUnitSource units{{{u"bad.pas", u"begin\n x := end."}}};
  script.SetOnGetUnit(TfsGetUnitEvent(&units, &TUnitSource::GetUnit));
  EXPECT_EQ(Parse(u"uses 'bad.pas'; begin end."), u"ERR 2:7 Expression expected");
  EXPECT_EQ(script.ErrorUnit(), u"bad.pas");
}

TEST_F(Compiler, UnitFilesAreFoundAlongTheIncludePath) {
  // The unit file exists only in the second directory, so the search has to move past the empty
  // first one.
  TScratchDir scratch;
  const String empty = scratch / u"empty";
  const String dir = scratch / u"units";
  ForceDirectories(empty);
  ForceDirectories(dir);
  TStringList unit;
  unit.SetText(u"var fromFile: Integer; begin end.");
  unit.SaveToFile(IncludeTrailingPathDelimiter(dir) + u"unit1.pas");
  script.IncludePath()->Clear();
  script.IncludePath()->Add(empty);
  script.IncludePath()->Add(dir);  // completed with the path delimiter
  EXPECT_EQ(Parse(u"uses 'unit1.pas'; begin end."),
            u"uses(program(var(ident[fromFile] type[Integer]) compoundstmt types)) compoundstmt types");
  // A unit found in no directory raises EFOpenError rather than giving a syntax error.
  EXPECT_EQ(ErrorOf([&] { Parse(u"uses 'missing.pas'; begin end."); }).substr(0, 30),
            u"EFOpenError: Cannot open file ");
}

}  // namespace

// Each language's constructs map onto the PascalScript element names. In C++Script, #define gives
// const, and == and != become op[=] and op[<>]. v *= 2 is an assignstmt with modificator[*], and
// a++ is a callstmt with modificator[+]. do ... while is a repeatstmt ending in an empty inverse
// element, as BasicScript's loop while is.
TEST_F(Compiler, TheOtherLanguagesWriteTheSameElements) {
  struct Case {
    const char16_t* language;
    const char16_t* source;
    const char16_t* outline;
  };
  const Case cases[] = {
      {u"C++Script",
       u"#define N 2\nint a, b[3] = 1;\nvoid P(int &v, string s = \"x\") { v *= 2; return; }\n"
       u"{ for (;a == 1 != 2;) a++; do { delete p; } while (!a && b || c ^ 1 << 2 >> 3 % 4 div 5); "
       u"switch (a) { case 1: ; default: x = new T(1); } }",
       u"const(ident[N] expr(number[2])) var(type[int] ident[a] ident[b] "
       u"array(dim(expr(number[3]))) init(expr(number[1]))) function(type[void] name[P] "
       u"parameters(var(type[int] varparam[&] ident[v]) var(type[string] ident[s] "
       u"init(expr(string['x'])))) compoundstmt(assignstmt(dsgn(node[v]) modificator[*] "
       u"expr(number[2])) return)) compoundstmt(cppforstmt(empty[] expr(dsgn(node[a]) op[=] "
       u"number[1] op[<>] number[2]) empty[] callstmt(dsgn(node[a]) modificator[+])) "
       u"repeatstmt(compoundstmt(delete(dsgn(node[p]))) expr(op[not] dsgn(node[a]) op[and] "
       u"dsgn(node[b]) op[or] dsgn(node[c]) op[xor] number[1] op[shl] number[2] op[shr] number[3]"
       u" op[mod] number[4] op[div] number[5]) inverse[]) casestmt(expr(dsgn(node[a])) "
       u"caseselector(set(expr(number[1]))) assignstmt(dsgn(node[x]) expr(new(dsgn(node[T] "
       u"expr(number[1]))))))) types(int long void bool float)"},
      {u"JScript",
       u"var a = 1, b[2]; function F(&x, y) { return x; }\nwith (a) { if (a) b; else c; }",
       u"var(ident[a] init(expr(number[1]))) var(ident[b] array(dim(expr(number[2])))) "
       u"function(name[F] parameters(var(varparam[&] ident[x]) var(ident[y])) "
       u"compoundstmt(return(expr(dsgn(node[x]))))) with(dsgn(node[a]) "
       u"compoundstmt(ifstmt(expr(dsgn(node[a])) thenstmt(callstmt(dsgn(node[b]))) "
       u"elsestmt(callstmt(dsgn(node[c])))))) types"},
      {u"BasicScript",
       u"dim a as integer = 1, b\r\nsub P(byref x, byval y as string)\r\nend sub\r\n"
       u"for i = 1 to 3 step 2\r\n  a = a & \"x\" \\ 2\r\nnext\r\ndo\r\nloop while a\r\n"
       u"if a then\r\nelseif b then\r\n  x\r\nelse\r\nend if\r\nselect case a\r\ncase 1: x\r\ncase else: y\r\n"
       u"end select\r\n",
       u"var(ident[a] type[integer] init(expr(number[1]))) var(ident[b]) procedure(name[P] "
       u"parameters(varparams[byref] var(ident[x]) var(ident[y] type[string])) exit[end]) "
       u"vbforstmt(ident[i] expr(number[1]) expr(number[3]) expr(number[2]) "
       u"compoundstmt(assignstmt(dsgn(node[a]) expr(dsgn(node[a]) op[strcat] string['x'] op[div] "
       u"number[2])))) repeatstmt(expr(dsgn(node[a])) inverse[]) ifstmt(expr(dsgn(node[a])) "
       u"thenstmt elsestmt(ifstmt(expr(dsgn(node[b])) thenstmt(callstmt(dsgn(node[x]))) "
       u"elsestmt))) casestmt(expr(dsgn(node[a])) caseselector(set(expr(number[1])) "
       u"compoundstmt(callstmt(dsgn(node[x])))) compoundstmt(callstmt(dsgn(node[y])))) "
       u"types(decimal)"},
  };
  // Each failure names the language.
  for (const Case& c : cases)
    EXPECT_EQ(Parse(c.source, c.language), c.outline) << StringToUtf8(c.language);
}
