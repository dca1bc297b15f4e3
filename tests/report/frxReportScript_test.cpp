// The report's evaluation: direct values, compiled expressions and their cache, errors, report
// variables and the script set-up with its built-in functions.
#include <gtest/gtest.h>

#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxExpressionCache.h"
#include "report/frxMemoView.h"
#include "script/fs_script.h"

namespace {

// One row whose fields answer by name; "q" is numeric, "s" text, "b" Boolean, "n*" null.
class TScriptRowDataSet : public TfrxUserDataSet {
 public:
  using TfrxUserDataSet::TfrxUserDataSet;
  // Answers by name. "q" gives 21, any name starting with "n" gives Null, and every other name
  // gives "row " plus the name, so "s" gives "row s". "nq", "ns" and "nb" all land in the Null
  // branch because they start with "n".
  Variant Value(const String& field) override {
    if (field == u"q") return 21;
    if (field.starts_with(u"n")) return Null();
    return u"row " + field;
  }
  // Only "ns" and "nb" get their own types. "nq" and every other field report numeric, which is
  // why a null "nq" converts to 0 in the first test.
  int FieldType(const String& field) override {
    if (field == u"ns") return fftString;
    if (field == u"nb") return fftBoolean;
    return fftNumeric;
  }
};

struct ReportCalc : ::testing::Test {
  // The dataset is added to the report under the user name "DS", the name expressions use. The
  // memo gets the name Memo1 and sits on Page1. Tests make it the current object, so error
  // messages start with "Memo1:".
  ReportCalc() {
    DS->SetName(u"DS1");
    DS->SetUserName(u"DS");
    Report.DataSets().Add(DS);
    auto* page = new TfrxComponent(&Report);
    page->SetName(u"Page1");
    Memo->SetName(u"Memo1");
    Memo->SetParent(page);
  }

  // The message Calc raised, or "(none)".
  String Failure(const String& expression) {
    // Only EfrxCalcError is caught. Any other exception passes through and fails the test instead
    // of being turned into a message.
    try {
      Report.Calc(expression);
    } catch (const EfrxCalcError& e) {
      return e.Message();
    }
    return u"(none)";
  }

