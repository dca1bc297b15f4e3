// State fades: a skinned control that changes its look (hot, pressed, focused, back to normal)
// blends its old image into its new one over a few timer steps straight onto its window, and
// its glow window fades along. The glow alone fades through GlowFadeStep.
#pragma once

#include <cstdint>

#include "skin/engine/animtimer.h"

class TsCommonData;

// Set by the skin provider when the session asks whether it may end: from then on every state
// change is repainted plainly, since nothing may be left running on a timer.
inline bool ShutdownQueried = false;

// Repaints data's owner after a change to state (0 normal, 1 hot, 2 pressed or other): faded
// when animate allows it, else plainly, the glow shown or hidden as the mouse lies.
void StartStateAnimation(TsCommonData* data, std::int32_t state, TacAnimProc stepProc,
                         bool showGlow, bool fast, bool animate);
// Takes the images before and after the change and starts the fade with one step at once.
void StartStateFade(TsCommonData* data, std::int32_t state, TacAnimProc stepProc, bool fast);
// One step of a whole-image fade; True while it goes on.
bool StateFadeStep(TObject* data, std::int32_t iteration);
// One step of a fade of the glow window alone; True while it goes on.
bool GlowFadeStep(TObject* data, std::int32_t iteration);
