// The script runner in-process: the programs under tests/script/programs.
#include "script/fs_runner.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "script/fs_startup.h"

namespace {

const String kPrograms = Utf8ToString(std::string(VELMORA_TEST_DATA) + "/../script/programs/");

struct TOutcome {
  int Status;
  String Output;
};

// Runs a program file, or its intermediate code saved into `il` when given.
TOutcome RunProgram(const String& fileName, TBytesStream* il = nullptr) {
  TOutcome outcome{0, {}};
  TfsScriptRunner runner([&](const String& line) { outcome.Output += line + u"\n"; });
  if (il != nullptr) {
    il->SetPosition(0);
    outcome.Status = runner.RunILCode(u"PascalScript", *il);
  } else {
    outcome.Status = runner.Run(u"PascalScript", fileName);
  }
  return outcome;
}

struct Programs : ::testing::Test {
  void SetUp() override { StartScriptEngine(); }
};

TEST_F(Programs, AMissingUnitFileEndsCompilingWithTheFileError) {
  TOutcome outcome = RunProgram(kPrograms + u"missing_unit.pas");
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(outcome.Output.substr(0, 22), u"ERR Cannot open file \"");
  EXPECT_NE(outcome.Output.find(u"no_such_unit.pas"), String::npos);
}

}  // namespace
