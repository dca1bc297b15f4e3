// The default skin manager's hooks (skinhooks_win.cpp): the thread hook handle the automatic
// skinning chains with.
#pragma once

#include "ui/win32.h"

// The installed WH_CBT hook, 0 when none.
HHOOK SkinHookHandle();
