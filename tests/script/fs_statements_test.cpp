/*
 * Builds statement trees by hand through the builder and runs them with Execute or CallFunction,
 * checking each control construct by what the log statements recorded. Run fills the main program,
 * executes it, and returns and clears the logged values, so each run sees only its own output.
 * Tests clear script.Statement() between runs so earlier statements do not run again. For, If,
 * Try, Log and LogVar are shorthands over the builder; variables must be declared with b.Var
 * before For or Of refers to them.
 */
#include "script/fs_statements.h"

#include <gtest/gtest.h>

#include "script_builder.h"
#include "test_util.h"

namespace {

struct Statements : ::testing::Test {
  TfsScript script{nullptr};
  TBuilder b{script};

  // Runs `items` as the main program and gives what it logged, as text.
  std::vector<String> Run(std::initializer_list<TfsStatement*> items) {
    TBuilder::Fill(script.Statement(), items);
    script.Execute();
    std::vector<String> logged;
    for (const Variant& v : b.Log.Values) logged.push_back(VarToStr(v));
    // Cleared only on a normal return, so a run that throws leaves its logged values for the test
    // to inspect.
    b.Log.Values.clear();
    return logged;
  }
  TfsExpression* Of(const String& name) { return b.Expr({D(b.Of(name))}); }

  TfsStatement* For(const String& counter, const Variant& from, const Variant& to, bool down,
                    std::initializer_list<TfsStatement*> body) {
    auto s = b.Stmt<TfsForStmt>();
    // The counter is looked up once here, so it must already be declared.
    s->SetVariable(script.Find(counter));
    // down selects a downto loop.
    s->SetBounds(b.Expr({C(from)}), b.Expr({C(to)}), down);
    return TBuilder::Fill(s, body);
  }
  TfsIfStmt* If(TfsExpression* condition, std::initializer_list<TfsStatement*> then) {
    auto s = b.Stmt<TfsIfStmt>();
    s->SetCondition(condition);
    TBuilder::Fill(s, then);
    return s;
  }
  TfsTryStmt* Try(bool isExcept, std::initializer_list<TfsStatement*> body,
                  std::initializer_list<TfsStatement*> handler) {
    auto s = b.Stmt<TfsTryStmt>();
    s->SetIsExcept(isExcept);
    TBuilder::Fill(s, body);
    // The second part is the except handler when isExcept is true and the finally part otherwise.
    TBuilder::Fill(s->ExceptStmt(), handler);
    return s;
  }
  TfsStatement* Log(const Variant& value) { return b.LogOf(b.Expr({C(value)})); }
  TfsStatement* LogVar(const String& name) { return b.LogOf(Of(name)); }
};

using Lines = std::vector<String>;

}  // namespace

TEST_F(Statements, CountingLoops) {
  b.Var(u"I", u"Integer", 0);
  b.Var(u"N", u"Integer", 3);
  // A start above the end runs no pass.
  EXPECT_EQ(Run({For(u"I", 1, 0, false, {LogVar(u"I")})}), Lines{});
  EXPECT_EQ(Run({For(u"I", 3, 1, true, {LogVar(u"I")})}), (Lines{u"3", u"2", u"1"}));
  EXPECT_EQ(script.Find(u"I")->Value().AsInteger(), 1);  // the last value stored

  // The number of passes is fixed before the first: changing the end's variable changes nothing.
  script.Statement()->Clear();
  auto loop = b.Stmt<TfsForStmt>();
  loop->SetVariable(script.Find(u"I"));
  // The end bound reads N, which is 3 when the loop starts.
  loop->SetBounds(b.Expr({C(1)}), Of(u"N"), false);
  // The body sets N to 10 on the first pass, yet the loop still stops after 3.
  TBuilder::Fill(loop, {b.Assign(b.Of(u"N"), b.Expr({C(10)})), LogVar(u"I")});
  EXPECT_EQ(Run({loop}), (Lines{u"1", u"2", u"3"}));

  // Up to the largest 32-bit value: two passes, and the loop ends.
  script.Statement()->Clear();
  // Checks the loop stops at the top 32-bit value instead of wrapping around and running on.
  EXPECT_EQ(Run({For(u"I", 2147483646, 2147483647, false, {LogVar(u"I")})}),
            (Lines{u"2147483646", u"2147483647"}));
}

