// Recolouring a loaded skin by the manager's hue, saturation and brightness: its master bitmap,
// its own pictures, the section colours and the palette. Each does nothing for 0.
#pragma once

#include <cstdint>

#include "skin/engine/skindata.h"

// Title glyphs named by BIKeepHUE keep their colours; the rest turns by `degrees`.
void ApplyHueOffset(TacSkinContent& skin, std::int32_t degrees);
// Amount in percent; -100 .. 100 spans the whole range (anything beyond acts as its end).
void ApplySaturation(TacSkinContent& skin, std::int32_t amount);
// The palette and the shadow colour are left alone, and so are the mask halves of the elements.
void ApplyBrightness(TacSkinContent& skin, std::int32_t amount);
