// Dot-matrix reports: objects and bands on the character grid, the page's paper in whole cells,
// control characters from their codes, the text that fits an object, and the page's font style
// reaching the objects that follow it.
#include "report/frxDMPClass.h"

#include <gtest/gtest.h>

#include "report/frxRegistries.h"

namespace {

struct TDMPReport {
  TfrxReport Report{nullptr};
  TfrxDMPPage* Page = new TfrxDMPPage(&Report);
  TfrxMasterData* Band = new TfrxMasterData(Page);
};

// Each case sets one coordinate and reads it back, so the cases trace the grid of 9.6 by 17 units:
// text Left 15 becomes 2 columns (19.2), Height 26 becomes 2 rows (34), Top 8.5 rounds down to 0
// and Width 50 becomes 5 columns (48). Lines land half a cell past a grid line: Top 20 gives 17 +
// 8.5 = 25.5, and Left ±10 gives ±(9.6 + 4.8). Bands snap their Top, Height and Left to whole
// cells.
TEST(DotMatrix, ObjectsAndBandsSnapToTheGrid) {
  TDMPReport r;
  auto text = new TfrxDMPMemoView(r.Band);
  auto line = new TfrxDMPLineView(r.Band);
  const struct {
    TfrxComponent* Object;
    void (TfrxComponent::*Set)(Extended);
    Extended (TfrxComponent::*Get)() const;
    Extended Value, Expected;
  } cases[] = {
      {text, &TfrxComponent::SetLeft, &TfrxComponent::Left, 15, 19.2L},
      {text, &TfrxComponent::SetHeight, &TfrxComponent::Height, 26, 34},
      {text, &TfrxComponent::SetTop, &TfrxComponent::Top, 8.5L, 0},
      {text, &TfrxComponent::SetWidth, &TfrxComponent::Width, 50, 48},
      {line, &TfrxComponent::SetTop, &TfrxComponent::Top, 20, 25.5L},
      {line, &TfrxComponent::SetLeft, &TfrxComponent::Left, 10, 14.4L},
      {line, &TfrxComponent::SetLeft, &TfrxComponent::Left, -10, -14.4L},
      {r.Band, &TfrxComponent::SetTop, &TfrxComponent::Top, 20, 17},
      {r.Band, &TfrxComponent::SetHeight, &TfrxComponent::Height, 30, 34},
      {r.Band, &TfrxComponent::SetLeft, &TfrxComponent::Left, 5, 9.6L},
  };
  // The cases run in order on the same objects, so a later case starts from the bounds the earlier
  // ones left behind.
  for (const auto& c : cases) {
    (c.Object->*c.Set)(c.Value);
    EXPECT_NEAR((c.Object->*c.Get)(), c.Expected, 1e-12)
        << StringToUtf8(c.Object->ClassName()) << " " << static_cast<double>(c.Value);
  }
  // A right-aligned text at Left 15 ends up at one column (9.6) instead of the 19.2 from the first
  // case.
  text->SetAlign(baRight);
  text->SetLeft(15);
  EXPECT_NEAR(text->Left(), 9.6L, 1e-12);
  // SetBoundsDirect stores its values unsnapped, so the 1 and 4 come back as given.
  text->SetBoundsDirect(1, 2, 3, 4);
  EXPECT_EQ(text->Left(), 1);
  EXPECT_EQ(text->Height(), 4);
  // Off a dot-matrix page bands keep what they are given.
  TfrxReportPage page(nullptr);
  auto band = new TfrxMasterData(&page);
  band->SetTop(20);
  EXPECT_EQ(band->Top(), 20);
}

// A new dot-matrix page is 83 cells wide and 66 rows high, about 210.82 by 296.86 mm. A paper
// width of 100 mm holds 39 whole cells.
TEST(DotMatrix, APageIsWholeCells) {
  TfrxDMPPage page(nullptr);
  EXPECT_NEAR(page.PaperWidth() * frxPixelsPerMM, 83 * 9.6L, 1e-9);
  EXPECT_NEAR(page.PaperHeight() * frxPixelsPerMM, 66 * 17.0L, 1e-9);
  EXPECT_NEAR(page.PaperWidth(), 210.82L, 0.005);
  EXPECT_NEAR(page.PaperHeight(), 296.86L, 0.005);
  EXPECT_EQ(page.Font()->Name(), u"Courier New");
  EXPECT_EQ(page.Font()->Size(), 12);
  page.SetPaperWidth(100);
  EXPECT_NEAR(page.PaperWidth() * frxPixelsPerMM, 39 * 9.6L, 1e-9);
  // SetDefaults sets the left margin to one column and the top margin to one row.
  page.SetDefaults();
  EXPECT_NEAR(page.LeftMargin * frxPixelsPerMM, 9.6L, 1e-9);
  EXPECT_NEAR(page.TopMargin * frxPixelsPerMM, 17, 1e-9);
}

// A command is either a run of '#' decimal codes or pairs of hex digits. "1B4" keeps only the
// complete pair, an empty command gives an empty string, and a code that is not a number raises an
// Exception.
TEST(DotMatrix, CommandsGiveTheirControlCharacters) {
  TfrxDMPCommand command(nullptr);
  const struct {
    const char16_t* Command;
    String Expected;
  } cases[] = {{u"#27#64", String{27, 64}},
               {u"1B40", String{27, 64}},
               {u"1B4", String{27}},
               {u"#7", String{7}},
               {u"", String()}};
  for (const auto& c : cases) {
    command.Command = c.Command;
    EXPECT_EQ(command.ToChr(), c.Expected) << StringToUtf8(c.Command);
  }
  command.Command = u"#27#x";
  EXPECT_THROW(command.ToChr(), Exception);
}

// A 48 by 17 box holds 5 columns and 1 row, so only "abcde" fits. A 96 by 51 box holds 10 columns
// and 3 rows, which fits all three lines, each ending with CRLF.
TEST(DotMatrix, TheTextThatFits) {
  TfrxDMPMemoView text(nullptr);
  text.SetText(u"abcdefghij\r\nsecond\r\nthird");
  text.SetBoundsDirect(0, 0, 48, 17);
  EXPECT_EQ(text.GetoutBoundText(), u"abcde\r\n");
  text.SetBoundsDirect(0, 0, 96, 51);
  EXPECT_EQ(text.GetoutBoundText(), u"abcdefghij\r\nsecond\r\nthird\r\n");
  EXPECT_EQ(text.GapX(), 0);
  EXPECT_EQ(text.LineSpacing(), 1);
}

// A style set on the page reaches the band and any text that still uses its parent's font. A text
// given its own style stops using the parent font, keeps italic and does not get the page's bold.
TEST(DotMatrix, ThePageStyleReachesItsFollowers) {
  TDMPReport r;
  auto text = new TfrxDMPMemoView(r.Band);
  auto own = new TfrxDMPMemoView(r.Band);
  own->SetFontStyle({fsxItalic, fsxCondensed});
  r.Page->SetFontStyle({fsxBold});
  EXPECT_TRUE(r.Band->Font()->Style().Contains(fsBold));
  EXPECT_TRUE(text->Font()->Style().Contains(fsBold));
  EXPECT_EQ(text->FontStyle(), TfrxDMPFontStyles{fsxBold});
  EXPECT_FALSE(own->ParentFont());
  EXPECT_FALSE(own->Font()->Style().Contains(fsBold));
  EXPECT_TRUE(own->Font()->Style().Contains(fsItalic));
}

// Start-up registers the page class by name and lists each object in the dot-matrix category with
// its own button image.
TEST(DotMatrix, RegisteredAtStartUp) {
  EXPECT_EQ(GetClass(u"TfrxDMPPage"), TfrxDMPPage::StaticClass());
  const struct {
    TClass Class;
    int ImageIndex;
  } cases[] = {{TfrxDMPMemoView::StaticClass(), 2},
               {TfrxDMPLineView::StaticClass(), 5},
               {TfrxDMPCommand::StaticClass(), 21}};
  for (const auto& c : cases) {
    TfrxObjectItem* item = ReportObjects().FindClass(c.Class);
    ASSERT_NE(item, nullptr) << StringToUtf8(c.Class->ClassName());
    EXPECT_EQ(item->Category, TfrxObjectCategories{ctDMP});
    EXPECT_EQ(item->ButtonImageIndex, c.ImageIndex);
  }
}

}  // namespace
