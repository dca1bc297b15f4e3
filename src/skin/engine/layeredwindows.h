// Layered windows of the skinning library: making a window layered with a constant alpha, and
// showing a 32-bit picture in one.
#pragma once

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "ui/win32.h"

class TBitmap;

// Adds WS_EX_LAYERED (True only when it was missing) and sets the constant alpha; with add False,
// or without layered windows, the window loses WS_VISIBLE and WS_EX_LAYERED (False).
bool SetWindowLayered(HWND wnd, bool add, Byte alpha);
// Shows bmp (nil: an empty picture of the window's size) in wnd with the alpha, at pos when given.
void UpdateLayeredWindowBitmap(HWND wnd, TBitmap* bmp, Byte alpha, const TPoint* pos);
