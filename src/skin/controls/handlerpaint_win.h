// What the painted control handlers (buttons, check boxes, statics, containers) share: their
// window's rectangles refreshed, the window's font on a canvas, the cache shown in a DC and the
// disabled fade toward the parent's background.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "ui/win32.h"

class TBitmap;
class TCanvas;
class TacHandlerBase;
class TacMainWnd;
class TsSkinManager;
struct TCacheInfo;

// The handler's WndRect, WndPos, WndSize and parent rectangles read again from its window.
void RefreshHandlerRects(TacHandlerBase& handler);
// The canvas takes the font the window answers WM_GETFONT with (the system font without one).
void SelectWindowFont(TCanvas& canvas, HWND wnd);
// The handler's manager: its own, else its skin data's.
TsSkinManager* HandlerSkinManager(const TacMainWnd& handler);
// The whole cache copied to dc at (0, 0).
void ShowHandlerCache(HDC dc, TBitmap& cache);
// A disabled control: the parent's background under it (at wndPos plus the background's
// offset) blended into the cache with DisabledBlendWeight, or its fill colour when the parent
// answers only a colour.
void ApplyDisabledFade(TBitmap& cache, const TCacheInfo& background, TPoint wndPos);
// Whether pressed content moves one pixel: unskinned, or the manager asks for it.
bool ButtonContentShifts(const TacMainWnd& handler, bool skinned);
