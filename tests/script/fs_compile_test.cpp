// Compiling PascalScript to running programs: declarations, statements, designators and their
// errors, intermediate code both ways, and Evaluate.
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "script/fs_grammars.h"
#include "script/fs_ilparser.h"
#include "script/fs_languages.h"
#include "script/fs_startup.h"
#include "script/fs_statements.h"
#include "test_util.h"

namespace {

// The host side of the test programs: Show records what it is given.
class TCompileHost : public TObject {
 public:
  // Names are compared in upper case. Eval goes through `Script`, so it is evaluated while the
  // calling procedure is still running.
  Variant Call(TObject*, TClass, const String& name, TfsMethodHelper* caller) {
    if (name == u"SHOW") Lines.push_back(VarToStr(caller->GetParam(0)));
    if (name == u"INTTOTEXT") return IntToStr(caller->GetParam(0).AsInteger());
    if (name == u"EVAL") return Script->Evaluate(VarToStr(caller->GetParam(0)));
    return Null();
  }
  std::vector<String> Lines;
  TfsScript* Script = nullptr;
};

// SetUp is also called by the tests after script.Clear(), so that each case compiles against the
// same declarations.
struct Compile : ::testing::Test {
  void SetUp() override {
    StartScriptEngine();
    for (auto [name, typ] :
         {std::pair{u"Integer", fvtInt}, {u"String", fvtString}, {u"Boolean", fvtBool},
          {u"Variant", fvtVariant}, {u"Extended", fvtFloat}, {u"Int64", fvtInt64}})
      script.AddType(name, typ);
    script.Add(u"__StringHelper", new TfsStringHelper);
    script.Add(u"__ArrayHelper", new TfsArrayHelper(u"__ArrayHelper", -1, fvtVariant, u""));
    host.Script = &script;
    TfsCallMethodNewEvent call(&host, &TCompileHost::Call);
    script.AddMethod(u"procedure Show(V: Variant)", call);
    script.AddMethod(u"function Eval(S: String): Variant", call);
    script.AddMethod(u"function IntToText(N: Integer): String", call);
    // The except blocks in the cases read these two variables, so they must exist before
    // compiling.
    script.SetVariable(u"ExceptionClassName", u"");
    script.SetVariable(u"ExceptionMessage", u"");
  }

  // Runs `source`: the lines it showed joined by "|", or "ERR pos message".
  String Run(const String& source) {
    script.Lines()->SetText(source);
    if (!script.Compile()) return u"ERR " + script.ErrorPos() + u" " + script.ErrorMsg();
    host.Lines.clear();
    script.Execute();
    String out;
    for (const String& line : host.Lines) out += (out.empty() ? u"" : u"|") + line;
    return out;
  }

