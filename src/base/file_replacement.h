// A file written under a temporary name beside the file it replaces and moved over it only once
// complete, so that an error or a stop part way leaves an earlier file of that name as it was
// and a new name with no file at all.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/streams.h"
#include "base/ustring.h"

class TReplacementStream;

// Every error names the file asked for (never the temporary one) and, where the system gives
// one, its reason.
class TFileReplacement {
 public:
  // Creates the temporary file in the target's folder. Raises EFCreateError when it cannot, as
  // for a folder that does not exist.
  explicit TFileReplacement(const String& fileName);
  // Deletes the temporary file unless it was moved into place or released.
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // Where the new contents go; valid until Commit, OpenForReading or Release. A write call that
  // fails, as on a full disk, raises EWriteError: Cannot write "<file>": <the system's reason>;
  // one that succeeds without writing anything gives "Stream write error" as the reason.
  TStream& Stream();
  const String& FileName() const { return FFileName; }

  // Ends the writing as Commit does and opens the new file for reading on a handle that lets it
  // be moved: the stream reads the saved bytes through Commit and after, whatever another
  // program then does with the name. Raises EFCreateError when a step fails.
  std::unique_ptr<TStream> OpenForReading();
  // Flushes the new file to the disk, with the access rights of the file it replaces, and moves
  // it over the target. Raises EFCreateError when a step fails: the new file, closed, then stays
  // under its temporary name until it is released or this object goes.
  void Commit();
  // Closes the new file and hands it over: it stays under the returned name.
  String Release();

 private:
  // Flushes and closes the new file once; refuses a file no longer fit to be moved.
  void FinishWriting();

  String FFileName;
  String FTarget;     // FFileName expanded
  String FTemporary;  // empty once moved or released
  std::unique_ptr<TReplacementStream> FStream;
  bool FWritten = false;  // flushed and closed, not yet moved
};

// How a replacement says that it could not make the file: Cannot create file "<file>". <reason>
String CannotCreateFileText(const String& fileName, const String& reason);

// The system's calls through which replacements write their new files and move them into place.
// Tests stand in for them to give what no disk gives on demand: a write call that succeeds with
// fewer bytes than asked, another program taking the new file the moment it is in place. Each
// returns the error of the call itself, the system's code (0 when it succeeded).
struct TFileReplacementCalls {
  std::function<std::uint32_t(std::intptr_t handle, const void* buffer, std::int64_t count,
                              std::int64_t& written)>
      Write;
  std::function<std::uint32_t(const String& target, const String& source)> Move;
};
// The calls replacements make: the system's unless a test put others in.
TFileReplacementCalls& FileReplacementCalls();