  // Declared before DS and Memo so it is built first, because both of their initializers pass its
  // address.
  TfrxReport Report{nullptr};
  TScriptRowDataSet* DS = new TScriptRowDataSet(&Report);
  TfrxMemoView* Memo = new TfrxMemoView(&Report);
};

// A bare field reference is read from the dataset without compiling anything. Nulls become the
// empty value of the field's type: 0 for numeric, "" for string, false for Boolean. The spaces
// around the second text do not stop the match. With ConvertNulls off, the Null itself comes back.
TEST_F(ReportCalc, FieldsComeDirectlyAndNullsFollowTheFieldType) {
  // Every test prepares the script before its first Calc.
  ASSERT_TRUE(Report.PrepareScript());
  EXPECT_EQ(Report.Calc(u"DS.\"q\""), Variant(21));
  EXPECT_EQ(Report.Calc(u"  DS.\"s\" "), Variant(u"row s"));
  EXPECT_EQ(Report.Calc(u"DS.\"nq\""), Variant(0));
  EXPECT_EQ(Report.Calc(u"DS.\"ns\""), Variant(u""));
  EXPECT_EQ(Report.Calc(u"DS.\"nb\""), Variant(false));
  Report.EngineOptions().ConvertNulls = false;
  EXPECT_TRUE(VarIsNull(Report.Calc(u"DS.\"nq\"")));
  // Nothing compiled for any of them.
  EXPECT_EQ(Report.ExpressionCache().Script()->FindLocal(u"fr3f0"), nullptr);
}

TEST_F(ReportCalc, AFieldInsideALongerExpressionIsTheScriptsToCompute) {
  ASSERT_TRUE(Report.PrepareScript());
  // The angle brackets mark the field inside a longer expression, so the script computes 21 * 2 =
  // 42.
  EXPECT_EQ(Report.Calc(u"<DS.\"q\"> * 2"), Variant(42));
  // Without the brackets it is no field named `q" * ` but the compiler's error.
  Report.SetCurObject(Memo);
  // The message carries the current object's name and the quoted expression. The compiler's own
  // text follows it.
  const String message = Failure(u"DS.\"q\" * 2");
  EXPECT_TRUE(message.starts_with(u"Memo1: Error in expression 'DS.\"q\" * 2': ")) << StringToUtf8(message);
}

TEST_F(ReportCalc, EachExpressionTextCompilesOnceAndExactly) {
  ASSERT_TRUE(Report.PrepareScript());
  TfsScript* cache = Report.ExpressionCache().Script();
  // The first Calc compiles this text as fr3f0. The second, identical text reuses it, so no fr3f1
  // is made.
  EXPECT_EQ(Report.Calc(u"'Yes' + 'No'"), Variant(u"YesNo"));
  EXPECT_EQ(Report.Calc(u"'Yes' + 'No'"), Variant(u"YesNo"));
  EXPECT_EQ(cache->FindLocal(u"fr3f1"), nullptr);
  // Texts differing only in letter case are different expressions.
  EXPECT_EQ(Report.Calc(u"'YES' + 'no'"), Variant(u"YESno"));
  // The differently cased text was compiled as a new function, the second in the numbering.
  EXPECT_NE(cache->FindLocal(u"fr3f1"), nullptr);
  // The two IIF texts differ, so each is compiled on its own.
  EXPECT_EQ(Report.Calc(u"IIF(1 > 0, 'Yes', 'No')"), Variant(u"Yes"));
  EXPECT_EQ(Report.Calc(u"IIF(1 < 0, 'Yes', 'No')"), Variant(u"No"));
  // Preparing again starts the numbering afresh.
  ASSERT_TRUE(Report.PrepareScript());
  // Preparing again emptied the cache, so the earlier fr3f0 is gone. The next new text takes that
  // name again.
  EXPECT_EQ(cache->FindLocal(u"fr3f0"), nullptr);
  EXPECT_EQ(Report.Calc(u"2 * 3"), Variant(6));
  EXPECT_NE(cache->FindLocal(u"fr3f0"), nullptr);
}

TEST_F(ReportCalc, EveryScriptLanguageEvaluatesExpressions) {
  // Each language gets the smallest script text used here: "begin end." for PascalScript, "{}" for
  // C++Script, and an empty text for the other two.
  for (const char16_t* language : {u"PascalScript", u"C++Script", u"BasicScript", u"JScript"}) {
    SCOPED_TRACE(StringToUtf8(language));
    Report.SetScriptLanguage(language);
    const String language_ = language;
    Report.ScriptText().SetText(language_ == u"PascalScript" ? u"begin end."
                                : language_ == u"C++Script"  ? u"{}"
                                                             : u"");
    ASSERT_TRUE(Report.PrepareScript()) << StringToUtf8(Report.Errors().Text());
    EXPECT_EQ(Report.Calc(u"1 + 2"), Variant(3));
    // The bracketed field still reads 21 from the dataset in every language, so the sum is 22.
    EXPECT_EQ(Report.Calc(u"<DS.\"q\"> + 1"), Variant(22));
  }
}

TEST_F(ReportCalc, ErrorsArePrefixedListedAndRaised) {
  ASSERT_TRUE(Report.PrepareScript());
  Report.SetCurObject(Memo);
  const String message = Failure(u"1 +");
  EXPECT_TRUE(message.starts_with(u"Memo1: Error in expression '1 +': ")) << StringToUtf8(message);
  // The message must be longer than the prefix, so some compiler detail follows it.
  EXPECT_GT(message.size(), String(u"Memo1: Error in expression '1 +': ").size());
  // A Calc error is added to the report's error list as well as thrown.
  EXPECT_GE(Report.Errors().IndexOf(message), 0);
  // From a script the message says so and the list is left alone.
  Report.Errors().Clear();
  try {
    // Reached from a script, the message has its own prefix and no object name. FAIL is met only
    // if nothing is thrown.
    Report.CalcFromScript(u"1 +");
    FAIL() << "no error";
  } catch (const EfrxCalcError& e) {
    EXPECT_TRUE(e.Message().starts_with(u"Error in Calc expression:Error in expression '1 +'"))
        << StringToUtf8(e.Message());
  }
  // Unlike Report.Calc, the script path leaves the error list empty.
  EXPECT_EQ(Report.Errors().Count(), 0);
}

TEST_F(ReportCalc, ADivisionByZeroIsDroppedOnlyWhenAskedTo) {
  ASSERT_TRUE(Report.PrepareScript());
  // By default the division raises an error.
  EXPECT_NE(Failure(u"1 / 0"), u"(none)");
  Report.EngineOptions().IgnoreDevByZero = true;
  // With IgnoreDevByZero set, the same division yields an empty Variant instead of an error.
  EXPECT_TRUE(VarIsEmpty(Report.Calc(u"1 / 0")));
}

TEST_F(ReportCalc, ReportVariables) {
  Report.Variables().Set(u"Two", u"1+1");
  Report.Variables().Set(u"Lines", u"a\r\nb");
  Report.Variables().Set(u"Number", 7);
  Report.Variables().Set(u"Twice", u"<Two> * 2");
  ASSERT_TRUE(Report.PrepareScript());
  // The lookup ignores letter case, and the text "1+1" is evaluated as an expression, giving 2.
  EXPECT_EQ(Report.Calc(u"two"), Variant(2));
  // A text with a line break comes back unchanged rather than being evaluated.
  EXPECT_EQ(Report.Calc(u"Lines"), Variant(u"a\r\nb"));
  EXPECT_EQ(Report.Calc(u"Number"), Variant(7));
  // "Twice" refers to "Two" through brackets: (1+1) * 2 = 4.
  EXPECT_EQ(Report.Calc(u"Twice"), Variant(4));
}

TEST_F(ReportCalc, AVariableMetAgainWhileItIsEvaluatedIsACircularReference) {
  struct TCase {
    std::vector<std::pair<const char16_t*, const char16_t*>> Variables;
    const char16_t* Expression;
    const char16_t* Message;
  };
  // Trace of the last case. <B> evaluates B, which is <A>. A is <B> + 1, which meets B again while
  // B is still being evaluated, so the error names B.
  const TCase cases[] = {
      {{{u"A", u"A"}}, u"A", u"Memo1: Circular reference to report variable A"},
      {{{u"A", u"<A> + 1"}}, u"A", u"Memo1: Circular reference to report variable A"},
      {{{u"A", u"B"}, {u"B", u"A"}}, u"A", u"Memo1: Circular reference to report variable A"},
      {{{u"A", u"<B> + 1"}, {u"B", u"<A>"}}, u"<B>", u"Memo1: Circular reference to report variable B"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Variables[0].second));
    // The variables and errors are reset for each case so that only one message is listed per
    // case.
    Report.Variables().Clear();
    Report.Errors().Clear();
    for (auto [name, value] : c.Variables) Report.Variables().Set(name, value);
    ASSERT_TRUE(Report.PrepareScript());
    Report.SetCurObject(Memo);
    EXPECT_EQ(Failure(c.Expression), c.Message);
    // Exactly one error line, ended by CRLF, is listed for each case.
    EXPECT_EQ(Report.Errors().Text(), String(c.Message) + u"\r\n");
  }
}

