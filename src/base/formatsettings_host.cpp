// Host side of the locale seam: there is no user locale to read, so the settings are the fixed
// United States English set.
#include "base/formatsettings.h"

TFormatSettings SystemFormatSettings() { return UsFormatSettings(); }
