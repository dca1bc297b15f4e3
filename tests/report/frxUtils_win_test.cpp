// The bitmap routines of the shared report routines.
#include "report/frxUtils_win.h"

#include <gtest/gtest.h>

#include "ui/dib_surface.h"

namespace {

// Character for each colour in the text pictures that s.Picture builds; every expected picture in
// these tests uses only these five letters and '*'.
const std::map<TColor, char> kLegend = {
    {clWhite, '.'}, {clRed, 'r'}, {clBlue, 'b'}, {clLime, 'g'}, {clYellow, 'y'}};

// Sets the brush colour before filling and leaves it set on the canvas afterwards.
void Fill(TCanvas& canvas, const TRect& rect, TColor color) {
  canvas.Brush()->SetColor(color);
  canvas.FillRect(rect);
}

// A bitmap of `width` x `height` on white with `color` over `area`.
std::unique_ptr<TBitmap> Picture(int width, int height, const TRect& area, TColor color) {
  // White goes down first and the area over it, so an empty area such as Rect(0, 0, 0, 0) leaves
  // an all-white bitmap.
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(width, height);
  Fill(*bitmap->Canvas(), Rect(0, 0, width, height), clWhite);
  Fill(*bitmap->Canvas(), area, color);
  return bitmap;
}

// Resets the whole surface to blue so that every pixel a routine under test leaves alone shows as
// 'b'.
void FillBlue(TDibSurface& s) { Fill(s.Canvas(), Rect(0, 0, s.Width(), s.Height()), clBlue); }

// Whether a picture matches a pattern in which '*' stands for any pixel: halftone scaling blends
// the pixels where two colours meet.
::testing::AssertionResult Matches(const std::string& picture, const std::string& pattern) {
  // Pictures of different lengths fail at once; otherwise the loop stops at the first position
  // where the pattern has neither '*' nor the picture's character.
  bool same = picture.size() == pattern.size();
  for (size_t i = 0; same && i < picture.size(); ++i)
    same = pattern[i] == '*' || pattern[i] == picture[i];
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\n" << picture << "\ndoes not match\n" << pattern;
}

// The expected greys agree with 150 plus the channel sum divided by nine and rounded to the
// nearest integer: (10, 20, 31) sums to 61, and 61 / 9 is 6.78, giving 157, while (1, 1, 2) gives
// 4 / 9, which rounds to 0, giving 150.
TEST(BitmapRoutines, GreyIsAThirdOfTheMeanPlus150) {
  struct Case {
    TColor color;
    int grey;
  } cases[] = {
      {RGB(0, 0, 0), 150},      {RGB(255, 255, 255), 235}, {RGB(30, 60, 90), 170},
      {RGB(10, 20, 31), 157},   {RGB(1, 1, 2), 150},       {RGB(255, 0, 0), 178},
  };
  // The same cases run on 24-bit and on 32-bit bitmaps.
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    // One row with one pixel per case, so pixel i holds case i.
    bitmap.SetSize(std::size(cases), 1);
    for (size_t i = 0; i < std::size(cases); ++i)
      bitmap.Canvas()->SetPixels(static_cast<int>(i), 0, cases[i].color);
    MakeBitmapGrey(&bitmap);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const TColor expected = RGB(cases[i].grey, cases[i].grey, cases[i].grey);
      EXPECT_EQ(bitmap.Canvas()->Pixels(static_cast<int>(i), 0), expected) << i << " " << format;
    }
  }
  // An indexed bitmap could not hold the greys.
  TBitmap indexed;
  indexed.SetPixelFormat(pf8bit);
  indexed.SetSize(2, 1);
  // Pixel 1 is never set; its expected grey 235 is white's, so the check relies on a new bitmap
  // reading as white.
  indexed.Canvas()->SetPixels(0, 0, clBlack);
  MakeBitmapGrey(&indexed);
  // The routine turns the 8-bit bitmap into a 24-bit one before writing the greys.
  EXPECT_EQ(indexed.PixelFormat(), pf24bit);
  EXPECT_EQ(indexed.Canvas()->Pixels(0, 0), RGB(150, 150, 150));
  EXPECT_EQ(indexed.Canvas()->Pixels(1, 0), RGB(235, 235, 235));
  // A null bitmap must simply return.
  MakeBitmapGrey(nullptr);
}

