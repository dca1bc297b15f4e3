// What the prepared pages call on their report while they are printed, exported or clicked in
// the preview: the printer choice, the progress events and the mouse events of views.
#include "report/frxClass.h"
#include "report/frxOutputServices.h"

void TfrxReport::SelectPrinter() {
  TfrxPrinterList& printers = ReportPrinters();
  const int index = printers.IndexOf(FPrintOptions.Printer);
  if (index != -1) printers.SetPrinterIndex(index);
}

void TfrxReport::SetProgressMessage(const String& value, bool isHint) {
  if (FPreviewWindow != nullptr) FPreviewWindow->SetMessageText(value, isHint);
}

void TfrxReport::InternalOnProgressStart(TfrxProgressType progressType) {
  if (FEngineOptions.EnableThreadSafe) return;
  OnProgressStart(this, progressType, 0);
}

void TfrxReport::InternalOnProgress(TfrxProgressType progressType, int progress) {
  if (FEngineOptions.EnableThreadSafe) return;
  OnProgress(this, progressType, progress);
}

void TfrxReport::InternalOnProgressStop(TfrxProgressType progressType) {
  if (FEngineOptions.EnableThreadSafe) return;
  OnProgressStop(this, progressType, 0);
}

void TfrxReport::DoMouseEnter(TfrxView* sender, bool&) { OnMouseEnter(sender); }

void TfrxReport::DoMouseLeave(TfrxView* sender, bool&) { OnMouseLeave(sender); }
