// Shapes, lines, pictures and page backgrounds drawn on a 96-dpi bitmap at scale 1, checked by
// pixels; pictures loaded from streams by signature and from file links, sizing their view; the
// base printable component, which has no drawing of its own.
#include "report/frxShapes.h"

#include <gtest/gtest.h>

#include "base/scratch_dir.h"
#include "base/streams.h"
#include "report/frxClass.h"
#include "report/frxPages.h"
#include "report/frxPNGObject_win.h"
#include "report/frxPictureView.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/icon.h"
#include "ui/picture.h"

namespace {

// A paper colour none of the drawn colours share, so Paper tells untouched pixels from painted
// ones.
constexpr TColor kShapesPaper = TColor(0x00F0E0D0);

struct TShapesSheet {
  TBitmap Bitmap;
  TShapesSheet(int width, int height) {
    // A 24-bit bitmap reads back the exact colours written, so comparisons with clRed and clBlack
    // hold.
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(width, height);
    Canvas()->Brush()->SetColor(kShapesPaper);
    Canvas()->FillRect(Rect(0, 0, width, height));
  }
  TCanvas* Canvas() { return Bitmap.Canvas(); }
  TColor At(int x, int y) { return Canvas()->Pixels(x, y); }
  bool Paper(int x, int y) { return At(x, y) == kShapesPaper; }
};

TEST(ShapeDrawing, RoundedCornersFollowCurve) {
  // Curve 0 still rounds: CornerSize(1) gives 10 for it and 20 for curve 2, so (2, 2) is red only
  // with the smaller corner, while the sheet corner (0, 0) stays paper and the centre (50, 20) is
  // filled in both.
  for (int curve : {0, 2}) {
    TShapesSheet sheet(120, 60);
    TfrxShapeView shape(nullptr);
    shape.Shape = skRoundRectangle;
    shape.Curve = curve;
    shape.SetColor(clRed);
    shape.SetBounds(0, 0, 100, 40);
    shape.Draw(sheet.Canvas(), 1, 1, 0, 0);
    EXPECT_EQ(shape.CornerSize(1), curve == 0 ? 10 : 20);
    // (2, 2) lies inside a corner of 10 × 10 and outside one of 20 × 20.
    EXPECT_EQ(sheet.At(2, 2), curve == 0 ? clRed : kShapesPaper) << curve;
    EXPECT_TRUE(sheet.Paper(0, 0));
    EXPECT_EQ(sheet.At(50, 20), clRed);
  }
}

TEST(ShapeDrawing, GradientsStayInsideEllipsesAndTriangles) {
  for (TfrxShapeKind kind : {skEllipse, skTriangle}) {
    TShapesSheet sheet(120, 80);
    TfrxShapeView shape(nullptr);
    shape.Shape = kind;
    shape.SetFillType(ftGradient);
    // The cast relies on SetFillType(ftGradient) having replaced Fill with a gradient fill.
    auto gradient = static_cast<TfrxGradientFill*>(shape.Fill());
    gradient->SetStartColor(clRed);
    gradient->SetEndColor(clBlue);
    shape.SetBounds(10, 10, 100, 60);
    shape.Draw(sheet.Canvas(), 1, 1, 0, 0);
    // Both points lie inside the bounding box 10..110 × 10..70 but outside an ellipse and a
    // triangle, while (60, 55) is inside both, so the gradient is clipped to the outline.
    for (TPoint corner : {Point(12, 12), Point(107, 12)})
      EXPECT_TRUE(sheet.Paper(corner.X, corner.Y)) << static_cast<int>(kind) << " " << corner.X;
    EXPECT_FALSE(sheet.Paper(60, 55)) << static_cast<int>(kind);
  }
}

// With fsDouble and width 2 the inner outline sits two widths, 4 pixels, inside: outer at x 10,
// inner at 14; the interior at 20 stays paper, and drawing leaves the frame style and bounds as
// they were set.
TEST(ShapeDrawing, DoubleFramesDrawTheInnerOutlineTwoWidthsInside) {
  TShapesSheet sheet(120, 80);
  TfrxShapeView shape(nullptr);
  shape.Frame()->SetStyle(fsDouble);
  shape.Frame()->SetWidth(2);
  shape.SetBounds(10, 10, 80, 50);
  shape.Draw(sheet.Canvas(), 1, 1, 0, 0);
  // Along the middle row: the outer outline at 10, paper, the inner one at 14.
  EXPECT_EQ(sheet.At(10, 35), clBlack);
  EXPECT_TRUE(sheet.Paper(12, 35));
  EXPECT_EQ(sheet.At(14, 35), clBlack);
  EXPECT_TRUE(sheet.Paper(20, 35));
  EXPECT_EQ(shape.Frame()->Style(), fsDouble);
  EXPECT_EQ(shape.Left(), 10);
  EXPECT_EQ(shape.Width(), 80);
}

TEST(LineDrawing, DiagonalsAndFrameSides) {
  TShapesSheet sheet(760, 40);
  TfrxLineView line(nullptr);
  line.Diagonal = true;
  line.Frame()->SetWidth(3);
  // A diagonal of height 0 runs along y 20 from x 10 to 712, so FY1 equals FY; the 3-pixel pen is
  // black at 711 but leaves y 26 paper.
  line.SetBounds(10, 20, 702, 0);
  line.Draw(sheet.Canvas(), 1, 1, 0, 0);
  EXPECT_EQ(line.FY1, line.FY);
  EXPECT_EQ(line.FFrameWidth, 3);
  EXPECT_EQ(sheet.At(300, 20), clBlack);
  EXPECT_EQ(sheet.At(711, 20), clBlack);
  EXPECT_TRUE(sheet.Paper(300, 26));
  // A line that is not diagonal and has zero height is drawn as the top frame side, and drawing it
  // keeps Typ as ftTop.
  TfrxLineView side(nullptr);
  side.SetBounds(10, 20, 702, 0);
  side.Draw(sheet.Canvas(), 1, 1, 0, 30);
  EXPECT_EQ(side.Frame()->Typ(), TfrxFrameTypes{ftTop});
}

TEST(LineDrawing, SolidAndOpenArrowHeads) {
  for (bool solid : {true, false}) {
    TShapesSheet sheet(140, 40);
    TfrxLineView line(nullptr);
    // Only ArrowSolid differs between runs, so the pixel inside the head separates a filled head
    // from an outline.
    line.ArrowEnd = true;
    line.ArrowSolid = solid;
    line.SetBounds(10, 20, 100, 0);
    line.Draw(sheet.Canvas(), 1, 1, 0, 0);
    // Inside the head (110, 20), (90, 15), (90, 25), off the line and the wings.
    EXPECT_EQ(sheet.At(96, 22), solid ? clBlack : kShapesPaper) << solid;
    // The wing's back corner.
    EXPECT_EQ(sheet.At(90, 15), clBlack) << solid;
    EXPECT_TRUE(sheet.Paper(85, 10));
  }
}

// A bitmap file of `width` × `height` pixels, all red.
Bytes RedBitmapFile(int width, int height) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  // The bytes are copied out before the stream is destroyed, giving a complete bitmap file,
  // headers included.
  const auto* data = static_cast<const std::uint8_t*>(stream.Memory());
  return Bytes(data, data + stream.Size());
}

