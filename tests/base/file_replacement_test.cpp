#include "base/file_replacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "base/exceptions.h"
#include "replacement_calls.h"
#include "scratch_dir.h"
#include "test_util.h"

#ifdef _WIN32
#include "base/win_text.h"
// <windows.h> came after files.h and brought the macro back.
#undef DeleteFile
#else
#include "file_size_limit.h"
#endif

namespace {

void WriteInto(TStream& stream, const std::string& text) {
  stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

std::string ContentsOf(TStream& stream) {
  TMemoryStream in;
  in.LoadFromStream(stream);
  return std::string(reinterpret_cast<const char*>(in.Memory()), static_cast<std::size_t>(in.Size()));
}

std::string ContentsOf(const String& fileName) {
  TFileStream in(fileName, fmOpenRead | fmShareDenyNone);
  return ContentsOf(in);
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

// The new file read on a handle opened before the move: it reads the saved bytes after it,
// although another program took the file away the moment it was in place.
TEST(FileReplacement, ANewFileOpenForReadingIsReadAfterItsMoveWhateverBecomesOfItsName) {
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an earlier file" : "a new name");
    TScratchDir scratch;
    const String name = scratch / u"list.fp3";
    const String elsewhere = scratch / u"taken.fp3";
    if (existing) {
      TFileStream earlier(name, fmCreate);
      WriteInto(earlier, "earlier contents");
    }
    TReplacementCallsStandIn standIn;
    standIn.Calls().Move = [&](const String& target, const String& source) {
      const std::uint32_t error = standIn.System().Move(target, source);
      if (error == 0) {
        EXPECT_TRUE(RenameFile(target, elsewhere));
      }
      return error;
    };
    TFileReplacement file(name);
    WriteInto(file.Stream(), "new");
    std::unique_ptr<TStream> saved = file.OpenForReading();
    file.Commit();
    EXPECT_FALSE(FileExists(name));
    EXPECT_EQ(ContentsOf(*saved), "new");
    saved.reset();
    EXPECT_EQ(ContentsOf(elsewhere), "new");
    EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), std::vector<String>{u"taken.fp3"});
  }
}

// Only a write call that failed has a reason of its own: after one that succeeded with fewer
// bytes, the thread's last error is some earlier call's, and the stream's own text stands in.
TEST(FileReplacement, AWriteThatSucceedsShortGivesTheStreamsTextAndOneThatFailsTheSystemsReason) {
#ifdef _WIN32
  const std::uint32_t diskFull = ERROR_DISK_FULL;
  const String diskFullText = SystemErrorMessage(ERROR_DISK_FULL);
  const auto leaveStaleError = [] { SetLastError(ERROR_ACCESS_DENIED); };
#else
  const std::uint32_t diskFull = ENOSPC;
  const String diskFullText = u"No space left on device";
  const auto leaveStaleError = [] { errno = EACCES; };
#endif
  struct TCall {
    std::int64_t Written;
    std::uint32_t Error;
  };
  const struct {
    const char* Name;
    std::vector<TCall> Calls;  // what each write call gives, in turn
    String Reason;
  } cases[] = {
      {"nothing written without an error", {{0, 0}}, u"Stream write error"},
      {"a part, then nothing without an error", {{60, 0}, {0, 0}}, u"Stream write error"},
      {"a part, then a full disk", {{60, 0}, {0, diskFull}}, diskFullText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TScratchDir scratch;
    const String name = scratch / u"list.pdf";
    {
      TReplacementCallsStandIn standIn;
      size_t next = 0;
      standIn.Calls().Write = [&](std::intptr_t, const void*, std::int64_t, std::int64_t& written) {
        const TCall call = c.Calls.at(next++);
        leaveStaleError();
        written = call.Written;
        return call.Error;
      };
      TFileReplacement file(name);
      EXPECT_EQ(MessageOf<EWriteError>([&] { WriteInto(file.Stream(), std::string(150, 'x')); }),
                u"Cannot write \"" + name + u"\": " + c.Reason);
      EXPECT_EQ(next, c.Calls.size());
    }
    EXPECT_EQ(ListDirectory(scratch.Path(), u"*"), std::vector<String>{});
  }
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