TEST_F(Statements, SteppedLoops) {
  b.Var(u"V", u"Variant", 0);
  struct Case {
    Variant from, to, step;
    Lines visited;
  } cases[] = {{10, 1, -3, {u"10", u"7", u"4", u"1"}},
               {0, 1, 0.5, {u"0", u"0.5", u"1"}},
               {1, 3, Null(), {u"1", u"2", u"3"}}};
  for (const Case& c : cases) {
    script.Statement()->Clear();
    auto loop = b.Stmt<TfsVbForStmt>();
    loop->SetVariable(script.Find(u"V"));
    loop->SetBounds(b.Expr({C(c.from)}), b.Expr({C(c.to)}),
                    VarIsNull(c.step) ? nullptr : b.Expr({C(c.step)}));
    TBuilder::Fill(loop, {LogVar(u"V")});
    EXPECT_EQ(Run({loop}), c.visited);
  }
}

TEST_F(Statements, RepeatWhileAndThreePartLoops) {
  b.Var(u"I", u"Integer", 0);
  auto repeat = b.Stmt<TfsRepeatStmt>();
  // The body runs before the condition is tested, and a true condition ends the loop after one
  // pass.
  repeat->SetCondition(b.Expr({C(true)}));
  TBuilder::Fill(repeat, {Log(u"once")});
  EXPECT_EQ(Run({repeat}), Lines{u"once"});

  script.Statement()->Clear();
  auto inverse = b.Stmt<TfsRepeatStmt>();  // runs while the condition holds
  inverse->SetCondition(b.Expr({D(b.Of(u"I")), Op(u"<"), C(3)}));
  inverse->SetInverseCondition(true);
  TBuilder::Fill(inverse, {b.CallStmt(b.Of(u"I"), u"+"), LogVar(u"I")});
  EXPECT_EQ(Run({inverse}), (Lines{u"1", u"2", u"3"}));

  // continue in a three-part loop still runs the iterator
  script.Statement()->Clear();
  auto cfor = b.Stmt<TfsCppForStmt>();
  cfor->FirstStmt()->Add(b.Assign(b.Of(u"I"), b.Expr({C(0)})));
  cfor->SetExpression(b.Expr({D(b.Of(u"I")), Op(u"<"), C(4)}));
  cfor->SecondStmt()->Add(b.CallStmt(b.Of(u"I"), u"+"));
  TBuilder::Fill(cfor, {If(b.Expr({D(b.Of(u"I")), Op(u"="), C(1)}), {b.Stmt<TfsContinueStmt>()}),
                        LogVar(u"I")});
  EXPECT_EQ(Run({cfor}), (Lines{u"0", u"2", u"3"}));

  script.Statement()->Clear();
  auto loop = b.Stmt<TfsWhileStmt>();
  loop->SetCondition(b.Expr({C(true)}));
  TBuilder::Fill(loop, {b.CallStmt(b.Of(u"I"), u"-"),
                        If(b.Expr({D(b.Of(u"I")), Op(u"<"), C(2)}), {b.Stmt<TfsBreakStmt>()})});
  EXPECT_EQ(Run({loop, LogVar(u"I")}), Lines{u"1"});
  // The break flag is cleared once the loop has consumed it.
  EXPECT_FALSE(script.BreakCalled());
}

TEST_F(Statements, BreakLeavesOnlyTheInnerLoop) {
  b.Var(u"I", u"Integer", 0);
  b.Var(u"J", u"Integer", 0);
  auto inner = For(u"J", 1, 3, false,
                   {If(b.Expr({D(b.Of(u"J")), Op(u"="), C(2)}), {b.Stmt<TfsBreakStmt>()}),
                    LogVar(u"J")});
  // The break at J = 2 ends only the inner loop after it logged 1; each outer pass logs J = 1 and
  // then I, giving 1, 1, 1, 2.
  EXPECT_EQ(Run({For(u"I", 1, 2, false, {inner, LogVar(u"I")})}),
            (Lines{u"1", u"1", u"1", u"2"}));
}

TEST_F(Statements, FinallyPartsRunWholeUnderBreakContinueAndExit) {
  b.Var(u"I", u"Integer", 0);
  for (auto* flag : {static_cast<TfsStatement*>(b.Stmt<TfsBreakStmt>()),
                     static_cast<TfsStatement*>(b.Stmt<TfsContinueStmt>())}) {
    script.Statement()->Clear();
    bool isBreak = dynamic_cast<TfsBreakStmt*>(flag) != nullptr;
    // Each flag runs inside a try with a finally part, within a loop of two passes.
    auto body = Try(false, {flag, Log(u"skipped")}, {Log(u"f1"), Log(u"f2")});
    EXPECT_EQ(Run({For(u"I", 1, 2, false, {body, Log(u"after")}), Log(u"end")}),
              isBreak ? (Lines{u"f1", u"f2", u"end"}) : (Lines{u"f1", u"f2", u"f1", u"f2", u"end"}));
  }
  script.Statement()->Clear();
  // Exit in the main program still runs the whole finally part and then skips the rest of the
  // program.
  EXPECT_EQ(Run({Try(false, {b.Stmt<TfsExitStmt>(), Log(u"skipped")}, {Log(u"f1"), Log(u"f2")}),
                 Log(u"after")}),
            (Lines{u"f1", u"f2"}));
}

