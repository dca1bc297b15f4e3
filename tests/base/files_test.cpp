/*
 * Tests the path and file helpers: splitting and changing names, expanding relative paths,
 * creating, renaming, deleting and listing files, temporary file names, atomic writes, file age
 * and the module name. Paths in the test data use "/", and N turns them into the platform
 * delimiter so one table serves both builds. Each test works in a TScratchDir, and tests that
 * change the current directory put it back.
 */
#include "base/files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "base/exceptions.h"
#include "scratch_dir.h"
#include "test_util.h"

namespace {

// Writes "/" in a test path as the configuration's delimiter.
String N(StringView path) {
  // Replaces every "/" with PathDelim, so on Windows "a/b" becomes "a\b".
  String out(path);
  for (Char& c : out) {
    if (c == u'/') c = PathDelim;
  }
  return out;
}

// Converts to UTF-8 so names can be printed in failure messages.
std::string U(const String& text) { return StringToUtf8(text); }

void WriteText(const String& fileName, const char* text) {
  // The length stops at the terminating NUL, so the zero is not written and "" gives an empty
  // file.
  const auto* bytes = reinterpret_cast<const Byte*>(text);
  WriteFileAtomically(fileName, Bytes(bytes, bytes + std::char_traits<char>::length(text)));
}

}  // namespace

TEST(FilePaths, SplitIntoFolderNameAndExtension) {
  struct Case {
    StringView name, path, dir, file, ext;
  } cases[] = {
      {u"a/b/c.txt", u"a/b/", u"a/b", u"c.txt", u".txt"},
      {u"c.tar.gz", u"", u"", u"c.tar.gz", u".gz"},
      {u"a.d/c", u"a.d/", u"a.d", u"c", u""},  // a dot in the folder is no extension
      {u"/", u"/", u"/", u"", u""},               // the root keeps its delimiter
      {u"/x", u"/", u"/", u"x", u""},
      {u"dir/", u"dir/", u"dir", u"", u""},
      {u".hidden", u"", u"", u".hidden", u".hidden"},
      {u"", u"", u"", u"", u""},
  };
  // Each name is checked against all four extractors; the root "/" keeps its delimiter as dir,
  // while "a/b/" loses it.
  for (const auto& c : cases) {
    String name = N(c.name);
    EXPECT_EQ(ExtractFilePath(name), N(c.path)) << U(name);
    EXPECT_EQ(ExtractFileDir(name), N(c.dir)) << U(name);
    EXPECT_EQ(ExtractFileName(name), N(c.file)) << U(name);
    EXPECT_EQ(ExtractFileExt(name), N(c.ext)) << U(name);
  }
#ifdef _WIN32
  // A drive-relative name: the drive prefix is the path, with no delimiter.
  EXPECT_EQ(ExtractFilePath(u"C:x.txt"), u"C:");
  EXPECT_EQ(ExtractFileName(u"C:x.txt"), u"x.txt");
  EXPECT_EQ(ExtractFileDir(u"C:\\x.txt"), u"C:\\");
  EXPECT_EQ(ExtractFileName(u"a/b"), u"a/b");  // only the backslash divides on Windows
#endif
}