TEST(BitmapRoutines, StripsAreCutIntoMaskedAndGreyTiles) {
  // 400 by 16 in 16 by 16 tiles gives 400 / 16 = 25 tiles in one row, added to both lists.
  auto strip = Picture(400, 16, Rect(0, 0, 0, 0), clWhite);
  TImageList main(nullptr, 16, 16);
  TImageList grey(nullptr, 16, 16);
  CutBitmapIntoImageList(strip.get(), 16, 16, &main, &grey);
  EXPECT_EQ(main.Count(), 25);
  EXPECT_EQ(grey.Count(), 25);

  // Tiles go row by row; a tile is taken while its top lies inside the bitmap. The second tile
  // holds a red square; the white around it is left out, in colour and in grey.
  auto sheet = Picture(32, 20, Rect(20, 4, 24, 8), clRed);
  // With tiles of 16, tops 0 and 16 both lie inside the 20 rows and lefts 0 and 16 inside the 32
  // columns, so 4 tiles; the red square at (20, 4)-(24, 8) sits at (4, 4)-(8, 8) in the second
  // tile.
  TImageList tiles(nullptr, 16, 16);
  TImageList greyTiles(nullptr, 16, 16);
  CutBitmapIntoImageList(sheet.get(), 16, 16, &tiles, &greyTiles);
  EXPECT_EQ(tiles.Count(), 4);
  // With no grey list only the main list grows, from 4 to 8.
  CutBitmapIntoImageList(sheet.get(), 16, 16, &tiles, nullptr);
  EXPECT_EQ(tiles.Count(), 8);
  EXPECT_EQ(greyTiles.Count(), 4);

  TDibSurface s(16, 16);
  FillBlue(s);
  // Index 1 is the second tile; 4 x 4 = 16 red pixels and the other 240 left blue show that the
  // white was masked out.
  tiles.Draw(s.Canvas(), 0, 0, 1);
  EXPECT_EQ(s.Count(Rect(4, 4, 8, 8), clRed), 16);
  EXPECT_EQ(s.Count(Rect(0, 0, 16, 16), clBlue), 256 - 16);
  FillBlue(s);
  greyTiles.Draw(s.Canvas(), 0, 0, 1);
  // 178 is the grey of pure red from the first test.
  EXPECT_EQ(s.Count(Rect(4, 4, 8, 8), RGB(178, 178, 178)), 16);
  EXPECT_EQ(s.Count(Rect(0, 0, 16, 16), clBlue), 256 - 16);
}

TEST(BitmapRoutines, TransparentDrawingLeavesTheKeyColourOut) {
  // White except a red column at x = 1, rows 0 and 1; drawn at (1, 1) it lands at x = 2, rows 1
  // and 2.
  auto bitmap = Picture(3, 3, Rect(1, 0, 2, 2), clRed);
  TDibSurface s(5, 4);
  FillBlue(s);
  DrawBitmapTransparent(s.Canvas(), 1, 1, bitmap.get());
  EXPECT_EQ(s.Picture(kLegend), Rows({"bbbbb",
                                      "bbrbb",
                                      "bbrbb",
                                      "bbbbb"}));
  // A null bitmap draws nothing: of the 20 pixels the 2 red stay and 18 remain blue.
  DrawBitmapTransparent(s.Canvas(), 0, 0, nullptr);
  EXPECT_EQ(s.Count(Rect(0, 0, 5, 4), clBlue), 18);
}

TEST(BitmapRoutines, StretchingFillsTheRectangleAndRestoresTheMode) {
  // Four quadrants of 2 x 2 pixels, doubled.
  auto bitmap = Picture(4, 4, Rect(0, 0, 2, 2), clRed);
  // With the red fill this leaves red top left, lime bottom right and white in the other two
  // quadrants.
  Fill(*bitmap->Canvas(), Rect(2, 2, 4, 4), clLime);
  // The device-dependent and the device-independent routine must give the same picture.
  for (auto stretch : {&StretchBitmapDDB, &StretchBitmapDIB}) {
    TDibSurface s(10, 10);
    FillBlue(s);
    // The stretch mode is read before the call so the check after it can show the routine put it
    // back.
    const int mode = ::GetStretchBltMode(s.DC());
    stretch(s.DC(), Rect(1, 1, 9, 9), bitmap.get());
    EXPECT_EQ(::GetStretchBltMode(s.DC()), mode);
    // Each 2 x 2 quadrant becomes 4 x 4 inside (1, 1)-(9, 9); the '*' in column 4 and row 4 mark
    // the blended seams.
    EXPECT_TRUE(Matches(s.Picture(kLegend), Rows({"bbbbbbbbbb",
                                                  "brrr*....b",
                                                  "brrr*....b",
                                                  "brrr*....b",
                                                  "b********b",
                                                  "b...*ggggb",
                                                  "b...*ggggb",
                                                  "b...*ggggb",
                                                  "b...*ggggb",
                                                  "bbbbbbbbbb"})));
    stretch(s.DC(), Rect(0, 0, 10, 10), nullptr);
    // Only the 36 border pixels outside the 8 x 8 rectangle are blue, so nothing was drawn outside
    // the rectangle and the null call painted nothing.
    EXPECT_EQ(s.Count(Rect(0, 0, 10, 10), clBlue), 36);
  }
}

