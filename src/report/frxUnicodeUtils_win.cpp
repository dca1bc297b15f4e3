// The thread locale on Windows.
#include "ui/win32.h"

#include "report/frxUnicodeUtils.h"

std::uint32_t ThreadLocale() { return GetThreadLocale(); }
