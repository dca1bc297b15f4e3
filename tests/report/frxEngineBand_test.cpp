// Printing one band: stretching to the text, shifting the objects below a growing one, and
// splitting a band across pages.
#include <set>

#include "engine_fixture.h"

namespace {

// Fixture with one master-data band, 40 high at top 0. Its row count of 1 makes it print once
// without any dataset.
struct OneBandReport : TEngineFixture {
  OneBandReport() {
    Band = AddBand<TfrxMasterData>(u"MasterData1", 0, 40);
    Band->SetRowCount(1);
  }
  TfrxMasterData* Band;
};

// The memo's texts on each prepared page, as lists of lines.
std::vector<std::vector<String>> LinesPerPage(TEngineFixture& r, const String& memo) {
  std::vector<std::vector<String>> result;
  for (int p = 0; p < r.PageCount(); ++p) {
    std::vector<String> lines;
    // One memo can leave several texts on a page, each holding several lines. Splitting every text
    // through TStringList flattens a page into one list of lines, so the pages can be joined and
    // compared with the source lines.
    for (const String& text : r.Texts(p, memo)) {
      TStringList list;
      list.SetText(text);
      for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    }
    result.push_back(lines);
  }
  return result;
}

// One fixture is run twice. The first run has an empty stretched band, expected to print 0 high.
// The second adds a memo at top 5 and 25 high, so the prepared band ends at 5 + 25 = 30 while the
// design keeps its 40.
TEST(EngineBand, AStretchedBandTakesTheHeightOfItsContent) {
  OneBandReport r;
  r.Band->Stretched = true;
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.Bands(0).at(0).Height, 0);

  r.AddMemo(r.Band, u"Memo1", u"x", 0, 5, 100, 25);
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.Bands(0).at(0).Height, 30);
  EXPECT_EQ(r.Band->Height(), 40);  // the design is left as it was
}

TEST(EngineBand, AGrowingMemoPushesTheObjectsBelowIt) {
  struct TCase {
    TfrxShiftMode Mode;
    Extended BelowTop;  // design top of the object below
    Extended Expected;
  };
  // The values -1 and -2 in Expected are markers, resolved below once the grown height is known.
  // smAlways at 30 expects 30 + grown - 20. smDontShift stays at 30. smWhenOverlapped at 30
  // overlaps and lands just under the grower. smWhenOverlapped at 300 does not overlap, so it
  // stays at 300.
  for (const TCase& c : {TCase{smAlways, 30, -1}, TCase{smDontShift, 30, 30},
                         TCase{smWhenOverlapped, 30, -2}, TCase{smWhenOverlapped, 300, 300}}) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    OneBandReport r;
    auto grower = r.AddMemo(r.Band, u"Grower", u"1\r\n2\r\n3\r\n4\r\n5\r\n6", 0, 0, 100, 20);
    grower->SetStretchMode(smActualHeight);
    auto below = r.AddMemo(r.Band, u"Below", u"b", 0, c.BelowTop, 100, 20);
    below->SetShiftMode(c.Mode);
    // The band is sized to end exactly at the bottom of the lower memo.
    r.Band->SetHeight(c.BelowTop + 20);
    ASSERT_TRUE(r.Run());
    std::map<String, Extended> tops;
    // The first object on the first prepared page is taken as the band. Its children are the
    // printed copies, keyed here by name.
    for (TfrxComponent* obj : r.Report.PreviewPages()->GetPage(0)->Objects().at(0)->Objects())
      tops[obj->Name()] = obj->Top();
    // CalcHeight after the run gives the height the six lines need. It must exceed the design 20,
    // or no shift could be seen.
    const Extended grown = grower->CalcHeight();
    ASSERT_GT(grown, 20);
    // -1: moved by the growth; -2: moved to just below the grown memo.
    const Extended expected = c.Expected == -1   ? c.BelowTop + grown - 20
                              : c.Expected == -2 ? grown
                                                 : c.Expected;
    EXPECT_NEAR(tops.at(u"Below"), expected, 0.0001);
  }
}

