// The small routines with which skinned windows and controls deliver the library message, find
// each other's skin data, walk their children and windows, and read what lies under the mouse.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "ui/messages.h"
#include "ui/win32.h"

class TComponent;
class TControl;
class TCustomForm;
class TCustomFrame;
class TWinControl;
class TsCommonData;

// The live skin data of a window of this process, nil otherwise: the property "ACSDATA" of
// another process's window, or one left behind by freed skin data, is not followed.
TsCommonData* GetWindowSkinData(HWND wnd);
// Skin data, a live control handler (property "ACSBSC"), or an answer of 1 to SKINCMD_ISSKINNED.
bool IsWindowSkinned(HWND wnd);

// To the skin data's saved window procedure when the window has live skin data with one, else
// through SendMessageW.
LRESULT DeliverWindowMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendSkinCommand(HWND wnd, std::uint32_t command, LPARAM lParam);
// A graphic control through its Perform; a windowed one without a window (or being destroyed)
// answers 0; else through DeliverWindowMessage.
LRESULT SendMessageToControl(TControl* control, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendSkinCommandToControl(TControl* control, std::uint32_t command, LPARAM lParam);
std::int32_t QuerySkinCommand(TControl* control, std::uint32_t command);
bool SkinCommandAnswersOne(HWND wnd, std::uint32_t command);
void SetWindowRedraw(HWND wnd, WPARAM flag);

// To the children in order, ending at the first child being destroyed.
void BroadcastToChildControls(TWinControl* control, TMessage& message);
// To the direct child windows of wnd.
void BroadcastToChildWindows(HWND wnd, TMessage& message);

// Asks the control's form to hook the control's children (SKINCMD_ADOPTCONTROLS).
void RequestControlAdoption(TControl* control);
// SKINCMD_PARENTUPDATED to the children, unless designing or a form animation runs.
void NotifyChildrenParentUpdated(TWinControl* control);

// With skin data or a handler (with mustBeSkinned: whose skin is in use), or answering 1 to
// SKINCMD_ISSKINNED.
bool IsControlSkinned(TControl* control, bool mustBeSkinned);
// The colour a control shows behind its content: the skin's for a skinned one.
TColor ControlBackgroundColor(TControl* control);

// DT_LEFT, DT_RIGHT or DT_CENTER by the alignment (0 left, 1 right, 2 centre) with
// DT_EXPANDTABS and DT_VCENTER, through the control's right-to-left flags.
UINT AlignmentDrawTextFlags(const TControl* control, int alignment);
// SKINCMD_GETBGCOLOR of the window (0xFF00FF for none).
TColor WindowBackgroundColor(HWND wnd);
// SKINCMD_PARENTUPDATED to the direct child windows that are WS_CHILD.
void NotifyChildWindowsParentUpdated(HWND wnd);
// Every child, depth first: proc runs for a child before its own children.
void ForEachChildControl(TWinControl* control, std::int32_t value,
                         void (*proc)(TControl* child, std::int32_t value));
// The heights (top, bottom) or widths (left, right) of the visible children aligned as control
// is; graphic children only withGraphic.
std::int32_t SumAlignedChildSizes(TWinControl* control, bool withGraphic);
// The client rectangle in the window's own coordinates.
TRect GetClientRectInWindow(HWND wnd);
TRect GetFormWorkArea(TCustomForm* form);
bool IsMouseOverControl(TControl* control);
bool IsMouseOverWindow(HWND wnd);
// The hot graphic control of the default manager, else the control under the cursor.
TControl* ControlAtCursor();

bool CanRepaintControl(TControl* control);
TCustomForm* GetOwnerForm(TComponent* component);
// The first frame among the owners of `component` (not the component itself); nullptr if none.
TCustomFrame* GetOwnerFrame(const TComponent* component);
HWND TopLevelWindow(HWND wnd);
bool IsWindowOrAncestor(HWND wnd, HWND other);
String WindowClassName(HWND wnd);
// The work area of the first monitor whose work area holds r's top-left corner; empty if none.
TRect GetWorkAreaAtPoint(const TRect& r);
TPoint GetMousePosition();
// The window's text as GetWindowTextW copied it (the text may change between asking its length
// and copying it).
String GetWindowTextString(HWND wnd);
