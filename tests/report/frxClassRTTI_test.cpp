// Report scripts reach the report model: its constants and date functions, memo values and
// texts (8-bit texts in the font's code page), the report's own file and Calc, the global
// variables and the associative array, and the check box's styles.
#include <gtest/gtest.h>

#include "base/files.h"
#include "report/frxBands.h"
#include "report/frxChBox.h"
#include "report/frxEngineBase.h"
#include "report/frxClass.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewBase.h"
#include "report/frxPreviewPages.h"
#include "report/frxVariables.h"
#include "script/fs_script.h"

namespace {

// A report whose page Page1 holds the memo Memo1 and the check box Box1, the names the scripts
// below refer to.
struct ReportScripts : ::testing::Test {
  ReportScripts() {
    auto* page = new TfrxReportPage(&Report);
    page->SetName(u"Page1");
    Memo = new TfrxMemoView(page);
    Memo->SetName(u"Memo1");
    Box = new TfrxCheckBoxView(page);
    Box->SetName(u"Box1");
  }

  // Compiles and runs a script body; the message of what it raised, or "" when nothing.
  String Run(const String& body) {
    Report.ScriptText().SetText(body);
    // A compile failure comes back as "compile: " followed by the report's error list, so a caller
    // can tell it apart from a run-time message and from the empty text of success.
    if (!Report.PrepareScript()) return u"compile: " + Report.Errors().Text();
    try {
      Report.Script()->Execute();
    } catch (const Exception& e) {
      // Only Exception and its subclasses are caught, and only the message is returned, without
      // the class name.
      return e.Message();
    }
    return {};
  }