TEST(FilePaths, ChangeExtensionAndTrailingDelimiter) {
  EXPECT_EQ(ChangeFileExt(N(u"a/b.txt"), u".ini"), N(u"a/b.ini"));
  EXPECT_EQ(ChangeFileExt(N(u"a/b.tar.gz"), u""), N(u"a/b.tar"));
  EXPECT_EQ(ChangeFileExt(N(u"a.d/b"), u".x"), N(u"a.d/b.x"));

  EXPECT_EQ(IncludeTrailingPathDelimiter(N(u"a")), N(u"a/"));
  EXPECT_EQ(IncludeTrailingPathDelimiter(N(u"a/")), N(u"a/"));
  // An empty path gains a delimiter, while excluding from an empty path leaves it empty.
  EXPECT_EQ(IncludeTrailingPathDelimiter(u""), N(u"/"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter(N(u"a/")), N(u"a"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter(N(u"a")), N(u"a"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u""), u"");
}

TEST(FilePaths, ExpandResolvesAgainstTheCurrentDirectory) {
  TScratchDir scratch;
  // The current directory is shared by the process, so it is saved here and restored.
  String saved = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(scratch.Path()));
  // scratch.Path() ends with a delimiter, so one is added before comparing.
  EXPECT_EQ(IncludeTrailingPathDelimiter(GetCurrentDir()), scratch.Path());
  // "x/.." cancels out and "./" is dropped, leaving y/z.txt under the scratch folder.
  EXPECT_EQ(ExpandFileName(N(u"x/../y/./z.txt")), scratch / N(u"y/z.txt"));
  EXPECT_EQ(ExpandFileName(scratch / N(u"a/../../b")), ExpandFileName(scratch / N(u"../b")));
  EXPECT_EQ(ExpandFileName(scratch / N(u"sub/")), scratch / N(u"sub/"));
  ASSERT_TRUE(SetCurrentDir(saved));
  // A missing folder is reported as false, not thrown.
  EXPECT_FALSE(SetCurrentDir(scratch / u"missing"));
}

TEST(Files, CreateTestRenameDeleteAndList) {
  TScratchDir scratch;
  String deep = scratch / N(u"a/b/c");
  // Creates the intermediate folders a and b as well.
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(ForceDirectories(IncludeTrailingPathDelimiter(deep)));  // exists already
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_FALSE(FileExists(deep));
  // An empty path throws rather than returning false.
  EXPECT_THROW(ForceDirectories(u""), EInOutError);

  WriteText(scratch / u"one.ini", "1");
  WriteText(scratch / u"two.INI", "22");
  WriteText(scratch / u"three.txt", "");
  EXPECT_TRUE(FileExists(scratch / u"one.ini"));
  EXPECT_FALSE(DirectoryExists(scratch / u"one.ini"));
  EXPECT_FALSE(ForceDirectories(scratch / N(u"one.ini/sub")));  // a file is in the way
  EXPECT_EQ(FileSizeOf(scratch / u"two.INI"), 2);
  EXPECT_EQ(FileSizeOf(scratch / u"three.txt"), 0);
  // -1 both for a missing name and for a directory.
  EXPECT_EQ(FileSizeOf(scratch / u"missing"), -1);
  EXPECT_EQ(FileSizeOf(scratch / u"a"), -1);

  EXPECT_FALSE(RenameFile(scratch / u"one.ini", scratch / u"three.txt"));  // never replaces
  EXPECT_TRUE(RenameFile(scratch / u"three.txt", scratch / u"four.txt"));
  EXPECT_FALSE(FileExists(scratch / u"three.txt"));
  EXPECT_TRUE(FileExists(scratch / u"four.txt"));
  EXPECT_FALSE(DeleteFile(scratch / u"a"));  // not a directory remover
  EXPECT_TRUE(DeleteFile(scratch / u"four.txt"));
  EXPECT_FALSE(DeleteFile(scratch / u"four.txt"));

  struct Case {
    StringView mask;
    std::vector<String> names;
  } cases[] = {
      {u"*", {u"a", u"one.ini", u"two.INI"}},
      {u"*.*", {u"a", u"one.ini", u"two.INI"}},  // also names without a dot
      {u"*.ini", {u"one.ini", u"two.INI"}},      // either case
      {u"t?o.*", {u"two.INI"}},
      {u"o*e*", {u"one.ini"}},
      {u"*.in", {}},
      {u"?", {u"a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListDirectory(scratch.Path(), c.mask), c.names) << U(String(c.mask));
  // A path without a trailing delimiter lists too, and a mask without wildcards matches that exact
  // name.
  EXPECT_EQ(ListDirectory(ExcludeTrailingPathDelimiter(scratch.Path()), u"a"), std::vector<String>{u"a"});
  // A missing folder gives an empty list, not an exception.
  EXPECT_TRUE(ListDirectory(scratch / u"missing", u"*").empty());
}

TEST(Files, TemporaryFilesAreNewEmptyAndUnique) {
  String temp = GetTempDirectory();
  EXPECT_EQ(temp.back(), PathDelim);
  EXPECT_TRUE(DirectoryExists(temp));

  TScratchDir scratch;
  String first = CreateTempFileName(scratch.Path(), u"frPic");
  // The same folder without its trailing delimiter must give a name in the same place.
  String second = CreateTempFileName(ExcludeTrailingPathDelimiter(scratch.Path()), u"frPic");
  EXPECT_NE(first, second);
  for (const String& name : {first, second}) {
    EXPECT_EQ(ExtractFilePath(name), scratch.Path());
    String file = ExtractFileName(name);
    // "frP", one to four hex digits (the system does not pad them), ".tmp"
    EXPECT_TRUE(file.size() >= 8 && file.size() <= 11) << U(file);
    EXPECT_EQ(file.substr(0, 3), u"frP");
    EXPECT_EQ(ExtractFileExt(file), u".tmp");
    // Drops the 3-letter prefix and the 4-letter ".tmp"; for "frP1a.tmp" that leaves "1a".
    for (Char c : file.substr(3, file.size() - 7)) EXPECT_TRUE(std::isxdigit(c)) << U(file);
    EXPECT_EQ(FileSizeOf(name), 0);
  }
  // An empty folder places the file in the system temporary folder.
  String inSystemFolder = CreateTempFileName({}, u"fr");
  EXPECT_EQ(ExtractFilePath(inSystemFolder), temp);
  EXPECT_TRUE(DeleteFile(inSystemFolder));

  EXPECT_THROW(CreateTempFileName(scratch / u"missing", u"fr"), EFCreateError);
}

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNothingBehind) {
  TScratchDir scratch;
  String name = scratch / u"settings.ini";
  // A longer file replaced by a shorter one: size 3 shows no old bytes remain.
  WriteText(name, "old contents that are longer");
  WriteText(name, "new");
  EXPECT_EQ(FileSizeOf(name), 3);
  // Only the target is listed, so the temporary file is gone after the move.
  EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), std::vector<String>{u"settings.ini"});

  ForceDirectories(scratch / u"dir");  // a directory cannot be replaced by a file
  EXPECT_TRUE(NamesTheFileAndSaysWhy(MessageOf<EFCreateError>([&] { WriteText(scratch / u"dir", "x"); }),
                                     u"Cannot create file \"" + (scratch / u"dir") + u"\". "));
  EXPECT_THROW(WriteText(scratch / N(u"missing/x.ini"), "x"), EFCreateError);
  // Neither failed write left a temporary file behind.
  EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), (std::vector<String>{u"dir", u"settings.ini"}));

  String saved = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(scratch.Path()));
  WriteText(u"relative.ini", "r");  // the temporary file goes beside it, not to the temp folder
  ASSERT_TRUE(SetCurrentDir(saved));
  EXPECT_EQ(FileSizeOf(scratch / u"relative.ini"), 1);
}

TEST(Files, AgeIsTheLastWriteAsLocalDayCount) {
  TScratchDir scratch;
  WriteText(scratch / u"f", "x");
  TDateTime age = 0;
  ASSERT_TRUE(FileAge(scratch / u"f", age));
  // Within one minute of Now, which is also local time.
  EXPECT_NEAR(age, Now(), 60.0 / 86400);  // local, like the clock
  EXPECT_FALSE(FileAge(scratch / u"missing", age));
}

TEST(Files, ModuleNameIsThisProgram) {
  String module = GetModuleName();
  EXPECT_TRUE(FileExists(module)) << U(module);
  // The test executable is named test_base, whatever its extension on the platform.
  EXPECT_EQ(ChangeFileExt(ExtractFileName(module), u""), u"test_base");
}
