// Input as a person gives it: the system's own pointer and keys (SetCursorPos, SendInput), so that
// the window under the pointer, the mouse messages the system makes of it and the application's
// idle tracking of the control under the pointer all take part. Only for test programs that have a
// display of their own: they move the one pointer of the display.
#pragma once

#include <initializer_list>
#include <iterator>
#include <vector>

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/win32.h"

// Handles what the input caused: Wine takes queued input on the next look at the queue, and the
// pointer's move only after a moment.
inline void HandleInput() {
  for (int i = 0; i < 6; ++i) {
    Application->ProcessMessages();
    ::Sleep(15);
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

// The pointer put at (x, y) by a move of the input queue, so that windows hear of it.
inline void SendPointerTo(int x, int y) {
  ::SetCursorPos(x, y);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_MOVE;
  ::SendInput(1, &input, sizeof(INPUT));
}

inline void SendLeftButton(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  ::SendInput(1, &input, sizeof(INPUT));
}

// Rests the pointer on the middle of `control`.
inline void RestPointerOn(TControl* control) {
  const TPoint p = control->ClientToScreen(Point(control->Width() / 2, control->Height() / 2));
  SendPointerTo(p.X, p.Y);
  HandleInput();
}

// One left click of the system's mouse on the middle of `control`.
inline void ClickWithMouse(TControl* control) {
  RestPointerOn(control);
  SendLeftButton(true);
  SendLeftButton(false);
  HandleInput();
}

// Keys pressed in order and released in the reverse order on the system's keyboard (Ctrl+S is
// {VK_CONTROL, 'S'}), left in the queue for whatever looks at it next.
inline void SendChord(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  };
  for (WORD key : keys) add(key, 0);
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) add(*key, KEYEVENTF_KEYUP);
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The keys given as a chord into the window with the focus, and what they caused handled.
inline void PressWithKeyboard(std::initializer_list<WORD> keys) {
  SendChord(keys);
  HandleInput();
}
inline void PressWithKeyboard(WORD virtualKey) { PressWithKeyboard({virtualKey}); }