TEST_F(ReportCalc, GetOfAnUnknownNameListsItAndGivesNothing) {
  ASSERT_TRUE(Report.PrepareScript());
  // An unknown bracketed name does not throw. Calc returns an empty Variant and lists the error.
  EXPECT_TRUE(VarIsEmpty(Report.Calc(u"<Nowhere>")));
  EXPECT_GE(Report.Errors().IndexOf(u"Unknown variable or datafield: Nowhere"), 0);
}

TEST_F(ReportCalc, TheScriptSeesTheReportsObjectsValueAndSet) {
  // The value of Greeting is the text 'Hello' with its quotes. Calc evaluates that text as an
  // expression and gets Hello.
  Report.ScriptText().SetText(u"begin\r\n  Set('Count', 2 + 3);\r\n  Set('Greeting', '''Hello''');\r\nend.");
  ASSERT_TRUE(Report.PrepareScript()) << StringToUtf8(Report.Errors().Text());
  // The variables exist only after the main block has run, so Execute must come before these Calc
  // calls.
  Report.Script()->Execute();
  EXPECT_EQ(Report.Calc(u"Count"), Variant(5));
  // A text value is itself an expression.
  EXPECT_EQ(Report.Calc(u"Greeting"), Variant(u"Hello"));
  // The script knows each report component by its name and the report itself as "Report".
  EXPECT_EQ(VarToObject(Report.Script()->FindLocal(u"Memo1")->Value()), Memo);
  EXPECT_EQ(VarToObject(Report.Script()->FindLocal(u"Report")->Value()), &Report);
  // LocalValue is what "Value" means in an expression: 5 * 2 = 10.
  Report.SetLocalValue(5);
  EXPECT_EQ(Report.Calc(u"Value * 2"), Variant(10));
  Report.SetSelfValue(Memo);
  EXPECT_EQ(Report.SelfValue(), Memo);
  EXPECT_EQ(VarToObject(Report.Calc(u"Self")), Memo);
  Report.SetSelfValue(nullptr);
  EXPECT_EQ(VarToObject(Report.Calc(u"Self")), nullptr);
}

TEST_F(ReportCalc, ValueHoldsEachTextAndNumberItIsGivenInTurn) {
  // As the memos of a row give it: texts longer than a few letters, numbers, dates and Null
  // in turn, each read back whole by the script and by the report.
  ASSERT_TRUE(Report.PrepareScript());
  // The values mix texts of different lengths with integer, date, Null, float and Boolean values.
  // One text appears twice.
  const Variant values[] = {Variant(u"Dupont Jean-Pierre"), Variant(12), Variant(u"Martin"),
                            VarFromDateTime(46000.5), Variant(u"Lefebvre Marie-Claire, 3e"),
                            Null(), Variant(2.5), Variant(u"Dupont Jean-Pierre"),
                            Variant(u"Durand"), Variant(true)};
  // Two rounds check that setting a value after others still gives that value back.
  for (int round = 0; round < 2; ++round)
    for (const Variant& value : values) {
      Report.SetLocalValue(value);
      // Every value, Null included, must keep its variant type. Null is only checked this far.
      EXPECT_EQ(VarType(Report.LocalValue()), VarType(value));
      if (VarIsNull(value)) continue;
      EXPECT_EQ(Report.LocalValue(), value);
      EXPECT_EQ(Report.Calc(u"Value"), value);
    }
}

TEST_F(ReportCalc, AScriptThatDoesNotCompileFailsThePreparation) {
  Report.ScriptText().SetText(u"begin\r\n  x := ;\r\nend.");
  EXPECT_FALSE(Report.PrepareScript());
  ASSERT_EQ(Report.Errors().Count(), 1);
  EXPECT_TRUE(Report.Errors()[0].starts_with(u"Script error at 2:")) << StringToUtf8(Report.Errors()[0]);
}

}  // namespace
