// Tests of pop-up menus: the pointer put where no item of the pop-up about to open lies.
#pragma once

#include "ui/win32.h"

// Wine queues the move: it is taken here, not by the menu's own loop, which would otherwise
// still count the pointer where an earlier test left it, on an item.
inline void MovePointerAway(int x, int y) {
  ::SetCursorPos(x, y);
  for (int i = 0; i < 5; ++i) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::Sleep(10);
  }
}
