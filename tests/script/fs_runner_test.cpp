// The acceptance programs under tests/script/programs, in the language their extension names,
// compiled and run in-process through the runner's own class, one test each (the runner program
// itself is run end to end through CTest), and again from their intermediate code; the
// intermediate code and the grammars are well-formed XML.
#include "script/fs_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/files.h"
#include "base/scratch_dir.h"
#include "base/stringlist.h"
#include "script/fs_startup.h"

namespace {

// Ends in a slash so program file names can be appended directly.
const String kPrograms = Utf8ToString(std::string(VELMORA_TEST_DATA) + "/../script/programs/");

struct TLanguageFile {
  const char16_t* Extension;
  const char16_t* Language;
};
// ProgramOf tries the extensions in this order and takes the first file that exists.
const TLanguageFile kLanguageFiles[] = {{u".pas", u"PascalScript"},
                                        {u".cpps", u"C++Script"},
                                        {u".bas", u"BasicScript"},
                                        {u".js", u"JScript"}};

// The program file of an expected output, and its language.
TLanguageFile ProgramOf(const String& out, String& fileName) {
  // fileName is also an output, left at the last path tried when nothing is found.
  for (const TLanguageFile& file : kLanguageFiles) {
    fileName = kPrograms + ChangeFileExt(out, file.Extension);
    if (FileExists(fileName)) return file;
  }
  // A non-fatal failure: Pascal is returned so the caller still runs, and then fails on the
  // missing file.
  ADD_FAILURE() << "no program for " << StringToUtf8(out);
  return kLanguageFiles[0];
}

struct TOutcome {
  int Status;
  String Output;
};

// Runs a program file, or its intermediate code saved into `il` when given.
TOutcome RunProgram(const String& fileName, TBytesStream* il = nullptr,
                    const String& language = u"PascalScript") {
  TOutcome outcome{0, {}};
  // Each printed line is collected ending in "\n".
  TfsScriptRunner runner([&](const String& line) { outcome.Output += line + u"\n"; });
  if (il != nullptr) {
    // Rewinds so reading starts at the beginning, wherever writing left the stream.
    il->SetPosition(0);
    outcome.Status = runner.RunILCode(language, *il);
  } else {
    outcome.Status = runner.Run(language, fileName);
  }
  return outcome;
}

#ifndef _WIN32
// Well-formed for any XML reader, not only ours.
void ExpectWellFormedFile(const std::string& path) {
  // Skips the check when xmllint is not installed.
  if (std::system("xmllint --version >/dev/null 2>&1") != 0) return;
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0) << path;
}

void ExpectWellFormed(const Bytes& bytes) {
  // One scratch file, overwritten on every call.
  const std::string path = StringToUtf8(ProgramScratchFile(u"il.xml"));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ExpectWellFormedFile(path);
}
#endif

// Erases the CR of each CRLF so the expected text ends its lines in "\n" like the collected
// output; the next search starts at the same index, which now holds the LF.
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

// Every program with an expected output, named by its file.
struct EachProgram : Programs, ::testing::WithParamInterface<String> {};

TEST_P(EachProgram, PrintsItsExpectedOutput) {
  String program;
  const TLanguageFile file = ProgramOf(GetParam(), program);
  const String text = ReadText(kPrograms + GetParam());
  TOutcome outcome = RunProgram(program, nullptr, file.Language);
  EXPECT_EQ(outcome.Output, text);
  // The status must be 1 exactly when the expected output contains "ERR ".
  EXPECT_EQ(outcome.Status, text.find(u"ERR ") == String::npos ? 0 : 1);
}

// One test per .out file, named by the file without its extension.
INSTANTIATE_TEST_SUITE_P(Programs, EachProgram,
                         ::testing::ValuesIn(ListDirectory(kPrograms, u"*.out")),
                         [](const ::testing::TestParamInfo<String>& info) {
                           return StringToUtf8(ChangeFileExt(info.param, u""));
                         });

TEST_F(Programs, AreFoundWithTheirExpectedOutputs) {
  // Without this check an empty or wrong directory would give the parameterised suite no tests and
  // nothing would fail.
  EXPECT_GE(ListDirectory(kPrograms, u"*.out").size(), 10u);
}

TEST_F(Programs, RunTheSameFromTheirIntermediateCode) {
  for (const char16_t* name : {u"arith.pas", u"loops.pas", u"procedures.pas", u"finally.pas",
                               u"units.pas", u"cpp_acceptance.cpps", u"js_acceptance.js",
                               u"basic_acceptance.bas", u"languages_units.bas"}) {
    String program;
    const TLanguageFile file = ProgramOf(ChangeFileExt(name, u".out"), program);
    SCOPED_TRACE(StringToUtf8(program));
    TfsScript script(nullptr);
    script.AddRTTI();
    script.SetSyntaxType(file.Language);
    script.Lines()->LoadFromFile(program);
    // Lets programs that use units find them beside the program.
    script.IncludePath()->Add(kPrograms);
    TBytesStream il;
    ASSERT_TRUE(script.GetILCode(il)) << StringToUtf8(script.ErrorMsg());
#ifndef _WIN32
    ExpectWellFormed(il.GetBytes());
#endif
    // Both runs share one stream of intermediate code; the outputs must match and the run from
    // intermediate code must succeed.
    const TOutcome fromIL = RunProgram({}, &il, file.Language);
    const TOutcome fromSource = RunProgram(program, nullptr, file.Language);
    EXPECT_EQ(fromIL.Output, fromSource.Output);
    EXPECT_EQ(fromIL.Status, 0);
  }
}

#ifndef _WIN32
TEST_F(Programs, GrammarsAreWellFormed) {
  for (const char* name : {"PascalScript", "CppScript", "BasicScript", "JScript"})
    ExpectWellFormedFile(std::string(VELMORA_RESOURCES) + "/script/" + name + ".xml");
}
#endif

TEST_F(Programs, AMissingUnitFileEndsCompilingWithTheFileError) {
  TOutcome outcome = RunProgram(kPrograms + u"missing_unit.pas");
  EXPECT_EQ(outcome.Status, 1);
  // The first 22 characters are "ERR Cannot open file \"", followed by the unit's path.
  EXPECT_EQ(outcome.Output.substr(0, 22), u"ERR Cannot open file \"");
  EXPECT_NE(outcome.Output.find(u"no_such_unit.pas"), String::npos);
}

}  // namespace
