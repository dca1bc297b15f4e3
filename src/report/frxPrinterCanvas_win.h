// The canvas of a printer (Windows only): fonts are sized for the printer's resolution, and
// drawing code tells printer output by this class.
#pragma once

#include "report/frxPrinter.h"
#include "ui/canvas.h"

class TfrxPrinterCanvas : public TCanvas {
  VELMORA_CLASS(TfrxPrinterCanvas, TCanvas)

 public:
  explicit TfrxPrinterCanvas(TfrxCustomPrinter* printer) : FPrinter(printer) {}

  TfrxCustomPrinter* Printer() const { return FPrinter; }
  // A font measured at another resolution keeps its point size at the printer's.
  void SyncFontResolution();

 protected:
  // Before each drawing operation the font is sized for the printer.
  void Changing() override;

 private:
  TfrxCustomPrinter* FPrinter;
};
