// Mouse and keyboard input as a user gives it: SendInput through the window system, then the
// program's message loop run so that the windows see their moves, clicks, keys and timers.
#pragma once

#include "ui/application.h"
#include "ui/win32.h"

// The program's own message loop run for about ms milliseconds: its idle step tells controls
// that the mouse came or went, as in the running program. A thread timer wakes the loop's wait.
inline void PumpFor(int ms) {
  const UINT_PTR tick = ::SetTimer(nullptr, 0, 10, nullptr);
  const DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
  while (static_cast<LONG>(::GetTickCount() - end) < 0) Application->HandleMessage();
  ::KillTimer(nullptr, tick);
  Application->ProcessMessages();
}

// The pointer moved to the screen point by a real input event.
inline void SendMouseMove(int x, int y) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = (x * 65536 + 65535) / ::GetSystemMetrics(SM_CXSCREEN);
  in.mi.dy = (y * 65536 + 65535) / ::GetSystemMetrics(SM_CYSCREEN);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &in, sizeof(in));
  PumpFor(60);
}

// A left click (press and release) where the pointer is.
inline void SendLeftClick() {
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(2, in, sizeof(INPUT));
  PumpFor(60);
}

// A key pressed and released, with Shift held when shifted.
inline void SendKey(WORD key, bool shifted = false) {  // NOLINT
  INPUT in[4]{};
  int n = 0;
  const auto add = [&](WORD vk, DWORD flags) {
    in[n].type = INPUT_KEYBOARD;
    in[n].ki.wVk = vk;
    in[n].ki.dwFlags = flags;
    ++n;
  };
  if (shifted) add(VK_SHIFT, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (shifted) add(VK_SHIFT, KEYEVENTF_KEYUP);
  ::SendInput(static_cast<UINT>(n), in, sizeof(INPUT));
  PumpFor(60);
}

// The centre of the window on the screen.
inline POINT WindowCentre(HWND wnd) {
  RECT r{};
  ::GetWindowRect(wnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
