// Window calls of printing and export: the preview control, the message queue and the
// printer's canvas.
#include "report/frxPagesWindowing.h"

#include "report/frxClass.h"
#include "report/frxPreviewControl_win.h"
#include "report/frxPrinterCanvas_win.h"
#include "report/frxView.h"
#include "ui/application.h"
#include "ui/bitmap.h"

void frxLockPreview(TfrxReport* report) {
  if (TfrxCustomPreview* preview = report->Preview()) {
    preview->Lock();
    preview->Refresh();
  }
}

void frxEndPreviewExport(TfrxReport* report) {
  if (TfrxCustomPreview* preview = report->Preview()) {
    preview->HideMessage();
    preview->Refresh();
  }
}

void frxProcessMessages(TfrxReport* report) {
  if (!report->EngineOptions().EnableThreadSafe && Application != nullptr)
    Application->ProcessMessages();
}

void frxSettleView(TfrxView* view) {
  TBitmap scratch;
  scratch.SetSize(1, 1);
  view->Draw(scratch.Canvas(), 1, 1, 0, 0);
}

TCanvas* frxPrinterCanvas(TfrxCustomPrinter& printer) { return printer.Canvas(); }

TfrxPrinterClip::TfrxPrinterClip(TfrxCustomPrinter& printer, const TRect& clip)
    : FCanvas(printer.Canvas()) {
  if (FCanvas == nullptr) return;
  const HDC dc = FCanvas->Handle();
  FSaved = ::SaveDC(dc);
  ::IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
  // As the meta region, the page's own clipping cannot reach outside it.
  ::SetMetaRgn(dc);
}

TfrxPrinterClip::~TfrxPrinterClip() {
  if (FSaved != 0 && FCanvas->HandleAllocated()) ::RestoreDC(FCanvas->Handle(), FSaved);
}
