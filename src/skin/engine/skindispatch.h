// The shared answers of skinned controls: DispatchSkinCommand answers the library commands that
// concern only a control's skin state, HandleCommonWindowMessage does what every skinned control
// does for moving, sizing, focus, mouse entry and exit, visibility, enabling, printing and
// context menus. The window procedures of skinned controls and windows call both; neither is a
// window procedure itself.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "ui/messages.h"

class TBitmap;
class TControl;
class TsCommonData;
class TsSkinManager;

// The record of SKINCMD_GETSTATESECTION: the state asked about, the section index behind it
// (answer), and the asker's bounds in the receiver's client coordinates.
struct TacStateSectionQuery {
  std::int32_t State = 0;
  std::int32_t SkinIndex = -1;
  TRect R;
};

// The record of SKINCMD_GETBACKGROUND and SKINCMD_PAINTOUTEREFFECT.
struct TacBackgroundQuery {
  TBitmap* Bmp = nullptr;   // answer: the bitmap holding the background, nil for a colour
  TColor Color = clNone;    // answer: a plain colour
  std::int32_t OffsetX = 0; // in: the asker's position in the responder; answer: the
  std::int32_t OffsetY = 0; // responder's origin in Bmp
  TRect DrawRect;           // in: what to fill in DrawDC when PleaseDraw
  TRect FillRect;           // answer: the frame widths of the responder's section
  Byte BgType = 0;          // answer: 0 none, 1 colour, 2 bitmap, 3 not ready
  bool PleaseDraw = false;
  HDC DrawDC = nullptr;
};

// True when the command was handled here; False for nil data, another message, a command not
// answered here, SKINCMD_SKINREMOVED after acting, and SKINCMD_SETSCALE.
bool DispatchSkinCommand(TMessage& message, TsCommonData* data);
// True when the message is fully handled and must not reach the previous window procedure.
bool HandleCommonWindowMessage(TMessage& message, TsCommonData* data);

// Whether state `state` of the section shows what lies behind it; False for a control without
// a parent (control may be nil).
bool StateShowsParent(TsSkinManager* manager, std::int32_t skinIndex, std::int32_t state,
                      TControl* control);
// Forwards a state query to parent, moving R by the asker's parent position first when the
// parent has a parent itself.
LRESULT ForwardStateSectionQuery(TControl* parent, TacStateSectionQuery& query);
// The section whose text colours apply in `state`, asking the control when needed.
std::int32_t ResolveFontSection(TControl* control, std::int32_t skinIndex, TsSkinManager* manager,
                                std::int32_t state);
TColor ResolveControlFontColor(TControl* control, std::int32_t skinIndex, TsSkinManager* manager,
                               std::int32_t state);
TColor ResolveWindowFontColor(HWND wnd, std::int32_t skinIndex, TsSkinManager* manager,
                              std::int32_t state);
