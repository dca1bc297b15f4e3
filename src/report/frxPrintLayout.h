// How prepared pages meet printer sheets: how many sheets one page is split over, or how many
// pages one sheet takes, in either orientation. Lengths are millimetres.
#pragma once

#include "base/numbers.h"

// How many lengths `b` cover (or fit in) `a`: the whole quotient, one more when the rest is 11 mm
// or longer, else the rounded quotient; at least 1, so that a sheet too small for its margins
// still makes progress.
int frxTileCount(Extended a, Extended b);

struct TfrxTiles {
  int Across = 1;
  int Down = 1;
  // The second area is used turned by 90 degrees (a landscape sheet).
  bool Turned = false;
};

// The tile counts of area a against area b as it is and against b turned; the turned arrangement
// wins only with strictly fewer tiles. Across and Down are those of the winning arrangement.
TfrxTiles frxTileAreas(Extended aWidth, Extended aHeight, Extended bWidth, Extended bHeight);
