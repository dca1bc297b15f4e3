// Entry point of every test program: no crash dialog or debugger may ever wait under Wine, and
// tools/gtest_batch.py may hand the program its list of tests to run.
//   --tests_from_stdin             runs only the tests named on standard input
//   --list_then_tests_from_stdin   first lists the tests the filter selects, as --gtest_list_tests
//                                  does, ends the list with kEndOfList, then does as above: the
//                                  runner learns the names without starting a process for them
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr char kEndOfList[] = "-- end of the test list --";

bool HasArgument(int argc, char** argv, const char* argument) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], argument) == 0) return true;
  return false;
}

// Only the tests named on standard input run, one full name a line: the batch runner's lists
// outgrow what a command line or an environment variable may hold.
void FilterFromStdin() {
  std::string filter, name;
  while (std::getline(std::cin, name)) {
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (name.empty()) continue;
    if (!filter.empty()) filter += ':';
    filter += name;
  }
  GTEST_FLAG_SET(filter, filter.empty() ? std::string("-*") : filter);
}

#ifdef _WIN32
// Wine starts its debugger on an unhandled exception, whatever the error mode, and the process
// then waits: end it at once instead, with the exception's code, so that the runner names the
// test it stopped in and goes on with the others.
LONG WINAPI EndOnUnhandledException(EXCEPTION_POINTERS* e) {
  std::fflush(stdout);
  std::fprintf(stderr, "unhandled exception %#lx at %p\n", e->ExceptionRecord->ExceptionCode,
               e->ExceptionRecord->ExceptionAddress);
  // The callers, from the unwind tables: a trap of the checked build says no more than its
  // address. `x86_64-w64-mingw32-nm -C -n <program>` names the functions.
  CONTEXT context = *e->ContextRecord;
  std::fprintf(stderr, "called from");
  for (int depth = 0; depth < 32 && context.Rip != 0; ++depth) {
    DWORD64 base = 0;
    RUNTIME_FUNCTION* function = RtlLookupFunctionEntry(context.Rip, &base, nullptr);
    if (function == nullptr) break;
    void* handlerData = nullptr;
    DWORD64 frame = 0;
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, function, &context, &handlerData,
                     &frame, nullptr);
    std::fprintf(stderr, " %#llx", static_cast<unsigned long long>(context.Rip));
  }
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
  ::TerminateProcess(::GetCurrentProcess(), e->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(EndOnUnhandledException);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  if (HasArgument(argc, argv, "--list_then_tests_from_stdin")) {
    // A run in listing mode only filters and prints; it starts no test and no environment.
    GTEST_FLAG_SET(list_tests, true);
    [[maybe_unused]] const int listed = RUN_ALL_TESTS();
    GTEST_FLAG_SET(list_tests, false);
    std::printf("%s\n", kEndOfList);
    std::fflush(stdout);
    FilterFromStdin();
  } else if (HasArgument(argc, argv, "--tests_from_stdin")) {
    FilterFromStdin();
  }
  return RUN_ALL_TESTS();
}
