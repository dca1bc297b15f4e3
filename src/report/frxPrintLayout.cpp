// Tile counts of pages and sheets.
#include "report/frxPrintLayout.h"

#include <cmath>

int frxTileCount(Extended a, Extended b) {
  if (!(a > 0) || !(b > 0)) return 1;
  const Extended quotient = a / b;
  // Far past any sheet: also keeps the conversion below defined.
  if (quotient >= 10000) return 10000;
  const int whole = static_cast<int>(quotient);
  const int count = std::fabs(whole * b - a) < 11 ? static_cast<int>(std::lround(quotient)) : whole + 1;
  return count < 1 ? 1 : count;
}

TfrxTiles frxTileAreas(Extended aWidth, Extended aHeight, Extended bWidth, Extended bHeight) {
  TfrxTiles plain{frxTileCount(aWidth, bWidth), frxTileCount(aHeight, bHeight), false};
  TfrxTiles turned{frxTileCount(aWidth, bHeight), frxTileCount(aHeight, bWidth), true};
  return turned.Across * turned.Down < plain.Across * plain.Down ? turned : plain;
}
