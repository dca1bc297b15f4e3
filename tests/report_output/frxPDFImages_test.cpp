// Pictures in the PDF export: image records matched within a page, the raster plan of each kind
// of view, and the image and mask dictionaries.
#include "report_output/frxPDFImages.h"

#include <gtest/gtest.h>

namespace {

// RealBounds equals the view's own rectangle, so the plan has no widening; the tests change it to
// see the shifts.
TfrxPDFRasterView View(Extended left, Extended top, Extended width, Extended height) {
  TfrxPDFRasterView v;
  v.Left = left, v.Top = top, v.Width = width, v.Height = height;
  v.RealBounds = MakeReportRect(left, top, left + width, top + height);
  return v;
}

// Always placed at (40, 30), so a plan's draw offsets at scale 1 are -40 and -30; pw × ph is the
// graphic's pixel size.
TfrxPDFRasterView Picture(Extended width, Extended height, int pw, int ph) {
  TfrxPDFRasterView v = View(40, 30, width, height);
  v.IsPicture = true;
  v.PictureWidth = pw, v.PictureHeight = ph;
  return v;
}

}  // namespace

TEST(PDFImages, RecordsMatchWithinOnePageOnly) {
  TfrxPDFXObjects x;
  const TfrxPDFXObjectHash logo = ImageHash("logo"), mask = ImageHash("mask");
  EXPECT_EQ(x.FindXObject(logo), -1);
  // Indexes run from 0 in the order added, and FindXObject gives -1 for a hash not recorded.
  EXPECT_EQ(x.AddXObject(7, logo), 0);
  EXPECT_EQ(x.AddXObject(8, mask), 1);
  EXPECT_EQ(x.FindXObject(logo), 0);
  x.UseXObject(0);
  // A record used twice is still listed once, named "Im" with its index.
  x.UseXObject(0);
  EXPECT_EQ(x.PageResources(), "/XObject << /Im0 7 0 R >>");

  x.ResetXObjects();
  x.StartPage();
  EXPECT_FALSE(x.PageUsesXObjects());
  EXPECT_EQ(x.FindXObject(logo), -1);
  // After the reset and a new page the same hash is not found. Its new record takes index 2, since
  // indexes keep counting, so the names stay distinct across pages.
  EXPECT_EQ(x.AddXObject(12, logo), 2);  // a new name on the next page
  x.UseXObject(2);
  EXPECT_EQ(x.PageResources(), "/XObject << /Im2 12 0 R >>");
  EXPECT_EQ(ImageHash(""), ImageHash(std::string_view()));
}

TEST(PDFImages, ScaleAndBitmapOfEachKindOfView) {
  struct Case {
    const char* what;
    TfrxPDFRasterView view;
    bool transparency, printOptimized;
    int scale, width, height;
    Extended offsetX, offsetY;
  } cases[] = {
      {"memo with tags", [] { auto v = View(10, 20, 100.5, 20); v.IsMemo = true; return v; }(),
       false, false, 3, 302, 60, -30, -60},
      {"hatched memo",
       [] { auto v = View(10, 20, 100, 20); v.IsMemo = true; v.SolidOrClearBrush = false;
            return v; }(),
       false, false, 1, 100, 20, -10, -20},
      {"other view", View(10, 20, 50, 40), false, false, 1, 50, 40, -10, -20},
      {"other view printed finely", View(10, 20, 50, 40), false, true, 3, 150, 120, -30, -60},
      {"bar code", [] { auto v = View(10, 20, 50, 40); v.IsBarCode = true; return v; }(), false,
       false, 2, 100, 80, 2 - 20, -40},
      {"bar code printed finely",
       [] { auto v = View(10, 20, 50, 40); v.IsBarCode = true; return v; }(), false, true, 3, 150,
       120, -30, -60},
      {"stretched picture", Picture(328, 190, 164, 190), false, false, 1, 164, 190, -40, -30},
      {"transparent picture", [] { auto v = Picture(328, 190, 164, 190); v.Transparent = true;
                                   return v; }(),
       true, false, 1, 328, 190, -40, -30},
      {"transparent picture, transparency off",
       [] { auto v = Picture(328, 190, 164, 190); v.Transparent = true; return v; }(), false,
       false, 1, 164, 190, -40, -30},
      {"unstretched picture larger than its box",
       [] { auto v = Picture(100, 300, 164, 190); v.Stretched = false; return v; }(), false,
       false, 1, 100, 190, -40, -30},
  };
  for (const auto& c : cases) {
    const TfrxPDFRasterPlan plan = PlanRaster(c.view, c.transparency, c.printOptimized);
    EXPECT_EQ(plan.Scale, c.scale) << c.what;
    EXPECT_EQ(plan.BitmapWidth, c.width) << c.what;
    EXPECT_EQ(plan.BitmapHeight, c.height) << c.what;
    EXPECT_EQ(plan.DrawOffsetX, c.offsetX) << c.what;
    EXPECT_EQ(plan.DrawOffsetY, c.offsetY) << c.what;
  }
}

