// Printing prepared pages through a recording printer: which sheets, which pages on them, in
// which order and with which printer parameters, in the four modes.
#include <gtest/gtest.h>

#include "print_fixture.h"
#include "report/frxPrintLayout.h"

namespace {

using Log = std::vector<String>;

// Each case gives a length A split into pieces of length B. For example, 221 over 210 leaves 11 mm
// and needs 2 tiles, while 220 leaves 10 mm and needs 1. Zero or negative lengths give 1, and an
// extreme ratio stops at 10000.
TEST(PrintLayout, TileCountsRoundUpFromElevenMillimetresAndAreAtLeastOne) {
  const struct {
    Extended A, B;
    int Count;
  } cases[] = {{297, 210, 2}, {420, 297, 2},  {297, 297, 1}, {420, 210, 2}, {214, 210, 1},
               {220, 210, 1}, {221, 210, 2},  {200, 210, 1}, {5, 210, 1},   {0, 210, 1},
               {-3, 210, 1},  {210, 0, 1},    {210, -10, 1}, {1e30, 1e-30, 10000}};
  for (const auto& c : cases) EXPECT_EQ(frxTileCount(c.A, c.B), c.Count) << c.A << " / " << c.B;

  // A4 pages on an A3 sheet: turned, the sheet takes two pages side by side.
  const TfrxTiles join = frxTileAreas(297, 420, 210, 297);
  EXPECT_TRUE(join.Turned);
  EXPECT_EQ(join.Across, 1);
  EXPECT_EQ(join.Down, 2);
  // Equal sizes are not turned and give one tile.
  const TfrxTiles same = frxTileAreas(210, 297, 210, 297);
  EXPECT_FALSE(same.Turned);
  EXPECT_EQ(same.Across * same.Down, 1);
}

TEST(Print, DefaultModeSetsParametersOnceAndPrintsASheetPerPage) {
  TPrintFixture f;
  f.Build(3);
  int afterPrint = 0;
  // Counts OnAfterPrintReport calls so the test can check it fires once per print, not once per
  // page.
  struct THandler : TObject {
    int* Count;
    void AfterPrint(TObject*) { ++*Count; }
  } handler;
  handler.Count = &afterPrint;
  f.Report.OnAfterPrintReport = TNotifyEvent(&handler, &THandler::AfterPrint);
  ASSERT_TRUE(f.Pages.Print());
  // Parameters are sent once before BeginDoc because every page shares one paper and bin. Each
  // page then gets its own BeginPage and EndPage pair.
  EXPECT_EQ(f.Log, (Log{u"SetPrintParams 9 210.00 297.00 0 bin 7 duplex 0 copies 1", u"BeginDoc",
                        u"BeginPage", u"Draw 0 copy 1", u"EndPage", u"BeginPage", u"Draw 1 copy 1",
                        u"EndPage", u"BeginPage", u"Draw 2 copy 1", u"EndPage", u"EndDoc"}));
  EXPECT_EQ(afterPrint, 1);
  // The copy number is back at 0 once printing ends.
  EXPECT_EQ(f.Pages.FCopyNo, 0);
  // In the default mode each page is drawn at scale 1 with no offset.
  for (const auto& draw : f.Pages.Geometry) {
    EXPECT_EQ(draw.ScaleX, 1);
    EXPECT_EQ(draw.OffsetX, 0);
  }
}

TEST(Print, PageListsOddEvenAndReverseChooseThePages) {
  const struct {
    const char16_t* PageNumbers;
    TfrxPrintPages Which;
    bool Reverse;
    Log Drawn;
  } cases[] = {
      {u"2,9", ppAll, false, {u"Draw 1 copy 1"}},
      {u"", ppAll, true, {u"Draw 2 copy 1", u"Draw 1 copy 1", u"Draw 0 copy 1"}},
      {u"", ppEven, false, {u"Draw 1 copy 1"}},
      {u"", ppOdd, false, {u"Draw 0 copy 1", u"Draw 2 copy 1"}},
      {u"3,1-2", ppAll, true, {u"Draw 1 copy 1", u"Draw 0 copy 1", u"Draw 2 copy 1"}},
      {u"2-5", ppAll, false, {u"Draw 1 copy 1", u"Draw 2 copy 1"}},
      {u"3,1-2", ppOdd, true, {u"Draw 0 copy 1", u"Draw 2 copy 1"}},
      {u"1-2", ppEven, false, {u"Draw 1 copy 1"}},
      {u"  ", ppAll, false, {u"Draw 0 copy 1", u"Draw 1 copy 1", u"Draw 2 copy 1"}},
  };
  for (const auto& c : cases) {
    TPrintFixture f;
    f.Build(3);
    f.Report.PrintOptions().PageNumbers = c.PageNumbers;
    f.Report.PrintOptions().PrintPages = c.Which;
    f.Report.PrintOptions().Reverse = c.Reverse;
    ASSERT_TRUE(f.Pages.Print());
    EXPECT_EQ(f.Calls(u"Draw"), c.Drawn) << StringToUtf8(c.PageNumbers) << " " << int(c.Which);
    // A selection that draws nothing would also open no document, which is why EndDoc is tied to
    // Drawn.
    EXPECT_EQ(f.Count(u"EndDoc"), c.Drawn.empty() ? 0 : 1);
  }
}

// "7-5" and a range past the last page list no number; they must not read as "every page". Nor
// may the odd or even pages of a range that holds none print nothing without a word.
TEST(Print, ARangeThatSelectsNoPageIsReportedAndReachesNoPrinter) {
  // Each case shows the box text for a selection that holds no page, with the odd/even choice
  // named when it applies.
  const struct {
    int Pages;
    const char16_t* PageNumbers;
    TfrxPrintPages Which;
    const char16_t* Box;
  } cases[] = {
      {3, u"7-5", ppAll, u"Page range: 7-5"},
      {3, u"4-6", ppAll, u"Page range: 4-6"},
      {3, u"5-", ppAll, u"Page range: 5-"},
      {3, u"5", ppAll, u"Page range: 5"},
      {3, u"-5", ppAll, u"Page range: -5"},
      {0, u"", ppAll, u"Page range: All pages"},
      {3, u"1", ppEven, u"Page range: 1 (Even pages)"},
      {3, u"1,3", ppEven, u"Page range: 1,3 (Even pages)"},
      {3, u"2", ppOdd, u"Page range: 2 (Odd pages)"},
      {1, u"", ppEven, u"Page range: All pages (Even pages)"},
      {0, u"", ppOdd, u"Page range: All pages"},
  };
  for (const auto& c : cases) {
    TPrintFixture f;
    f.Build(c.Pages);
    f.Report.PrintOptions().PageNumbers = c.PageNumbers;
    f.Report.PrintOptions().PrintPages = c.Which;
    EXPECT_FALSE(f.Pages.Print());
    EXPECT_EQ(f.ErrorBoxes, Log{c.Box});
    // Nothing reaches the printer: not even parameters are set.
    EXPECT_EQ(f.Log, Log{}) << StringToUtf8(c.PageNumbers);
    // The user's range text is left as it was entered, and the copy number is 0.
    EXPECT_EQ(f.Report.PrintOptions().PageNumbers, c.PageNumbers);
    EXPECT_EQ(f.Pages.FCopyNo, 0);
  }
}

TEST(Print, CollatedDuplexCopiesEachEndWithABlankBackAndUncollatedCopiesGoToThePrinter) {
  {
    TPrintFixture f;
    f.Build(3);
    f.Report.PrintOptions().Copies = 3;
    f.Report.PrintOptions().Duplex = dmVertical;
    ASSERT_TRUE(f.Pages.Print());
    // Three copies of three pages in collated duplex make 12 sheets. Each copy is 3 printed pages
    // plus 1 blank back, so that the next copy starts on a new sheet, and there are still 9 draws.
    EXPECT_EQ(f.Count(u"BeginPage"), 12);
    EXPECT_EQ(f.Calls(u"Draw").size(), 9u);
    // Collated copies repeat the whole document, so the fourth draw is page 0 of copy 2.
    EXPECT_EQ(f.Calls(u"Draw")[3], u"Draw 0 copy 2");
    // The copies are produced by the print loop, so the printer is told 1 copy and duplex 1.
    EXPECT_EQ(f.Calls(u"SetPrintParams"),
              Log{u"SetPrintParams 9 210.00 297.00 0 bin 7 duplex 1 copies 1"});
    EXPECT_EQ(f.Count(u"BeginDoc"), 1);
    EXPECT_EQ(f.Count(u"EndDoc"), 1);
    // The options come back as they were.
    EXPECT_EQ(f.Report.PrintOptions().Copies, 3);
  }
  {
    TPrintFixture f;
    f.Build(3);
    f.Report.PrintOptions().Copies = 3;
    // Uncollated copies are handed to the printer as copies 3, so each page is sent once.
    f.Report.PrintOptions().Collate = false;
    ASSERT_TRUE(f.Pages.Print());
    EXPECT_EQ(f.Count(u"BeginPage"), 3);
    EXPECT_EQ(f.Calls(u"SetPrintParams"),
              Log{u"SetPrintParams 9 210.00 297.00 0 bin 7 duplex 0 copies 3"});
  }
}

TEST(Print, BinsAndPaperChangesSetNewParameters) {
  TPrintFixture f;
  // Bin 2 applies to the first page from this source page and BinOtherPages 4 to the ones after
  // it. The other page uses bin 7 as logged, and each change sends new parameters.
  f.Page->Bin = 2;
  f.Page->BinOtherPages = 4;
  auto a5 = new TfrxReportPage(&f.Report);
  a5->CreateUniqueName();
  a5->SetPaperSize(11);
  f.Pages.Initialize();
  f.Pages.BeginPass();
  f.Pages.AddSourcePage(f.Page);
  f.Pages.AddSourcePage(a5);
  for (TfrxReportPage* page : {f.Page, f.Page, a5}) f.Pages.AddPage(page);
  f.Pages.Finish();
  ASSERT_TRUE(f.Pages.Print());
  EXPECT_EQ(f.Calls(u"SetPrintParams"),
            (Log{u"SetPrintParams 9 210.00 297.00 0 bin 2 duplex 0 copies 1",
                 u"SetPrintParams 9 210.00 297.00 0 bin 4 duplex 0 copies 1",
                 u"SetPrintParams 11 148.00 210.00 0 bin 7 duplex 0 copies 1"}));
}

TEST(Print, NoPrinterADialogCancelledOrAnInvalidPrinterPrintNothing) {
  {
    TPrintFixture f;
    f.Build(1);
    // Without a physical printer, Print shows the box and sends nothing.
    f.Printers.Physical = false;
    EXPECT_FALSE(f.Pages.Print());
    EXPECT_EQ(f.ErrorBoxes, Log{u"No printers installed on your system"});
    EXPECT_TRUE(f.Log.empty());
  }
  {
    TPrintFixture f;
    f.Build(1);
    f.Report.PrintOptions().ShowDialog = true;
    // A cancelled dialog prints nothing and restores the options it changed, including ShowDialog.
    f.DialogAnswer = false;
    EXPECT_FALSE(f.Pages.Print());
    EXPECT_EQ(f.DialogsShown, 1);
    EXPECT_EQ(f.Report.PrintOptions().Copies, 1);
    EXPECT_TRUE(f.Report.PrintOptions().ShowDialog);
    EXPECT_TRUE(f.Log.empty());
  }
  {
    TPrintFixture f;
    f.Build(1);
    f.Report.PrintOptions().ShowDialog = true;
    // A duplex mode chosen in the dialog is sent as duplex 2 and is left in the options
    // afterwards.
    f.DialogDuplex = dmHorizontal;
    EXPECT_TRUE(f.Pages.Print());
    EXPECT_EQ(f.Calls(u"SetPrintParams"),
              Log{u"SetPrintParams 9 210.00 297.00 0 bin 7 duplex 2 copies 1"});
    // The dialog's choice stays: restoring the options leaves the duplex mode alone.
    EXPECT_EQ(f.Report.PrintOptions().Duplex, dmHorizontal);
  }
  {
    TPrintFixture f;
    f.Build(1);
    // An invalid printer shows its box and never begins a document, yet Print still returns true.
    f.Printers.Printer_.SetInitialized(false);
    EXPECT_TRUE(f.Pages.Print());
    EXPECT_EQ(f.ErrorBoxes, Log{u"Printer selected is not valid"});
    EXPECT_TRUE(f.Calls(u"Begin").empty());
  }
}

TEST(Print, TerminatingAbortsThePrinter) {
  TPrintFixture f;
  f.Build(3);
  struct THandler : TObject {
    TfrxReport* Report;
    // Setting Terminated from OnPrintPage stops the run after the first draw. The printer is
    // aborted instead of the document being ended, even though a second copy was asked for.
    void PrintPage(TfrxReportPage*, int) { Report->Terminated = true; }
  } handler;
  handler.Report = &f.Report;
  f.Report.OnPrintPage = TfrxPrintPageEvent(&handler, &THandler::PrintPage);
  f.Report.PrintOptions().Copies = 2;
  ASSERT_TRUE(f.Pages.Print());
  EXPECT_EQ(f.Calls(u"Draw"), Log{u"Draw 0 copy 1"});
  EXPECT_EQ(f.Count(u"Abort"), 1);
  EXPECT_EQ(f.Count(u"EndDoc"), 0);
}

TEST(Print, ScaleModeStretchesAnA5PageOverAnA4Sheet) {
  TPrintFixture f;
  f.Page->SetPaperSize(11);
  f.Build(1);
  f.Report.PrintOptions().PrintMode = pmScale;
  f.Report.PrintOptions().PrintOnSheet = 9;
  ASSERT_TRUE(f.Pages.Print());
  // Scale mode first sets view parameters for the target sheet, then print parameters for that
  // sheet.
  EXPECT_EQ(f.Calls(u"Set"), (Log{u"SetViewParams 9 0.00 0.00 0",
                                   u"SetPrintParams 9 210.00 297.00 0 bin 7 duplex 0 copies 1"}));
  ASSERT_EQ(f.Pages.Geometry.size(), 1u);
  const auto& draw = f.Pages.Geometry[0];
  // Each axis is stretched by the ratio of sheet to page: 210/148 is about 1.419 across and
  // 297/210 is about 1.414 down. PrintScale and FPrintScale take the vertical ratio.
  EXPECT_NEAR(draw.ScaleX, 210.0L / 148, 1e-12);
  EXPECT_NEAR(draw.ScaleY, 297.0L / 210, 1e-12);
  EXPECT_NEAR(draw.PrintScale, 297.0L / 210, 1e-12);
  EXPECT_EQ(f.Pages.FPrintScale, 297.0L / 210);
}

TEST(Print, SplitModeTilesAnA3PageOverTwoLandscapeA4Sheets) {
  TPrintFixture f;
  f.Page->SetPaperSize(8);
  f.Build(1);
  f.Report.PrintOptions().PrintMode = pmSplit;
  f.Report.PrintOptions().PrintOnSheet = 9;
  ASSERT_TRUE(f.Pages.Print());
  // Split mode prints on the target sheet, with the 1 after the dimensions set where the 0 stands
  // in the untiled runs.
  EXPECT_EQ(f.Calls(u"SetPrintParams"),
            Log{u"SetPrintParams 9 210.00 297.00 1 bin 7 duplex 0 copies 1"});
  EXPECT_EQ(f.Count(u"BeginPage"), 2);
  ASSERT_EQ(f.Pages.Geometry.size(), 2u);
  // The offset is in pixels at 96 per 25.4 mm. 207 mm gives about 782.36 pixels upward.
  EXPECT_EQ(f.Pages.Geometry[0].OffsetY, 0);
  // The second sheet starts a splice (3 mm) above where the first ended.
  EXPECT_NEAR(f.Pages.Geometry[1].OffsetY, -(210 - 3) * 96 / 25.4L, 1e-9);
  EXPECT_EQ(f.Pages.Geometry[1].OffsetX, 0);
}

TEST(Print, JoinModePutsTwoA4PagesSideBySideOnALandscapeA3Sheet) {
  TPrintFixture f;
  f.Build(3);
  f.Report.PrintOptions().PrintMode = pmJoin;
  f.Report.PrintOptions().PrintOnSheet = 8;
  ASSERT_TRUE(f.Pages.Print());
  // Join mode sets view and print parameters for the larger sheet once, then puts pages 0 and 1 on
  // one sheet and page 2 alone on the next.
  EXPECT_EQ(f.Log, (Log{u"SetViewParams 8 0.00 0.00 0",
                        u"SetPrintParams 8 297.00 420.00 1 bin 7 duplex 0 copies 1", u"BeginDoc",
                        u"BeginPage", u"Draw 0 copy 1", u"Draw 1 copy 1", u"EndPage",
                        u"BeginPage", u"Draw 2 copy 1", u"EndPage", u"EndDoc"}));
  // The second page is shifted right by one page width: 210 mm at 96 pixels per 25.4 mm is about
  // 793.70 pixels.
  EXPECT_NEAR(f.Pages.Geometry[1].OffsetX, 210 * 96 / 25.4L, 1e-9);
  EXPECT_EQ(f.Pages.Geometry[1].OffsetY, 0);
}

TEST(Print, JoinModeCopiesArePrintedCopiesTimesInAll) {
  const struct {
    bool Collate;
    Log Drawn;
  } cases[] = {
      {true, {u"BeginPage", u"Draw 0 copy 1", u"Draw 1 copy 1", u"EndPage", u"BeginPage",
              u"Draw 0 copy 2", u"Draw 1 copy 2", u"EndPage"}},
      {false, {u"BeginPage", u"Draw 0 copy 1", u"Draw 0 copy 2", u"EndPage", u"BeginPage",
               u"Draw 1 copy 1", u"Draw 1 copy 2", u"EndPage"}},
  };
  // Collated copies repeat the whole sheet. Uncollated copies draw each page twice on the same
  // sheet. Both make two sheets in a single document.
  for (const auto& c : cases) {
    TPrintFixture f;
    f.Build(2);
    f.Report.PrintOptions().PrintMode = pmJoin;
    f.Report.PrintOptions().PrintOnSheet = 8;
    f.Report.PrintOptions().Copies = 2;
    f.Report.PrintOptions().Collate = c.Collate;
    ASSERT_TRUE(f.Pages.Print());
    Log sheets;
    // Keeps only draws and the BeginPage and EndPage entries, since these show what lands on each
    // sheet.
    for (const String& e : f.Log)
      if (e.starts_with(u"Draw") || e.ends_with(u"Page")) sheets.push_back(e);
    EXPECT_EQ(sheets, c.Drawn) << c.Collate;
    EXPECT_EQ(f.Count(u"BeginDoc"), 1);
    EXPECT_EQ(f.Count(u"EndDoc"), 1);
  }
}

TEST(Print, JoinModeOnASheetNarrowerThanAPagePutsOnePageOnEachSheet) {
  TPrintFixture f;
  f.Build(3);
  // The printer's paper becomes 5 by 297, narrower than a page. Sheet 256 then takes those
  // dimensions, as the view parameters show.
  f.Printers.Printer_.SetPaper(5, 297);
  f.Report.PrintOptions().PrintMode = pmJoin;
  f.Report.PrintOptions().PrintOnSheet = 256;
  ASSERT_TRUE(f.Pages.Print());
  EXPECT_EQ(f.Calls(u"SetViewParams"), Log{u"SetViewParams 256 5.00 297.00 0"});
  // No two pages fit side by side, so each page gets a sheet of its own.
  EXPECT_EQ(f.Count(u"BeginPage"), 3);
  EXPECT_EQ(f.Calls(u"Draw").size(), 3u);
}

}  // namespace