std::int32_t LoadInto(TfrxPictureView& view, const Bytes& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // Returns LoadPictureFromStream's result code, frxPictureLoaded or frxPictureUnknown in these
  // tests.
  return view.LoadPictureFromStream(stream);
}

TEST(PictureLoading, BitmapsBehindADatabaseHeader) {
  Bytes picture = RedBitmapFile(30, 20);
  // The header is 1, 0, 0, 1 then the picture's byte length in four little-endian bytes; a length
  // of 1000 is stored as 232, 3, 0, 0.
  Bytes headed = {1, 0, 0, 1, 0, 0, 0, 0};
  const auto length = static_cast<std::uint32_t>(picture.size());
  for (int i = 0; i < 4; ++i) headed[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
  headed.insert(headed.end(), picture.begin(), picture.end());
  TfrxPictureView view(nullptr);
  EXPECT_EQ(LoadInto(view, headed), frxPictureLoaded);
  ASSERT_NE(dynamic_cast<TBitmap*>(view.Picture()->Graphic()), nullptr);
  EXPECT_EQ(view.Picture()->Width(), 30);
  EXPECT_TRUE(view.PictureChanged());

  // One more than the real length makes the header disagree with the data that follows, so nothing
  // loads and the view's picture is left empty.
  headed[4] += 1;
  EXPECT_EQ(LoadInto(view, headed), frxPictureUnknown);
  EXPECT_EQ(view.Picture()->Graphic(), nullptr);
}

TEST(PictureLoading, AutoSizeTakesThePicturesSize) {
  TfrxPictureView view(nullptr);
  // With AutoSize the view takes the picture's pixel size, here 164 × 190.
  view.SetAutoSize(true);
  EXPECT_EQ(LoadInto(view, RedBitmapFile(164, 190)), frxPictureLoaded);
  EXPECT_EQ(view.Width(), 164);
  EXPECT_EQ(view.Height(), 190);
}

TEST(PictureLoading, PngBlobsAreTheEnginesPngPicturesAndSaveTheirOwnBytes) {
  TMemoryStream file;
  file.LoadFromFile(AsciiToString(std::string(VELMORA_TEST_DATA) + "/png/valid/c6d8n_7x5.png"));
  const auto* data = static_cast<const std::uint8_t*>(file.Memory());
  const Bytes png(data, data + file.Size());
  TfrxPictureView view(nullptr);
  EXPECT_EQ(LoadInto(view, png), frxPictureLoaded);
  ASSERT_NE(dynamic_cast<TPNGObject*>(view.Picture()->Graphic()), nullptr);
  EXPECT_EQ(view.Picture()->Width(), 7);
  TMemoryStream saved;
  view.Picture()->Graphic()->SaveToStream(saved);
  const auto* savedData = static_cast<const std::uint8_t*>(saved.Memory());
  // Saving returns the file's exact bytes, so a PNG blob is stored unchanged.
  EXPECT_EQ(Bytes(savedData, savedData + saved.Size()), png);
  // Stored pictures naming the engine's class are read by it (registered at start-up).
  EXPECT_EQ(TPicture::FindClassName(u"TPNGObject"), TPNGObject::StaticClass());
}

TEST(PictureDrawing, StretchedWithItsAspectAndCentred) {
  TShapesSheet sheet(120, 120);
  TfrxPictureView view(nullptr);
  ASSERT_EQ(LoadInto(view, RedBitmapFile(200, 100)), frxPictureLoaded);
  // A 200 × 100 picture centred in a 100 × 100 view keeps its 2:1 aspect at 100 × 50, occupying
  // rows 25 to 74: rows 20 and 80 stay paper, 26 and 73 are red.
  view.Center = true;
  view.SetBounds(0, 0, 100, 100);
  view.Draw(sheet.Canvas(), 1, 1, 0, 0);
  EXPECT_TRUE(sheet.Paper(50, 20));
  EXPECT_EQ(sheet.At(50, 26), clRed);
  EXPECT_EQ(sheet.At(50, 73), clRed);
  EXPECT_TRUE(sheet.Paper(50, 80));
}

TEST(PictureLoading, FileLinksExpandTheirExpressions) {
  TScratchDir dir;
  const Bytes picture = RedBitmapFile(12, 8);
  {
    TFileStream file(dir / u"logo7.bmp", fmCreate);
    file.WriteBuffer(picture.data(), static_cast<std::int64_t>(picture.size()));
  }
  TfrxPictureView view(nullptr);
  view.FileLink = dir / u"logo[Office].bmp";
  // [Office] in the link is replaced by the calc's value 7, naming logo7.bmp; [Other] becomes 0
  // and names logo0.bmp, which was never written.
  const TfrxCalc calc = [](const String& expression) {
    return expression == u"Office" ? Variant(7) : Variant(0);
  };
  view.GetData(calc);
  EXPECT_EQ(view.Picture()->Width(), 12);
  // A file that is not there empties the picture.
  view.FileLink = dir / u"logo[Other].bmp";
  view.GetData(calc);
  EXPECT_EQ(view.Picture()->Graphic(), nullptr);
}

TEST(PageDrawing, TheBackgroundFillsThePrintableArea) {
  TShapesSheet sheet(120, 120);
  TfrxReportPage page(nullptr);
  // Each side is 100 pixels and the margins 10 and 20 pixels, so the printable area spans 10 to
  // 80: x 8 and 82 stay paper, 11 and 78 are red.
  page.SetSizeAndDimensions(256, 100 / frxPixelsPerMM, 100 / frxPixelsPerMM);
  page.LeftMargin = page.TopMargin = 10 / frxPixelsPerMM;
  page.RightMargin = page.BottomMargin = 20 / frxPixelsPerMM;
  TBitmap red;
  red.SetPixelFormat(pf24bit);
  red.SetSize(10, 10);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(Rect(0, 0, 10, 10));
  page.BackgroundView()->Picture()->SetGraphic(&red);
  page.Draw(sheet.Canvas(), 1, 1, 0, 0);
  EXPECT_TRUE(sheet.Paper(8, 50));
  EXPECT_EQ(sheet.At(11, 50), clRed);
  EXPECT_EQ(sheet.At(78, 78), clRed);
  EXPECT_TRUE(sheet.Paper(82, 50));
  // Printing leaves out a background that is not printable.
  TShapesSheet printed(120, 120);
  page.BackPicturePrintable = false;
  page.SetIsPrinting(true);
  page.Draw(printed.Canvas(), 1, 1, 0, 0);
  EXPECT_TRUE(printed.Paper(50, 50));
}

TEST(ComponentDrawing, TheBasePrintableComponentRaisesTheAbstractError) {
  TfrxReportComponent component(nullptr);
  TShapesSheet sheet(8, 8);
  // ADD_FAILURE records a failure only if Draw returns; the catch checks the message of the
  // expected exception.
  try {
    component.Draw(sheet.Canvas(), 1, 1, 0, 0);
    ADD_FAILURE() << "drew";
  } catch (const EAbstractError& e) {
    EXPECT_EQ(e.Message(), u"Abstract Error");
  }
}

}  // namespace

