// The thread locale on Windows.
#include <windows.h>

#include "report/frxUnicodeUtils.h"

std::uint32_t ThreadLocale() { return GetThreadLocale(); }
