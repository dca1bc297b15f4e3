// Mirroring a control's children for right-to-left layouts.
#pragma once

class TWinControl;

// Moves every child of `control` to the mirrored place in its client width and swaps left and
// right alignment; with allLevels the children's children too.
void FlipChildren(TWinControl* control, bool allLevels);
