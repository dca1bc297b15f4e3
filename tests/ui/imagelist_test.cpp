#include "ui/imagelist.h"

#include <gtest/gtest.h>

#include "base/filer.h"
#include "base/streams.h"
#include "ui/bitmap.h"
#include "ui/dib_surface.h"

namespace {

// Maps surface colours to letters so that drawn pictures compare as rows of text, with white as
// '.'.
const std::map<TColor, char> kImageListLegend = {{clWhite, '.'}, {clRed, 'r'}, {clBlue, 'b'}, {clLime, 'g'}};

// Two 4 x 4 pictures side by side on white: a red square in the first, a green one in the second.
void PaintStrip(TBitmap& strip) {
  strip.SetSize(8, 4);
  TCanvas* c = strip.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 8, 4));
  c->Brush()->SetColor(clRed);
  c->FillRect(Rect(1, 1, 3, 3));
  c->Brush()->SetColor(clLime);
  c->FillRect(Rect(5, 0, 7, 2));
}

void FillBlue(TDibSurface& s) {
  s.Canvas().Brush()->SetColor(clBlue);
  s.Canvas().FillRect(Rect(0, 0, s.Width(), s.Height()));
}

TEST(ImageList, AddMaskedCutsTheImageAndLeavesTheMaskColourOut) {
  TBitmap strip;
  PaintStrip(strip);
  TImageList list(nullptr, 4, 4);
  // Each Add returns the index of the first picture it adds; the two pictures from the first call
  // take 0 and 1, so the second call starts at 2.
  EXPECT_EQ(list.AddMasked(&strip, clWhite), 0);
  EXPECT_EQ(list.AddMasked(&strip, clWhite), 2);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(strip.Canvas()->Pixels(0, 0), clWhite);  // the caller's bitmap is not touched

  TDibSurface s(6, 4);
  FillBlue(s);
  // Picture 1 is the green one; its square sits at columns 1 and 2 and rows 0 and 1, so drawn at x
  // 1 it covers surface columns 2 and 3. White is left out, so blue shows everywhere else.
  list.Draw(s.Canvas(), 1, 0, 1);
  EXPECT_EQ(s.Picture(kImageListLegend), Rows({"bbggbb",
                                      "bbggbb",
                                      "bbbbbb",
                                      "bbbbbb"}));
}

TEST(ImageList, AddTakesAnExplicitMaskOrNone) {
  TBitmap strip;
  PaintStrip(strip);
  TBitmap mask;
  mask.SetMonochrome(true);
  mask.SetSize(8, 4);
  mask.Canvas()->Brush()->SetColor(clWhite);
  mask.Canvas()->FillRect(Rect(0, 0, 8, 4));
  mask.Canvas()->Brush()->SetColor(clBlack);
  // Black in the monochrome mask marks the pixels that are drawn.
  mask.Canvas()->FillRect(Rect(0, 0, 2, 4));  // only the left half of the first picture shows

  TImageList list(nullptr, 4, 4);
  EXPECT_EQ(list.Add(&strip, &mask), 0);
  EXPECT_EQ(list.Add(&strip, nullptr), 2);
  // With no image nothing is added, -1 is returned and the count stays at 4.
  EXPECT_EQ(list.Add(nullptr, nullptr), -1);
  EXPECT_EQ(list.Count(), 4);

  TDibSurface s(4, 4);
  FillBlue(s);
  list.Draw(s.Canvas(), 0, 0, 0);
  // Only columns 0 and 1 are drawn, white and red; the blue background shows in columns 2 and 3.
  EXPECT_EQ(s.Picture(kImageListLegend), Rows({"..bb",
                                      ".rbb",
                                      ".rbb",
                                      "..bb"}));
  // Without a mask, even the white pixels cover the earlier drawing.
  list.Draw(s.Canvas(), 0, 0, 2);
  EXPECT_EQ(s.Picture(kImageListLegend), Rows({"....",
                                      ".rr.",
                                      ".rr.",
                                      "...."}));
}

TEST(ImageList, MovesAndStoredPicturesKeepEachPicture) {
  TBitmap strip;
  PaintStrip(strip);
  TImageList list(nullptr, 4, 4);
  ASSERT_EQ(list.Add(&strip, nullptr), 0);
  list.Move(0, 1);  // the green picture first now
  // Moving to an index past the end leaves the order and the count of 2 unchanged.
  list.Move(0, 5);  // outside: nothing
  {
    TDibSurface moved(4, 4);
    FillBlue(moved);
    list.Draw(moved.Canvas(), 0, 0, 0);
    EXPECT_EQ(moved.Picture(kImageListLegend), Rows({".gg.",
                                            ".gg.",
                                            "....",
                                            "...."}));
  }
  TMemoryStream written;
  // The reader needs the class registered; it is unregistered again once the list has been read
  // back.
  RegisterClass(TImageList::StaticClass());
  TWriter(written).WriteRootComponent(&list);
  written.SetPosition(0);
  // Width 4 and the two pictures come from the stream, not from the constructor.
  TImageList again(nullptr);
  TReader(written).ReadRootComponent(&again);
  UnRegisterClass(TImageList::StaticClass());
  ASSERT_EQ(again.Count(), 2);
  EXPECT_EQ(again.Width(), 4);
  TDibSurface s(4, 4);
  FillBlue(s);
  again.Draw(s.Canvas(), 0, 0, 0);
  EXPECT_EQ(s.Picture(kImageListLegend), Rows({".gg.",
                                      ".gg.",
                                      "....",
                                      "...."}));
}

}  // namespace
