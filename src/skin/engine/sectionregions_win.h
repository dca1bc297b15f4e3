// Window regions without a section's transparent corners, and the colour adjustments of a
// finished control cache.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "ui/win32.h"

class TBitmap;
class TsCommonData;
class TsSkinManager;

// (0, 0, Size) without the corner runs of the section's border element; 0 for an invalid
// section or one without a border element. The caller owns the region.
HRGN CreateSectionRegion(std::int32_t skinIndex, TPoint size, TsSkinManager* manager);
void ClearSectionCorners(std::int32_t skinIndex, TBitmap& bmp, TsSkinManager* manager);
// Tone, hue and saturation of the control over Bmp, then its corners refilled from the parent.
void ApplyColorAdjustments(TBitmap& bmp, TsCommonData& data, std::int32_t state);
