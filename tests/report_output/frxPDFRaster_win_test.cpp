// Views drawn for the PDF export: the key-colour mask of a transparent picture, no mask without
// transparency, and JPEG images that decode to the planned size and the view's colours.
#include "report_output/frxPDFRaster_win.h"

#include <gtest/gtest.h>

#include <set>

#include "report/frxPictureView.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/jpeg.h"
#include "ui/picture.h"
#include "ui/pngimage.h"

namespace {

// 20 × 10: the left half red, the right half white.
void HalfRed(TfrxPictureView& view) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(20, 10);
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(TRect{0, 0, 20, 10});
  bitmap.Canvas()->Brush()->SetColor(clRed);
  // Red is filled after the white, so it covers columns 0 to 9 and the white stays in columns 10
  // to 19.
  bitmap.Canvas()->FillRect(TRect{0, 0, 10, 10});
  view.Picture()->SetGraphic(&bitmap);
  // The bounds match the bitmap, so the raster is 20 × 10 unless a test resizes the view
  // afterwards.
  view.SetBounds(0, 0, 20, 10);
  view.Frame()->SetWidth(0);
}

std::unique_ptr<TJPEGImage> Decoded(const std::string& jpeg) {
  auto image = std::make_unique<TJPEGImage>();
  // Each character of the string becomes one byte of the stream, and the image is read from the
  // stream's start.
  TBytesStream stream(Bytes(jpeg.begin(), jpeg.end()));
  image->LoadFromStream(stream);
  return image;
}

TColor PixelOf(TJPEGImage& image, int x, int y) {
  TBitmap bitmap;
  // Assigning the decoded JPEG to a bitmap lets single pixels be read through its canvas.
  bitmap.Assign(&image);
  return bitmap.Canvas()->Pixels(x, y);
}

// Compares the channels at shifts 0, 8 and 16, each allowed to differ by up to 24 because JPEG
// coding is lossy; e.g. 0x0A10F0 is near clRed 0x0000FF, since its differences are 15, 16 and 10.
bool Near(TColor a, TColor b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 24) return false;
  return true;
}

}  // namespace

TEST(PDFRaster, ATransparentPictureGetsAMaskOfItsKeyColour) {
  TfrxPictureView view(nullptr);
  HalfRed(view);
  view.Transparent = true;
  view.TransparentColor = clWhite;
  const TfrxPDFRaster raster =
      RasterizeView(&view, PlanRaster(RasterViewOf(&view), true, false), true, 95);
  ASSERT_TRUE(raster.Transparent);
  // One mask byte per pixel in row order: 20 × 10 = 200, with pixel (x, y) at y * 20 + x.
  ASSERT_EQ(raster.Mask.size(), 200u);
  // Columns 9 and 10 straddle the red/white border in the top and bottom rows, so a mask shifted
  // by one column fails; red pixels are kept (255) and white key pixels cleared (0).
  for (int y : {0, 9})
    for (int x : {0, 9, 10, 19})
      EXPECT_EQ(Byte(raster.Mask[y * 20 + x]), x < 10 ? 255 : 0) << x << "," << y;
  EXPECT_FALSE(view.DrawAsMask());
  // The JPEG keeps the view's 20 × 10 size even though a mask comes with it.
  auto image = Decoded(raster.Jpeg);
  EXPECT_EQ(image->Width(), 20);
  EXPECT_EQ(image->Height(), 10);
}

TEST(PDFRaster, WithoutTransparencyThePictureIsDrawnAsItIs) {
  TfrxPictureView view(nullptr);
  HalfRed(view);
  view.Transparent = true;
  const TfrxPDFRaster raster =
      RasterizeView(&view, PlanRaster(RasterViewOf(&view), false, false), false, 95);
  EXPECT_FALSE(raster.Transparent);
  EXPECT_TRUE(raster.Mask.empty());
  auto image = Decoded(raster.Jpeg);
  // Samples at x = 2 and x = 17 on row 5 lie well inside each half, away from the border where
  // JPEG blurs colours.
  EXPECT_TRUE(Near(PixelOf(*image, 2, 5), clRed));
  EXPECT_TRUE(Near(PixelOf(*image, 17, 5), clWhite));
}

TEST(PDFRaster, WithoutAKeyColourTheAlphaChannelIsTheMask) {
  TfrxPictureView view(nullptr);
  TFileStream png(Utf8ToString(VELMORA_TEST_DATA "/png/valid/c6d8n_13x11.png"), fmOpenRead);
  TPngImage image;
  image.LoadFromStream(png);
  view.Picture()->SetGraphic(&image);
  view.SetBounds(0, 0, 13, 11);
  view.Frame()->SetWidth(0);
  view.Transparent = true;
  view.TransparentColor = clNone;
  const TfrxPDFRaster raster =
      RasterizeView(&view, PlanRaster(RasterViewOf(&view), true, false), true, 95);
  ASSERT_TRUE(raster.Transparent);
  // 13 × 11 = 143 bytes, one per pixel.
  ASSERT_EQ(raster.Mask.size(), 13u * 11u);
  std::set<Byte> levels(raster.Mask.begin(), raster.Mask.end());
  // More than two distinct levels shows the mask follows the PNG's alpha values rather than an
  // on/off key match.
  EXPECT_GT(levels.size(), 2u);
}

TEST(PDFRaster, APictureWithoutAKeyColourOrAlphaStaysVisible) {
  TfrxPictureView view(nullptr);
  HalfRed(view);
  view.Transparent = true;
  view.TransparentColor = clNone;
  const TfrxPDFRaster raster =
      RasterizeView(&view, PlanRaster(RasterViewOf(&view), true, false), true, 95);
  EXPECT_FALSE(raster.Transparent);
  auto image = Decoded(raster.Jpeg);
  EXPECT_TRUE(Near(PixelOf(*image, 2, 5), clRed));
  EXPECT_TRUE(Near(PixelOf(*image, 17, 5), clWhite));
}

TEST(PDFRaster, ACentredPictureIsDrawnAtTheViewsSize) {
  TfrxPictureView view(nullptr);
  HalfRed(view);
  // The view becomes 40 × 30 while the picture stays 20 × 10; centred, the picture takes columns
  // 10 to 29 and rows 10 to 19, so (15, 15) falls in its red half and (25, 15) in its white half.
  view.SetBounds(0, 0, 40, 30);
  view.Center = true;
  const TfrxPDFRasterPlan plan = PlanRaster(RasterViewOf(&view), false, false);
  const TfrxPDFRaster raster = RasterizeView(&view, plan, false, 95);
  auto image = Decoded(raster.Jpeg);
  EXPECT_EQ(image->Width(), 40);
  EXPECT_EQ(image->Height(), 30);
  EXPECT_TRUE(Near(PixelOf(*image, 15, 15), clRed));
  EXPECT_TRUE(Near(PixelOf(*image, 25, 15), clWhite));
}
