// What a test window shows, read back from the display: the window is raised above the others
// and repainted first. A window of another test process on the same display may cover ours for
// a moment, so a comparison reads it again a few times before a difference counts.
#pragma once

#include <cstdint>

#include "base/ustring.h"
#include "ui/win32.h"
#include "ui/windowcapture.h"

inline bool CaptureRaisedWindow(HWND wnd, const String& shot) {
  ::SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  MSG msg;
  for (int i = 0; i < 10; ++i) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::Sleep(10);
  }
  return CaptureWindowImage(wnd, shot);
}

// The number of pixels in which the window differs from the reference picture; -1 when it could
// not be read or compared.
inline std::int64_t DifferenceOnScreen(HWND wnd, const String& shot, const String& reference) {
  std::int64_t differing = -1;
  for (int attempt = 0; attempt < 5 && differing != 0; ++attempt) {
    if (!CaptureRaisedWindow(wnd, shot)) return -1;
    differing = CountDifferentPixels(shot, reference);
  }
  return differing;
}

