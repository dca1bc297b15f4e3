// Input as a person gives it: the system's own pointer and keys (SetCursorPos, SendInput), so that
// the window under the pointer, the mouse messages the system makes of it and the application's
// idle tracking of the control under the pointer all take part. Only for test programs that have a
// display of their own: they move the one pointer of the display.
#pragma once

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/win32.h"

// Handles what the input caused: Wine takes queued input on the next look at the queue, and the
// pointer's move only after a moment.
inline void HandleInput() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    ::Sleep(10);
  }
  Application->ProcessMessages();
}

// Runs the application's idle handling with the pointer where it is: each round handles what is
// waiting, then finds the queue empty and idles until a short timer wakes it.
inline void RunIdle(int rounds = 3) {
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, nullptr);
  for (int i = 0; i < rounds; ++i) {
    Application->ProcessMessages();
    Application->HandleMessage();
  }
  ::KillTimer(nullptr, timer);
  Application->ProcessMessages();
}

// The screen point at the middle of `control`.
inline POINT ScreenCentre(TControl* control) {
  const TPoint p = control->ClientToScreen(Point(control->Width() / 2, control->Height() / 2));
  return POINT{p.X, p.Y};
}

// Rests the pointer on the middle of `control`.
inline void RestPointerOn(TControl* control) {
  const POINT p = ScreenCentre(control);
  ::SetCursorPos(p.x, p.y);
  HandleInput();
}

// One left click of the system's mouse on the middle of `control`.
inline void ClickWithMouse(TControl* control) {
  RestPointerOn(control);
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(2, input, sizeof(INPUT));
  HandleInput();
}

// One key pressed and released on the system's keyboard, into the window with the focus.
inline void PressWithKeyboard(WORD virtualKey) {
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = virtualKey;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, input, sizeof(INPUT));
  HandleInput();
}
