// The other counter's side of other_counter.h: runs only in the process it starts.
#include "app/other_counter.h"

namespace {

String Environment(const wchar_t* name) {
  wchar_t value[4096];
  const DWORD length = ::GetEnvironmentVariableW(name, value, 4096);
  return length == 0 || length >= 4096 ? String() : FromWide(value);
}

}  // namespace

TEST(OtherCounter, RunsTheStatementItIsGiven) {
  const String path = Environment(kOtherCounterRegister);
  if (path.empty()) GTEST_SKIP() << "not the other counter";
  TSQLiteDatabase::Open(path, TScratchRegister::kPassword)
      ->Execute(Environment(kOtherCounterStatement));
}