TEST_F(Statements, ExceptBlocksCatchRunTimeErrors) {
  b.Var(u"S", u"String", u"abc");
  // Integer division by zero raises EDivByZero when the expression is evaluated, so S is never
  // assigned.
  auto failing = b.Assign(b.Of(u"S"), b.Expr({C(7), Op(u"div"), C(0)}));
  // Inside an except part the script can read ExceptionClassName and ExceptionMessage.
  EXPECT_EQ(Run({Try(true, {failing, Log(u"skipped")},
                     {LogVar(u"ExceptionClassName"), LogVar(u"ExceptionMessage")}),
                 Log(u"after")}),
            (Lines{u"EDivByZero", u"Division by zero", u"after"}));

  script.Statement()->Clear();
  auto finallyOnly = Try(false, {b.Assign(b.Of(u"S"), b.Expr({C(7), Op(u"div"), C(0)}))},
                         {Log(u"finally")});
  // With only a finally part the error runs that part and then escapes Execute.
  EXPECT_THROW(Run({finallyOnly}), EDivByZero);
  // The single value is the finally part's log, left because Run never reached its clear.
  EXPECT_EQ(b.Log.Values.size(), 1u);
  // The script is no longer marked as running after the error escapes.
  EXPECT_FALSE(script.IsRunning());
}

TEST_F(Statements, CaseIfAndIncrements) {
  b.Var(u"X", u"Integer", 5);
  auto selector = [&](std::initializer_list<TfsExpression*> set, const char16_t* text) {
    auto s = b.Stmt<TfsCaseSelector>();
    s->SetSetExpression(b.Set(set));
    return TBuilder::Fill(s, {Log(text)});
  };
  auto caseStmt = b.Stmt<TfsCaseStmt>();
  caseStmt->SetCondition(Of(u"X"));
  TBuilder::Fill(caseStmt, {selector({b.Expr({C(1)})}, u"one"),
                            selector({b.Expr({C(4)}), nullptr, b.Expr({C(6)})}, u"four to six"),
                            selector({b.Expr({C(5)})}, u"five")});
  caseStmt->ElseStmt()->Add(Log(u"else"));
  auto ifStmt = If(b.Expr({C(false)}), {Log(u"then")});
  ifStmt->ElseStmt()->Add(Log(u"otherwise"));
  // X goes from 5 to 6 after the case and the if.
  EXPECT_EQ(Run({caseStmt, ifStmt, b.CallStmt(b.Of(u"X"), u"+"), LogVar(u"X")}),
            (Lines{u"four to six", u"otherwise", u"6"}));
}

TEST_F(Statements, ProceduresRecursionAndCalls) {
  // function Fact(N): Integer; var Local; begin Local := N; if N > 1 then Result := N * Fact(N - 1)
  // else Result := 1; Log(Local) end;
  TfsProcVariable* fact = b.Proc(u"Fact", {{u"N", false}}, u"Integer");
  // Prog() is the procedure's own script; its locals, parameters and Result are declared and
  // looked up there.
  TfsScript* scope = fact->Prog();
  b.Var(u"Local", u"Integer", 0, scope);
  auto recurse = b.Assign(
      b.Of(u"Result", scope),
      b.Expr({D(b.Of(u"N", scope)), Op(u"*"),
              D(b.Call(u"Fact", {b.Expr({D(b.Of(u"N", scope)), Op(u"-"), C(1)}, scope)}, scope))},
             scope),
      scope);
  auto ifStmt = b.Stmt<TfsIfStmt>(scope);
  ifStmt->SetCondition(b.Expr({D(b.Of(u"N", scope)), Op(u">"), C(1)}, scope));
  ifStmt->Add(recurse);
  ifStmt->ElseStmt()->Add(b.Assign(b.Of(u"Result", scope), b.Expr({C(1)}, scope), scope));
  TBuilder::Fill(scope->Statement(),
                 {b.Assign(b.Of(u"Local", scope), b.Expr({D(b.Of(u"N", scope))}, scope), scope),
                  ifStmt, b.LogOf(b.Expr({D(b.Of(u"Local", scope))}, scope), scope)});

  EXPECT_EQ(script.CallFunction(u"Fact", VarArrayOf({Variant(4)})).AsInteger(), 24);
  Lines locals;
  for (const Variant& v : b.Log.Values) locals.push_back(VarToStr(v));
  // The deepest call logs first, so 1 comes first and 4 last.
  EXPECT_EQ(locals, (Lines{u"1", u"2", u"3", u"4"}));  // each caller kept its own Local
  EXPECT_FALSE(fact->Executing());

  // An unknown function name gives Null instead of an error.
  EXPECT_TRUE(VarIsNull(script.CallFunction(u"Nothing", VarArrayOf({}))));
  // The true flag makes X a var parameter, so CallFunction1 writes its new value back into params.
  TfsProcVariable* proc = b.Proc(u"Twice", {{u"X", true}});
  proc->Prog()->Statement()->Add(b.Assign(
      b.Of(u"X", proc->Prog()),
      b.Expr({D(b.Of(u"X", proc->Prog())), Op(u"*"), C(2)}, proc->Prog()), proc->Prog()));
  Variant params = VarArrayOf({Variant(21)});
  EXPECT_TRUE(VarIsNull(script.CallFunction1(u"Twice", params)));
  EXPECT_EQ(VarArrayGet(params, {0}).AsInteger(), 42);
  // Passing more arguments than the procedure declares raises this error.
  EXPECT_EQ(ErrorOf([&] { script.CallFunction(u"Twice", VarArrayOf({Variant(1), Variant(2)})); }),
            u"Exception: Too many actual parameters");
  // A null procedure gives Null as well.
  EXPECT_TRUE(VarIsNull(script.CallFunction2(nullptr, Null())));
}

