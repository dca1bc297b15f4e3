// Another counter on the same register: a second process, the test program started again as the
// helper of other_counter_win_test.cpp, runs one statement on the register file and ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/win_text.h"
#include "data/scratch_register.h"

inline constexpr wchar_t kOtherCounterRegister[] = L"VELMORA_OTHER_COUNTER_REGISTER";
inline constexpr wchar_t kOtherCounterStatement[] = L"VELMORA_OTHER_COUNTER_STATEMENT";

// Runs `sql` (SQLite's own dialect) on `reg` from another process, and waits for it to end. What
// that process prints goes to a file beside the register (the runner of this program reads its
// output) and is shown when it fails.
inline void WriteFromAnotherCounter(const TScratchRegister& reg, const String& sql) {
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command =
      L"\"" + std::wstring(self) + L"\" --gtest_filter=OtherCounter.RunsTheStatementItIsGiven";
  const String log = reg.Folder() + u"other-counter.log";
  SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
  const HANDLE output = ::CreateFileW(Wide(log), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(output, INVALID_HANDLE_VALUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = output;
  PROCESS_INFORMATION process{};
  ::SetEnvironmentVariableW(kOtherCounterRegister, Wide(reg.Path()));
  ::SetEnvironmentVariableW(kOtherCounterStatement, Wide(sql));
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
  ::SetEnvironmentVariableW(kOtherCounterRegister, nullptr);
  ::SetEnvironmentVariableW(kOtherCounterStatement, nullptr);
  ::CloseHandle(output);
  ASSERT_TRUE(started) << "the other counter did not start";
  const DWORD waited = ::WaitForSingleObject(process.hProcess, 20000);
  DWORD code = 1;
  ::GetExitCodeProcess(process.hProcess, &code);
  if (waited != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 1);
  ::WaitForSingleObject(process.hProcess, 5000);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the other counter did not end within 20 s";
  ASSERT_EQ(code, 0u) << "the other counter's statement failed:\n"
                      << std::ifstream(std::filesystem::path(Wide(log))).rdbuf();
}
