// Painting the graphic (window-less) children of a windowed control into a device context, as
// printing and the skinned painters need: each child over its parent's background, the key colour
// left as the target had it.
#pragma once

#include "base/graphtypes.h"
#include "ui/win32.h"

class TWinControl;

void PaintGraphicChildren(HDC dc, TWinControl* control, bool checkVisible, const TPoint& offset);