TEST(PictureLoading, ReportXmlKeepsAPicturesData) {
  // A report is saved to XML and read back around every run: a picture lost there would print
  // only on the first run.
  TfrxReport report(nullptr);
  auto* page = new TfrxReportPage(&report);
  page->SetName(u"Page1");
  auto* view = new TfrxPictureView(page);
  view->SetName(u"Picture1");
  ASSERT_EQ(LoadInto(*view, RedBitmapFile(30, 20)), frxPictureLoaded);
  TMemoryStream xml;
  report.SaveToStream(xml);
  const std::string text(reinterpret_cast<const char*>(xml.Memory()), static_cast<size_t>(xml.Size()));
  // Dumping the first 400 characters on failure shows what was written in place of the picture.
  EXPECT_NE(text.find("Picture.PropData=\""), std::string::npos) << text.substr(0, 400);

  TfrxReport copy(nullptr);
  xml.SetPosition(0);
  // Rewinding is needed, since saving left the position at the end.
  copy.LoadFromStream(xml);
  auto* twin = dynamic_cast<TfrxPictureView*>(copy.FindObject(u"Picture1"));
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->Picture()->Width(), 30);
  EXPECT_EQ(twin->Picture()->Height(), 20);
}

// The page background and both flags set to false come back from XML, and BackPictureVisible,
// never changed, reads true after loading.
TEST(PictureLoading, ReportXmlKeepsAPagesBackground) {
  TfrxReport report(nullptr);
  auto* page = new TfrxReportPage(&report);
  page->SetName(u"Page1");
  ASSERT_EQ(LoadInto(*page->BackgroundView(), RedBitmapFile(30, 20)), frxPictureLoaded);
  page->BackPictureStretched = false;
  page->BackPicturePrintable = false;
  TMemoryStream xml;
  report.SaveToStream(xml);
  const std::string text(reinterpret_cast<const char*>(xml.Memory()), static_cast<size_t>(xml.Size()));
  EXPECT_NE(text.find("BackPicture.PropData=\""), std::string::npos) << text.substr(0, 400);

  TfrxReport copy(nullptr);
  xml.SetPosition(0);
  copy.LoadFromStream(xml);
  auto* twin = dynamic_cast<TfrxReportPage*>(copy.FindObject(u"Page1"));
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->BackPicture()->Width(), 30);
  EXPECT_EQ(twin->BackPicture()->Height(), 20);
  EXPECT_FALSE(twin->BackPictureStretched);
  EXPECT_FALSE(twin->BackPicturePrintable);
  EXPECT_TRUE(twin->BackPictureVisible);
}
