// The task bar's pictures of a skinned form, which the skinning library draws: the thumbnail and
// the live preview the desktop window manager asks for while the form is shown iconic.
#pragma once

#include <cstdint>

#include "ui/win32.h"

class TsSkinProvider;

// The picture is the one the minimize animation took while the form is minimized by it, else
// the frame cache, followed by the whole form.
// The form's picture fitted into maxWidth x maxHeight handed to the desktop: 1 when it took it,
// 0 when there is nothing to give or it refused (the request is then left to the window).
std::int32_t SendIconicThumbnail(HWND wnd, TsSkinProvider& provider, std::int32_t maxWidth,
                                 std::int32_t maxHeight);
// The whole form picture as the live preview; whether the desktop took it.
bool SendLivePreviewBitmap(HWND wnd, TsSkinProvider& provider);
