// What printing and export of prepared pages ask of the window layer. Host builds have no windows
// and no canvases: there these do nothing and give none.
#pragma once

#include "base/graphtypes.h"

class TCanvas;
class TfrxCustomPrinter;
class TfrxReport;
class TfrxView;

// Locks the report's preview control, if it has one, and repaints it: it shows no pages while
// they are printed or exported.
void frxLockPreview(TfrxReport* report);
// After an export: the preview's message panel goes and the control repaints.
void frxEndPreviewExport(TfrxReport* report);
// Lets pending window messages run, unless the report works outside the main thread.
void frxProcessMessages(TfrxReport* report);
// Draws the view once off screen at scale 1, so that what drawing settles (the width of an
// AutoWidth memo) is final before the view is exported.
void frxSettleView(TfrxView* view);
// The canvas the printer's sheets are drawn on.
TCanvas* frxPrinterCanvas(TfrxCustomPrinter& printer);

// Keeps drawing on the printer's sheet inside `clip` (device pixels) for its lifetime; the
// canvas's state comes back afterwards, also when drawing fails.
class TfrxPrinterClip {
 public:
  TfrxPrinterClip(TfrxCustomPrinter& printer, const TRect& clip);
  ~TfrxPrinterClip();
  TfrxPrinterClip(const TfrxPrinterClip&) = delete;
  TfrxPrinterClip& operator=(const TfrxPrinterClip&) = delete;

 private:
  // The host has no printer canvas to clip: its side of the class leaves both unused.
  [[maybe_unused]] TCanvas* FCanvas;
  [[maybe_unused]] int FSaved = 0;
};
