// Reading windows back from the display and comparing pictures, through the host's ImageMagick.
#include "ui/windowcapture.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/ustring.h"

namespace {

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

bool Exists(const std::wstring& fileName) {
  return ::GetFileAttributesW(fileName.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::string HostPathOf(const String& fileName) {
  using TUnixName = char*(__cdecl*)(LPCWSTR);
  static const auto unixName = reinterpret_cast<TUnixName>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unixName == nullptr) return {};
  char* name = unixName(reinterpret_cast<LPCWSTR>(fileName.c_str()));
  if (name == nullptr) return {};
  std::string result = name;
  ::HeapFree(::GetProcessHeap(), 0, name);
  return result;
}

int RunHostShellCommand(const std::string& commandLine, std::string* output, int timeoutMs) {
  // Wine starts host programs but hands back no process to wait on: the command leaves its
  // status in a file, written last, which is polled for.
  wchar_t temp[MAX_PATH], base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  if (::GetTempFileNameW(temp, L"cmd", 0, base) == 0) return -1;
  const std::wstring outFile = std::wstring(base) + L".out", statusFile = std::wstring(base) + L".status";
  const std::string hostBase = HostPathOf(reinterpret_cast<const Char*>(base));
  if (hostBase.empty()) {
    ::DeleteFileW(base);
    return -1;
  }
  const std::string script = "(" + commandLine + ") >" + Quoted(hostBase + ".out") + " 2>&1; echo $? >" +
                             Quoted(hostBase + ".tmp") + " && mv " + Quoted(hostBase + ".tmp") + " " +
                             Quoted(hostBase + ".status");
  // Windows rules split the command line: the script, free of double quotes, is one argument.
  if (script.find('"') != std::string::npos) {
    ::DeleteFileW(base);
    return -1;
  }
  std::wstring line = L"Z:\\bin\\sh -c \"" + Wide(script) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  int status = -1;
  if (::CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                       nullptr, &startup, &process)) {
    if (process.hProcess != nullptr) ::CloseHandle(process.hProcess);
    if (process.hThread != nullptr) ::CloseHandle(process.hThread);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Exists(statusFile) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (Exists(statusFile)) std::ifstream(statusFile.c_str()) >> status;
  }
  if (output != nullptr) {
    std::ifstream in(outFile.c_str());
    std::stringstream text;
    text << in.rdbuf();
    *output = text.str();
  }
  ::DeleteFileW(outFile.c_str());
  ::DeleteFileW(statusFile.c_str());
  ::DeleteFileW(base);
  return status;
}

bool CaptureWindowImage(HWND wnd, const String& fileName) {
  // x11drv keeps the X window of a top-level window (frame included) in this property.
  auto xid = reinterpret_cast<std::uintptr_t>(::GetPropW(wnd, L"__wine_x11_whole_window"));
  const std::string target = HostPathOf(fileName);
  if (xid == 0 || target.empty()) return false;
  ::GdiFlush();
  return RunHostShellCommand("import -window " + std::to_string(xid) + " " + Quoted("png:" + target)) == 0;
}

bool CaptureScreenImage(const RECT& area, const String& fileName) {
  const std::string target = HostPathOf(fileName);
  if (target.empty() || area.right <= area.left || area.bottom <= area.top) return false;
  ::GdiFlush();
  // Wine's screen coordinates are the X root window's.
  const std::string crop = std::to_string(area.right - area.left) + "x" + std::to_string(area.bottom - area.top) +
                           "+" + std::to_string(area.left) + "+" + std::to_string(area.top);
  return RunHostShellCommand("import -window root -crop " + crop + " +repage " + Quoted("png:" + target)) == 0;
}

std::int64_t CountDifferentPixels(const String& fileA, const String& fileB) {
  const std::string a = HostPathOf(fileA), b = HostPathOf(fileB);
  if (a.empty() || b.empty()) return -1;
  std::string output;
  // compare exits 0 for equal pictures, 1 for different ones and 2 on errors.
  int status = RunHostShellCommand("compare -metric AE " + Quoted(a) + " " + Quoted(b) + " null:", &output);
  if (status != 0 && status != 1) return -1;
  try {
    return std::stoll(output);
  } catch (const std::exception&) {
    return -1;
  }
}
