// The check box's value: a bound field (Null reads as unchecked), else its expression, else its
// stored state; its size, report XML and place in the object registry.
#include "report/frxChBox.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "report/frxDataSet.h"
#include "report/frxPages.h"
#include "report/frxRegistries.h"
#include "report_roundtrip.h"
#include "script/fs_script.h"

namespace {

// A dataset whose every field holds one value.
class TfrxOneValueDataSet : public TfrxUserDataSet {
  VELMORA_CLASS(TfrxOneValueDataSet, TfrxUserDataSet)

 public:
  explicit TfrxOneValueDataSet(TComponent* owner) : TfrxUserDataSet(owner) {}
  // Value ignores the field name, so whatever field the box is bound to reads FieldValue; the
  // cases below change only this one member between calls to GetData.
  Variant Value(const String&) override { return FieldValue; }
  Variant FieldValue;
};

TEST(CheckBox, TheValueComesFromTheFieldElseTheExpressionElseStays) {
  TfrxReport report(nullptr);
  auto* page = new TfrxReportPage(&report);
  auto* box = new TfrxCheckBoxView(page);
  // A new box is a square of 18.89765 units each way and starts checked, which is why the next
  // step sets it to false before calling GetData.
  EXPECT_NEAR(box->Width(), 18.89765L, 1e-9L);
  EXPECT_NEAR(box->Height(), 18.89765L, 1e-9L);
  EXPECT_TRUE(box->Checked);

  box->Checked = false;
  box->GetData();
  EXPECT_FALSE(box->Checked) << "neither field nor expression: the stored state";

  // The expression names a report variable, so GetData evaluates Flag through the report and takes
  // Checked from its value.
  report.Variables().Set(u"Flag", true);
  box->Expression = u"Flag";
  box->GetData();
  EXPECT_TRUE(box->Checked);

  auto* data = new TfrxOneValueDataSet(page);
  data->SetUserName(u"Cards");
  // Once a dataset and field are bound, the field wins over the expression: Flag is still true,
  // yet the Null case below must give false.
  box->SetDataSet(data);
  box->SetDataField(u"Delivered");
  struct TCase {
    Variant Value;
    bool Checked;
  } const cases[] = {{Null(), false}, {Variant(true), true}, {Variant(0), false}, {Variant(2), true}};
  for (const TCase& c : cases) {
    data->FieldValue = c.Value;
    box->GetData();
    EXPECT_EQ(box->Checked, c.Checked) << StringToUtf8(VarToStr(c.Value));
  }
}

TEST(CheckBox, TravelsThroughReportXMLAndSitsInTheObjectRegistry) {
  TfrxReport report(nullptr);
  auto* box = new TfrxCheckBoxView(new TfrxReportPage(&report));
  box->SetName(u"Box");
  box->Checked = false;
  box->CheckStyle = csPlus;
  box->UncheckStyle = usMinus;
  box->CheckColor = clRed;
  box->Expression = u"<Cards.\"Delivered\"> = 1";
  TfrxReport copy(nullptr);
  // CopyThroughXML writes report out and reads it into copy, so each property set above must come
  // back equal, including Checked at its non-default false.
  CopyThroughXML(report, copy);
  auto* read = dynamic_cast<TfrxCheckBoxView*>(copy.FindObject(u"Box"));
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->Checked);
  EXPECT_EQ(read->CheckStyle, csPlus);
  EXPECT_EQ(read->UncheckStyle, usMinus);
  EXPECT_EQ(read->CheckColor, clRed);
  EXPECT_EQ(read->Expression, box->Expression);

  // The registry is searched by the class's static class object, not by name.
  TfrxObjectItem* item = ReportObjects().FindClass(TfrxCheckBoxView::StaticClass());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ButtonImageIndex, 24);
}

TEST(CheckBox, ItsTagAndHyperlinkAreWorkedOutOncePerRecord) {
  // A function with a side effect shows how often each expression runs: once for the tag, then
  // once for the hyperlink, per record.
  TEngineFixture f;
  // Three records, so the data band prints three times and each expression runs three times.
  f.AddDataSet(u"Rows", {u"N"}, {{1}, {2}, {3}});
  auto* band = f.AddBand<TfrxMasterData>(u"Data", 0, 20);
  band->SetDataSetName(u"Rows");
  auto* box = new TfrxCheckBoxView(band);
  box->SetName(u"Box");
  // The tag holds the call in brackets while the hyperlink expression is the bare name; both call
  // Tick, so each record takes two consecutive values of Calls, tag first.
  box->SetTagStr(u"[Tick]");
  box->Hyperlink()->SetExpression(u"Tick");
  f.Report.ScriptText().SetText(
      u"var Calls: Integer;\r\nfunction Tick: Integer;\r\nbegin\r\n  Calls := Calls + 1;\r\n"
      u"  Result := Calls;\r\nend;\r\n\r\nbegin\r\nend.");
  ASSERT_TRUE(f.Run()) << StringToUtf8(f.Report.Errors().Text());

  std::vector<std::pair<String, String>> printed;
  // Only check boxes are collected from the first preview page, in the order AllObjects gives
  // them.
  for (TfrxComponent* obj : f.Report.PreviewPages()->GetPage(0)->AllObjects())
    if (auto* read = dynamic_cast<TfrxCheckBoxView*>(obj))
      printed.emplace_back(read->TagStr(), read->Hyperlink()->Value());
  const std::vector<std::pair<String, String>> expected{{u"1", u"2"}, {u"3", u"4"}, {u"5", u"6"}};
  EXPECT_EQ(printed, expected);
  // Six calls in all show that neither expression ran a second time for any record.
  EXPECT_EQ(f.Report.Script()->FindLocal(u"Calls")->Value().AsInteger(), 6);
}

}  // namespace
