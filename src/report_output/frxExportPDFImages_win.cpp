// Views the PDF export draws as pictures (pictures, hatched or tagged memos, the page background,
// any other view): drawn on a bitmap, written as a JPEG image, placed, then framed as vectors.
#include "report/frxFrame.h"
#include "report/frxPictureView.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxPDFRaster_win.h"
#include "ui/picture.h"

void TfrxPDFExport::DrawPicture(TfrxView* view) {
  const TfrxPDFRasterPlan plan = PlanRaster(RasterViewOf(view), Transparency, PrintOptimized);
  auto* picture = dynamic_cast<TfrxPictureView*>(view);
  const bool noGraphic =
      picture != nullptr && (picture->Picture() == nullptr || picture->Picture()->Graphic() == nullptr);
  if (!noGraphic && !plan.PaintsNothing()) {
    // The frame is drawn as vectors afterwards, not into the picture; the whole frame is kept
    // aside, as its lines may have widths of their own.
    TfrxFrame* frame = view->Frame();
    TfrxFrame saved;
    saved.Assign(frame);
    if (frame->Width() > 0) frame->SetWidth(0);
    TfrxPDFRaster raster;
    try {
      raster = RasterizeView(view, plan, Transparency, Quality);
    } catch (...) {
      frame->Assign(&saved);
      throw;
    }
    frame->Assign(&saved);
    PlaceImage(WriteImage(raster), plan, view->AbsLeft(), view->AbsTop());
  }
  DrawFrame(view);
}
