/*
 * Draws on small device-independent surfaces through the canvas and reads the result back as pixel
 * counts or as rows of characters, one character per colour from a legend. The tests pin how the
 * canvas uses its pen, brush and font: where outlines and fills fall, which end points are left
 * out, how hatches repeat, clipping, text measurement, when GDI objects are selected again, copy
 * modes, thread locking and drawing bitmaps. A canvas without a device context must refuse to
 * draw.
 */
#include "ui/canvas.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/exceptions.h"
#include "ui/bitmap.h"
#include "ui/dib_surface.h"

namespace {

// Picture prints each pixel as the character for its colour here; a surface starts white, so
// untouched pixels show as '.'.
const std::map<TColor, char> kCanvasLegend = {
    {clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}, {clLime, 'g'}, {clYellow, 'y'}};

TEST(Canvas, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  TDibSurface s(7, 6);
  s.Canvas().Brush()->SetColor(clRed);
  // Right and bottom are exclusive: the black one-pixel outline covers columns 1 to 5 and rows 1
  // to 4, and the red fill is what lies inside it.
  s.Canvas().Rectangle(1, 1, 6, 5);
  EXPECT_EQ(s.Picture(kCanvasLegend), Rows({".......",
                                      ".#####.",
                                      ".#rrr#.",
                                      ".#rrr#.",
                                      ".#####.",
                                      "......."}));
}

TEST(Canvas, FillAndFrameUseTheBrushOnly) {
  TDibSurface s(6, 5);
  s.Canvas().Pen()->SetColor(clRed);  // never used
  s.Canvas().Brush()->SetColor(clBlue);
  // Columns 0 to 2 of rows 0 and 1 go blue.
  s.Canvas().FillRect(Rect(0, 0, 3, 2));
  s.Canvas().Brush()->SetColor(clLime);
  // The frame covers columns 2 to 5 and rows 1 to 4, and its top-left pixel at (2, 1) overwrites
  // the blue fill there.
  s.Canvas().FrameRect(Rect(2, 1, 6, 5));
  EXPECT_EQ(s.Picture(kCanvasLegend), Rows({"bbb...",
                                      "bbgggg",
                                      "..g..g",
                                      "..g..g",
                                      "..gggg"}));
}

TEST(Canvas, LinesExcludeTheirEndPointAndMoveThePen) {
  TDibSurface s(6, 4);
  TCanvas& c = s.Canvas();
  c.MoveTo(1, 1);
  // The end point is not drawn: black covers x 1 to 4 and the pen position becomes (5, 1).
  c.LineTo(5, 1);
  EXPECT_EQ(c.PenPos(), Point(5, 1));
  c.Pen()->SetColor(clRed);  // a changed pen is selected again before the next line
  c.LineTo(5, 3);
  EXPECT_EQ(s.Picture(kCanvasLegend), Rows({"......",
                                      ".####r",  // the second line starts on the first's end
                                      ".....r",
                                      "......"}));
}

TEST(Canvas, PenStylesWidthsAndModes) {
  TDibSurface s(12, 12);
  TCanvas& c = s.Canvas();
  c.Pen()->SetWidth(3);
  c.MoveTo(2, 2);
  c.LineTo(10, 2);
  // Rows 1 to 3 along the line; the round caps add a little at the ends only.
  EXPECT_EQ(s.Count(Rect(2, 1, 10, 4), clBlack), 3 * 8);
  EXPECT_EQ(s.Count(Rect(0, 0, 12, 1), clBlack) + s.Count(Rect(0, 4, 12, 5), clBlack), 0);

  c.Pen()->SetWidth(1);
  c.Pen()->SetStyle(psClear);
  c.Brush()->SetColor(clRed);
  // With the pen clear the fill covers only columns 0 to 2 and rows 6 to 8 of the 0 to 4 by 6 to
  // 10 box.
  c.Rectangle(0, 6, 4, 10);  // no outline: the fill stops a pixel short of the edges
  EXPECT_EQ(s.Picture(Rect(0, 6, 5, 10), kCanvasLegend), Rows({"rrr..",
                                                          "rrr..",
                                                          "rrr..",
                                                          "....."}));

  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetMode(pmXor);
  c.Pen()->SetColor(clWhite);
  c.MoveTo(6, 8);
  c.LineTo(12, 8);
  // White xor white is black, and the line reaches x 11, the last column, so six pixels turn
  // black.
  EXPECT_EQ(s.Picture(Rect(6, 8, 12, 9), kCanvasLegend), "######");
  c.MoveTo(6, 8);
  c.LineTo(12, 8);  // xor twice gives the background back
  EXPECT_EQ(s.Picture(Rect(6, 8, 12, 9), kCanvasLegend), "......");
}

TEST(Canvas, EllipseAndRoundRectStayInsideTheirBox) {
  TDibSurface s(24, 16);
  TCanvas& c = s.Canvas();
  c.Brush()->SetColor(clRed);
  c.Ellipse(2, 2, 22, 14);
  EXPECT_EQ(s.Pixel(12, 8), clRed);   // centre filled
  EXPECT_EQ(s.Pixel(12, 2), clBlack);  // outline touches the top and the left edge
  EXPECT_EQ(s.Pixel(2, 8), clBlack);
  EXPECT_EQ(s.Pixel(2, 2), clWhite);  // corners of the box stay clear
  EXPECT_EQ(s.Pixel(21, 13), clWhite);
  // Rows 0, 1, 14 and 15 lie outside the ellipse box: 24 times 4 white pixels.
  EXPECT_EQ(s.Count(Rect(0, 0, 24, 2), clWhite) + s.Count(Rect(0, 14, 24, 16), clWhite), 24 * 4);
  // Columns 22 and 23 lie right of the box's exclusive right edge: 2 times 16 white pixels.
  EXPECT_EQ(s.Count(Rect(22, 0, 24, 16), clWhite), 2 * 16);

  TDibSurface r(20, 12);
  r.Canvas().Brush()->SetColor(clBlue);
  // Corner ellipses 8 wide and 8 high keep the corner pixels (0, 0) and (19, 11) white, while the
  // middles of the edges carry the black outline.
  r.Canvas().RoundRect(0, 0, 20, 12, 8, 8);
  EXPECT_EQ(r.Pixel(0, 0), clWhite);
  EXPECT_EQ(r.Pixel(10, 0), clBlack);
  EXPECT_EQ(r.Pixel(0, 6), clBlack);
  EXPECT_EQ(r.Pixel(10, 6), clBlue);
  EXPECT_EQ(r.Pixel(19, 11), clWhite);
}

TEST(Canvas, PolygonFillsAndPolylineDoesNot) {
  TDibSurface s(12, 10);
  TCanvas& c = s.Canvas();
  c.Brush()->SetColor(clRed);
  const TPoint triangle[] = {{1, 8}, {10, 8}, {1, 1}};
  c.Polygon(triangle);
  EXPECT_EQ(s.Pixel(3, 6), clRed);
  // Vertices carry the black outline; (3, 6) is inside the triangle and (9, 2) outside it.
  EXPECT_EQ(s.Pixel(1, 1), clBlack);
  EXPECT_EQ(s.Pixel(10, 8), clBlack);
  EXPECT_EQ(s.Pixel(9, 2), clWhite);

  TDibSurface p(12, 10);
  p.Canvas().Brush()->SetColor(clRed);
  p.Canvas().Polyline(triangle);
  EXPECT_EQ(p.Count(Rect(0, 0, 12, 10), clRed), 0);
  // Polyline does not join the last point back to the first, so the side from (1, 1) to (1, 8) is
  // missing, and it never fills, so no red appears.
  EXPECT_EQ(p.Pixel(1, 5), clWhite);  // the closing side is not drawn
  EXPECT_EQ(p.Pixel(5, 8), clBlack);
}

TEST(Canvas, HatchesPaintOnlyTheirLinesInTheBrushColour) {
  // Each hatch repeats every 8 pixels; counting hatch pixels in an 8x8 cell pins the shape.
  const struct {
    TBrushStyle Style;
    int PerCell;
    bool UniformRows;
    bool UniformColumns;
  } cases[] = {
      {bsHorizontal, 8, true, false}, {bsVertical, 8, false, true}, {bsFDiagonal, 8, false, false},
      {bsBDiagonal, 8, false, false}, {bsCross, 15, false, false},  {bsDiagCross, 16, false, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Style);
    TDibSurface s(16, 16);
    s.Canvas().Brush()->SetColor(clRed);
    s.Canvas().Brush()->SetStyle(test.Style);
    s.Canvas().FillRect(Rect(0, 0, 16, 16));
    // Only the hatch colour and the untouched background occur.
    EXPECT_EQ(s.Count(Rect(0, 0, 16, 16), clRed) + s.Count(Rect(0, 0, 16, 16), clWhite), 256);
    EXPECT_EQ(s.Count(Rect(0, 0, 8, 8), clRed), test.PerCell);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(s.Pixel(x, y), s.Pixel(x + 8, y + 8));
    for (int i = 0; i < 8; ++i) {
      if (test.UniformRows) {
        // A row count that is a multiple of 8 in an 8-pixel row means each row is all hatch or
        // none.
        EXPECT_EQ(s.Count(Rect(0, i, 8, i + 1), clRed) % 8, 0);
      }
      if (test.UniformColumns) {
        EXPECT_EQ(s.Count(Rect(i, 0, i + 1, 8), clRed) % 8, 0);
      }
    }
  }
}

TEST(Canvas, ClippingKeepsDrawingInsideTheClipRegion) {
  TDibSurface s(10, 6);
  TCanvas& c = s.Canvas();
  ::IntersectClipRect(c.Handle(), 2, 1, 7, 4);
  // IntersectClipRect acts on the canvas's device context directly, and ClipRect reports the
  // result.
  EXPECT_EQ(c.ClipRect(), Rect(2, 1, 7, 4));
  c.Brush()->SetColor(clBlue);
  // The fill asks for the whole surface but lands only in columns 2 to 6 and rows 1 to 3.
  c.FillRect(Rect(0, 0, 10, 6));
  EXPECT_EQ(s.Picture(kCanvasLegend), Rows({"..........",
                                      "..bbbbb...",
                                      "..bbbbb...",
                                      "..bbbbb...",
                                      "..........",
                                      ".........."}));
  // A point outside the surface reads as CLR_INVALID instead of raising.
  EXPECT_EQ(c.Pixels(100, 0), TColor(CLR_INVALID));  // outside the surface
  EXPECT_EQ(c.Pixels(3, 2), clBlue);
}

TEST(Canvas, LiberationMonoMeasuresAndLandsWhereComputed) {
  TDibSurface s(200, 40);
  TCanvas& c = s.Canvas();
  c.Font()->SetName(u"Liberation Mono");
  c.Font()->SetHeight(-13);
  // Advance 1229/2048 of the em, 13 pixels: 7.8, rounded to 8.
  EXPECT_EQ(c.TextWidth(u"M"), 8);
  // Every character advances 8 pixels in this font at this size, so the 10 characters give 80 and
  // the seven-character string below gives 56.
  EXPECT_EQ(c.TextWidth(u"Velmora 12"), 80);
  EXPECT_EQ(c.TextWidth(u""), 0);
  TSize extent = c.TextExtent(u"Velmora");
  EXPECT_EQ(extent.cx, 56);
  EXPECT_EQ(extent.cy, 15);

  c.Brush()->SetColor(clYellow);
  c.TextOut(10, 5, u"Velmora");
  // TextOut moves the pen position right by the text's width, 56, keeping its y.
  EXPECT_EQ(c.PenPos(), Point(10 + 56, 5));
  TRect box = Bounds(10, 5, extent.cx, extent.cy);
  // The text cell is painted with the brush and the ink, and nothing outside it.
  EXPECT_EQ(s.Count(box, clWhite), 0);
  EXPECT_GT(s.Count(box, clBlack), 20);
  // Only the 56 by 15 text cell changes: 8000 minus 840 leaves 7160 white pixels.
  EXPECT_EQ(s.Count(Rect(0, 0, 200, 40), clWhite), 200 * 40 - 56 * 15);

  // A clear brush leaves the background; TextRect clips to its rectangle.
  TDibSurface t(60, 20);
  t.Canvas().Font()->Assign(c.Font());
  t.Canvas().Brush()->SetStyle(bsClear);
  // Six characters would need 48 pixels, but ink stays inside the 20-pixel-wide rectangle, and the
  // clear brush paints no background.
  t.Canvas().TextRect(Rect(0, 0, 20, 20), 0, 2, u"MMMMMM");
  EXPECT_EQ(t.Count(Rect(0, 0, 60, 20), clYellow), 0);
  EXPECT_GT(t.Count(Rect(0, 0, 20, 20), clBlack), 10);
  EXPECT_EQ(t.Count(Rect(20, 0, 60, 20), clBlack), 0);
}

TEST(Canvas, FontHandleFollowsTheProperties) {
  TFont font;
  font.SetStyle({fsBold, fsUnderline});
  font.SetHeight(-16);
  LOGFONTW lf{};
  ::GetObjectW(font.Handle(), sizeof(lf), &lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf.lfUnderline);
  EXPECT_EQ(lf.lfHeight, -16);
  font.SetHeight(-20);  // the handle made for -16 is dropped
  // Changing a property drops the GDI font made for the old one; Handle makes a new one on demand.
  EXPECT_FALSE(font.HandleAllocated());
  ::GetObjectW(font.Handle(), sizeof(lf), &lf);
  EXPECT_EQ(lf.lfHeight, -20);
}

TEST(Canvas, AChangedFontIsSelectedAgainOnlyWhenItsGdiFontDiffers) {
  TDibSurface s(90, 20);
  TCanvas& c = s.Canvas();
  c.Font()->SetName(u"Liberation Mono");
  c.Font()->SetHeight(-13);
  c.Font()->SetColor(clBlack);
  c.TextOut(0, 0, u"M");
  const HDC dc = c.Handle();
  const HGDIOBJ first = ::GetCurrentObject(dc, OBJ_FONT);
  TFont red;
  red.Assign(c.Font());
  red.SetColor(clRed);
  c.Font()->Assign(&red);
  c.TextOut(20, 0, u"M");
  // A colour change alone keeps the same GDI font selected, yet the new text is drawn in red.
  EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), first);
  EXPECT_GT(s.Count(Rect(20, 0, 40, 20), clRed), 5);
  EXPECT_EQ(s.Count(Rect(20, 0, 40, 20), clBlack), 0);
  // A font selected behind the canvas's back is replaced at the next text.
  ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
  c.Font()->SetColor(clBlue);
  c.TextOut(40, 0, u"M");
  // The stock font selected directly on the context is replaced by the canvas's own font at the
  // next text output.
  EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), first);
  EXPECT_EQ(c.TextWidth(u"MM"), 16);
  // Another size is another GDI font; the old one stays usable until then.
  c.Font()->SetHeight(-26);
  // Changing the height does not select anything by itself; the next measurement selects a new
  // font, which is wider: one character is now 16 pixels.
  EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), first);
  EXPECT_EQ(c.TextWidth(u"M"), 16);
  EXPECT_NE(::GetCurrentObject(dc, OBJ_FONT), first);
}