TEST_F(Statements, RunawayRecursionIsAnErrorTheScriptCanCatch) {
  // procedure Deep; begin Deep end;  try Deep except Log(ExceptionMessage) end; Log('on')
  TfsProcVariable* deep = b.Proc(u"Deep", {});
  // Deep calls itself with no way out.
  deep->Prog()->Statement()->Add(b.CallStmt(b.Of(u"Deep", deep->Prog()), {}, deep->Prog()));
  // Runaway recursion becomes a script error with message "Stack overflow", which the except part
  // catches; the program then goes on to log "on".
  EXPECT_EQ(Run({Try(true, {b.CallStmt(b.Of(u"Deep"))}, {LogVar(u"ExceptionMessage")}),
                 Log(u"on")}),
            (Lines{u"Stack overflow", u"on"}));
  // The executing flag is cleared once the recursion has unwound.
  EXPECT_FALSE(deep->Executing());
}

TEST_F(Statements, TerminateStopsAfterTheCurrentStatement) {
  b.Var(u"I", u"Integer", 0);
  auto loop = b.Stmt<TfsWhileStmt>();
  loop->SetCondition(b.Expr({C(true)}));
  TBuilder::Fill(loop, {b.CallStmt(b.Of(u"I"), u"+"),
                        If(b.Expr({D(b.Of(u"I")), Op(u"="), C(3)}), {b.CallStmt(b.Of(u"Stop"))}),
                        LogVar(u"I")});
  EXPECT_EQ(Run({b.Assign(b.Of(u"I"), b.Expr({C(0)})), loop, Log(u"never")}),
            (Lines{u"1", u"2"}));
  // Terminated is cleared when Execute returns, so the next run is not stopped at once.
  EXPECT_FALSE(script.Terminated());
  script.Execute();  // from the start again
  EXPECT_EQ(b.Log.Values.size(), 2u);
}

TEST_F(Statements, AFunctionResultStartsEmptyOnEveryCall) {
  // Each pair is a result type and the text of its empty value.
  for (auto [type, empty] : {std::pair{u"Integer", u"0"}, {u"String", u""}}) {
    b.Log.Values.clear();
    TfsProcVariable* f = b.Proc(String(u"F") + type, {}, type);
    TfsScript* scope = f->Prog();
    TBuilder::Fill(scope->Statement(),
                   {b.LogOf(b.Expr({D(b.Of(u"Result", scope))}, scope), scope),
                    b.Assign(b.Of(u"Result", scope), b.Expr({C(7)}, scope), scope)});
    // The first call logs the empty value and returns 7; the second call must start from the empty
    // value again.
    EXPECT_EQ(VarToStr(script.CallFunction(f->Name(), Null())), u"7");
    script.CallFunction(f->Name(), Null());
    ASSERT_EQ(b.Log.Values.size(), 2u);
    EXPECT_EQ(VarToStr(b.Log.Values[0]), empty);
    EXPECT_EQ(VarToStr(b.Log.Values[1]), empty);  // not the 7 of the call before
  }
}
