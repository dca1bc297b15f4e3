// Bands: kind names and numbers, child chains without cycles, the fill object under a band's
// views, data-band columns, the dataset link and the virtual dataset, difference texts, and a
// band tree written to report XML and read back.
#include "report/frxBands.h"

#include <gtest/gtest.h>

#include "report/frxDataSet.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report_roundtrip.h"
#include "report_test_objects.h"

namespace {

TEST(Bands, NamesAndNumbersOfTheKinds) {
  TfrxReport report(nullptr);
  const struct {
    TfrxBand* Band;
    const char16_t* Name;
    int Number;
  } cases[] = {{new TfrxGroupHeader(&report), u"GroupHeader", 12},
               {new TfrxChild(&report), u"Child", 14},
               {new TfrxMasterData(&report), u"MasterData", 6},
               {new TfrxDataBand4(&report), u"Data4", 9},
               {new TfrxDataBand(&report), u"Data", 0},
               {new TfrxReportTitle(&report), u"ReportTitle", 0},
               {new TfrxPageFooter(&report), u"PageFooter", 3},
               {new TfrxOverlay(&report), u"Overlay", 17}};
  // Each band kind gives its kind name without the Tfrx prefix and a number; the kind name in the
  // stream tells which case failed a number check.
  for (const auto& c : cases) {
    EXPECT_EQ(c.Band->GetBandName(), c.Name);
    EXPECT_EQ(c.Band->BandNumber(), c.Number) << StringToUtf8(c.Name);
  }
}

TEST(Bands, ChildChainsHaveNoCycles) {
  TfrxReport report(nullptr);
  auto master = new TfrxMasterData(&report);
  auto first = new TfrxChild(&report);
  auto second = new TfrxChild(&report);
  master->SetChild(first);
  first->SetChild(second);
  try {
    // This would close the loop first, second, first, so SetChild throws, and second's link stays
    // empty.
    second->SetChild(first);
    FAIL() << "a cycle was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Circular child reference is not allowed");
  }
  EXPECT_EQ(second->Child(), nullptr);
  // A band cannot be its own child either, and the failed call keeps first's existing link to
  // second.
  EXPECT_THROW(first->SetChild(first), Exception);
  EXPECT_EQ(first->Child(), second);
  second->SetChild(nullptr);
  // Freeing the child clears the link to it.
  delete first;
  EXPECT_EQ(master->Child(), nullptr);
}

TEST(Bands, OnlyAFillOtherThanTheDefaultBrushMakesAFillObject) {
  TfrxReport report(nullptr);
  auto band = new TfrxMasterData(&report);
  band->SetBounds(0, 0, 700, 40);
  auto memo = new TfrxMemoView(band);
  // With the default brush and no other fill, CreateFillMemo adds nothing: the band still holds
  // only its memo.
  band->CreateFillMemo();
  EXPECT_EQ(band->FillMemo(), nullptr);
  EXPECT_EQ(band->Objects().size(), 1u);

  band->SetFillType(ftGradient);
  // With these gaps the fill starts at (5, 2) and is 700 - 10 = 690 wide and 40 - 4 = 36 high.
  // Left and Top move it while Right and Bottom shrink it, so the pairs are not added together.
  band->FillGap()->Left = 5;
  band->FillGap()->Top = 2;
  band->FillGap()->Right = 10;
  band->FillGap()->Bottom = 4;
  band->CreateFillMemo();
  // Called twice, yet the band ends with a single fill object, put first so it lies under the
  // memo.
  band->CreateFillMemo();
  ASSERT_EQ(band->Objects().size(), 2u);
  auto fill = dynamic_cast<TfrxMemoView*>(band->Objects()[0]);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill, band->FillMemo());
  EXPECT_EQ(band->Objects()[1], memo);
  EXPECT_EQ(fill->FillType(), ftGradient);
  EXPECT_EQ(fill->Left(), 5);
  EXPECT_EQ(fill->Top(), 2);
  EXPECT_EQ(fill->Width(), 690);
  EXPECT_EQ(fill->Height(), 36);

  // A back colour is no default brush either.
  auto title = new TfrxReportTitle(&report);
  static_cast<TfrxBrushFill*>(title->Fill())->SetBackColor(clYellow);
  title->CreateFillMemo();
  EXPECT_NE(title->FillMemo(), nullptr);
  // The engine's own bands never get one.
  auto carrier = new TfrxNullBand(&report);
  carrier->SetFillType(ftGlass);
  carrier->CreateFillMemo();
  EXPECT_EQ(carrier->FillMemo(), nullptr);
}

TEST(Bands, ColumnsRestartAndPlaceTheBand) {
  TfrxReport report(nullptr);
  auto band = new TfrxMasterData(&report);
  band->Columns = 3;
  band->ColumnWidth = 100;
  band->ColumnGap = 10;
  // Column 2 starts one column width plus one gap in: (2 - 1) * (100 + 10) = 110.
  band->SetCurColumn(2);
  EXPECT_EQ(band->Left(), 110);
  band->FMaxY = 50;
  // Column 5 is past the 3 columns, so the band goes back to column 1 at left 0, and FMaxY, set to
  // 50 above, is reset to 0.
  band->SetCurColumn(5);
  EXPECT_EQ(band->CurColumn(), 1);
  EXPECT_EQ(band->Left(), 0);
  EXPECT_EQ(band->FMaxY, 0);
}

