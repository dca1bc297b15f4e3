// Pictures in the PDF export: image and soft-mask objects written once per page, their
// placement in the page content, and the page's picture resources. The drawing of views is the
// win side (frxExportPDFImages_win.cpp).
#include "report_output/frxExportPDF.h"

namespace {

// The data as object `n` holds it: encrypted in a protected document.
void WriteImageObject(TfrxPDFOutput& out, const std::string& start, std::string data) {
  out.Write(start);
  out.Write(data);
  out.Write(kImageObjectEnd);
}

}  // namespace

int TfrxPDFExport::WriteImage(const TfrxPDFRaster& raster) {
  TfrxPDFXObjectHash digest;
  int mask = 0;
  if (!raster.Transparent) {
    digest = ImageHash(raster.Jpeg);
  } else {
    const TfrxPDFXObjectHash maskDigest = ImageHash(raster.Mask);
    const int found = FXObjects.FindXObject(maskDigest);
    if (found >= 0) {
      mask = FXObjects.ObjId(found);
    } else {
      mask = NewObject();
      FXObjects.AddXObject(mask, maskDigest);
      WriteImageObject(*FOut,
                       SoftMaskObjectStart(mask, raster.Width, raster.Height, raster.Mask.size()),
                       CryptStream(raster.Mask, mask));
    }
    // Mask and image together: the same picture with another mask is another image.
    digest = ImageHash(raster.Mask + raster.Jpeg);
  }
  int index = FXObjects.FindXObject(digest);
  if (index < 0) {
    const int image = NewObject();
    index = FXObjects.AddXObject(image, digest);
    WriteImageObject(*FOut,
                     ImageObjectStart(image, raster.Width, raster.Height, mask, raster.Jpeg.size()),
                     CryptStream(raster.Jpeg, image));
  }
  FXObjects.UseXObject(index);
  return index;
}

void TfrxPDFExport::PlaceImage(int index, const TfrxPDFRasterPlan& plan, Extended left,
                               Extended top) {
  std::string& content = FOutStream;
  content += "q\r\n";
  AppendFloat(content, 0.75 * static_cast<double>(plan.PlacedWidth));
  content += " 0 0 ";
  AppendFloat(content, 0.75 * static_cast<double>(plan.PlacedHeight));
  content += ' ';
  AppendFloat(content, PageX(static_cast<double>(left - plan.ox)));
  content += ' ';
  AppendFloat(content, PageY(static_cast<double>(top - plan.oy + plan.PlacedHeight)));
  content += " cm\r\n/Im" + std::to_string(index) + " Do\r\nQ\r\n";
}

void TfrxPDFExport::WriteXObjectResources() {
  if (FXObjects.PageUsesXObjects()) FOut->WriteLine(FXObjects.PageResources());
}

void TfrxPDFExport::ResetXObjects() {
  FXObjects.ResetXObjects();
  FXObjects.StartPage();
}
