// The one way the GUI layer includes Windows: the system headers it needs, then the removal of
// the character-set macros that would rename our own methods (TCanvas::TextOut becoming
// TextOutW in one file and not in another). Call the W functions by their full names.
// Add further system headers here, never in the files that use them.
#pragma once

#ifndef _WIN32
#error "ui/win32.h is for the win configuration only"
#endif

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <winspool.h>

#include "base/win_text.h"

// Window and message functions.
#undef CallWindowProc
#undef CreateDialog
#undef CreateWindow
#undef CreateWindowEx
#undef DefWindowProc
#undef DialogBox
#undef DispatchMessage
#undef FindWindow
#undef FindWindowEx
#undef GetClassInfo
#undef GetClassLong
#undef GetClassLongPtr
#undef GetClassName
#undef GetMessage
#undef GetProp
#undef GetWindowLong
#undef GetWindowLongPtr
#undef GetWindowText
#undef GetWindowTextLength
#undef IsDialogMessage
#undef MessageBox
#undef PeekMessage
#undef PostMessage
#undef PostThreadMessage
#undef RegisterClass
#undef RegisterClassEx
#undef RegisterWindowMessage
#undef RemoveProp
#undef SendMessage
#undef SetClassLong
#undef SetClassLongPtr
#undef SetProp
#undef SetWindowLong
#undef SetWindowLongPtr
#undef SetWindowText
#undef SystemParametersInfo
#undef TranslateAccelerator
#undef UnregisterClass

// Resources, menus and shell.
#undef AppendMenu
#undef ExtractIcon
#undef FindResource
#undef GetMenuItemInfo
#undef GetMenuString
#undef InsertMenu
#undef InsertMenuItem
#undef LoadAccelerators
#undef LoadBitmap
#undef LoadCursor
#undef LoadIcon
#undef LoadImage
#undef LoadMenu
#undef LoadString
#undef ModifyMenu
#undef SetMenuItemInfo
#undef ShellExecute

// GDI and text.
#undef AddFontResource
#undef CopyEnhMetaFile
#undef CopyMetaFile
#undef CreateDC
#undef CreateEnhMetaFile
#undef CreateFont
#undef CreateFontIndirect
#undef CreateIC
#undef CreateMetaFile
#undef DrawState
#undef DrawText
#undef DrawTextEx
#undef EnumFontFamilies
#undef EnumFontFamiliesEx
#undef EnumFonts
#undef ExtTextOut
#undef GetCharWidth
#undef GetEnhMetaFile
#undef GetEnhMetaFileDescription
#undef GetMetaFile
#undef GetObject
#undef GetTextExtentPoint32
#undef GetTextFace
#undef GetTextMetrics
#undef GrayString
#undef RemoveFontResource
#undef ResetDC
#undef StartDoc
#undef TabbedTextOut
#undef TextOut

// Files, processes and system.
#undef CopyFile
#undef CreateDirectory
#undef CreateEvent
#undef CreateFile
#undef CreateMutex
#undef CreateProcess
#undef DeleteFile
#undef ExpandEnvironmentStrings
#undef FindFirstFile
#undef FindNextFile
#undef FormatMessage
#undef GetComputerName
#undef GetCurrentDirectory
#undef GetCurrentTime
#undef GetEnvironmentVariable
#undef GetFileAttributes
#undef GetModuleFileName
#undef GetModuleHandle
#undef GetTempFileName
#undef GetTempPath
#undef GetUserName
#undef GetVersionEx
#undef LoadLibrary
#undef MoveFile
#undef OutputDebugString
#undef RemoveDirectory
#undef SetCurrentDirectory
#undef SetEnvironmentVariable
#undef SetFileAttributes

// Common controls and dialogs.
#undef ChooseColor
#undef ChooseFont
#undef CreateStatusWindow
#undef DrawStatusText
#undef FindText
#undef GetOpenFileName
#undef GetSaveFileName
#undef ImageList_LoadImage
#undef PageSetupDlg
#undef PrintDlg

// The spooler (winspool).
#undef AddForm
#undef EnumMonitors
#undef ReplaceText

// Plain words the RPC headers turn into types.
#undef small
#undef hyper
