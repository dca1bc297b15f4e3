// Host side of the window calls of printing and export: there are no windows and no canvases.
#include "report/frxPagesWindowing.h"

void frxLockPreview(TfrxReport*) {}
void frxEndPreviewExport(TfrxReport*) {}
void frxProcessMessages(TfrxReport*) {}
void frxSettleView(TfrxView*) {}
TCanvas* frxPrinterCanvas(TfrxCustomPrinter&) { return nullptr; }

TfrxPrinterClip::TfrxPrinterClip(TfrxCustomPrinter&, const TRect&) : FCanvas(nullptr) {}
TfrxPrinterClip::~TfrxPrinterClip() = default;
