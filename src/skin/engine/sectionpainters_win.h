// The section painters over class-library bitmaps and device contexts; a nil manager means the
// default one.
#pragma once

#include <cstdint>

#include "skin/engine/sectionpainters.h"
#include "skin/graphics/utils_win.h"
#include "ui/win32.h"

class TBitmap;
class TsCommonData;
class TsSkinManager;

// The section, border and colour effects of a control's skin state; its own colour when it
// asks for it (CustomColor).
TControlSkinLook ControlSkinLookOf(const TsCommonData& data);
void RenderControlSkin(TsCommonData& data, const TCacheInfo& ci, std::int32_t state, const TRect& r,
                       TPoint offset, TBitmap* bmp, bool borderFlag);
void RenderSection(std::int32_t skinIndex, const TCacheInfo& ci, std::int32_t state, const TRect& r,
                   TPoint offset, TBitmap* bmp, TsSkinManager* manager,
                   std::int32_t textureIndex = -1, std::int32_t hotTextureIndex = -1);
// R of DC receives the section through a temporary bitmap; the DC's state is kept.
void RenderSectionToDC(std::int32_t skinIndex, const TCacheInfo& ci, std::int32_t state,
                       const TRect& r, TPoint offset, HDC dc, TsSkinManager* manager);
// Bmp takes what DC shows under R, then the section over it; answers the section index used.
std::int32_t RenderSectionOverDC(TBitmap* bmp, std::int32_t skinIndex, std::int32_t defaultIndex,
                                 std::int32_t state, TsSkinManager* manager, const TRect& r,
                                 TColor fillColor, HDC dc);
