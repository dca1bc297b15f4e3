// Report pages on Windows: the background picture, and subreports as the designer shows them.
#include "report/frxPages.h"
#include "ui/canvas.h"
#include "ui/picture.h"

// Only window builds publish BackPicture; the host version publishes nothing, so host builds
// neither read nor write the page's picture.
void TfrxReportPage::PublishBackPicture(TPublished<TfrxReportPage>& p) {
  p.Property(u"BackPicture", &TfrxReportPage::BackPicture, &TfrxReportPage::SetBackPicture);
}

void TfrxReportPage::Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                          Extended offsetY) {
  TfrxPictureView* back = FBackPicture.get();
  // Stretched, the view takes the printable area in pixels: a 210 mm wide paper with 10 mm margins
  // gives 190 × 3.77953 ≈ 718.1 pixels.
  if (BackPictureStretched) {
    back->SetWidth((FPaperWidth - LeftMargin - RightMargin) * frxPixelsPerMM);
    back->SetHeight((FPaperHeight - TopMargin - BottomMargin) * frxPixelsPerMM);
  } else {
    back->SetWidth(back->PictureWidth());
    back->SetHeight(back->PictureHeight());
  }
  // The view is resized before this check, so its size stays current even when nothing is drawn.
  if (!BackPictureVisible || (IsPrinting() && !BackPicturePrintable)) return;
  back->SetIsPrinting(IsPrinting());
  // The margins in pixels are scaled like the rest: at scaleX 2, a 10 mm left margin moves the
  // picture about 75.6 device pixels.
  back->Draw(canvas, scaleX, scaleY, offsetX + scaleX * LeftMargin * frxPixelsPerMM,
             offsetY + scaleY * TopMargin * frxPixelsPerMM);
}

void TfrxSubreport::Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                         Extended offsetY) {
  // The name is written after the inherited drawing so that it lies on top of it.
  inherited::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
  canvas->Font()->Assign(Font());
  canvas->TextOut(FX + 2, FY + 2, Name());
}
