// The frame-geometry inputs a window gives, and the border routines the engine's table offers the
// library on a window handle and its extended-border window.
#pragma once

#include <cstdint>

#include "skin/engine/seam.h"
#include "skin/windows/framemetrics.h"

// The window's style, sizes and iconic state, the library's cached system metrics, and the skin
// values of the border window's manager.
TacFrameInputs WindowFrameInputs(HWND wnd, TacBorderFormBase* borderForm);

std::int32_t WindowBorderWidth(HWND wnd, TacBorderFormBase* borderForm, bool checkSkin);
std::int32_t ExtBorderWidth(TacBorderFormBase* borderForm);
std::int32_t WndRectWidth(HWND wnd);
std::int32_t WndClientWidth(HWND wnd);
