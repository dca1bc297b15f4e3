// Our spreadsheet server as the application's tests reach it: its DLL from the build tree, and
// the build tree's Unix paths as Wine sees them.
#pragma once

#include "ui/win32.h"

#include <string>

// A Unix path of the build as a Windows path through Wine's drive Z:.
inline std::wstring WinePath(const std::string& unixPath) {
  std::wstring path = L"Z:";
  for (char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

inline HMODULE LoadSpreadsheetServer() {
  HMODULE dll = LoadLibraryW(L"" VELMORA_SPREADSHEET_DLL);
  if (!dll) dll = LoadLibraryW(WinePath(VELMORA_SPREADSHEET_DLL).c_str());
  return dll;
}

// Registers the server under its programmatic identifier, as the run command does on a machine
// without a spreadsheet application; S_OK when it answers that identifier.
inline HRESULT RegisterSpreadsheetServer() {
  HMODULE dll = LoadSpreadsheetServer();
  if (!dll) return HRESULT_FROM_WIN32(GetLastError());
  using TRegisterServer = HRESULT(WINAPI*)();
  auto doRegister = reinterpret_cast<TRegisterServer>(
      reinterpret_cast<void*>(GetProcAddress(dll, "DllRegisterServer")));
  return doRegister ? doRegister() : E_NOTIMPL;
}
