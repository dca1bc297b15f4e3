// For headless tests of what reaches the screen: a window's whole rectangle, frame included,
// read back from the X display the program runs on under Wine (ImageMagick's import), and two
// pictures compared by the number of pixels that differ (ImageMagick's compare -metric AE).
#pragma once

#include <cstdint>
#include <string>

#include "base/ustring.h"
#include "ui/win32.h"

// Runs a POSIX shell command line of the machine Wine runs on and waits up to timeoutMs for it
// to end; its exit status, or -1 when it could not be started or did not end in time (and
// always -1 outside Wine). Its standard output and error go to `output` when given.
int RunHostShellCommand(const std::string& commandLine, std::string* output = nullptr,
                        int timeoutMs = 30000);
// The machine's path of a Windows file name; empty outside Wine.
std::string HostPathOf(const String& fileName);
// The window's X window, frame included, written to fileName as PNG; false when it could not
// be read.
bool CaptureWindowImage(HWND wnd, const String& fileName);
// The screen's area, as the display shows it after compositing (what lies under see-through
// windows included), written to fileName as PNG; false when it could not be read.
bool CaptureScreenImage(const RECT& area, const String& fileName);
// The number of pixels in which two pictures differ; -1 when they cannot be compared (missing
// files, different sizes).
std::int64_t CountDifferentPixels(const String& fileA, const String& fileB);
