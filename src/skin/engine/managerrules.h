// Rules of the skin manager that need no window: the system font scale from the applied DPI,
// and the skin folder resolved against the program's folder.
#pragma once

#include <cstdint>

#include "base/ustring.h"

// 0 below 120, 1 for 120..143, 2 for 144..191, 3 from 192 on.
std::int32_t SysFontScaleFromDpi(std::int32_t appliedDpi);

// `value` against `programFolder` (which ends with a separator): "..\x" goes one folder up,
// ".\x" and "./x" stay in it, "." is the folder itself, a relative name is appended, and paths
// with a drive or of a network share are taken as they are. Nothing is added at the end.
String FullSkinDirectory(const String& value, const String& programFolder);
