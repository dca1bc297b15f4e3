// The parent's background behind a skinned child: asking a window or a control for it, turning
// the answer into the painters' background reference, and copying a finished cache to a device
// context around the child controls and windows that paint themselves.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "skin/engine/skindispatch.h"
#include "skin/graphics/utils_win.h"
#include "ui/win32.h"

class TControl;
class TWinControl;
class TsCommonData;

// True when the window answered; unanswered, it paints itself into the query's DC when
// pleaseDraw is set, else the query gets the skin's global colour (BgType 1).
bool QueryWindowBackground(TacBackgroundQuery& query, HWND wnd, bool pleaseDraw);
// The same for a control; always True. Unanswered without painting, the colour is the control's
// answer to SKINCMD_GETBGCOLOR, or its own Color when that is 0.
bool QueryControlBackground(TacBackgroundQuery& query, TControl* control, bool pleaseDraw);
void BackgroundToCacheInfo(const TacBackgroundQuery& query, TCacheInfo& info);
// The parent window's answer without painting: Ready only for a picture it handed out.
void GetWindowParentCacheInfo(HWND wnd, TCacheInfo& info);
// Removes the bounds of Parent's visible child controls from DC's clip; graphic controls stay
// without a default manager or while it shows standard images transparent.
void ExcludeChildControlsFromClip(HDC dc, TWinControl* parent, std::int32_t offsetX,
                                  std::int32_t offsetY);

// R of DC receives the cache from Src, around the children that paint themselves (moved by
// DX, DY); FixCorners first gives the cache's corners the parent's background.
void CopyControlCache(TWinControl* control, TsCommonData& data, TPoint src, std::int32_t dy,
                      std::int32_t dx, bool fixCorners, HDC dc, const TRect& r);
void CopyWindowCache(HWND wnd, TsCommonData& data, TPoint src, std::int32_t dy, std::int32_t dx,
                     bool fixCorners, HDC dc, const TRect& r);