TEST(EngineBand, ObjectsAddedOrFreedBetweenRowsPrintAsTheBandHoldsThemThen) {
  // The band's handler adds a memo before row 2 and frees the first one before row 3: each row
  // prints the objects its band holds, filled for that row.
  TEngineFixture r;
  TTableDataSet* ds = r.AddDataSet(u"DS", {u"n"}, {{1}, {2}, {3}, {4}});
  auto master = r.AddBand<TfrxMasterData>(u"MasterData1", 0, 20);
  master->SetDataSet(ds);
  TfrxMemoView* first = r.AddMemo(master, u"First", u"[LINE#]");
  r.Report.OnBeforePrint = [&](TfrxReportComponent* sender) {
    if (sender != master) return;
    // RecNo counts from zero here, as the expectations show. The memo added at RecNo 1 first
    // prints in the second row, reading n=2.
    if (ds->RecNo() == 1) r.AddMemo(master, u"Added", u"n=[DS.\"n\"]", 100);
    // Deleting the memo is expected to take it out of the band, so rows 3 and 4 print only Added.
    if (ds->RecNo() == 2) delete first;
  };
  ASSERT_TRUE(r.Run()) << StringToUtf8(r.Report.Errors().Text());
  std::vector<std::set<String>> rows;
  for (const TPreparedBand& band : r.Bands(0)) {
    rows.emplace_back();
    // Only texts are compared, as sets, so the order of objects within a band does not matter.
    for (const auto& [name, text] : band.Texts) rows.back().insert(text);
  }
  EXPECT_EQ(rows, (std::vector<std::set<String>>{{u"1"}, {u"2", u"n=2"}, {u"n=3"}, {u"n=4"}}));
}

TEST(EngineSplit, ALongMemoContinuesOnTheNextPageWithNoLineLostOrRepeated) {
  OneBandReport r;
  r.Band->Stretched = true;
  r.Band->AllowSplit = true;
  String text;
  std::vector<String> all;
  // Every line, the last included, ends with CRLF.
  for (int i = 1; i <= 100; ++i) {
    all.push_back(u"Line " + IntToStr(i));
    text += all.back() + u"\r\n";
  }
  auto memo = r.AddMemo(r.Band, u"Memo1", text, 0, 0, 200, 20);
  memo->Font()->SetName(u"Courier New");
  memo->Font()->SetSize(10);
  memo->SetStretchMode(smActualHeight);
  ASSERT_TRUE(r.Run());
  const Extended measured = memo->CalcHeight();
  // If the memo fitted on one page there would be no split to check.
  ASSERT_GT(measured, kA4Height);
  ASSERT_EQ(r.PageCount(), 2);
  const std::vector<std::vector<String>> pages = LinesPerPage(r, u"Memo1");
  // The two pages joined must give back all 100 lines in order, with none dropped or doubled at
  // the cut.
  std::vector<String> joined = pages[0];
  joined.insert(joined.end(), pages[1].begin(), pages[1].end());
  EXPECT_EQ(joined, all);
  // The first part fills the whole page height. The second part must be at least what was left
  // over, measured - kA4Height.
  EXPECT_NEAR(r.Bands(0).at(0).Height, kA4Height, 0.0001);
  const Extended second = r.Bands(1).at(0).Height;
  EXPECT_GT(second, measured - kA4Height - 0.0001);
#ifdef _WIN32
  // Measured with the fonts of the Windows side: ten-point lines of a monospaced font.
  EXPECT_EQ(pages[0].size(), 68u);
  EXPECT_NEAR(measured, 1530, 0.0001);
  EXPECT_NEAR(second, 491.03019, 0.0001);
#endif
}

