// A window's own scroll bars given their range, page and position.
#pragma once

#include "ui/win32.h"

// Sets the range, page and position of `bar` (SB_HORZ or SB_VERT) and draws it, unless it holds
// them already as the system keeps them (the page at most the range, the position within the
// last page). Windows set their bars at every layout, and each setting draws the bar again.
void SetScrollBarInfo(HWND window, int bar, const SCROLLINFO& wanted);
