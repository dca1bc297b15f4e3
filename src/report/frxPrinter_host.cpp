// Host builds draw on no printer: printers have no canvas.
#include "report/frxPrinter.h"

void TfrxPrinterCanvasDeleter::operator()(TfrxPrinterCanvas*) const {}

TfrxPrinterCanvas* NewPrinterCanvas(TfrxCustomPrinter*) { return nullptr; }
