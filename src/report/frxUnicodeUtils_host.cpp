// Host builds run in United States English.
#include "report/frxUnicodeUtils.h"

std::uint32_t ThreadLocale() { return 1033; }
