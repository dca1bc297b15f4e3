// Reversing the row filters of PNG image data (None, Sub, Up, Average, Paeth), in place.
#pragma once

#include <cstddef>

#include "base/ustring.h"

// `previous` is the unfiltered row above (zeros for a pass's first row); left of the first pixel
// counts as 0. bytesPerPixel is 1, 2, 3, 4, 6 or 8 and divides count. A filter type above 4
// leaves the row as it is.
void UnfilterRow(Byte filter, Byte* row, const Byte* previous, std::size_t count,
                 int bytesPerPixel);
