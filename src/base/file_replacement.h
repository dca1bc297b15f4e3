// A file written under a temporary name beside the file it replaces and moved over it only once
// complete, so that an error or a stop part way leaves an earlier file of that name as it was
// and a new name with no file at all.
#pragma once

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

  // Where the new contents go; valid until Commit or Release. A write that fails, as on a full
  // disk, raises EWriteError: Cannot write "<file>": <reason>.
  TStream& Stream();
  const String& FileName() const { return FFileName; }

  // Flushes the new file to the disk, with the access rights of the file it replaces, and moves
  // it over the target. Raises EFCreateError when a step fails: the new file, closed, then stays
  // under its temporary name until it is released or this object goes.
  void Commit();
  // Closes the new file and hands it over: it stays under the returned name.
  String Release();

 private:
  String FFileName;
  String FTarget;     // FFileName expanded
  String FTemporary;  // empty once moved or released
  std::unique_ptr<TReplacementStream> FStream;
};