TEST(EngineSplit, LinesThatFillTheRoomExactlyStayOnTheirPage) {
  OneBandReport r;
  r.Band->Stretched = true;
  r.Band->AllowSplit = true;
  auto memo = r.AddMemo(r.Band, u"Memo1", {}, 0, 0, 200, 20);
  memo->SetStretchMode(smActualHeight);
  std::vector<String> all;
  String text;
  for (int i = 1; i <= 80; ++i) {
    all.push_back(u"Line " + IntToStr(i));
    text += all.back() + u"\r\n";
  }
  // A title that leaves the memo a room its lines fill exactly, which the text engine answers
  // like a room where no line fits.
  Extended title = 0;
  // Rooms from 300 up are tried until DrawPart, with the memo as high as the room, returns exactly
  // that height while some text is still left in Text(). The title height is then the page height
  // minus that room. SetText and InitPart restore the text and reset the split before each try. If
  // no room qualifies, title stays 0 and the assertion below stops the run.
  for (int room = 300; room < 900 && title == 0; ++room) {
    const Extended candidate = kA4Height - room;
    memo->SetText(text);
    memo->InitPart();
    // kA4Height - candidate is the room itself.
    memo->SetHeight(kA4Height - candidate);
    if (memo->DrawPart() == memo->Height() && !Trim(memo->Text()).empty()) title = candidate;
  }
  ASSERT_NE(title, 0);
  // The title pushes the data band down, so the memo starts with exactly the room found above.
  r.AddBand<TfrxReportTitle>(u"ReportTitle1", 500, title);
  // Restores the design text and height after the probing changed them.
  memo->SetText(text);
  memo->SetHeight(20);
  ASSERT_TRUE(r.Run());
  ASSERT_EQ(r.PageCount(), 2);
  const std::vector<std::vector<String>> pages = LinesPerPage(r, u"Memo1");
  // The lines that fill the room exactly must stay on the first page rather than all moving to the
  // second.
  EXPECT_FALSE(pages[0].empty());
  std::vector<String> joined = pages[0];
  joined.insert(joined.end(), pages[1].begin(), pages[1].end());
  EXPECT_EQ(joined, all);
}

TEST(EngineSplit, ALineTallerThanThePagePrintsClippedAndTheRunEnds) {
  OneBandReport r;
  r.Band->Stretched = true;
  r.Band->AllowSplit = true;
  // At font size 1000 each "W" line is taller than the page. One W is expected per page, and the
  // first part is cut to the page height.
  auto memo = r.AddMemo(r.Band, u"Memo1", u"W\r\nW", 0, 0, 200, 20);
  memo->Font()->SetSize(1000);
  memo->SetStretchMode(smActualHeight);
  ASSERT_TRUE(r.Run());
  ASSERT_EQ(r.PageCount(), 2);
  EXPECT_EQ(LinesPerPage(r, u"Memo1"),
            (std::vector<std::vector<String>>{{u"W"}, {u"W"}}));
  EXPECT_NEAR(r.Bands(0).at(0).Height, kA4Height, 0.0001);
}

TEST(EngineSplit, ABandTallerThanThePageIsSplitEvenWithoutBeingAllowedTo) {
  OneBandReport r;
  // The band is 1500 high and AllowSplit stays off. Bottom, at 1400, is expected on page 2 at 1400
  // - kA4Height, so positions continue from where the page was cut.
  r.Band->SetHeight(1500);
  r.AddMemo(r.Band, u"Top", u"a", 0, 0, 100, 20);
  r.AddMemo(r.Band, u"Bottom", u"b", 0, 1400, 100, 20);
  ASSERT_TRUE(r.Run());
  ASSERT_EQ(r.PageCount(), 2);
  EXPECT_EQ(r.Texts(0, u"Top"), std::vector<String>{u"a"});
  EXPECT_EQ(r.Texts(1, u"Bottom"), std::vector<String>{u"b"});
  EXPECT_NEAR(r.Report.PreviewPages()->GetPage(1)->Objects().at(0)->Objects().at(0)->Top(),
              1400 - kA4Height, 0.0001);
}

}  // namespace
