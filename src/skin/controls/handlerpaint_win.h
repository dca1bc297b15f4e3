// What the painted control handlers (buttons, check boxes, statics, containers) share: their
// window's rectangles refreshed, the window's font on a canvas, the cache shown in a DC and the
// disabled fade toward the parent's background.
#pragma once

#include <cstdint>
#include <functional>

#include "base/graphtypes.h"
#include "ui/win32.h"

class TBitmap;
class TCanvas;
class TFont;
class TControl;
class TWinControl;
class TsCommonData;
class TacHandlerBase;
class TacMainWnd;
class TsSkinManager;
struct TCacheInfo;
struct TMessage;
struct TPixelView;
struct TsMaskData;

// The handler's WndRect, WndPos, WndSize and parent rectangles read again from its window.
void RefreshHandlerRects(TacHandlerBase& handler);
// The font of the handle taken into f: face, height, style and character set; its colour kept.
void TakeFontHandle(TFont& f, HFONT font);
// The system's caption (kind 1), small caption (2), menu (3), status (4) or message font (any
// other kind); null when the system does not say.
HFONT CreateNonClientFont(std::int32_t kind);
// The canvas takes that font and selects it; nothing when none was made.
void AssignNonClientFont(TCanvas& canvas, std::int32_t kind);
// The canvas takes the handled window's font and selects it: its owner control's, else the one
// the window answers WM_GETFONT with (an ANSI font other than the dialog shell font widened to
// the default character set), else the system's message font. The canvas font's colour is kept.
void SelectWindowFont(TCanvas& canvas, const TacMainWnd& handler);
// The handler's manager: its own, else its skin data's.
TsSkinManager* HandlerSkinManager(const TacMainWnd& handler);
// The whole cache copied to dc at (0, 0).
void ShowHandlerCache(HDC dc, TBitmap& cache);
// A disabled control: the parent's background under it (at wndPos plus the background's
// offset) blended into the cache with DisabledBlendWeight, or its fill colour when the parent
// answers only a colour.
void ApplyDisabledFade(TBitmap& cache, const TCacheInfo& background, TPoint wndPos);
// SKINCMD_SKINCHANGED and then SKINCMD_SKINREFRESH of the manager to the children of a
// container that shows again.
void BroadcastSkinChangeAndRefresh(TControl* control, HWND wnd, TsSkinManager* manager);
// Whether the section's normal state lets the parent show through (a move changes the look).
bool SectionShowsParent(const TacMainWnd& handler);
// A WM_PAINT finished by invalidating the whole window with erasing: the erase step paints.
void PaintOnEraseStep(HWND wnd);
// A skinned control drops the opaque style when the skin goes: its parent paints under it again.
void DropOpaqueStyle(TControl* control);
// The skin commands panels, statics and scroll boxes answer alike. A skin change or refresh: the
// family's own handling, then the command passed on to the owner's child controls. The skin's
// removal: no section and no opaque style any more, then the family's own handling. Whether the
// handler is skinned and the application are answered. False for any other command.
bool HandleContainerSkinCommand(TacMainWnd& handler, TControl* owner, TMessage& message,
                                const std::function<void(TMessage&)>& own);
// The hover look of a button or a box fading in (entering) or out: the mouse flag follows, the
// cache is kept as it is, and the fade runs from the look shown now.
void StartHoverFade(TsCommonData& data, bool entering, bool showGlow);
// Whether the DC's clip box is not the whole control (a partly covered paint).
bool ClipDiffersFromControl(HDC dc, const TControl& control);
// A container's client area from its cache at (border, border), its visible child controls
// left out, its graphic children over it; then its children learn their parent is ready.
void ShowContainerCache(TWinControl& control, TsCommonData& data, HDC dc, std::int32_t border);
// Whether the cursor lies in the window's rectangle.
bool CursorInWindow(HWND wnd);
// A glyph strip of numGlyphs images drawn into the cache at r by the button's state; a faded
// look in the normal state when the manager discolours glyphs.
void DrawButtonGlyphStrip(TBitmap& glyph, std::int32_t numGlyphs, TsCommonData& data,
                          TsSkinManager* manager, const TRect& r, std::int32_t state, bool down,
                          bool enabled);
// A glyph element's frame for state painted into bmp at `at`: its key colour keeps what bmp
// holds there (with no background given, the painter would write the key colour itself).
void PaintGlyphOver(const TPixelView& bmp, TPoint at, std::int32_t state, const TsMaskData& glyph,
                    TsSkinManager* manager);
// Whether pressed content moves one pixel: unskinned, or the manager asks for it.
bool ButtonContentShifts(const TacMainWnd& handler, bool skinned);