TEST(Canvas, PixelsAndCopyRectWithCopyModes) {
  TDibSurface a(4, 2);
  a.Canvas().SetPixels(0, 0, clRed);
  a.Canvas().SetPixels(1, 0, clBlue);
  EXPECT_EQ(a.Canvas().Pixels(0, 0), clRed);
  EXPECT_EQ(a.Canvas().Pixels(1, 0), clBlue);

  TDibSurface b(4, 2);
  b.Canvas().CopyRect(Rect(0, 0, 2, 1), &a.Canvas(), Rect(0, 0, 2, 1));
  b.Canvas().SetCopyMode(cmNotSrcCopy);
  // Not-source inverts the copied colours: red 0x0000FF becomes 0xFFFF00 and blue 0xFF0000 becomes
  // 0x00FFFF, yellow, giving 'c' and 'y'.
  b.Canvas().CopyRect(Rect(2, 0, 4, 1), &a.Canvas(), Rect(0, 0, 2, 1));
  b.Canvas().SetCopyMode(cmSrcCopy);
  // The source rectangle runs from x 1 back to x 0, one pixel wide and mirrored; stretched over
  // four columns it gives four blue pixels.
  b.Canvas().CopyRect(Rect(0, 1, 4, 2), &a.Canvas(), Rect(1, 0, 0, 1));  // stretched and mirrored
  EXPECT_EQ(b.Picture({{clRed, 'r'}, {clBlue, 'b'}, {TColor(0xFFFF00), 'c'}, {clYellow, 'y'}}),
            Rows({"rbcy", "bbbb"}));
}

