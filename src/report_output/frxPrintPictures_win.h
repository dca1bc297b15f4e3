// The print and page settings dialogs' pictures, cut from the strip the program carries (drawn
// by tools/make_artwork.py): copies collated or not, the print modes, the sheet's orientation.
#pragma once

#include <memory>

#include "ui/bitmap.h"

enum class TfrxPrintPicture {
  Collated,
  Uncollated,
  ModeDefault,  // the print modes in TfrxPrintMode's order
  ModeSplit,
  ModeJoin,
  ModeScale,
  Portrait,
  Landscape
};

// The picture, transparent where its key colour (the strip's bottom-left pixel) is.
std::unique_ptr<TBitmap> ReadPrintPicture(TfrxPrintPicture picture);
