// A memo's text per record: inline and listed display formats, the markers filled in at drawing,
// highlights, suppressed repeats, bound fields, the flow into a second memo, character sets, and
// formats and highlights stored in report XML.
#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/filer.h"
#include "base/formatsettings.h"
#include "base/streams.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"

namespace {

// One row: "pi" 3.14159, "zero" 0, "zerotext" "0", "flag" true, "day" 2024-03-05, "bracket" a
// text holding brackets, "arabic" an Arabic word, "n" the running record number.
class TMemoRowDataSet : public TfrxUserDataSet {
 public:
  using TfrxUserDataSet::TfrxUserDataSet;
  // Answers the fields by name. Any other name reads as Null.
  Variant Value(const String& field) override {
    if (field == u"pi") return 3.14159;
    if (field == u"zero") return 0;
    if (field == u"zerotext") return String(u"0");
    if (field == u"flag") return Flag;
    if (field == u"day") return VarFromDateTime(EncodeDate(2024, 3, 5));
    // The value holds bracketed text, so a test can check that inserted values are printed and not
    // evaluated again.
    if (field == u"bracket") return String(u"[PAGE#] [x]");
    if (field == u"arabic") return String(u"\u0645\u0631\u062D\u0628\u0627");
    if (field == u"n") return Row;
    return Null();
  }
  // The day field gives a fixed display text whatever the locale; the other fields give the text
  // of their Value. Only bound fields read this.
  String DisplayText(const String& field) override {
    if (field == u"day") return u"05/03/2024";
    return VarToStr(Value(field));
  }
  // Flag and Row are public, so a test can change the record between prints.
  bool Flag = true;
  int Row = 1;
};

// The dataset is named DS1 but has the user name DS, and the expressions name it DS."field". The
// memo is 200 × 100 on Page1.
struct MemoData : ::testing::Test {
  MemoData() {
    DS->SetName(u"DS1");
    DS->SetUserName(u"DS");
    Report.DataSets().Add(DS);
    auto* page = new TfrxReportPage(&Report);
    page->SetName(u"Page1");
    Memo->SetName(u"Memo1");
    Memo->SetParent(page);
    Memo->SetBounds(0, 0, 200, 100);
  }

  // The memo's text for one record, as the band engine prints it; the design comes back after.
  String Print(const String& text) {
    // Replaces the design text, then prints it once.
    Memo->SetText(text);
    return PrintAgain();
  }
  // GetData has to run between BeforePrint and AfterPrint. The text is read before AfterPrint puts
  // the design text back. PrintAgain reprints the current design text, which is how the tests see
  // a new record or setting.
  String PrintAgain() {
    Memo->BeforePrint();
    Memo->GetData();
    String printed = Memo->Text();
    Memo->AfterPrint();
    return printed;
  }

