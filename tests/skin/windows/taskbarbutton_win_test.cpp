// The task bar button of this program's window, found in the tool bar of another process in that
// process's own record layout. The test program starts itself a second time as a stand-in shell
// whose tool bar has buttons for windows, as the shell's has.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "skin/windows/minimizeanim_win.h"
#include "ui/application.h"

namespace {

// Holds the handle, in decimal, that the stand-in shell shows a button for.
constexpr wchar_t ShellHelperVariable[] = L"VELMORA_TASKBAR_HELPER";

HWND MakeShellWindow(const wchar_t* className, HWND parent, int x, int width) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  ::RegisterClassW(&wc);
  const DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
  return ::CreateWindowExW(parent != nullptr ? 0 : WS_EX_TOOLWINDOW, className, L"", style, x,
                           parent != nullptr ? 0 : 560, width, 40, parent, nullptr, wc.hInstance,
                           nullptr);
}

// Runs only as the stand-in shell: the shell's chain of windows down to a tool bar whose buttons
// carry, in their data, the address of the window handle they stand for. Its title gives the
// screen rectangle of the one button that must be found.
TEST(TaskbarShellHelper, HoldsAToolBarOfWindowButtons) {
  wchar_t value[32] = {};
  if (::GetEnvironmentVariableW(ShellHelperVariable, value, 32) == 0) GTEST_SKIP() << "not the helper";
  const auto wanted = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::wcstoull(value, nullptr, 10)));
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  const HWND tray = MakeShellWindow(L"Shell_TrayWnd", nullptr, 0, 800);
  const HWND band = MakeShellWindow(L"ReBarWindow32", tray, 0, 800);
  const HWND tasks = MakeShellWindow(L"MSTaskSwWClass", band, 100, 600);
  const HWND bar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                                     WS_CHILD | WS_VISIBLE | TBSTYLE_LIST | CCS_NORESIZE | CCS_NODIVIDER,
                                     0, 0, 600, 40, tasks, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(bar, nullptr);
  ::SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // A separator and a hidden button that stand for the window are passed over, as is a button of
  // another window; the fourth is the one.
  static HWND targets[] = {wanted, tray};
  static wchar_t text[] = L"window";
  TBBUTTON buttons[4] = {};
  const BYTE styles[4] = {BTNS_SEP, BTNS_BUTTON, BTNS_BUTTON, BTNS_BUTTON};
  const BYTE states[4] = {TBSTATE_ENABLED, TBSTATE_ENABLED | TBSTATE_HIDDEN, TBSTATE_ENABLED, TBSTATE_ENABLED};
  HWND* const data[4] = {&targets[0], &targets[0], &targets[1], &targets[0]};
  for (int i = 0; i < 4; ++i) {
    buttons[i].iBitmap = I_IMAGENONE;
    buttons[i].idCommand = 100 + i;
    buttons[i].fsState = states[i];
    buttons[i].fsStyle = styles[i];
    buttons[i].dwData = reinterpret_cast<DWORD_PTR>(data[i]);
    buttons[i].iString = reinterpret_cast<INT_PTR>(text);
  }
  ASSERT_TRUE(::SendMessageW(bar, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons)));
  RECT r{};
  ::SendMessageW(bar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
  ::MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&r), 2);
  wchar_t title[64];
  std::swprintf(title, 64, L"%ld %ld %ld %ld", r.left, r.top, r.right, r.bottom);
  ::SetWindowTextW(tray, title);
  const DWORD start = ::GetTickCount();
  MSG msg;
  while (::IsWindow(tray) && ::GetTickCount() - start < 10000) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == tray && msg.message == WM_USER) ::DestroyWindow(tray);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(10);
  }
}

TEST(TaskbarButton, TheButtonOfThisProgramsWindowIsFoundInTheShellsToolBar) {
  const HWND own = Application->MainFormOnTaskBar() && Application->MainForm() != nullptr
                       ? Application->MainForm()->Handle()
                       : Application->Handle();
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) +
                         L"\" --gtest_filter=TaskbarShellHelper.HoldsAToolBarOfWindowButtons";
  ::SetEnvironmentVariableW(ShellHelperVariable,
                            std::to_wstring(reinterpret_cast<std::uintptr_t>(own)).c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process);
  ::SetEnvironmentVariableW(ShellHelperVariable, nullptr);
  ASSERT_TRUE(started);
  HWND tray = nullptr;
  wchar_t title[64] = {};
  for (int i = 0; i < 1000 && title[0] == 0; ++i) {
    tray = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    if (tray == nullptr || ::GetWindowTextW(tray, title, 64) == 0) ::Sleep(10);
  }
  ASSERT_NE(title[0], 0) << "the stand-in shell did not come up";
  DWORD trayProcess = 0;
  ::GetWindowThreadProcessId(tray, &trayProcess);
  ASSERT_EQ(trayProcess, process.dwProcessId) << "the first task bar found is the stand-in's";
  RECT expected{};
  std::swscanf(title, L"%ld %ld %ld %ld", &expected.left, &expected.top, &expected.right, &expected.bottom);
  const TRect found = FindTaskbarButtonRect();
  EXPECT_EQ(found.Left, expected.left);
  EXPECT_EQ(found.Top, expected.top);
  EXPECT_EQ(found.Right, expected.right);
  EXPECT_EQ(found.Bottom, expected.bottom);
  EXPECT_GT(found.Right, found.Left);
  ::PostMessageW(tray, WM_USER, 0, 0);
  ::WaitForSingleObject(process.hProcess, 10000);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
}

}  // namespace
