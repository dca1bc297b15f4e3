// The show and hide animations of skinned system dialogs: the dialog's frame and printed child
// windows fade (or grow) in inside a layered window before the dialog takes over, and its last
// image fades out on the hide timer.
#pragma once

#include <cstdint>

#include "skin/engine/skinoptions.h"

class TBitmap;
class TacDialogWndBase;

// Shows the dialog through time div 12 + 1 frames up to maxAlpha (atDropDown only fades).
void AnimateDialogShow(TacDialogWndBase* dlg, std::uint16_t time, Byte maxAlpha,
                       TacAnimType animType);
// Hands the dialog's last image to the hide animation; dialogs hear of no end.
void AnimateDialogHide(TacDialogWndBase* dlg);
// The dialog's client area into bmp at the dialog's offsets, opaque: read from the screen, or
// printed from its child windows.
void RenderDialogImage(TacDialogWndBase* dlg, TBitmap& bmp, bool fromScreen);