TEST(Bands, DataSetLinkAndVirtualDataSet) {
  TfrxReport report(nullptr);
  auto band = new TfrxMasterData(&report);
  // SetRowCount gives the virtual dataset a count range of that many records, here 4.
  band->SetRowCount(4);
  EXPECT_EQ(band->VirtualDataSet()->RangeEnd(), reCount);
  EXPECT_EQ(band->VirtualDataSet()->RecordCount(), 4);

  auto dataSet = new TfrxUserDataSet(nullptr);
  dataSet->SetUserName(u"Carnets");
  band->SetDataSet(dataSet);
  EXPECT_EQ(band->DataSetName(), u"Carnets");
  // Freeing the dataset unlinks it from the band, and the name read through the link becomes
  // empty.
  delete dataSet;
  EXPECT_EQ(band->DataSet(), nullptr);
  EXPECT_EQ(band->DataSetName(), u"");
  // The virtual dataset may be linked and goes with the band.
  band->SetDataSet(band->VirtualDataSet());
  delete band;
}

TEST(Bands, DifferenceTexts) {
  TfrxReport report(nullptr);
  TfrxMasterData reference(nullptr);
  auto band = new TfrxMasterData(&report);
  // Against a default band of the same kind, the difference text is only t="0".
  EXPECT_EQ(band->Diff(&reference), u" t=\"0\"");

  TfrxGroupHeader groupReference(nullptr);
  auto group = new TfrxGroupHeader(&report);
  group->DrillName = u"a<b";
  // DrillName is left out while DrillDown is off, even though it differs from the reference.
  EXPECT_EQ(group->Diff(&groupReference).find(u"DrillName"), String::npos);
  group->DrillDown = true;
  // Once DrillDown is on, DrillName is written, with "<" escaped as the character reference &#60;.
  EXPECT_NE(group->Diff(&groupReference).find(u" DrillName=\"a&#60;b\""), String::npos);
}

TEST(Bands, ABandTreeReadBackFromReportXML) {
  TfrxReport report(nullptr);
  auto page = MakeNamed<TfrxReportPage>(&report, u"Page1");
  auto master = MakeNamed<TfrxMasterData>(page, u"MasterData1");
  auto child = MakeNamed<TfrxChild>(page, u"Child1");
  master->SetBounds(0, 100, 700, 20);
  master->SetChild(child);
  master->Columns = 2;
  master->SetRowCount(3);
  master->Filter = u"<Carnet.\"Amount\"> > 0";
  master->SetFillType(ftGlass);
  master->FillGap()->Right = 3;
  child->StartNewPage = true;
  auto group = MakeNamed<TfrxGroupHeader>(page, u"GroupHeader1");
  group->Condition = u"Carnet.\"Office\"";
  auto overlay = MakeNamed<TfrxOverlay>(page, u"Overlay1");
  overlay->PrintOnTop = true;
  // The dataset lives on the stack and is added to both reports, so the copy can bind to it by its
  // user name while reading.
  TfrxUserDataSet carnets(nullptr);
  carnets.SetUserName(u"Carnets");
  report.DataSets().Add(&carnets);
  master->SetDataSet(&carnets);

  TfrxReport copy(nullptr);
  copy.DataSets().Add(&carnets);
  CopyThroughXML(report, copy);

  auto master2 = dynamic_cast<TfrxMasterData*>(copy.FindObject(u"MasterData1"));
  ASSERT_NE(master2, nullptr);
  // The child link is rebuilt by name to the copy's own Child1, not to the original object.
  EXPECT_EQ(master2->Child(), copy.FindObject(u"Child1"));
  // Bound again by the dataset's name.
  EXPECT_EQ(master2->DataSet(), &carnets);
  EXPECT_EQ(master2->Top(), 100);
  EXPECT_EQ(master2->Columns, 2);
  EXPECT_EQ(master2->RowCount(), 3);
  // The row count read back also sets the virtual dataset's record count.
  EXPECT_EQ(master2->VirtualDataSet()->RecordCount(), 3);
  EXPECT_EQ(master2->Filter, master->Filter);
  EXPECT_EQ(master2->FillType(), ftGlass);
  EXPECT_EQ(master2->FillGap()->Right, 3);
  EXPECT_TRUE(dynamic_cast<TfrxChild*>(copy.FindObject(u"Child1"))->StartNewPage);
  EXPECT_EQ(dynamic_cast<TfrxGroupHeader*>(copy.FindObject(u"GroupHeader1"))->Condition,
            group->Condition);
  EXPECT_TRUE(dynamic_cast<TfrxOverlay*>(copy.FindObject(u"Overlay1"))->PrintOnTop);
}

}  // namespace
