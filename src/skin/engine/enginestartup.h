// The skin engine's units in the library's start-up: the constants group first of all (version
// level, system metrics, captions), later the never-skinned class list, the theme entry points
// and then the skin-manager group
// (platform flag, built-in shadows, the "/acver" switch, the SetProcessDPIAware look-up).
// Shut-down runs in reverse.
#pragma once

#include <vector>

#include "base/ustring.h"
#include "ui/win32.h"

// Puts both groups at their places in the library's start-up; call before StartSkinLibrary.
void RegisterSkinEngineStartup();

void UpdateSystemMetrics();
// Shows "TesseraSkin v12.12" once when an argument after the program's name is "/acver" in any
// case; arguments that merely begin with it show nothing.
void AnswerVersionSwitch(const std::vector<String>& arguments);

// user32's SetProcessDPIAware, nullptr where it is missing.
inline BOOL(WINAPI* SetProcessDPIAwareProc)() = nullptr;

// uxtheme's SetWindowTheme, nullptr where it is missing (looked up at start-up).
inline HRESULT(WINAPI* SetWindowThemeProc)(HWND, LPCWSTR, LPCWSTR) = nullptr;
// Whether visual styles are in use: the class library's theme services.
bool ThemesActive();

// The program's own string of caption n (string table entry OwnCaptionBase + n).
constexpr unsigned OwnCaptionBase = 60000;
