// The default skin manager's hooks (skinhooks_win.cpp): the thread hook handle the automatic
// skinning chains with, and the routine the hide animation at application end runs.
#pragma once

#include <functional>

#include "ui/win32.h"

class TacProviderBase;

// The installed WH_CBT hook, 0 when none.
HHOOK SkinHookHandle();
// The form hide animation; empty until the animations fill it.
inline std::function<void(TacProviderBase* provider)> AnimateFormHideRoutine;