  // Members initialise in declaration order, so Report exists before DS and Memo are created with
  // it as owner.
  TfrxReport Report{nullptr};
  TMemoRowDataSet* DS = new TMemoRowDataSet(&Report);
  TfrxMemoView* Memo = new TfrxMemoView(&Report);
};

// Comma decimals and dot thousands are set. An inline format still prints its own separator, so
// %2.2f gives 3.14 and %2,2f gives 3,14. A value with no format takes the system comma, as
// <3,14159> shows.
TEST_F(MemoData, InlineFormatsWhateverTheSystemSeparators) {
  TFormatSettings settings = UsFormatSettings();
  settings.DecimalSeparator = u',';
  settings.ThousandSeparator = u'.';
  TFormatSettingsScope scope(settings);
  ASSERT_TRUE(Report.PrepareScript());
  struct TCase {
    const char16_t* Text;
    const char16_t* Printed;
  } cases[] = {
      {u"[DS.\"pi\" #n%2.2f]", u"3.14\r\n"},
      {u"[DS.\"pi\" #n%2,2f]", u"3,14\r\n"},
      {u"[DS.\"pi\" #n0.000]", u"3.142\r\n"},
      // The first letter names the kind.
      {u"[DS.\"day\" #dd.mm.yyyy]", u"5.03.2024\r\n"},
      {u"[DS.\"day\" #ddd.mm.yyyy]", u"05.03.2024\r\n"},
      {u"[DS.\"flag\" #bNo,Yes]", u"Yes\r\n"},
      {u"<[DS.\"pi\"]>", u"<3,14159>\r\n"},
      // A ")" after the mark: the whole text is the expression.
      {u"[Copy('a #b)', 1, 3)]", u"a #\r\n"},
      {u"[TOTALPAGES# #n%d] [copyname#]", u"[TotalPages#] [CopyName#]\r\n"},
  };
  // The first letter after # picks the kind, and the rest is the pattern: #dd.mm.yyyy leaves
  // d.mm.yyyy, giving 5 with no leading zero. #bNo,Yes gives the false text first, then the true
  // text. The markers print in their canonical case, without their format, for the drawing to
  // fill.
  for (const TCase& c : cases) EXPECT_EQ(Print(c.Text), c.Printed) << StringToUtf8(c.Text);
  DS->Flag = false;
  EXPECT_EQ(Print(u"[DS.\"flag\" #bNo,Yes]"), u"No\r\n");
}

// With pi printed three times: the first expression takes %2.1f (3.1), the second %2.3f (3.142),
// and the third reuses the last format.
TEST_F(MemoData, ListedFormatsServeTheExpressionsInTurnAndTheLastServesTheRest) {
  ASSERT_TRUE(Report.PrepareScript());
  TfrxFormat* first = Memo->Formats()->Add();
  first->SetKind(fkNumeric);
  first->SetFormatStr(u"%2.1f");
  TfrxFormat* second = Memo->Formats()->Add();
  second->SetKind(fkNumeric);
  second->SetFormatStr(u"%2.3f");
  EXPECT_EQ(Print(u"[DS.\"pi\"] [DS.\"pi\"] [DS.\"pi\"]"), u"3.1 3.142 3.142\r\n");
  // A value the format cannot take prints as it is.
  EXPECT_EQ(Print(u"['text']"), u"text\r\n");
}

// The inserted value holds [PAGE#] and [x], yet it prints as it is. After printing, the design
// text returns, with a line end added.
TEST_F(MemoData, InsertedValuesAreNotEvaluatedAgainAndTheDesignTextComesBack) {
  ASSERT_TRUE(Report.PrepareScript());
  EXPECT_EQ(Print(u"a [DS.\"bracket\"] b [1 + 2]"), u"a [PAGE#] [x] b 3\r\n");
  EXPECT_EQ(Memo->Text(), u"a [DS.\"bracket\"] b [1 + 2]\r\n");
  // The text before the comma opens an expression and the text after it closes one, so a plain [1]
  // becomes ordinary text.
  Memo->SetExpressionDelimiters(u"<%,%>");
  EXPECT_EQ(Print(u"[1] <%1 + 1%>"), u"[1] 2\r\n");
  Memo->SetAllowExpressions(false);
  EXPECT_EQ(Print(u"[1 + 2]"), u"[1 + 2]\r\n");
}

// The row count changes from 1 to 2 between prints, and the expression is evaluated again each
// time.
TEST_F(MemoData, EachRecordEvaluatesTheTextAsItStandsThen) {
  ASSERT_TRUE(Report.PrepareScript());
  EXPECT_EQ(Print(u"[DS.\"n\"] of [1 + 2]"), u"1 of 3\r\n");
  DS->Row = 2;
  EXPECT_EQ(PrintAgain(), u"2 of 3\r\n");
  // Changed by the memo's own event, after its design text was saved.
  Memo->BeforePrint();
  // The text set after BeforePrint is the one evaluated. AfterPrint still restores the text saved
  // at BeforePrint.
  Memo->SetText(u"[DS.\"n\"]\r\n[2 + 2]");
  Memo->GetData();
  EXPECT_EQ(Memo->Text(), u"2\r\n4\r\n");
  Memo->AfterPrint();
  EXPECT_EQ(Memo->Text(), u"[DS.\"n\"] of [1 + 2]\r\n");
  EXPECT_EQ(Print(u"[DS.\"n\"]\r\n[2 + 2]"), u"2\r\n4\r\n");
  // With square delimiters <2 + 2> is text. Once the delimiters are switched to <,> the same
  // design prints [1 + 2] as text and 2 + 2 as 4.
  EXPECT_EQ(Print(u"[1 + 2] <2 + 2>"), u"3 <2 + 2>\r\n");
  Memo->SetExpressionDelimiters(u"<,>");
  EXPECT_EQ(PrintAgain(), u"[1 + 2] 4\r\n");
}

// Each language is prepared with a minimal script. Basic and JScript accept an empty one.
TEST_F(MemoData, ExpressionsPrintInEveryScriptLanguage) {
  struct TCase {
    const char16_t* Language;
    const char16_t* Script;
  } cases[] = {{u"PascalScript", u"begin end."},
               {u"C++Script", u"{}"},
               {u"BasicScript", u""},
               {u"JScript", u""}};
  for (const auto& [language, script] : cases) {
    Report.SetScriptLanguage(language);
    Report.ScriptText().SetText(script);
    ASSERT_TRUE(Report.PrepareScript()) << StringToUtf8(language);
    EXPECT_EQ(Print(u"[1 + 2]"), u"3\r\n") << StringToUtf8(language);
  }
}

// The engine's counters are set directly: LINE reads CurLine, 7. line# (any case) reads
// CurLineThrough, 9. TotalPages reads 12.
TEST_F(MemoData, SystemVariablesPrintAsTheReportCalculatesThem) {
  ASSERT_TRUE(Report.PrepareScript());
  Report.Engine()->CurLine = 7;
  Report.Engine()->CurLineThrough = 9;
  Report.Engine()->TotalPages = 12;
  Report.Engine()->StartDate = EncodeDate(2024, 3, 5);
  EXPECT_EQ(Print(u"[LINE] [line#] [TotalPages]"), u"7 9 12\r\n");
  // The two markers wait for the drawing; every other name reads as Calc gives it.
  for (StringView name : frxSysVariableNames) {
    if (name == u"TotalPages#" || name == u"CopyName#") continue;
    const String expression(name);
    EXPECT_EQ(Print(u"[" + expression + u"]"), VarToStr(Report.Calc(expression)) + u"\r\n")
        << StringToUtf8(expression);
  }
}

// GetData turns PAGE# into 0 but leaves the two markers in their canonical case. ExtractMacros
// then fills them from FTotalPages, and from the global CopyName1 for copy 1.
TEST_F(MemoData, PageTotalAndCopyNameWaitForTheDrawing) {
  ASSERT_TRUE(Report.PrepareScript());
  Memo->SetText(u"[PAGE#] / [TOTALPAGES#] [COPYNAME#]");
  Memo->BeforePrint();
  Memo->GetData();
  // No page is being prepared: the page number is 0.
  EXPECT_EQ(Memo->Text(), u"0 / [TotalPages#] [CopyName#]\r\n");
  GlobalVariables().Set(u"CopyName1", u"Copy");
  Memo->FTotalPages = 12;
  Memo->FCopyNo = 1;
  Memo->ExtractMacros();
  EXPECT_EQ(Memo->Text(), u"0 / 12 Copy\r\n");
  Memo->AfterPrint();
  // Removes the global again, so that it does not leak into other tests.
  GlobalVariables().Delete(GlobalVariables().IndexOf(u"CopyName1"));

  // Only the spelling TotalPages is replaced here, by the 12 set above; totalpages stays as text.
  Memo->SetText(u"[TotalPages] of [totalpages]");
  EXPECT_EQ(Memo->GetComponentText(), u"12 of [totalpages]\r\n");
}

// The first highlight would hide the memo if it applied. The second frames at width 3 when Value
// is over 3. The third always applies, with blue.
TEST_F(MemoData, HighlightOfTheFirstTrueConditionAndTheDesignLookBack) {
  ASSERT_TRUE(Report.PrepareScript());
  TfrxHighlight* never = Memo->Highlights()->Add();
  never->SetCondition(u"Value < 0");
  never->Visible = false;
  TfrxHighlight* big = Memo->Highlights()->Add();
  big->SetCondition(u"Value > 3");
  big->ApplyFrame = true;
  big->Frame()->SetWidth(3);
  TfrxHighlight* later = Memo->Highlights()->Add();
  later->SetCondition(u"True");
  later->Font()->SetColor(clBlue);

  Memo->SetText(u"[DS.\"pi\"]");
  Memo->BeforePrint();
  Memo->GetData();
  // Pi is over 3, so the second highlight applies: the first is false and the third is not
  // reached. It sets no font colour, yet the font turns red, which is the colour a highlight's
  // font starts with (see also the stored highlight below). AfterPrint restores black and width 1.
  EXPECT_EQ(Memo->Font()->Color(), clRed);
  EXPECT_EQ(Memo->Frame()->Width(), 3);
  EXPECT_TRUE(Memo->Visible());
  Memo->AfterPrint();
  EXPECT_EQ(Memo->Font()->Color(), clBlack);
  EXPECT_EQ(Memo->Frame()->Width(), 1);

  // Value is that of the memo's last expression: 0 is not > 3, so the third applies.
  EXPECT_EQ(Print(u"[DS.\"zero\"]"), u"0\r\n");
  Memo->BeforePrint();
  Memo->GetData();
  EXPECT_EQ(Memo->Font()->Color(), clBlue);
  Memo->AfterPrint();
}

// A repeated 1 prints nothing until the value changes to 2. ResetSuppress lets the same 2 print
// again.
TEST_F(MemoData, RepeatedTextsPrintOnceUntilSuppressionIsReset) {
  ASSERT_TRUE(Report.PrepareScript());
  Memo->SetSuppressRepeated(true);
  Memo->SetText(u"[DS.\"n\"]");
  EXPECT_EQ(PrintAgain(), u"1\r\n");
  EXPECT_EQ(PrintAgain(), u"");
  EXPECT_EQ(PrintAgain(), u"");
  DS->Row = 2;
  EXPECT_EQ(PrintAgain(), u"2\r\n");
  Memo->ResetSuppress();
  EXPECT_EQ(PrintAgain(), u"2\r\n");
}

// A bound field prints its DisplayText. HideZeros blanks the numeric 0 but not the text "0". The
// display format turns pi into 3.14.
TEST_F(MemoData, BoundFieldsPrintTheirDisplayTextAndHideZeros) {
  ASSERT_TRUE(Report.PrepareScript());
  Memo->SetDataSet(DS);
  Memo->SetHideZeros(true);
  struct TCase {
    const char16_t* Field;
    const char16_t* Printed;
  } cases[] = {{u"day", u"05/03/2024\r\n"}, {u"zero", u""}, {u"zerotext", u"0\r\n"}};
  for (const TCase& c : cases) {
    Memo->SetDataField(c.Field);
    EXPECT_EQ(PrintAgain(), c.Printed) << StringToUtf8(c.Field);
  }
  Memo->SetDataField(u"pi");
  Memo->DisplayFormat()->SetKind(fkNumeric);
  Memo->DisplayFormat()->SetFormatStr(u"#,##0.00");
  EXPECT_EQ(PrintAgain(), u"3.14\r\n");
}

TEST_F(MemoData, TheTextThatDoesNotFitFlowsIntoTheNextMemo) {
  ASSERT_TRUE(Report.PrepareScript());
  auto* next = new TfrxMemoView(&Report);
  next->SetParent(Memo->Parent());
  Memo->SetFlowTo(next);
  Memo->SetHeight(20);  // one line
  EXPECT_EQ(Print(u"[1]\n[2]\n[3]"), u"1\r\n");
  EXPECT_EQ(next->Text(), u"2\r\n3\r\n");
  EXPECT_FALSE(next->AllowExpressions());
}

TEST_F(MemoData, CharacterSetConversionLosesNoCharacter) {
  ASSERT_TRUE(Report.PrepareScript());
  Memo->Font()->SetCharset(178);  // Arabic: code page 1256
  Memo->SetDataSet(DS);
  Memo->SetDataField(u"arabic");
  // Arabic text has no place in code page 1252: it passes as stored.
  EXPECT_EQ(PrintAgain(), u"\u0645\u0631\u062D\u0628\u0627\r\n");
  // Bytes of code page 1256 read as 1252 are read again in 1256.
  Memo->SetDataSet(nullptr);
  // Without a bound dataset the bracket expression is printed instead of the field.
  EXPECT_EQ(Print(u"['\u00C7']"), u"\u0627\r\n");
  // Using the default charset skips the re-reading, so Ç stays.
  Memo->SetUseDefaultCharset(true);
  EXPECT_EQ(Print(u"['\u00C7']"), u"\u00C7\r\n");
}

// Memo1 has one format and one highlight, Memo2 has two of each, and Memo3 has none. Saving adds
// no entries to Memo3. Loading gives back the same counts and values.
TEST_F(MemoData, FormatsAndHighlightsAreStoredOneAsPropertiesMoreAsCollections) {
  auto* two = new TfrxMemoView(&Report);
  two->SetName(u"Memo2");
  two->SetParent(Memo->Parent());
  Memo->DisplayFormat()->SetKind(fkDateTime);
  Memo->DisplayFormat()->SetFormatStr(u"dd.mm.yy");
  Memo->Highlight()->SetCondition(u"Value > 1");
  for (int i = 0; i < 2; ++i) {
    two->Formats()->Add()->SetFormatStr(u"f" + IntToStr(i));
    two->Highlights()->Add()->SetCondition(u"c" + IntToStr(i));
  }
  auto* bare = new TfrxMemoView(&Report);
  bare->SetName(u"Memo3");
  bare->SetParent(Memo->Parent());

  TMemoryStream stream;
  Report.SaveToStream(stream);
  EXPECT_EQ(bare->Formats()->Count(), 0);
  EXPECT_EQ(bare->Highlights()->Count(), 0);
  stream.SetPosition(0);
  TfrxReport copy(nullptr);
  copy.LoadFromStream(stream);
  auto* memo = dynamic_cast<TfrxMemoView*>(copy.FindObject(u"Memo1"));
  auto* memo2 = dynamic_cast<TfrxMemoView*>(copy.FindObject(u"Memo2"));
  ASSERT_NE(memo, nullptr);
  ASSERT_NE(memo2, nullptr);
  ASSERT_EQ(memo->Formats()->Count(), 1);
  EXPECT_EQ(memo->DisplayFormat()->Kind(), fkDateTime);
  EXPECT_EQ(memo->DisplayFormat()->FormatStr(), u"dd.mm.yy");
  ASSERT_EQ(memo->Highlights()->Count(), 1);
  EXPECT_EQ(memo->Highlight()->Condition(), u"Value > 1");
  EXPECT_EQ(memo->Highlight()->Font()->Color(), clRed);
  ASSERT_EQ(memo2->Formats()->Count(), 2);
  EXPECT_EQ(memo2->Formats()->Items(1)->FormatStr(), u"f1");
  ASSERT_EQ(memo2->Highlights()->Count(), 2);
  EXPECT_EQ(memo2->Highlights()->Items(1)->Condition(), u"c1");

  // Window descriptions keep them as extra properties.
  TMemoryStream form;
  {
    // The block ends the writer before the stream is rewound. The reader's block below likewise
    // ends before its results are checked.
    TWriter writer(form);
    writer.WriteRootComponent(two);
  }
  form.SetPosition(0);
  TfrxMemoView fromForm(nullptr);
  {
    TReader reader(form);
    reader.ReadRootComponent(&fromForm);
  }
  ASSERT_EQ(fromForm.Formats()->Count(), 2);
  EXPECT_EQ(fromForm.Formats()->Items(1)->FormatStr(), u"f1");
  ASSERT_EQ(fromForm.Highlights()->Count(), 2);
  EXPECT_EQ(fromForm.Highlights()->Items(0)->Condition(), u"c0");

  // Prepared pages carry a format that differs from the design's.
  TfrxMemoView prepared(nullptr);
  // The prepared copy differs only in its format string, so its difference text names that
  // property.
  prepared.Assign(memo);
  prepared.DisplayFormat()->SetFormatStr(u"yyyy");
  EXPECT_NE(prepared.Diff(memo).find(u" DisplayFormat.FormatStr=\"yyyy\""), String::npos);
}

}  // namespace