TEST(PDFImages, PlacedSizeKeepsThePicturesProportions) {
  struct Case {
    const char* what;
    TfrxPDFRasterView view;
    Extended width, height;
  } cases[] = {
      // A box twice as wide as the picture: the box's height, from the box's left.
      {"twice as wide", Picture(328, 190, 164, 190), 164, 190},
      {"twice as high", Picture(164, 380, 164, 190), 164, 190},
      {"aspect not kept", [] { auto v = Picture(328, 190, 164, 190); v.KeepAspectRatio = false;
                               return v; }(),
       328, 190},
      {"centred", [] { auto v = Picture(328, 190, 164, 190); v.Center = true; return v; }(), 328,
       190},
      {"unstretched, box larger",
       [] { auto v = Picture(328, 380, 164, 190); v.Stretched = false; return v; }(), 164, 190},
      {"no graphic size", Picture(328, 190, 0, 0), 0, 190},
  };
  for (const auto& c : cases) {
    const TfrxPDFRasterPlan plan = PlanRaster(c.view, false, false);
    EXPECT_EQ(plan.PlacedWidth, c.width) << c.what;
    EXPECT_EQ(plan.PlacedHeight, c.height) << c.what;
    EXPECT_EQ(plan.ox, 0) << c.what;
  }
}

TEST(PDFImages, PaintedRectangleWiderThanTheViewShiftsIt) {
  TfrxPDFRasterView v = View(10, 20, 50, 40);
  // The painted left edge of 6 lies 4 inside the view's 10, so ox is 4, the bitmap is 64 - 6 = 58
  // wide, and drawing shifts by -6.
  v.RealBounds = MakeReportRect(6, 20, 64, 60);  // 4 more on each side
  TfrxPDFRasterPlan plan = PlanRaster(v, false, false);
  EXPECT_EQ(plan.ox, 4);
  EXPECT_EQ(plan.BitmapWidth, 58);
  EXPECT_EQ(plan.DrawOffsetX, -6);
  // Widening only downwards leaves oy at 0 and makes the bitmap 68 - 20 = 48 high.
  v.RealBounds = MakeReportRect(10, 20, 60, 68);  // 8 more below
  plan = PlanRaster(v, false, false);
  EXPECT_EQ(plan.oy, 0);
  EXPECT_EQ(plan.BitmapHeight, 48);
  // A painted rectangle only half a unit high paints nothing.
  v.RealBounds = MakeReportRect(10, 20, 60, 20.5);
  EXPECT_TRUE(PlanRaster(v, false, false).PaintsNothing());
  // A stretched picture whose graphic has no pixels has nothing to encode.
  EXPECT_TRUE(PlanRaster(Picture(328, 190, 0, 0), false, false).PaintsNothing());
  EXPECT_FALSE(PlanRaster(Picture(328, 190, 1, 1), false, false).PaintsNothing());
}

TEST(PDFImages, ObjectDictionaries) {
  // The arguments are the object's number, width, height and stream length. Here the 6 bytes are
  // the 3 × 2 pixels at one 8-bit grey value each.
  EXPECT_EQ(SoftMaskObjectStart(5, 3, 2, 6),
            "5 0 obj\r\n<< /Type /XObject\r\n/Subtype /Image\r\n/Width 3\r\n/Height 2\r\n"
            "/ColorSpace /DeviceGray/Matte[ 0 0 0] \r\n/BitsPerComponent 8\r\n"
            "/Interpolate false\r\n /Length 6 >>\r\nstream\r\n");
  const std::string image = ImageObjectStart(6, 3, 2, 5, 100);
  EXPECT_NE(image.find("/Filter /DCTDecode\r\n/Width 3\r\n/Height 2\r\n/SMask 5 0 R\r\n"
                       "/Length 100\r\n>>\r\nstream\r\n"),
            std::string::npos);
  // A mask number of 0 leaves the /SMask entry out.
  EXPECT_EQ(ImageObjectStart(6, 3, 2, 0, 100).find("/SMask"), std::string::npos);
}