  TfsScript script{nullptr};
  TCompileHost host;
};

// Trace of the first case: n goes 0 → 3 → 32 → 321 as i counts down. Second case: a and b both
// start at c = 6, giving 12.
TEST_F(Compile, RunsStatementsAndDeclarations) {
  struct Case {
    const char16_t* source;
    const char16_t* output;
  };
  // A procedure declared after the final "end." is not seen by the main block. B, declared after
  // A, is still found by A. F(1) takes d = 10, giving 11.
  const Case cases[] = {
      {u"var i, n: Integer; begin n := 0; for i := 3 downto 1 do n := n * 10 + i; Show(n) end.",
       u"321"},
      {u"const c = 2 * 3; var a, b: Integer = c; begin Show(a + b) end.", u"12"},
      {u"var s: String; begin s := 'abc'; s[2] := 'X'; Show(s + s[3]) end.", u"aXcc"},
      {u"var a: array[1..3] of Integer; i: Integer; begin for i := 1 to 3 do a[i] := i * i; "
       u"Show(a[1] + a[2] + a[3]) end.",
       u"14"},
      {u"var a: array[10] of Integer; begin a[9] := 5; Show(a[9]) end.", u"5"},
      {u"procedure P; begin Show('early') end; begin Q; P end. procedure Q; begin end;",
       u"ERR 1:46 Undeclared identifier: 'Q'"},
      {u"procedure A; begin B end; procedure B; begin Show('b') end; begin A end.", u"b"},
      {u"function F(n: Integer; d: Integer = 10): Integer; begin Result := n + d end; "
       u"begin Show(F(1)); Show(F(1, 2)) end.",
       u"11|3"},
      {u"procedure Swap(var a, b: String); var t: String; begin t := a; a := b; b := t end; "
       u"var x, y: String; begin x := 'l'; y := 'r'; Swap(x, y); Show(x + y) end.",
       u"rl"},
      {u"var i: Integer; begin i := 0; while i < 5 do begin i := i + 1; if i = 3 then break end; "
       u"Show(i); repeat i := i - 1 until i = 0; Show(i) end.",
       u"3|0"},
      {u"var i: Integer; begin for i := 1 to 4 do case i of 1: Show('one'); [2, 3]: Show('two'); "
       u"else Show('other') end end.",
       u"one|two|two|other"},
      {u"begin try Show(1 div 0) except Show(ExceptionClassName) end; "
       u"try try Show('a') finally Show('f') end except end end.",
       u"EDivByZero|a|f"},
  };
  // Each case starts from a cleared script, so declarations from one case cannot reach the next.
  for (const Case& c : cases) {
    script.Clear();
    SetUp();
    EXPECT_EQ(Run(c.source), c.output) << StringToUtf8(c.source);
  }
}

TEST_F(Compile, ArrayElementsReadAndWrittenInPlaceKeepTheArrayRules) {
  struct Case {
    const char16_t* source;
    const char16_t* output;
  };
  // Both the write to a[4] and the read of a[0] fall outside 1..3 and raise the same message. In
  // the copy case, 1 * 10 + 2 = 12 shows that a kept its element after b wrote.
  const Case cases[] = {
      {u"var a: array[1..3] of Integer; begin try a[4] := 1 except Show(ExceptionMessage) end; "
       u"try Show(a[0] + 1) except Show(ExceptionMessage) end end.",
       u"Variant or safe array index out of bounds|Variant or safe array index out of bounds"},
      // a copy shares the elements until one of the two writes
      {u"var a, b: array[1..2] of Integer; begin a[1] := 1; b := a; b[1] := 2; "
       u"Show(a[1] * 10 + b[1]) end.",
       u"12"},
      // elements that are no number are left to the helper, as are indexes that are none
      {u"var a: array[1..2] of Variant; k: Variant; begin k := 2.0; a[1] := 'x'; a[k] := 2.5; "
       u"Show(a[1]); Show(a[2]) end.",
       u"x|2.5"},
      {u"var a: array[0..2] of Boolean; i: Integer; begin for i := 0 to 2 do a[i] := i > 0; "
       u"if a[1] and not a[0] then Show(a[2]) end.",
       u"True"},
  };
  for (const Case& c : cases) {
    script.Clear();
    SetUp();
    EXPECT_EQ(Run(c.source), c.output) << StringToUtf8(c.source);
  }
}

TEST_F(Compile, ReportsCompileErrorsWithTheirPositions) {
  struct Case {
    const char16_t* source;
    const char16_t* error;
  };
  // An empty expected string marks a program that compiles and shows nothing: a loop over an
  // Extended and a write to a string character are accepted. Arrays that are too large fail at
  // compile time.
  const Case cases[] = {
      {u"begin\n  z := 1;\nend.", u"ERR 2:4 Undeclared identifier: 'z'"},
      {u"var x: Integer;\nbegin\n  x := 'a';\nend.", u"ERR 3:11 Incompatible types: 'Integer', 'String'"},
      {u"const c = 1; begin c := 2 end.", u"ERR 1:21 Left side cannot be assigned to"},
      {u"var s: String; begin for s := 1 to 2 do end.",
       u"ERR 1:27 For loop variable must be numeric variable"},
      {u"var f: Extended; begin for f := 1 to 2 do end.", u""},
      {u"function F(a, b: Integer): Integer; begin end; begin F(1, 2, 3) end.",
       u"ERR 1:55 Too many actual parameters"},
      {u"function F(a, b: Integer): Integer; begin end; begin F(1) end.",
       u"ERR 1:55 Not enough actual parameters"},
      {u"var s: String; begin s.Length end.", u"ERR 1:30 Strings doesn't have properties or methods"},
      {u"var s: String; begin s := 'ab'; s[2] := 'x' end.", u""},
      {u"var x: TNoSuchClass; begin end.", u"ERR 1:6 Unknown type: 'TNoSuchClass'"},
      {u"var x: Integer; x: String; begin end.", u"ERR 1:18 Identifier redeclared: 'x'"},
      {u"var i: Integer; begin i(1) end.", u"ERR 1:24 Too many actual parameters"},
      {u"var a: array[0..16777216] of Integer; begin end.",
       u"ERR 1:25 Error creating variant or safe array"},
      {u"var a: array[0..65535, 0..65535] of Integer; begin end.",
       u"ERR 1:32 Error creating variant or safe array"},
  };
  for (const Case& c : cases) {
    script.Clear();
    SetUp();
    EXPECT_EQ(Run(c.source), c.error) << StringToUtf8(c.source);
  }
}

TEST_F(Compile, IntermediateCodeBuildsTheSameProgram) {
  // The literal's & and < must come back unchanged from the intermediate code. Only its 12
  // characters are checked; IntToText(2) follows them.
  const String source = u"var s: String; procedure P(n: Integer); begin Show(s + IntToText(n)) end;"
                        u"begin s := 'A&#66; & <b>'; P(2) end.";
  script.Lines()->SetText(source);
  TBytesStream il;
  ASSERT_TRUE(script.GetILCode(il));
  // The program is rebuilt from the intermediate code alone, after a clear and fresh declarations.
  script.Clear();
  SetUp();
  il.SetPosition(0);
  ASSERT_TRUE(script.SetILCode(il)) << StringToUtf8(script.ErrorMsg());
  host.Lines.clear();
  script.Execute();
  ASSERT_EQ(host.Lines.size(), 1u);
  EXPECT_EQ(host.Lines[0].substr(0, 12), u"A&#66; & <b>");
}

// Units: the source from OnGetUnit, the intermediate code from OnGetILUnit when it answers.
class TUnits : public TObject {
 public:
  // The same source is returned whatever unit name is asked for.
  void GetUnit(TfsScript*, const String&, String& text) {
    text = u"function F: Integer; begin Result := 1 end; begin Show('from source') end.";
  }
  void GetILUnit(TfsScript*, const String&, String& text) { text = IL; }
  String IL;
};

// The unit's main block runs before the program's, so its Show comes first in both runs.
TEST_F(Compile, UnitsComeAsIntermediateCodeWhenTheHostHasIt) {
  TUnits units;
  script.SetOnGetUnit(TfsGetUnitEvent(&units, &TUnits::GetUnit));
  const String program = u"uses 'u.pas'; begin Show(F) end.";
  EXPECT_EQ(Run(program), u"from source|1");

  // The unit compiles in a separate script that needs only Integer and Show. Show is bound to the
  // same host, so its output is still recorded.
  TfsScript unit(nullptr);
  unit.AddType(u"Integer", fvtInt);
  unit.AddMethod(u"procedure Show(V: Variant)", TfsCallMethodNewEvent(&host, &TCompileHost::Call));
  unit.Lines()->SetText(u"function F: Integer; begin Result := 2 end; begin Show('from IL') end.");
  TBytesStream il;
  ASSERT_TRUE(unit.GetILCode(il));
  const Bytes bytes = il.GetBytes();
  // The event hands over text, so the intermediate code's bytes are passed as a UTF-8 decoded
  // String.
  units.IL = Utf8ToString(std::string(bytes.begin(), bytes.end()));
  script.SetOnGetILUnit(TfsGetUnitEvent(&units, &TUnits::GetILUnit));
  script.Clear();
  SetUp();
  EXPECT_EQ(Run(program), u"from IL|2");
}

TEST_F(Compile, UndeclaredNamesBecomeVariantsOfTheCompiledScriptWhereTheGrammarAllowsIt) {
  String grammar = Utf8ToString(PascalScriptGrammarText);
  // Inserting the declarevars element before <keywords> turns the standard grammar into the loose
  // one under a new language name.
  grammar.insert(grammar.find(u"<keywords>"), u"<declarevars text=\"0\"/>");
  RegisterScriptLanguage(u"LoosePascal", grammar);
  TfsScript parent(nullptr);
  script.SetParent(&parent);
  script.SetSyntaxType(u"LoosePascal");
  EXPECT_EQ(Run(u"procedure P; begin x := 5 end; begin P; Show(x) end."), u"5");
  // x, assigned inside P, is declared in the compiling script and not in its parent.
  EXPECT_NE(script.FindLocal(u"x"), nullptr);
  EXPECT_EQ(parent.FindLocal(u"x"), nullptr);
  // The parent is local to this test, while the fixture's script outlives it. Resetting the parent
  // here keeps the script from pointing at a destroyed object.
  script.SetParent(nullptr);
}

TEST_F(Compile, ALanguageRegisteredAgainCompilesWithItsNewGrammar) {
  String loose = Utf8ToString(PascalScriptGrammarText);
  loose.insert(loose.find(u"<keywords>"), u"<declarevars text=\"0\"/>");
  RegisterScriptLanguage(u"ChangingPascal", loose);
  script.SetSyntaxType(u"ChangingPascal");
  EXPECT_EQ(Run(u"begin x := 5; Show(x) end."), u"5");
  // Registering the name again replaces its grammar. The syntax type is set again after SetUp
  // before the second compile.
  RegisterScriptLanguage(u"ChangingPascal", Utf8ToString(PascalScriptGrammarText));
  script.Clear();
  SetUp();
  script.SetSyntaxType(u"ChangingPascal");
  EXPECT_EQ(Run(u"begin x := 5; Show(x) end.").substr(0, 4), u"ERR ") << "x is undeclared now";
}

TEST_F(Compile, EvaluateSeesTheLocalsOfTheProcedureRunning) {
  EXPECT_EQ(script.Evaluate(u"1 + 2"), Variant(3));
  EXPECT_FALSE(script.EvaluteRiseError());
  // An evaluation that fails returns its error message as the value, and EvaluteRiseError reports
  // the failure.
  EXPECT_EQ(script.Evaluate(u"1 +"), Variant(u"Expression expected"));
  EXPECT_TRUE(script.EvaluteRiseError());
  // Eval runs while P is executing, so `local` resolves to 41 and the result is 42.
  EXPECT_EQ(Run(u"procedure P; var local: Integer; begin local := 41; Show(Eval('local + 1')) end;"
                u"begin P end."),
            u"42");
}

}  // namespace