TEST(BitmapRoutines, StretchedTransparentDrawingKeepsTheCanvasUnderTheKeyColour) {
  // Left half red, right half yellow; yellow is the transparent colour. An indexed bitmap's
  // colour table holds colours, not palette indexes, on the device-independent path too.
  auto bitmap = Picture(4, 4, Rect(0, 0, 2, 4), clRed);
  Fill(*bitmap->Canvas(), Rect(2, 0, 4, 4), clYellow);
  auto indexed = std::make_unique<TBitmap>();
  // The copy is taken before its format changes to 8 bits, so both hold the same red and yellow
  // halves.
  indexed->Assign(bitmap.get());
  indexed->SetPixelFormat(pf8bit);
  // Every pairing of the 24-bit and the indexed picture with the two paths.
  for (auto [picture, useDIB] : {std::pair{bitmap.get(), false}, std::pair{bitmap.get(), true},
                                 std::pair{indexed.get(), false}, std::pair{indexed.get(), true}}) {
    TDibSurface s(10, 10);
    FillBlue(s);
    Fill(s.Canvas(), Rect(6, 1, 9, 3), clWhite);  // a mark of what the canvas showed before
    // Red source columns 0-1 stretch to device columns 1-4, column 4 a seam; where yellow maps,
    // columns 5-8, the blue and the white mark must show through.
    DrawTransparentStretched(s.Canvas(), Rect(1, 1, 9, 9), picture, useDIB, clYellow);
    EXPECT_TRUE(Matches(s.Picture(kLegend), Rows({"bbbbbbbbbb",
                                                  "brrr*b...b",
                                                  "brrr*b...b",
                                                  "brrr*bbbbb",
                                                  "brrr*bbbbb",
                                                  "brrr*bbbbb",
                                                  "brrr*bbbbb",
                                                  "brrr*bbbbb",
                                                  "brrr*bbbbb",
                                                  "bbbbbbbbbb"})))
        << useDIB << " " << picture->PixelFormat();
    const std::string before = s.Picture(kLegend);
    // A null picture must leave the surface exactly as it was.
    DrawTransparentStretched(s.Canvas(), Rect(1, 1, 9, 9), nullptr, useDIB, clYellow);
    EXPECT_EQ(s.Picture(kLegend), before);
  }
}

TEST(BitmapRoutines, GraphicsKeepTheirTransparencyOnEveryPath) {
  struct Case {
    bool transparent, highQuality, printing;
  } cases[] = {
      {false, false, false}, {false, true, false}, {false, false, true},
      {true, false, false},  {true, true, false},  {true, false, true},
  };
  // White on the left, red on the right: white is the key colour given and the bitmap's own.
  auto bitmap = Picture(2, 2, Rect(1, 0, 2, 2), clRed);
  // Three cases each for transparent and opaque drawing: plain, high quality and printing; scaled
  // into (1, 0)-(5, 2), white covers device columns 1-2 and red 3-4, column 2 a possible blend.
  for (const Case& c : cases) {
    TDibSurface s(6, 2);
    FillBlue(s);
    DrawGraphicScaled(s.Canvas(), Rect(1, 0, 5, 2), bitmap.get(), clWhite, c.transparent,
                      c.highQuality, c.printing);
    // Transparent drawing must show blue where white was; opaque drawing keeps the white at column
    // 1.
    EXPECT_TRUE(Matches(s.Picture(kLegend), c.transparent ? Rows({"bb*rrb", "bb*rrb"})
                                                          : Rows({"b.*rrb", "b.*rrb"})))
        << c.transparent << c.highQuality << c.printing;
  }
}

}  // namespace
