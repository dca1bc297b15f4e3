// The library's start-up order. Units that come later insert their steps at their places.
#include "skin/graphics/skinlibrary_win.h"

#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pnggraphic_win.h"
#include "skin/graphics/system_win.h"

namespace {
bool Started = false;
}

void StartSkinLibrary() {
  if (Started) return;
  Started = true;
  StartGradientFill();
  StartSystemRoutines();
  StartDCRoutines();
  RegisterPngGraphic();
}

void StopSkinLibrary() {
  if (!Started) return;
  Started = false;
  UnregisterPngGraphic();
  StopDCRoutines();
  StopSystemRoutines();
  StopGradientFill();
}
