// The window handlers' place in the skinning library's start-up: the optional scroll-bar entry
// points looked up, the engine's routines for handlers filled; shut-down undoes both.
#pragma once

#include "ui/win32.h"

// Looked up at start-up; each nullptr where the system lacks it, and every user skips it then.
struct TacScrollEntryPoints {
  BOOL(WINAPI* GetScrollBarInfo)(HWND, LONG, PSCROLLBARINFO) = nullptr;
  BOOL(WINAPI* InitializeFlatSB)(HWND) = nullptr;
  HRESULT(WINAPI* UninitializeFlatSB)(HWND) = nullptr;
};
inline TacScrollEntryPoints ScrollEntryPoints;

// Puts the unit in the library's start-up; call after RegisterSkinEngineStartup and before
// StartSkinLibrary.
void RegisterSkinControlsStartup();
void StartSkinControls();
void StopSkinControls();
