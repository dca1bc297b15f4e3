// Text drawn in a skin section's colours: with its contours (the text repeated one pixel towards
// each side in the side's colour) and, for a control's caption, its glow and the control's colour
// effects; disabled text in the section's muted colour.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "skin/graphics/utils_win.h"
#include "ui/win32.h"

class TBitmap;
class TCanvas;
class TControl;
class TsCommonData;
class TsSkinManager;

// R is not changed. An invalid section draws once in the canvas's colours.
void DrawTextBySection(TCanvas& canvas, StringView text, bool enabled, TRect& r, UINT format,
                       std::int32_t skinIndex, std::int32_t state, TsSkinManager* manager);
void DrawTextBySectionCore(TCanvas& canvas, const wchar_t* text, bool enabled, TRect& r,
                           UINT format, std::int32_t skinIndex, std::int32_t state,
                           TsSkinManager* manager);
void DrawControlCaptionText(TCanvas& canvas, StringView text, bool enabled, TRect& r, UINT format,
                            TsCommonData& data, std::int32_t state);
// Into a 32-bit bitmap; contours only in AlphaMode.
void DrawSectionText(TBitmap& bmp, StringView text, bool alphaMode, const TRect& r, UINT format,
                     std::int32_t skinIndex, std::int32_t state, TsSkinManager* manager);
// The disabled look of a control's image; the control gives the colour when nothing else does.
void ApplyDisabledEffects(TBitmap& bmp, std::int32_t kinds, TControl* control, const TCacheInfo& ci,
                          TPoint offset);