TEST(Canvas, LockKeepsOtherThreadsOut) {
  TCanvas canvas;
  canvas.Lock();
  // The lock count is per owning thread; another thread's TryLock fails until every Lock has been
  // matched by an Unlock.
  canvas.Lock();  // re-entrant on the same thread
  EXPECT_EQ(canvas.LockCount(), 2);
  bool other = true;
  std::thread([&] { other = canvas.TryLock(); }).join();
  EXPECT_FALSE(other);
  canvas.Unlock();
  canvas.Unlock();
  std::thread([&] {
    other = canvas.TryLock();
    // The other thread unlocks what it took so the count ends at 0.
    if (other) canvas.Unlock();
  }).join();
  EXPECT_TRUE(other);
  EXPECT_EQ(canvas.LockCount(), 0);
}

TEST(Canvas, WithoutAContextDrawingRaises) {
  TCanvas canvas;
  try {
    // A TCanvas made without a device context refuses every drawing call with this message.
    canvas.LineTo(1, 1);
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), u"Canvas does not allow drawing");
  }
}

TEST(Canvas, DrawAndStretchDrawABitmap) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(2, 2);
  bitmap.Canvas()->SetPixels(0, 0, clRed);
  bitmap.Canvas()->SetPixels(1, 1, clBlue);
  TDibSurface s(8, 4);
  s.Canvas().Draw(0, 0, &bitmap);
  // Draw copies the 2x2 picture at its own size; StretchDraw doubles it into the 4x4 box at column
  // 2, so each pixel becomes a 2x2 block; Draw with null paints nothing.
  s.Canvas().StretchDraw(Rect(2, 0, 6, 4), &bitmap);
  s.Canvas().Draw(0, 2, nullptr);
  EXPECT_EQ(s.Picture(kCanvasLegend), Rows({"r.rr....",
                                      ".brr....",
                                      "....bb..",
                                      "....bb.."}));

  // A rectangle whose right lies left of its left mirrors the picture.
  TBitmap strip;
  strip.SetPixelFormat(pf32bit);
  strip.SetSize(2, 1);
  strip.Canvas()->SetPixels(0, 0, clRed);
  strip.Canvas()->SetPixels(1, 0, clBlue);
  TDibSurface m(12, 1);
  // The box from x 8 back to x 4 is 4 wide and mirrored, so red, blue becomes blue, blue, red,
  // red.
  m.Canvas().StretchDraw(Rect(8, 0, 4, 1), &strip);
  std::string row = m.Picture(kCanvasLegend);
  EXPECT_NE(row.find("bbrr"), std::string::npos) << row;
}

}  // namespace
