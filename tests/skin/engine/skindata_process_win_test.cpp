// A window of another process that uses this library carries "ACSDATA" with a pointer of that
// process: this process must not follow it. The test program starts itself a second time as the
// helper that holds such a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "skin/engine/commondata.h"
#include "skin/engine/windowroutines.h"

namespace {

constexpr wchar_t HelperVariable[] = L"VELMORA_SKINDATA_HELPER";
constexpr wchar_t HelperClass[] = L"VelmoraSkinDataHelper";

// Runs only as the helper: a window whose "ACSDATA" holds a live skin-data object of the helper,
// kept until it is closed or ten seconds pass.
TEST(SkinDataHelper, HoldsAWindowForAnotherProcess) {
  if (::GetEnvironmentVariableW(HelperVariable, nullptr, 0) == 0) GTEST_SKIP() << "not the helper";
  WNDCLASSW wc{};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = HelperClass;
  ::RegisterClassW(&wc);
  HWND wnd = ::CreateWindowExW(0, HelperClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               wc.hInstance, nullptr);
  TsCommonData data(nullptr, false);
  data.FSWHandle = wnd;
  data.InitCommonProp();
  ASSERT_EQ(GetWindowSkinData(wnd), &data);
  const DWORD start = ::GetTickCount();
  MSG msg;
  while (::IsWindow(wnd) && ::GetTickCount() - start < 10000) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_CLOSE || (msg.hwnd == wnd && msg.message == WM_USER)) ::DestroyWindow(wnd);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(10);
  }
}

TEST(SkinData, AnotherProcessesPropertyIsNotFollowed) {
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) +
                         L"\" --gtest_filter=SkinDataHelper.HoldsAWindowForAnotherProcess";
  ::SetEnvironmentVariableW(HelperVariable, L"1");
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process);
  ::SetEnvironmentVariableW(HelperVariable, nullptr);
  ASSERT_TRUE(started);
  HWND wnd = nullptr;
  for (int i = 0; i < 500 && wnd == nullptr; ++i) {
    wnd = ::FindWindowW(HelperClass, nullptr);
    if (wnd == nullptr) ::Sleep(10);
  }
  ASSERT_NE(wnd, nullptr);
  for (int i = 0; i < 500 && ::GetPropW(wnd, L"ACSDATA") == nullptr; ++i) ::Sleep(10);
  ASSERT_NE(::GetPropW(wnd, L"ACSDATA"), nullptr) << "the helper's property is readable here";
  EXPECT_EQ(GetWindowSkinData(wnd), nullptr);
  EXPECT_FALSE(IsWindowSkinned(wnd));
  ::PostMessageW(wnd, WM_USER, 0, 0);
  ::WaitForSingleObject(process.hProcess, 10000);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
}

}  // namespace
