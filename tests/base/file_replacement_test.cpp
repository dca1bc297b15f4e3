#include "base/file_replacement.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "scratch_dir.h"
#include "test_util.h"

#ifndef _WIN32
#include "file_size_limit.h"
#endif

namespace {

void WriteInto(TStream& stream, const std::string& text) {
  stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

std::string ContentsOf(const String& fileName) {
  TMemoryStream in;
  in.LoadFromFile(fileName);
  return std::string(reinterpret_cast<const char*>(in.Memory()), static_cast<std::size_t>(in.Size()));
}

}  // namespace

TEST(FileReplacement, OnlyACommittedFileTakesTheNameAndNothingElseStaysBeside) {
  const struct {
    bool Existing;
    bool Committed;  // else dropped part way, by an error or a stop
    const char* After;  // nullptr: no file of that name
  } cases[] = {
      {true, true, "new"},
      {false, true, "new"},
      {true, false, "earlier contents"},
      {false, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Existing) + std::to_string(c.Committed));
    TScratchDir scratch;
    const String name = scratch / u"list.pdf";
    if (c.Existing) {
      TFileStream earlier(name, fmCreate);
      WriteInto(earlier, "earlier contents");
    }
    {
      TFileReplacement file(name);
      WriteInto(file.Stream(), "new");
      EXPECT_EQ(FileExists(name) ? ContentsOf(name) : "", c.Existing ? "earlier contents" : "");
      if (c.Committed) file.Commit();
    }
    EXPECT_EQ(FileExists(name) ? ContentsOf(name) : "(none)", c.After ? c.After : "(none)");
    EXPECT_EQ(ListDirectory(scratch.Path(), u"*"),
              c.After ? std::vector<String>{u"list.pdf"} : std::vector<String>{});
  }
}

TEST(FileReplacement, ErrorsNameTheFileAskedForNeverTheTemporaryOneAndSayWhy) {
  TScratchDir scratch;
  const String missing = scratch / u"no such folder" + String(1, PathDelim) + u"list.pdf";
  EXPECT_TRUE(NamesTheFileAndSaysWhy(MessageOf<EFCreateError>([&] { TFileReplacement file(missing); }),
                                     u"Cannot create file \"" + missing + u"\". "));

  // A folder of that name cannot be replaced: the new file stays under its temporary name until
  // its owner lets go of it.
  const String folder = scratch / u"folder";
  ForceDirectories(folder);
  {
    TFileReplacement file(folder);
    WriteInto(file.Stream(), "kept");
    EXPECT_TRUE(NamesTheFileAndSaysWhy(MessageOf<EFCreateError>([&] { file.Commit(); }),
                                       u"Cannot create file \"" + folder + u"\". "));
    // Nothing vouches for a second move of a file closed by the first.
    EXPECT_THROW(file.Commit(), EInvalidOperation);
    const String released = file.Release();
    EXPECT_EQ(ContentsOf(released), "kept");
    EXPECT_TRUE(DeleteFile(released));
  }
  {
    TFileReplacement file(folder);
    EXPECT_THROW(file.Commit(), EFCreateError);
  }
  EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), std::vector<String>{u"folder"});
}

#ifndef _WIN32
TEST(FileReplacement, AWriteOnAFullDiskNamesTheFileAskedForAndSaysWhy) {
  TScratchDir scratch;
  const String name = scratch / u"list.pdf";
  {
    TFileReplacement file(name);
    TFileSizeLimit full(100);
    EXPECT_EQ(MessageOf<EWriteError>([&] { WriteInto(file.Stream(), std::string(150, 'x')); }),
              u"Cannot write \"" + name + u"\": File too large");
  }
  EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), std::vector<String>{});
}
#endif
