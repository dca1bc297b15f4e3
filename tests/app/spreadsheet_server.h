// Our spreadsheet server as the application's tests reach it: its DLL from the build tree, and
// the build tree's Unix paths as Wine sees them.
#pragma once

#include "ui/win32.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/spreadsheet_server/desktop.h"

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

// The server's call that opens a written workbook, replaced while this lives by one that starts no
// program: it grants the open, or refuses it as the system does for a file that no program opens,
// and keeps the files it was asked to open.
class TShellOpenStandIn {
 public:
  explicit TShellOpenStandIn(bool grants = true) : FGrants(grants) {
    FCurrent = this;
    Install(&Open);
  }
  ~TShellOpenStandIn() {
    Install(nullptr);
    FCurrent = nullptr;
  }
  TShellOpenStandIn(const TShellOpenStandIn&) = delete;
  TShellOpenStandIn& operator=(const TShellOpenStandIn&) = delete;

  const std::vector<std::wstring>& Opened() const { return FOpened; }
  // Runs as the server asks, before the answer: what a person does while the export runs.
  void WhenAsked(std::function<void()> action) { FWhenAsked = std::move(action); }

 private:
  static BOOL WINAPI Open(SHELLEXECUTEINFOW* request) {
    FCurrent->FOpened.push_back(request->lpFile);
    if (FCurrent->FWhenAsked) FCurrent->FWhenAsked();
    if (FCurrent->FGrants) {
      request->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
      return TRUE;
    }
    request->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_NOASSOC));
    SetLastError(ERROR_NO_ASSOCIATION);
    return FALSE;
  }
  // The DLL's own copy of the call, the one its automation objects use.
  static void Install(TShellOpenCall call) {
    using TSetShellOpenCall = void(WINAPI*)(TShellOpenCall);
    HMODULE dll = LoadSpreadsheetServer();
    auto set = dll ? reinterpret_cast<TSetShellOpenCall>(
                         reinterpret_cast<void*>(GetProcAddress(dll, "SetShellOpenCall")))
                   : nullptr;
    if (!set) throw std::runtime_error("the spreadsheet server has no SetShellOpenCall");
    set(call);
  }

  inline static TShellOpenStandIn* FCurrent = nullptr;
  bool FGrants;
  std::vector<std::wstring> FOpened;
  std::function<void()> FWhenAsked;
};
