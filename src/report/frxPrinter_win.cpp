// Printers' canvases on Windows.
#include "report/frxPrinterCanvas_win.h"

void TfrxPrinterCanvasDeleter::operator()(TfrxPrinterCanvas* canvas) const { delete canvas; }

TfrxPrinterCanvas* NewPrinterCanvas(TfrxCustomPrinter* printer) {
  return new TfrxPrinterCanvas(printer);
}

// The base notification runs first and the font resize after it, so each drawing operation sees
// the font at printer resolution.
void TfrxPrinterCanvas::Changing() {
  inherited::Changing();
  SyncFontResolution();
}

// The size is read before PixelsPerInch changes and set again afterwards, so the point size
// survives. With no printer or a DPI of 0 or less, nothing changes.
void TfrxPrinterCanvas::SyncFontResolution() {
  int dpi = FPrinter != nullptr ? FPrinter->DPI().Y : 0;
  if (dpi <= 0 || Font()->PixelsPerInch() == dpi) return;
  int size = Font()->Size();
  Font()->SetPixelsPerInch(dpi);
  Font()->SetSize(size);
}
