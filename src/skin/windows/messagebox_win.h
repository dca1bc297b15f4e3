// The skinning library's message box: icon, buttons and default caption from a dialog type and a
// button set, shown modally for the application through the dialog service, its Help button
// routed to the application's help, and optionally placed at a screen point (the automatic
// dialog skinning moves it there).
#pragma once

#include <array>

#include "base/ustring.h"
#include "ui/dialogs.h"

// Indexed by the dialog type; custom boxes have none.
inline const std::array<String, 5> MessageBoxCaptions{u"Warning", u"Error", u"Information",
                                                      u"Confirm", u""};

// The style of a box: icon | buttons | help. The first rule that applies picks the buttons: OK
// (with Cancel OK/Cancel), Abort or Ignore, Yes or No (with Cancel Yes/No/Cancel), Retry.
UINT MessageBoxStyle(TMsgDlgType dlgType, TMsgDlgButtons buttons);

// The system's answer unchanged (IDOK..IDNO; 0 when the box could not be shown). X and Y -1
// leave the placement to the system; the rest of the application's windows are disabled while
// the box runs and the focus goes back to the window that was active.
int ShowMessageBoxDialog(const String& caption, const String& text, TMsgDlgType dlgType,
                         TMsgDlgButtons buttons, int helpCtx, int x, int y);
int ShowMessageBoxText(const String& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                       int helpCtx);
// The Help button: the application's help for the box's context, unless that is 0.
void CALLBACK MessageBoxHelpCallback(LPHELPINFO info);

// The engine's warning and error messages show through this box from start-up to shut-down.
void StartMessageBoxUnit();
void StopMessageBoxUnit();
