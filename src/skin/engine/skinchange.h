// The release of a form locked for a skin change: while the screen still shows its old look, its
// image in the new skin fades (or grows) in over it in a layered window, and an extended border
// fades its old window out meanwhile. Without layered windows the screen image under the form is
// cross-faded into the new image inside an output window. The frames block the thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/graphtypes.h"
#include "ui/win32.h"

class TBitmap;
class TCustomForm;
class TWinControl;

// The window of a running skin change: the glow window over a form without extended border, or
// the output window of the route without layered windows; nil between animations.
inline TWinControl* AnimationOverlay = nullptr;
// The screen under the form, taken for the route without layered windows and freed at its end.
inline std::unique_ptr<TBitmap> ScreenSnapshot;

// Each picture the route without layered windows draws into its output window, with the old
// image's weight in it (0 for the new image at the end). Empty in a running program.
inline std::function<void(HWND wnd, TBitmap& picture, Byte oldWeight, std::uint32_t tick)>
    CrossFadeFrameObserver;

// Blends a locked form from its old look to its new skin in time div 12 frames up to maxAlpha
// (aero grows the image as it fades) and releases it; nothing for a hidden or minimized form.
void AnimateSkinChange(TCustomForm* form, std::uint16_t time, Byte maxAlpha, bool aero);
// The route taken without layered windows: time div 24 cross-faded frames in an output window.
void AnimateSkinChangeWithoutLayers(TCustomForm* form, std::uint16_t time);
// Takes the screen image under the form and places the output window over it.
void PrepareSkinChangeCover(TCustomForm* form);