  TfrxReport Report{nullptr};
  TfrxMemoView* Memo;
  TfrxCheckBoxView* Box;
};

TEST_F(ReportScripts, ConstantsAndDateFunctions) {
  // Calc is used only after the script is prepared, so the script-side constants and date
  // functions can be resolved.
  ASSERT_TRUE(Report.PrepareScript());
  // 44994 is 9 March 2023.
  struct TCase {
    const char16_t* Expression;
    Variant Value;
  } const cases[] = {
      {u"fr1cm", 37.7953},
      {u"fr01cm", 3.77953},
      {u"fr1in", 96.0},
      {u"clTransparent", 0x1FFFFFFF},
      {u"crFormat", 152},
      {u"DayOf(44994.75)", 9},
      {u"MonthOf(44994)", 3},
      {u"YearOf(44994)", 2023},
  };
  // Each expression is evaluated by Calc and compared with the expected Variant; the expression
  // text goes into the failure message.
  for (const TCase& c : cases)
    EXPECT_EQ(Report.Calc(c.Expression), c.Value) << StringToUtf8(c.Expression);
}

TEST_F(ReportScripts, AMemosValueReadsButDoesNotWrite) {
  Memo->SetValue(5);
  ASSERT_TRUE(Report.PrepareScript());
  // The value is readable from an expression: the stored 5 plus 1 gives 6.
  EXPECT_EQ(Report.Calc(u"Memo1.Value + 1"), Variant(6));
  // Assigning Value from a script must raise; only that some message comes back is checked, not
  // its wording.
  EXPECT_NE(Run(u"begin\r\n  Memo1.Value := 1;\r\nend."), u"");
  EXPECT_EQ(Memo->Value(), Variant(5));
}

TEST_F(ReportScripts, AnEightBitTextTakesTheFontsCodePage) {
  // The charset on Memo1's font decides the code page in which 8-bit text given to Text is read.
  Memo->Font()->SetCharset(178);  // Arabic
  Report.ScriptText().SetText(
      u"var Raw: Variant;\r\nprocedure Assign;\r\nbegin\r\n  Memo1.Text := Raw;\r\nend;\r\n"
      u"procedure AssignUnicode;\r\nbegin\r\n  Memo1.Text := 'x' + Raw;\r\nend;\r\n"
      u"begin\r\nend.");
  ASSERT_TRUE(Report.PrepareScript()) << StringToUtf8(Report.Errors().Text());
  // The host hands over an 8-bit text (a field of an ANSI database column does).
  Report.Script()->FindLocal(u"Raw")->SetValue(VarAsType(Variant(u"\u00C7\u00E1"), varString));
  Report.Script()->CallFunction(u"Assign", Variant());
  // The 8-bit text is reread in the font's code page, and Text ends with a CRLF after the single
  // line.
  EXPECT_EQ(Memo->Text(), u"\u0627\u0644\r\n");
  // Concatenating with 'x' makes the value Unicode first, so no code-page conversion applies to
  // it.
  Report.Script()->CallFunction(u"AssignUnicode", Variant());
  EXPECT_EQ(Memo->Text(), u"x\u00C7\u00E1\r\n") << "a Unicode text is taken as it is";
}

TEST_F(ReportScripts, TheReportsFileCalcAndVariables) {
  // The absolute path of a file the test expects not to exist, used at the end to make
  // LoadFromFile fail.
  const String missing = ExpandFileName(u"no-such-report.fr3");
  EXPECT_EQ(Run(u"begin\r\n  Box1.CheckStyle := csPlus;\r\n"
                u"  frxGlobalVariables['ScriptGlobal'] := 7;\r\nend."),
            u"");
  EXPECT_EQ(Box->CheckStyle, csPlus);
  // The script's write lands in the process-wide GlobalVariables, so the variable is deleted
  // afterwards to leave no state for other tests.
  EXPECT_EQ(GlobalVariables().Get(u"ScriptGlobal"), Variant(7));
  GlobalVariables().DeleteVariable(u"ScriptGlobal");

  // The array is written with 'key' and read with 'KEY', so its keys match regardless of case; Set
  // copies the result into the report variables for Calc below.
  EXPECT_EQ(Run(u"var A: TfrxArray;\r\nbegin\r\n  A := TfrxArray.Create;\r\n  A['key'] := 42;\r\n"
                u"  Set('FromArray', A['KEY']);\r\n  A.Free;\r\nend."),
            u"");
  EXPECT_EQ(Report.Calc(u"FromArray"), Variant(42));

  // An expression that does not parse, given to Calc inside a script, surfaces as a raised error
  // whose message begins with the prefix checked below.
  const String failed = Run(u"begin\r\n  Report.Calc('1 +');\r\nend.");
  EXPECT_TRUE(failed.starts_with(u"Error in Calc expression:")) << StringToUtf8(failed);

  ASSERT_TRUE(Report.PrepareScript());
  // LoadFromFile on a missing file returns false instead of raising.
  EXPECT_EQ(Report.Calc(u"Report.LoadFromFile('" + missing + u"')"), Variant(false));
  EXPECT_EQ(Report.PagesCount(), 0) << "the report is left empty";
}

TEST_F(ReportScripts, AMemosLinesAreWideStringsThatScriptsMakeAndEdit) {
  // The script frees its own list after assigning it to Memo1.Lines and then keeps editing
  // Memo1.Lines, so the memo must hold lines of its own; Insert at index 2 of a two-item list
  // appends.
  EXPECT_EQ(Run(u"var L: TWideStrings; V: Variant;\r\nbegin\r\n"
                u"  L := TWideStrings.Create;\r\n"
                u"  L.Add('one'); L.Add('two'); L.Insert(2, 'three');\r\n"
                u"  L[0] := 'One';\r\n"
                u"  L.Objects[1] := Memo1;\r\n"
                u"  Set('Owner', L.Objects[1] = Memo1);\r\n"
                u"  Set('Text', L.Text);\r\n"
                u"  Memo1.Lines := L;\r\n"
                u"  L.Free;\r\n"
                u"  Memo1.Lines.Delete(1);\r\n"
                u"  Set('Count', Memo1.Lines.Count);\r\n"
                u"  Set('Where', Memo1.Lines.IndexOf('three'));\r\n"
                // Bound late: the list in a variant is known by its declared name too.
                u"  V := Memo1.Lines;\r\n"
                u"  V.Add('late');\r\n"
                u"end."),
            u"");
  // Text was read before the memo edits: One, two, three; the memo then loses 'two' through
  // Delete(1) and gains 'late' through the variant, leaving 'three' at index 1.
  EXPECT_EQ(Report.Variables().Get(u"Text"), Variant(u"One\r\ntwo\r\nthree\r\n"));
  EXPECT_EQ(Report.Variables().Get(u"Owner"), Variant(true));
  EXPECT_EQ(Report.Variables().Get(u"Count"), Variant(2));
  EXPECT_EQ(Report.Variables().Get(u"Where"), Variant(1));
  EXPECT_EQ(Memo->Text(), u"One\r\nthree\r\nlate\r\n");
  // Only the name TWideStrings is declared, so a declaration with the other name fails to compile
  // and Run returns a non-empty text.
  EXPECT_NE(Run(u"var L: TfrxWideStrings;\r\nbegin\r\nend."), u"") << "no second name";
}

TEST_F(ReportScripts, ATerminatedReportStopsItsScript) {
  // Setting Terminated inside the script ends it at once: Run returns the empty text as for a
  // normal end, and the Set after it never runs.
  EXPECT_EQ(Run(u"begin\r\n  Report.Terminated := True;\r\n  Set('After', 1);\r\nend."), u"");
  EXPECT_TRUE(Report.Terminated);
  EXPECT_LT(Report.Variables().IndexOf(u"After"), 0) << "the script ended at once";
}

TEST_F(ReportScripts, AManualBuildScriptShowsBandsAndStartsPages) {
  // OnManualBuild names the script procedure Build, which makes the pages through Engine calls.
  auto* page = static_cast<TfrxReportPage*>(Report.FindObject(u"Page1"));
  page->SetSizeAndDimensions(9, 210, 297);
  page->OnManualBuild = u"Build";
  auto* band = new TfrxChild(page);
  band->SetName(u"Band1");
  // Band1 is designed at top 500, yet it prints at 0: the test expects ShowBand to place a band at
  // the engine's current position on the page, not at its design top.
  band->SetBounds(0, 500, 700, 30);
  Report.ScriptText().SetText(
      u"procedure Build(Sender: TfrxComponent);\r\nbegin\r\n  Engine.ShowBand(Band1);\r\n"
      u"  Engine.NewPage;\r\n  Engine.ShowBand(Band1);\r\n  Engine.ShowBand(Band1);\r\nend;\r\n"
      u"\r\nbegin\r\nend.");
  ASSERT_TRUE(Report.PrepareScript()) << StringToUtf8(Report.Errors().Text());
  ASSERT_TRUE(Report.Engine()->Run(true, true, nullptr)) << StringToUtf8(Report.Errors().Text());
  ASSERT_EQ(Report.PreviewPages()->Count(), 2);
  auto tops = [&](int index) {
    std::vector<Extended> result;
    for (TfrxComponent* c : Report.PreviewPages()->GetPage(index)->Objects())
      if (c->Name() == u"Band1") result.push_back(c->Top());
    return result;
  };
  EXPECT_EQ(tops(0), std::vector<Extended>{0});
  // Page 1 gets one band at 0; after NewPage, page 2 gets two, the second 30 below the first, the
  // band's height.
  EXPECT_EQ(tops(1), (std::vector<Extended>{0, 30}));
}

TEST_F(ReportScripts, AScriptAddsAnchorsAndFindsTheirPages) {
  auto* page = static_cast<TfrxReportPage*>(Report.FindObject(u"Page1"));
  page->SetSizeAndDimensions(9, 210, 297);
  page->OnManualBuild = u"Build";
  auto* band = new TfrxChild(page);
  band->SetName(u"Band1");
  band->SetBounds(0, 0, 700, 30);
  Report.ScriptText().SetText(
      u"procedure Build(Sender: TfrxComponent);\r\nbegin\r\n  Engine.ShowBand(Band1);\r\n"
      u"  Engine.NewPage;\r\n  Engine.ShowBand(Band1);\r\n  Engine.AddAnchor('Totals');\r\n"
      u"  Set('Found', Engine.GetAnchorPage('Totals'));\r\n"
      u"  Set('Missing', Engine.GetAnchorPage('None'));\r\nend;\r\n\r\nbegin\r\nend.");
  ASSERT_TRUE(Report.PrepareScript()) << StringToUtf8(Report.Errors().Text());
  ASSERT_TRUE(Report.Engine()->Run(true, true, nullptr)) << StringToUtf8(Report.Errors().Text());
  auto& pages = dynamic_cast<TfrxPreviewPages&>(*Report.PreviewPages());
  // The anchor was added after NewPage, so it lies on page 2; pages are counted from 1, and an
  // unknown anchor gives 1 rather than an error.
  EXPECT_EQ(pages.GetAnchorPage(u"Totals"), 2);
  EXPECT_EQ(Report.Variables().Get(u"Found"), Variant(2));
  EXPECT_EQ(Report.Variables().Get(u"Missing"), Variant(1));
}

}  // namespace
