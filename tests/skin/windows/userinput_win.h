// Input as a user gives it, through the system's input queue (SendInput): the pointer moved, the
// left button pressed and released, with the messages that causes handled. A drag runs its
// input on a thread of its own, since the system's move and size loops hold the test's thread
// from the press to the release.
#pragma once

#include "ui/win32.h"

#include <atomic>
#include <thread>

#include "ui/harness.h"
#include "ui/real_input_win.h"

inline void HandleUserInput(TUiHarness& harness) {
  HandleInput();
  harness.Check();
}

inline void UserClick(TUiHarness& harness, POINT at) {
  SendPointerTo(at.x, at.y);
  HandleUserInput(harness);
  SendLeftButton(true);
  SendLeftButton(false);
  HandleUserInput(harness);
}

inline void UserDoubleClick(TUiHarness& harness, POINT at) {
  SendPointerTo(at.x, at.y);
  HandleUserInput(harness);
  for (int i = 0; i < 2; ++i) {
    SendLeftButton(true);
    SendLeftButton(false);
  }
  HandleUserInput(harness);
}

// Pressed at `from`, moved in steps to `to`, released there.
inline void UserDrag(TUiHarness& harness, POINT from, POINT to) {
  SendPointerTo(from.x, from.y);
  HandleUserInput(harness);
  std::atomic<bool> released{false};
  std::thread hand([from, to, &released] {
    ::Sleep(150);
    for (int step = 1; step <= 8; ++step) {
      SendPointerTo(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
      ::Sleep(40);
    }
    SendLeftButton(false);
    released = true;
  });
  SendLeftButton(true);
  // The loop the press starts handles the moves and ends at the release.
  while (!released) {
    harness.ProcessMessages();
    ::Sleep(10);
  }
  hand.join();
  HandleUserInput(harness);
}
