// Showing a written workbook to the person at the desk, as a spreadsheet application shows its
// window: the program the system has for the file opens it, and where the system opens none (no
// program for the kind, or any other refusal) a message says where the file is. A workbook that
// could not be written is told the same way, with the system's reason.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

// The system's call that opens a document, or a stand-in through which tests grant or refuse it
// without starting a program.
using TShellOpenCall = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
extern TShellOpenCall ShellOpenCall;

// Opens `path`; where the system cannot, shows a message titled `caption` that names it.
void ShowWorkbookFile(const std::wstring& path, const std::wstring& caption);
// Shows a message titled `caption`: the workbook could not be written as `path`, and `reason`.
void ShowWorkbookNotWritten(const std::wstring& path, const std::wstring& reason,
                            const std::wstring& caption);
