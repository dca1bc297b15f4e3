// Drawing prepared pages, read back by pixels: mirrored margins, the paper's clip on screens and
// the visibility of views per output.
#include <gtest/gtest.h>

#include "print_fixture.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/picture.h"

namespace {

constexpr TColor kBlack = TColor(0x000000);
constexpr TColor kWhite = TColor(0xFFFFFF);

// A white 96-dpi bitmap of the given size.
std::unique_ptr<TBitmap> WhiteBitmap(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(width, height);
  bitmap->Canvas()->Brush()->SetColor(kWhite);
  bitmap->Canvas()->FillRect(TRect{0, 0, width, height});
  return bitmap;
}

// The first column of row `y` that is black; -1 when none.
int FirstBlack(TCanvas* canvas, int y, int width) {
  for (int x = 0; x < width; ++x)
    if (canvas->Pixels(x, y) == kBlack) return x;
  return -1;
}

struct TDrawFixture : TPrintFixture {
  TDrawFixture() {
    Memo->SetColor(kBlack);
    Memo->SetText(u"");
  }
  // The memo's row on the page: band top 40 plus the top margin.
  static constexpr int kMemoRow = 40 + 38 + 5;
};

TEST(DrawPage, MirroredMarginsSwapOnPagesWithAnOddIndex) {
  TDrawFixture f;
  f.Page->MirrorMargins = true;
  f.Page->LeftMargin = 10;
  f.Page->RightMargin = 30;
  f.Build(2);
  for (int index : {0, 1}) {
    auto bitmap = WhiteBitmap(900, 1200);
    f.Pages.DrawPage(index, bitmap->Canvas(), 1, 1, 0, 0);
    EXPECT_EQ(FirstBlack(bitmap->Canvas(), TDrawFixture::kMemoRow, 900), index == 0 ? 38 : 113)
        << index;
  }
  // The page keeps its own margins afterwards.
  EXPECT_EQ(f.Pages.GetPage(1)->LeftMargin, 10);
}

TEST(DrawPage, AScreenCanvasIsClippedAtThePapersEdge) {
  TDrawFixture f;
  f.Memo->SetBounds(600, 0, 400, 20);
  f.Build(1);
  auto bitmap = WhiteBitmap(1200, 1200);
  f.Pages.DrawPage(0, bitmap->Canvas(), 1, 1, 0, 0);
  TCanvas* canvas = bitmap->Canvas();
  EXPECT_EQ(canvas->Pixels(700, TDrawFixture::kMemoRow), kBlack);
  EXPECT_EQ(canvas->Pixels(790, TDrawFixture::kMemoRow), kBlack);
  EXPECT_EQ(canvas->Pixels(800, TDrawFixture::kMemoRow), kWhite);
  EXPECT_EQ(canvas->Pixels(1000, TDrawFixture::kMemoRow), kWhite);
  // The canvas's own clip is back: drawing afterwards reaches past the paper.
  canvas->Brush()->SetColor(kBlack);
  canvas->FillRect(TRect{1100, 0, 1110, 10});
  EXPECT_EQ(canvas->Pixels(1105, 5), kBlack);
}

TEST(DrawPage, ViewsAreDrawnOnlyForTheOutputsTheirVisibilityNames) {
  const struct {
    TfrxVisibilityTypes Visibility;
    bool OnScreen, OnPrinter;
  } cases[] = {
      {{vsPreview, vsExport, vsPrint}, true, true},
      {{vsExport, vsPrint}, false, true},
      {{vsPreview}, true, false},
  };
  for (const auto& c : cases) {
    TDrawFixture f;
    f.Memo->SetVisibility(c.Visibility);
    f.Build(1);
    auto bitmap = WhiteBitmap(900, 1200);
    f.Pages.DrawPage(0, bitmap->Canvas(), 1, 1, 0, 0);
    EXPECT_EQ(FirstBlack(bitmap->Canvas(), TDrawFixture::kMemoRow, 900), c.OnScreen ? 38 : -1);

    ASSERT_TRUE(f.Pages.Print());
    ASSERT_EQ(f.Printers.Printer_.Sheets.size(), 1u);
    TBitmap& sheet = *f.Printers.Printer_.Sheets[0];
    EXPECT_EQ(FirstBlack(sheet.Canvas(), TDrawFixture::kMemoRow, sheet.Width()),
              c.OnPrinter ? 38 : -1);
  }
}

TEST(DrawPage, MemosShowThePageCountAndTheCopysName) {
  TDrawFixture f;
  auto total = new TfrxMemoView(f.Footer);
  total->CreateUniqueName();
  total->SetBounds(0, 0, 200, 20);
  total->SetText(u"[COPYNAME#] of [TOTALPAGES#]");
  f.Build(3);
  GlobalVariables().Set(u"CopyName2", u"Copy");
  f.Pages.FCopyNo = 2;
  auto bitmap = WhiteBitmap(900, 1200);
  f.Pages.DrawPage(1, bitmap->Canvas(), 1, 1, 0, 0);
  GlobalVariables().DeleteVariable(u"CopyName2");
  auto drawn = dynamic_cast<TfrxMemoView*>(f.Pages.GetPage(1)->FindObject(total->Name()));
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(Trim(drawn->Text()), u"Copy of 3");
}

TEST(DrawPage, SplitSheetsOverlapByTheSplice) {
  TDrawFixture f;
  f.Page->SetPaperSize(8);  // A3 over two landscape A4 sheets
  f.Band->SetTop(900);
  f.Build(1);
  f.Report.PrintOptions().PrintMode = pmSplit;
  f.Report.PrintOptions().PrintOnSheet = 9;
  ASSERT_TRUE(f.Pages.Print());
  auto& sheets = f.Printers.Printer_.Sheets;
  ASSERT_EQ(sheets.size(), 2u);
  // The memo stands at 900 + 38 on the page, below the first sheet (210 mm, 794 pixels high);
  // the second starts a splice of 3 mm above the first one's end.
  const int row = 900 + 38 + 5 - static_cast<int>((210 - 3) * 96 / 25.4);
  EXPECT_EQ(FirstBlack(sheets[1]->Canvas(), row, sheets[1]->Width()), 38);
  EXPECT_EQ(sheets[0]->Width(), 1123);
}

TEST(DrawPage, TheBackgroundPictureShowsAsItsFlagsSay) {
  constexpr TColor kRed = TColor(0x0000FF);
  TBitmap red;
  red.SetPixelFormat(pf24bit);
  red.SetSize(20, 10);
  red.Canvas()->Brush()->SetColor(kRed);
  red.Canvas()->FillRect(TRect{0, 0, 20, 10});
  const struct {
    bool Stretched, Printable;
  } cases[] = {{true, true}, {false, true}, {true, false}};
  for (const auto& c : cases) {
    TDrawFixture f;
    f.Page->BackPicture()->SetGraphic(&red);
    f.Page->BackPictureStretched = c.Stretched;
    f.Page->BackPicturePrintable = c.Printable;
    f.Build(1);
    // The prepared page carries the picture and its flags.
    auto bitmap = WhiteBitmap(900, 1200);
    f.Pages.DrawPage(0, bitmap->Canvas(), 1, 1, 0, 0);
    TCanvas* screen = bitmap->Canvas();
    EXPECT_EQ(screen->Pixels(42, 42), kRed) << "at the margin corner";
    EXPECT_EQ(screen->Pixels(30, 42), kWhite) << "not in the margin";
    EXPECT_EQ(screen->Pixels(600, 600), c.Stretched ? kRed : kWhite) << c.Stretched;
    EXPECT_EQ(screen->Pixels(70, 42), c.Stretched ? kRed : kWhite) << "own size is 20 x 10";

    ASSERT_TRUE(f.Pages.Print());
    TBitmap& sheet = *f.Printers.Printer_.Sheets.back();
    EXPECT_EQ(sheet.Canvas()->Pixels(42, 42), c.Printable ? kRed : kWhite) << c.Printable;
  }
}

}  // namespace
