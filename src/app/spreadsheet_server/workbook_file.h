// Writing a workbook's file: under a temporary name beside it first, moved over it once whole,
// so that a failed write never leaves half a workbook.
#pragma once

#include <windows.h>

#include <string>

// The system's write call, or a stand-in through which tests make a write succeed with fewer
// bytes than asked, which no disk does on demand.
using TWriteFileCall = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);

// Writes `data` as the file `path`. Returns the empty text, or why it could not: the system's
// reason, without its closing full stop. Nothing is left beside `path` either way.
std::wstring WriteFileReplacing(const std::wstring& path, const std::string& data,
                                TWriteFileCall write = WriteFile);
