// The acceptance programs under tests/script/programs, compiled and run in-process the way the
// runner runs them (the runner itself runs them through CTest), and again from their
// intermediate code; the intermediate code is well-formed XML.
#include "script/fs_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/files.h"
#include "base/stringlist.h"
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

String ReadText(const String& fileName) {
  TStringList lines;
  lines.LoadFromFile(fileName);
  String text = lines.Text();
  for (size_t at = text.find(u"\r\n"); at != String::npos; at = text.find(u"\r\n", at))
    text.erase(at, 1);
  return text;
}

struct Programs : ::testing::Test {
  void SetUp() override { StartScriptEngine(); }
};

TEST_F(Programs, PrintTheirExpectedOutputInProcess) {
  std::vector<String> expected = ListDirectory(kPrograms, u"*.out");
  ASSERT_GE(expected.size(), 10u);
  for (const String& out : expected) {
    const String program = kPrograms + ChangeFileExt(out, u".pas");
    SCOPED_TRACE(StringToUtf8(program));
    const String text = ReadText(kPrograms + out);
    TOutcome outcome = RunProgram(program);
    EXPECT_EQ(outcome.Output, text);
    EXPECT_EQ(outcome.Status, text.find(u"ERR ") == String::npos ? 0 : 1);
  }
}

TEST_F(Programs, RunTheSameFromTheirIntermediateCode) {
  for (const char16_t* name : {u"arith", u"loops", u"procedures", u"finally", u"units"}) {
    const String program = kPrograms + name + u".pas";
    SCOPED_TRACE(StringToUtf8(program));
    TfsScript script(nullptr);
    script.AddRTTI();
    script.Lines()->LoadFromFile(program);
    script.IncludePath()->Add(kPrograms);
    TBytesStream il;
    ASSERT_TRUE(script.GetILCode(il)) << StringToUtf8(script.ErrorMsg());
#ifndef _WIN32
    // Well-formed for any XML reader, not only ours.
    if (std::system("xmllint --version >/dev/null 2>&1") == 0) {
      const std::string path = StringToUtf8(GetTempDirectory()) + "/velmora_il.xml";
      const Bytes bytes = il.GetBytes();
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
    }
#endif
    EXPECT_EQ(RunProgram({}, &il).Output, RunProgram(program).Output);
  }
}

TEST_F(Programs, AMissingUnitFileEndsCompilingWithTheFileError) {
  TOutcome outcome = RunProgram(kPrograms + u"missing_unit.pas");
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(outcome.Output.substr(0, 22), u"ERR Cannot open file \"");
  EXPECT_NE(outcome.Output.find(u"no_such_unit.pas"), String::npos);
}

}  // namespace
